// Both sails built strip by strip on the example rig with a closed-form
// deck: upright and heeled geometry, areas, end plates, slot factors,
// shadow, camber, mirror images, and the build's own hygiene.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "run/derived_quantities.hpp"
#include "sails/deck_outline_search.hpp"
#include "sails/jib_clew_solve.hpp"
#include "sails/jib_stations.hpp"
#include "sails/main_stations.hpp"
#include "sails/sail_rig_for_tests.hpp"
#include "sails/station_kernels.hpp"
#include "testing/allocation_counter.hpp"

namespace brevanto {
namespace {

using testing::make_sail_rig;
using testing::SailRig;

constexpr int kLpItem = 13;
constexpr int kCamdisItem = 18;
constexpr int kHboomItem = 31;
constexpr double kDeg = 3.141592653589793 / 180.0;

// Clew solve, then both sails at heel phi (rad), leeway 3 degrees, 3 m/s.
void build(SailRig& r, double phi, double frac = 0.33) {
  r.set_state(phi, 3.0 * kDeg, 3.0);
  SailGeometry g = r.geometry();
  ASSERT_EQ(solve_jib_clew_position(r.sail_setup(), r.trims(), g), ClewStatus::ok);
  build_main_stations(frac, r.sail_setup(), r.work.attitude, g);
  ASSERT_EQ(build_jib_stations(frac, r.sail_setup(), r.work.attitude, g), JibStationStatus::ok);
}

// The headsail's shadow depth at station i below the windward deck edge,
// seen from the control point along the wind: rho = (sin(heel) - 0.06) -
// ((bat + Cz) cos(heel) - sin(heel) Cy)/yd, yd the deck half-breadth where
// the upwind track meets the deck edge; -1 when it meets no deck edge.
double jib_shadow_depth(const SailRig& r, double heel, int i) {
  const SailVortexLines& jv = r.work.vortex_geometry.strip_geometry_jib;
  const JibStripState& js = r.work.jib_strips;
  const double bat = r.setup.rig.boom_above_tack;
  const double s = js.jib_wind_dir.y[i] / (std::cos(heel) * js.jib_wind_dir.x[i]);
  const double x = find_deck_intersection(r.setup.upright, r.work.attitude, bat, r.setup.rig.boom_length,
                                          jv.control_x[i], jv.control_y[i], jv.control_z[i], s);
  const double yd = r.deck.half_breadth(x);
  if (yd <= 0.0) return -1.0;
  return (std::sin(heel) - 0.06) - ((bat + jv.control_z[i]) * std::cos(heel) - std::sin(heel) * jv.control_y[i]) / yd;
}

double sum(const StripArray& a) {
  double s = 0.0;
  for (double v : a) s += v;
  return s;
}

// The strip areas add up to the sail areas: the mainsail's hoisted area
// (the chord law's integral) and the headsail's half luff times LP.
TEST(SailStations, StripAreasAddUpToTheSailAreas) {
  for (const char* lp : {"105.0", "150.0"}) {
    auto r = make_sail_rig({{kLpItem, lp}});
    ASSERT_TRUE(r->ok) << r->problem;
    struct Case {
      double heel_deg, main_tol, jib_tol;
    };
    // Heeled, the streamline planes cut the sails obliquely and find the
    // leech higher up, where the chords are shorter.
    for (const Case& c : {Case{0.0, 0.002, 0.04}, Case{20.0, 0.05, 0.05}}) {
      SCOPED_TRACE(std::string(lp) + "% LP, heel " + std::to_string(c.heel_deg));
      build(*r, c.heel_deg * kDeg);
      EXPECT_NEAR(sum(r->work.main_strips.main_strip_area) / r->setup.rig.AMAIN, 1.0, c.main_tol);
      EXPECT_NEAR(sum(r->work.jib_strips.jib_strip_area) / r->setup.rig.jib_area, 1.0, c.jib_tol);
    }
  }
}

// Upright: the mainsail's station planes are level, so every leech point
// lies at its station's height and the polar chord angle is the leech
// angle of the trim; no station is in the deck's shadow; with both feet
// inside the deck edge the images are mirrored in the deck plane.
TEST(SailStations, UprightPlanesAreLevelAndImagesMirrorInTheDeck) {
  auto r = make_sail_rig();
  ASSERT_TRUE(r->ok) << r->problem;
  build(*r, 0.0);
  const RigGeometry& rig = r->setup.rig;
  const SailStations& st = r->setup.stations;
  const SailVortexLines& m = r->work.vortex_geometry.strip_geometry_main;
  const SailVortexLines& j = r->work.vortex_geometry.strip_geometry_jib;
  const auto& law = r->work.sail_trim.main_twist_law;
  ASSERT_EQ(r->work.sheet_solve.main_foot_outboard, 0.0);
  ASSERT_EQ(r->work.sheet_solve.jib_foot_outboard, 0.0);
  for (int i = 1; i <= 31; ++i) {
    EXPECT_EQ(r->work.main_strips.main_wind_dir.z[i], 0.0);
    EXPECT_NEAR(m.control_z[i], st.main_z[i], 1e-5) << i;
    const double z = st.main_z[i];
    const double theta = (law(1) * z + law(2)) * z + law(3);
    EXPECT_NEAR(r->work.strip_coefs.main_polar_angle[i], theta / kDeg, 1e-3) << i;
  }
  for (int k = 1; k <= 32; ++k) {
    EXPECT_NEAR(m.bound_z[k], st.main_mid_z[k], 1e-4) << k;
    for (const SailVortexLines* v : {&m, &j}) {
      EXPECT_DOUBLE_EQ(v->bound_image_y[k], v->bound_y[k]);
      EXPECT_NEAR(v->bound_image_z[k], -v->bound_z[k] - 2.0 * rig.boom_above_tack, 1e-12);
      EXPECT_NEAR(v->far_image_z[k], -v->far_z[k] - 2.0 * rig.boom_above_tack, 1e-9);
      EXPECT_NEAR(v->end_image_z[k], -v->end_z[k] - 2.0 * rig.boom_above_tack, 1e-12);
    }
  }
  // No shadow: the mainsail's foot strip carries the full apparent wind.
  const BoatState& b = r->work.boat;
  int interval = 8;
  const double vt = wind_speed_at(r->setup.wind, r->work.heeled_rig.rig_base_height + st.main_z[31], interval);
  EXPECT_NEAR(r->work.main_strips.main_wind_speed[31],
              std::hypot(vt * r->setup.wind.cos_twa + b.boat_vx, vt * r->setup.wind.sin_twa - b.boat_vy), 1e-12);
  EXPECT_EQ(r->work.wind_profile.jib_shadow_station, 32);
}

// Heeled, the image of a point is its reflection in the mirror line through
// (y, z) = (0, -H) at half the mirror angle: the midpoint lies on the line
// and the join is square to it.  A foot reaching outboard turns the plane.
TEST(SailStations, HeeledImagesAreReflectionsInTheMirrorLine) {
  auto r = make_sail_rig({{kLpItem, "150.0"}});
  ASSERT_TRUE(r->ok) << r->problem;
  r->trims().X1 = 0.3;
  r->deck.Y = 0.5;  // narrow deck: both feet reach outboard
  r->deck.y_0 = 0.4;
  r->deck.write_to(r->setup.upright);
  build(*r, 25.0 * kDeg);
  const HeeledRigGeometry& h = r->work.heeled_rig;
  ASSERT_GT(r->work.sheet_solve.main_foot_outboard, 0.0);
  ASSERT_GT(r->work.sheet_solve.jib_foot_outboard, 0.0);
  const double a = std::atan2(h.mirror_sin, h.mirror_cos);
  EXPECT_GT(a, 0.0);
  const double line_y = std::cos(0.5 * a), line_z = std::sin(0.5 * a);
  struct Sail {
    const SailVortexLines* v;
    double dy, dz;
  };
  for (const Sail& s : {Sail{&r->work.vortex_geometry.strip_geometry_main, h.main_mirror_dy, h.main_mirror_dz},
                        Sail{&r->work.vortex_geometry.strip_geometry_jib, h.jib_mirror_dy, h.jib_mirror_dz}}) {
    const double H = s.dz / (1.0 + h.mirror_cos);
    EXPECT_NEAR(s.dy, H * h.mirror_sin, 1e-12);
    for (int k = 1; k <= 32; ++k) {
      const double y = s.v->bound_y[k], z = s.v->bound_z[k];
      const double yi = s.v->bound_image_y[k], zi = s.v->bound_image_z[k];
      const double my = 0.5 * (y + yi), mz = 0.5 * (z + zi) + H;  // midpoint relative to (0, -H)
      EXPECT_NEAR(my * line_z - mz * line_y, 0.0, 1e-9) << k;
      EXPECT_NEAR((yi - y) * line_y + (zi - z) * line_z, 0.0, 1e-9) << k;
    }
  }
}

// Heeled: the mainsail's leech points lie on the chord law under the leech
// angle of the trim, in the station plane of the local wind; control points
// at 0.33 of the chord; W and U directions are unit vectors square to each
// other; close-hauled, every strip meets the wind on its windward side.
TEST(SailStations, HeeledLeechPointsFollowTheLawsInTheStreamlinePlanes) {
  auto r = make_sail_rig();
  ASSERT_TRUE(r->ok) << r->problem;
  build(*r, 20.0 * kDeg);
  const RigGeometry& rig = r->setup.rig;
  const SailVortexLines& m = r->work.vortex_geometry.strip_geometry_main;
  const MainStripState& ms = r->work.main_strips;
  const auto& law = r->work.sail_trim.main_twist_law;
  for (int i = 1; i <= 31; ++i) {
    SCOPED_TRACE(i);
    const double z = r->setup.stations.main_z[i];
    const double lx = m.control_x[i] / 0.33, ly = m.control_y[i] / 0.33;
    const double lz = z + (m.control_z[i] - z) / 0.33;
    const double chord = std::sqrt(rig.chord_law_a * (rig.chord_law_b - lz)) + rig.chord_law_c;
    const double theta = (law(1) * lz + law(2)) * lz + law(3);
    EXPECT_NEAR(lx, chord * std::cos(theta), 1e-6);
    EXPECT_NEAR(ly, chord * std::sin(theta), 1e-6);
    // Near the head the leech may meet the plane only above the head: the
    // head leech stands in.
    const double wx = ms.main_wind_dir.x[i], wy = ms.main_wind_dir.y[i], wz = ms.main_wind_dir.z[i];
    if (std::fabs(lz - rig.main_luff_reefed) > 1e-9) {
      EXPECT_NEAR(wx * wz * lx + wy * wz * ly - (wx * wx + wy * wy) * (lz - z), 0.0, 1e-5);
    } else {
      EXPECT_LE(i, 2);
    }
    EXPECT_NEAR(std::hypot(m.w_dir_x[i], m.w_dir_y[i]), 1.0, 1e-12);
    EXPECT_NEAR(m.u_dir_x[i] * m.w_dir_x[i] + m.u_dir_y[i] * m.w_dir_y[i], 0.0, 1e-12);
    EXPECT_NEAR(r->work.strip_coefs.main_chord[i], std::sqrt(lx * lx + ly * ly + (lz - z) * (lz - z)), 1e-9);
    EXPECT_GT(r->work.strip_coefs.main_onset_w[i], 0.0);
    EXPECT_GT(r->work.strip_coefs.jib_onset_w[i], 0.0);
  }
}

// Upright, each mainsail chord is level and the wind's components along the
// chord and against the strip's W direction are the onsets: close-hauled,
// on a reach and running with the boom eased, where the apparent wind comes
// from abaft the mast (wx < 0), flows along the chord from the leech and
// still presses on the sail's windward face.
TEST(SailStations, UprightMainsailOnsetsAreTheWindAlongTheChordAndAgainstItsNormal) {
  struct Case {
    double twa_deg, x1;
  };
  for (const Case& c : {Case{40.0, 0.05}, Case{100.0, 0.7}, Case{165.0, 1.2}}) {
    SCOPED_TRACE(c.twa_deg);
    auto r = make_sail_rig();
    ASSERT_TRUE(r->ok) << r->problem;
    r->setup.wind.sin_twa = std::sin(c.twa_deg * kDeg);
    r->setup.wind.cos_twa = std::cos(c.twa_deg * kDeg);
    r->trims().X1 = c.x1;
    build(*r, 0.0);
    const MainStripState& ms = r->work.main_strips;
    const SailVortexLines& v = r->work.vortex_geometry.strip_geometry_main;
    int from_abaft = 0;
    for (int i = 1; i <= 31; ++i) {
      const Vec3 w{ms.main_wind_dir.x[i], ms.main_wind_dir.y[i], ms.main_wind_dir.z[i]};
      const double speed = ms.main_wind_speed[i];
      EXPECT_NEAR(r->work.strip_coefs.main_onset_u[i], speed * dot(w, Vec3{v.u_dir_x[i], v.u_dir_y[i], v.u_dir_z[i]}),
                  1e-9 * speed)
          << i;
      EXPECT_NEAR(r->work.strip_coefs.main_onset_w[i],
                  -speed * dot(w, Vec3{v.w_dir_x[i], v.w_dir_y[i], v.w_dir_z[i]}), 1e-6 * speed)
          << i;
      from_abaft += w.x < 0.0;
    }
    if (c.twa_deg > 150.0) {
      EXPECT_EQ(from_abaft, 31);
    }
  }
}

// Heeled: each headsail station not cut by the foot ends on the leech law,
// a section square to the forestay of the tapered chord, turned out of the
// centreplane by the leech angle of the trim; the chord lies in the plane
// spanned by the wind and the normal to the wind and the forestay.
TEST(SailStations, HeeledHeadsailLeechPointsFollowTheLaw) {
  auto r = make_sail_rig();
  ASSERT_TRUE(r->ok) << r->problem;
  build(*r, 20.0 * kDeg);
  const RigGeometry& rig = r->setup.rig;
  const SailVortexLines& v = r->work.vortex_geometry.strip_geometry_jib;
  const JibStripState& js = r->work.jib_strips;
  const auto& law = r->work.sail_trim.jib_twist_law;
  const Vec3 f{rig.forestay_sin, 0.0, rig.forestay_cos};
  const Vec3 tack{rig.jib_tack_x, 0.0, rig.jib_tack_z};
  const int clew = r->work.rig.jib_clew_station;
  ASSERT_LT(clew, 31);
  for (int i = 1; i <= clew; ++i) {
    SCOPED_TRACE(i);
    const Vec3 S{r->setup.stations.jib_luff_x[i], 0.0, r->setup.stations.jib_z[i]};
    const Vec3 C{v.control_x[i], v.control_y[i], v.control_z[i]};
    const Vec3 L = S + (1.0 / 0.33) * (C - S);
    const double along = dot(L - tack, f);  // the section's luff point, along the forestay from the tack
    const Vec3 root = tack + along * f;
    const double h = root.z;
    const double chord = r->work.rig.jib_foot_chord * (rig.jib_head_z - h) / (rig.jib_head_z - rig.lp_luff_z);
    EXPECT_NEAR(norm(L - root), chord, 1e-6);
    const double H = h + rig.boom_above_tack;
    EXPECT_NEAR(std::atan2(L.y, dot(L - root, Vec3{rig.forestay_cos, 0.0, -rig.forestay_sin})),
                (law(1) * H + law(2)) * H + law(3), 1e-6);
    const Vec3 w{js.jib_wind_dir.x[i], js.jib_wind_dir.y[i], js.jib_wind_dir.z[i]};
    EXPECT_NEAR(dot(L - S, cross(w, cross(w, f))), 0.0, 1e-5);
    EXPECT_NEAR(r->work.strip_coefs.jib_chord[i], norm(L - S), 1e-9);
  }
}

// The end-plate factor runs from 1 for a sealed foot to 0.5 at r = 1, and its
// two branches meet at r = 0.092174.
TEST(SailStations, EndPlateFactor) {
  EXPECT_EQ(end_plate_factor(0.0), 1.0);
  EXPECT_NEAR(end_plate_factor(1.0), 0.5, 1e-15);
  const double r0 = 0.092174;
  const double l = std::log10(r0);
  EXPECT_NEAR(1.0 / (8.0639 * r0 + 1.0), 1.0 - 0.5 / std::sqrt(0.35 * l * l + 1.0), 1e-5);
  EXPECT_NEAR(end_plate_factor(std::nextafter(r0, 0.0)), end_plate_factor(r0), 1e-5);
}

// Sweep correction of one strip at anchor values.  Unswept (lambda = 0) the
// load sits at mid-chord (n = 1/2, q = 1/4); at an aspect ratio equal to the
// load constant P2 = 2^(1/4), which moves the load to n' = 1 - 2^(-5/4), sets
// the trailing factor (2 - 2^(-1/4))/pi and the lift factor
// 2 n'/(1 - pi n' cot(pi n')).  Swept, an aspect ratio of 1.69 cos(lambda)/pi
// gives P = 2^(1/4), so lambda_e = lambda/2^(1/4); the blend K of a strip 3/4
// of a chord over 2 pi from the foot and right at the head is
// sqrt(0.75^2 + 1) - 1 + 0 - 0.75 = -1/2, and n = (1 - 2 lambda_e K/pi)/2.
TEST(SailStations, SweepCorrectionAtAnchorValues) {
  const double pi = 3.141592653589793;
  StripSweepTerms terms;
  const SweepFactors unswept = sweep_correction(0.0, 1.79, 1.0, 1.0, 1.79, pi, terms, 4);
  const double n1 = 1.0 - std::pow(2.0, -1.25);
  EXPECT_NEAR(unswept.trailing, (2.0 - std::pow(2.0, -0.25)) / pi, 1e-15);
  EXPECT_NEAR(unswept.lift, 2.0 * n1 / (1.0 - pi * n1 / std::tan(pi * n1)), 1e-14);
  EXPECT_EQ(terms.cos_lambda_e[4], 1.0);
  EXPECT_EQ(terms.blend_k[4], 0.0);
  EXPECT_EQ(terms.one_minus_n[4], 0.5);
  EXPECT_EQ(terms.exponent_q[4], 0.25);
  EXPECT_NEAR(terms.sin_pi_n[4], 1.0, 1e-15);

  const double lambda = 0.3, lambda_e = lambda / std::pow(2.0, 0.25);
  const SweepFactors swept = sweep_correction(lambda, 1.69 * std::cos(lambda) / pi, 0.75, 0.0, 2.2, pi, terms, 9);
  const double n = 0.5 * (1.0 + lambda_e / pi);
  EXPECT_NEAR(terms.cos_lambda_e[9], std::cos(lambda_e), 1e-15);
  EXPECT_NEAR(terms.blend_k[9], -0.5, 1e-15);
  EXPECT_NEAR(terms.one_minus_n[9], 1.0 - n, 1e-15);
  EXPECT_NEAR(terms.exponent_q[9], 0.25 / (1.0 + 2.0 * lambda_e / pi), 1e-15);
  EXPECT_NEAR(terms.sin_pi_n[9], std::sin(pi * n), 1e-15);
  EXPECT_NEAR(terms.tan_pi_n[9], std::tan(pi * n), 1e-12);
  EXPECT_GT(swept.trailing * pi, 1.0);
}

// The builders feed the sweep correction the Part's arguments: the blend K
// runs from the foot (the boom, or the headsail's tack) to the head, so it
// is positive at the foot strip and negative at the head strip; the load
// constant, recovered from the trailing factor K/pi = (2 - 1/P2)/pi with
// P2 = (1 + (k cos(lambda_e)/AR)^2)^q, is 1.79 for the mainsail, 2.2 for a
// NACA-type headsail and 2.19219 - 7.67204 c for a parabolic one (c the
// strip's camber ratio).
TEST(SailStations, SweepCorrectionOfBothSailsBlendAndLoadConstant) {
  const double pi = 3.141592653589793;
  for (const char* profile : {"1", "2"}) {
    SCOPED_TRACE(std::string("profile ") + profile);
    auto r = make_sail_rig({{16, profile}});
    ASSERT_TRUE(r->ok) << r->problem;
    build(*r, 15.0 * kDeg);
    struct Sail {
      const StripSweepTerms& terms;
      const StripArray& trailing;
      double aspect_ratio;
      bool jib;
    };
    const WorkingData& w = r->work;
    for (const Sail& s : {Sail{w.main_strips.main_sweep_terms, w.strip_coefs.main_trailing_factor,
                               w.main_strips.main_aspect_ratio, false},
                          Sail{w.jib_strips.jib_sweep_terms, w.strip_coefs.jib_trailing_factor,
                               w.rig.jib_aspect_ratio, true}}) {
      EXPECT_GT(s.terms.blend_k[31], 0.0) << s.jib;
      EXPECT_LT(s.terms.blend_k[1], 0.0) << s.jib;
      for (int i : {2, 16, 30}) {
        const double p2 = 1.0 / (2.0 - pi * s.trailing[i]);
        const double load = s.aspect_ratio * std::sqrt(std::pow(p2, 1.0 / s.terms.exponent_q[i]) - 1.0) /
                            s.terms.cos_lambda_e[i];
        const double expected = !s.jib ? 1.79
                                : r->setup.rig.jib_profile == 1
                                    ? 2.2
                                    : 2.19219 - 7.67204 * w.strip_camber.jib_strip_camber[i];
        EXPECT_NEAR(load, expected, 1e-6) << s.jib << " strip " << i;
      }
    }
  }
}

// Foot end plates: the foot vortex factor sqrt(2k - 1) and gap term 2 - 2k of
// both sails, with k from the gap over span plus gap.  A headsail foot
// reaching outboard with the lee deck edge under water is sealed (gap 0):
// k = 1, never above.
TEST(SailStations, FootEndPlatesAndTheSealedHeadsailFoot) {
  auto r = make_sail_rig();
  ASSERT_TRUE(r->ok) << r->problem;
  build(*r, 10.0 * kDeg);
  const SailFootVortex& f = r->work.foot_vortex;
  for (double gap_term : {f.main_foot_gap_term, f.jib_foot_gap_term}) {
    EXPECT_GT(gap_term, 0.0);
    EXPECT_LT(gap_term, 1.0);
  }
  EXPECT_NEAR(f.main_foot_vortex_factor, std::sqrt(1.0 - f.main_foot_gap_term), 1e-15);
  // Aspect ratio 2k b^2/AMAIN, the span b from the head to the foot chord.
  const double Lm = r->setup.rig.main_luff_reefed;
  const double span_sq = r->work.main_strips.main_aspect_ratio * r->setup.rig.AMAIN / (2.0 - f.main_foot_gap_term);
  EXPECT_LT(span_sq, Lm * Lm);
  EXPECT_GT(span_sq, 0.95 * Lm * 0.95 * Lm);

  // Sink the boat until the deck is under and give it a sliver of a deck.
  r->deck.Y = 0.02;
  r->deck.y_0 = 0.02;
  r->deck.write_to(r->setup.upright);
  r->work.boat.Z_trim = 0.0;
  r->set_state(10.0 * kDeg, 3.0 * kDeg, 3.0);
  r->work.boat.Z_trim = -(r->setup.rig.HBOOM - r->setup.rig.boom_above_tack) - 0.6;
  SailGeometry g = r->geometry();
  ASSERT_EQ(solve_jib_clew_position(r->sail_setup(), r->trims(), g), ClewStatus::ok);
  ASSERT_GT(r->work.sheet_solve.jib_foot_outboard, 0.9);
  build_main_stations(0.33, r->sail_setup(), r->work.attitude, g);
  ASSERT_EQ(build_jib_stations(0.33, r->sail_setup(), r->work.attitude, g), JibStationStatus::ok);
  ASSERT_LT(r->work.jib_strips.jib_deck_edge_height, 0.0);
  EXPECT_EQ(f.jib_foot_vortex_factor, 1.0);
  EXPECT_EQ(f.jib_foot_gap_term, 0.0);
}

// A leech law whose leech never reaches station 1's plane (turned through
// the luff, on a very long chord) leaves no clew station: the build fails
// instead of numbering the clew 0.
TEST(SailStations, HeadStationWithoutLeechFailsTheBuild) {
  auto r = make_sail_rig();
  ASSERT_TRUE(r->ok) << r->problem;
  build(*r, 0.0);
  r->work.sail_trim.jib_twist_law = RangeArray<double, 1, 3>{{0.0, 0.0, 3.141592653589793}};
  r->work.rig.jib_foot_chord *= 20.0;
  SailGeometry g = r->geometry();
  build_main_stations(0.33, r->sail_setup(), r->work.attitude, g);
  EXPECT_EQ(build_jib_stations(0.33, r->sail_setup(), r->work.attitude, g), JibStationStatus::head_station_failed);
  // The station plane left behind is station 1's, and its search finds no bracket.
  double z = 0.0, d = 0.0;
  EXPECT_EQ(find_jib_leech_point(r->setup.rig, r->work.rig, r->work.sail_trim, r->setup.stations.jib_z[1],
                                 r->setup.stations.jib_luff_x[1], 1e-5, r->setup.constants.eps, z, d),
            SearchStatus::not_bracketed);
}

// Slot factors from the other sail's reference line: the foot F of the
// perpendicular from the strip's control point C to the line, d = |F - C|
// over the chord (at least 1/2), and the factor 7 (d - sqrt(d^2 - 1/4)) =
// 7/(4 (d + sqrt(d^2 - 1/4))) on the mainsail (3.5 where the line touches),
// without the 7 on the headsail.  The mainsail's line runs from 0.33 of the
// headsail's LP line to its head, and a strip whose foot point lies above
// the head has none; the headsail's from the mainsail head to 0.33 of the
// boom, and a strip whose foot point lies below the boom has none.
TEST(SailStations, SlotFactors) {
  auto r = make_sail_rig({{kLpItem, "150.0"}});
  ASSERT_TRUE(r->ok) << r->problem;
  build(*r, 15.0 * kDeg);
  const RigGeometry& rig = r->setup.rig;
  const SheetSolveState& sh = r->work.sheet_solve;
  struct Sail {
    const SailVortexLines& v;
    const StripArray& chord;
    const StripArray& factor;
    Vec3 a, h;      // reference line
    double scale;   // 7 on the mainsail, 1 on the headsail
    bool top_cut;   // no factor above the line's upper end (else below the boom)
  };
  const Sail sails[] = {
      {r->work.vortex_geometry.strip_geometry_main, r->work.strip_coefs.main_chord, r->work.main_strips.main_slot_factor,
       Vec3{sh.jib_ref_point(1), sh.jib_ref_point(2), sh.jib_ref_point(3)}, Vec3{rig.jib_head_x, 0.0, rig.jib_head_z},
       7.0, true},
      {r->work.vortex_geometry.strip_geometry_jib, r->work.strip_coefs.jib_chord, r->work.jib_strips.jib_slot_factor,
       Vec3{0.0, 0.0, rig.main_luff_reefed}, Vec3{sh.main_ref_point(1), sh.main_ref_point(2), 0.0}, 1.0, false},
  };
  for (const Sail& sl : sails) {
    int none = 0;
    for (int i = 1; i <= 31; ++i) {
      const Vec3 c{sl.v.control_x[i], sl.v.control_y[i], sl.v.control_z[i]};
      const Vec3 ah = sl.h - sl.a;
      const Vec3 f = sl.a + (dot(c - sl.a, ah) / dot(ah, ah)) * ah;
      const bool cut = sl.top_cut ? f.z > rig.jib_head_z : f.z < 0.0;
      const double d = std::max(norm(f - c) / sl.chord[i], 0.5);
      const double expected = cut ? 0.0 : sl.scale / (4.0 * (d + std::sqrt(d * d - 0.25)));
      none += cut;
      EXPECT_NEAR(sl.factor[i], expected, 1e-12) << sl.scale << " strip " << i;
    }
    EXPECT_GT(none, 0) << sl.scale;
    EXPECT_LT(none, 31) << sl.scale;
  }
}

// Deck shadow, heeled: the mainsail's shadowed stations run up from the foot
// and carry a tenth of the wind, with the Reynolds number and onsets of the
// reduced wind, while j_ref keeps the unreduced wind of station 15; the
// headsail's run from station 31 up to at most 16, each at no less than a
// tenth, and the shadow station marks the highest of them.
TEST(SailStations, DeckShadowOnTheLowestStations) {
  auto r = make_sail_rig({{kHboomItem, "1.3"}});  // a low boom
  ASSERT_TRUE(r->ok) << r->problem;
  r->deck.Y = 2.4;  // on a beamy boat, well heeled
  r->deck.write_to(r->setup.upright);
  const double heel = 40.0 * kDeg;
  build(*r, heel);
  const MainStripState& ms = r->work.main_strips;
  const JibStripState& js = r->work.jib_strips;
  const SailStripCoefs& k = r->work.strip_coefs;
  const double nu = r->setup.constants.nu_air;
  // The unreduced wind, station by station, from the wind triangle.
  const auto free_wind = [&](double z) {
    int interval = 8;
    const BoatState& b = r->work.boat;
    const double vt = wind_speed_at(r->setup.wind, (r->work.heeled_rig.rig_base_height + z) * std::cos(heel), interval);
    return std::hypot(vt * r->setup.wind.cos_twa + b.boat_vx, vt * r->setup.wind.sin_twa - b.boat_vy);
  };
  int shadowed = 0;
  bool clear = false;
  for (int i = 31; i >= 1; --i) {
    const double v0 = free_wind(r->setup.stations.main_z[i]);
    const double v = ms.main_wind_speed[i];
    if (std::fabs(v - 0.1 * v0) < 1e-12) {
      EXPECT_FALSE(clear) << i;
      ++shadowed;
    } else {
      EXPECT_NEAR(v, v0, 1e-12) << i;
      clear = true;
    }
    EXPECT_NEAR(k.main_reynolds[i], k.main_chord[i] * v / nu, 1e-6 * k.main_reynolds[i]);
    EXPECT_NEAR(std::hypot(k.main_onset_u[i], k.main_onset_w[i]), v, 1e-12);
  }
  EXPECT_GT(shadowed, 0);
  EXPECT_DOUBLE_EQ(r->work.wind_profile.j_ref, 0.06 * free_wind(r->setup.stations.main_z[15]));

  // Headsail: the shadow's depth below the windward deck edge, seen from the
  // control point along the wind, rho = (sin(heel) - 0.06) - ((bat + Cz)
  // cos(heel) - sin(heel) Cy)/yd, takes the wind down to max(1 - 20 rho,
  // 0.1) of itself, from the foot up to the first clear station, never
  // above station 16.
  const auto shadow_depth = [&](int i) { return jib_shadow_depth(*r, heel, i); };
  const int top = r->work.wind_profile.jib_shadow_station;
  ASSERT_LT(top, 32);
  EXPECT_GE(top, 16);
  if (top > 16) {
    EXPECT_LE(shadow_depth(top - 1), 0.0);
  }
  double u_max = 0.0;
  for (int i = 1; i <= 31; ++i) {
    const double v0 = free_wind(r->setup.stations.jib_z[i]);
    const double v = js.jib_wind_speed[i];
    if (i >= top) {
      EXPECT_NEAR(v, v0 * std::max(1.0 - 20.0 * shadow_depth(i), 0.1), 1e-9 * v0) << i;
    } else {
      EXPECT_NEAR(v, v0, 1e-12) << i;
    }
    EXPECT_NEAR(std::hypot(k.jib_onset_u[i], k.jib_onset_w[i]), v, 1e-12);
    EXPECT_NEAR(k.jib_reynolds[i], k.jib_chord[i] * v / nu, 1e-6 * k.jib_reynolds[i]);
    u_max = std::max(u_max, std::fabs(v0 * js.jib_incidence_cos[i]));
  }
  EXPECT_NEAR(k.jib_onset_u_max, u_max, 1e-9);
}

// The headsail's shadow is looked for on the sixteen lowest stations only:
// on a very beamy deck (half-breadth 6 m) heeled to 60 degrees, sailing
// at 150 degrees to the true wind, the upwind tracks of stations 31 up to 15
// all pass below the windward deck edge, but the run stops at station 16,
// and station 15 keeps its wind.
TEST(SailStations, HeadsailShadowRunEndsAtStation16) {
  auto r = make_sail_rig({{kHboomItem, "1.3"}});
  ASSERT_TRUE(r->ok) << r->problem;
  r->deck.Y = 6.0;
  r->deck.write_to(r->setup.upright);
  r->setup.wind.sin_twa = std::sin(150.0 * kDeg);
  r->setup.wind.cos_twa = std::cos(150.0 * kDeg);
  const double heel = 60.0 * kDeg;
  build(*r, heel);
  for (int i = 31; i >= 15; --i) ASSERT_GT(jib_shadow_depth(*r, heel, i), 0.0) << i;
  EXPECT_EQ(r->work.wind_profile.jib_shadow_station, 16);
  const JibStripState& js = r->work.jib_strips;
  const auto free_wind = [&](double z) {
    int interval = 8;
    const BoatState& b = r->work.boat;
    const double vt = wind_speed_at(r->setup.wind, (r->work.heeled_rig.rig_base_height + z) * std::cos(heel), interval);
    return std::hypot(vt * r->setup.wind.cos_twa + b.boat_vx, vt * r->setup.wind.sin_twa - b.boat_vy);
  };
  for (int i : {31, 17, 16}) {
    const double v0 = free_wind(r->setup.stations.jib_z[i]);
    EXPECT_NEAR(js.jib_wind_speed[i], v0 * std::max(1.0 - 20.0 * jib_shadow_depth(*r, heel, i), 0.1), 1e-9 * v0) << i;
  }
  EXPECT_NEAR(js.jib_wind_speed[15], free_wind(r->setup.stations.jib_z[15]), 1e-12);
}

// Height of the mirror line below the boom, H = bat + (h0 - bat) s per sail
// (s its foot's share outboard), h0 = max(rig base height, deck half-beam
// tan(heel) + bat): the heeled water surface at the rig base, until the
// windward deck edge, bat above the tack's level, stands higher (beyond 34
// degrees on the example).  The mirror angle is twice the heel times the
// larger share.  With the boom eased outboard the mainsail's share is 0.61
// and the headsail's 0, so its line stays at the deck, bat below the boom.
TEST(SailStations, MirrorLineHeightFromTheRigBaseOrTheWindwardDeckEdge) {
  struct Row {
    double heel_deg;
    bool deck_edge_wins;
  };
  for (const Row& row : {Row{20.0, false}, Row{40.0, true}, Row{50.0, true}}) {
    SCOPED_TRACE(row.heel_deg);
    auto r = make_sail_rig();
    ASSERT_TRUE(r->ok) << r->problem;
    r->trims().X1 = 0.6;
    const double heel = row.heel_deg * kDeg;
    build(*r, heel);
    const RigGeometry& rig = r->setup.rig;
    const double bat = rig.boom_above_tack;
    const double sm = r->work.sheet_solve.main_foot_outboard, sj = r->work.sheet_solve.jib_foot_outboard;
    ASSERT_GT(sm, 0.5);
    ASSERT_EQ(sj, 0.0);
    const double base = rig.HBOOM;  // no sinkage
    const double deck_edge = r->deck.Y * std::tan(heel) + bat;
    ASSERT_EQ(deck_edge > base, row.deck_edge_wins);
    const double h0 = std::max(base, deck_edge);
    const double a = 2.0 * heel * sm;
    const HeeledRigGeometry& h = r->work.heeled_rig;
    EXPECT_NEAR(h.mirror_sin, std::sin(a), 1e-15);
    EXPECT_NEAR(h.mirror_cos, std::cos(a), 1e-15);
    const double hm = bat + (h0 - bat) * sm;
    EXPECT_NEAR(h.main_mirror_dy, hm * std::sin(a), 1e-12);
    EXPECT_NEAR(h.main_mirror_dz, hm * (1.0 + std::cos(a)), 1e-12);
    EXPECT_NEAR(h.jib_mirror_dy, bat * std::sin(a), 1e-12);
    EXPECT_NEAR(h.jib_mirror_dz, bat * (1.0 + std::cos(a)), 1e-12);
  }
}

// Headsail camber: capped at 0.18 for NACA-type sections, never negative at
// the cut stations; the head smoothing (not with CAMDIS 4) leaves
// camber(2) = camber(3) - camber(4)/4 and camber(1) = camber(2) - camber(4)/3.
TEST(SailStations, HeadsailCamberCapsAndHeadSmoothing) {
  for (int camdis = 1; camdis <= 4; ++camdis) {
    SCOPED_TRACE(camdis);
    auto r = make_sail_rig({{kCamdisItem, std::to_string(camdis)}, {kLpItem, "150.0"}});
    ASSERT_TRUE(r->ok) << r->problem;
    r->trims().X3 = 0.18;
    build(*r, 15.0 * kDeg);
    const auto& cam = r->work.strip_camber.jib_strip_camber;
    const int clew = r->work.rig.jib_clew_station;
    EXPECT_LT(clew, 31);
    EXPECT_GT(clew, 20);
    for (int i = 1; i <= 31; ++i) EXPECT_LE(cam[i], 0.18) << i;
    for (int i = clew + 1; i <= 31; ++i) EXPECT_GE(cam[i], 0.0) << i;
    if (camdis != 4) {
      EXPECT_NEAR(cam[2], cam[3] - cam[4] / 4.0, 1e-15);
      EXPECT_NEAR(cam[1], cam[2] - cam[4] / 3.0, 1e-15);
    } else {
      EXPECT_GT(std::fabs(cam[2] - (cam[3] - cam[4] / 4.0)), 1e-6);
    }
    EXPECT_NEAR(r->work.sail_trim.jib_camber_scale, cam[clew] * r->work.strip_coefs.jib_chord[clew], 0.36 * 2.0);
  }
}

// Camber of the cut stations: at the clew station's own chord every fit
// gives about the clew station's camber; a vanishing chord gives none (the
// first fit would be negative there); the caps hold.
TEST(SailStations, CutStationCamberFits) {
  const double gamma = 0.1;
  for (int profile : {1, 2}) {
    for (int i : {20, 25, 26, 27, 28, 29, 30, 31}) {
      SCOPED_TRACE(std::to_string(profile) + " station " + std::to_string(i));
      EXPECT_NEAR(jib_cut_station_camber(profile, i, 1.0, gamma), gamma, 0.003 * gamma);
      EXPECT_EQ(jib_cut_station_camber(profile, i, 1.7, gamma), jib_cut_station_camber(profile, i, 1.0, gamma));
      EXPECT_GE(jib_cut_station_camber(profile, i, 0.01, gamma), 0.0);
      EXPECT_LT(jib_cut_station_camber(profile, i, 0.5, gamma), gamma);
    }
  }
  EXPECT_EQ(jib_cut_station_camber(1, 20, 0.01, gamma), 0.0);  // A(0.01) < 0
  EXPECT_EQ(jib_cut_station_camber(1, 28, 1.0, 0.5), 0.18);
  EXPECT_EQ(jib_cut_station_camber(2, 28, 1.0, 0.5), 0.36);
}

// Cut camber lines: each NACA line is 0 at the luff and peaks close to 1
// (0.994 near t = 0.32 for stations 1..25, moving aft for 26..30); the
// parabola serves station 31 and every parabolic headsail.
TEST(SailStations, FootCutCamberLines) {
  struct Case {
    int station;
    double peak_t, peak;
  };
  for (const Case& c : {Case{1, 0.32, 0.994}, Case{25, 0.32, 0.994}, Case{30, 0.47, 0.998}}) {
    double best = 0.0, best_t = 0.0;
    for (int k = 0; k <= 1000; ++k) {
      const double y = jib_cut_camber_line(1, c.station, k / 1000.0);
      if (y > best) best = y, best_t = k / 1000.0;
    }
    EXPECT_EQ(jib_cut_camber_line(1, c.station, 0.0), 0.0);
    EXPECT_NEAR(best, c.peak, 0.003) << c.station;
    EXPECT_NEAR(best_t, c.peak_t, 0.02) << c.station;
    EXPECT_NEAR(jib_cut_camber_line(1, c.station, 1.0), 0.0, 0.02) << c.station;
  }
  for (double t : {0.1, 0.5, 0.8}) {
    EXPECT_DOUBLE_EQ(jib_cut_camber_line(1, 31, t), 4.0 * t * (1.0 - t));
    EXPECT_DOUBLE_EQ(jib_cut_camber_line(2, 5, t), 4.0 * t * (1.0 - t));
  }
}

// The foot seal lies between 0 and 0.76; the sweep's load position n and the
// trailing factor K/pi with 1 <= K < 2 stay in their ranges.
TEST(SailStations, FootSealAndSweepTermsInRange) {
  auto r = make_sail_rig();
  ASSERT_TRUE(r->ok) << r->problem;
  build(*r, 20.0 * kDeg);
  EXPECT_GE(r->work.jib_strips.jib_foot_seal, 0.0);
  EXPECT_LE(r->work.jib_strips.jib_foot_seal, 0.76);
  const double pi = 3.141592653589793;
  for (int i = 1; i <= 31; ++i) {
    for (const StripSweepTerms* t : {&r->work.main_strips.main_sweep_terms, &r->work.jib_strips.jib_sweep_terms}) {
      EXPECT_GT(t->one_minus_n[i], 1e-7);
      EXPECT_LE(t->one_minus_n[i], 1.0);
    }
    for (double tf : {r->work.strip_coefs.main_trailing_factor[i], r->work.strip_coefs.jib_trailing_factor[i]}) {
      EXPECT_GE(tf * pi, 1.0 - 1e-15);
      EXPECT_LT(tf * pi, 2.0);
    }
  }
}

// At the chord fraction 0.33 the sail ends of the trailing legs are the
// bound points; at 0.58 they lie further aft on the same chord.
TEST(SailStations, SailEndsAtTheChordFractionOfTheBuild) {
  auto r = make_sail_rig();
  ASSERT_TRUE(r->ok) << r->problem;
  build(*r, 12.0 * kDeg, 0.33);
  const SailVortexLines m33 = r->work.vortex_geometry.strip_geometry_main;
  const SailVortexLines j33 = r->work.vortex_geometry.strip_geometry_jib;
  for (int k = 1; k <= 32; ++k) {
    EXPECT_DOUBLE_EQ(m33.end_x[k], m33.bound_x[k]);
    EXPECT_DOUBLE_EQ(j33.end_y[k], j33.bound_y[k]);
  }
  build(*r, 12.0 * kDeg, 0.58);
  const SailVortexLines& m58 = r->work.vortex_geometry.strip_geometry_main;
  for (int k = 1; k <= 32; ++k) {
    EXPECT_NEAR(m58.end_x[k], m33.bound_x[k] * 0.58 / 0.33, 1e-9) << k;
    EXPECT_DOUBLE_EQ(m58.bound_x[k], m33.bound_x[k]);
  }
}

// A build allocates nothing and depends only on its inputs: the same state
// built after a different one gives the same bits.
TEST(SailStations, AllocatesNothingAndRepeatsBitForBit) {
  auto r = make_sail_rig();
  ASSERT_TRUE(r->ok) << r->problem;
  build(*r, 18.0 * kDeg);
  const WorkingData first = r->work;
  build(*r, 4.0 * kDeg, 0.58);
  r->set_state(18.0 * kDeg, 3.0 * kDeg, 3.0);
  SailGeometry g = r->geometry();
  const long before = testing::heap_allocations();
  ASSERT_EQ(solve_jib_clew_position(r->sail_setup(), r->trims(), g), ClewStatus::ok);
  build_main_stations(0.33, r->sail_setup(), r->work.attitude, g);
  ASSERT_EQ(build_jib_stations(0.33, r->sail_setup(), r->work.attitude, g), JibStationStatus::ok);
  EXPECT_EQ(testing::heap_allocations(), before);
  const auto same = [](const auto& a, const auto& b) { return std::memcmp(&a, &b, sizeof a) == 0; };
  EXPECT_TRUE(same(first.main_strips, r->work.main_strips));
  EXPECT_TRUE(same(first.jib_strips, r->work.jib_strips));
  EXPECT_TRUE(same(first.strip_coefs, r->work.strip_coefs));
  EXPECT_TRUE(same(first.strip_camber, r->work.strip_camber));
  EXPECT_TRUE(same(first.vortex_geometry, r->work.vortex_geometry));
  EXPECT_TRUE(same(first.foot_vortex, r->work.foot_vortex));
  EXPECT_TRUE(same(first.heeled_rig, r->work.heeled_rig));
  EXPECT_TRUE(same(first.rig, r->work.rig));
}

}  // namespace
}  // namespace brevanto
