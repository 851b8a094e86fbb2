#include "hydro/keel_spanwise_load.hpp"

#include <cmath>
#include <complex>

#include "numerics/cubic_spline.hpp"
#include "numerics/dense_factor.hpp"

namespace brevanto {

namespace {

// The section ellipse and the mapping of the region outside it onto the
// half-plane, in the heeled section frame centred on the waterline: p lateral,
// q depth, both relative to the ellipse centre.
//
// With w = p + iq, c^2 = a^2 - b^2 and S = (w^2 - c^2)^(1/2) taken with a
// non-negative imaginary part, the map zeta = (a w - b S)/(a - b) divides by
// a - b, and so do its local scale and rotation.  Since w - S = c^2/(w + S)
// and c^2 = (a - b)(a + b), the same map is
//   zeta = w + b (a + b)/(S + w),
// and with Q = 1/(S (S + w)):
//   stretch = 1 - F b (a + b) Re Q,   rho = b (a + b) Im Q / stretch,
// F = 1 - 2 t_1 c_1/(pi a).  Neither form divides by a - b: on the keel's
// side of the section (q >= 0) S and w both lie in the upper half-plane, so
// S + w does not cancel, and a round section (a = b, the map w + a^2/w)
// needs no special case.
struct SectionMapping {
  double a = 0.0;       // lateral semi-axis
  double b = 0.0;       // vertical semi-axis
  double f_scale = 0.0; // F b (a + b): the hull upwash factor of the local scale
  double pi = 0.0;
  double cos_heel = 1.0;
  double phi = 0.0;
};

// Image zeta = Y + iX of w = p + iq, with Q = 1/(S (S + w)), which the local
// scale and rotation need.
struct MappedPoint {
  double X = 0.0;
  double Y = 0.0;
  std::complex<double> q_term{};  // Q
};

MappedPoint map_forward(const SectionMapping& m, double p, double q) {
  const double c2 = m.a * m.a - m.b * m.b;
  const double re = p * p - q * q - c2;
  const double im = 2.0 * p * q;
  double theta = std::atan2(im, re);
  if (theta < 0.0) theta += 2.0 * m.pi;
  const double s_mod = std::sqrt(std::hypot(re, im));
  const std::complex<double> S(s_mod * std::cos(0.5 * theta), s_mod * std::sin(0.5 * theta));
  const std::complex<double> w(p, q);
  const std::complex<double> sum = S + w;
  const std::complex<double> zeta = w + m.b * (m.a + m.b) / sum;
  MappedPoint z;
  z.Y = zeta.real();
  z.X = zeta.imag();
  z.q_term = 1.0 / (S * sum);
  return z;
}

// Local scale (1 + hull upwash factor) and angle factor cos(phi - rho)/cos(rho)
// of the mapping at a mapped point.  False when the scale or the rotation is
// undefined there.
bool scale_and_rotation(const SectionMapping& m, const MappedPoint& z, double& stretch, double& angle_factor) {
  if (!std::isfinite(z.q_term.real()) || !std::isfinite(z.q_term.imag())) return false;
  stretch = 1.0 - m.f_scale * z.q_term.real();
  if (!(stretch > 0.0)) return false;
  const double rho = m.b * (m.a + m.b) * z.q_term.imag() / stretch;
  const double cos_rho = std::cos(rho);
  if (!(cos_rho > 0.0)) return false;
  angle_factor = std::cos(m.phi - rho) / cos_rho;
  return true;
}

// Section lift slope and its lifting-line factor m of one strip.  tau runs
// from about +1 at the root to about -1 at the tip (used only when swept).
bool strip_lift_slope(double pi, double sweep, double kappa, double aspect, double tau, double& slope,
                      double& factor) {
  if (sweep >= 0.02) {
    const double g = std::sqrt(std::hypot(2.0 * std::cos(sweep) * kappa / aspect, 1.0));
    const double sweep_e = sweep / g;
    const double ce = std::cos(sweep_e);
    const double e = 0.25 / (1.0 + 2.0 * std::fabs(sweep_e) / pi);
    const double G = std::pow(std::hypot(2.0 * kappa * ce / aspect, 1.0), 2.0 * e);
    const double u1 = 0.5 * (1.0 - 2.0 * tau * sweep_e / pi);
    const double u2 = 1.0 - 0.5 * (1.0 + 2.0 * tau * sweep_e / pi) / G;
    const double s1 = std::sin(pi * u1);
    const double s2 = std::sin(pi * u2);
    if (!(s1 > 0.0) || !(s2 > 0.0)) return false;
    const double den = 1.0 - (std::cos(pi * u2) / s2 - std::cos(pi * u1) / s1) * pi * u2;
    if (!(den > 0.0)) return false;
    slope = (2.0 * pi * kappa * ce / s1) * 2.0 * u2 / den;
    factor = 2.0 - 1.0 / G;
  } else {
    const double G = std::sqrt(std::hypot(2.0 * kappa / aspect, 1.0));
    const double u = 1.0 - 0.5 / G;
    const double s = std::sin(pi * u);
    if (!(s > 0.0)) return false;
    slope = 4.0 * pi * kappa * u / (1.0 - pi * u * std::cos(pi * u) / s);
    factor = 2.0 * u;
  }
  return slope > 0.0;
}

// Strip values at the mapped stations that the lifting line needs.
struct MappedStrips {
  RangeArray<double, 1, 8> chord{};
  RangeArray<double, 1, 8> stretch{};       // local scale of the mapping
  RangeArray<double, 1, 8> angle_factor{};  // cos(phi - rho)/cos(rho)
  RangeArray<double, 1, 8> slope{};         // section lift slope a
  RangeArray<double, 1, 8> factor{};        // lifting-line factor m
};

// Multhopp's lifting line on the mapped stations for the strip incidence
// inc(k) per radian of the driving angle, the section term of the diagonal
// divided by `divisor`:
//   (A + diag(2 b_e/(m a c divisor s))) gamma = inc/(m divisor s),
// CL = 2 b_e gamma/c, induced angle (inc - CL/a) R/m.  False (cl and induced
// untouched) when a row of the matrix is entirely zero.
bool solve_lifting_line(const KeelStripGrid& grid, double b_e, const MappedStrips& st, double divisor,
                        const RangeArray<double, 1, 8>& inc, RangeArray<double, 1, 8>& cl,
                        RangeArray<double, 1, 8>& induced) {
  RangeArray2<double, 1, 8, 1, 8> M = grid.strip_matrix;
  RangeArray<double, 1, 8> gamma{};
  RangeArray<int, 1, 8> pivots{};
  double parity = 1.0;
  for (int k = 1; k <= 8; ++k) {
    M(k, k) += 2.0 * b_e / (st.factor(k) * st.slope(k) * st.chord(k) * divisor * st.stretch(k));
    gamma(k) = inc(k) / (st.factor(k) * divisor * st.stretch(k));
  }
  if (factor_lu(8, 8, M.data(), pivots.data(), parity) != LuStatus::ok) return false;
  solve_lu(8, 8, M.data(), gamma.data(), pivots.data());
  for (int k = 1; k <= 8; ++k) {
    cl(k) = 2.0 * b_e * gamma(k) / st.chord(k);
    induced(k) = (inc(k) - cl(k) / st.slope(k)) * st.angle_factor(k) / st.factor(k);
  }
  return true;
}

}  // namespace

void fill_keel_strip_stations(double pi, KeelStripGrid& grid) {
  // Keel stations k = 0..7 (strip i = k + 1) at the angles pi/2 - k*pi/16.
  for (int k = 1; k <= 7; ++k) {
    const double u = 0.5 * pi - k * pi / 16.0;
    grid.strip_eta(k + 1) = std::sin(u);
    grid.strip_weight(k + 1) = std::sin(u);
    grid.strip_theta(k + 1) = std::cos(u);
  }
  grid.strip_eta(1) = 1.0;
  grid.strip_weight(1) = 0.5;  // the root station counts half in the span sums
  grid.strip_theta(1) = 0.0;

  // Multhopp's lifting-line influence matrix for 15 stations of the full
  // span, folded onto one half for a load symmetric about the root: each
  // off-root column adds its mirror station, the root is its own mirror.
  for (int i = 1; i <= 8; ++i) {
    const double si = grid.strip_eta(i);
    const double ei = grid.strip_theta(i);
    for (int j = 1; j <= 8; ++j) {
      double v = 0.0;
      if (i == j) {
        v = 4.0 / si;
      } else if ((i - j) % 2 != 0) {
        if (j == 1) {
          v = -(1.0 / 16.0) / (ei * ei);
        } else {
          const double sj = grid.strip_eta(j);
          const double ej = grid.strip_theta(j);
          const double dm = ej - ei;
          const double dp = ej + ei;
          v = -(1.0 / 16.0) * sj * (1.0 / (dm * dm) + 1.0 / (dp * dp));
        }
      }
      grid.strip_matrix(i, j) = v;
    }
  }
}

KeelLoadStatus compute_keel_spanwise_load(double pi, double sweep, double& cos_sweep, const BoatAttitude& attitude,
                                          const KeelData& keel, const KeelState& keel_state,
                                          const KeelStripGrid& grid, const FoilStripData& foils,
                                          KeelHullGeometry& hull_geom,
                                          KeelStripFactors& factors) {
  auto& geom = hull_geom.keel_hull_geom;
  cos_sweep = std::cos(sweep);

  // Section ellipse (a lateral, b vertical) and keel root (y0, zc).
  const double sin_phi = attitude.sin_heel;
  const double cos_phi = attitude.cos_heel;
  const double z_w = geom(1) * sin_phi + geom(3) * cos_phi;  // water surface at the lee end of the waterline
  const double d_keel = geom(5) * cos_phi - z_w;
  const double area = geom(6);
  geom(7) = std::fmax(d_keel, 0.0);

  double a = 0.0;
  double b = 0.0;
  double z_c = 0.0;
  double y_0 = -geom(5) * sin_phi;
  if (attitude.Phi <= 0.01) {
    if (!(d_keel > 0.0) || !(area > 0.0)) return KeelLoadStatus::degenerate_geometry;
    a = 2.0 * area / (pi * d_keel);
    b = d_keel;
    z_c = d_keel;
  } else {
    const double d_low = geom(9) * sin_phi + geom(10) * cos_phi - z_w;
    if (!(d_low > 0.0) || !(area > 0.0)) return KeelLoadStatus::degenerate_geometry;
    a = 2.0 * area / (pi * d_low);
    if (geom(2) > 0.0) {
      b = 0.001 * a;
    } else if (0.2 * d_low > d_keel) {
      b = std::fmax(5.0 * d_keel, 0.001 * a);
    } else {
      b = d_low;
    }
    z_c = b * b / std::hypot(a * attitude.tan_heel, b);
    const double t = z_c / b;
    y_0 = -a * std::sqrt(std::fmax(1.0 - t * t, 0.0));
  }

  const double span = keel_state.keel_span;
  const double c_root = keel.keel_chord(1);
  if (!(c_root > 0.0) || !(keel.keel_mean_chord > 0.0)) return KeelLoadStatus::degenerate_geometry;

  SectionMapping m;
  m.a = a;
  m.b = b;
  m.pi = pi;
  m.phi = attitude.Phi;
  m.cos_heel = cos_phi;
  m.f_scale = (1.0 - 2.0 * keel.keel_tc(1) * c_root / (pi * a)) * b * (a + b);

  // Keel points root (1), strips 2..8 and tip (9) in the mapped plane.
  RangeArray<double, 1, 9> X{};
  RangeArray<double, 1, 9> Y{};
  MappedPoint root;
  for (int j = 1; j <= 9; ++j) {
    const double eta = j == 1 ? 0.0 : (j == 9 ? 1.0 : grid.strip_theta(j));
    const double p = y_0 - span * sin_phi * eta;
    const double q = z_c + span * cos_phi * eta;
    const MappedPoint z = map_forward(m, p, q);
    X(j) = z.X;
    Y(j) = z.Y;
    if (j == 1) root = z;
  }
  X(1) = 0.0;
  for (int j = 2; j <= 9; ++j) {
    if (!(X(j) > X(j - 1))) return KeelLoadStatus::degenerate_geometry;
  }
  const double x_tip = X(9);
  const double b_e = x_tip * keel_state.keel_aspect_multiplier;  // effective mapped span
  const double aspect = b_e / keel.keel_mean_chord;
  if (!(aspect > 1e-9)) return KeelLoadStatus::degenerate_geometry;

  RangeArray<double, 1, 9> Y_d2{};
  setup_cubic_spline(9, X.data(), Y.data(), Y_d2.data());
  RangeArray<double, 1, 8> chord_d2{};
  setup_cubic_spline(8, grid.strip_theta.data(), keel.keel_chord.data(), chord_d2.data());

  // Per-strip values at the mapped stations.
  RangeArray<double, 1, 8> eta{};
  MappedStrips strips;
  auto& chord = strips.chord;
  auto& stretch = strips.stretch;
  auto& angle_factor = strips.angle_factor;
  auto& slope = strips.slope;
  auto& factor = strips.factor;

  // Root strip: on the ellipse, square to the hull's lateral axis.
  {
    double unused = 0.0;
    if (!scale_and_rotation(m, root, stretch(1), unused)) return KeelLoadStatus::degenerate_geometry;
    angle_factor(1) = 1.0 / cos_phi;
    chord(1) = c_root;
    eta(1) = 0.0;
    if (!strip_lift_slope(pi, sweep, foils.keel_re_factor(1), aspect, 1.0, slope(1), factor(1)))
      return KeelLoadStatus::degenerate_geometry;
  }

  const double ab = a + b;
  for (int k = 2; k <= 8; ++k) {
    const double Xk = x_tip * grid.strip_theta(k);
    const double Yk = eval_cubic_spline(9, X.data(), Y.data(), Y_d2.data(), Xk);
    // Back to the section plane.
    const double re = Yk * Yk - Xk * Xk - ab * ab;
    const double im = 2.0 * Yk * Xk;
    double theta = std::atan2(im, re);
    if (theta < 0.0) theta += 2.0 * pi;
    const double T = std::sqrt(std::hypot(re, im));
    const double qk = (a * Xk + b * T * std::sin(0.5 * theta)) / ab;
    const double pk = (a * Yk + b * T * std::cos(0.5 * theta)) / ab;

    eta(k) = (qk - z_c) / cos_phi / span;
    if (!(eta(k) > eta(k - 1))) return KeelLoadStatus::degenerate_geometry;
    chord(k) = eval_cubic_spline(8, grid.strip_theta.data(), keel.keel_chord.data(), chord_d2.data(), eta(k));
    if (!(chord(k) > 0.0)) return KeelLoadStatus::degenerate_geometry;

    const MappedPoint z = map_forward(m, pk, qk);
    if (!scale_and_rotation(m, z, stretch(k), angle_factor(k))) return KeelLoadStatus::degenerate_geometry;

    double tau = 0.0;
    if (sweep >= 0.02) {
      const double P = 2.0 * pi * Xk / chord(k);
      const double Q = 2.0 * pi * (x_tip - Xk) / chord(k);
      tau = std::hypot(P, 1.0) - std::hypot(Q, 1.0) + Q - P;
    }
    if (!strip_lift_slope(pi, sweep, foils.keel_re_factor(k), aspect, tau, slope(k), factor(k)))
      return KeelLoadStatus::degenerate_geometry;
  }

  // First system: unit keel angle.
  RangeArray<double, 1, 8> unit_incidence{};
  for (int k = 1; k <= 8; ++k) unit_incidence(k) = 1.0;
  RangeArray<double, 1, 8> cl_keel{};
  RangeArray<double, 1, 8> induced_keel{};
  if (!solve_lifting_line(grid, b_e, strips, 1.0, unit_incidence, cl_keel, induced_keel))
    return KeelLoadStatus::zero_row;

  // Second system: upwash of the hull section in a unit cross-flow.
  constexpr double kHullTermFactor = 1.5;
  geom(8) = kHullTermFactor;
  RangeArray<double, 1, 8> upwash{};
  for (int k = 1; k <= 8; ++k) upwash(k) = stretch(k) - 1.0;
  RangeArray<double, 1, 8> cl_hull{};
  RangeArray<double, 1, 8> induced_hull{};
  if (!solve_lifting_line(grid, b_e, strips, kHullTermFactor, upwash, cl_hull, induced_hull))
    return KeelLoadStatus::zero_row;

  // Back to the physical strips.
  auto to_strips = [&](const RangeArray<double, 1, 8>& values, RangeArray<double, 1, 8>& out) {
    RangeArray<double, 1, 8> d2{};
    setup_cubic_spline(8, eta.data(), values.data(), d2.data());
    for (int i = 1; i <= 8; ++i) out(i) = eval_cubic_spline(8, eta.data(), values.data(), d2.data(), grid.strip_theta(i));
  };
  to_strips(cl_keel, factors.strip_cl_keel);
  to_strips(cl_hull, factors.strip_cl_hull);
  to_strips(induced_keel, factors.strip_induced_keel);
  to_strips(induced_hull, factors.strip_induced_hull);
  to_strips(stretch, factors.strip_stretch);
  to_strips(angle_factor, factors.strip_angle_factor);
  factors.keel_mapped_radius = ab / c_root;
  return KeelLoadStatus::ok;
}

}  // namespace brevanto
