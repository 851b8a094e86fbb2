/*
 * Finds where a straight line crosses the deck edge, and gives the half-breadth of the outline.
 * Each search packs its function and derivative into a lambda, hands it to the shared root kernel,
 * and turns the kernel's outcome into a plain x. The kernel tells the bracket ends apart by the
 * sign of the function, not by position, so the ends may come in either order.
 */
#include "sails/deck_outline_search.hpp"

#include <cmath>

namespace brevanto {
namespace {

constexpr int kDeckSearchLimit = 100;
constexpr double kDeckSearchStep = 0.001;  // m

struct ValueAndSlope {
  double g = 0.0;
  double slope = 0.0;
};

enum class DeckSearch { found, all_positive, all_negative, iteration_limit };

// Safeguarded Newton-bisection on [a, b] for a zero of gs(x) (value and
// slope).  On found, x is the result.
template <class G>
DeckSearch newton_bisection(double a, double b, G&& gs, double& x) {
  const double ga = gs(a).g;
  const double gb = gs(b).g;
  if (ga > 0.0 && gb > 0.0) return DeckSearch::all_positive;
  if (ga < 0.0 && gb < 0.0) return DeckSearch::all_negative;
  if (ga == 0.0) {
    x = a;
    return DeckSearch::found;
  }
  if (gb == 0.0) {
    x = b;
    return DeckSearch::found;
  }
  // xh keeps the end where g >= 0 and xl the one where g < 0. xh may lie below xl, which makes the
  // bisection step negative.
  double xh = ga >= 0.0 ? a : b;
  double xl = ga >= 0.0 ? b : a;
  x = 0.5 * (a + b);
  double step_before_last = std::fabs(b - a);
  double step = step_before_last;
  ValueAndSlope v = gs(x);
  for (int iteration = 1; iteration <= kDeckSearchLimit; ++iteration) {
    // Each factor is the slope times the distance from a bracket end to the Newton point, so no
    // division is needed yet. With xl = 0, xh = 4, x = 2, g = 1, slope 1: (-3)(1) < 0, and Newton
    // goes to 1. A zero slope gives g squared, hence bisection.
    const bool leaves_bracket = ((x - xh) * v.slope - v.g) * ((x - xl) * v.slope - v.g) >= 0.0;
    // A Newton step must be at most half the step before last.
    const bool too_slow = std::fabs(2.0 * v.g) > std::fabs(step_before_last * v.slope);
    step_before_last = step;
    if (leaves_bracket || too_slow) {
      // Bisection: done once half the bracket no longer moves its end.
      step = 0.5 * (xh - xl);
      x = xl + step;
      if (x == xl) return DeckSearch::found;
    } else {
      const double x_old = x;
      step = v.g / v.slope;
      x -= step;
      if (x == x_old) return DeckSearch::found;
    }
    if (std::fabs(step) < kDeckSearchStep) return DeckSearch::found;
    v = gs(x);
    if (v.g >= 0.0) {
      xh = x;
    } else {
      xl = x;
    }
  }
  return DeckSearch::iteration_limit;
}

}  // namespace

double deck_cubic_value(const UprightHull& hull, double x) {
  const auto& c = hull.deck_cubic;
  return ((c(1) * x + c(2)) * x + c(3)) * x + c(4);
}

double deck_half_breadth(const UprightHull& hull, double x) {
  if (x < hull.x_deck_beam) return deck_cubic_value(hull, x);
  const auto& p = hull.deck_parabola;
  return (p(1) * x + p(2)) * x + p(3);
}

double find_deck_cubic_root(const UprightHull& hull, double k3, double k4, double x1, double x2) {
  const auto& c = hull.deck_cubic;
  const auto gs = [&](double x) {
    return ValueAndSlope{((c(1) * x + c(2)) * x + k3) * x + k4, (3.0 * c(1) * x + 2.0 * c(2)) * x + k3};
  };
  double x = x1;
  switch (newton_bisection(x1, x2, gs, x)) {
    case DeckSearch::found:
      return x;
    case DeckSearch::all_positive:
      return x2;
    case DeckSearch::all_negative:
    case DeckSearch::iteration_limit:
      break;
  }
  return x1;
}

double find_deck_intersection(const UprightHull& hull, const BoatAttitude& attitude, double boom_above_tack,
                              double boom_length, double px, double py, double pz, double s) {
  const auto& c = hull.deck_cubic;
  // cos_heel must be non-zero and belong to the same heel as tan_heel.
  const double track_slope = s / attitude.cos_heel;
  // With py = 0.4, heights 1 and 2 and tan_heel = 0.5 this is 1.9.
  const double offset = py + (boom_above_tack + pz) * attitude.tan_heel;
  const auto gs = [&](double x) {
    return ValueAndSlope{deck_cubic_value(hull, x) + track_slope * (x - px) + offset,
                         (3.0 * c(1) * x + 2.0 * c(2)) * x + c(3) + track_slope};
  };
  double x = hull.x_stem;
  DeckSearch outcome = newton_bisection(hull.x_stem, px, gs, x);
  // Only a missing sign change earns the second bracket; an exhausted search does not.
  if (outcome == DeckSearch::all_positive || outcome == DeckSearch::all_negative) {
    outcome = newton_bisection(hull.x_stem, boom_length, gs, x);
  }
  return outcome == DeckSearch::found ? x : hull.x_stem;
}

}  // namespace brevanto
