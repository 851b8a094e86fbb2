#include "sails/polar_lookup.hpp"

#include <algorithm>
#include <cmath>

#include "numerics/rational_spline.hpp"

namespace brevanto {
namespace {

// ---- Family A --------------------------------------------------------------

constexpr double kMinReynoldsA = 70000.0;
constexpr double kLiftMinA = -0.5;
constexpr double kLiftMaxA = 2.8;

// Values of one corner curve at the look-up angle.
struct CornerA {
  double lift = 0.0;
  double drag = 0.0;
  double camber = 0.0;
};

// The Reynolds, chord-angle and mast-ratio bands of one strip and the
// weights within them.
struct BandsA {
  int i = 1, j = 1, k = 1;
  double t_re = 0.0, t_theta = 0.0, t_r = 0.0;
};

BandsA find_bands_a(double re, double theta, double r, const PolarFamilyA& a) {
  BandsA bands;
  const double re_eff = std::max(re, kMinReynoldsA);
  bands.i = re_eff < 200000.0 ? 1 : re_eff < 400000.0 ? 2 : re_eff < 1000000.0 ? 3 : re_eff < 3000000.0 ? 4 : 5;
  const auto& L = a.polar_log10_re;
  bands.t_re = (std::log10(re_eff) - L(bands.i)) / (L(bands.i + 1) - L(bands.i));

  bands.k = r < 0.06 ? 1 : r < 0.1 ? 2 : r < 0.2 ? 3 : 4;
  const auto& P = a.polar_a_p4;
  bands.t_r = (std::min(r, 0.5) - P(bands.k)) / (P(bands.k + 1) - P(bands.k));

  // Chord-angle nodes 5, 30, 55, 80 degrees: node j lies at 25j - 20.
  bands.j = theta < 30.0 ? 1 : theta < 55.0 ? 2 : 3;
  bands.t_theta = (theta - (25.0 * bands.j - 20.0)) / 25.0;
  return bands;
}

double lerp(double x0, double x1, double t) { return x0 + (x1 - x0) * t; }

// A grid-point quantity (shift or scale) interpolated over the eight grid
// points around the strip: Reynolds number first, then chord angle, then
// mast ratio.
double interpolate_grid_a(const RangeArray<double, 1, kPolarACurves>& v, const BandsA& g) {
  double by_mast[2];
  for (int kp = 0; kp < 2; ++kp) {
    double by_chord[2];
    for (int jp = 0; jp < 2; ++jp) {
      by_chord[jp] = lerp(v(polar_a_curve(g.i, g.j + jp, g.k + kp)), v(polar_a_curve(g.i + 1, g.j + jp, g.k + kp)),
                          g.t_re);
    }
    by_mast[kp] = lerp(by_chord[0], by_chord[1], g.t_theta);
  }
  return lerp(by_mast[0], by_mast[1], g.t_r);
}

// Chord-angle interpolation in the first band (theta < 30): a parabola through
// the values x1, x2, x3 at 5, 30 and 55 degrees.
double chord_parabola(double x1, double x2, double x3, double theta) {
  const double A = (x1 - 2.0 * x2 + x3) / 1250.0;
  const double B = (x2 - x1 - 875.0 * A) / 25.0;
  return x1 + B * (theta - 5.0) + A * (theta * theta - 25.0);
}

// Values of one corner curve at the look-up angle q, with the lift sign
// rules of that curve applied before anything is interpolated: below its own
// zero-lift node a curve carries no positive lift and keeps its zero-lift
// drag, and a negative lift (the sail backing) counts a tenth of itself,
// limited to -0.5 first.  Each curve thus passes continuously through its own
// zero-lift node, and so does every blend of curves with other zero-lift
// angles.  The lift-only look-up clamps the lift to [-0.5, 2.8] at once; the
// camber follows the straight line of the interval the spline used.
template <bool full>
CornerA corner_value_a(int curve, double q, const PolarFamilyA& a, const PolarFamilyACoef& coef, int& idx) {
  const double* x = a.polar_a_angle.column(curve);
  const bool below_zero_lift = q < x[0];
  CornerA v;
  v.lift = eval_rational_spline(kPolarANodes, x, coef.lift.coef.column(curve), coef.lift.tens.column(curve), q, idx);
  if constexpr (!full) v.lift = std::clamp(v.lift, kLiftMinA, kLiftMaxA);
  if (v.lift < 0.0) {
    v.lift = 0.1 * std::max(v.lift, kLiftMinA);
  } else if (below_zero_lift) {
    v.lift = 0.0;
  }
  if constexpr (full) {
    v.drag = below_zero_lift ? a.polar_a_drag(1, curve)
                             : eval_rational_spline(kPolarANodes, x, coef.drag.coef.column(curve),
                                                    coef.drag.tens.column(curve), q, idx);
    const double* cam = a.polar_a_aux.column(curve);
    const int n = idx - 1;  // zero-based start of the interval the lift spline used
    v.camber = cam[n] + (cam[n + 1] - cam[n]) * (q - x[n]) / (x[n + 1] - x[n]);
  }
  return v;
}

template <bool full>
MainSectionCoefficients lookup_a(double alpha, double re, double theta, double r, const PolarFamilyA& a,
                                 const PolarFamilyACoef& coef) {
  // Angles far below zero lift are compressed towards -4 degrees.
  const double compression = full ? 0.03 : 0.01;
  const double alpha_c = alpha >= -4.0 ? alpha : -4.0 + compression * (alpha + 4.0);

  const BandsA g = find_bands_a(re, theta, r, a);
  const double shift = interpolate_grid_a(a.polar_a_band1, g);
  const double scale = interpolate_grid_a(a.polar_a_band2, g);
  // The mast stretches and shifts the angle axis about a pivot that moves
  // with the chord angle.
  const double pivot = 3.2 - 0.04 * theta;
  const double q = pivot + (alpha_c + shift - pivot) * scale;

  // Corner curves: Reynolds nodes i, i+1; chord-angle nodes j, j+1 (and j+2
  // in the first band, for the parabola); mast-ratio nodes k, k+1.
  const int n_chord = g.j == 1 ? 3 : 2;
  CornerA at_mast[2];
  int idx = 7;  // one interval memory for all curves of this look-up
  for (int kp = 0; kp < 2; ++kp) {
    CornerA by_chord[3];
    for (int jp = 0; jp < n_chord; ++jp) {
      CornerA by_re[2];
      for (int ip = 0; ip < 2; ++ip) {
        by_re[ip] = corner_value_a<full>(polar_a_curve(g.i + ip, g.j + jp, g.k + kp), q, a, coef, idx);
      }
      by_chord[jp].lift = lerp(by_re[0].lift, by_re[1].lift, g.t_re);
      by_chord[jp].drag = lerp(by_re[0].drag, by_re[1].drag, g.t_re);
      by_chord[jp].camber = lerp(by_re[0].camber, by_re[1].camber, g.t_re);
    }

    CornerA& m = at_mast[kp];
    if (g.j > 1) {
      m.lift = lerp(by_chord[0].lift, by_chord[1].lift, g.t_theta);
      m.drag = lerp(by_chord[0].drag, by_chord[1].drag, g.t_theta);
      m.camber = lerp(by_chord[0].camber, by_chord[1].camber, g.t_theta);
    } else {
      const double x1 = by_chord[0].lift, x2 = by_chord[1].lift;
      m.lift = chord_parabola(x1, x2, by_chord[2].lift, theta);
      if (theta > 5.0) m.lift = std::clamp(m.lift, std::min(x1, x2), std::max(x1, x2));
      const double d1 = by_chord[0].drag, d2 = by_chord[1].drag;
      m.drag = 0.3 * chord_parabola(d1, d2, by_chord[2].drag, theta) + 0.7 * (d1 + (d2 - d1) * (theta - 5.0) / 25.0);
      m.camber = chord_parabola(by_chord[0].camber, by_chord[1].camber, by_chord[2].camber, theta);
    }
    if constexpr (full) {
      m.lift = std::clamp(m.lift, kLiftMinA, kLiftMaxA);
      m.drag = std::max(m.drag, 0.001);
    }
  }

  MainSectionCoefficients out;
  out.lift = lerp(at_mast[0].lift, at_mast[1].lift, g.t_r);
  out.drag = lerp(at_mast[0].drag, at_mast[1].drag, g.t_r);
  out.camber = std::max(lerp(at_mast[0].camber, at_mast[1].camber, g.t_r), 0.0);

  // A mast wider than half the chord: the table's largest ratio, scaled up.
  if (r > 0.5) {
    const double f = (r + 1.0) / 1.5;
    out.lift *= f;
    out.drag *= f;
  }
  return out;
}

// ---- Families B, C, D --------------------------------------------------------

// One headsail family seen through pointers to its tables, so that the three
// families share one look-up.  Curve (b, a) is column b + n_camber*(a - 1).
struct HeadsailFamily {
  int n_camber;
  const double* angle;        // geometric angle nodes
  const double* angle0;       // nodes above zero lift
  const double* zero_lift;    // Z(b, a)
  const double* lift_coef;
  const double* lift_tens;
  const double* drag_coef;
  const double* drag_tens;
  const double* lift0_coef;
  const double* lift0_tens;
  const double* drag0_coef;   // null for family C (drag on the geometric scale only)
  const double* drag0_tens;
  double lower;               // blend limits of the two angle scales, degrees
  double upper;
  double k_small;             // small-angle factor K
  double last_angle;          // last node above zero lift, the same on every curve
  char family;                // 'B', 'C' or 'D'
};

constexpr int kN = kPolarHeadsailNodes;

double eval_curve(const double* x_base, const double* coef_base, const double* tens_base, int curve, double v,
                  int& idx) {
  const int off = (curve - 1) * kN;
  return eval_rational_spline(kN, x_base + off, coef_base + 4 * off, tens_base + off, v, idx);
}

// Camber node b and weight u from the camber in percent (at least 3).
void camber_band(char family, double w, int& b, double& u) {
  switch (family) {
    case 'B':
      if (w < 18.0) {
        b = static_cast<int>(std::floor(w / 3.0));
        u = w / 3.0 - b;
      } else if (w < 23.0) {
        b = 6, u = (w - 18.0) / 5.0;
      } else if (w < 27.0) {
        b = 7, u = (w - 23.0) / 4.0;
      } else if (w < 31.0) {
        b = 8, u = (w - 27.0) / 4.0;
      } else {
        b = 9, u = (w - 31.0) / 5.0;
      }
      break;
    case 'C':
      if (w < 6.0) {
        b = 1, u = (w - 3.0) / 3.0;
      } else if (w < 15.0) {
        b = static_cast<int>(std::floor(w / 1.5 - 2.0));
        u = w / 1.5 - 2.0 - b;
      } else {
        b = 8, u = (w - 15.0) / 3.0;
      }
      break;
    default:  // 'D'
      if (w < 9.0) {
        b = static_cast<int>(std::floor(w / 3.0));
        u = w / 3.0 - b;
      } else if (w < 11.6) {
        b = 3, u = (w - 9.0) / 2.6;
      } else if (w < 15.0) {
        b = 4, u = (w - 11.6) / 3.4;
      } else {
        b = 5, u = (w - 15.0) / 3.0;
      }
      break;
  }
}

struct HeadsailResult {
  double lift;
  double drag;
};

// Steps common to the pair and lift-only look-ups at the non-negative angle v.
HeadsailResult lookup_headsail(const HeadsailFamily& f, double v_in, double c, double re, const PolarFamilyA& a,
                               bool with_drag) {
  // Past the last tabulated angle the end cubics of the curves run away
  // (negative drag, lift growing without bound): the values of the last node
  // are held there.  The callers leave the tables at 20 or 23 degrees anyway.
  const double v = std::min(v_in, f.last_angle);
  int b = 1;
  double u = 0.0;
  camber_band(f.family, std::max(100.0 * c, 3.0), b, u);

  const double re_eff = f.family == 'D' ? std::min(re, 3000000.0) : re;
  int ar = re_eff < 400000.0 ? 1 : re_eff < 1000000.0 ? 2 : re_eff < 3000000.0 ? 3 : 4;
  if (f.family == 'D') ar = std::min(ar, 3);
  const auto& L = a.polar_log10_re;  // headsail Reynolds node a is entry a + 1
  const double t_re = (std::log10(re_eff) - L(ar + 1)) / (L(ar + 2) - L(ar + 1));

  const bool need_geometric = v > f.lower;
  const bool need_above_zero = v < f.upper;
  const bool drag_blended = f.drag0_coef != nullptr;

  // Per Reynolds node (a, a+1): lift and drag on each scale, interpolated in camber.
  double lg[2] = {0, 0}, dg[2] = {0, 0}, l0[2] = {0, 0}, d0[2] = {0, 0};
  int idx = 7;
  for (int ap = 0; ap < 2; ++ap) {
    const int an = ar + ap;
    const double z0 = f.zero_lift[(b - 1) + f.n_camber * (an - 1)];
    const double z1 = f.zero_lift[b + f.n_camber * (an - 1)];
    const double q = v - (z0 + (z1 - z0) * u);  // geometric look-up angle
    const int c0 = b + f.n_camber * (an - 1);
    const int c1 = c0 + 1;
    if (need_geometric) {
      lg[ap] = lerp(eval_curve(f.angle, f.lift_coef, f.lift_tens, c0, q, idx),
                    eval_curve(f.angle, f.lift_coef, f.lift_tens, c1, q, idx), u);
    }
    if (with_drag && (need_geometric || !drag_blended)) {
      dg[ap] = lerp(eval_curve(f.angle, f.drag_coef, f.drag_tens, c0, q, idx),
                    eval_curve(f.angle, f.drag_coef, f.drag_tens, c1, q, idx), u);
    }
    if (need_above_zero) {
      l0[ap] = lerp(eval_curve(f.angle0, f.lift0_coef, f.lift0_tens, c0, v, idx),
                    eval_curve(f.angle0, f.lift0_coef, f.lift0_tens, c1, v, idx), u);
      if (with_drag && drag_blended) {
        d0[ap] = lerp(eval_curve(f.angle0, f.drag0_coef, f.drag0_tens, c0, v, idx),
                      eval_curve(f.angle0, f.drag0_coef, f.drag0_tens, c1, v, idx), u);
      }
    }
  }

  // Blend the two scales: the scale above zero lift at small angles, the
  // geometric one at large angles, a linear mix in between.
  const bool between = v > f.lower && v < f.upper;
  auto blend = [&](const double (&geo)[2], const double (&zero)[2]) {
    double x[2];
    if (v <= f.lower) {
      x[0] = zero[0], x[1] = zero[1];
    } else if (v >= f.upper) {
      x[0] = geo[0], x[1] = geo[1];
    } else {
      const double m = (v - f.lower) / (f.upper - f.lower);
      x[0] = m * geo[0] + (1.0 - m) * zero[0];
      x[1] = m * geo[1] + (1.0 - m) * zero[1];
    }
    return lerp(x[0], x[1], t_re);
  };

  HeadsailResult out{0.0, 0.0};
  out.lift = std::max(blend(lg, l0), 0.0);
  if (with_drag) {
    if (drag_blended) {
      out.drag = blend(dg, d0);
      if (between) out.drag = std::max(out.drag, 0.0);
    } else {
      out.drag = lerp(dg[0], dg[1], t_re);
    }
  }
  // Near zero lift a thin section's lift builds up more slowly than the
  // table's slope (the factor uses the camber as passed, without the floor).
  if (v > 0.0 && v < f.k_small * c) out.lift *= std::pow(v / (f.k_small * c), 1.5);
  return out;
}

SectionCoefficients pair_lookup(const HeadsailFamily& f, double alpha, double c, double re, const PolarFamilyA& a) {
  const HeadsailResult r = lookup_headsail(f, std::max(alpha, 0.0), c, re, a, true);
  SectionCoefficients out{r.lift, r.drag};
  if (alpha <= 0.0) {
    // Below zero lift: a small negative lift and a drag that grows with the
    // angle (the sail luffs and backs).
    out.lift = 0.053 * alpha;
    if (alpha >= -5.0) {
      double d = r.drag + 0.0017 * alpha * alpha;
      if (d < c) d -= 0.2 * alpha * (c - d);
      out.drag = d;
    } else {
      out.drag = std::max(r.drag + 0.0425 - 0.014 * (alpha + 5.0), c);
    }
  }
  return out;
}

HeadsailFamily family_b(const PolarFamilyB& t) {
  const auto& s = t.polar_b_splines;
  return {kPolarBCambers, t.polar_b_angle.data(), t.polar_b_angle0.data(), t.polar_b_zero_lift.data(),
          s.lift.coef.data(), s.lift.tens.data(), s.drag.coef.data(), s.drag.tens.data(),
          s.lift_above_zero.coef.data(), s.lift_above_zero.tens.data(), s.drag_above_zero.coef.data(),
          s.drag_above_zero.tens.data(), 4.2, 5.6, 15.0, 23.0, 'B'};
}

HeadsailFamily family_c(const PolarFamilyC& t) {
  const auto& s = t.polar_c_splines;
  return {kPolarCCambers, t.polar_c_angle.data(), t.polar_c_angle0.data(), t.polar_c_zero_lift.data(),
          s.lift.coef.data(), s.lift.tens.data(), s.drag.coef.data(), s.drag.tens.data(),
          s.lift_above_zero.coef.data(), s.lift_above_zero.tens.data(), nullptr, nullptr, 5.5, 7.0, 20.0, 20.0, 'C'};
}

HeadsailFamily family_d(const PolarFamilyD& t) {
  const auto& s = t.polar_d_splines;
  return {kPolarDCambers, t.polar_d_angle.data(), t.polar_d_angle0.data(), t.polar_d_zero_lift.data(),
          s.lift.coef.data(), s.lift.tens.data(), s.drag.coef.data(), s.drag.tens.data(),
          s.lift_above_zero.coef.data(), s.lift_above_zero.tens.data(), s.drag_above_zero.coef.data(),
          s.drag_above_zero.tens.data(), 3.9, 5.2, 17.5, 20.0, 'D'};
}

}  // namespace

MainSectionCoefficients lookup_polar_a_full(double alpha, double re, double theta, double r, const PolarFamilyA& a,
                                            const PolarFamilyACoef& coef) {
  return lookup_a<true>(alpha, re, theta, r, a, coef);
}

double lookup_polar_a(double alpha, double re, double theta, double r, const PolarFamilyA& a,
                      const PolarFamilyACoef& coef) {
  return lookup_a<false>(alpha, re, theta, r, a, coef).lift;
}

SectionCoefficients lookup_polar_b_pair(double alpha, double c, double re, const PolarFamilyA& a,
                                        const PolarFamilyB& b) {
  return pair_lookup(family_b(b), alpha, c, re, a);
}
SectionCoefficients lookup_polar_c_pair(double alpha, double c, double re, const PolarFamilyA& a,
                                        const PolarFamilyC& fc) {
  return pair_lookup(family_c(fc), alpha, c, re, a);
}
SectionCoefficients lookup_polar_d_pair(double alpha, double c, double re, const PolarFamilyA& a,
                                        const PolarFamilyD& d) {
  return pair_lookup(family_d(d), alpha, c, re, a);
}

double lookup_polar_b(double alpha, double c, double re, const PolarFamilyA& a, const PolarFamilyB& b) {
  return lookup_headsail(family_b(b), alpha, c, re, a, false).lift;
}
double lookup_polar_c(double alpha, double c, double re, const PolarFamilyA& a, const PolarFamilyC& fc) {
  return lookup_headsail(family_c(fc), alpha, c, re, a, false).lift;
}
double lookup_polar_d(double alpha, double c, double re, const PolarFamilyA& a, const PolarFamilyD& d) {
  return lookup_headsail(family_d(d), alpha, c, re, a, false).lift;
}

HighAngleCoefficients eval_high_angle_coefficients(double beta) {
  const double s = beta < 0.0 ? -1.0 : 1.0;
  double b = std::fabs(beta);
  if (b > 90.0) b = 180.0 - b;
  double c1;
  if (b < 20.0) {
    c1 = (-0.00100016 * b + 0.0816773) * b;
  } else if (b < 30.0) {
    c1 = -0.0976557 * b + 3.1866;
  } else {
    c1 = (-0.000371653 * b + 0.0393929) * b - 0.564628;
  }
  HighAngleCoefficients out;
  out.c1 = s * c1;
  out.c2 = ((-7.94798e-06 * b + 0.00103243) * b - 0.0117765) * b + 0.105;
  return out;
}

}  // namespace brevanto
