// Bounds of an optimisation pass: each term of the X1 bounds, the 0.05 and
// 1.5 limits of the twists, the foot camber between x3_min and its cap by
// headsail profile (0.18 NACA, 0.36 parabolic), and trims outside a limit
// that widen their bound to themselves.
#include "run/pass_bounds.hpp"

#include <gtest/gtest.h>

namespace brevanto {
namespace {

TEST(PassBounds, EveryTermOfTheBoundsAndTheCamberCapByProfile) {
  struct Case {
    const char* what;
    TrimVector x;  // X1..X4, x3_min
    double awa;
    double x1_max;
    int jib_profile;
    double lower[4];
    double upper[4];
  };
  const Case cases[] = {
      {"X1 from AWA - 1 and X1 + 0.2; X3 under the NACA cap 0.18",
       {0.3, 0.5, 0.15, 0.5, 0.04}, 1.15, 0.6, 1,
       {0.15, 0.3, 0.10, 0.3}, {0.5, 0.7, 0.18, 0.7}},
      {"X1 from X1 - 0.2 and X1 + 0.1; X2 at 0.05, X4 at 1.5; X3 under the parabolic cap 0.36",
       {0.3, 0.1, 0.34, 1.4, 0.04}, 0.35, 0.6, 2,
       {0.1, 0.05, 0.29, 1.2}, {0.4, 0.3, 0.36, 1.5}},
      {"X1 from 0 and AWA; X3 from x3_min; X2 at 1.5, X4 at 0.05",
       {0.05, 1.4, 0.06, 0.1, 0.04}, 0.2, 0.6, 1,
       {0.0, 1.2, 0.04, 0.05}, {0.2, 1.5, 0.11, 0.3}},
      {"X1 from X1 - 0.1 and x1_max",
       {0.3, 0.5, 0.10, 0.5, 0.04}, 1.5, 0.35, 2,
       {0.2, 0.3, 0.05, 0.3}, {0.35, 0.7, 0.15, 0.7}},
      {"X1 above x1_max, X2, X3 and X4 below their limits: each bound widened to its trim",
       {0.5, 0.03, 0.03, 0.02, 0.04}, 0.45, 0.4, 1,
       {0.3, 0.03, 0.03, 0.02}, {0.5, 0.23, 0.08, 0.22}},
      {"X3 above the NACA cap and X4 above 1.5: widened; X1 up to AWA",
       {0.3, 0.5, 0.2, 1.6, 0.04}, 0.45, 0.6, 1,
       {0.1, 0.3, 0.15, 1.4}, {0.45, 0.7, 0.2, 1.6}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const PassBounds b = pass_bounds(c.x, c.awa, c.x1_max, c.jib_profile);
    for (int i = 1; i <= 4; ++i) {
      EXPECT_DOUBLE_EQ(b.lower[i], c.lower[i - 1]) << "lower X" << i;
      EXPECT_DOUBLE_EQ(b.upper[i], c.upper[i - 1]) << "upper X" << i;
    }
  }
}

}  // namespace
}  // namespace brevanto
