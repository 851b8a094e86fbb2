#include "hydro/boundary_layer_march.hpp"

#include <algorithm>
#include <cmath>
#include <bit>
#include <cstdint>

#include "numerics/rational_spline.hpp"

namespace brevanto {

namespace {

constexpr double kSeparatedH12 = 4.02922;  // laminar shape factor that marks separation
constexpr double kSeparatedH32 = 1.51509;  // energy shape factor at laminar separation
constexpr double kBlTolerance = 1e-8;
constexpr double kTurbulentSeparation = 1e-8;  // turbulent friction at or below this separates
constexpr double kMaxExponent = 700.0;         // e^700 stands for "no finite value" (below the overflow)

double capped_exp(double a) { return std::exp(std::min(a, kMaxExponent)); }

// Flat-plate friction blended into the rough-wall law; inlined into the
// turbulent right-hand side, the march's most frequent work.
[[gnu::always_inline]] inline double turbulent_friction(double re, double u_over_nu, double k, double s,
                                                       const BoundaryLayer& setup) {
  double cf0 = 0.0;
  if (re <= 3255.8) {
    cf0 = 0.024 / std::sqrt(std::sqrt(re));
  } else {
    const double a = 2.60524 * std::log(re) + 4.01816;
    cf0 = 2.0 / (a * a);
  }
  const double re_k = u_over_nu * k * std::sqrt(cf0);
  if (re_k > 7.071) {
    // Rough wall, only above the roughness Reynolds number where it can act
    // (and where k > 0).
    const double cf_r = std::pow(3.476 - 0.707 * std::log(k / s), -2.46);
    if (cf_r > cf0) {
      if (re_k > 98.995) {
        cf0 = cf_r;
      } else {
        const double w = (std::log(re_k) - setup.ln_sqrt50) / setup.ln14;
        cf0 = (1.0 - w) * cf0 + w * cf_r;
      }
    }
  }
  return cf0;
}

// State and tables of one march along the body.
class March {
 public:
  March(const HullSections& hs, const UprightHull& upright, const HullWaveProfile& wave, const BoundaryLayer& setup,
        const PhysicalConstants& pc, const WindState& wind, const BoatState& boat, HeeledHull& hh,
        BoundaryLayerState& bl, BulirschStoerState& steps)
      : hs_(hs), wave_(wave), setup_(setup), hh_(hh), bl_(bl), steps_(steps), V_(boat.V_boat), nu_(pc.nu_water),
        rho_(pc.rho_water), pi_(pc.pi), eps_(pc.eps), tu_(wind.turbulence), lwl_(upright.lwl),
        n_radius_(hh.n_wet - hh.i_first + 1) {}

  MarchStatus run(double dx, BoatState& boat);

  // Right-hand sides at local arc x (s = x + arc_offset) for the mode's
  // equations; returns 0 or 6.
  int rhs(double x, const BlVector& y, BlVector& d, int mode, double arc_offset);

 private:
  int eval_rhs(double x, const BlVector& y, BlVector& d, int mode, double arc_offset);
  int closure_rhs(double x, const BlVector& y, BlVector& d, int mode, double arc_offset);
  bool repeats_last_rhs(double x, const BlVector& y, int mode, double arc_offset) const;
  void speed_at(double s, double& v, double& dv) {
    eval_rational_spline_slope_guarded(41, bl_.bl_x_table.data(), bl_.speed_coef.data(), bl_.speed_tension.data(), s,
                                       v, dv, speed_idx_);
  }
  void radius_at(double s, double& r, double& dr) {
    eval_rational_spline_slope_guarded(n_radius_, bl_.radius_arc.data(), bl_.radius_coef.data(),
                                       bl_.radius_tension.data(), s, r, dr, radius_idx_);
  }
  bool flow_at(double s, double& v, double& dv, double& r, double& dr);
  int integrate(int nv, double x1, double x2, double h1, double h_min, double arc_offset);
  void set_station_tables(double dx);
  bool start(double dx);
  void test_transition(double U, double dU, double s, bool first_substep);
  void start_turbulent(double h32, double h12, double theta_l, double lambda, double U, double u_over_nu, double s,
                       bool first_substep);
  bool integrate_substep(int k, int j, double ds_s, double arc_offset);
  void end_substep(int k, bool first_substep, double x_A, double x_E, double s_A, double s_E,
                   double U_A, double G_E, double B_E, double ds_s);
  bool thick_stern_starts(int k, double G_A) const;
  void start_thick_stern(double x_A, double r_A, double c_x);
  void thick_stern_substep(int k, int j, double ds_s, double x_A, double x_E, double s_E, double r_A, double G_E,
                           double B_E);
  void add_friction(double x_A, double x_E, double q_E) {
    F_ += (x_A - x_E) * 0.5 * (q_prev_ + q_E);
    q_prev_ = q_E;
  }
  double base_drag(double U, double B, double G) const {
    return G > 0.0 ? 0.5 * rho_ * U * U * 2.0 * pi_ * (B / G) * (B / G) : 0.0;
  }
  void set_station_values(int k, double c_x);
  void finish(BoatState& boat);

  const HullSections& hs_;
  const HullWaveProfile& wave_;
  const BoundaryLayer& setup_;
  HeeledHull& hh_;
  BoundaryLayerState& bl_;
  BulirschStoerState& steps_;
  const double V_, nu_, rho_, pi_, eps_, tu_, lwl_;
  const int n_radius_;
  int speed_idx_ = 20;
  int radius_idx_ = 2;

  // Surface speed and radius at the arc lengths the right-hand sides were
  // last evaluated at (the integrator's substeps return to the same points:
  // every column of a step ends at the step's end, and halved substeps meet
  // the points of the coarser ones), with the intervals the look-ups found.
  struct FlowPoint {
    std::uint64_t key;  // the bits of s
    bool used;
    double v, dv, r, dr;
    int speed_idx, radius_idx;
  };
  static constexpr int kFlowPoints = 64;  // a power of two: slot = hash of the bits of s
  FlowPoint points_[kFlowPoints]{};

  // The closure values at the end of the last sub-step (laminar, turbulent
  // or transitional): everything their right-hand side read that can change
  // within the march (arc length, mode, state vector, whether the laminar
  // layer had separated) and everything it wrote.  The next
  // sub-step's integration starts by evaluating that same point; used is
  // cleared by the next right-hand side, whatever it is.
  struct LastRhs {
    bool used = false;
    double s = 0.0;
    int mode = 0;
    bool laminar_separated = false;
    BlVector y{}, d{};
    double h12 = 0.0, cf_laminar = 0.0, cf_turbulent = 0.0;
    int speed_idx = 0, radius_idx = 0;
  };
  LastRhs last_rhs_;

  // Station tables of the march (x, arc, girth, area), stations a..f.
  RangeArray<double, 0, 53> x_{}, s_{}, G_{}, B_{};
  int a_ = 0, f_ = 0;

  // State vector, mode and flags.
  BlVector y_{};
  BlVector last_dydx_{};
  int mode_ = 2;
  bool transitioned_ = false;
  bool by_laminar_separation_ = false;
  bool separated_ = false;
  bool thick_ = false;
  double n_hat_ = 0.0;       // spot production rate of the transition region
  double theta_out_ = 0.0;   // momentum thickness of the current regime
  double h_out_ = 0.0;       // its shape factor
  double delta_star_ = 0.0;  // displacement thickness, sizes the first trial step
  double F_ = 0.0;           // friction integral of G tau_w/rho along x
  double q_prev_ = 0.0;
  double cf_slope_ = 0.0;    // d cf_current / dx of the last sub-step
  double base_drag_ = 0.0;
  double r_E_ = 0.0;         // radius at the end of the last sub-step evaluated
  int status_ = 0;           // left by the last integration or evaluation
};

// The integrator's step loop is compiled here with the right-hand sides in
// it (flatten), without a call between the modified midpoint rule and each
// evaluation; a pass runs about 5 % fewer instructions.
[[gnu::flatten]] int March::integrate(int nv, double x1, double x2, double h1, double h_min, double arc_offset) {
  int n_ok = 0;
  int n_bad = 0;
  auto f = [this](double x, const BlVector& y, BlVector& d, int mode, double, double offset, int) {
    return rhs(x, y, d, mode, offset);
  };
  status_ = static_cast<int>(
      integrate_bl_ode(f, steps_, y_, nv, x1, x2, kBlTolerance, h1, h_min, n_ok, n_bad, V_, arc_offset, n_radius_));
  return status_;
}

// True when s lies strictly inside interval i of the knots x (or beyond an
// end of the table): then every search finds interval i, wherever it starts.
bool strictly_inside(const double* x, int i, double s) { return s != x[i - 1] && s != x[i]; }

// Surface speed (false when not positive) and radius at arc s, as the look-ups
// give them, taken from an earlier evaluation at the same arc while its slot
// (one per hash of the arc's bits) still holds it.  Only points inside an interval of both tables are kept, so the
// look-ups' interval memories end as the look-ups themselves would leave
// them, and every later look-up gives what it gives without the kept points.
// The two spline look-ups are compiled into this routine (flatten): called
// out of line from every right-hand side they cost the march 6 %.
[[gnu::flatten]] bool March::flow_at(double s, double& v, double& dv, double& r, double& dr) {
  const std::uint64_t key = std::bit_cast<std::uint64_t>(s);
  FlowPoint& p = points_[((key ^ (key >> 29)) * 0x9E3779B97F4A7C15ULL) >> 58];
  if (p.used && p.key == key) {
    v = p.v;
    dv = p.dv;
    r = p.r;
    dr = p.dr;
    speed_idx_ = p.speed_idx;
    radius_idx_ = p.radius_idx;
    return true;
  }
  speed_at(s, v, dv);
  if (!(v > 0.0)) return false;
  radius_at(s, r, dr);
  if (strictly_inside(bl_.bl_x_table.data(), speed_idx_, s) && strictly_inside(bl_.radius_arc.data(), radius_idx_, s)) {
    p = FlowPoint{key, true, v, dv, r, dr, speed_idx_, radius_idx_};
  }
  return true;
}

bool same_bits(double a, double b) { return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b); }

bool March::repeats_last_rhs(double x, const BlVector& y, int mode, double arc_offset) const {
  const LastRhs& l = last_rhs_;
  if (l.mode != mode || !same_bits(l.s, x + arc_offset) ||
      l.laminar_separated != (bl_.shape_factor_h12 == kSeparatedH12)) {
    return false;
  }
  for (int i = 1; i <= mode; ++i) {
    if (!same_bits(l.y[i], y[i])) return false;
  }
  return true;
}

// A right-hand side at the very inputs of the last sub-step's closure values
// is restored with everything it writes.
int March::rhs(double x, const BlVector& y, BlVector& d, int mode, double arc_offset) {
  if (last_rhs_.used) {
    last_rhs_.used = false;
    if (repeats_last_rhs(x, y, mode, arc_offset)) {
      const LastRhs& l = last_rhs_;
      for (int i = 1; i <= mode; ++i) d[i] = l.d[i];
      bl_.shape_factor_h12 = l.h12;
      bl_.cf_laminar = l.cf_laminar;
      if (mode >= 3) bl_.cf_turbulent = l.cf_turbulent;
      speed_idx_ = l.speed_idx;
      radius_idx_ = l.radius_idx;
      last_dydx_ = d;
      return 0;
    }
  }
  return eval_rhs(x, y, d, mode, arc_offset);
}

// The closure values at the end of a sub-step, kept for the next sub-step's
// first evaluation.  Kept are only points strictly inside an interval of both
// flow tables, where the look-ups give the same from any start; the thick
// stern's equation, which reads the stern fields, is not kept.
int March::closure_rhs(double x, const BlVector& y, BlVector& d, int mode, double arc_offset) {
  last_rhs_.used = false;
  const bool laminar_separated = bl_.shape_factor_h12 == kSeparatedH12;
  const int status = eval_rhs(x, y, d, mode, arc_offset);
  const double s = x + arc_offset;
  if (status == 0 && mode != 1 && strictly_inside(bl_.bl_x_table.data(), speed_idx_, s) &&
      strictly_inside(bl_.radius_arc.data(), radius_idx_, s)) {
    last_rhs_ = LastRhs{true, s, mode, laminar_separated, y, d, bl_.shape_factor_h12,
                        bl_.cf_laminar, bl_.cf_turbulent, speed_idx_, radius_idx_};
  }
  return status;
}

int March::eval_rhs(double x, const BlVector& y, BlVector& d, int mode, double arc_offset) {
  if (!(y[1] > 0.0)) return static_cast<int>(MarchStatus::invalid_state);
  const double s = x + arc_offset;
  double v = 0.0, dv = 0.0, r = 0.0, dr = 0.0;
  if (!flow_at(s, v, dv, r, dr)) return static_cast<int>(MarchStatus::invalid_state);
  const double U = v * V_;
  const double dU_U = dv / v;  // U'/U
  if (mode == 1) {
    // Thick stern: momentum area with prescribed friction and shape factor.
    const double X = std::max(bl_.stern_station_offset - x / bl_.step_ratio, 0.0);
    bl_.stern_shape_factor = bl_.stern_h_end - bl_.stern_h_coefficient * X * X * X;
    d[1] = bl_.cf_current * r * std::pow(X / bl_.stern_length, bl_.stern_cf_exponent) -
           (bl_.stern_shape_factor + 2.0) * y[1] * dU_U;
    last_dydx_ = d;
    return 0;
  }
  if (!(r > 0.0)) return static_cast<int>(MarchStatus::invalid_state);
  const double dr_r = dr / r;
  // Laminar pair: momentum and energy thickness.
  const double theta = y[1];
  const double h32 = y[2] / theta;
  if (bl_.shape_factor_h12 == kSeparatedH12 || h32 < kSeparatedH32) {
    bl_.shape_factor_h12 = kSeparatedH12;
    bl_.cf_laminar = 0.0;
    d[1] = 0.0;
    d[2] = 0.0;
  } else {
    const double re = U * theta / nu_;
    const EpplerClosure e = eval_eppler_closure(h32);
    bl_.shape_factor_h12 = e.h12;
    bl_.cf_laminar = e.friction / re;
    d[1] = bl_.cf_laminar - (dr_r + (e.h12 + 2.0) * dU_U) * theta;
    d[2] = ((6.837796 * h32 - 20.521102) * h32 + 15.707952) / re - y[2] * (dr_r + 3.0 * dU_U);
  }
  if (mode == 2) {
    last_dydx_ = d;
    return 0;
  }
  // Turbulent layer: lag-entrainment.
  const double th = std::max(y[3], 1e-6);
  const double H = std::max(std::min(y[4], 3.2), 1.000001);
  double ce = std::max(y[5], -0.009);
  const double h1 = 0.9739 * tu_ + 6.1106 + 0.5238 / (H - 1.0);
  const double cf0 = turbulent_friction(U * th / nu_, U / nu_, setup_.surface_roughness, s, setup_);
  const double a0 = 1.0 - 7.135 * std::sqrt(0.5 * cf0);
  const double cft = 0.5 * cf0 * (0.9 / (a0 * H - 0.4) - 0.5);
  bl_.cf_turbulent = cft;
  double c_tau = (1.2 * ce + 0.024) * ce + 0.32 * cf0;
  if (c_tau < 0.0) {
    c_tau = 0.0;
    ce = std::sqrt(0.0001 - 0.26666666666666666 * cf0) - 0.01;
  }
  const double g = ((H - 1.0) / H) / 7.135;
  const double ce0 = h1 * (cft - (H + 1.0) * (1.25 / H) * (cft - 1.037 * g * g));
  const double c_tau0 = 0.32 * cf0 + (1.2 * ce0 + 0.024) * ce0;
  const double eps_num = (h1 + H) * th * dU_U;
  double lambda_min = 0.6;
  if (cft == 0.0) {
    if (eps_num > 0.0) lambda_min = 1.0;
  } else if (eps_num / cft > 0.0) {
    lambda_min = std::min(0.5 + 0.2 * eps_num / cft, 1.0);
  }
  const double lam =
      std::max(std::min(1.0 - (7.0 / 3.0) * (h1 / H + 0.3) * (h1 + H) * (th / r) * dr, 2.5), lambda_min);
  const double t = std::max(c_tau0 / (lam * lam) - 0.32 * cf0, -0.0001);
  const double E = cft - (std::sqrt(t / 1.2 + 0.0001) - 0.01) / h1;
  d[3] = cft - (dr_r + (H + 2.0) * dU_U) * th;
  const double hm1 = H - 1.0;
  d[4] = -(hm1 * hm1 / (0.02 * hm1 * hm1 * hm1 + 1.72)) * (ce - cft * h1 + (H + 1.0) * h1 * th * dU_U) / th;
  d[5] = ((0.8 * cf0 / 3.0 + (ce + 0.02) * ce) / (ce + 0.01)) *
         ((2.8 / (h1 + H)) * (std::sqrt(std::max(c_tau0, 0.0)) - lam * std::sqrt(c_tau)) - th * dU_U +
          E / (H + 1.0)) /
         th;
  if (mode == 5) {
    last_dydx_ = d;
    return 0;
  }
  // Transition region: the two integrals of the spot model.
  const double lam_l = y[1] * y[1] * dv * V_ / nu_;
  double sigma = 0.024;
  double tau = 0.0699;
  if (lam_l < 10.0) {
    sigma = 0.604 / (5.0 * capped_exp(66.0 * lam_l) + 1.0) + 0.024;
    tau = std::tan((22.14 / (2.72 * capped_exp(47.63 * lam_l) + 0.79) + 4.0) * 0.01745);
  }
  d[6] = sigma / (U * tau);
  d[7] = tau;
  last_dydx_ = d;
  return 0;
}

// Phase 1: stations a..f: x, arc, girth and area; the start point dx aft of
// the forward end stands in for station f - 1.
void March::set_station_tables(double dx) {
  const int a = a_, f = f_;
  x_[a] = wave_.x_wave_aft;
  for (int j = a + 1; j <= f - 2; ++j) x_[j] = hs_.station_x[j];
  x_[f - 1] = wave_.x_wave_fwd - dx;
  x_[f] = wave_.x_wave_fwd;
  for (int j = a; j <= f - 2; ++j) G_[j] = wave_.wave_girth[j];
  G_[f] = 0.0;
  const double xs = hs_.station_x[f - 1];
  if (x_[f - 1] <= xs) {
    G_[f - 1] = wave_.wave_girth[f - 1] +
                (xs - x_[f - 1]) / (xs - hs_.station_x[f - 2]) * (wave_.wave_girth[f - 2] - wave_.wave_girth[f - 1]);
  } else {
    G_[f - 1] = (wave_.x_wave_fwd - x_[f - 1]) / (wave_.x_wave_fwd - xs) * wave_.wave_girth[f - 1];
  }
  for (int j = a; j <= f; ++j) {
    s_[j] = hh_.meridian_length[j];
    B_[j] = j <= 52 ? wave_.wave_area[j] : 0.0;
  }
  s_[f - 1] = hh_.bl_start_arc;
  hh_.meridian_length[f - 1] = hh_.bl_start_arc;
}

// Phase 2: the laminar layer at the start point, as a wedge flow (a bow
// deeper than wide) or an axisymmetric stagnation flow.  False when the
// surface speed there is not positive.
bool March::start(double dx) {
  const int f = f_;
  const double s0 = hh_.bl_start_arc;
  double v0 = 0.0, dv0 = 0.0, r0 = 0.0, dr0 = 0.0;
  speed_at(s0, v0, dv0);
  radius_at(s0, r0, dr0);
  if (!(v0 > 0.0)) return false;
  const double U0 = v0 * V_;
  double m = 0.0, c1 = 0.0, theta0 = 0.0, beta = 0.0, tail = 0.0;
  if (hh_.bow_depth_near <= hh_.bow_beam_near) {
    const double re_s = s0 * U0 / nu_;
    const double m0 = 2.0 * std::atan(r0 / dx) / pi_;
    m = (0.4 * m0 + 0.1) * m0;
    c1 = ((0.12 * m - 0.3) * m + 0.47) * std::sqrt((2.0 - m) / (3.0 * re_s));
    theta0 = s0 * c1;
    beta = 3.0 * m / (2.0 - m);
    tail = 1.5;
  } else {
    const double phi = std::atan(0.5 * hh_.bow_beam_near / dx);
    m = 2.0 * phi / pi_;
    const double s_b = dx / std::cos(phi);
    c1 = ((0.12 * m - 0.3) * m + 0.47) * std::sqrt((2.0 - m) / (U0 * s_b / nu_));
    theta0 = s_b * c1;
    beta = m / (2.0 - m);
    tail = 0.5;
  }
  const double u = 1.0 - m;
  const double h32 = 1.625 - (0.0359 * u * u + 0.017) * u;
  bl_.shape_factor_h12 = eval_eppler_closure(h32).h12;
  bl_.cf_current = c1 * ((bl_.shape_factor_h12 + 1.5) * beta + tail);
  F_ = bl_.cf_current * dx * G_[f - 1] * U0 * U0 / (1.5 * beta + tail);
  y_[1] = theta0;
  y_[2] = h32 * theta0;
  mode_ = 2;
  q_prev_ = bl_.cf_current * G_[f - 1] * U0 * U0;
  theta_out_ = theta0;
  h_out_ = bl_.shape_factor_h12;
  delta_star_ = bl_.shape_factor_h12 * theta0;
  hh_.bl_theta[f - 1] = theta0;
  hh_.bl_shape_factor[f - 1] = bl_.shape_factor_h12;
  return true;
}

// Transition test on the start values of a sub-step (laminar layer only).
void March::test_transition(double U, double dU, double s, bool first_substep) {
  const double theta = y_[1];
  const double h12 = bl_.shape_factor_h12;
  delta_star_ = h12 * theta;
  const double h32 = y_[2] / theta;
  const double lambda = theta * theta * dU / nu_;
  const double re_theta = U * theta / nu_;
  if (re_theta >= eval_transition_criterion(tu_, lambda, setup_.surface_roughness_19, delta_star_)) {
    start_turbulent(h32, h12, theta, lambda, U, U / nu_, s, first_substep);
  }
}

// Start values of the turbulent layer from the laminar one (the
// displacement thickness carries over).
void March::start_turbulent(double h32, double h12, double theta_l, double lambda, double U, double u_over_nu,
                            double s, bool first_substep) {
  const double h_t = (11.0 * h32 + 15.0) / (48.0 * h32 - 59.0);
  const double theta_t = theta_l * h12 / h_t;
  const double cf0 = eval_turbulent_friction(u_over_nu * theta_t, u_over_nu, setup_.surface_roughness, s, setup_);
  const double a0 = 1.0 - 7.135 * std::sqrt(0.5 * cf0);
  const double h_bar = std::max(std::min(h_t, 2.2 / a0), 1.000001);
  const double g = ((h_t - 1.0) / h_bar) / 7.135;
  bl_.cf_turbulent = 0.5 * cf0 * (0.9 / (a0 * h_bar - 0.4) - 0.5);
  const double h1 = 0.9739 * tu_ + 6.1106 + 0.5238 / (h_t - 1.0);
  const double cft = bl_.cf_turbulent;
  y_[3] = theta_t;
  y_[4] = h_bar;
  y_[5] = std::max(h1 * (cft - (h_bar + 1.0) * (1.25 / h_bar) * (cft - 1.037 * g * g)), -0.009);
  if (tu_ > 0.5 && !first_substep) {
    mode_ = 7;
    const double sigma = 0.604 / (5.0 * capped_exp(66.0 * lambda) + 1.0) + 0.024;
    const double spread = 1.0 + 16.5 / (tu_ * tu_);
    n_hat_ = 1e-9 * u_over_nu * u_over_nu * U / (sigma * spread * spread);
  } else {
    mode_ = 5;
  }
  transitioned_ = true;
}

// A normal sub-step: one integration, or retries in ever more pieces from
// the sub-step's start.  False when 1280 pieces still fail.
bool March::integrate_substep(int k, int j, double ds_s, double arc_offset) {
  const double x1 = (j - 1) * ds_s;
  const double x2 = j * ds_s;
  const double h12_before = bl_.shape_factor_h12;
  const BlVector y_start = y_;
  integrate(mode_, x1, x2, std::min(10.0 * delta_star_, ds_s), 1e-10, arc_offset);
  const bool laminar_separated_ahead = mode_ == 2 && bl_.cf_laminar <= 0.0 && k > hh_.i_max_section;
  if (status_ != 0 || y_[1] < 0.0 || laminar_separated_ahead) {
    for (int m = 5;; m *= 2) {
      bl_.shape_factor_h12 = h12_before;
      y_ = y_start;
      bool ok = true;
      for (int p = 1; p <= m && ok; ++p) {
        ok = integrate(mode_, x1 + (p - 1) * (x2 - x1) / m, x1 + p * (x2 - x1) / m, std::min(delta_star_, ds_s / m),
                       1e-12, arc_offset) == 0;
      }
      if (ok) break;
      if (m >= 1000) return false;
    }
  }
  // Closure values at the end of the sub-step.
  BlVector d{};
  status_ = closure_rhs(x2, y_, d, mode_, arc_offset);
  return true;
}

// End of a normal or final sub-step: the friction of the regime, or
// separation.
void March::end_substep(int k, bool first_substep, double x_A, double x_E, double s_A,
                        double s_E, double U_A, double G_E, double B_E, double ds_s) {
  double v = 0.0, dv = 0.0, dr = 0.0;
  speed_at(s_E, v, dv);
  radius_at(s_E, r_E_, dr);
  const double U_E = v * V_;
  const double cf_A = bl_.cf_current;
  double cf_E = 0.0;
  const bool laminar_ok = bl_.cf_laminar > 0.0 || mode_ > 2;
  const bool turbulent_ok = bl_.cf_turbulent > kTurbulentSeparation || mode_ < 3;
  if (mode_ == 1) {
    // Final sub-step over a thick stern: its own friction law at the end.
    cf_E = bl_.cf_current * std::pow(std::max(x_E - wave_.x_wave_aft, 0.0) / bl_.stern_length, bl_.stern_cf_exponent);
    add_friction(x_A, x_E, G_E * cf_E * U_E * U_E);
    return;
  }
  if (laminar_ok && turbulent_ok) {
    // The friction of the regime, up to the aft end of the wetted length.
    if (mode_ == 5) {
      bl_.cf_current = bl_.cf_turbulent;
      theta_out_ = y_[3];
      h_out_ = y_[4];
      delta_star_ = y_[3] * y_[4];
    } else if (mode_ == 7) {
      const double gamma = 1.0 - std::exp(-n_hat_ * y_[6] * y_[7]);
      bl_.cf_current = (1.0 - gamma) * bl_.cf_laminar + gamma * bl_.cf_turbulent;
      delta_star_ = (1.0 - gamma) * bl_.shape_factor_h12 * y_[1] + gamma * y_[4] * y_[3];
      theta_out_ = (1.0 - gamma) * y_[1] + gamma * y_[3];
      h_out_ = delta_star_ / theta_out_;
    } else {
      bl_.cf_current = bl_.cf_laminar;
      delta_star_ = bl_.shape_factor_h12 * y_[1];
      theta_out_ = y_[1];
    }
  } else if (mode_ >= 5) {
    // Turbulent separation.
    separated_ = true;
    theta_out_ = y_[3];
    h_out_ = 4.0;
    bl_.cf_current = 0.0;
    bl_.cf_turbulent = 0.0;
    base_drag_ = base_drag(U_E, B_E, G_E);
    return;
  } else {
    bl_.cf_laminar = 0.0;
    bl_.cf_current = 0.0;
    if (k > hh_.i_max_section) {
      // Laminar separation ahead of the largest section: the layer
      // reattaches turbulent.
      const double theta_l = y_[1];
      start_turbulent(kSeparatedH32, kSeparatedH12, theta_l, theta_l * theta_l * dv * V_ / nu_, U_E, U_A / nu_, s_A,
                      first_substep);
      y_[2] = kSeparatedH32 * theta_l;
      bl_.shape_factor_h12 = kSeparatedH12;
      by_laminar_separation_ = true;
    } else {
      separated_ = true;
      theta_out_ = y_[1];
      h_out_ = kSeparatedH12;
      base_drag_ = base_drag(U_E, B_E, G_E);
      return;
    }
  }
  add_friction(x_A, x_E, G_E * bl_.cf_current * U_E * U_E);
  cf_slope_ = (bl_.cf_current - cf_A) / ds_s * bl_.step_ratio;
}

// The thick-stern phase starts aft of the largest section, forward of a
// narrowing of the run, once the turbulent momentum thickness reaches 0.3
// of the equivalent radius girth/pi.
bool March::thick_stern_starts(int k, double G_A) const {
  return !thick_ && theta_out_ * pi_ >= 0.3 * G_A && k < hh_.i_max_section && k > bl_.bl_start_station &&
         (mode_ == 5 || mode_ == 7);
}

void March::start_thick_stern(double x_A, double r_A, double c_x) {
  const double theta = theta_out_;
  const double h_bar = y_[4];
  const double L_r = x_A - wave_.x_wave_aft;
  const double A = (0.5 * c_x * theta + r_A) * theta;
  const double H_A = (0.5 * c_x * theta * h_bar + r_A) * theta * h_bar / A;
  bl_.stern_length = L_r;
  bl_.stern_cf_exponent = std::max(0.001, -L_r * cf_slope_ / bl_.cf_current);
  bl_.stern_h_coefficient = (last_dydx_[4] * bl_.step_ratio * H_A / h_bar) / (3.0 * L_r * L_r);
  bl_.stern_h_end = H_A + bl_.stern_h_coefficient * L_r * L_r * L_r;
  bl_.stern_shape_factor = H_A;
  y_[1] = A;
  mode_ = 1;
  thick_ = true;
}

void March::thick_stern_substep(int k, int j, double ds_s, double x_A, double x_E, double s_E, double r_A,
                                double G_E, double B_E) {
  bl_.stern_station_offset = x_[k + 1] - wave_.x_wave_aft;
  const double A = y_[1];
  const double h1 = r_A > 0.0 ? std::min(A / r_A, ds_s) : ds_s;
  integrate(1, (j - 1) * ds_s, j * ds_s, h1, 1e-10, s_[k + 1]);  // a failure leaves A as it was
  double cf_E = bl_.cf_current * std::pow((x_E - wave_.x_wave_aft) / bl_.stern_length, bl_.stern_cf_exponent);
  double v = 0.0, dv = 0.0, dr = 0.0;
  speed_at(s_E, v, dv);
  radius_at(s_E, r_E_, dr);
  const double U_E = v * V_;
  if (k > a_ && cf_E < kTurbulentSeparation) {
    cf_E = 0.0;
    bl_.cf_current = 0.0;
    separated_ = true;
    base_drag_ = base_drag(U_E, B_E, G_E);
  }
  add_friction(x_A, x_E, G_E * cf_E * U_E * U_E);
}

// Momentum thickness and shape factor at station k.
void March::set_station_values(int k, double c_x) {
  if (thick_) {
    const double A = y_[1];
    const double c = r_E_ / c_x;
    const double theta = std::sqrt(2.0 * A / c_x + c * c) - c;
    hh_.bl_theta[k] = theta;
    hh_.bl_shape_factor[k] = (std::sqrt(c * c + 2.0 * bl_.stern_shape_factor * A / c_x) - c) / theta;
    return;
  }
  hh_.bl_theta[k] = theta_out_;
  const bool by_criterion = transitioned_ && !by_laminar_separation_;
  hh_.bl_shape_factor[k] = (separated_ || by_criterion) ? h_out_ : bl_.shape_factor_h12;
}

// Friction resistance, the base drag at a separation or at an immersed
// transom, and the stations outside the march.
void March::finish(BoatState& boat) {
  const double F_v = rho_ * F_;
  double D_b = 0.0;
  bool has_base = false;
  if (separated_) {
    D_b = base_drag_;
    has_base = true;
  } else if (a_ == 0 && wave_.wave_area[0] > 0.0) {
    double v = 0.0, dv = 0.0;
    speed_at(hh_.meridian_length[0], v, dv);
    D_b = base_drag(v * V_, wave_.wave_area[0], wave_.wave_girth[0]);
    has_base = true;
  }
  if (has_base && F_v > 0.0) {
    const double k_b = 1.0 + 0.029 * std::pow(D_b / F_v, 1.5);
    boat.hull_form_factor = std::max(boat.hull_form_factor, k_b);
  }
  hh_.r_viscous_cb = boat.hull_form_factor * F_v;
  for (int j = 0; j < a_; ++j) {
    hh_.bl_theta[j] = hh_.bl_theta[a_];
    hh_.bl_shape_factor[j] = hh_.bl_shape_factor[a_];
  }
  for (int j = f_; j <= 52; ++j) {
    hh_.bl_theta[j] = 0.0;
    hh_.bl_shape_factor[j] = 0.0;
  }
}

MarchStatus March::run(double dx, BoatState& boat) {
  a_ = wave_.i_wave_aft;
  f_ = wave_.i_wave_fwd;
  // The integrator's order control starts afresh for this march.
  steps_.x_new = -1e29;
  steps_.h_next = -1e29;
  set_station_tables(dx);
  if (!start(dx)) return MarchStatus::invalid_state;
  for (int k = f_ - 2; k >= a_; --k) {
    const double span = x_[k + 1] - x_[k];
    const int n = std::max(2, static_cast<int>(span / (0.0025 * lwl_)));
    const double dx_s = span / n;
    const double ds_s = (s_[k] - s_[k + 1]) / n;
    bl_.step_ratio = ds_s / dx_s;
    for (int j = 1; j <= n; ++j) {
      const double x_A = x_[k + 1] - (j - 1) * dx_s;
      const double s_A = s_[k + 1] + (j - 1) * ds_s;
      const double x_E = x_A - dx_s;
      const double s_E = s_A + ds_s;
      const double t_A = static_cast<double>(j - 1) / n;
      const double t_E = static_cast<double>(j) / n;
      const double G_A = G_[k + 1] + (G_[k] - G_[k + 1]) * t_A;
      const double G_E = G_[k + 1] + (G_[k] - G_[k + 1]) * t_E;
      const double B_E = B_[k + 1] + (B_[k] - B_[k + 1]) * t_E;
      double v_A = 0.0, dv_A = 0.0, r_A = 0.0, dr_A = 0.0;
      speed_at(s_A, v_A, dv_A);
      radius_at(s_A, r_A, dr_A);
      const double U_A = v_A * V_;
      if (separated_) continue;
      const bool first_substep = k == f_ - 2 && j == 1;
      if (!transitioned_) test_transition(U_A, dv_A * V_, s_A, first_substep);
      if (x_E <= wave_.x_wave_aft + 2.0 * eps_) {
        end_substep(k, first_substep, x_A, x_E, s_A, s_E, U_A, G_E, B_E, ds_s);
        continue;
      }
      if (thick_ || thick_stern_starts(k, G_A)) {
        if (!thick_) start_thick_stern(x_A, r_A, dx_s / ds_s);
        thick_stern_substep(k, j, ds_s, x_A, x_E, s_E, r_A, G_E, B_E);
        continue;
      }
      if (!integrate_substep(k, j, ds_s, s_[k + 1])) return MarchStatus::substep_failed;
      end_substep(k, first_substep, x_A, x_E, s_A, s_E, U_A, G_E, B_E, ds_s);
    }
    set_station_values(k, dx_s / ds_s);
  }
  finish(boat);
  return static_cast<MarchStatus>(status_);
}

}  // namespace

EpplerClosure eval_eppler_closure(double h32) {
  EpplerClosure e;
  if (h32 < 1.57258) {
    e.h12 = 4.02922 - (583.60182 - (724.55916 - 227.1822 * h32) * h32) * std::sqrt(h32 - kSeparatedH32);
    e.friction = 2.512589 - ((0.031729 * e.h12 - 0.391541) * e.h12 + 1.686095) * e.h12;
  } else {
    e.h12 = 79.870845 - (89.582142 - 25.715786 * h32) * h32;
    e.friction = 1.372391 - (4.226253 - 2.221687 * h32) * h32;
  }
  return e;
}

double eval_transition_criterion(double tu, double lambda, double roughness_19, double delta_star) {
  const double F = lambda < 0.0 ? 6.91 + 12.75 * lambda + 63.64 * lambda * lambda
                                : 6.91 + 2.48 * lambda - 12.27 * lambda * lambda;
  const double re0 = 0.85 * (163.0 + capped_exp((1.0 - tu / 6.91) * F));
  const double rk = roughness_19 / delta_star;
  double tk = 0.0;
  if (rk > 0.01) {
    const double ak = std::min(0.4 * tu + 0.8, 3.0);
    const double bk = 0.1 * tu + 0.85;
    tk = std::pow(rk - 0.01, ak) * std::exp(-rk) + (rk - 0.01) * (1.0 - std::exp(-rk)) * bk;
  }
  return 1.0 / (1.0 / re0 + 0.00937 * tk);
}

double eval_turbulent_friction(double re, double u_over_nu, double k, double s, const BoundaryLayer& setup) {
  return turbulent_friction(re, u_over_nu, k, s, setup);
}

MarchStatus march_boundary_layer(double dx, const HullSections& hs, const UprightHull& upright,
                                 const HullWaveProfile& wave, const BoundaryLayer& setup, const PhysicalConstants& pc,
                                 const WindState& wind, BoatState& boat, HeeledHull& hh, BoundaryLayerState& bl,
                                 BulirschStoerState& steps) {
  March m(hs, upright, wave, setup, pc, wind, boat, hh, bl, steps);
  return m.run(dx, boat);
}

}  // namespace brevanto
