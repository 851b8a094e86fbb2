#include "hydro/foil_lift_slope.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace brevanto {
namespace {

double factor(int code, double s, double re, double alpha) {
  if (code == 64) return eval_lift_slope_factor_type64(s, re, alpha);
  if (code == 63) return eval_lift_slope_factor_type63(s, re, alpha);
  return eval_lift_slope_factor_type0(s, re, alpha);
}

// The correction k itself (divisor 1).
double k_of(int code, double re, double alpha) { return factor(code, 1.0, re, alpha) - 1.0; }

std::vector<double> breakpoints(int code) {
  if (code == 64) return {1.6e5, 5e5, 1e6, 2e6, 4e6, 8e6, 1.6e7, 3.2e7, 7e7};
  if (code == 63) return {1.6e5, 5e5, 1e6, 2e6, 4e6, 5.6e6, 8e6, 1.1e7, 1.6e7, 2.1e7, 3.2e7, 7e7};
  return {1.2e5, 2.5e5, 5e5, 1e6, 2e6, 4e6, 5.6e6, 8e6, 1.1e7, 1.6e7, 2.1e7, 3.2e7, 7e7};
}

const int kCodes[] = {64, 63, 0};

// No step across any fitted Reynolds number: the interval widths and
// breakpoint logarithms agree.
TEST(LiftSlopeFactor, ContinuousInReynoldsNumberAtEveryBreakpoint) {
  for (int code : kCodes) {
    for (double re : breakpoints(code)) {
      for (double alpha : {0.0, 0.02, 0.05, 0.09, 0.13, 0.18}) {
        const double at = k_of(code, re, alpha);
        EXPECT_NEAR(k_of(code, re * (1.0 - 1e-9), alpha), at, 1e-6) << "code " << code << " Re " << re << " alpha " << alpha;
        EXPECT_NEAR(k_of(code, re * (1.0 + 1e-9), alpha), at, 1e-6) << "code " << code << " Re " << re << " alpha " << alpha;
      }
    }
  }
}

// Where a fit is split at an angle, the two pieces agree to within 0.002.
TEST(LiftSlopeFactor, PiecesMeetAtTheAngleThresholds) {
  struct Case {
    int code;
    double re;
    double threshold;
  };
  const Case cases[] = {
      {64, 1.6e7, 0.0349066}, {64, 8e6, 0.0349066},  {64, 4e6, 0.0349066},    {64, 2e6, 0.0349066},
      {64, 1e6, 0.0523599},   {64, 5e5, 0.0349066},  {64, 1.6e5, 0.0523599},  {63, 2e6, 0.0523599},
      {63, 1e6, 0.0523599},   {63, 5e5, 0.0872665},  {63, 1.6e5, 0.10472},    {0, 5e5, 0.139626},
      {0, 2.5e5, 0.122173},   {0, 1.2e5, 0.0872665},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(k_of(c.code, c.re, c.threshold), k_of(c.code, c.re, c.threshold * (1.0 + 1e-12)), 0.002)
        << "code " << c.code << " Re " << c.re;
  }
}

// Over the whole range of Reynolds numbers and angles the correction stays
// a small one (within +-0.2): a wrong coefficient in any fit shows here.
TEST(LiftSlopeFactor, CorrectionStaysSmallEverywhere) {
  for (int code : kCodes) {
    for (double log_re = 4.9; log_re <= 8.1; log_re += 0.01) {
      for (double alpha = 0.0; alpha <= 0.2; alpha += 0.001) {
        const double k = k_of(code, std::pow(10.0, log_re), alpha);
        ASSERT_LT(std::fabs(k), 0.2) << "code " << code << " log10 Re " << log_re << " alpha " << alpha;
      }
    }
  }
}

// Values from the published coefficients on breakpoints, with the caller's
// divisor applied to 1 + k.
TEST(LiftSlopeFactor, OnABreakpointTheFitOfThatReynoldsNumberHolds) {
  auto horner = [](std::vector<double> c, double x) {
    double r = 0.0;
    for (double a : c) r = r * x + a;
    return r;
  };
  struct Case {
    int code;
    double s;
    double re;
    double alpha;
    double k;
  };
  const Case cases[] = {
      {64, 1.0, 7e7, 0.1, horner({-0.6355431, 0.03926564, 0.03326898}, 0.1)},
      {64, 1.0, 3e8, 0.1, horner({-0.6355431, 0.03926564, 0.03326898}, 0.1)},  // above the range: top fit
      {64, 0.95, 1e6, 0.03, horner({-37.41951, 0.7053411, 0.03134833}, 0.03)},  // low piece
      {64, 0.95, 1e6, 0.1, horner({-7.408306, 1.794226, -0.174161}, 0.1) + 0.003480188 / 0.1},  // high piece
      {63, 1.1, 2e6, 0.08, horner({-4.7473635, 1.1996, -0.12158251}, 0.08) + 0.0035033034 / 0.08},
      {0, 1.0, 1e6, 0.06, horner({-25811.134, 11944.487, -2002.7696, 149.32826, -5.0295682, 0.061186668}, 0.06)},
      // below the range: lowest fit
      {0, 1.0, 5e4, 0.12, horner({-582.44783, 310.04139, -62.095048, 5.2642835}, 0.12) - 0.15274365 / 0.12},
      {63, 1.0, 1e5, 0.02, horner({-96.808207, 1.1778391, 0.23191983, -0.0056802791}, 0.02)},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(factor(c.code, c.s, c.re, c.alpha), (1.0 + c.k) / c.s, 1e-7) << "code " << c.code << " Re " << c.re;
  }
}

// Angles beyond 0.18 rad are held at 0.18; zero angle uses the low pieces
// (no r/alpha term to blow up); the divisor scales the result.
TEST(LiftSlopeFactor, AngleLimitsAndDivisor) {
  for (int code : kCodes) {
    for (double re : {1e5, 3e5, 7e5, 3e6, 2e7, 1e8}) {
      EXPECT_EQ(factor(code, 1.0, re, 0.25), factor(code, 1.0, re, 0.18));
      EXPECT_EQ(factor(code, 1.0, re, 1.5), factor(code, 1.0, re, 0.18));
      const double at_zero = factor(code, 1.0, re, 0.0);
      EXPECT_NEAR(at_zero, factor(code, 1.0, re, 1e-9), 1e-6);
      EXPECT_DOUBLE_EQ(factor(code, 0.8, re, 0.07), factor(code, 1.0, re, 0.07) / 0.8);
    }
  }
}

}  // namespace
}  // namespace brevanto
