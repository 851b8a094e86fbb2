// Station tables, starting circulation shape and keel strip grid.
#include "run/startup_tables.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace brevanto {
namespace {

constexpr double kPi = 3.141592653589793;

TEST(StationTables, AnglesAreMultiplesOfPiOver32WithExactQuarterPoints) {
  StationTrig trig;
  InitialCirculation circ;
  fill_station_tables(kPi, trig, circ);
  EXPECT_EQ(trig.station_cos(0), 1.0);
  EXPECT_EQ(trig.station_cos(16), 0.0);  // not the rounded cos(pi/2)
  EXPECT_EQ(trig.station_cos(32), -1.0);
  for (int k = 1; k <= 31; ++k) {
    EXPECT_NEAR(trig.station_sin(k), std::sin(k * kPi / 32), 1e-15) << k;
    EXPECT_NEAR(trig.station_cos(k), -trig.station_cos(32 - k), 1e-15) << k;  // symmetric about mid-span
  }
  EXPECT_NEAR(trig.station_sin(16), 1.0, 1e-15);
  for (int k = 1; k <= 32; ++k) {
    // The mid-station angle halves the step between neighbouring stations.
    EXPECT_NEAR(trig.station_mid_cos(k), std::cos((k - 0.5) * kPi / 32), 1e-15) << k;
  }
}

TEST(StationTables, StartingCirculationShape) {
  StationTrig trig;
  InitialCirculation circ;
  fill_station_tables(kPi, trig, circ);
  EXPECT_EQ(circ.main_circ0(0), 0.0);
  EXPECT_NEAR(circ.main_circ0(1), 0.00215, 0.00005);   // head: nearly unloaded
  EXPECT_NEAR(circ.main_circ0(31), 0.0503, 0.0005);    // foot: small but not zero
  int largest = 1;
  for (int k = 1; k <= 31; ++k) {
    if (circ.main_circ0(k) > circ.main_circ0(largest)) largest = k;
  }
  EXPECT_EQ(largest, 20);
  EXPECT_NEAR(circ.main_circ0(largest), 0.5, 1e-3);
  // Shed vortices are the steps of the circulation; all 32 add up to zero.
  double sum = 0.0;
  for (int k = 1; k <= 31; ++k) EXPECT_DOUBLE_EQ(circ.main_shed0(k), circ.main_circ0(k) - circ.main_circ0(k - 1));
  for (int k = 1; k <= 32; ++k) sum += circ.main_shed0(k);
  EXPECT_EQ(circ.main_shed0(32), -circ.main_circ0(31));
  EXPECT_NEAR(sum, 0.0, 1e-15);
}

class KeelStripGridTest : public ::testing::Test {
 protected:
  void SetUp() override { init_spanwise_correction_table(kPi, g); }
  KeelStripGrid g;
};

TEST_F(KeelStripGridTest, StationsAndWeights) {
  EXPECT_EQ(g.strip_eta(1), 1.0);
  EXPECT_EQ(g.strip_weight(1), 0.5);
  EXPECT_EQ(g.strip_theta(1), 0.0);
  for (int i = 2; i <= 8; ++i) {
    EXPECT_NEAR(g.strip_eta(i), std::cos((i - 1) * kPi / 16), 1e-15) << i;
    EXPECT_EQ(g.strip_weight(i), g.strip_eta(i)) << i;
    EXPECT_NEAR(g.strip_theta(i), std::sin((i - 1) * kPi / 16), 1e-15) << i;
  }
}

// The folded matrix against Multhopp's full-span coefficients for 15 stations
// at theta_n = n*pi/16: b(n, n) = 16/(4 sin theta_n) and, for n - v odd,
// b(n, v) = -sin theta_v / (16 (cos theta_v - cos theta_n)^2).  Keel station
// k is full-span station 8 - k; an off-root column adds its mirror 8 + k.
TEST_F(KeelStripGridTest, InfluenceMatrixIsMultHoppsFoldedOntoHalfTheSpan) {
  auto b = [](int n, int v) {
    const double tn = n * kPi / 16, tv = v * kPi / 16;
    if (n == v) return 16.0 / (4.0 * std::sin(tn));
    if ((n - v) % 2 == 0) return 0.0;
    const double d = std::cos(tv) - std::cos(tn);
    return -std::sin(tv) / (16.0 * d * d);
  };
  EXPECT_EQ(g.strip_matrix(1, 1), 4.0);
  for (int i = 1; i <= 8; ++i) {
    for (int j = 1; j <= 8; ++j) {
      const int n = 8 - (i - 1);
      double expected = b(n, 8 - (j - 1));
      if (j > 1 && i != j) expected += b(n, 8 + (j - 1));
      EXPECT_NEAR(g.strip_matrix(i, j), expected, 1e-12 * std::fabs(expected) + 1e-15) << i << "," << j;
      if (i != j && (i - j) % 2 == 0) {
        EXPECT_EQ(g.strip_matrix(i, j), 0.0) << i << "," << j;
      }
    }
  }
  EXPECT_NE(g.strip_matrix(1, 2), g.strip_matrix(2, 1));  // not symmetric
}

TEST_F(KeelStripGridTest, CorrectionTableAndItsNaturalSpline) {
  const double x[5] = {1.0, 0.3, 0.2, 0.1, 0.0};
  for (int m = 1; m <= 5; ++m) EXPECT_EQ(g.span_correction_x(m), x[m - 1]);
  EXPECT_EQ(g.span_correction(2, 1), 1.0613);
  EXPECT_EQ(g.span_correction(4, 8), 0.6667);
  EXPECT_EQ(g.span_correction(5, 1), 4.0 / kPi);  // computed, not the stored 1.2732
  for (int i = 1; i <= 8; ++i) {
    EXPECT_EQ(g.span_correction(1, i), 1.0) << i;
    EXPECT_DOUBLE_EQ(g.span_correction(5, i), 4.0 / kPi * g.strip_eta(i)) << i;
    // Natural ends, and the cubic pieces meet with a common slope at every
    // interior abscissa.
    EXPECT_EQ(g.span_correction_d2(1, i), 0.0);
    EXPECT_EQ(g.span_correction_d2(5, i), 0.0);
    for (int m = 2; m <= 4; ++m) {
      const double hl = x[m - 1] - x[m - 2], hr = x[m] - x[m - 1];
      const double yl = g.span_correction(m - 1, i), y = g.span_correction(m, i), yr = g.span_correction(m + 1, i);
      const double Ml = g.span_correction_d2(m - 1, i), M = g.span_correction_d2(m, i),
                   Mr = g.span_correction_d2(m + 1, i);
      const double slope_left = (y - yl) / hl + hl * (Ml + 2.0 * M) / 6.0;
      const double slope_right = (yr - y) / hr - hr * (2.0 * M + Mr) / 6.0;
      EXPECT_NEAR(slope_left, slope_right, 1e-12) << "strip " << i << " point " << m;
    }
  }
}

TEST(PolarFamiliesAtStart, BuiltInTablesLoadAndEverySplineSetUp) {
  struct Blocks {
    PolarFamilyA a;
    PolarFamilyACoef coef;
    PolarFamilyB b;
    PolarFamilyC c;
    PolarFamilyD d;
  };
  auto p = std::make_unique<Blocks>();
  EXPECT_NO_THROW(init_polar_families(p->a, p->coef, p->b, p->c, p->d));
  EXPECT_EQ(p->a.polar_a_angle(1, polar_a_curve(1, 1, 1)), 0.64);
  EXPECT_EQ(p->b.polar_b_zero_lift(10, 1), 23.4);
  // The last curve of each set carries a spline (its first interval is not
  // the all-zero initial state).
  EXPECT_NE(p->coef.drag.coef(1, kPolarACurves), 0.0);
  EXPECT_NE(p->d.polar_d_splines.drag_above_zero.coef(1, kPolarDCurves), 0.0);
}

}  // namespace
}  // namespace brevanto
