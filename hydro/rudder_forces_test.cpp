// Rudder forces: Helmbold's lifting-surface slope with the free-surface
// mirror, the cross-flow term, downwash of the keel and hull in its three
// regimes, the submerged root, stall, the dry rudder, the moments of a heeled
// centreline rudder, the mirror symmetry of canted twin blades, the depth of
// the rudder volume, and one call's cost.
#include "hydro/rudder_forces.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "hydro/appendage_cases.hpp"
#include "testing/allocation_counter.hpp"

namespace brevanto {
namespace {

using appendage_cases::kIdealSection;
using appendage_cases::kPi;
using appendage_cases::RudderCase;

// Helmbold's lift slope of a wing of aspect ratio A and section slope 2 pi.
double helmbold(double A) { return 2.0 * kPi * A / (2.0 + std::sqrt(A * A + 4.0)); }

// Lift of the rudder normal to its own inflow, recovered from the normal
// force and the drag along the boat (no wave drag in these cases).
double lift_of(const RudderCase& c, double beta) {
  return std::cos(beta) * c.rudder_state.rudder_normal_force - std::sin(beta) * c.rudder_state.rudder_drag;
}

TEST(RudderForces, LiftSlopeIsHelmboldsForTheFreeSurfaceMirrorAndItsSineLaw) {
  // Slow, the free surface mirrors the blade (twice the aspect ratio); from a
  // chord Froude number of 0.4 on, the factor 1.1 sin^3(0.2 pi/Fc) + 0.9
  // takes over, 2 at 0.4 itself.  The induced drag is CL^2/(pi A_e).
  struct Row {
    double froude, mirror;
  };
  const double s45 = std::sin(0.25 * kPi);
  const double s005 = std::sin(0.05 * kPi);
  const Row rows[] = {{0.2, 2.0},
                      {0.4 * (1.0 - 1e-12), 2.0},
                      {0.4, 2.0},
                      {0.8, 1.1 * s45 * s45 * s45 + 0.9},
                      {4.0, 1.1 * s005 * s005 * s005 + 0.9}};
  for (const Row& r : rows) {
    RudderCase c;
    c.set_chord_froude(r.froude);
    c.rudder.rudder_angle = 1e-4;
    c.run(kIdealSection);
    const double A = r.mirror * c.rudder_state.rudder_aspect;
    const double qa = c.hull.q_water * c.rudder_state.rudder_area;
    const double cl = c.rudder_state.rudder_normal_force / qa;
    EXPECT_NEAR(cl / 1e-4, helmbold(A), 1e-4 * helmbold(A)) << "Fc " << r.froude;
    EXPECT_NEAR(c.rudder_state.rudder_drag / qa, cl * cl / (kPi * A), 1e-12 * cl * cl) << "Fc " << r.froude;
    EXPECT_EQ(c.rudder_state.rudder_side_force, c.rudder_state.rudder_normal_force);
  }
}

TEST(RudderForces, CrossFlowTermSwitchesToItsExponentialAboveEffectiveAspectRatio1478662) {
  // CL = (C_dc |a| + slope) a; C_dc is (1.1035 - 0.6723 A) A + 1.5157 up to
  // A = 1.478662 and 5.1905 exp(-0.7639 A) above; the two meet there.
  struct Row {
    double effective_aspect, c_dc;
  };
  const double at = 1.478662;
  const Row rows[] = {{at, (1.1035 - 0.6723 * at) * at + 1.5157}, {6.0, 5.1905 * std::exp(-0.7639 * 6.0)}};
  EXPECT_NEAR(rows[0].c_dc, 5.1905 * std::exp(-0.7639 * at), 1e-5);
  const double alpha = 0.2;
  for (const Row& r : rows) {
    RudderCase c;
    c.rudder_state.rudder_aspect = r.effective_aspect / 2.0;  // mirrored
    c.rudder.rudder_angle = alpha;
    c.run(kIdealSection);
    const double cl = c.rudder_state.rudder_normal_force / (c.hull.q_water * c.rudder_state.rudder_area);
    EXPECT_NEAR((cl / alpha - helmbold(r.effective_aspect)) / alpha, r.c_dc, 1e-9) << r.effective_aspect;
  }
}

// A rudder behind a keel whose span-averaged induced angle is 0.02 and whose
// root lies 0.4 m under the water, at 5 degrees of leeway and 20 degrees of
// heel, with its centre of pressure d_k behind the keel's.
RudderCase behind_loaded_keel(double d_k, double lift_coef = 0.02, double root_depth = 0.4) {
  RudderCase c;
  c.set_attitude(0.35, 5.0 * kPi / 180.0);
  c.forces.pitch_angle = 0.01;
  c.downwash.keel_lift_coef = lift_coef;
  c.downwash.keel_root_depth = root_depth;
  c.downwash.hull_downwash_angle = c.att.Delta;
  c.layers.hull_depth = 0.6;
  c.foil_state.rudder_wake_span = 0.8;
  const double x_cp = c.rudder.rudder_x_le - 0.25 * c.rudder.rudder_chord_root;
  c.keel_state.keel_x_cp = x_cp + d_k;
  c.hull.x_max_section = x_cp + d_k + 0.5;
  c.rudder.rudder_angle = 0.0;
  c.run(kIdealSection);
  return c;
}

TEST(RudderForces, DownwashVanishesWithoutKeelLoadAndFarBehindTheKeel) {
  // Without leeway and keel load the rudder meets the flow at its geometric
  // angle (here the pitch angle seen through the heel plus the rudder angle):
  // the same lift as an upright rudder set to that angle.
  RudderCase still;
  still.set_attitude(0.3, 0.0);
  still.forces.pitch_angle = 0.05;
  still.rudder.rudder_angle = 0.01;
  still.layers.hull_depth = 0.6;
  still.foil_state.rudder_wake_span = 0.8;
  still.run(kIdealSection);
  const double beta0 = 0.05 * std::sin(0.3);
  RudderCase upright;
  upright.rudder.rudder_angle = 0.01 + beta0;
  upright.run(kIdealSection);
  // (the rotation by beta keeps cos^2 + sin^2 = 1 to within beta^4/12)
  EXPECT_NEAR(lift_of(still, beta0), upright.rudder_state.rudder_normal_force, 1e-8 * upright.rudder_state.rudder_normal_force);

  // Behind a loaded keel the downwash takes lift away near the keel and none
  // far behind it (the hull's part switched off by a dry keel root).
  const double beta = 5.0 * kPi / 180.0 * std::cos(0.35) + 0.01 * std::sin(0.35);
  const double free_lift = lift_of(behind_loaded_keel(300.0, 0.0, 0.0), beta);
  EXPECT_EQ(lift_of(behind_loaded_keel(300.0, 0.02, 0.0), beta), free_lift);
  const double free_normal = behind_loaded_keel(300.0, 0.0, 0.0).rudder_state.rudder_normal_force;
  const double keel_wake = behind_loaded_keel(4.5, 0.02, 0.0).rudder_state.rudder_normal_force;
  EXPECT_LT(keel_wake, 0.95 * free_normal);
  EXPECT_LT(behind_loaded_keel(4.5, 0.02, 0.4).rudder_state.rudder_normal_force, keel_wake);
}

TEST(RudderForces, KeelWakeRegimesJoinContinuously) {
  // The regime follows the keel wake's length scale E = 0.56 b/(pi CL_k)
  // against the distance d_k: one side of E = 0.8 d_k and the other of
  // E = 1.2 d_k take their own laws, linearly blended in between.
  const double E = 0.56 * 1.5 / (0.02 * kPi);
  for (const double d_k : {E / 0.8, E / 1.2}) {
    const double below = behind_loaded_keel(d_k * (1.0 - 1e-10)).rudder_state.rudder_normal_force;
    const double at = behind_loaded_keel(d_k).rudder_state.rudder_normal_force;
    const double above = behind_loaded_keel(d_k * (1.0 + 1e-10)).rudder_state.rudder_normal_force;
    EXPECT_NEAR(below, at, 1e-7 * std::fabs(at)) << d_k;
    EXPECT_NEAR(above, at, 1e-7 * std::fabs(at)) << d_k;
  }
  // In between, the blend is a different law from either end's.
  const double mid = behind_loaded_keel(E).rudder_state.rudder_normal_force;
  EXPECT_NE(mid, behind_loaded_keel(E / 0.8).rudder_state.rudder_normal_force);
}

// A centreline rudder whose root is 0.125 m under the water, with hull
// section area `hull_area` above it.
RudderCase submerged_root(double hull_area) {
  RudderCase c = behind_loaded_keel(6.0);
  c.rudder_state.rudder_root_gap = 0.125;
  c.rudder_state.rudder_span_wet = c.rudder.rudder_span + 0.125;
  c.rudder_state.rudder_hull_area = hull_area;
  c.rudder.rudder_angle = 0.02;
  c.hull.hull_side_force = 0.0;
  c.run(kIdealSection, 0.7, 0.01);
  return c;
}

TEST(RudderForces, SubmergedRootIsSmoothWhereTheHullEllipseIsAsDeepAsTheGap) {
  // r_e = 2 A_h/(pi g), the half-width of a half-ellipse of depth g with the
  // hull section's area, equals the gap g at A_h = pi g^2/2; the end-plate
  // factor r_e/(r_e - g) (...) stays finite and smooth there, and near it
  // free of the cancellation of its bracket (at A_h (1 +- 1e-9) that would
  // cost seven digits).  With g = 0.125 r_e comes out exactly g.
  const double g = 0.125;
  const double at_gap = 0.5 * kPi * g * g;
  const RudderCase at = submerged_root(at_gap);
  for (const double step : {-1e-9, 1e-9, -1e-4, 1e-4}) {
    const RudderCase near = submerged_root(at_gap * (1.0 + step));
    const double tol = 10.0 * std::fabs(step) * std::fabs(at.rudder_state.rudder_normal_force) + 1e-12;
    EXPECT_NEAR(near.rudder_state.rudder_normal_force, at.rudder_state.rudder_normal_force, tol) << step;
    EXPECT_NEAR(near.hull.hull_side_force, at.hull.hull_side_force, 10.0 * std::fabs(step) * at.hull.hull_side_force)
        << step;
  }
  EXPECT_GT(at.hull.hull_side_force, 0.0);  // the hull above the root carries lift over
  // A wide hull is a wall over the root: the factor tends to 1 as r_e grows,
  // and the carry-over to that of the rudder angle and the inflow alone.
  const RudderCase wide = submerged_root(1e6 * at_gap);
  const RudderCase wider = submerged_root(1e8 * at_gap);
  EXPECT_NEAR(wide.rudder_state.rudder_normal_force, wider.rudder_state.rudder_normal_force,
              1e-4 * std::fabs(wider.rudder_state.rudder_normal_force));
  // No hull section above a submerged root: nothing to carry lift over.
  const RudderCase bare = submerged_root(0.0);
  EXPECT_EQ(bare.hull.hull_side_force, 0.0);
  EXPECT_TRUE(std::isfinite(bare.rudder_state.rudder_normal_force));
}

TEST(RudderForces, StalledRudderTakesFlatPlateCoefficients) {
  // Above its CL limit the rudder has CL = 2.3 sin a cos a and a profile
  // drag of 2.1 sin^2 a, plus the induced drag of that lift.
  const double a = 0.3;
  RudderCase c;
  c.foils.rudder_cl_limit = 1.0;
  c.rudder.rudder_angle = a;
  c.run(foil_section_family(64));
  const double qa = c.hull.q_water * c.rudder_state.rudder_area;
  const double cl = 2.3 * std::sin(a) * std::cos(a);
  const double A = 2.0 * c.rudder_state.rudder_aspect;
  EXPECT_NEAR(c.rudder_state.rudder_normal_force, qa * cl, 1e-12 * qa);
  EXPECT_NEAR(c.rudder_state.rudder_drag, qa * (2.1 * std::sin(a) * std::sin(a) + cl * cl / (kPi * A)), 1e-12 * qa);
  // Below the limit the section's own drag and lift hold.
  c.foils.rudder_cl_limit = 10.0;
  c.run(foil_section_family(64));
  EXPECT_GT(c.rudder_state.rudder_normal_force, 1.5 * qa * cl);
}

TEST(RudderForces, RudderOutOfTheWaterHasNoForces) {
  RudderCase c = behind_loaded_keel(6.0);
  ASSERT_NE(c.rudder_state.rudder_normal_force, 0.0);
  c.rudder_state.rudder_chord_wl = 0.0;
  c.hull.hull_side_force = 17.0;
  c.run(kIdealSection);
  const RudderState& r = c.rudder_state;
  for (const double v : {r.rudder_drag, r.rudder_side_force, r.rudder_vertical_force, r.rudder_pitch_moment,
                         r.rudder_heel_moment, r.rudder_normal_force}) {
    EXPECT_EQ(v, 0.0);
  }
  EXPECT_EQ(c.hull.hull_side_force, 17.0);
  // A wet blade under a dry root carries nothing over onto the hull.
  RudderCase dry_root = behind_loaded_keel(6.0);
  dry_root.hull.hull_side_force = 17.0;
  dry_root.run(kIdealSection);
  EXPECT_EQ(dry_root.hull.hull_side_force, 17.0);
}

// Two equal blades canted 0.2 rad outward, their roots 0.1 m above the water
// (dry), 1 m immersed along the axis.
TwinRudder twin_pair() {
  TwinRudder t;
  for (int b = 1; b <= 2; ++b) {
    t.twin_span(b) = 1.0;
    t.twin_area(b) = 0.38;
    t.twin_aspect(b) = 2.5;
    t.twin_cp_span(b) = 0.45;
    t.twin_heel_lever(b) = 0.8;
    t.twin_chord_wl(b) = 0.4;
    t.twin_cp_y(b) = 0.6;
    t.twin_cp_offset(b) = 0.4;
    t.twin_volume(b) = 0.01;
  }
  return t;
}

// Twin rudders of 1.1 m span canted 0.2 rad, root thickness 12 %.
void set_twin_blades(RudderCase& c) {
  c.rudder.NRUDER = 2;
  c.rudder.rudder_span = 1.1;
  c.rudder.rudder_cant = 0.2;
  c.rudder.rudder_cos_cant = std::cos(0.2);
  c.rudder.rudder_tc_root = 0.12;
}

TEST(RudderForces, TwinBladesMirrorEachOtherUprightAndTheLeeBladeStandsVerticalAtItsCant) {
  RudderCase c;
  set_twin_blades(c);
  c.set_attitude(0.0, 0.05);
  const TwinRudder twin = twin_pair();
  TwinBladeForces lee, windward;
  compute_twin_rudder_forces(kIdealSection, twin, 1, c.blocks(), lee);
  compute_twin_rudder_forces(kIdealSection, twin, 2, c.blocks(), windward);
  EXPECT_EQ(c.rudder_state.rudder_root_gap, 1.0 - 1.1);  // left by the windward blade
  EXPECT_GT(lee.side, 0.0);
  EXPECT_DOUBLE_EQ(lee.side, windward.side);
  EXPECT_DOUBLE_EQ(lee.drag, windward.drag);
  EXPECT_DOUBLE_EQ(lee.heel, windward.heel);
  EXPECT_NE(lee.vert, 0.0);
  EXPECT_DOUBLE_EQ(lee.vert, -windward.vert);
  EXPECT_NE(lee.pitch, windward.pitch);

  // Heeled by its cant, the lee blade hangs straight down: no vertical force.
  c.set_attitude(0.2, 0.05);
  compute_twin_rudder_forces(kIdealSection, twin, 1, c.blocks(), lee);
  EXPECT_EQ(lee.vert, 0.0);
  EXPECT_GT(lee.side, 0.0);
  // A dry blade gives nothing but still leaves its root gap.
  TwinRudder dry = twin;
  dry.twin_chord_wl(2) = 0.0;
  dry.twin_span(2) = -0.3;
  compute_twin_rudder_forces(kIdealSection, dry, 2, c.blocks(), windward);
  EXPECT_EQ(windward.side, 0.0);
  EXPECT_EQ(windward.drag, 0.0);
  EXPECT_EQ(c.rudder_state.rudder_root_gap, -0.3 - 1.1);
}

// Heeled and crabbing, a centreline rudder with a swept centre of pressure
// well aft of the centre of gravity.  The blade's thickness at the root
// only makes its near-surface wave drag D_w: without it the drag along the
// boat is X and the normal force N; with it the drag grows by cos(leeway)
// D_w and the normal force by sin(leeway) D_w, and the heeling moment, side
// and vertical forces take that total N_t.  The pitching moment
// h_cp X cos(heel) - N sin(heel) (x_cp - lcg) has no wave-drag term.
TEST(RudderForces, CentrelineMomentsTakeTheNormalForceAtItsArmAndTheWaveDragInTheHeel) {
  auto heeled = [](double tc_root) {
    RudderCase c = behind_loaded_keel(6.0);
    c.rudder.rudder_angle = 0.03;
    c.rudder.rudder_tan_sweep = std::tan(0.1);
    c.rudder_state.rudder_cp_depth = 0.5;
    c.rudder.rudder_tc_root = tc_root;
    c.run(kIdealSection, 0.8);
    return c;
  };
  const RudderCase thin = heeled(0.0);
  const RudderCase thick = heeled(0.12);
  const RudderState& a = thin.rudder_state;
  const RudderState& b = thick.rudder_state;
  const BoatAttitude& att = thin.att;
  const double X = a.rudder_drag, N = a.rudder_normal_force;
  const double wave = (b.rudder_drag - X) / att.cos_leeway;
  ASSERT_GT(wave * att.sin_leeway, 1e-6 * std::fabs(N));

  const RudderData& r = thin.rudder;
  const double x_cp = r.rudder_x_le - 0.25 * r.rudder_chord_root - r.rudder_tan_sweep * 0.5;
  ASSERT_LT(x_cp - thin.pitch.lcg, -3.0);
  const double pitch = 0.8 * X * att.cos_heel - N * att.sin_heel * (x_cp - thin.pitch.lcg);
  const double n_t = N + wave * att.sin_leeway;
  const double tol = 1e-12 * std::fabs(N);
  EXPECT_NEAR(a.rudder_pitch_moment, pitch, tol * 5.0);
  EXPECT_NEAR(b.rudder_pitch_moment, pitch, tol * 5.0);
  EXPECT_NEAR(b.rudder_normal_force, n_t, tol);
  EXPECT_NEAR(b.rudder_heel_moment, 0.4 * r.rudder_tip_depth * n_t, tol);
  EXPECT_NEAR(b.rudder_side_force, att.cos_heel * n_t, tol);
  EXPECT_NEAR(b.rudder_vertical_force, att.sin_heel * n_t, tol);
}

// Upright, canted blades behind a loaded keel with the hull's downwash, a
// dynamic pitch and near-surface wave drag: at leeway -delta each blade does
// what its mirror image did at +delta (keel lift, hull downwash and leeway
// all change sign, the rudder angle is 0).  Side force and heeling moment
// change sign; drag, vertical force and pitching moment do not.
TEST(RudderForces, TwinBladesMirrorEachOtherAcrossTheCentrelineUpright) {
  auto blades = [](double leeway, TwinBladeForces& lee, TwinBladeForces& windward) {
    RudderCase c;
    set_twin_blades(c);
    c.rudder.rudder_angle = 0.0;
    c.set_attitude(0.0, leeway);
    c.forces.pitch_angle = 0.01;
    c.downwash.keel_lift_coef = leeway > 0.0 ? 0.02 : -0.02;
    c.downwash.keel_root_depth = 0.4;
    c.downwash.hull_downwash_angle = 0.5 * leeway;
    c.layers.hull_depth = 0.6;
    c.foil_state.rudder_wake_span = 0.8;
    c.keel_state.keel_x_cp = c.rudder.rudder_x_le + 4.0;
    c.hull.x_max_section = c.keel_state.keel_x_cp + 0.5;
    const TwinRudder twin = twin_pair();
    compute_twin_rudder_forces(kIdealSection, twin, 1, c.blocks(), lee);
    compute_twin_rudder_forces(kIdealSection, twin, 2, c.blocks(), windward);
  };
  TwinBladeForces lee_p, wind_p, lee_m, wind_m;
  blades(0.06, lee_p, wind_p);
  blades(-0.06, lee_m, wind_m);
  ASSERT_GT(lee_p.side, 0.0);
  EXPECT_GT(std::fabs(lee_p.side - wind_p.side), 1e-3 * lee_p.side);  // the blades see different downwash
  struct Pair {
    const char* what;
    const TwinBladeForces& plus;
    const TwinBladeForces& minus;
  };
  const Pair pairs[] = {{"lee blade at +delta, windward at -delta", lee_p, wind_m},
                        {"windward blade at +delta, lee at -delta", wind_p, lee_m}};
  for (const Pair& p : pairs) {
    const double tol = 1e-12 * std::fabs(p.plus.side);
    EXPECT_NEAR(p.minus.side, -p.plus.side, tol) << p.what;
    EXPECT_NEAR(p.minus.heel, -p.plus.heel, tol) << p.what;
    EXPECT_NEAR(p.minus.drag, p.plus.drag, tol) << p.what;
    EXPECT_NEAR(p.minus.vert, p.plus.vert, tol) << p.what;
    EXPECT_NEAR(p.minus.pitch, p.plus.pitch, 10.0 * tol) << p.what;
  }
}

TEST(RudderForces, DepthOfTheRudderVolumeForTheRightingMoment) {
  RudderData one;
  one.NRUDER = 1;
  RudderState wet;
  wet.rudder_span_wet = 1.3;
  EXPECT_EQ(rudder_volume_depth(one, wet, TwinRudder{}), 0.65);

  RudderData two;
  two.NRUDER = 2;
  two.rudder_cos_cant = std::cos(0.2);
  TwinRudder t = twin_pair();
  t.twin_volume(1) = 0.02;
  t.twin_volume(2) = 0.01;
  t.twin_span(2) = 0.7;
  EXPECT_DOUBLE_EQ(rudder_volume_depth(two, wet, t), 0.5 * std::cos(0.2) * (0.02 * 1.0 + 0.01 * 0.7) / 0.03);
  t.twin_volume(1) = t.twin_volume(2) = 0.0;
  EXPECT_EQ(rudder_volume_depth(two, wet, t), 0.0);
}

TEST(RudderForces, EqualStatesGiveEqualResultsWithoutAllocating) {
  RudderCase c = submerged_root(0.2);
  const RudderState first = c.rudder_state;
  const double hull_side = c.hull.hull_side_force;
  c.rudder.rudder_angle = -0.04;  // a different state in between
  c.run(foil_section_family(0), 0.7, 0.01);
  c.rudder.rudder_angle = 0.02;
  c.hull.hull_side_force = 0.0;
  const long before = testing::heap_allocations();
  compute_single_rudder_forces(kIdealSection, 0.7, 0.01, c.blocks());
  TwinBladeForces blade;
  compute_twin_rudder_forces(twin_pair(), 1, c.blocks(), blade);
  EXPECT_EQ(testing::heap_allocations(), before);
  c.rudder_state.rudder_root_gap = first.rudder_root_gap;  // rewritten by the twin blade
  const std::vector<double> a{first.rudder_drag, first.rudder_normal_force, first.rudder_side_force,
                              first.rudder_vertical_force, first.rudder_pitch_moment, first.rudder_heel_moment,
                              hull_side};
  const RudderState& r = c.rudder_state;
  const std::vector<double> b{r.rudder_drag, r.rudder_normal_force, r.rudder_side_force, r.rudder_vertical_force,
                              r.rudder_pitch_moment, r.rudder_heel_moment, c.hull.hull_side_force};
  EXPECT_EQ(a, b);
}

}  // namespace
}  // namespace brevanto
