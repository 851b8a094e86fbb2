#include "hydro/body_potential_flow.hpp"

#include <algorithm>
#include <cmath>

#include "hydro/hull_wave_profile.hpp"
#include "numerics/rational_spline.hpp"
#include "state/body_shape_chart.hpp"
#include "state/gauss_legendre40.hpp"

namespace brevanto {

namespace {

BodyFlowStatus from_spline(SplineStatus s) {
  switch (s) {
    case SplineStatus::ok:
      return BodyFlowStatus::ok;
    case SplineStatus::abscissae_not_increasing:
      return BodyFlowStatus::spline_abscissae;
    case SplineStatus::tensions_not_settled:
      break;
  }
  return BodyFlowStatus::spline_tensions;
}

// Chart value to radius factor: a cubic through the origin below t = 0.03948,
// a quartic above.
double chart_radius_factor(double t) {
  if (t <= 0.03948) return ((677.0173 * t - 80.949) * t + 4.673529) * t;
  return ((((-1.264815 * t + 2.824718) * t - 1.493553) * t + 1.55257) * t) + 0.040861;
}

// int() of a chart coordinate, kept in a range where the conversion is
// defined whatever the ratio.
int chart_cell(double ratio_over_step, int offset, int lo, int hi) {
  const double v = std::clamp(ratio_over_step, -1e6, 1e6);
  return std::clamp(static_cast<int>(v) - offset, lo, hi);
}

// Chart radius of the section ellipse of breadth b and area A: the ellipse
// of area 2 A_x with the section's aspect.
double section_chart_radius(double b, double A, double A_x, double ell, double pi, bool allow_skip) {
  const double kappa = std::min(pi * b * b / (8.0 * A), 100.0);
  const double a1 = std::sqrt(2.0 * A_x / (pi * kappa));
  double p = std::max(a1, kappa * a1);
  double q = std::min(a1, kappa * a1);
  double t = 0.0;
  return interpolate_table_21x19(allow_skip, ell, p, q, A / A_x, t);
}

// ITTC-57 friction at half the waterline length and the displacement
// thickness of the turbulent layer it stands for.
struct DisplacementModel {
  double L = 0.0, x_fwd = 0.0, cf = 0.0, k_delta = 1.0, w_m = 0.0;
  double delta(double x) const {
    const double xi = (x_fwd - x) / L;
    const double poly = ((((9.43324 * xi - 19.35327) * xi + 17.04293) * xi - 8.743) * xi + 2.81344) * xi + 0.033;
    return L * cf * xi * poly / k_delta;
  }
  // Radius Y grown by a layer of displacement thickness d.
  double grow(double Y, double d) const { return std::sqrt(Y * Y + 2.0 * d * (0.5 * d + w_m)) - Y; }
};

// The body coordinate of a hull position.
struct BodyAxis {
  double x1 = 0.0;  // first wetted station
  double Lb = 1.0;  // body length
  double L = 1.0;   // lwl_heeled
  double s_of(double x) const { return (x1 - x) / Lb - 0.1 * L / Lb; }
  double x_of(double s) const { return x1 - (s + 0.1 * L / Lb) * Lb; }
};

// Phase: body table (steps 1-8 of the body: radii, bow, tail fairing, body
// spline); also max_section_radius and bow_radius_slope.
BodyFlowStatus build_body(double re_per_m, const HullSections& hs, const PhysicalConstants& pc, HeeledHull& hh,
                          const BodyAxis& ax, BodyOfRevolution& body, RangeArray<double, 1, kBodyPoints>& chart_r) {
  const double L = hh.lwl_heeled;
  const double e = hh.entrance_length;
  const double A_x = hh.ax_heeled;
  const double pi = pc.pi;
  const int N = hh.n_wet - hh.i_first + 3;
  double R_t = 0.0;
  if (hh.station_area[0] > 0.0) R_t = section_chart_radius(hh.station_beam[0], hh.station_area[0], A_x, e, pi, true);
  {
    double p = 4.0 * A_x / (pi * hh.bwl_heeled);
    double q = 0.5 * hh.bwl_heeled;
    double t = 0.0;
    hh.max_section_radius = interpolate_table_21x19(true, e, p, q, 1.0, t);
  }
  DisplacementModel dm;
  dm.L = L;
  dm.x_fwd = hh.x_fwd_heeled;
  const double lg = std::log10(0.5 * L * re_per_m) - 2.0;
  dm.cf = 0.075 / (lg * lg);
  const int im = hh.i_max_section;
  dm.w_m = 2.0 * hh.station_area[im] / hh.station_girth[im];
  dm.k_delta = 1.0 + 1.5 * std::pow(2.0 * dm.w_m / L, 1.5);

  body.n = N;
  body.s[1] = -1.0;
  body.T[1] = 0.0;
  chart_r[1] = 0.0;
  for (int p = 2; p <= N - 3; ++p) {
    const int j = hh.n_wet - p + 1;
    const double x = hs.station_x[j];
    const bool always_read = j <= hh.i_first + 2;  // the two aftmost stations read the chart
    body.s[p] = ax.s_of(x);
    chart_r[p] = section_chart_radius(hh.station_beam[j], hh.station_area[j], A_x, e, pi, !always_read);
    const double Y = 2.0 * hh.station_area[j] / hh.station_girth[j];
    body.T[p] = (chart_r[p] + dm.grow(Y, dm.delta(x))) / ax.Lb;
  }
  body.s[N - 2] = -0.075 * L / ax.Lb;
  body.s[N - 1] = -0.025 * L / ax.Lb;
  body.s[N] = 0.0;
  const double t_e = 1.2263 * L * dm.cf / dm.k_delta;
  body.T[N] = std::sqrt(R_t * R_t + 2.0 * t_e * (0.5 * t_e + dm.w_m)) / ax.Lb;
  body.tail_radius = body.T[N];

  // Bow: a first station far off the line from the nose through the second
  // is put on that line.
  const double on_line = body.T[3] * (1.0 + body.s[2]) / (1.0 + body.s[3]);
  if (std::fabs(body.T[2] - on_line) > 0.1 * body.T[3]) body.T[2] = on_line;
  {
    RangeArray2<double, 1, 4, 1, kBodyPoints> coef{};
    RangeArray<double, 1, kBodyPoints> tens{};
    (void)setup_rational_spline(N - 3, body.s.data(), chart_r.data(), coef.data(), tens.data());
    int idx = 2;
    const double r = eval_rational_spline(N - 3, body.s.data(), coef.data(), tens.data(),
                                          ax.s_of(hh.x_fwd_heeled - 0.1 * L), idx);
    hh.bow_radius_slope = std::max(r, 0.0) / (0.1 * L);
  }

  // Tail: a spline through three body points and the constant tail radius
  // closes the stern smoothly.
  body.T[N - 1] = body.T[N];
  {
    RangeArray<double, 1, 5> s5{};
    RangeArray<double, 1, 5> t5{};
    const int pick[5] = {N - 7, N - 6, N - 5, N - 1, N};
    for (int i = 1; i <= 5; ++i) {
      s5[i] = body.s[pick[i - 1]];
      t5[i] = body.T[pick[i - 1]];
    }
    RangeArray<double, 1, 20> coef{};
    RangeArray<double, 1, 5> tens{};
    const SplineStatus st = setup_rational_spline(5, s5.data(), t5.data(), coef.data(), tens.data());
    if (st != SplineStatus::ok) return from_spline(st);
    int idx = 3;
    for (int p = N - 4; p <= N - 2; ++p) {
      body.T[p] = eval_rational_spline(5, s5.data(), coef.data(), tens.data(), body.s[p], idx);
    }
  }
  return from_spline(setup_rational_spline(N, body.s.data(), body.T.data(), body.coef.data(), body.tension.data()));
}

// a / b > r, without dividing (b may be 0 or negative).
bool ratio_above(double a, double b, double r) {
  if (b > 0.0) return a > r * b;
  if (b < 0.0) return a < r * b;
  return a > 0.0;
}

// One smoothing sweep over points 1..50 when the speed falls by more than
// 1 % from one point to the next anywhere over points 1..20.
void smooth_speeds(RangeArray<double, 0, 80>& u) {
  bool rough = false;
  for (int k = 1; k <= 19; ++k) rough = rough || ratio_above(u[k], u[k + 1], 1.01);
  if (!rough) return;
  for (int k = 1; k <= 50; ++k) u[k] = 0.25 * (u[k - 1] + 2.0 * u[k] + u[k + 1]);
}

// Second difference of the first three knots held at no less than -limit:
// the first value is lowered when the curve bends down too sharply there.
void limit_nose_curvature(const double* b, double* v, double limit, double lower_by) {
  const double h = b[1] - b[0];
  const double g1 = (v[1] - v[0]) / h;
  const double g2 = (v[2] - v[1]) / (b[2] - b[1]);
  if (2.0 * (g2 - g1) / (b[2] - b[0]) < -limit) v[0] = v[1] - h * (lower_by * (b[2] - b[0]) + g2);
}

// The arc-length function of the wetted stations (prepare_station_spline).
struct ArcSpline {
  int n = 0;
  const double* x = nullptr;
  StationArcCoef coef{};
  StationArcTension tension{};
  mutable int idx = 1;
  double operator()(double xq) const { return eval_rational_spline(n, x, coef.data(), tension.data(), xq, idx); }
};

// Mapping of hull positions onto the wetted length under the wave profile,
// forward and aft of the largest section separately.
struct WettedMap {
  double x_max = 0.0, f_fwd = 1.0, f_aft = 1.0;
  double operator()(double x) const {
    return x > x_max ? x_max + (x - x_max) * f_fwd : x_max - (x_max - x) * f_aft;
  }
};

}  // namespace

double interpolate_table_21x19(bool allow_skip, double ell, double& p, double& q, double g, double& t) {
  if (q > p) std::swap(p, q);
  const double r1 = p / ell;
  const double r2 = q / ell;
  if (r1 > 0.6 && allow_skip) return q;
  const int i = chart_cell(r1 / kBodyChartR1Step, 3, 1, 20);
  const int j = chart_cell(r2 / kBodyChartR2Step, 1, 1, 18);
  const double u = r1 - (i + 3) * kBodyChartR1Step;
  const double w = r2 - (j + 1) * kBodyChartR2Step;
  const auto& c = kBodyShapeChart.c;
  const double t1 = c(i, j) + (c(i + 1, j) - c(i, j)) / kBodyChartR1Step * u;
  const double t2 = c(i, j + 1) + (c(i + 1, j + 1) - c(i, j + 1)) / kBodyChartR1Step * u;
  t = std::clamp(t1 + (t2 - t1) / kBodyChartR2Step * w, 0.0, 0.6666);
  return chart_radius_factor(t) * ell * std::sqrt(g);
}

void fit_parabola_vertex(double x1, double x2, double x3, double y1, double y2, double y3, double& xv, double& yv) {
  const double c = ((y1 - y2) * (x1 - x3) - (y1 - y3) * (x1 - x2)) / ((x2 - x3) * ((x1 - (x2 + x3)) * x1 + x2 * x3));
  const double b = (y2 - y1) / (x2 - x1) - (x1 + x2) * c;
  xv = -b / (2.0 * c);
  yv = xv * (c * xv + b) + y1 - (c * x1 + b) * x1;
}

double estimate_peak_speed(const BodyCollocation& col, const RangeArray<double, 0, 80>& u) {
  int k = 10;
  double best = 0.0;
  for (int i = 10; i <= 38; ++i) {
    if (u[i] > best) {
      best = u[i];
      k = i;
    }
  }
  const double x1 = col.s[k - 1], x2 = col.s[k], x3 = col.s[k + 1];
  const double y1 = u[k - 1], y2 = u[k], y3 = u[k + 1];
  const double den = (x2 - x3) * ((x1 - (x2 + x3)) * x1 + x2 * x3);
  const double num = (y1 - y2) * (x1 - x3) - (y1 - y3) * (x1 - x2);
  if (den == 0.0 || num / den >= 0.0) return y2;
  double xv = 0.0;
  double yv = 0.0;
  fit_parabola_vertex(x1, x2, x3, y1, y2, y3, xv, yv);
  return (xv >= x1 && xv <= x3) ? yv : y2;
}

void place_collocation_points(const BodyOfRevolution& body, BodyCollocation& col) {
  const auto& gl = kGaussLegendre40;
  col.s[0] = -1.0;
  int idx = 1;
  for (int m = 1; m <= 40; ++m) {
    const double s = -0.5 * (1.0 - gl.node[m]);
    double r = 0.0;
    double dr = 0.0;
    eval_rational_spline_slope_guarded(body.n, body.s.data(), body.coef.data(), body.tension.data(), s, r, dr, idx);
    col.s[m] = s;
    col.r[m] = r;
    col.rho[m] = r * r;
    col.c[m] = 1.0 / std::sqrt(1.0 + dr * dr);
    col.omega[m] = -0.25 * gl.weight[m];
  }
  for (int m = 1; m <= 40; ++m) {
    const int k = 40 + m;
    const double s = (1.0 + gl.node[m]) / (1.0 - gl.node[m]);
    col.s[k] = s;
    col.r[k] = body.tail_radius;
    col.rho[k] = body.tail_radius * body.tail_radius;
    col.c[k] = 1.0;
    col.omega[k] = -0.25 * (1.0 + s) * (1.0 + s) * gl.weight[m];
  }
}

BodyFlowStatus solve_surface_speeds(const BodyCollocation& col, RangeArray<double, 0, 80>& u, int& passes) {
  // W = M omega (row i: field point, column k: source point); the series
  // only needs W, its row sums and beta.
  RangeArray2<double, 1, 80, 1, 80> w{};
  RangeArray<double, 1, 80> row_sum{};
  RangeArray<double, 1, 80> beta{};
  for (int i = 1; i <= 80; ++i) {
    double sum_w = 0.0;
    double sum_b = 0.0;
    for (int k = 1; k <= 80; ++k) {
      const double d2 = (col.s[k] - col.s[i]) * (col.s[k] - col.s[i]);
      const double a = col.rho[k] + d2;
      const double m_ik = col.rho[k] / (a * std::sqrt(a));
      const double sigma = col.rho[i] * (1.0 + col.s[k]) / (1.0 + col.s[i]);
      const double b = sigma + d2;
      const double k_ik = sigma / (b * std::sqrt(b));
      w(k, i) = m_ik * col.omega[k];
      sum_w += w(k, i);
      sum_b += (m_ik - k_ik) * col.omega[k];
    }
    row_sum[i] = sum_w;
    beta[i] = sum_b;
  }
  RangeArray<double, 1, 80> q = beta;
  RangeArray<double, 1, 80> q_next{};
  u[0] = 0.0;
  for (int i = 1; i <= 80; ++i) u[i] = col.c[i];
  for (passes = 1; passes <= 1999; ++passes) {
    double q_max = 0.0;
    // Four rows at a time: four independent sums, each still added up in
    // the order k = 1..80, so every row's result is the one of a row alone.
    for (int i = 1; i <= 80; i += 4) {
      const double* w0 = w.column(i);
      const double* w1 = w.column(i + 1);
      const double* w2 = w.column(i + 2);
      const double* w3 = w.column(i + 3);
      double acc0 = 0.0, acc1 = 0.0, acc2 = 0.0, acc3 = 0.0;
      for (int k = 1; k <= 80; ++k) {
        const double qk = q[k];
        acc0 += w0[k - 1] * qk;
        acc1 += w1[k - 1] * qk;
        acc2 += w2[k - 1] * qk;
        acc3 += w3[k - 1] * qk;
      }
      const double acc[4] = {acc0, acc1, acc2, acc3};
      for (int j = 0; j < 4; ++j) {
        u[i + j] += col.c[i + j] * q[i + j];
        q_next[i + j] = (beta[i + j] - row_sum[i + j]) * q[i + j] + acc[j];
      }
    }
    for (int i = 1; i <= 80; ++i) q_max = std::max(q_max, std::fabs(q_next[i]));
    q = q_next;
    if (q_max <= 2e-5) return BodyFlowStatus::ok;
  }
  passes = 1999;
  return BodyFlowStatus::series_not_converged;
}

BodyFlowStatus compute_body_potential_flow(double re_per_m, double dx, const HullSections& hs,
                                           const UprightHull& upright, const BoatAttitude& att,
                                           const BoatState& boat, const PhysicalConstants& pc, HeeledHull& hh,
                                           HullWaveProfile& wave, BoundaryLayerState& bl, PitchBalance& pitch,
                                           double& cp_squared) {
  if (hh.n_wet - hh.i_first < 5) return BodyFlowStatus::wetted_length_too_short;
  const double L = hh.lwl_heeled;
  BodyAxis ax;
  ax.x1 = hs.station_x[hh.i_first + 1];
  ax.Lb = std::fabs(ax.x1 - hh.x_fwd_heeled - 0.1 * L);
  ax.L = L;

  // Body, collocation and the source flow.
  BodyOfRevolution body;
  RangeArray<double, 1, kBodyPoints> chart_r{};
  BodyFlowStatus st = build_body(re_per_m, hs, pc, hh, ax, body, chart_r);
  if (st != BodyFlowStatus::ok) return st;
  BodyCollocation col;
  place_collocation_points(body, col);
  RangeArray<double, 0, 80> u{};
  int passes = 0;
  st = solve_surface_speeds(col, u, passes);
  if (st != BodyFlowStatus::ok) return st;
  pitch.body_speed_peak = estimate_peak_speed(col, u);
  smooth_speeds(u);

  // Pressure measures over the body points (s(41) is the first wake point).
  double cp_measure = 0.5 * (1.0 + col.s[1]) * std::fabs(u[0] * u[0] - 1.0);
  double cp_sq = 0.0;
  for (int k = 1; k <= 40; ++k) {
    const double v = u[k] * u[k] - 1.0;
    const double ds = col.s[k + 1] - col.s[k - 1];
    cp_measure += 0.5 * std::fabs(v) * ds;
    cp_sq += v * v * ds * col.r[k];
  }
  cp_squared = L * cp_sq;

  // Wave profile and the arc length along the meridian.
  const WaveProfileStatus ws = compute_hull_wave_profile(cp_measure, hs, upright, att, boat, hh, wave);
  if (ws != WaveProfileStatus::ok) return static_cast<BodyFlowStatus>(static_cast<int>(ws));
  StationArcX x_work{};
  ArcSpline arc;
  const SplineStatus ss = prepare_station_spline(hs, wave, x_work, arc.coef, arc.tension, hh);
  if (ss != SplineStatus::ok) return from_spline(ss);
  const int s_aft = wave.i_wave_aft;
  arc.n = wave.n_wave_points;
  arc.x = &x_work[s_aft];
  hh.bl_start_arc = arc(wave.x_wave_fwd - dx);

  // Surface speed over arc length on the wetted length.
  WettedMap map;
  map.x_max = hh.x_max_section;
  map.f_fwd = (wave.x_wave_fwd - hh.x_max_section) / (hh.x_fwd_heeled - hh.x_max_section);
  map.f_aft = (hh.x_max_section - wave.x_wave_aft) / (hh.x_max_section - hh.x_aft_heeled);
  const double arc_aft = hh.meridian_length[s_aft];
  bl.bl_x_table[1] = 0.0;
  for (int k = 1; k <= 40; ++k) {
    const double X = map(ax.x_of(col.s[k]));
    bl.bl_x_table[k + 1] = X >= wave.x_wave_aft ? arc(X) : arc_aft + (wave.x_wave_aft - X);
  }
  limit_nose_curvature(bl.bl_x_table.data(), &u[0], 1000.0, 500.0);
  st = from_spline(
      setup_rational_spline(41, bl.bl_x_table.data(), &u[0], bl.speed_coef.data(), bl.speed_tension.data()));
  if (st != BodyFlowStatus::ok) return st;

  // A sudden narrowing of the wetted run (a step in the mean depth under the
  // waterline) ends the radius table there.
  double x_lim = wave.x_wave_aft;
  bl.bl_start_station = s_aft;
  if (s_aft < 18 && wave.i_wave_fwd >= 25) {
    auto mean_depth = [&](int j) { return wave.wave_area[j] / wave.wave_width[j]; };
    for (int j = 18; j >= s_aft + 1; --j) {
      if (mean_depth(j + 1) > mean_depth(j) &&
          0.5 * (wave.wave_width[j + 1] - wave.wave_width[j]) > mean_depth(j + 1)) {
        bl.bl_start_station = j;
        x_lim = hs.station_x[j];
        break;
      }
    }
  }

  // Equivalent radius over arc length.
  const int N = body.n;
  RangeArray<double, 1, kBodyPoints> radius{};
  bl.radius_arc[1] = 0.0;
  radius[1] = 0.0;
  for (int p = 2; p <= N - 3; ++p) {
    const int j = hh.n_wet - p + 1;
    const double X = map(hs.station_x[j]);
    radius[p] = X <= x_lim ? radius[p - 1] : 2.0 * hh.station_area[j] / hh.station_girth[j];
    bl.radius_arc[p] = arc(X);
    if (bl.radius_arc[p - 1] >= bl.radius_arc[p]) return BodyFlowStatus::spline_abscissae;
  }
  bl.radius_arc[N - 2] = arc_aft;
  radius[N - 2] = radius[N - 3];
  limit_nose_curvature(bl.radius_arc.data(), radius.data(), 15.0, 5.0);
  st = from_spline(setup_rational_spline(N - 2, bl.radius_arc.data(), radius.data(), bl.radius_coef.data(),
                                         bl.radius_tension.data()));
  if (st != BodyFlowStatus::ok) return st;

  // Surface speed 0.04 and 0.25 lwl aft of the bow, the positions scaled
  // about x = 0 by the forward stretch.
  int idx = 2;
  auto speed_at = [&](double a) {
    return eval_rational_spline(41, bl.bl_x_table.data(), bl.speed_coef.data(), bl.speed_tension.data(), a, idx);
  };
  pitch.body_speed_004 = speed_at(arc((hh.x_fwd_heeled - 0.04 * L) * map.f_fwd));
  pitch.body_speed_025 = speed_at(arc((hh.x_fwd_heeled - 0.25 * L) * map.f_fwd));
  return BodyFlowStatus::ok;
}

}  // namespace brevanto
