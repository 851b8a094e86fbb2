// Section look-ups of the mainsail (family A) and headsail (families B, C, D)
// polars, and the closed-form high-angle coefficients.
#include "sails/polar_lookup.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "numerics/rational_spline.hpp"
#include "sails/built_polars_for_tests.hpp"

namespace brevanto {
namespace {

const BuiltPolars& P() { return built_polars(); }

MainSectionCoefficients full_a(double alpha, double re, double theta, double r) {
  return lookup_polar_a_full(alpha, re, theta, r, P().a, P().coef);
}
double lift_a(double alpha, double re, double theta, double r) {
  return lookup_polar_a(alpha, re, theta, r, P().a, P().coef);
}

// ---- Family A --------------------------------------------------------------

// At the reference mast ratio 0.06 the look-up angle is the angle of attack,
// so on a grid point's own Reynolds number and chord angle the look-up
// returns that curve's node values.
TEST(MainsailPolar, ReferenceMastRatioReturnsTheGridCurvesNodes) {
  const double re_node[6] = {70000, 200000, 400000, 1e6, 3e6, 9e6};
  const double chord_node[4] = {5, 30, 55, 80};
  for (int i = 1; i <= 6; ++i) {
    for (int j = 1; j <= 4; ++j) {
      const int c = polar_a_curve(i, j, 2);
      for (int n = 2; n <= 14; ++n) {
        const double alpha = P().a.polar_a_angle(n, c);
        if (alpha > 20.0) break;  // the callers' range
        const MainSectionCoefficients v = full_a(alpha, re_node[i - 1], chord_node[j - 1], 0.06);
        EXPECT_NEAR(v.lift, P().a.polar_a_lift(n, c), 1e-8) << i << "," << j << " node " << n;
        EXPECT_NEAR(v.drag, P().a.polar_a_drag(n, c), 1e-8) << i << "," << j << " node " << n;
        EXPECT_NEAR(v.camber, P().a.polar_a_aux(n, c), 1e-8) << i << "," << j << " node " << n;
        EXPECT_NEAR(lift_a(alpha, re_node[i - 1], chord_node[j - 1], 0.06), P().a.polar_a_lift(n, c), 1e-8);
      }
    }
  }
}

// Off the reference mast ratio the look-up angle is q = c + (alpha + s - c) g
// about the pivot c = 3.2 - 0.04 theta: the angle of attack that maps onto a
// node of a grid point's curve returns that node's values.
TEST(MainsailPolar, MastShiftsAndScalesTheAngleAboutThePivot) {
  const double re_node[6] = {70000, 200000, 400000, 1e6, 3e6, 9e6};
  const double mast_node[5] = {0.027, 0.06, 0.1, 0.2, 0.5};
  int checked = 0;
  for (int i : {1, 4}) {
    for (int j : {2, 4}) {
      for (int k : {1, 3, 4, 5}) {
        const int c = polar_a_curve(i, j, k);
        const double theta = 25.0 * j - 20.0, pivot = 3.2 - 0.04 * theta;
        const double s = P().a.polar_a_band1(c), g = P().a.polar_a_band2(c);
        for (int n : {3, 6, 9}) {
          const double alpha = pivot + (P().a.polar_a_angle(n, c) - pivot) / g - s;
          if (alpha < -4.0 || alpha > 20.0) continue;
          const MainSectionCoefficients v = full_a(alpha, re_node[i - 1], theta, mast_node[k - 1]);
          EXPECT_NEAR(v.lift, P().a.polar_a_lift(n, c), 1e-8) << i << "," << j << "," << k << " node " << n;
          EXPECT_NEAR(v.drag, P().a.polar_a_drag(n, c), 1e-8) << i << "," << j << "," << k << " node " << n;
          ++checked;
        }
      }
    }
  }
  EXPECT_GE(checked, 30);
}

TEST(MainsailPolar, ReynoldsNumbersBelowTheFirstNodeUseIt) {
  for (double re : {50000.0, 70000.0 * (1 - 1e-12), 0.0, -3.0}) {
    const MainSectionCoefficients lo = full_a(6.0, re, 20.0, 0.08);
    const MainSectionCoefficients ref = full_a(6.0, 70000.0, 20.0, 0.08);
    EXPECT_EQ(lo.lift, ref.lift) << re;
    EXPECT_EQ(lo.drag, ref.drag) << re;
    EXPECT_EQ(lo.camber, ref.camber) << re;
    EXPECT_EQ(lift_a(6.0, re, 20.0, 0.08), lift_a(6.0, 70000.0, 20.0, 0.08)) << re;
  }
}

TEST(MainsailPolar, AboveTheLastReynoldsNodeExtrapolatesLinearlyInLogRe) {
  // The look-up is linear in log10 Re within the last band and beyond it.
  const double x3e6 = lift_a(8.0, 3e6, 40.0, 0.15), x9e6 = lift_a(8.0, 9e6, 40.0, 0.15);
  const double x2e7 = lift_a(8.0, 2e7, 40.0, 0.15);
  const double t = (std::log10(2e7) - std::log10(3e6)) / (std::log10(9e6) - std::log10(3e6));
  EXPECT_NEAR(x2e7, x3e6 + (x9e6 - x3e6) * t, 1e-9);
}

TEST(MainsailPolar, MastRatioAboveHalfScalesTheValuesAtHalf) {
  for (double r : {0.8, 1.3}) {
    const MainSectionCoefficients half = full_a(7.0, 500000.0, 40.0, 0.5);
    const MainSectionCoefficients big = full_a(7.0, 500000.0, 40.0, r);
    const double f = (r + 1.0) / 1.5;  // 1.2 at r = 0.8
    EXPECT_NEAR(big.lift, half.lift * f, 1e-12) << r;
    EXPECT_NEAR(big.drag, half.drag * f, 1e-12) << r;
    EXPECT_EQ(big.camber, half.camber) << r;
    EXPECT_NEAR(lift_a(7.0, 500000.0, 40.0, r), lift_a(7.0, 500000.0, 40.0, 0.5) * f, 1e-12) << r;
  }
}

TEST(MainsailPolar, AnglesBelowMinusFourAreCompressed) {
  const MainSectionCoefficients far = full_a(-10.0, 300000.0, 40.0, 0.15);
  const MainSectionCoefficients near = full_a(-4.18, 300000.0, 40.0, 0.15);
  EXPECT_NEAR(far.lift, near.lift, 1e-12);
  EXPECT_NEAR(far.drag, near.drag, 1e-12);
  EXPECT_NEAR(lift_a(-10.0, 300000.0, 40.0, 0.15), lift_a(-4.06, 300000.0, 40.0, 0.15), 1e-12);
}

// Below 30 degrees the chord angle enters through a parabola through the
// values at 5, 30 and 55 degrees; at r = 0.06 the look-up angle does not
// depend on the chord angle, so the values there fix the parabola.
TEST(MainsailPolar, ChordAngleParabolaAndContinuityAtTheBandEdges) {
  const double re = 400000.0, alpha = 9.0, r = 0.06;
  const MainSectionCoefficients x1 = full_a(alpha, re, 5.0, r), x2 = full_a(alpha, re, 30.0, r),
                                x3 = full_a(alpha, re, 55.0, r);
  auto parabola = [](double y1, double y2, double y3, double th) {
    // Lagrange form through (5, y1), (30, y2), (55, y3).
    return y1 * (th - 30) * (th - 55) / 1250.0 - y2 * (th - 5) * (th - 55) / 625.0 + y3 * (th - 5) * (th - 30) / 1250.0;
  };
  for (double th : {3.0, 1.0}) {  // below 5 degrees: no limit on the lift
    const MainSectionCoefficients v = full_a(alpha, re, th, r);
    EXPECT_NEAR(v.lift, parabola(x1.lift, x2.lift, x3.lift, th), 1e-9) << th;
    EXPECT_NEAR(v.camber, parabola(x1.camber, x2.camber, x3.camber, th), 1e-9) << th;
    const double line = x1.drag + (x2.drag - x1.drag) * (th - 5.0) / 25.0;
    EXPECT_NEAR(v.drag, 0.3 * parabola(x1.drag, x2.drag, x3.drag, th) + 0.7 * line, 1e-9) << th;
  }
  // Between 5 and 30 degrees the lift stays between its values at 5 and 30.
  for (double th = 5.0; th <= 30.0; th += 0.5) {
    const double v = full_a(alpha, re, th, r).lift;
    EXPECT_GE(v, std::min(x1.lift, x2.lift) - 1e-12) << th;
    EXPECT_LE(v, std::max(x1.lift, x2.lift) + 1e-12) << th;
  }
  // Continuous where the bands meet, for any mast ratio and Reynolds number.
  for (double edge : {30.0, 55.0}) {
    for (double rr : {0.03, 0.12, 0.4}) {
      const MainSectionCoefficients below = full_a(7.0, 800000.0, edge - 1e-9, rr);
      const MainSectionCoefficients at = full_a(7.0, 800000.0, edge, rr);
      EXPECT_NEAR(below.lift, at.lift, 1e-6) << edge << " r " << rr;
      EXPECT_NEAR(below.drag, at.drag, 1e-6) << edge << " r " << rr;
      EXPECT_NEAR(below.camber, at.camber, 1e-6) << edge << " r " << rr;
      EXPECT_NEAR(lift_a(7.0, 800000.0, edge - 1e-9, rr), lift_a(7.0, 800000.0, edge, rr), 1e-6);
    }
  }
}

// Below its own zero-lift node a curve carries no positive lift and keeps its
// zero-lift drag; a negative lift counts a tenth of itself (limited to -0.5
// first).  At r = 0.06 and a grid point's Reynolds number and chord angle the
// look-up angle is alpha and that one curve is read: its rules, not those of a
// neighbouring chord-angle node, decide the values.
TEST(MainsailPolar, ZeroLiftRulesOfEachCurve) {
  const double re_node[6] = {70000, 200000, 400000, 1e6, 3e6, 9e6};
  int checked = 0;
  for (int i : {1, 3, 6}) {
    for (int j = 1; j <= 4; ++j) {
      const int c = polar_a_curve(i, j, 2);
      const double* x = P().a.polar_a_angle.column(c);
      for (double below : {1e-6, 0.3, 2.0, 3.5}) {
        const double alpha = x[0] - below;
        if (alpha < -4.0) continue;  // no angle compression here
        int idx = 1;
        const double spline =
            eval_rational_spline(14, x, P().coef.lift.coef.column(c), P().coef.lift.tens.column(c), alpha, idx);
        const double expected = spline < 0.0 ? 0.1 * std::max(spline, -0.5) : 0.0;
        const double theta = 25.0 * j - 20.0;
        const MainSectionCoefficients v = full_a(alpha, re_node[i - 1], theta, 0.06);
        EXPECT_NEAR(v.lift, expected, 1e-9) << i << "," << j << " below " << below;
        EXPECT_NEAR(v.drag, P().a.polar_a_drag(1, c), 1e-9) << i << "," << j << " below " << below;
        EXPECT_NEAR(lift_a(alpha, re_node[i - 1], theta, 0.06), expected, 1e-9) << i << "," << j;
        EXPECT_LE(v.lift, 0.0);
        EXPECT_GE(v.lift, -0.05);
        ++checked;
      }
    }
  }
  EXPECT_GE(checked, 24);
}

// Lift and drag of the full (or pair) look-up and the lift-only look-up at one
// sample of the arguments.
struct Sample {
  double lift, drag, lift_only;
};

// Largest change of each between neighbouring samples m = 0..n.
struct Steps {
  double lift = 0.0, drag = 0.0, lift_only = 0.0;
};
template <class F>
Steps largest_steps(int n, F sample) {
  Steps s;
  Sample prev = sample(0);
  for (int m = 1; m <= n; ++m) {
    const Sample v = sample(m);
    s.lift = std::max(s.lift, std::fabs(v.lift - prev.lift));
    s.drag = std::max(s.drag, std::fabs(v.drag - prev.drag));
    s.lift_only = std::max(s.lift_only, std::fabs(v.lift_only - prev.lift_only));
    prev = v;
  }
  return s;
}

// The coupled strip solve differentiates these look-ups by differences, so
// they must be continuous over the whole table: across the zero-lift angles of
// neighbouring curves and across every band edge of Reynolds number, chord
// angle and mast ratio.  Steps of 0.01 degree in the angle of attack (-10 to
// 20) or the chord angle, and of 1/5000 of the tabulated range in log10 Re and
// in the mast ratio, change the lift by at most 0.005 and the drag by at most
// 0.001 (the steepest smooth slopes give about 0.003 and 0.0002).  Inside the
// table the lift lies in [-0.05, 2.8].
TEST(MainsailPolar, ContinuousOverTheWholeTable) {
  constexpr double kMaxLiftStep = 0.005, kMaxDragStep = 0.001;
  struct Args {
    double alpha, re, theta, r;
  };
  const double lre0 = std::log10(70000.0), lre1 = std::log10(9e6);
  auto re_at = [&](double t) { return std::pow(10.0, lre0 + (lre1 - lre0) * t); };
  double lo = 0.0, hi = 0.0;
  // Samples m = 0..n of the arguments at(m).
  auto sweep = [&](int n, const char* what, auto at) {
    const Steps s = largest_steps(n, [&](int m) {
      const Args x = at(m);
      const MainSectionCoefficients v = full_a(x.alpha, x.re, x.theta, x.r);
      const double l = lift_a(x.alpha, x.re, x.theta, x.r);
      lo = std::min({lo, v.lift, l});
      hi = std::max({hi, v.lift, l});
      return Sample{v.lift, v.drag, l};
    });
    EXPECT_LE(s.lift, kMaxLiftStep) << what;
    EXPECT_LE(s.drag, kMaxDragStep) << what;
    EXPECT_LE(s.lift_only, kMaxLiftStep) << what;
  };
  // Angle of attack, over strips inside every band and on its edges.
  for (double t_re : {0.0, 0.17, 0.5, 0.81, 1.0}) {
    for (double theta : {5.0, 12.0, 29.99, 30.0, 47.0, 55.0, 68.0, 80.0}) {
      for (double r : {0.027, 0.045, 0.06, 0.083, 0.16, 0.3, 0.5}) {
        sweep(3000, "alpha", [&](int m) { return Args{-10.0 + 0.01 * m, re_at(t_re), theta, r}; });
      }
    }
  }
  // Reynolds number, chord angle and mast ratio, near the zero-lift angles.
  for (double alpha : {-3.0, -1.2, 0.0, 0.7, 2.0}) {
    for (double u : {0.1, 0.45, 0.9}) {
      const double re = re_at(u), theta = 5.0 + 75.0 * u, r = 0.027 + 0.473 * u;
      sweep(5000, "Re", [&](int m) { return Args{alpha, re_at(m / 5000.0), theta, r}; });
      sweep(7500, "chord angle", [&](int m) { return Args{alpha, re, 5.0 + 0.01 * m, r}; });
      sweep(5000, "mast ratio", [&](int m) { return Args{alpha, re, theta, 0.027 + 0.473 * m / 5000.0}; });
    }
  }
  EXPECT_GE(lo, -0.05 - 1e-12);
  EXPECT_LE(hi, 2.8 + 1e-12);
}

// ---- Families B, C, D --------------------------------------------------------

enum class Fam { B, C, D };
const char* name(Fam f) { return f == Fam::B ? "B" : f == Fam::C ? "C" : "D"; }

SectionCoefficients pair(Fam f, double alpha, double c, double re) {
  switch (f) {
    case Fam::B: return lookup_polar_b_pair(alpha, c, re, P().a, P().b);
    case Fam::C: return lookup_polar_c_pair(alpha, c, re, P().a, P().c);
    default: return lookup_polar_d_pair(alpha, c, re, P().a, P().d);
  }
}
double lift(Fam f, double alpha, double c, double re) {
  switch (f) {
    case Fam::B: return lookup_polar_b(alpha, c, re, P().a, P().b);
    case Fam::C: return lookup_polar_c(alpha, c, re, P().a, P().c);
    default: return lookup_polar_d(alpha, c, re, P().a, P().d);
  }
}
constexpr Fam kFamilies[] = {Fam::B, Fam::C, Fam::D};

// Below 3 percent the 3-percent curves are used, but the small-angle factor
// (v/(K c))^1.5 takes the camber as passed: below K*0.01 degrees the lifts at
// cambers 0.01 and 0.03 differ by the factor 3^1.5, higher up not at all.
TEST(HeadsailPolars, CamberFloorAndSmallAngleFactor) {
  for (Fam f : kFamilies) {
    EXPECT_NEAR(lift(f, 0.1, 0.01, 500000.0) / lift(f, 0.1, 0.03, 500000.0), std::pow(3.0, 1.5), 1e-9) << name(f);
    EXPECT_EQ(lift(f, 10.0, 0.01, 500000.0), lift(f, 10.0, 0.03, 500000.0)) << name(f);
    EXPECT_EQ(pair(f, 10.0, 0.0, 500000.0).drag, pair(f, 10.0, 0.03, 500000.0).drag) << name(f);
  }
  // Family C with camber 0.01: scaled only below 0.2 degrees.
  EXPECT_NEAR(lift(Fam::C, 0.3, 0.01, 500000.0) / lift(Fam::C, 0.3, 0.03, 500000.0), std::pow(0.3 / 0.6, -1.5),
              1e-9);
}

TEST(HeadsailPolars, ReynoldsLimitsOfEachFamily) {
  for (double alpha : {-3.0, 0.0, 2.0, 4.5, 12.0, 19.0}) {
    // D holds every Reynolds number above 3e6 at 3e6.
    const SectionCoefficients d5 = pair(Fam::D, alpha, 0.1, 5e6), d3 = pair(Fam::D, alpha, 0.1, 3e6);
    EXPECT_EQ(d5.lift, d3.lift) << alpha;
    EXPECT_EQ(d5.drag, d3.drag) << alpha;
    EXPECT_EQ(lift(Fam::D, std::max(alpha, 0.0), 0.1, 5e6), lift(Fam::D, std::max(alpha, 0.0), 0.1, 3e6));
  }
  // B and C extrapolate linearly in log10 Re below their lowest node.
  const double t = (std::log10(2e5) - std::log10(1e5)) / (std::log10(4e5) - std::log10(2e5));
  for (Fam f : {Fam::B, Fam::C}) {
    const SectionCoefficients lo = pair(f, 10.0, 0.08, 1e5), n1 = pair(f, 10.0, 0.08, 2e5),
                              n2 = pair(f, 10.0, 0.08, 4e5);
    EXPECT_NEAR(lo.lift, n1.lift + (n1.lift - n2.lift) * t, 1e-9) << name(f);
    EXPECT_NEAR(lo.drag, n1.drag + (n1.drag - n2.drag) * t, 1e-9) << name(f);
    EXPECT_NE(lo.lift, n1.lift) << name(f);
  }
}

// Which curves a camber selects, and with what weight: at 3 degrees every
// family reads the scale above zero lift only, so the lift is the camber mix
// of two curves' splines (at Re 400000, a Reynolds node) times the small-angle
// factor.
TEST(HeadsailPolars, CamberBandSelection) {
  const struct {
    Fam f;
    double c;
    int b;
    double u;
  } cases[] = {
      {Fam::B, 0.03, 1, 0.0},       {Fam::B, 0.105, 3, 0.5},       {Fam::B, 0.25, 7, 0.5},
      {Fam::B, 0.36, 9, 1.0},       {Fam::C, 0.045, 1, 0.5},       {Fam::C, 0.0825, 3, 0.5},
      {Fam::C, 0.15, 8, 0.0},       {Fam::C, 0.20, 8, 5.0 / 3.0},  {Fam::D, 0.10, 3, 1.0 / 2.6},
      {Fam::D, 0.13, 4, 1.4 / 3.4}, {Fam::D, 0.18, 5, 1.0},
  };
  const double v = 3.0;
  for (const auto& k : cases) {
    const double* x;
    const double* coef;
    const double* tens;
    int c0;
    double K;
    switch (k.f) {
      case Fam::B:
        c0 = polar_b_curve(k.b, 2), K = 15.0;
        x = P().b.polar_b_angle0.data(), coef = P().b.polar_b_splines.lift_above_zero.coef.data();
        tens = P().b.polar_b_splines.lift_above_zero.tens.data();
        break;
      case Fam::C:
        c0 = polar_c_curve(k.b, 2), K = 20.0;
        x = P().c.polar_c_angle0.data(), coef = P().c.polar_c_splines.lift_above_zero.coef.data();
        tens = P().c.polar_c_splines.lift_above_zero.tens.data();
        break;
      default:
        c0 = polar_d_curve(k.b, 2), K = 17.5;
        x = P().d.polar_d_angle0.data(), coef = P().d.polar_d_splines.lift_above_zero.coef.data();
        tens = P().d.polar_d_splines.lift_above_zero.tens.data();
        break;
    }
    int idx = 1;
    auto curve = [&](int c) {
      const int o = (c - 1) * 18;
      return eval_rational_spline(18, x + o, coef + 4 * o, tens + o, v, idx);
    };
    double expected = curve(c0) + (curve(c0 + 1) - curve(c0)) * k.u;
    if (v < K * k.c) expected *= std::pow(v / (K * k.c), 1.5);
    EXPECT_NEAR(lift(k.f, v, k.c, 400000.0), expected, 1e-7) << name(k.f) << " camber " << k.c;
    EXPECT_NEAR(pair(k.f, v, k.c, 400000.0).lift, expected, 1e-7) << name(k.f) << " camber " << k.c;
  }
}

TEST(HeadsailPolars, AtZeroLiftTheFirstNodeDrag) {
  // Camber node 2 (6 percent), Reynolds node 2 (400000).
  const SectionCoefficients b = pair(Fam::B, 0.0, 0.06, 400000.0);
  const SectionCoefficients c = pair(Fam::C, 0.0, 0.06, 400000.0);
  const SectionCoefficients d = pair(Fam::D, 0.0, 0.06, 400000.0);
  EXPECT_EQ(b.lift, 0.0);
  EXPECT_EQ(c.lift, 0.0);
  EXPECT_EQ(d.lift, 0.0);
  EXPECT_NEAR(b.drag, P().b.polar_b_drag(1, polar_b_curve(2, 2)), 1e-9);
  EXPECT_NEAR(c.drag, P().c.polar_c_drag(1, polar_c_curve(2, 2)), 1e-9);  // geometric node at -Z
  EXPECT_NEAR(d.drag, P().d.polar_d_drag(1, polar_d_curve(2, 2)), 1e-9);
}

// Below zero lift (sail luffing and backing): lift 0.053 per degree, drag
// growing from the zero-lift value D0, and never below the camber past -5.
TEST(HeadsailPolars, NegativeAngleRules) {
  for (Fam f : kFamilies) {
    for (double c : {0.03, 0.18}) {
      const double re = 700000.0;
      const double d0 = pair(f, 0.0, c, re).drag;
      for (double alpha : {-0.5, -2.0, -5.0}) {
        const SectionCoefficients v = pair(f, alpha, c, re);
        EXPECT_NEAR(v.lift, 0.053 * alpha, 1e-15);
        double d = d0 + 0.0017 * alpha * alpha;
        if (d < c) d += 0.2 * (-alpha) * (c - d);
        EXPECT_NEAR(v.drag, d, 1e-12) << name(f) << " c " << c << " alpha " << alpha;
      }
      // At -5 both rules agree: D0 + 0.0425, or the camber if larger.
      EXPECT_NEAR(pair(f, -5.0, c, re).drag, std::max(d0 + 0.0425, c), 1e-12) << name(f) << " c " << c;
      EXPECT_NEAR(pair(f, -5.0 - 1e-9, c, re).drag, std::max(d0 + 0.0425, c), 1e-9) << name(f) << " c " << c;
      // Further down 0.014 per degree, or the camber.
      EXPECT_NEAR(pair(f, -9.0, c, re).drag, std::max(d0 + 0.0425 + 0.014 * 4.0, c), 1e-12) << name(f);
    }
  }
}

// The two angle scales are blended over a band; the result is continuous at
// both ends of it, and the lift never negative above zero lift.
TEST(HeadsailPolars, ScaleBlendIsContinuousAndLiftNonNegative) {
  const struct {
    Fam f;
    double lower, upper;
  } bands[] = {{Fam::B, 4.2, 5.6}, {Fam::C, 5.5, 7.0}, {Fam::D, 3.9, 5.2}};
  for (const auto& band : bands) {
    for (double c : {0.04, 0.11, 0.17}) {
      for (double re : {250000.0, 1.5e6}) {
        for (double edge : {band.lower, band.upper}) {
          const SectionCoefficients lo = pair(band.f, edge - 1e-9, c, re), at = pair(band.f, edge, c, re),
                                    hi = pair(band.f, edge + 1e-9, c, re);
          EXPECT_NEAR(lo.lift, at.lift, 1e-7) << name(band.f) << " " << edge << " c " << c;
          EXPECT_NEAR(hi.lift, at.lift, 1e-7) << name(band.f) << " " << edge << " c " << c;
          EXPECT_NEAR(lo.drag, at.drag, 1e-7) << name(band.f) << " " << edge << " c " << c;
          EXPECT_NEAR(hi.drag, at.drag, 1e-7) << name(band.f) << " " << edge << " c " << c;
          EXPECT_NEAR(lift(band.f, edge - 1e-9, c, re), at.lift, 1e-7);
        }
      }
    }
  }
}

// The headsail look-ups are continuous over their tables too: across the blend
// of the two angle scales, the small-angle factor, zero lift and the camber and
// Reynolds bands.  Steps of 0.01 degree in the angle of attack (-10 to the last
// tabulated angle) and of 1/5000 of the tabulated range in camber and in log10
// Re change the lift by at most 0.01 and the drag by at most 0.002 (the
// steepest smooth rise, just below K times the camber, gives about 0.007).
TEST(HeadsailPolars, ContinuousOverTheWholeTable) {
  struct Args {
    double alpha, c, re;
  };
  const struct {
    Fam f;
    double max_camber, max_re, last_angle;
  } families[] = {{Fam::B, 0.36, 9e6, 23.0}, {Fam::C, 0.18, 9e6, 20.0}, {Fam::D, 0.18, 3e6, 20.0}};
  for (const auto& fam : families) {
    const double lre0 = std::log10(200000.0), lre1 = std::log10(fam.max_re);
    auto re_at = [&](double t) { return std::pow(10.0, lre0 + (lre1 - lre0) * t); };
    auto camber_at = [&](double t) { return 0.01 + (fam.max_camber - 0.01) * t; };
    // Samples m = 0..n of the arguments at(m); the lift-only look-up where
    // the angle is not negative.
    auto sweep = [&](int n, const char* what, double u, auto at) {
      const Steps s = largest_steps(n, [&](int m) {
        const Args x = at(m);
        const SectionCoefficients v = pair(fam.f, x.alpha, x.c, x.re);
        return Sample{v.lift, v.drag, x.alpha >= 0.0 ? lift(fam.f, x.alpha, x.c, x.re) : 0.0};
      });
      EXPECT_LE(s.lift, 0.01) << name(fam.f) << " " << what << " at table fraction " << u;
      EXPECT_LE(s.drag, 0.002) << name(fam.f) << " " << what << " at table fraction " << u;
      EXPECT_LE(s.lift_only, 0.01) << name(fam.f) << " " << what << " at table fraction " << u;
    };
    const int n_alpha = static_cast<int>(std::lround((fam.last_angle + 10.0) / 0.01));
    for (double u : {0.0, 0.07, 0.33, 0.6, 0.95}) {
      const double alpha = 0.95 + 9.0 * u;
      sweep(n_alpha, "alpha", u, [&](int m) { return Args{-10.0 + 0.01 * m, camber_at(u), re_at(u)}; });
      sweep(5000, "camber", u, [&](int m) { return Args{alpha, camber_at(m / 5000.0), re_at(u)}; });
      sweep(5000, "Re", u, [&](int m) { return Args{alpha, camber_at(u), re_at(m / 5000.0)}; });
    }
  }
}

// ---- High-angle closed form ---------------------------------------------------

TEST(HighAngleCoefficients, ValuesSymmetryAndFold) {
  const HighAngleCoefficients z = eval_high_angle_coefficients(0.0);
  EXPECT_EQ(z.c1, 0.0);
  EXPECT_EQ(z.c2, 0.105);
  const HighAngleCoefficients at20 = eval_high_angle_coefficients(20.0);
  EXPECT_NEAR(at20.c1, 1.2335, 1e-3);  // the largest lift of the curve
  EXPECT_NEAR(eval_high_angle_coefficients(20.0 - 1e-9).c1, at20.c1, 1e-5);
  for (double b = 0.0; b <= 90.0; b += 0.5) EXPECT_LE(eval_high_angle_coefficients(b).c1, at20.c1 + 1e-12) << b;
  const double step30 = eval_high_angle_coefficients(30.0).c1 - eval_high_angle_coefficients(30.0 - 1e-9).c1;
  EXPECT_NEAR(step30, 0.026, 0.001);
  const HighAngleCoefficients at90 = eval_high_angle_coefficients(90.0);
  EXPECT_NEAR(at90.c1, -0.03, 0.005);
  EXPECT_NEAR(at90.c2, 1.61, 0.01);
  const HighAngleCoefficients m20 = eval_high_angle_coefficients(-20.0);
  EXPECT_EQ(m20.c1, -at20.c1);
  EXPECT_EQ(m20.c2, at20.c2);
  const HighAngleCoefficients at160 = eval_high_angle_coefficients(160.0);
  EXPECT_NEAR(at160.c1, at20.c1, 1e-12);
  EXPECT_NEAR(at160.c2, at20.c2, 1e-12);
}

// ---- Sweep over the callers' whole range ------------------------------------

// Angles -20 to 90 degrees (the callers take the tables up to 20 or 23 degrees
// and switch to other laws above), Reynolds numbers 1e4 to 1e7, every chord
// angle and mast ratio, cambers up to the callers' caps (0.36 for family B,
// 0.18 for the NACA-type families C and D).
TEST(SectionPolars, FiniteWithPositiveDragOverTheCallersRange) {
  const double res[] = {1e4, 5e4, 7e4, 1.5e5, 3e5, 7e5, 2e6, 5e6, 9e6, 1e7};
  int bad = 0;
  for (double re : res) {
    for (double alpha = -20.0; alpha <= 90.0; alpha += 0.5) {
      for (double theta = 0.0; theta <= 90.0; theta += 7.5) {
        for (double r : {0.0, 0.02, 0.027, 0.045, 0.06, 0.08, 0.1, 0.15, 0.2, 0.35, 0.5, 0.7, 1.0}) {
          const MainSectionCoefficients v = full_a(alpha, re, theta, r);
          const double l = lift_a(alpha, re, theta, r);
          const bool ok = std::isfinite(v.lift) && std::isfinite(v.drag) && std::isfinite(v.camber) &&
                          std::isfinite(l) && v.drag > 0.0 && v.camber >= 0.0;
          if (!ok && ++bad < 10) {
            ADD_FAILURE() << "A alpha " << alpha << " Re " << re << " theta " << theta << " r " << r << ": " << v.lift
                          << " " << v.drag << " " << v.camber << " " << l;
          }
        }
      }
    }
    for (double alpha = -20.0; alpha <= 90.0; alpha += 0.25) {
      for (double c = 0.0; c <= 0.36; c += 0.01) {
        const SectionCoefficients b = lookup_polar_b_pair(alpha, c, re, P().a, P().b);
        const SectionCoefficients cc = lookup_polar_c_pair(alpha, c, re, P().a, P().c);
        const SectionCoefficients d = lookup_polar_d_pair(alpha, c, re, P().a, P().d);
        double lb = 0, lc = 0, ld = 0;
        if (alpha >= 0) {
          lb = lookup_polar_b(alpha, c, re, P().a, P().b);
          lc = lookup_polar_c(alpha, c, re, P().a, P().c);
          ld = lookup_polar_d(alpha, c, re, P().a, P().d);
        }
        for (const auto& [name, v, l] : {std::tuple{"B", b, lb}, std::tuple{"C", cc, lc}, std::tuple{"D", d, ld}}) {
          if (name[0] != 'B' && c > 0.18 + 1e-9) continue;  // NACA-type headsails cap the camber at 0.18
          const bool ok = std::isfinite(v.lift) && std::isfinite(v.drag) && std::isfinite(l) && v.drag > 0.0 &&
                          (alpha <= 0.0 || (v.lift >= 0.0 && l >= 0.0));
          if (!ok && ++bad < 10) {
            ADD_FAILURE() << name << " alpha " << alpha << " c " << c << " Re " << re << ": " << v.lift << " "
                          << v.drag << " " << l;
          }
        }
      }
    }
  }
  EXPECT_EQ(bad, 0);
}

}  // namespace
}  // namespace brevanto
