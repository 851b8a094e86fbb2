#include "numerics/brent.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "numerics/rational_spline.hpp"

namespace brevanto {
namespace {

constexpr double kEps = 0x1p-50;

TEST(BrentCore, FindsKnownRootsWithinTolerance) {
  struct Case {
    const char* name;
    double (*f)(double);
    double a, b, root;
  };
  const Case cases[] = {
      {"cos", [](double v) { return std::cos(v); }, 0.0, 3.0, M_PI / 2},
      {"cubic", [](double v) { return v * v * v - 2.0 * v - 5.0; }, 2.0, 3.0, 2.0945514815423265},
      {"exp", [](double v) { return std::exp(v) - 10.0; }, 4.0, 0.0, std::log(10.0)},
      {"flat near root", [](double v) { return std::pow(v - 1.0, 3); }, 0.0, 3.0, 1.0},
  };
  for (const Case& c : cases) {
    int evaluations = 0;
    auto f = [&](double v) {
      ++evaluations;
      return c.f(v);
    };
    double xr = 0;
    const BrentRule rule{0.5e-12, kEps, 0.0, 1000};
    ASSERT_EQ(brent_search(c.a, f(c.a), c.b, f(c.b), f, rule, xr), BrentOutcome::converged) << c.name;
    EXPECT_NEAR(xr, c.root, std::string(c.name) == "flat near root" ? 1e-5 : 1e-11) << c.name;
    // Interpolation beats the ~45 halvings of bare bisection on smooth roots.
    if (std::string(c.name) != "flat near root") {
      EXPECT_LT(evaluations, 20) << c.name;
    }
  }
}

TEST(BrentCore, JumpIsTreatedAsRootAndLimitStopsTheSearch) {
  auto step = [](double v) { return v < 0.3 ? -1.0 : 1.0; };
  double xr = 0;
  ASSERT_EQ(brent_search(0.0, -1.0, 1.0, 1.0, step, BrentRule{1e-9, kEps, 0.0, 1000}, xr), BrentOutcome::converged);
  EXPECT_NEAR(xr, 0.3, 3e-9);
  int evaluations = 0;
  auto counted = [&](double v) {
    ++evaluations;
    return step(v);
  };
  EXPECT_EQ(brent_search(0.0, -1.0, 1.0, 1.0, counted, BrentRule{0.0, kEps, 0.0, 10}, xr),
            BrentOutcome::iteration_limit);
  EXPECT_EQ(evaluations, 10);
  EXPECT_EQ(brent_search(0.0, 1.0, 1.0, 2.0, step, BrentRule{}, xr), BrentOutcome::not_bracketed);
  EXPECT_EQ(xr, 1.0);
}

struct Spline {
  std::vector<double> x, y, coef, tens;
  Spline(std::vector<double> xs, std::vector<double> ys) : x(std::move(xs)), y(std::move(ys)) {
    coef.assign(4 * x.size(), 0.0);
    tens.assign(x.size(), 0.0);
    EXPECT_EQ(setup_rational_spline(n(), x.data(), y.data(), coef.data(), tens.data()), SplineStatus::ok);
  }
  int n() const { return static_cast<int>(x.size()); }
};

TEST(SplineSearches, ExtremumOfSymmetricHumpIsItsCentre) {
  // Deck-outline-like hump, symmetric about x = 2: the widest point is x = 2.
  const Spline s({0.0, 0.5, 1.2, 2.0, 2.8, 3.5, 4.0}, {0.0, 0.6, 0.95, 1.1, 0.95, 0.6, 0.0});
  using Finder = SearchStatus (*)(int, const double*, const double*, const double*, double&, double&, double, double);
  for (Finder find : {Finder{find_spline_extremum}, Finder{find_spline_extremum_offsets},
                      Finder{find_spline_extremum_heeled}}) {
    double xr = 0, yr = 0;
    ASSERT_EQ(find(s.n(), s.x.data(), s.coef.data(), s.tens.data(), xr, yr, 1e-10, kEps), SearchStatus::ok);
    EXPECT_NEAR(xr, 2.0, 1e-9);
    EXPECT_NEAR(yr, 1.1, 1e-12);
  }
}

TEST(SplineSearches, MonotoneSplineHasNoExtremum) {
  const Spline s({0.0, 1.0, 2.0, 3.0}, {0.0, 1.0, 1.5, 1.8});
  double xr = 0, yr = 0;
  EXPECT_EQ(find_spline_extremum(s.n(), s.x.data(), s.coef.data(), s.tens.data(), xr, yr, 1e-10, kEps),
            SearchStatus::not_bracketed);
  EXPECT_EQ(xr, 3.0);
  EXPECT_NEAR(yr, 1.8, 1e-14);
}

TEST(SplineSearches, ZeroOfFiveKnotSplineIncludingBracketEnds) {
  // A straight line through zero at x = 1.25, as a five-knot spline.
  const Spline s({0.0, 1.0, 2.0, 3.0, 4.0}, {-1.25, -0.25, 0.75, 1.75, 2.75});
  struct Case {
    double a, b, root;
  };
  for (const Case& c : {Case{0.0, 4.0, 1.25}, Case{1.25, 3.0, 1.25}, Case{0.5, 1.25, 1.25}}) {
    double xr = 0;
    int idx = 1;
    ASSERT_EQ(find_spline_zero(c.a, c.b, s.x.data(), s.coef.data(), s.tens.data(), xr, kEps, idx), SearchStatus::ok);
    EXPECT_NEAR(xr, c.root, 1e-11);
    EXPECT_EQ(idx, 2);
  }
  double xr = 0;
  int idx = 1;
  EXPECT_EQ(find_spline_zero(2.0, 4.0, s.x.data(), s.coef.data(), s.tens.data(), xr, kEps, idx),
            SearchStatus::zero_not_bracketed);
}

TEST(CubicRoot, RootInsideAtEndAndNotBracketed) {
  // (x - 1)(x - 2)(x + 3) = x^3 - 7x + 6, written as c1 - w = -7.
  double xr = 0;
  ASSERT_EQ(find_cubic_root(0.0, 1.5, 1.0, 0.0, -5.0, 6.0, 2.0, 1e-12, kEps, xr), SearchStatus::ok);
  EXPECT_NEAR(xr, 1.0, 1e-11);
  ASSERT_EQ(find_cubic_root(0.0, 2.0, 1.0, 0.0, -5.0, 6.0, 2.0, 1e-5, kEps, xr), SearchStatus::ok);
  EXPECT_EQ(xr, 2.0);  // the root at x2 ends the search at once
  EXPECT_EQ(find_cubic_root(1.2, 1.8, 1.0, 0.0, -5.0, 6.0, 2.0, 1e-5, kEps, xr), SearchStatus::not_bracketed);

  // x^3 - 2 with x2 the double just below the cube root of 2: the value there
  // is a rounding residue of the same sign as at x1 = 0, inside the zero
  // test, so x2 is the root and not a failed bracket.
  const double below_root = std::nextafter(std::cbrt(2.0), 0.0);
  const double residue = below_root * below_root * below_root - 2.0;
  ASSERT_LT(residue, 0.0);
  ASSERT_LT(std::fabs(residue), 2.0 * kEps);
  ASSERT_EQ(find_cubic_root(0.0, below_root, 1.0, 0.0, 0.0, -2.0, 0.0, 1e-5, kEps, xr), SearchStatus::ok);
  EXPECT_EQ(xr, below_root);
  // The same at x1: the double just above the root, residue of the sign at x2.
  const double above_root = std::nextafter(std::cbrt(2.0), 2.0);
  ASSERT_LT(std::fabs(above_root * above_root * above_root - 2.0), 2.0 * kEps);
  ASSERT_EQ(find_cubic_root(above_root, 2.0, 1.0, 0.0, 0.0, -2.0, 0.0, 1e-5, kEps, xr), SearchStatus::ok);
  EXPECT_EQ(xr, above_root);
}

TEST(JibSectionRoot, EarlyExitReturnsTheBracketEnd) {
  // Signed distance of a leech point from a plane, linear in height here.
  int calls = 0;
  double last_height = -1.0;
  auto dist = [&](double z) {
    ++calls;
    last_height = z;
    return 0.5 * (z - 3.0);
  };
  double xr = -99.0;
  ASSERT_EQ(find_jib_section_root(3.0, 8.0, 1e-5, kEps, dist, xr), SearchStatus::ok);
  EXPECT_EQ(xr, 3.0);
  EXPECT_EQ(calls, 1);

  calls = 0;
  ASSERT_EQ(find_jib_section_root(1.0, 8.0, 1e-8, kEps, dist, xr), SearchStatus::ok);
  EXPECT_NEAR(xr, 3.0, 1e-8);
  EXPECT_EQ(last_height, xr);  // the side effect belongs to the root

  EXPECT_EQ(find_jib_section_root(4.0, 8.0, 1e-5, kEps, dist, xr), SearchStatus::not_bracketed);

  // The plane meets the leech at the lower end b up to rounding, the residue
  // having the sign of f(a): b is the root.
  auto at_lower_end = [&](double z) {
    last_height = z;
    return 0.5 * (8.0 - z) + 1e-17;
  };
  ASSERT_EQ(find_jib_section_root(1.0, 8.0, 1e-5, kEps, at_lower_end, xr), SearchStatus::ok);
  EXPECT_EQ(xr, 8.0);
  EXPECT_EQ(last_height, 8.0);
}

}  // namespace
}  // namespace brevanto
