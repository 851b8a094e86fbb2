/*
 * Builds the search box for one optimisation pass: a step window around each starting trim, cut
 * back by fixed limits, then opened again where the cut left the start outside.
 */
#include "run/pass_bounds.hpp"

#include <algorithm>

namespace brevanto {

namespace {

// Greatest foot camber of the headsail: a NACA section, a parabolic one.
constexpr double kNacaCamberCap = 0.18;
constexpr double kParabolaCamberCap = 0.36;

}  // namespace

PassBounds pass_bounds(const TrimVector& x, double awa, double x1_max, int jib_profile) {
  const double x3_cap = jib_profile == 1 ? kNacaCamberCap : kParabolaCamberCap;
  PassBounds b;
  b.lower[1] = std::max(std::min(awa - 1.0, x.X1 - 0.1), std::max(0.0, x.X1 - 0.2));
  b.upper[1] = std::min(std::max(awa, x.X1 + 0.1), std::min(x1_max, x.X1 + 0.2));
  b.lower[2] = std::max(x.X2 - 0.2, 0.05);
  b.upper[2] = std::min(x.X2 + 0.2, 1.5);
  b.lower[3] = std::max(x.X3 - 0.05, x.x3_min);
  b.upper[3] = std::min(x.X3 + 0.05, x3_cap);
  b.lower[4] = std::max(x.X4 - 0.2, 0.05);
  b.upper[4] = std::min(x.X4 + 0.2, 1.5);
  const double at[5] = {0.0, x.X1, x.X2, x.X3, x.X4};
  // Ensures lower <= start <= upper for each trim. With X1 = 0.5, awa = 0.45 and x1_max = 0.4 the
  // upper bound comes out as 0.4 and is raised to 0.5.
  for (int i = 1; i <= 4; ++i) {
    b.lower[i] = std::min(b.lower[i], at[i]);
    b.upper[i] = std::max(b.upper[i], at[i]);
  }
  return b;
}

}  // namespace brevanto
