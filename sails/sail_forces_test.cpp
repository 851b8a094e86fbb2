// Sail force model: the end-plate fit and its aspect-ratio limit, mast
// windage, and the force pass on hand-made sails (Kutta-Joukowski
// consistency of circulations and strip forces, reversed flow, slot terms,
// the heeling-moment floor, no allocation, no memory between calls), and
// each sail's own forces after a pass.
#include "sails/sail_forces.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>

#include "numerics/rational_spline.hpp"
#include "sails/built_polars_for_tests.hpp"
#include "sails/elliptic_test_sails.hpp"
#include "sails/induced_velocities.hpp"
#include "sails/polar_lookup.hpp"
#include "state/run_state.hpp"
#include "testing/allocation_counter.hpp"

namespace brevanto {
namespace {

using elliptic_test_sails::kPi;
constexpr double kDeg = kPi / 180.0;

// ---- End-plate fit and force -----------------------------------------------

double fit(double ar) { return ((0.13002 - 0.0072605 * ar) * ar - 0.00073703) * ar + 1.0; }

// The fit rises from 1 to its peak at AR = 11.94 (zero slope there) and
// would fall through zero near 18.3; beyond the peak it is held.
TEST(EndPlateFit, RisesToItsPeakAndIsHeldBeyond) {
  const double peak = kEndPlateFitPeakAspectRatio;
  const double slope = (-3.0 * 0.0072605 * peak + 2.0 * 0.13002) * peak - 0.00073703;
  EXPECT_NEAR(slope, 0.0, 1e-14);
  EXPECT_EQ(end_plate_fit(0.0), 1.0);
  EXPECT_EQ(end_plate_fit(6.0), fit(6.0));
  EXPECT_EQ(end_plate_fit(peak), fit(peak));
  EXPECT_NEAR(fit(peak), 7.16843, 1e-5);
  for (double ar : {12.5, 18.3, 18.4, 40.0}) EXPECT_EQ(end_plate_fit(ar), fit(peak)) << ar;
  EXPECT_LT(fit(18.4), 0.0);  // what the unlimited fit would give
}

// I = rho/2 Q' alpha_e^2 pi gap / D(AR), alpha_e the lift coefficient over
// Helmbold's lift slope 2 pi AR / (2 + sqrt(AR^2 + 4)).
TEST(EndPlateForce, HelmboldAngleGapAndLimits) {
  const double rho = 1.2, q = 400.0, lift = 480.0;  // CLe = 1.2
  // AR = sqrt(5): sqrt(AR^2 + 4) = 3, lift slope 2 pi sqrt(5)/5.
  const double ar = std::sqrt(5.0), alpha_e = 1.2 / (2.0 * kPi * ar / 5.0);
  EXPECT_NEAR(end_plate_force(lift, q, ar, 0.3, rho, kPi), 0.5 * rho * q * alpha_e * alpha_e * kPi * 0.3 / fit(ar),
              1e-12);
  EXPECT_EQ(end_plate_force(lift, q, ar, 0.0, rho, kPi), 0.0);  // sealed foot
  EXPECT_EQ(end_plate_force(0.0, 0.0, ar, 0.3, rho, kPi), 0.0);  // no area
  // Past the fit's zero the force stays positive and finite, and keeps
  // falling as the aspect ratio grows.
  const double i12 = end_plate_force(lift, q, 12.0, 0.3, rho, kPi);
  const double i183 = end_plate_force(lift, q, 18.3, 0.3, rho, kPi);
  const double i25 = end_plate_force(lift, q, 25.0, 0.3, rho, kPi);
  EXPECT_GT(i183, 0.0);
  EXPECT_LT(i183, i12);
  EXPECT_LT(i25, i183);
}

// ---- Mast windage ----------------------------------------------------------

// Drag c2 along the wind and the lift c1 across it: a wind from dead ahead
// pushes the mast aft by the drag at 0 degrees (0.105), a beam wind to
// leeward by the drag at 90; a wind from abaft the beam mirrors one from
// ahead of it (x force reversed, side force kept); the coefficient's size is
// that of (c1, c2) at every angle.
TEST(MastSectionWindage, DragAlongLiftAcrossAndForeAftMirror) {
  const double rho = 1.2;
  const MastSectionWindage ahead = mast_section_windage(5.0, 0.0, rho, kDeg);
  EXPECT_NEAR(ahead.fx, 0.105, 1e-15);
  EXPECT_EQ(ahead.fy, 0.0);
  EXPECT_NEAR(ahead.q, 15.0, 1e-13);
  const HighAngleCoefficients beam = eval_high_angle_coefficients(90.0);
  const MastSectionWindage abeam = mast_section_windage(1e-300, 5.0, rho, kDeg);
  EXPECT_NEAR(abeam.fy, beam.c2, 1e-12);
  EXPECT_NEAR(abeam.fx, -beam.c1, 1e-12);
  const MastSectionWindage astern = mast_section_windage(-5.0, 0.0, rho, kDeg);
  EXPECT_NEAR(astern.fx, -0.105, 1e-15);
  for (double deg : {10.0, 25.0, 40.0, 70.0}) {
    const double ux = 6.0 * std::cos(deg * kDeg), uy = 6.0 * std::sin(deg * kDeg);
    const MastSectionWindage fore = mast_section_windage(ux, uy, rho, kDeg);
    const MastSectionWindage aft = mast_section_windage(-ux, uy, rho, kDeg);
    EXPECT_NEAR(aft.fx, -fore.fx, 1e-14) << deg;
    EXPECT_NEAR(aft.fy, fore.fy, 1e-14) << deg;
    const HighAngleCoefficients c = eval_high_angle_coefficients(deg);
    EXPECT_NEAR(std::hypot(fore.fx, fore.fy), std::hypot(c.c1, c.c2), 1e-14) << deg;
    EXPECT_GT(fore.fy, 0.0) << deg;  // the lift of a wind from ahead acts to leeward
  }
}

// ---- Force pass on hand-made sails -----------------------------------------

using elliptic_test_sails::SailSpec;
using elliptic_test_sails::Sails;

// Sweep terms that make the lift factor 1 and e = 1 whatever the slope:
// cos Le = 1, K = 0, n = 1/2, q = 0.
void unit_sweep_terms(StripSweepTerms& t) {
  for (int i = 1; i <= 31; ++i) {
    t.cos_lambda_e(i) = 1.0;
    t.blend_k(i) = 0.0;
    t.sin_pi_n(i) = 1.0;
    t.tan_pi_n(i) = std::tan(0.5 * kPi);
    t.exponent_q(i) = 0.0;
    t.one_minus_n(i) = 0.5;
  }
}

// Two untwisted sails of elliptic chord (sails/elliptic_test_sails.hpp) in a
// run state: a headsail ahead of and to windward of a mainsail, the wind
// at beta to each chord; an upright boat in a wind that does not change
// with height.
struct HandMadeRig {
  std::unique_ptr<RunState> run = std::make_unique<RunState>();
  std::unique_ptr<Sails> sails = std::make_unique<Sails>();

  HandMadeRig() {
    const BuiltPolars& p = built_polars();
    SetupData& s = run->setup;
    s.polar_a = p.a;
    s.polar_a_coef = p.coef;
    s.polar_b = p.b;
    s.polar_c = p.c;
    s.polar_d = p.d;
    s.constants.rho_air = 1.2;
    s.constants.nu_air = 1.5e-5;
    for (int k = 0; k <= 32; ++k) s.station_trig.station_cos(k) = std::cos(k * kPi / 32.0);
    s.rig.jib_profile = 1;
    s.rig.jib_area = 18.0;
    s.rig.main_taper_factor = 0.1;
    s.rig.main_luff_reefed = 10.0;
    s.rig.HBOOM = 2.0;
    s.rig.boom_above_tack = 0.8;
    s.rig.mast_top_z = 11.0;
    s.rig.mast_top_length = 1.2;
    s.rig.rigging_windage_area = 0.6;
    s.mast.DMAST1 = 0.2;
    s.mast.DMAST2 = 0.12;
    WindProfile& wp = s.wind_profile;
    double speed[17];
    for (int k = 1; k <= 17; ++k) {
      wp.wind_profile_z(k) = 2.5 * (k - 1);
      speed[k - 1] = 5.0;
    }
    EXPECT_EQ(setup_rational_spline(17, wp.wind_profile_z.data(), speed, wp.wind_profile_coef.data(),
                                    wp.wind_profile_tension.data()),
              SplineStatus::ok);
    wp.sin_twa = std::sin(40.0 * kDeg);
    wp.cos_twa = std::cos(40.0 * kDeg);

    sails->main.beta = 14.0 * kDeg;
    sails->jib.beta = 12.0 * kDeg;
    sails->jib.x0 = -3.2;
    sails->jib.y0 = -1.0;
    sails->jib.luff = 9.0;
    sails->jib.root_chord = 3.5;
    sails->main.image_z0 = -0.8;
    sails->jib.image_z0 = -0.4;
    sails->build();
    sails->foot.main_foot_vortex_factor = 0.8;
    sails->foot.jib_foot_vortex_factor = 0.9;
    sails->foot.main_foot_gap_term = 0.2;
    sails->foot.jib_foot_gap_term = 0.1;

    WorkingData& w = run->work;
    w.vortex_geometry = sails->geometry;
    w.strip_coefs = sails->coefs;
    w.strip_camber = sails->camber;
    w.foot_vortex = sails->foot;
    w.influence_matrices = sails->matrices;
    lay_out_strips(sails->main, w.main_strips.main_wind_dir, w.main_strips.main_wind_speed,
                   w.main_strips.main_incidence_cos, w.main_strips.main_incidence_sin, w.main_strips.main_strip_area);
    lay_out_strips(sails->jib, w.jib_strips.jib_wind_dir, w.jib_strips.jib_wind_speed, w.jib_strips.jib_incidence_cos,
                   w.jib_strips.jib_incidence_sin, w.jib_strips.jib_strip_area);
    for (int i = 1; i <= 31; ++i) {
      const double bm = sails->main.beta, bj = sails->jib.beta;
      w.main_strips.main_cross_dir.x(i) = -std::sin(bm);
      w.main_strips.main_cross_dir.y(i) = std::cos(bm);
      w.jib_strips.jib_plane_normal.x(i) = -std::sin(bj);
      w.jib_strips.jib_plane_normal.y(i) = std::cos(bj);
      w.jib_strips.jib_plane_normal.z(i) = 0.0;
      // Working induced velocities: a plausible downwash and no chordwise part.
      w.induced_velocity.wi_main(i) = 0.3 * w.strip_coefs.main_onset_w(i);
      w.induced_velocity.wi_jib(i) = 0.2 * w.strip_coefs.jib_onset_w(i);
    }
    unit_sweep_terms(w.main_strips.main_sweep_terms);
    unit_sweep_terms(w.jib_strips.jib_sweep_terms);
    w.main_strips.main_aspect_ratio = elliptic_test_sails::aspect_ratio(sails->main);
    w.rig.jib_aspect_ratio = elliptic_test_sails::aspect_ratio(sails->jib);
    w.rig.jib_foot_dx = 3.5;
    w.jib_strips.jib_foot_dir_x = 0.98;
    w.jib_strips.jib_foot_dir_y = std::sqrt(1.0 - 0.98 * 0.98);
    w.jib_strips.jib_midfoot_depth = 0.6;
    w.jib_strips.jib_foot_seal = 0.4;
    w.jib_strips.jib_deck_edge_height = 1.0;
    w.sail_trim.sin_x1 = std::sin(0.1);
    w.sail_trim.cos_x1 = std::cos(0.1);
    w.sail_trim.sin_main_head = std::sin(0.5);
    w.sail_trim.cos_main_head = std::cos(0.5);
    w.heeled_rig.rig_base_height = 2.0;
    w.wind.mast_windage_height = 5.0;
    w.boat.boat_vx = 3.0;
    w.boat.boat_vy = 0.2;
    w.boat.hull_windage_front = 40.0;
    w.boat.hull_windage_side = 60.0;
  }

  // Wind along beta, chord along +x, strip areas of the elliptic chords.
  static void lay_out_strips(const SailSpec& s, StripVector3& dir, StripArray& speed, StripArray& cb, StripArray& sb,
                             StripArray& area) {
    for (int i = 1; i <= 31; ++i) {
      dir.x(i) = std::cos(s.beta);
      dir.y(i) = std::sin(s.beta);
      dir.z(i) = 0.0;
      speed(i) = s.speed;
      cb(i) = std::cos(s.beta);
      sb(i) = std::sin(s.beta);
      area(i) = elliptic_test_sails::strip_height(s, i) *
                elliptic_test_sails::chord_at(s, elliptic_test_sails::station_z(s, i));
    }
  }

  void pass() { compute_sail_strip_forces(run->setup, run->work); }
};

// Kutta-Joukowski: the lift of each strip normal to its local flow,
// rho/2 V^2 area (A cos d + B sin d) with d = beta - alpha the induced
// angle, is rho V G dz of the circulation the pass leaves for the strip
// model; the trailing legs are the steps of that circulation, the foot leg
// (factor - 1) G(31).  The lift factor of the unit sweep terms is 1 and the
// trailing factor 1/pi.
TEST(SailForcePass, CirculationsMatchTheStripForcesAndShedTheirSteps) {
  HandMadeRig r;
  r.pass();
  const WorkingData& w = r.run->work;
  const StripFlow& f = w.strip_flow;
  const SailStripForces& sf = w.sail_strip_forces;
  struct Sail {
    const SailSpec& spec;
    const StripArray &speed, &alpha, &a, &b, &lift_factor, &trailing_factor;
    const CirculationArray& circ;
    const ShedArray& shed;
    double foot_factor;
  } sails[] = {
      {r.sails->main, f.main_local_speed, sf.main_alpha_deg, sf.main_force_x, sf.main_cd,
       w.strip_coefs.main_lift_factor, w.strip_coefs.main_trailing_factor, f.main_circ, f.main_shed, 0.8},
      {r.sails->jib, f.jib_local_speed, sf.jib_alpha_deg, sf.jib_force_x, sf.jib_cd, w.strip_coefs.jib_lift_factor,
       w.strip_coefs.jib_trailing_factor, f.jib_circ, f.jib_shed, 0.9},
  };
  for (const Sail& s : sails) {
    EXPECT_EQ(s.circ(0), 0.0);
    for (int i = 1; i <= 31; ++i) {
      const double dz = elliptic_test_sails::strip_height(s.spec, i);
      const double area = dz * elliptic_test_sails::chord_at(s.spec, elliptic_test_sails::station_z(s.spec, i));
      const double d = s.spec.beta - s.alpha(i) * kDeg;
      const double strip_lift = 0.5 * 1.2 * s.speed(i) * s.speed(i) * area * (s.a(i) * std::cos(d) + s.b(i) * std::sin(d));
      EXPECT_NEAR(strip_lift, 1.2 * s.speed(i) * s.circ(i) * dz, 1e-12 * std::fabs(strip_lift) + 1e-14) << i;
      EXPECT_GT(s.circ(i), 0.0) << i;
      EXPECT_NEAR(s.lift_factor(i), 1.0, 1e-15) << i;
      EXPECT_NEAR(s.trailing_factor(i), 1.0 / kPi, 1e-16) << i;
      EXPECT_EQ(s.shed(i), s.circ(i) - s.circ(i - 1)) << i;
    }
    EXPECT_EQ(s.shed(32), (s.foot_factor - 1.0) * s.circ(31));
  }
}

// A reversed chordwise flow (the wind on the strip from its leech) keeps the
// angle of attack and the section, and turns the speed and the circulation
// round, on either sail; the other strips of the sail do not change.
TEST(SailForcePass, ReversedChordwiseFlowTurnsTheCirculationRound) {
  HandMadeRig ahead, reversed;
  for (StripArray* u : {&reversed.run->work.strip_coefs.main_onset_u, &reversed.run->work.strip_coefs.jib_onset_u}) {
    (*u)(12) = -(*u)(12);
  }
  ahead.pass();
  reversed.pass();
  const StripFlow &a = ahead.run->work.strip_flow, &b = reversed.run->work.strip_flow;
  const SailStripForces &sa = ahead.run->work.sail_strip_forces, &sb = reversed.run->work.sail_strip_forces;
  EXPECT_EQ(b.main_local_speed(12), -a.main_local_speed(12));
  EXPECT_EQ(b.jib_local_speed(12), -a.jib_local_speed(12));
  EXPECT_EQ(sb.main_alpha_deg(12), sa.main_alpha_deg(12));
  EXPECT_EQ(sb.jib_alpha_deg(12), sa.jib_alpha_deg(12));
  EXPECT_EQ(b.main_circ(12), -a.main_circ(12));
  EXPECT_EQ(b.jib_circ(12), -a.jib_circ(12));
  EXPECT_EQ(b.main_circ(11), a.main_circ(11));
  EXPECT_EQ(b.jib_circ(13), a.jib_circ(13));
}

// The slot: on a headsail strip the mainsail's bound line lowers only the
// camber of the look-up, by |v/V| times the slot factor; on a mainsail strip
// the headsail's bound line adds lift_factor d to the strip's lift, d =
// |v/V| times the slot factor.  Strips without a slot factor take nothing.
TEST(SailForcePass, SlotTermsOfBothSails) {
  HandMadeRig plain, slotted;
  WorkingData& w = slotted.run->work;
  w.main_strips.main_slot_factor(10) = 1.5;
  w.jib_strips.jib_slot_factor(8) = 2.0;
  plain.pass();
  slotted.pass();
  const StripFlow &a = plain.run->work.strip_flow, &b = w.strip_flow;
  const SailStripCoefs& c = w.strip_coefs;
  const double pi = slotted.run->setup.constants.pi;

  // The headsail sees the mainsail's circulation before the slot raised it
  // (that of the plain rig).
  double v_jib = 0.0;
  sum_main_bound_velocity_at_jib(8, pi, a.main_circ, w.influence_matrices, v_jib);
  ASSERT_NE(v_jib, 0.0);
  const double camber = w.strip_camber.jib_strip_camber(8) - std::fabs(v_jib / w.jib_strips.jib_wind_speed(8)) * 2.0;
  const BuiltPolars& p = built_polars();
  const double cl = lookup_polar_c_pair(w.sail_strip_forces.jib_alpha_deg(8), camber, c.jib_reynolds(8), p.a, p.c).lift;
  EXPECT_NEAR(b.jib_circ(8), 0.5 * cl * c.jib_chord(8) * b.jib_local_speed(8), 1e-12);
  EXPECT_LT(b.jib_circ(8), a.jib_circ(8));  // less camber, less lift

  double v_main = 0.0;
  sum_jib_bound_velocity_at_main(10, pi, b.jib_circ, w.influence_matrices, v_main);
  ASSERT_NE(v_main, 0.0);
  const double d = std::fabs(v_main / w.main_strips.main_wind_speed(10)) * 1.5;
  EXPECT_NEAR(b.main_circ(10) - a.main_circ(10), 0.5 * d * c.main_chord(10) * b.main_local_speed(10), 1e-12);

  for (int i : {1, 9, 11, 31}) EXPECT_EQ(b.main_circ(i), a.main_circ(i)) << i;
  for (int i : {1, 7, 9, 31}) EXPECT_EQ(b.jib_circ(i), a.jib_circ(i)) << i;
}

// Heeled, the side force normal to the mast S and the sails' force along the
// mast Sz turn into the horizontal and the vertical: a heeled rig pushes the
// boat down.  Without topside windage (FS, vertical) is (S, Sz) turned by
// the heel, whatever the heel.
TEST(SailForcePass, HeelTurnsTheSideForceIntoTheVertical) {
  HandMadeRig upright, heeled;
  for (HandMadeRig* r : {&upright, &heeled}) {
    r->run->work.boat.hull_windage_side = 0.0;
    for (int i = 1; i <= 31; ++i) {  // give the sails a force along the mast
      r->run->work.main_strips.main_wind_dir.z(i) = 0.1;
      r->run->work.jib_strips.jib_plane_normal.z(i) = 0.2;
    }
  }
  const double phi = 0.3;
  BoatAttitude& att = heeled.run->work.attitude;
  att.Phi = phi;
  att.cos_heel = std::cos(phi);
  att.sin_heel = std::sin(phi);
  upright.pass();
  heeled.pass();
  const SailForces &u = upright.run->work.sail_forces, &h = heeled.run->work.sail_forces;
  ASSERT_GT(u.FS_aero, 0.0);
  ASSERT_NE(u.aero_vertical_force, 0.0);
  // The windage changes with the heel (the cross wind on the mast is cut by
  // cos phi); compare the sails alone through the normal component.
  const double s = h.aero_side_force_horizontal;
  const double sz = (h.FS_aero - std::cos(phi) * s) / std::sin(phi);
  EXPECT_NEAR(h.aero_vertical_force, sz * std::cos(phi) - std::sin(phi) * s, 1e-9 * std::fabs(s));
  EXPECT_NEAR(sz, u.aero_vertical_force, 1e-9 * std::fabs(sz));
  EXPECT_LT(h.aero_vertical_force, u.aero_vertical_force);
}

// Windage of the rig at a heel of 0.3 rad, one source at a time, the sails
// carrying no load (no chord, no area): each force lies in the apparent wind
// of the mast axis (true wind across the heeled mast cut by cos(heel)), acts
// at its own height and turns into the horizontal and vertical by the heel.
// Topsides: 0.2 of the frontal and 0.78 of the lateral windage, the latter
// at half the deck-edge height; upper mast: its length times DMAST2 at the
// mast top; lower mast: boom_above_tack times DMAST1 half way down to the
// tack; rigging: 0.55 of its area times both dynamic pressures at the mast's
// windage height.  Heeling arms are taken from the waterline (the boom at
// HBOOM), pitching arms from the water at the rig base (here 0.3 m above
// HBOOM, as with the boat sunk).
TEST(SailForcePass, WindageOfTopsidesMastAndRiggingAtTheirHeights) {
  const double phi = 0.3, cos_h = std::cos(phi), sin_h = std::sin(phi);
  const double hboom = 2.0, base = 2.3, top = 11.0, low = -0.4, rig_h = 5.0;
  // The mast axis sees the apparent wind alone: true wind 5 m/s at 40
  // degrees, the boat moving at (3, 0.2) m/s.
  const MastSectionWindage m = mast_section_windage(5.0 * std::cos(40.0 * kDeg) + 3.0,
                                                    (5.0 * std::sin(40.0 * kDeg) - 0.2) * cos_h, 1.2, kDeg);
  struct Row {
    const char* what;
    double dmast1, dmast2, rigging, front, side;
    double fx, s, hull_side, heel_arm_of_s, pitch;  // x force, side force normal to the mast and its arm
  };
  const double upper = 1.2 * 0.12 * m.q, lower = 0.8 * 0.2 * m.q, rigging = 0.55 * 0.6 * 2.0 * m.q;
  const Row rows[] = {
      {"topsides", 0.0, 0.0, 0.0, 40.0, 60.0, 0.2 * 40.0, 0.0, 0.78 * 60.0, 0.0, 0.0},
      {"upper mast", 0.0, 0.12, 0.0, 0.0, 0.0, upper * m.fx, upper * m.fy, 0.0, top + hboom,
       -(top + base) * upper * m.fx},
      {"lower mast", 0.2, 0.0, 0.0, 0.0, 0.0, lower * m.fx, lower * m.fy, 0.0, low + hboom,
       -(low + base) * lower * m.fx},
      {"rigging", 0.0, 0.0, 0.6, 0.0, 0.0, rigging * std::cos(m.theta), rigging * std::sin(m.theta), 0.0,
       rig_h + hboom, -(rig_h + base) * rigging * std::cos(m.theta)},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    HandMadeRig r;
    SetupData& s = r.run->setup;
    WorkingData& w = r.run->work;
    s.rig.HBOOM = hboom;
    s.rig.mast_top_z = top;
    s.mast.DMAST1 = row.dmast1;
    s.mast.DMAST2 = row.dmast2;
    s.rig.rigging_windage_area = row.rigging;
    w.wind.mast_windage_height = rig_h;
    w.heeled_rig.rig_base_height = base;
    w.boat.hull_windage_front = row.front;
    w.boat.hull_windage_side = row.side;
    w.attitude.Phi = phi;
    w.attitude.cos_heel = cos_h;
    w.attitude.sin_heel = sin_h;
    for (int i = 1; i <= 31; ++i) {
      w.strip_coefs.main_chord(i) = w.strip_coefs.jib_chord(i) = 0.0;
      w.main_strips.main_strip_area(i) = w.jib_strips.jib_strip_area(i) = 0.0;
    }
    r.pass();
    const SailForces& f = w.sail_forces;
    const double tol = 1e-12 * (std::fabs(row.fx) + std::fabs(row.s) + row.hull_side);
    EXPECT_NEAR(f.Fx_aero, row.fx, tol);
    EXPECT_NEAR(f.aero_side_force_horizontal, row.hull_side * cos_h + row.s, tol);
    EXPECT_NEAR(f.FS_aero, row.hull_side + cos_h * row.s, tol);
    EXPECT_NEAR(f.aero_vertical_force, -sin_h * row.s, tol);
    EXPECT_NEAR(f.aero_heeling_moment, 0.5 * cos_h * row.hull_side + row.heel_arm_of_s * row.s, 20.0 * tol);
    EXPECT_NEAR(f.aero_pitching_moment, row.pitch, 20.0 * tol);
  }
}

// Sails without area, a bare mast of no diameter, no rigging and no topside
// windage: every force is exactly 0, and the heeling moment is stored as
// 100 eps so that the heeling balance can divide by it.
TEST(SailForcePass, AHeelingMomentOfExactlyZeroIsStoredAsHundredEps) {
  HandMadeRig r;
  WorkingData& w = r.run->work;
  SetupData& s = r.run->setup;
  for (int i = 1; i <= 31; ++i) w.main_strips.main_strip_area(i) = w.jib_strips.jib_strip_area(i) = 0.0;
  s.mast.DMAST1 = s.mast.DMAST2 = 0.0;
  s.rig.rigging_windage_area = 0.0;
  w.boat.hull_windage_front = w.boat.hull_windage_side = 0.0;
  r.pass();
  const SailForces& f = w.sail_forces;
  EXPECT_EQ(f.Fx_aero, 0.0);
  EXPECT_EQ(f.FS_aero, 0.0);
  EXPECT_EQ(f.aero_vertical_force, 0.0);
  EXPECT_EQ(f.aero_pitching_moment, 0.0);
  EXPECT_EQ(f.aero_heeling_moment, 100.0 * 8.881784197001252e-16);
}

// The pass reads nothing it wrote before: outputs scrambled between two
// calls come back bit for bit.  It allocates nothing.
TEST(SailForcePass, NoMemoryBetweenCallsAndNoAllocation) {
  HandMadeRig r;
  WorkingData& w = r.run->work;
  r.pass();
  const SailForces first = w.sail_forces;
  const StripFlow flow = w.strip_flow;
  const SailStripForces strips = w.sail_strip_forces;
  const SailStripCoefs coefs = w.strip_coefs;
  std::memset(static_cast<void*>(&w.sail_forces), 0x41, sizeof w.sail_forces);
  w.sail_forces.PENALTY = first.PENALTY;  // the trim objective's
  std::memset(static_cast<void*>(&w.strip_flow), 0x42, sizeof w.strip_flow);
  std::memset(static_cast<void*>(&w.sail_strip_forces), 0x43, sizeof w.sail_strip_forces);
  std::memset(static_cast<void*>(&w.strip_camber.main_strip_camber), 0x44, sizeof w.strip_camber.main_strip_camber);
  for (int i = 1; i <= 31; ++i) {
    w.strip_coefs.main_lift_factor(i) = w.strip_coefs.jib_lift_factor(i) = 3.0;
    w.strip_coefs.main_trailing_factor(i) = w.strip_coefs.jib_trailing_factor(i) = 0.7;
  }
  const long before = testing::heap_allocations();
  r.pass();
  EXPECT_EQ(testing::heap_allocations(), before);
  EXPECT_EQ(std::memcmp(&first, &w.sail_forces, sizeof first), 0);
  EXPECT_EQ(std::memcmp(&flow, &w.strip_flow, sizeof flow), 0);
  EXPECT_EQ(std::memcmp(&strips, &w.sail_strip_forces, sizeof strips), 0);
  EXPECT_EQ(std::memcmp(&coefs, &w.strip_coefs, sizeof coefs), 0);
}

// Each sail's own x and y force after a pass, on a rig without windage
// (bare mast of no diameter, no rigging, no topsides) so that the totals are
// the sails' alone: the two sails add up to the x force and to the side
// force less the headsail foot force, and a sail without area has neither
// strip forces nor end-plate force, so the other sail's share is the whole.
// The end plates (gap terms 0.2 and 0.1) and the foot force are not zero.
TEST(SailStripForceSum, EachSailsForcesAddUpToTheSailsTotalsLessTheFootForce) {
  struct Row {
    const char* what;
    bool main_area, jib_area;
  };
  for (const Row& row : {Row{"both sails", true, true}, Row{"mainsail alone", true, false},
                         Row{"headsail alone", false, true}}) {
    SCOPED_TRACE(row.what);
    HandMadeRig r;
    WorkingData& w = r.run->work;
    SetupData& s = r.run->setup;
    s.mast.DMAST1 = s.mast.DMAST2 = 0.0;
    s.rig.rigging_windage_area = 0.0;
    w.boat.hull_windage_front = w.boat.hull_windage_side = 0.0;
    for (int i = 1; i <= 31; ++i) {
      if (!row.main_area) w.main_strips.main_strip_area(i) = 0.0;
      if (!row.jib_area) w.jib_strips.jib_strip_area(i) = 0.0;
    }
    r.pass();
    const SailForces f = w.sail_forces;
    double main_x = 1.0, main_y = 1.0, jib_x = 1.0, jib_y = 1.0;
    const long before = testing::heap_allocations();
    sum_sail_strip_forces(s, w, main_x, main_y, jib_x, jib_y);
    EXPECT_EQ(testing::heap_allocations(), before);
    const double side = f.aero_side_force_horizontal - f.foot_force;  // upright: normal to the mast is horizontal
    ASSERT_NE(side, 0.0);
    EXPECT_EQ(f.Fx_aero, f.sails_x_force);
    const double tol = 1e-12 * (std::fabs(f.sails_x_force) + std::fabs(side));
    EXPECT_NEAR(main_x + jib_x, f.sails_x_force, tol);
    EXPECT_NEAR(main_y + jib_y, side, tol);
    if (row.jib_area) {
      EXPECT_GT(f.foot_force, 0.0);
    } else {
      EXPECT_EQ(jib_x, 0.0);
      EXPECT_EQ(jib_y, 0.0);
    }
    if (!row.main_area) {
      EXPECT_EQ(main_x, 0.0);
      EXPECT_EQ(main_y, 0.0);
    }
    // The sum leaves the pass's results as they were.
    EXPECT_EQ(std::memcmp(&f, &w.sail_forces, sizeof f), 0);
  }
}

}  // namespace
}  // namespace brevanto
