// Constant tables of the equivalent body: the 40-point Gauss-Legendre rule
// and the body-shape chart, checked against properties they must have rather
// than against their own digits.
#include <cmath>

#include <gtest/gtest.h>

#include "state/body_shape_chart.hpp"
#include "state/gauss_legendre40.hpp"
#include "state/run_state.hpp"

namespace brevanto {
namespace {

TEST(GaussLegendre40, IntegratesPolynomialsUpToDegree79Exactly) {
  const auto& gl = kGaussLegendre40;
  // Integral of x^k over [-1, 1]: 2/(k + 1) for even k, 0 for odd k.
  for (int k = 0; k <= 79; ++k) {
    double sum = 0.0;
    for (int m = 1; m <= 40; ++m) sum += gl.weight[m] * std::pow(gl.node[m], k);
    const double exact = (k % 2 == 0) ? 2.0 / (k + 1) : 0.0;
    EXPECT_NEAR(sum, exact, 4e-16) << "degree " << k;
  }
}

TEST(GaussLegendre40, NodesAscendSymmetricallyFromThePublishedFirstNode) {
  const auto& gl = kGaussLegendre40;
  EXPECT_NEAR(gl.node[1], -0.998237709710559, 1e-15);
  EXPECT_NEAR(gl.weight[1], 0.004521277098533, 1e-15);
  for (int m = 1; m <= 40; ++m) {
    if (m < 40) {
      EXPECT_LT(gl.node[m], gl.node[m + 1]);
    }
    EXPECT_EQ(gl.node[m], -gl.node[41 - m]);
    EXPECT_EQ(gl.weight[m], gl.weight[41 - m]);
    EXPECT_GT(gl.weight[m], 0.0);
  }
}

TEST(BodyShapeChart, IsSymmetricWhereBothRatiosLieOnBothAxes) {
  // Ratios 0.10, 0.20, 0.30, 0.40 are on both axes: r1 index i = r/0.025 - 3,
  // r2 index j = r/0.02 - 1.
  const int i_of[] = {1, 5, 9, 13};
  const int j_of[] = {4, 9, 14, 19};
  const auto& c = kBodyShapeChart.c;
  for (int a = 0; a < 4; ++a) {
    for (int b = 0; b < 4; ++b) EXPECT_EQ(c(i_of[a], j_of[b]), c(i_of[b], j_of[a])) << a << " " << b;
  }
  // Corners of the printed table, one per half.
  EXPECT_EQ(c(1, 1), 0.0189852853);
  EXPECT_EQ(c(21, 1), 0.0508913961);
  EXPECT_EQ(c(11, 19), 0.2495518101);
  EXPECT_EQ(c(21, 19), 0.3348021669);
}

TEST(BodyShapeChart, GrowsWithEitherRatio) {
  const auto& c = kBodyShapeChart.c;
  for (int j = 1; j <= 19; ++j) {
    for (int i = 1; i <= 21; ++i) {
      if (i < 21) {
        EXPECT_LT(c(i, j), c(i + 1, j)) << i << " " << j;
      }
      if (j < 19) {
        EXPECT_LT(c(i, j), c(i, j + 1)) << i << " " << j;
      }
    }
  }
}

}  // namespace
}  // namespace brevanto
