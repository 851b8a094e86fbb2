// Keel and bulb forces: lifting-line truths of elliptic and rectangular keels
// on a mirror wall, the unloaded keel, the stalled keel, the aspect
// regression, the bulb's friction laws and the keel tip, the hull's share,
// the centres and moments of a heeled tapered keel from its strip sums, the
// failures, and one evaluation's cost.
#include "hydro/keel_forces.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "hydro/appendage_cases.hpp"
#include "testing/allocation_counter.hpp"
#include "textio/free_form.hpp"

namespace brevanto {
namespace {

using appendage_cases::HeeledKeelCase;
using appendage_cases::kIdealSection;
using appendage_cases::KeelCase;
using appendage_cases::kPi;

// Lift and drag coefficients of the keel in the axes of the oncoming flow,
// which meets the keel at the angle alpha, on the keel's side area.
struct FlowAxes {
  double cl, cd;
};
FlowAxes flow_axes(const KeelCase& c, double alpha) {
  const double side = c.keel_state.keel_side_force;
  const double drag = c.keel_state.keel_drag;
  const double qa = c.hull.q_water * c.area();
  return {(side * std::cos(alpha) - drag * std::sin(alpha)) / qa, (drag * std::cos(alpha) + side * std::sin(alpha)) / qa};
}

// The eight-strip rule of the keel: strips at the span fractions sin t,
// t = (k - 1) pi/16, weights cos t (half at the root), scaled by 1.0032 so
// that a uniform load integrates to 1; an elliptic load, which the plain
// rule integrates exactly, comes out 0.32 % high.
constexpr double kStripRuleScale = 1.0032;

// Centre of a spanwise load f(eta) (fraction of the span) by that rule.
template <class Load>
double strip_rule_centre(Load f) {
  double load = 0.0, moment = 0.0;
  for (int k = 1; k <= 8; ++k) {
    const double t = (k - 1) * kPi / 16.0;
    const double w = k == 1 ? 0.5 : std::cos(t);
    load += w * f(std::sin(t));
    moment += w * f(std::sin(t)) * std::sin(t);
  }
  return moment / load;
}

TEST(KeelForces, EllipticKeelOnTheSurfaceMirrorMeetsLiftingLineTheory) {
  // The free surface doubles the span: the lift slope tends to Prandtl's
  // 2 pi A/(A + 2) of the doubled aspect ratio A (the section slope of a
  // finite wing falls below 2 pi by about 1.25/A^2 of itself), the induced
  // drag is CL^2/(pi A) and the centre of pressure of the elliptic load lies
  // at 4/(3 pi) of the span (0.4203 by the strip rule).
  const double alpha = 0.03;
  const double centre = strip_rule_centre([](double eta) { return std::sqrt(1.0 - eta * eta); });
  EXPECT_NEAR(centre, 4.0 / (3.0 * kPi), 5e-3);
  for (const double A : {6.0, 12.0, 24.0}) {
    const double root_chord = 0.6;
    KeelCase c(0.25 * kPi * root_chord * A / 2.0, root_chord, true);
    c.set_attitude(0.0, alpha);
    ASSERT_EQ(c.run(kIdealSection), KeelForceStatus::ok) << A;
    const FlowAxes f = flow_axes(c, alpha);
    const double prandtl = 2.0 * kPi * A / (A + 2.0);
    EXPECT_NEAR(f.cl / alpha, prandtl, 1.5 / (A * A) * prandtl) << "A " << A;
    EXPECT_NEAR(f.cd * kStripRuleScale, f.cl * f.cl / (kPi * A), 1e-3 * f.cd) << "A " << A;
    EXPECT_NEAR(c.keel_state.keel_cp_depth / c.keel_state.keel_span, centre, 1e-6) << "A " << A;
    EXPECT_NEAR(c.downwash.keel_aspect_factor, A, 1e-12 * A);
    // The elliptic load has one lift coefficient along the span; on a wall
    // with no section to speak of the root carries it over whole (times half
    // the aspect multiplier 2 of the mirror image).
    EXPECT_NEAR(c.foil_state.keel_root_cl, f.cl / kStripRuleScale, 2e-3 * f.cl) << "A " << A;
  }
}

// Glauert's solution of the lifting line for an untwisted rectangular wing of
// aspect ratio A (sections of slope 2 pi): odd sine terms at collocation
// angles, giving the spanwise centre of one half's load (fraction of the
// semi-span, by the keel's strip rule) and the span efficiency.
struct GlauertWing {
  double cp_fraction, efficiency;
};
GlauertWing glauert_rectangular(double A) {
  constexpr int n = 24;  // odd terms 1, 3, ..., 2n - 1
  const double mu = 2.0 * kPi / (4.0 * A);  // a0 c/(4 b) with b/c = A
  std::vector<double> m(n * n), rhs(n);
  for (int i = 0; i < n; ++i) {
    const double th = (i + 0.5) * kPi / (2.0 * n);
    for (int j = 0; j < n; ++j) {
      const int k = 2 * j + 1;
      m[i * n + j] = std::sin(k * th) * (mu * k + std::sin(th));
    }
    rhs[i] = mu * std::sin(th);
  }
  for (int p = 0; p < n; ++p) {  // Gauss elimination, diagonally dominant enough
    for (int i = p + 1; i < n; ++i) {
      const double f = m[i * n + p] / m[p * n + p];
      for (int j = p; j < n; ++j) m[i * n + j] -= f * m[p * n + j];
      rhs[i] -= f * rhs[p];
    }
  }
  std::vector<double> a(n);
  for (int i = n - 1; i >= 0; --i) {
    double s = rhs[i];
    for (int j = i + 1; j < n; ++j) s -= m[i * n + j] * a[j];
    a[i] = s / m[i * n + i];
  }
  // The load sum_k A_k sin(k th) at the span fraction eta = cos th, taken
  // through the eight-strip rule of the keel (strips at eta = sin t).
  double load = 0.0, moment = 0.0, delta = 0.0;
  for (int k = 1; k <= 8; ++k) {
    const double t = (k - 1) * kPi / 16.0;
    double g = 0.0;
    for (int j = 0; j < n; ++j) g += a[j] * std::sin((2 * j + 1) * (kPi / 2.0 - t));
    const double w = k == 1 ? 0.5 : std::cos(t);
    load += w * g;
    moment += w * g * std::sin(t);
  }
  for (int j = 1; j < n; ++j) delta += (2 * j + 1) * a[j] * a[j] / (a[0] * a[0]);
  return {moment / load, 1.0 / (1.0 + delta)};
}

TEST(KeelForces, RectangularKeelHasGlauertsLoadShape) {
  // A rectangular planform loads its tip more than an elliptic one: the
  // centre of pressure moves out from 4/(3 pi) and the span efficiency
  // drops below 1, as Glauert's series solution gives them.
  const double alpha = 0.03;
  for (const double A : {4.0, 8.0}) {
    KeelCase c(0.6 * A / 2.0, 0.6, false);
    c.set_attitude(0.0, alpha);
    ASSERT_EQ(c.run(kIdealSection), KeelForceStatus::ok);
    const FlowAxes f = flow_axes(c, alpha);
    const GlauertWing g = glauert_rectangular(A);
    EXPECT_GT(g.cp_fraction, strip_rule_centre([](double eta) { return std::sqrt(1.0 - eta * eta); }) + 0.01);
    EXPECT_NEAR(c.keel_state.keel_cp_depth / c.keel_state.keel_span, g.cp_fraction, 1e-3) << "A " << A;
    EXPECT_NEAR(f.cl * f.cl / (kPi * A * f.cd), kStripRuleScale * g.efficiency, 4e-3) << "A " << A;
  }
}

TEST(KeelForces, AspectMultiplierFollowsItsFroudeRegressionWithinItsBand) {
  struct Row {
    double fn, tc_over_lwl, multiplier;
  };
  const Row rows[] = {
      {0.10, 0.05, 2.087765},  // held at Fn 0.15
      {0.15, 0.05, 2.087765},
      {0.30, 0.00, 2.14804},
      {0.30, 0.04, 1.928448},
      {0.45, 0.05, 2.282855},
      {0.60, 0.05, 2.282855},  // held at Fn 0.45
  };
  for (const Row& r : rows) {
    HeeledKeelCase c;
    c.boat.froude_number = r.fn;
    c.hull.tc_heeled = r.tc_over_lwl * c.hull.lwl_heeled;
    ASSERT_EQ(c.run(kIdealSection), KeelForceStatus::ok);
    EXPECT_NEAR(c.keel_state.keel_aspect_multiplier, r.multiplier, 1e-12) << "Fn " << r.fn;
    EXPECT_NEAR(c.downwash.keel_aspect_factor, r.multiplier * c.keel_state.keel_span / c.keel.keel_mean_chord, 1e-12);
  }
}

TEST(KeelForces, KeelCarriesLiftOnlyWhenKeelAngleAndHullFlowAngleBothExceedTheThreshold) {
  // Unloaded, the keel gives drag only, its centre of pressure at half span,
  // and reads nothing of the strip factors left from an earlier solve.
  struct Row {
    const char* name;
    double delta, flow_angle, pitch;
    bool loaded;
  };
  const Row rows[] = {
      {"no leeway", 0.0, 0.0, 0.0, false},
      {"keel angle at the threshold", 1e-5, 0.02, 0.0, false},
      {"hull flow angle cancelled", 0.02, -0.02, 0.0, false},
      {"leeway", 0.02, 0.0, 0.0, true},
      {"pitch of the heeled keel", 0.0, 0.02, 0.01, true},
  };
  for (const Row& r : rows) {
    HeeledKeelCase c;
    c.set_attitude(c.att.Phi, r.delta);
    c.hull.heeled_flow_angle = r.flow_angle;
    c.forces.pitch_angle = r.pitch;
    c.hull_geom.keel_hull_geom(8) = -7.0;
    for (int k = 1; k <= 8; ++k) {  // left by an earlier solve; never read unloaded
      c.factors.strip_stretch(k) = 7.0;
      c.factors.strip_cl_keel(k) = c.factors.strip_cl_hull(k) = 1e300;
      c.factors.strip_induced_keel(k) = c.factors.strip_induced_hull(k) = 1e300;
      c.factors.strip_angle_factor(k) = 1e300;
    }
    ASSERT_EQ(c.run(foil_section_family(63)), KeelForceStatus::ok) << r.name;
    EXPECT_EQ(c.hull_geom.keel_hull_geom(8), 1.5) << r.name;
    EXPECT_EQ(c.factors.strip_stretch(1) != 7.0, r.loaded) << r.name;
    if (r.loaded) {
      EXPECT_GT(std::fabs(c.keel_state.keel_side_force), 1.0) << r.name;
      continue;
    }
    EXPECT_EQ(c.keel_state.keel_side_force, 0.0) << r.name;
    EXPECT_GT(c.keel_state.keel_drag, 0.0) << r.name;
    EXPECT_EQ(c.keel_state.keel_cp_depth, 0.5 * c.keel_state.keel_span) << r.name;
    EXPECT_EQ(c.downwash.keel_lift_coef, 0.0) << r.name;
    EXPECT_EQ(c.foil_state.keel_root_cl, 0.0) << r.name;
  }
}

TEST(KeelForces, StalledKeelTakesFlatPlateCoefficientsOfTheKeelAngle) {
  // With no CLmax every strip is stalled: CL = 2.3 gamma sigma, CD = 2.1
  // sigma^2 of the keel angle a (sigma = a - a^3/6, gamma = 1 - a^2/2), not of
  // the strips' smaller effective angle.  On the elliptic keel all strips
  // share one effective angle, so the resultant keeps the magnitude of these
  // coefficients whatever the rotation into boat axes.
  const double a = 0.3;
  KeelCase c(0.25 * kPi * 0.6 * 3.0, 0.6, true);
  c.set_attitude(0.0, a);
  for (int k = 1; k <= 8; ++k) c.foils.keel_cl_max(k) = 0.0;
  ASSERT_EQ(c.run(kIdealSection), KeelForceStatus::ok);
  const double sig = a - a * a * a / 6.0;
  const double gam = 1.0 - a * a / 2.0;
  const double coefficient = std::hypot(2.1 * sig * sig, 2.3 * gam * sig);
  const double resultant = std::hypot(c.keel_state.keel_side_force, c.keel_state.keel_drag) / (c.hull.q_water * c.area());
  EXPECT_NEAR(resultant, kStripRuleScale * coefficient, 1e-3 * coefficient);
}

TEST(KeelForces, BulbFrictionFollowsItsThreeLawsAndATiplessKeelTakesCrossFlow) {
  // Friction of the bulb: Blasius's laminar 1.328/sqrt(Re) up to Re 215000,
  // then the transitional and the turbulent law, times Hoerner's form factor
  // 1 + 1.5 (d/l)^1.5 + 7 (d/l)^3.
  struct Row {
    double re, cf;
  };
  const Row rows[] = {
      {1e5, 1.328 / std::sqrt(1e5)},
      {215000.0, 1.328 / std::sqrt(215000.0)},
      {215000.0 * (1.0 + 1e-12), 0.00714 / std::pow(215000.0, 0.15) + 0.001745},
      {8e7, 0.00714 / std::pow(8e7, 0.15) + 0.001745},
      {1e9, 0.549 / std::pow(9.0 + 0.09, 2.6457)},
  };
  const double d_over_l = 0.2;
  const double form = 1.0 + 1.5 * std::pow(d_over_l, 1.5) + 7.0 * d_over_l * d_over_l * d_over_l;
  for (const Row& r : rows) {
    HeeledKeelCase c;
    c.bulb.bulb_d_over_l = d_over_l;
    c.hull.re_per_m = r.re / c.bulb.bulb_length;
    c.keel_state.keel_waterline_z = 0.05;
    ASSERT_EQ(c.run(kIdealSection), KeelForceStatus::ok);
    const double drag = c.bulb.bulb_wetted_area * c.hull.q_water * form * r.cf;
    EXPECT_NEAR(c.bulb_state.bulb_drag, drag, 1e-9 * drag) << "Re " << r.re;
    EXPECT_NEAR(c.bulb_state.bulb_pitch_moment, drag * (c.bulb.bulb_depth - 0.05) * c.att.cos_heel, 1e-9 * drag);
    EXPECT_EQ(c.bulb_state.tip_crossflow_force, 0.0);
    EXPECT_EQ(c.bulb_state.tip_crossflow_vertical, 0.0);
  }

  // Without a bulb the keel tip carries q (sin(leeway) sin(heel))^2 t/c c^2
  // times the section-area factor across the flow, and its vertical part
  // enters the keel's pitching moment.
  HeeledKeelCase with_bulb;
  with_bulb.bulb.bulb_dim1 = 0.0;  // no end plate from the bulb either way
  ASSERT_EQ(with_bulb.run(kIdealSection), KeelForceStatus::ok);
  HeeledKeelCase tipless;
  tipless.bulb = BulbData{};
  ASSERT_EQ(tipless.run(kIdealSection), KeelForceStatus::ok);
  const KeelData& k = tipless.keel;
  const double cross = tipless.att.sin_leeway * tipless.att.sin_heel;
  const double force = tipless.hull.q_water * cross * cross * k.keel_tc(8) * k.keel_value2 * k.keel_chord(8) * k.keel_chord(8);
  EXPECT_NEAR(tipless.bulb_state.tip_crossflow_force, force, 1e-12 * force);
  EXPECT_NEAR(tipless.bulb_state.tip_crossflow_vertical, force * tipless.att.cos_heel, 1e-12 * force);
  EXPECT_EQ(tipless.bulb_state.bulb_drag, 0.0);
  EXPECT_EQ(tipless.bulb_state.bulb_pitch_moment, 0.0);
  EXPECT_NEAR(with_bulb.keel_state.keel_pitch_moment - tipless.keel_state.keel_pitch_moment,
              force * tipless.att.cos_heel * (k.keel_x_mid - tipless.pitch.lcg), 1e-9 * force);
  EXPECT_EQ(with_bulb.keel_state.keel_side_force, tipless.keel_state.keel_side_force);
}

TEST(KeelForces, JunctionDragAndHullShareOfDynamicLiftAndViscousDrag) {
  HeeledKeelCase base;
  ASSERT_EQ(base.run(kIdealSection), KeelForceStatus::ok);
  const double q = base.hull.q_water;

  // The junction drag 0.95 q c (t/c + flow angle) u^2 s counts for a positive
  // boundary-layer thickness s only; the root strip's side-force loss
  // q S_1 c s takes s as it comes.
  const double u = 1.1;
  HeeledKeelCase thick;
  ASSERT_EQ(thick.run(kIdealSection, u, 0.02), KeelForceStatus::ok);
  const double c1 = base.keel.keel_chord(1);
  const double junction = 0.95 * q * c1 * (base.keel.keel_tc(1) + base.hull.heeled_flow_angle) * u * u * 0.02;
  EXPECT_NEAR(thick.keel_state.keel_drag - base.keel_state.keel_drag, junction, 1e-9 * junction);
  HeeledKeelCase negative;
  ASSERT_EQ(negative.run(kIdealSection, u, -0.02), KeelForceStatus::ok);
  EXPECT_EQ(negative.keel_state.keel_drag, base.keel_state.keel_drag);
  EXPECT_NEAR(negative.keel_state.keel_side_force - base.keel_state.keel_side_force,
              base.keel_state.keel_side_force - thick.keel_state.keel_side_force, 1e-9 * std::fabs(base.keel_state.keel_side_force));
  EXPECT_LT(thick.keel_state.keel_side_force, base.keel_state.keel_side_force);

  // The hull's own lift from the keel root's depth and its lateral area, both
  // scaled by the case's keel parameter: G = 0.5 q pi d^2 m k beta with the
  // root depth d, aspect multiplier m, parameter k and hull flow angle beta,
  // counted half below a heel of 0.35 rad in its leeway terms.
  for (const double heel : {0.3, 0.4}) {
    HeeledKeelCase with, plain;
    with.set_attitude(heel, with.att.Delta);
    plain.set_attitude(heel, with.att.Delta);
    plain.foils.keel_case_param = 0.0;
    ASSERT_EQ(with.run(kIdealSection), KeelForceStatus::ok);
    ASSERT_EQ(plain.run(kIdealSection), KeelForceStatus::ok);
    const BoatAttitude& att = with.att;
    const double f_h = heel < 0.35 ? 0.5 : 1.0;
    const double beta = att.Delta + with.hull.heeled_flow_angle;
    const double d = with.downwash.keel_root_depth;
    const double G = 0.5 * q * kPi * d * d * with.keel_state.keel_aspect_multiplier * beta;
    EXPECT_NEAR(d, (with.keel.keel_z_le - with.boat.Z_trim) * att.cos_heel, 1e-15);
    EXPECT_NEAR(with.hull.hull_side_force - plain.hull.hull_side_force,
                q * with.hull.lateral_area * beta * beta + att.cos_leeway * G + att.sin_leeway * att.Delta * f_h * G,
                1e-9 * G);
    EXPECT_NEAR(with.hull.hull_drag - plain.hull.hull_drag, att.cos_leeway * att.Delta * f_h * G - att.sin_leeway * G,
                1e-9 * G);
    EXPECT_EQ(with.downwash.hull_downwash_angle, att.Delta * f_h);
  }

  // Dynamic lift q Aw a^2 of a positive pitch angle a only, its drag a times
  // that; the canoe body's viscous drag along the hull and its side
  // component across the heeled flow.
  struct Row {
    double a, r_viscous;
  };
  for (const Row r : {Row{-0.02, 0.0}, Row{0.02, 0.0}, Row{0.0, 150.0}}) {
    HeeledKeelCase c;
    c.hull.r_viscous_cb = r.r_viscous;
    ASSERT_EQ(c.run(kIdealSection, 1.0, 0.0, r.a), KeelForceStatus::ok);
    const double a_plus = std::max(r.a, 0.0);
    const double lift = q * c.hull.aw_heeled * a_plus * a_plus;
    EXPECT_EQ(c.pitch.hull_lift, lift);
    EXPECT_NEAR(c.hull.hull_drag - base.hull.hull_drag, lift * a_plus + r.r_viscous, 1e-9 * (1.0 + r.r_viscous));
    EXPECT_NEAR(c.hull.hull_side_force - base.hull.hull_side_force, -r.r_viscous * c.hull.heeled_flow_angle, 1e-9);
    EXPECT_NEAR(c.hull.hull_heel_moment,
                0.4 * c.upright.z_keel_deep * c.hull.hull_side_force * c.att.cos_heel, 1e-12 * c.hull.hull_side_force);
  }
}

// The heeled, tapered keel with a bulb, a dynamic pitch that makes the keel
// angle differ from the leeway, a hull boundary layer at the root, and arms
// to the centre of gravity both ways: its totals, centres and moments from
// the strip sums of the lifting-line factors it was given.  With the ideal
// section (lift factor 1/kappa, no profile drag) and the neutral span
// correction, a strip's lift coefficient is
//   CL = C0/kappa (1 + (c_mean/c_k)(4/pi) eta_k (E - 1)),
// E the end-plate factor of the bulb; rotated by the strip's effective
// angle alpha it gives drag -CL sigma and side force CL gamma
// (sigma = alpha - alpha^3/6, gamma = 1 - alpha^2/2).
TEST(KeelForces, HeeledTaperedKeelCentresAndMomentsFromItsStripSums) {
  HeeledKeelCase c;
  c.forces.pitch_angle = 0.02;
  c.keel_state.keel_waterline_z = 0.05;
  c.keel_state.keel_x_cp = 0.0;
  const double u = 1.1, s = 0.02;
  ASSERT_EQ(c.run(kIdealSection, u, s), KeelForceStatus::ok);
  const KeelData& k = c.keel;
  const KeelState& ks = c.keel_state;
  const KeelStripFactors& f = c.factors;
  const KeelStripGrid& g = c.grid;
  const BoatAttitude& att = c.att;
  const double q = c.hull.q_water, b = ks.keel_span, pitch = c.forces.pitch_angle;
  ASSERT_NE(k.keel_chord(1), k.keel_chord(8));

  // End plate of the bulb.
  const double a_p = pitch * att.tan_heel + att.Delta;
  const double beta = att.Delta + c.hull.heeled_flow_angle;
  const double A = ks.keel_aspect_multiplier * b / k.keel_mean_chord;
  const double e = std::max(std::max(k.keel_chord(8) * k.keel_tc(8) - k.keel_chord(6) * k.keel_tc(6), 0.0),
                            c.bulb.bulb_dim1);
  const double r = e / (ks.keel_aspect_multiplier * b) + 0.5 * (std::fabs(a_p) * k.keel_chord(8) / k.keel_mean_chord) / A;
  const double poly = (((1.5171 * r - 3.5239) * r + 3.3463) * r - 1.9266) * r + 1.0;
  const double w = 2.0 * c.foils.keel_lift_factor * std::cos(k.keel_angle - pitch * att.cos_heel) / A;
  const double E = (w + std::sqrt(w * w + 1.0)) / (w * poly + std::sqrt(w * poly * w * poly + 1.0));
  ASSERT_GT(std::fabs(E - 1.0), 0.01);

  // Strip sums, root strip kept.
  double sum_d = 0, sum_s = 0, sum_dz = 0, sum_sz = 0, cl_1 = 0, s_1 = 0, sig_1 = 0, gam_1 = 0;
  for (int i = 1; i <= 8; ++i) {
    const double induced = f.strip_induced_keel(i) * a_p + f.strip_induced_hull(i) * beta;
    const double alpha = f.strip_angle_factor(i) * (a_p + (f.strip_stretch(i) - 1.0) * beta) - induced;
    const double c0 = f.strip_cl_keel(i) * a_p + f.strip_cl_hull(i) * beta;
    const double cl = c0 / c.foils.keel_re_factor(i) *
                      (1.0 + (k.keel_mean_chord / k.keel_chord(i)) * (4.0 / kPi) * g.strip_eta(i) * (E - 1.0));
    ASSERT_LT(std::fabs(cl), c.foils.keel_cl_max(i));
    const double sig = alpha - alpha * alpha * alpha / 6.0, gam = 1.0 - alpha * alpha / 2.0;
    const double wk = k.keel_chord(i) * g.strip_weight(i);
    sum_d += -cl * sig * wk;
    sum_s += cl * gam * wk;
    sum_dz += g.strip_theta(i) * wk * -cl * sig;
    sum_sz += g.strip_theta(i) * wk * cl * gam;
    if (i == 1) cl_1 = cl, s_1 = cl * gam, sig_1 = sig, gam_1 = gam;
  }
  const double F = 0.0625 * 1.0032 * kPi;
  const double z_drag = std::clamp(sum_dz / sum_d, 0.0, 0.8) * b;
  const double cp_depth = std::clamp(sum_sz / sum_s, 0.0, 0.8) * b;
  ASSERT_GT(cp_depth, 0.1 * b);
  ASSERT_LT(cp_depth, 0.8 * b);
  ASSERT_GT(z_drag, 0.0);

  const double c1 = k.keel_chord(1);
  const double side = q * (b * F * sum_s - s_1 * c1 * s);
  const double junction = 0.95 * q * c1 * (k.keel_tc(1) + c.hull.heeled_flow_angle) * u * u * s;
  const double drag = q * b * F * sum_d + junction;
  const double x_cp = k.keel_x_le - 0.25 * c1 - cp_depth * k.keel_tan_sweep;
  const double vertical = att.sin_heel * side;
  const double z_deep = c.upright.z_keel_deep;
  ASSERT_GT(std::fabs(x_cp - c.pitch.lcg), 0.3);
  auto rel = [](double v) { return 1e-10 * std::fabs(v); };
  EXPECT_NEAR(ks.keel_cp_depth, cp_depth, rel(cp_depth));
  EXPECT_NEAR(ks.keel_side_force, side, rel(side));
  EXPECT_NEAR(ks.keel_drag, drag, rel(drag));
  EXPECT_NEAR(ks.keel_x_cp, x_cp, rel(x_cp));
  EXPECT_NEAR(ks.keel_vertical_force, vertical, rel(vertical));
  EXPECT_NEAR(ks.keel_heel_moment, side * (cp_depth + z_deep), rel(side));
  const double pitch_moment =
      drag * att.cos_heel * (z_deep - ks.keel_waterline_z + z_drag) - vertical * (x_cp - c.pitch.lcg);
  EXPECT_NEAR(ks.keel_pitch_moment, pitch_moment, rel(side));

  // The root strip's lift carried onto the hull, and its side and drag there.
  const double t = 2.0 * (beta * f.strip_induced_hull(1) / c.hull_geom.keel_hull_geom(8) + a_p * f.strip_induced_keel(1)) /
                   f.strip_stretch(1);
  const double rt = 4.0 * f.keel_mapped_radius * t;
  const double t_reduced = std::fabs(rt) > std::fabs(cl_1) ? 0.0 : cl_1 - rt;
  const double root_cl = 0.5 * ks.keel_aspect_multiplier * (cl_1 + (kPi / 4.0) * (t_reduced - cl_1));
  EXPECT_NEAR(c.foil_state.keel_root_cl, root_cl, rel(root_cl));
  const double H = root_cl * q * c1 * c.hull_geom.keel_hull_geom(7);
  const double f_h = att.Phi < 0.35 ? 0.5 : 1.0;
  const double d = c.downwash.keel_root_depth;
  const double G = 0.5 * q * kPi * d * d * ks.keel_aspect_multiplier * c.foils.keel_case_param * beta;
  const double hull_side = att.sin_leeway * att.Delta * f_h * G +
                           q * c.hull.lateral_area * c.foils.keel_case_param * std::fabs(beta) * beta +
                           att.cos_leeway * G + (sig_1 * sig_1 * H * f_h + gam_1 * H);
  const double hull_drag = att.cos_leeway * att.Delta * f_h * G - att.sin_leeway * G + (gam_1 * sig_1 * H * f_h - sig_1 * H);
  EXPECT_GT(std::fabs(H), 1.0);
  EXPECT_NEAR(c.hull.hull_side_force, hull_side, rel(hull_side));
  EXPECT_NEAR(c.hull.hull_drag, hull_drag, rel(G));
}

TEST(KeelForces, KeelWithoutEffectiveSpanOrWithoutSectionFailsWithItsOwnStatus) {
  struct Row {
    const char* name;
    double span;
    double tc_over_lwl;
    int geom_entry;  // keel_hull_geom entry changed, 0 for none
    double geom_value;
    KeelForceStatus status;
    bool record;
  };
  const Row rows[] = {
      {"zero span", 0.0, 0.05, 0, 0.0, KeelForceStatus::no_effective_span, true},
      {"root out of the water", -0.1, 0.05, 0, 0.0, KeelForceStatus::no_effective_span, false},
      {"negative aspect regression", 1.5, 0.3, 0, 0.0, KeelForceStatus::no_effective_span, false},
      {"no immersed area at the keel", 1.5, 0.05, 6, 0.0, KeelForceStatus::undefined_section, false},
      {"no depth below the surface", 1.5, 0.05, 10, -3.0, KeelForceStatus::undefined_section, false},
  };
  for (const Row& r : rows) {
    HeeledKeelCase c;
    c.boat.froude_number = 0.15;
    c.keel_state.keel_span = r.span;
    c.hull.tc_heeled = r.tc_over_lwl * c.hull.lwl_heeled;
    if (r.geom_entry != 0) c.hull_geom.keel_hull_geom(r.geom_entry) = r.geom_value;
    c.keel_state.keel_side_force = 12345.0;
    EXPECT_EQ(c.run(foil_section_family(63)), r.status) << r.name;
    EXPECT_EQ(c.keel_state.keel_side_force, 12345.0) << r.name;
    EXPECT_EQ(c.downwash.keel_aspect_factor, c.keel_state.keel_aspect_multiplier * r.span / c.keel.keel_mean_chord);
    EXPECT_EQ(c.console_out.str(), r.record ? textio::format_list(0.0, 0.0) : "") << r.name;
  }
  // The upright keel takes its section depth from the keel point itself.
  KeelCase upright(1.0, 0.6, false);
  upright.set_attitude(0.0, 0.05);
  upright.hull_geom.keel_hull_geom(5) = -0.01;
  EXPECT_EQ(upright.run(kIdealSection), KeelForceStatus::undefined_section);
}

// The results of one keel evaluation.
std::vector<double> keel_results(const KeelCase& c) {
  const KeelState& k = c.keel_state;
  return {k.keel_aspect_multiplier,       k.keel_side_force,         k.keel_drag,
          k.keel_x_cp,                    k.keel_cp_depth,           k.keel_vertical_force,
          k.keel_pitch_moment,            k.keel_heel_moment,        c.bulb_state.bulb_drag,
          c.bulb_state.bulb_pitch_moment,       c.bulb_state.tip_crossflow_force, c.bulb_state.tip_crossflow_vertical,
          c.hull.hull_drag,               c.hull.hull_side_force,    c.hull.hull_heel_moment,
          c.pitch.hull_lift,              c.foil_state.keel_root_cl,     c.downwash.keel_aspect_factor,
          c.downwash.hull_downwash_angle, c.downwash.keel_root_depth, c.downwash.keel_lift_coef};
}

TEST(KeelForces, EqualStatesGiveEqualResultsWithoutAllocating) {
  HeeledKeelCase c;
  c.hull.r_viscous_cb = 80.0;
  const FoilSectionFamily& family = foil_section_family(c.keel.KSTYPE);
  ASSERT_EQ(c.run(family, 1.05, 0.01, 0.004), KeelForceStatus::ok);
  const std::vector<double> first = keel_results(c);
  const BoatAttitude state = c.att;

  c.set_attitude(0.1, 0.07);  // a different state in between
  ASSERT_EQ(c.run(family), KeelForceStatus::ok);
  c.att = state;
  const long before = testing::heap_allocations();
  const KeelForceStatus st = compute_keel_forces(1.05, 0.01, 0.004, c.blocks(), c.units);
  EXPECT_EQ(testing::heap_allocations(), before);
  ASSERT_EQ(st, KeelForceStatus::ok);
  EXPECT_EQ(keel_results(c), first);
}

}  // namespace
}  // namespace brevanto
