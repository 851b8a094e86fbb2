// Strip-flow residual, explicit sweep and sails-alone solve: lifting-line
// truths of an elliptic sail with a linear section polar, the local-flow and
// section-lift rules of both sails, the sweep's fixed shares, limits and
// smoothing, and a solve of two sails with the built-in polars.
#include "sails/strip_flow.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "sails/built_polars_for_tests.hpp"
#include "sails/elliptic_test_sails.hpp"
#include "sails/polar_lookup.hpp"
#include "sails/strip_flow_kernel.hpp"
#include "testing/allocation_counter.hpp"

namespace brevanto {
namespace {

using elliptic_test_sails::kPi;
using elliptic_test_sails::Sails;

const double kDegToRad = kPi / 180.0;

// A section whose lift grows as 2 pi times the angle of attack in radians,
// in every branch.
struct LinearLift {
  double of(const StripLocalFlow& f) const { return 2.0 * kPi * f.alpha_deg * kDegToRad; }
  double main_lift(int, const StripLocalFlow& f) const { return of(f); }
  double main_sweep_lift(int, const StripLocalFlow& f) const { return of(f); }
  double jib_lift(int, const StripLocalFlow& f) const { return of(f); }
};

// The test sails with the built-in polars and their model.
struct Fixture {
  PhysicalConstants constants;
  std::unique_ptr<Sails> sails;
  int jib_profile = 1;

  explicit Fixture(std::unique_ptr<Sails> s) : sails(std::move(s)) {}
  StripFlowModel model() const {
    const BuiltPolars& p = built_polars();
    return {constants,    {p.a, p.coef, p.b, p.c, p.d}, jib_profile,      sails->coefs,
            sails->camber, sails->foot,                  sails->matrices};
  }
};

// Views of the four blocks of a 124-value vector.
struct Blocks {
  RangeSpan<const double> wm, wj, um, uj;
};
Blocks blocks(const double* x) {
  return {RangeSpan<const double>(x, 31), RangeSpan<const double>(x + 31, 31), RangeSpan<const double>(x + 62, 31),
          RangeSpan<const double>(x + 93, 31)};
}

double max_abs(const double* v, int n) {
  double m = 0.0;
  for (int i = 0; i < n; ++i) m = std::fmax(m, std::fabs(v[i]));
  return m;
}

// ---- Lifting-line truths -------------------------------------------------

// An untwisted sail of elliptic chord standing on its mirror plane, with a
// section lift slope of 2 pi, solved at 3 degrees: the sail's lift slope is
// Prandtl's 2 pi/(1 + 2/A) and its induced drag CL^2/(pi A), A the aspect
// ratio of sail and image.  Lift and induced drag are the Kutta-Joukowski
// sums of the solved circulation against the free stream and against the
// solved downwash.
TEST(StripFlowTruths, EllipticSailWithLinearSectionHasPrandtlsLiftSlopeAndInducedDrag) {
  struct Case {
    double luff, root_chord;
  };
  auto ws = std::make_unique<BroydenWorkspace<kStripFlowUnknowns>>();
  for (const Case& c : {Case{10.0, 6.0}, Case{10.0, 3.0}, Case{10.0, 1.5}}) {
    const double beta = 3.0 * kDegToRad;
    auto s = std::make_unique<Sails>();
    s->main.luff = c.luff;
    s->main.root_chord = c.root_chord;
    s->main.beta = beta;
    s->jib.beta = beta;
    s->jib.y0 = 1000.0;
    s->build();
    const Fixture fx(std::move(s));
    const StripFlowModel model = fx.model();
    StripFlow flow;
    FlowState state;
    auto residual = [&](const double* x, double* r) {
      const Blocks b = blocks(x);
      strip_flow_residual(LinearLift{}, model, b.wm, b.wj, b.um, b.uj, RangeSpan<double>(r, 124), flow);
    };
    ASSERT_EQ(solve_strip_flow_system(state.x.data(), 10.0, residual, *ws), SolveStatus::converged);
    double r[124];
    residual(state.x.data(), r);
    EXPECT_LT(max_abs(r, 124), 2e-7);

    const elliptic_test_sails::SailSpec& m = fx.sails->main;
    const double aspect = elliptic_test_sails::aspect_ratio(m);
    const double area = 0.25 * kPi * m.root_chord * m.luff;
    double lift = 0.0, drag = 0.0;
    for (int i = 1; i <= 31; ++i) {
      const double dz = elliptic_test_sails::strip_height(m, i);
      lift += flow.main_circ(i) * dz;
      drag += flow.main_circ(i) * state.x(i) * dz;
    }
    const double cl = 2.0 * lift / (m.speed * area);
    const double cdi = 2.0 * drag / (m.speed * m.speed * area);
    const double slope = 2.0 * kPi / (1.0 + 2.0 / aspect);
    EXPECT_NEAR(cl / beta, slope, 0.005 * slope) << "A = " << aspect;
    EXPECT_NEAR(cdi, cl * cl / (kPi * aspect), 0.005 * cl * cl / (kPi * aspect)) << "A = " << aspect;
  }
}

// ---- Local flow and section lift -------------------------------------------

TEST(StripLocalFlow, RulesOfBothSailsIncludingReversedAndStillFlow) {
  struct Case {
    bool main;
    double a, b;
    StripLocalFlow expected;
  };
  const double s30 = std::sin(30.0 * kDegToRad);
  const Case cases[] = {
      {true, 3.0 * std::sqrt(3.0), 3.0, {6.0, s30, std::sqrt(3.0) / 2.0, 30.0}},
      {true, -1.0, 2.5, {2.5, 1.0, 0.0, 90.0}},   // reversed: the normal component, 90 degrees
      {true, -1.0, -2.5, {-2.5, 1.0, 0.0, 90.0}},
      {true, 0.0, 0.0, {0.0, 0.0, 1.0, 0.0}},     // no flow: no circulation
      {false, 3.0 * std::sqrt(3.0), 3.0, {6.0, s30, std::sqrt(3.0) / 2.0, 30.0}},
      {false, -3.0 * std::sqrt(3.0), 3.0, {-6.0, s30, std::sqrt(3.0) / 2.0, 30.0}},  // reversed: negative speed
      {false, 0.0, 0.0, {0.0, 0.0, 1.0, 0.0}},
  };
  for (const Case& c : cases) {
    const StripLocalFlow f = c.main ? main_strip_local_flow(c.a, c.b, kDegToRad) : jib_strip_local_flow(c.a, c.b, kDegToRad);
    EXPECT_NEAR(f.speed, c.expected.speed, 1e-14) << c.main << " " << c.a << " " << c.b;
    EXPECT_NEAR(f.sin_alpha, c.expected.sin_alpha, 1e-15) << c.main << " " << c.a << " " << c.b;
    EXPECT_NEAR(f.cos_alpha, c.expected.cos_alpha, 1e-15) << c.main << " " << c.a << " " << c.b;
    EXPECT_NEAR(f.alpha_deg, c.expected.alpha_deg, 1e-12) << c.main << " " << c.a << " " << c.b;
  }
}

double flat_plate(double alpha_deg) {
  const double s = std::sin(alpha_deg * kDegToRad), c = std::cos(alpha_deg * kDegToRad);
  return 5.23 * kPi * s * c / (kPi * s + 4.0);
}

StripLocalFlow at_angle(double alpha_deg) {
  return {5.0, std::sin(alpha_deg * kDegToRad), std::cos(alpha_deg * kDegToRad), alpha_deg};
}

// The mainsail's polar up to 20 degrees, its high-angle law above 25 and the
// blend between them, exact at both ends; a large mast takes the closed
// form scaled by the mast ratio.  In the sweep a reversed strip keeps the
// polar's value at 20 degrees.
TEST(StripSectionLift, MainsailPolarHighAngleLawAndBlend) {
  Fixture fx(elliptic_test_sails::separate_sails(0.1));
  fx.sails->coefs.main_mast_chord_ratio(4) = 0.8;
  const StripFlowModel model = fx.model();
  const PolarSectionLift lift{model};
  const BuiltPolars& p = built_polars();
  const SailStripCoefs& c = fx.sails->coefs;
  for (int i : {3, 4}) {
    const double ratio = c.main_mast_chord_ratio(i);
    auto polar = [&](double a) { return lookup_polar_a(a, c.main_reynolds(i), c.main_polar_angle(i), ratio, p.a, p.coef); };
    auto high = [&](double a) {
      return ratio > 0.5 ? ratio * eval_high_angle_coefficients(a + c.main_polar_angle(i)).c1
                         : (1.0 + ratio) * flat_plate(a);
    };
    EXPECT_EQ(lift.main_lift(i, at_angle(12.0)), polar(12.0)) << i;
    EXPECT_EQ(lift.main_lift(i, at_angle(20.0)), polar(20.0)) << i;
    EXPECT_NEAR(lift.main_lift(i, at_angle(22.5)), 0.5 * (polar(20.0) + high(22.5)), 1e-14) << i;
    EXPECT_EQ(lift.main_lift(i, at_angle(25.0)), lift.main_high_angle_lift(i, at_angle(25.0))) << i;
    EXPECT_NEAR(lift.main_lift(i, at_angle(25.0)), high(25.0), 1e-14) << i;
    EXPECT_NEAR(lift.main_lift(i, at_angle(40.0)), high(40.0), 1e-14) << i;
    EXPECT_EQ(lift.main_sweep_lift(i, at_angle(40.0)), polar(20.0)) << i;
  }
  // Reversed flow: 90 degrees with cos = 0, so no flat-plate lift.
  const StripLocalFlow reversed = main_strip_local_flow(-1.0, 2.0, kDegToRad);
  EXPECT_EQ(lift.main_lift(3, reversed), 0.0);
  EXPECT_NEAR(lift.main_lift(4, reversed), 0.8 * eval_high_angle_coefficients(90.0 + c.main_polar_angle(4)).c1, 1e-15);
  EXPECT_EQ(lift.main_sweep_lift(3, reversed),
            lookup_polar_a(20.0, c.main_reynolds(3), c.main_polar_angle(3), 0.05, p.a, p.coef));
}

// Headsail: no lift below zero; NACA-type sections by strip up to 20
// degrees, blended to the flat plate by 23; parabolic sections on family B
// up to 23, blended by 25.
TEST(StripSectionLift, HeadsailSectionsByStripAndTheirBlends) {
  Fixture fx(elliptic_test_sails::separate_sails(0.1));
  const BuiltPolars& p = built_polars();
  const SailStripCoefs& c = fx.sails->coefs;
  const double camber = 0.1;
  auto B = [&](int i, double a) { return lookup_polar_b(a, camber, c.jib_reynolds(i), p.a, p.b); };
  auto C = [&](int i, double a) { return lookup_polar_c(a, camber, c.jib_reynolds(i), p.a, p.c); };
  auto D = [&](int i, double a) { return lookup_polar_d(a, camber, c.jib_reynolds(i), p.a, p.d); };
  {
    const StripFlowModel model = fx.model();
    const PolarSectionLift lift{model};
    struct Strip {
      int i;
      double b, c, d;  // weights of the three families
    };
    for (const Strip& s : {Strip{1, 0, 1, 0}, Strip{25, 0, 1, 0}, Strip{26, 0, 2.0 / 3, 1.0 / 3},
                           Strip{27, 0, 1.0 / 3, 2.0 / 3}, Strip{28, 0, 0, 1}, Strip{29, 1.0 / 3, 0, 2.0 / 3},
                           Strip{30, 2.0 / 3, 0, 1.0 / 3}, Strip{31, 1, 0, 0}}) {
      const double a = 9.0;
      EXPECT_NEAR(lift.jib_lift(s.i, at_angle(a)), s.b * B(s.i, a) + s.c * C(s.i, a) + s.d * D(s.i, a), 1e-14) << s.i;
    }
    const int i = 10;
    EXPECT_EQ(lift.jib_lift(i, at_angle(-0.5)), 0.0);
    EXPECT_EQ(lift.jib_lift(i, at_angle(20.0)), C(i, 20.0));
    EXPECT_NEAR(lift.jib_lift(i, at_angle(21.5)), 0.5 * (C(i, 20.0) + flat_plate(21.5)), 1e-14);
    EXPECT_NEAR(lift.jib_lift(i, at_angle(23.0)), flat_plate(23.0), 1e-14);
    EXPECT_NEAR(lift.jib_lift(i, at_angle(24.0)), flat_plate(24.0), 1e-14);
  }
  fx.jib_profile = 2;
  const StripFlowModel model = fx.model();
  const PolarSectionLift lift{model};
  for (int i : {10, 31}) {
    EXPECT_EQ(lift.jib_lift(i, at_angle(-0.5)), 0.0);
    EXPECT_EQ(lift.jib_lift(i, at_angle(9.0)), B(i, 9.0));
    EXPECT_EQ(lift.jib_lift(i, at_angle(23.0)), B(i, 23.0));
    EXPECT_NEAR(lift.jib_lift(i, at_angle(24.0)), 0.5 * (B(i, 23.0) + flat_plate(24.0)), 1e-14);
    EXPECT_NEAR(lift.jib_lift(i, at_angle(25.0)), flat_plate(25.0), 1e-14);
    EXPECT_NEAR(lift.jib_lift(i, at_angle(30.0)), flat_plate(30.0), 1e-14);
  }
}

// ---- Residual --------------------------------------------------------------

// Circulation = CL chord lift_factor V / 2 per strip, sheds the differences,
// the foot legs (f - 1) G(31) with the headsail's held at zero or above; a
// headsail strip with reversed chordwise flow carries the opposite
// circulation of the same flow forwards; the residual is the assumed minus
// the recomputed velocities, and repeating an evaluation repeats it bit for
// bit.
TEST(StripFlowResidual, CirculationShedsFootLegsAndReversedHeadsailStrips) {
  auto s = elliptic_test_sails::overlapping_sails(0.2);
  s->foot.main_foot_vortex_factor = 0.6;
  s->foot.jib_foot_vortex_factor = 0.7;
  for (int i = 1; i <= 31; ++i) s->coefs.jib_lift_factor(i) = 1.1;
  Fixture fx(std::move(s));
  const StripFlowModel model = fx.model();
  const SailStripCoefs& c = fx.sails->coefs;
  const PolarSectionLift lift{model};

  double x[124];
  for (int i = 0; i < 124; ++i) x[i] = 0.02 * std::sin(0.3 * i);
  double r[124];
  StripFlow flow;
  const Blocks b = blocks(x);
  compute_strip_flow_residual(model, b.wm, b.wj, b.um, b.uj, RangeSpan<double>(r, 124), flow);
  for (int i : {1, 17, 31}) {
    const StripLocalFlow fj = jib_strip_local_flow(c.jib_onset_u(i) + x[92 + i], c.jib_onset_w(i) - x[30 + i], kDegToRad);
    EXPECT_NEAR(flow.jib_circ(i), lift.jib_lift(i, fj) * 0.5 * c.jib_chord(i) * 1.1 * fj.speed, 1e-13) << i;
    EXPECT_EQ(flow.main_shed(i), flow.main_circ(i) - flow.main_circ(i - 1));
  }
  EXPECT_EQ(flow.main_circ(0), 0.0);
  EXPECT_EQ(flow.jib_circ(0), 0.0);
  EXPECT_GT(flow.main_circ(31), 0.0);
  EXPECT_EQ(flow.main_shed(32), (0.6 - 1.0) * flow.main_circ(31));  // negative: not held
  EXPECT_EQ(flow.jib_shed(32), 0.0);                                 // (0.7 - 1) G < 0: held at zero

  // Residual = assumed - recomputed from the strengths left in flow.
  StripArray w, u, jw, ju;
  compute_all_induced_velocities(kPi, flow.main_shed, flow.main_circ, flow.jib_shed, flow.jib_circ, model.matrices,
                                 c, w, u, jw, ju);
  EXPECT_EQ(r[0], x[0] - w(1));
  EXPECT_EQ(r[61], x[61] - jw(31));
  EXPECT_EQ(r[62], x[62] - u(1));
  EXPECT_EQ(r[123], x[123] - ju(31));

  // Reverse the chordwise flow of headsail strip 31: the circulation
  // changes sign at the same angle, and its negative foot leg now counts.
  const double g31 = flow.jib_circ(31);
  double y[124];
  for (int i = 0; i < 124; ++i) y[i] = x[i];
  y[123] = -2.0 * c.jib_onset_u(31) - x[123];  // a -> -a
  const Blocks by = blocks(y);
  double ry[124];
  compute_strip_flow_residual(model, by.wm, by.wj, by.um, by.uj, RangeSpan<double>(ry, 124), flow);
  EXPECT_NEAR(flow.jib_circ(31), -g31, 1e-12 * std::fabs(g31));
  EXPECT_NEAR(flow.jib_shed(32), (0.7 - 1.0) * flow.jib_circ(31), 1e-15);
  EXPECT_GT(flow.jib_shed(32), 0.0);

  // Same input, same output, whatever ran in between.
  double r2[124];
  compute_strip_flow_residual(model, b.wm, b.wj, b.um, b.uj, RangeSpan<double>(r2, 124), flow);
  for (int i = 0; i < 124; ++i) ASSERT_EQ(r2[i], r[i]) << i;
}

TEST(StripFlowResidualDeathTest, AStripWithoutFlowStopsTestBuilds) {
  Fixture fx(elliptic_test_sails::separate_sails(0.1));
  const StripFlowModel model = fx.model();
  double x[124] = {};
  x[4] = fx.sails->coefs.main_onset_w(5);        // W cancels the normal onset of mainsail strip 5
  x[62 + 4] = -fx.sails->coefs.main_onset_u(5);  // and U the chordwise one
  double r[124];
  StripFlow flow;
  const Blocks b = blocks(x);
  EXPECT_DEATH(compute_strip_flow_residual(model, b.wm, b.wj, b.um, b.uj, RangeSpan<double>(r, 124), flow),
               "mainsail strip 5 has no local flow");
}

// ---- Sweep -----------------------------------------------------------------

// With a uniform onset and no induced velocity every strip has the same
// coefficient, which the smoothing keeps (strip 1 included); strips 30 and
// 31 take 0.67 and 0.33 of strip 29's circulation; the recomputed
// velocities go to the working distributions and to the flow state in the
// table's order, and the local speeds are stored.
TEST(StripFlowSweep, FixedFootSharesUniformCoefficientsAndItsTwoOutputs) {
  Fixture fx(elliptic_test_sails::separate_sails(4.0 * kDegToRad));
  const StripFlowModel model = fx.model();
  WorkInducedVelocity induced;
  FlowState state;
  state.x(125) = 0.75;
  StripFlow flow;
  flow.main_circ(0) = flow.jib_circ(0) = 5.0;  // left by some earlier writer
  strip_flow_sweep(LinearLift{}, model, induced, state, flow);
  EXPECT_EQ(flow.main_circ(0), 0.0);
  EXPECT_EQ(flow.jib_circ(0), 0.0);
  const SailStripCoefs& c = fx.sails->coefs;
  const double cl = 2.0 * kPi * 4.0 * kDegToRad;
  for (int i : {1, 2, 15, 29}) {
    EXPECT_NEAR(flow.main_circ(i), cl * 0.5 * 6.0 * c.main_chord(i), 1e-14 * cl * c.main_chord(i)) << i;
    EXPECT_NEAR(flow.main_local_speed(i), 6.0, 1e-14);
  }
  EXPECT_EQ(flow.main_circ(30), 0.67 * flow.main_circ(29));
  EXPECT_EQ(flow.main_circ(31), 0.33 * flow.main_circ(29));
  EXPECT_EQ(flow.jib_circ(30), 0.67 * flow.jib_circ(29));
  EXPECT_EQ(flow.jib_circ(31), 0.33 * flow.jib_circ(29));
  EXPECT_EQ(flow.main_shed(32), 0.0);  // sealed foot
  for (int i = 1; i <= 31; ++i) {
    EXPECT_EQ(state.x(i), induced.wi_main(i));
    EXPECT_EQ(state.x(31 + i), induced.wi_jib(i));
    EXPECT_EQ(state.x(62 + i), induced.ui_main(i));
    EXPECT_EQ(state.x(93 + i), induced.ui_jib(i));
  }
  EXPECT_EQ(state.x(125), 0.75);
}

// Recomputed velocities beyond twice the largest onset component of their
// kind are cut to exactly that bound with their sign; the smoothing then
// leaves strips 1 and 31 alone and averages (1, 2, 1)/4 in between.
TEST(StripFlowSweep, LimitsAndSmoothingOfTheRecomputedVelocities) {
  Fixture fx(elliptic_test_sails::separate_sails(8.0 * kDegToRad));
  fx.sails->coefs.main_onset_w_max = 0.2;  // the bound of W on the mainsail: 0.4
  const StripFlowModel model = fx.model();
  WorkInducedVelocity induced;
  FlowState state;
  StripFlow flow;
  strip_flow_sweep(LinearLift{}, model, induced, state, flow);
  // Unlimited, unsmoothed values from the same strengths.
  StripArray w, u, jw, ju;
  compute_all_induced_velocities(kPi, flow.main_shed, flow.main_circ, flow.jib_shed, flow.jib_circ, model.matrices,
                                 model.coefs, w, u, jw, ju);
  int cut = 0;
  StripArray limited;
  for (int i = 1; i <= 31; ++i) {
    limited(i) = std::fabs(w(i)) > 0.4 ? std::copysign(0.4, w(i)) : w(i);
    cut += std::fabs(w(i)) > 0.4;
  }
  EXPECT_GE(cut, 2);
  EXPECT_LT(cut, 31);
  EXPECT_EQ(induced.wi_main(1), limited(1));
  EXPECT_EQ(induced.wi_main(31), limited(31));
  for (int k = 2; k <= 30; ++k) {
    EXPECT_NEAR(induced.wi_main(k), (limited(k - 1) + 2.0 * limited(k) + limited(k + 1)) / 4.0, 1e-16) << k;
  }
  // The headsail's bound is its own, far above its induced velocities.
  EXPECT_EQ(induced.wi_jib(1), jw(1));
  EXPECT_EQ(induced.ui_main(31), u(31));
}

// ---- Sails-alone solve with the built-in polars --------------------------

// A headsail ahead of and to windward of a mainsail, both close-hauled and
// built as for the first solve of a run (trailing legs leaving the sails at
// 0.58 of the chord, behind the control points; with the legs on the bound
// line the foot strip sits in the near field of its neighbours' legs and the
// solve often ends on a reversed-flow branch there): from the coupled
// solve's first guess and one sweep the 124 equations converge; the
// circulation of each sail is small at the head, peaks in the lower half and
// keeps one sign.
TEST(StripFlowSolve, TwoSailsWithTheBuiltInPolarsConverge) {
  Fixture fx(elliptic_test_sails::first_solve_sails());
  const StripFlowModel model = fx.model();
  WorkInducedVelocity induced = elliptic_test_sails::first_guess(*fx.sails);
  FlowState state;
  StripFlow flow;
  sweep_strip_flow(model, induced, state, flow);
  auto ws = std::make_unique<BroydenWorkspace<kStripFlowUnknowns>>();
  ASSERT_EQ(solve_strip_flow(model, 10.0, state, flow, *ws), SolveStatus::converged);
  double r[124];
  const Blocks b = blocks(state.x.data());
  compute_strip_flow_residual(model, b.wm, b.wj, b.um, b.uj, RangeSpan<double>(r, 124), flow);
  EXPECT_LT(max_abs(r, 124), 2e-7);
  for (const CirculationArray* g : {&flow.main_circ, &flow.jib_circ}) {
    int peak = 1;
    for (int i = 1; i <= 31; ++i) {
      EXPECT_GT((*g)(i), 0.0) << i;
      if ((*g)(i) > (*g)(peak)) peak = i;
    }
    EXPECT_GE(peak, 16);
    EXPECT_LT((*g)(1), 0.2 * (*g)(peak));
  }
}

TEST(StripFlow, ResidualAndSweepAllocateNothing) {
  Fixture fx(elliptic_test_sails::separate_sails(0.15));
  const StripFlowModel model = fx.model();
  double x[124] = {};
  double r[124];
  StripFlow flow;
  WorkInducedVelocity induced;
  FlowState state;
  const Blocks b = blocks(x);
  const long before = testing::heap_allocations();
  compute_strip_flow_residual(model, b.wm, b.wj, b.um, b.uj, RangeSpan<double>(r, 124), flow);
  sweep_strip_flow(model, induced, state, flow);
  EXPECT_EQ(testing::heap_allocations(), before);
}

}  // namespace
}  // namespace brevanto
