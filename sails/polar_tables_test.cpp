// The built-in polar tables against the published curves and ranges, and the
// spline set-up of every curve.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "numerics/rational_spline.hpp"
#include "sails/built_polars_for_tests.hpp"
#include "textio/fatal_error.hpp"

namespace brevanto {
namespace {

std::vector<double> column(const double* p, int n) { return std::vector<double>(p, p + n); }

// ---- Family A --------------------------------------------------------------

TEST(FamilyATable, PublishedCurveAtLowReynoldsAndSmallMastHoldsAtBothLowestReynoldsNodes) {
  const PolarFamilyA& a = built_polars().a;
  const std::vector<double> angle{0.64, 3.12, 4.32, 5.52, 8.4, 10.91, 12.32, 15.28, 16.0, 16.64, 18.0, 22.0, 26.0, 30.0};
  const std::vector<double> lift{-0.0001, 0.813, 1.0812, 1.324,  1.7756, 1.907, 1.9374,
                                 2.0493,  2.07,  2.0685, 2.03,   1.75,   1.7,   1.75};
  const std::vector<double> drag{0.019,    0.024537, 0.032419, 0.042665, 0.074078, 0.107492, 0.131235,
                                 0.176772, 0.186482, 0.196592, 0.22,     0.28,     0.34,     0.4};
  const std::vector<double> camber{0, 0.06, 0.075, 0.09, 0.12, 0.135, 0.15, 0.18, 0.18, 0.18, 0.18, 0.18, 0.18, 0.18};
  // Nodes 1 and 2 are Reynolds numbers 70000 and 200000, and both must hold this one curve. The
  // values are copied into the tables without arithmetic, so the comparison is exact.
  for (int i : {1, 2}) {
    const int n = polar_a_curve(i, 1, 1);
    EXPECT_EQ(column(a.polar_a_angle.column(n), 14), angle) << "Reynolds node " << i;
    EXPECT_EQ(column(a.polar_a_lift.column(n), 14), lift) << "Reynolds node " << i;
    EXPECT_EQ(column(a.polar_a_drag.column(n), 14), drag) << "Reynolds node " << i;
    EXPECT_EQ(column(a.polar_a_aux.column(n), 14), camber) << "Reynolds node " << i;
  }
}

TEST(FamilyATable, AxesAndShiftAndScaleOfTheGridPoints) {
  const PolarFamilyA& a = built_polars().a;
  const double log_re[6] = {4.84509804, 5.3010299957, 5.6020599913, 6.0, 6.4771212547, 6.9542425094};
  const double re[6] = {70000, 200000, 400000, 1e6, 3e6, 9e6};
  for (int i = 1; i <= 6; ++i) {
    EXPECT_EQ(a.polar_log10_re(i), log_re[i - 1]);
    // The axis values are rounded to at most ten decimals, so they meet std::log10 only within a
    // tolerance: for 200000 the stored 5.3010299957 is about 4e-11 away.
    EXPECT_NEAR(a.polar_log10_re(i), std::log10(re[i - 1]), 1e-9);
  }
  const double p4[5] = {0.027, 0.06, 0.1, 0.2, 0.5};
  for (int k = 1; k <= 5; ++k) EXPECT_EQ(a.polar_a_p4(k), p4[k - 1]);

  // The mast ratio 0.06 is the reference: no shift, no scaling, everywhere.
  for (int i = 1; i <= 6; ++i) {
    for (int j = 1; j <= 4; ++j) {
      EXPECT_EQ(a.polar_a_band1(polar_a_curve(i, j, 2)), 0.0) << i << "," << j;
      EXPECT_EQ(a.polar_a_band2(polar_a_curve(i, j, 2)), 1.0) << i << "," << j;
    }
  }
  // Re 70000, chord angles 5 and 80 degrees, over the five mast ratios.
  const struct {
    // Chord-angle node: 1 stands for 5 degrees and 4 for 80. The arrays run over the mast ratios,
    // so for j 4 the third entries, shift 1.15 and scale 1.26, belong to mast ratio 0.1.
    int j;
    double shift[5], scale[5];
  } rows[] = {{1, {0.05, 0, 0.25, -0.25, 2.0}, {0.8, 1, 1.15, 1.6, 2.4}},
              {4, {-0.8, 0, 1.15, 1.5, -1.0}, {0.9, 1, 1.26, 2.5, 2.5}}};
  for (const auto& r : rows) {
    for (int k = 1; k <= 5; ++k) {
      EXPECT_EQ(a.polar_a_band1(polar_a_curve(1, r.j, k)), r.shift[k - 1]) << "j " << r.j << " k " << k;
      EXPECT_EQ(a.polar_a_band2(polar_a_curve(1, r.j, k)), r.scale[k - 1]) << "j " << r.j << " k " << k;
    }
  }
}

// Smallest and largest value of node n (0 = every node) over all curves.
template <class Table>
std::pair<double, double> range_of(const Table& t, int nodes, int curves, int node = 0) {
  // Start values far beyond the table values, so the first value seen replaces both. A node above
  // the node count would match nothing and return them as they are.
  double lo = 1e300, hi = -1e300;
  for (int c = 1; c <= curves; ++c) {
    for (int n = 1; n <= nodes; ++n) {
      if (node != 0 && n != node) continue;
      lo = std::min(lo, t(n, c));
      hi = std::max(hi, t(n, c));
    }
  }
  return {lo, hi};
}

// Exact equality on a minimum or maximum says two things at once: no value lies outside, and at
// least one curve reaches the limit. The LE and GE checks state only a bound.
TEST(FamilyATable, StatedRangesHoldAndAreReached) {
  const PolarFamilyA& a = built_polars().a;
  EXPECT_EQ(range_of(a.polar_a_angle, 14, 120, 1), std::make_pair(-10.34, 1.322));   // zero-lift angles
  EXPECT_EQ(range_of(a.polar_a_angle, 14, 120, 14), std::make_pair(16.555, 67.65));  // last nodes
  EXPECT_LE(range_of(a.polar_a_lift, 14, 120).second, 2.8045);
  EXPECT_EQ(range_of(a.polar_a_drag, 14, 120), std::make_pair(0.00913, 0.584248));
  // Lift at the first node is near zero but need not be zero: the published curve above starts at
  // -0.0001.
  const auto first_lift = range_of(a.polar_a_lift, 14, 120, 1);
  EXPECT_GE(first_lift.first, -0.0002);
  EXPECT_LE(first_lift.second, 0.0002);
  EXPECT_EQ(range_of(a.polar_a_aux, 14, 120, 1), std::make_pair(0.0, 0.0));
  EXPECT_EQ(range_of(a.polar_a_aux, 14, 120).second, 0.18);
  // Shift and scale have a single value for each curve and take one index, so range_of, which
  // reads t(n, c), does not fit them.
  double s_lo = 1e300, s_hi = -1e300, g_lo = 1e300, g_hi = -1e300;
  for (int n = 1; n <= 120; ++n) {
    s_lo = std::min(s_lo, a.polar_a_band1(n));
    s_hi = std::max(s_hi, a.polar_a_band1(n));
    g_lo = std::min(g_lo, a.polar_a_band2(n));
    g_hi = std::max(g_hi, a.polar_a_band2(n));
  }
  EXPECT_EQ(s_lo, -2.5);
  EXPECT_EQ(s_hi, 4.0);
  EXPECT_EQ(g_lo, 0.7);
  EXPECT_EQ(g_hi, 3.0);
}

// ---- Families B, C, D --------------------------------------------------------

TEST(HeadsailTables, PublishedCurvesAtThreePercentCamberAndLowestReynoldsNumber) {
  const BuiltPolars& p = built_polars();
  const int nb = polar_b_curve(1, 1);
  std::vector<double> b_angle0;
  // Nodes 1 to 17 are 1.3 degrees apart and run from 0 to 20.8; the last node, at 23.0, breaks the
  // spacing and is added by hand.
  for (int n = 0; n <= 16; ++n) b_angle0.push_back(1.3 * n);
  b_angle0.push_back(23.0);
  const auto got_b = column(p.b.polar_b_angle0.column(nb), 18);
  // The products 1.3 * n are rounded and may differ from the stored decimals in the last bits,
  // hence a tolerance here but not for the lift.
  for (int n = 0; n < 18; ++n) EXPECT_NEAR(got_b[n], b_angle0[n], 1e-12) << "node " << n + 1;
  EXPECT_EQ(column(p.b.polar_b_lift.column(nb), 18),
            (std::vector<double>{0, 0.35, 0.6166, 0.7542, 0.8779, 0.9709, 1.0097, 0.9994, 1.003, 1.0188, 1.0449,
                                 1.0775, 1.1147, 1.1543, 1.1955, 1.2368, 1.278, 1.34}));
  EXPECT_EQ(p.b.polar_b_drag(1, nb), 0.014618);
  EXPECT_EQ(p.b.polar_b_drag(18, nb), 0.663);

  const int nc = polar_c_curve(1, 1);
  EXPECT_EQ(column(p.c.polar_c_angle0.column(nc), 18),
            (std::vector<double>{0, 1.0, 3.2, 5.0, 6.3, 6.9, 7.4, 7.9, 8.6, 9.3, 10.0, 11.0, 12.0, 13.0, 14.7, 16.4,
                                 18.1, 20.0}));
  EXPECT_EQ(column(p.c.polar_c_lift.column(nc), 18),
            (std::vector<double>{0, 0.25, 0.585, 0.7762, 0.8958, 0.937, 0.9604, 0.9724, 0.9719, 0.9667, 0.9648,
                                 0.9673, 0.9775, 0.9939, 1.0329, 1.0808, 1.133, 1.1943}));
  EXPECT_EQ(p.c.polar_c_drag(1, nc), 0.01079);
  EXPECT_EQ(p.c.polar_c_drag(2, nc), 0.00897);
  EXPECT_EQ(p.c.polar_c_drag(18, nc), 0.30064);
  // Drag first falls from node 1 to node 2, 0.01079 to 0.00897, so the rise is checked only from
  // node 3 on.
  for (int n = 3; n <= 18; ++n) EXPECT_GT(p.c.polar_c_drag(n, nc), p.c.polar_c_drag(n - 1, nc)) << "node " << n;
}

TEST(HeadsailTables, ZeroLiftAngleTables) {
  const BuiltPolars& p = built_polars();
  // The test arrays have a row for each Reynolds node and a column for each camber node, while the
  // tables take the camber node first: the 6.0 in the second row of zb is polar_b_zero_lift(3, 2).
  const double zb[5][10] = {{6.4, 6.4, 6.7, 7.5, 9.8, 12.2, 15.8, 18.35, 20.6, 23.4},
                            {5.9, 5.9, 6.0, 6.8, 9.15, 11.4, 15.35, 17.95, 20.3, 23.3},
                            {6.4, 6.5, 6.6, 6.8, 8.7, 11.1, 15.0, 17.45, 19.9, 22.3},
                            {5.6, 5.6, 5.7, 6.0, 8.1, 10.55, 14.35, 17.25, 19.6, 22.4},
                            {5.6, 5.6, 5.7, 6.0, 8.1, 10.55, 14.35, 17.25, 19.3, 22.8}};
  const double zc[5][9] = {{8.2, 9.0, 9.9, 10.9, 13.0, 15.0, 16.5, 17.7, 20.0},
                           {8.2, 9.2, 10.0, 10.9, 12.8, 15.0, 16.8, 17.9, 20.0},
                           {8.4, 9.4, 10.4, 11.1, 12.6, 15.0, 16.8, 17.9, 20.0},
                           {8.5, 10.0, 10.9, 11.9, 12.6, 15.0, 16.8, 18.1, 20.0},
                           {8.5, 10.0, 10.9, 11.9, 13.0, 15.0, 16.8, 18.1, 20.0}};
  const double zd[4][6] = {{7.9, 8.1, 9.1, 11.0, 15.2, 17.9},
                           {7.9, 8.2, 9.2, 10.6, 14.6, 18.0},
                           {8.0, 8.4, 9.2, 10.2, 13.8, 17.0},
                           {8.0, 8.5, 9.4, 10.3, 13.8, 16.6}};
  for (int a = 1; a <= 5; ++a) {
    for (int b = 1; b <= 10; ++b) EXPECT_EQ(p.b.polar_b_zero_lift(b, a), zb[a - 1][b - 1]) << "B " << b << "," << a;
    for (int b = 1; b <= 9; ++b) EXPECT_EQ(p.c.polar_c_zero_lift(b, a), zc[a - 1][b - 1]) << "C " << b << "," << a;
  }
  for (int a = 1; a <= 4; ++a) {
    for (int b = 1; b <= 6; ++b) EXPECT_EQ(p.d.polar_d_zero_lift(b, a), zd[a - 1][b - 1]) << "D " << b << "," << a;
  }
}

// What every headsail curve must satisfy, family by family.
struct HeadsailFacts {
  const char* family;
  int curves, cambers;
  const double* angle0;
  const double* angle;
  const double* lift;
  const double* drag;
  const double* zero_lift;
  // Expected results: last_angle0 holds for each curve, while the other three are extremes over
  // the whole family.
  double last_angle0, max_lift, min_drag, max_drag;
};

TEST(HeadsailTables, StatedRangesAndTheTwoAngleScalesOfEveryCurve) {
  // Puts B, C and D through the same checks. Working on flat pointers lets one loop serve three
  // families whose tables differ in their number of curves.
  const BuiltPolars& p = built_polars();
  const HeadsailFacts families[] = {
      {"B", 50, 10, p.b.polar_b_angle0.data(), p.b.polar_b_angle.data(), p.b.polar_b_lift.data(),
       p.b.polar_b_drag.data(), p.b.polar_b_zero_lift.data(), 23.0, 2.75, 0.008738, 0.666521},
      {"C", 45, 9, p.c.polar_c_angle0.data(), p.c.polar_c_angle.data(), p.c.polar_c_lift.data(),
       p.c.polar_c_drag.data(), p.c.polar_c_zero_lift.data(), 20.0, 2.2477, 0.00215, 0.30838},
      {"D", 24, 6, p.d.polar_d_angle0.data(), p.d.polar_d_angle.data(), p.d.polar_d_lift.data(),
       p.d.polar_d_drag.data(), p.d.polar_d_zero_lift.data(), 20.0, 2.28, 0.005762, 0.449613},
  };
  for (const HeadsailFacts& f : families) {
    double lift_hi = -1e300, drag_lo = 1e300, drag_hi = -1e300;
    for (int c = 0; c < f.curves; ++c) {
      // Curve columns lie one after another, 18 values each: curve 3 has c = 2 and starts at index
      // 36.
      const double* v = f.angle0 + 18 * c;
      const double* vg = f.angle + 18 * c;
      const double z = f.zero_lift[c];  // Z(b, a) has the curve's own column order
      // Node 1 is the origin of the scale above zero lift, so angle and lift are both exactly 0
      // there.
      EXPECT_EQ(v[0], 0.0) << f.family << " curve " << c + 1;
      EXPECT_EQ(v[17], f.last_angle0) << f.family << " curve " << c + 1;
      EXPECT_EQ(f.lift[18 * c], 0.0) << f.family << " curve " << c + 1;
      for (int n = 0; n < 18; ++n) {
        // The zero-lift angle is stored as a positive number and subtracted: with 6.4, at B's
        // first camber and Reynolds node, the scale from 0 to 23 becomes -6.4 to 16.6. The
        // subtraction rounds, hence the tolerance.
        EXPECT_NEAR(vg[n], v[n] - z, 1e-9) << f.family << " curve " << c + 1 << " node " << n + 1;
        lift_hi = std::max(lift_hi, f.lift[18 * c + n]);
        drag_lo = std::min(drag_lo, f.drag[18 * c + n]);
        drag_hi = std::max(drag_hi, f.drag[18 * c + n]);
      }
    }
    // The extremes must be met exactly, so a change to the table value that sets one of them also
    // needs a change to the facts listed above.
    EXPECT_EQ(lift_hi, f.max_lift) << f.family;
    EXPECT_EQ(drag_lo, f.min_drag) << f.family;
    EXPECT_EQ(drag_hi, f.max_drag) << f.family;
  }
}

// Every curve of every family, on every angle scale: angles strictly increasing.
TEST(PolarTables, EveryAngleAxisIncreasesStrictly) {
  // These seven tables are the abscissas of the splines, and two equal neighbours make a set-up
  // fail, as the last test shows. This check points to the curve and node directly.
  const BuiltPolars& p = built_polars();
  const struct {
    const char* name;
    const double* x;
    int nodes, curves;
  } axes[] = {{"A angle", p.a.polar_a_angle.data(), 14, 120},     {"B angle0", p.b.polar_b_angle0.data(), 18, 50},
              {"B angle", p.b.polar_b_angle.data(), 18, 50},      {"C angle0", p.c.polar_c_angle0.data(), 18, 45},
              {"C angle", p.c.polar_c_angle.data(), 18, 45},      {"D angle0", p.d.polar_d_angle0.data(), 18, 24},
              {"D angle", p.d.polar_d_angle.data(), 18, 24}};
  for (const auto& ax : axes) {
    for (int c = 0; c < ax.curves; ++c) {
      for (int n = 1; n < ax.nodes; ++n) {
        // Compares each node with the one before it in the same column. Starting n at 1 keeps the
        // last node of the previous curve out of the comparison.
        EXPECT_GT(ax.x[ax.nodes * c + n], ax.x[ax.nodes * c + n - 1]) << ax.name << " curve " << c + 1 << " node " << n;
      }
    }
  }
}

// ---- Spline set-up ---------------------------------------------------------

// The set-up of all 671 curves succeeds (built_polars would have thrown), and
// every spline passes through its own curve's nodes, so each set landed in
// its curve's column.
TEST(PolarSplines, EverySplineReproducesItsCurvesNodes) {
  const BuiltPolars& p = built_polars();
  int checked = 0;
  // Walks one spline set. From curve to curve x, y and tens advance by the node count, but coef by
  // four times as much: in family A the curve at c = 2 starts at index 28 in x and at 112 in coef.
  auto check = [&](const char* what, int nodes, const double* x, const double* y, const double* coef,
                   const double* tens, int curves) {
    for (int c = 0; c < curves; ++c) {
      int idx = 1;
      for (int n = 0; n < nodes; ++n) {
        const double v = eval_rational_spline(nodes, x + nodes * c, coef + 4 * nodes * c, tens + nodes * c,
                                              x[nodes * c + n], idx);
        // ASSERT leaves only the lambda: the rest of this set is skipped, the other sets still
        // run, and the total at the end falls short as well.
        ASSERT_NEAR(v, y[nodes * c + n], 1e-12) << what << " curve " << c + 1 << " node " << n + 1;
      }
      ++checked;
    }
  };
  check("A lift", 14, p.a.polar_a_angle.data(), p.a.polar_a_lift.data(), p.coef.lift.coef.data(),
        p.coef.lift.tens.data(), 120);
  check("A drag", 14, p.a.polar_a_angle.data(), p.a.polar_a_drag.data(), p.coef.drag.coef.data(),
        p.coef.drag.tens.data(), 120);
  const auto& sb = p.b.polar_b_splines;
  check("B lift", 18, p.b.polar_b_angle.data(), p.b.polar_b_lift.data(), sb.lift.coef.data(), sb.lift.tens.data(), 50);
  check("B drag", 18, p.b.polar_b_angle.data(), p.b.polar_b_drag.data(), sb.drag.coef.data(), sb.drag.tens.data(), 50);
  check("B lift0", 18, p.b.polar_b_angle0.data(), p.b.polar_b_lift.data(), sb.lift_above_zero.coef.data(),
        sb.lift_above_zero.tens.data(), 50);
  check("B drag0", 18, p.b.polar_b_angle0.data(), p.b.polar_b_drag.data(), sb.drag_above_zero.coef.data(),
        sb.drag_above_zero.tens.data(), 50);
  // Three sets for C, because it has no drag over the angle above zero lift.
  const auto& sc = p.c.polar_c_splines;
  check("C lift", 18, p.c.polar_c_angle.data(), p.c.polar_c_lift.data(), sc.lift.coef.data(), sc.lift.tens.data(), 45);
  check("C drag", 18, p.c.polar_c_angle.data(), p.c.polar_c_drag.data(), sc.drag.coef.data(), sc.drag.tens.data(), 45);
  check("C lift0", 18, p.c.polar_c_angle0.data(), p.c.polar_c_lift.data(), sc.lift_above_zero.coef.data(),
        sc.lift_above_zero.tens.data(), 45);
  const auto& sd = p.d.polar_d_splines;
  check("D lift", 18, p.d.polar_d_angle.data(), p.d.polar_d_lift.data(), sd.lift.coef.data(), sd.lift.tens.data(), 24);
  check("D drag", 18, p.d.polar_d_angle.data(), p.d.polar_d_drag.data(), sd.drag.coef.data(), sd.drag.tens.data(), 24);
  check("D lift0", 18, p.d.polar_d_angle0.data(), p.d.polar_d_lift.data(), sd.lift_above_zero.coef.data(),
        sd.lift_above_zero.tens.data(), 24);
  check("D drag0", 18, p.d.polar_d_angle0.data(), p.d.polar_d_drag.data(), sd.drag_above_zero.coef.data(),
        sd.drag_above_zero.tens.data(), 24);
  // The total is 240 for A (2 sets of 120), 200 for B (4 of 50), 135 for C (3 of 45) and 96 for D
  // (4 of 24). A set left out of the calls above shows here.
  EXPECT_EQ(checked, 671);
}

// A defective curve (two equal angles) ends the run with a message naming the
// family, the grid point and the curve.
TEST(PolarSplines, FailedSetUpNamesFamilyAndCurve) {
  // This test needs tables it may change, which the const reference used by the other tests does
  // not give.
  auto p = build_polars();
  const int n = polar_c_curve(4, 2);
  // Nodes 5 and 6 now share one angle, on the scale above zero lift alone. The geometric angles
  // stay intact, so the first two set-ups of this curve pass and the third one fails.
  p->c.polar_c_angle0(6, n) = p->c.polar_c_angle0(5, n);
  try {
    setup_polar_splines(p->a, p->coef, p->b, p->c, p->d);
    FAIL() << "a defective curve was accepted";
  } catch (const FatalError& e) {
    EXPECT_EQ(e.kind(), FatalError::Kind::input_abort);
    const std::string msg = e.what();
    EXPECT_NE(msg.find("family C"), std::string::npos) << msg;
    EXPECT_NE(msg.find("camber node 4, Reynolds node 2"), std::string::npos) << msg;
    EXPECT_NE(msg.find("(angle above zero lift, lift)"), std::string::npos) << msg;
    // This is the status setup_rational_spline returns for the two equal angles, printed as a
    // number by setup_curve.
    EXPECT_NE(msg.find("status 1"), std::string::npos) << msg;
  }
}

}  // namespace
}  // namespace brevanto
