#include "hydro/foil_section_drag.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace brevanto {
namespace {

// One call shape for the three families (code 0 takes its arguments in its own order).
double drag(int code, double re, double cl2, double tc, double alpha_deg) {
  double cd = -1.0;
  if (code == 64) {
    eval_section_drag_type64(re, cl2, cd, tc, alpha_deg);
  } else if (code == 63) {
    eval_section_drag_type63(re, cl2, cd, tc, alpha_deg);
  } else {
    eval_section_drag_type0(re, tc, alpha_deg, cl2, cd);
  }
  return cd;
}

double reference_tc(int code) { return code == 64 ? 0.1306 : code == 63 ? 0.15 : 0.12; }

// log10 Re of the fitted Reynolds numbers of each family.
std::vector<double> breakpoints(int code) {
  if (code == 64) return {5.20412, 5.69897, 6.0, 6.30103, 6.60206, 6.748188, 6.90309, 7.0, 7.20412, 7.50515, 7.845098};
  if (code == 63)
    return {5.20412, 5.69897, 6.0, 6.30103, 6.60206, 6.748188, 6.90309, 7.041393, 7.20412, 7.322219, 7.50515, 7.845098};
  return {5.079181, 5.39794, 5.69897, 6.0, 6.30103, 6.60206, 6.748188, 6.90309, 7.041393, 7.20412, 7.322219, 7.50515,
          7.845098};
}

const int kCodes[] = {64, 63, 0};

// Across every fitted Reynolds number the drag has no step: the interval
// widths and the order of the fits agree with the breakpoints.
TEST(SectionDrag, ContinuousInReynoldsNumberAtEveryBreakpoint) {
  for (int code : kCodes) {
    for (double f : breakpoints(code)) {
      for (double cl2 : {0.004, 0.03, 0.08, 0.16, 0.3, 0.6}) {
        for (double tc : {reference_tc(code), 0.10}) {
          const double below = drag(code, std::pow(10.0, f - 1e-9), cl2, tc, 4.0);
          const double at = drag(code, std::pow(10.0, f), cl2, tc, 4.0);
          const double above = drag(code, std::pow(10.0, f + 1e-9), cl2, tc, 4.0);
          EXPECT_NEAR(below, at, 1e-8) << "code " << code << " log10 Re " << f << " CL^2 " << cl2;
          EXPECT_NEAR(above, at, 1e-8) << "code " << code << " log10 Re " << f << " CL^2 " << cl2;
        }
      }
    }
  }
}

// The pieces of each fit meet at their CL^2 thresholds to within about 1e-4.
TEST(SectionDrag, PiecesMeetAtTheLiftThresholds) {
  struct Case {
    int code;
    double log_re;
    double threshold;
  };
  const Case cases[] = {
      {64, 7.50515, 0.199809},     {64, 7.20412, 0.1087021},  {64, 7.0, 0.0460961},      {64, 6.90309, 0.04575321},
      {64, 6.748188, 0.04575321},  {64, 6.748188, 0.0109412}, {64, 6.60206, 0.0451138},  {64, 6.60206, 0.011236},
      {64, 6.30103, 0.0454542},    {64, 6.0, 0.1009333},      {64, 5.69897, 0.1020164},  {64, 5.20412, 0.2522048},
      {63, 7.845098, 0.1177862},   {63, 7.50515, 0.203401},   {63, 7.50515, 0.012769},   {63, 7.322219, 0.112158},
      {63, 7.322219, 0.0124323},   {63, 7.20412, 0.1112223},  {63, 7.20412, 0.012144},   {63, 7.041393, 0.1102904},
      {63, 7.041393, 0.0116208},   {63, 6.90309, 0.047786},   {63, 6.748188, 0.0475676}, {63, 6.60206, 0.0476112},
      {63, 6.30103, 0.049018},     {63, 6.0, 0.1079123},      {63, 5.69897, 0.1854164},  {63, 5.20412, 0.2764656},
  };
  for (const Case& c : cases) {
    const double re = std::pow(10.0, c.log_re);
    const double tc = reference_tc(c.code);
    const double at = drag(c.code, re, c.threshold, tc, 3.0);
    const double past = drag(c.code, re, c.threshold * (1.0 + 1e-12), tc, 3.0);
    EXPECT_NEAR(at, past, 1.5e-4) << "code " << c.code << " log10 Re " << c.log_re << " CL^2 " << c.threshold;
  }
}

// The zero-lift curve lies within one per cent of the fits' limit for
// vanishing lift (family 63: its zero-lift curve holds at zero angle).
TEST(SectionDrag, ZeroLiftCurveMatchesTheVanishingLiftLimit) {
  for (int code : kCodes) {
    for (double f : breakpoints(code)) {
      const double re = std::pow(10.0, f);
      const double tc = reference_tc(code);
      const double zero = code == 63 ? drag(code, re, 0.0, tc, 0.0) : drag(code, re, 0.0, tc, 3.0);
      const double limit = code == 63 ? drag(code, re, 0.0, tc, 1e-9) : drag(code, re, 1e-12, tc, 3.0);
      EXPECT_NEAR(zero, limit, 0.01 * limit) << "code " << code << " log10 Re " << f;
    }
  }
}

// On a breakpoint the drag is that breakpoint's polynomial, whatever lies
// next to it: values from the published coefficients.
TEST(SectionDrag, OnABreakpointTheFitOfThatReynoldsNumberHolds) {
  auto horner = [](std::vector<double> c, double x) {
    double r = 0.0;
    for (double a : c) r = r * x + a;
    return r;
  };
  struct Case {
    int code;
    double re;
    double cl2;
    double expected;
  };
  const Case cases[] = {
      // Re 1e6, low piece (CL^2 below 0.1009333)
      {64, 1e6, 0.05, horner({0.59022259, 0.17388741, 0.000015993177, 0.00641}, 0.05)},
      // Re 4e6, inner piece (CL^2 below 0.011236)
      {64, 4e6, 0.01, horner({0.071199715, 0.00497}, 0.01)},
      // Re 1e6, high piece (CL^2 above 0.1079123)
      {63, 1e6, 0.2, horner({-0.014471569, 0.04161275, -0.041887307, 0.024050418, 0.0060670129}, 0.2)},
      {0, 1e6, 0.1, horner({-0.0022727527, 0.0064772993, -0.0052697951, 0.0067474764, 0.0078651178}, 0.1)},
      // Above the fitted range the top fit holds.
      {64, 3e8, 0.1, horner({0.00024804227, -0.0014575169, 0.0027643758, 0.00011875578, 0.0054175096}, 0.1)},
      {0, 7e7, 0.3, horner({0.000071732503, -0.00015018329, 0.00030364373, 0.0015125276, 0.0053599205}, 0.3)},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(drag(c.code, c.re, c.cl2, reference_tc(c.code), 3.0), c.expected, 1e-11)
        << "code " << c.code << " Re " << c.re;
  }
}

// Outside the fitted range the end fits hold, for lift, the zero-lift curve
// and the thickness table alike; a Reynolds number of zero counts as below.
TEST(SectionDrag, HeldAtTheEndsOfTheFittedRange) {
  for (int code : kCodes) {
    const double lowest = std::pow(10.0, breakpoints(code).front());
    for (double cl2 : {0.0, 0.05, 0.4}) {
      for (double tc : {reference_tc(code), 0.10}) {
        const double at_lowest = drag(code, lowest, cl2, tc, 6.0);
        EXPECT_DOUBLE_EQ(drag(code, 0.5 * lowest, cl2, tc, 6.0), at_lowest) << "code " << code;
        EXPECT_DOUBLE_EQ(drag(code, 1e4, cl2, tc, 6.0), at_lowest) << "code " << code;
        EXPECT_DOUBLE_EQ(drag(code, 0.0, cl2, tc, 6.0), at_lowest) << "code " << code;
        const double at_top = drag(code, 7e7, cl2, tc, 6.0);
        EXPECT_DOUBLE_EQ(drag(code, 1e9, cl2, tc, 6.0), at_top) << "code " << code;
      }
    }
  }
}

// Zero lift: families 64 and 0 take the zero-lift curve at CL^2 = 0 whatever
// the angle; family 63 takes it at zero angle whatever CL^2.
TEST(SectionDrag, ZeroLiftBranchOfEachFamily) {
  const double re = 2e6;
  EXPECT_DOUBLE_EQ(drag(63, re, 0.3, 0.15, 0.0), drag(63, re, 0.0, 0.15, 0.0));
  EXPECT_GT(drag(63, re, 0.3, 0.15, 0.5), drag(63, re, 0.0, 0.15, 0.0) + 1e-3);
  for (int code : {64, 0}) {
    EXPECT_DOUBLE_EQ(drag(code, re, 0.0, reference_tc(code), 0.0), drag(code, re, 0.0, reference_tc(code), 0.5));
  }
}

// A table entry is the change of drag for the family's thickness step; the
// base drag does not depend on the angle, so the difference between two
// thicknesses isolates the table, linear in angle between its nodes and in
// log10 Re between its rows.
TEST(SectionDrag, ThicknessCorrectionIsTheTabulatedStep) {
  struct Case {
    int code;
    double re;
    double alpha;
    double step_tc;   // thickness at the end of the family's step
    double expected;  // change of drag from the reference thickness to step_tc
  };
  const Case cases[] = {
      {64, 1e6, 2.0, 0.10, 0.00083},                                   // a node
      {64, 1e6, 3.5, 0.10, 0.00083 + 0.5 * (-0.00048 - 0.00083)},      // between the 2 and 5 degree nodes
      {63, 4e6, 10.0, 0.12, -0.00029},                                  // a node
      {63, std::pow(10.0, 5.849485), 0.0, 0.12, 0.5 * (-0.00069 - 0.00052)},  // half-way between two rows
      {0, 2.5e5, 5.0, 0.15, 0.00006},                                   // a row of family 0 only
      {0, 1e8, 0.0, 0.15, 0.00029},                                     // above the table: top row
      {64, 1e5, 0.0, 0.10, -0.00130},                                   // below the table: bottom row
  };
  for (const Case& c : cases) {
    for (double cl2 : {0.0, 0.02, 0.2}) {  // the zero-lift branch takes the correction too
      const double change = drag(c.code, c.re, cl2, c.step_tc, c.alpha) - drag(c.code, c.re, cl2, reference_tc(c.code), c.alpha);
      EXPECT_NEAR(change, c.expected, 1e-9) << "code " << c.code << " Re " << c.re << " alpha " << c.alpha;
    }
  }
}

// Above 10 degrees the fit is entered at 10 and at 9 degrees with CL^2 scaled
// to keep CL/alpha (c1 = CL^2 (10/alpha)^2, then 0.81 c1), and the drag grows
// from the 10-degree value by (CL^2 - c1) times the rise from 9 to 10 degrees
// over 0.19: the increment follows the difference CL^2 - c1 itself, not the
// ratio CL^2/c1 - 1.  It joins the 10-degree value as alpha comes down to 10.
TEST(SectionDrag, AboveTenDegreesGrowsFromTheTenAndNineDegreePasses) {
  for (int code : kCodes) {
    for (double re : {3e5, 2e6, 2e7}) {
      for (double tc : {reference_tc(code), 0.11}) {
        const double cl2 = 0.5;
        EXPECT_NEAR(drag(code, re, cl2, tc, 10.0 + 1e-9), drag(code, re, cl2, tc, 10.0), 1e-9);
        for (double alpha : {11.0, 14.0, 20.0}) {
          const double c1 = cl2 * (10.0 / alpha) * (10.0 / alpha);
          const double cd1 = drag(code, re, c1, tc, 10.0);
          const double cd2 = drag(code, re, 0.81 * c1, tc, 9.0);
          EXPECT_NEAR(drag(code, re, cl2, tc, alpha), cd1 + (cl2 - c1) * (cd1 - cd2) / 0.19, 1e-12)
              << "code " << code << " Re " << re << " alpha " << alpha;
        }
      }
    }
  }
}

// A correction larger than the base drag leaves exactly zero (family 64 at
// the lowest Reynolds number and 10 degrees, thicker than its reference), and
// at the reference thickness a fit that dips below zero at high lift is held
// at zero as well.
TEST(SectionDrag, FlooredAtZero) {
  EXPECT_EQ(drag(64, 1.6e5, 0.01, 0.20, 10.0), 0.0);
  EXPECT_EQ(drag(64, 1e5, 0.01, 0.20, 10.0), 0.0);
  EXPECT_EQ(drag(0, std::pow(10.0, 5.21), 2.0, 0.12, 5.0), 0.0);
  EXPECT_EQ(drag(63, std::pow(10.0, 5.99), 1.9, 0.15, 5.0), 0.0);
}

// Above 10 degrees the extrapolation in CL^2 runs downhill wherever the
// 10-degree pass lies below the 9-degree one; on a 12 % section carrying lift
// up to its CLmax (0.95 * 1.60) that happens inside the fitted Reynolds range.
// A profile drag below zero would push the boat: it is held at zero.
TEST(SectionDrag, AboveTenDegreesNeverBelowZero) {
  const struct {
    int code;
    double re, cl, alpha;
  } downhill[] = {{64, 4.79e5, 1.5, 11.25}, {63, 1e6, 1.5, 11.0}, {0, 2.29e5, 1.5, 11.5}};
  for (const auto& d : downhill) {
    const double c1 = d.cl * d.cl * (10.0 / d.alpha) * (10.0 / d.alpha);
    const double cd1 = drag(d.code, d.re, c1, 0.12, 10.0);
    const double cd2 = drag(d.code, d.re, 0.81 * c1, 0.12, 9.0);
    ASSERT_LT(cd1 + (d.cl * d.cl - c1) * (cd1 - cd2) / 0.19, 0.0) << "code " << d.code;
    EXPECT_EQ(drag(d.code, d.re, d.cl * d.cl, 0.12, d.alpha), 0.0) << "code " << d.code;
  }
  for (int code : kCodes) {
    for (double f = 5.1; f <= 7.85; f += 0.05) {
      for (double cl = 0.0; cl <= 1.52; cl += 0.04) {
        for (double alpha = 10.25; alpha <= 25.0; alpha += 0.75) {
          EXPECT_GE(drag(code, std::pow(10.0, f), cl * cl, 0.12, alpha), 0.0)
              << "code " << code << " log10 Re " << f << " CL " << cl << " alpha " << alpha;
        }
      }
    }
  }
}

// Zero-lift drag of 12 % sections lies between the two-sided skin friction of
// a fully laminar flat plate (Blasius, 2 * 1.328/sqrt(Re)) and that of a fully
// turbulent one (Schlichting, 0.455/(log10 Re)^2.58) raised by Hoerner's
// thickness form factor 1 + 2 t/c + 60 (t/c)^4.
TEST(SectionDrag, ZeroLiftDragOfTwelvePercentSectionsLiesInTheFrictionBand) {
  const double tc = 0.12;
  for (double re : {2e5, 1e6, 5e6}) {
    const double laminar = 2.0 * 1.328 / std::sqrt(re);
    const double turbulent = 2.0 * 0.455 / std::pow(std::log10(re), 2.58) * (1.0 + 2.0 * tc + 60.0 * std::pow(tc, 4));
    for (int code : kCodes) {
      const double cd = drag(code, re, 0.0, tc, 0.0);
      EXPECT_GT(cd, laminar) << "code " << code << " Re " << re;
      EXPECT_LT(cd, turbulent) << "code " << code << " Re " << re;
    }
  }
}

}  // namespace
}  // namespace brevanto
