// Test helper: a deck outline in closed form.  Forward of the widest point
// x_m the half-breadth is the cubic
//   y(x) = Y (1 - 1.5 v^2 - 0.5 v^3),  v = (x - x_m)/(x_m - x_s),
// zero at the stem x_s (entered at a finite angle), Y with zero slope at
// x_m; aft of x_m the parabola
// through Y (zero slope) and y_0 at the transom x_0.  The coefficients are
// written in the power form of the deck outline.
#pragma once

#include "state/upright_hull.hpp"

namespace brevanto::testing {

struct AnalyticDeck {
  double x_s = -5.2;  // stem
  double x_m = 0.9;   // widest point
  double Y = 1.6;     // largest half-breadth
  double x_0 = 6.0;   // transom
  double y_0 = 1.2;   // half-breadth at the transom

  // The forward cubic, continued aft as the searches use it.
  double cubic(double x) const {
    const double v = (x - x_m) / (x_m - x_s);
    return Y * (1.0 - 1.5 * v * v - 0.5 * v * v * v);
  }
  double half_breadth(double x) const {
    if (x < x_m) return cubic(x);
    const double u = (x - x_m) / (x_0 - x_m);
    return Y + (y_0 - Y) * u * u;
  }

  void write_to(UprightHull& hull) const {
    // v = (x - x_m)/L: Y - 1.5 Y/L^2 (x - x_m)^2 - 0.5 Y/L^3 (x - x_m)^3.
    const double L = x_m - x_s;
    const double b = -1.5 * Y / (L * L);
    const double a = -0.5 * Y / (L * L * L);
    hull.deck_cubic(1) = a;
    hull.deck_cubic(2) = b - 3.0 * a * x_m;
    hull.deck_cubic(3) = (3.0 * a * x_m - 2.0 * b) * x_m;
    hull.deck_cubic(4) = (b - a * x_m) * x_m * x_m + Y;
    const double e = (y_0 - Y) / ((x_0 - x_m) * (x_0 - x_m));
    hull.deck_parabola(1) = e;
    hull.deck_parabola(2) = -2.0 * e * x_m;
    hull.deck_parabola(3) = e * x_m * x_m + Y;
    hull.x_deck_beam = x_m;
    hull.deck_half_beam = Y;
    hull.x_stem = x_s;
    hull.hull_length = x_0 - x_s;
  }
};

}  // namespace brevanto::testing
