// Headsail clew and sheeting solve on the example rig with a closed-form
// deck: where the clew and the car go, the trim laws at their anchors, the
// limit of the headsail head angle, the foot against the deck edge, and the
// clew and car of the solved foot angle.
#include "sails/jib_clew_solve.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "sails/sail_rig_for_tests.hpp"
#include "testing/allocation_counter.hpp"

namespace brevanto {
namespace {

using testing::make_sail_rig;
using testing::SailRig;

constexpr int kLpItem = 13;
constexpr int kProfileItem = 16;
constexpr int kSheetingItem = 17;
constexpr int kCamdisItem = 18;

double quadratic(const RangeArray<double, 1, 3>& law, double h) { return (law(1) * h + law(2)) * h + law(3); }

ClewStatus solve(SailRig& r) {
  SailGeometry g = r.geometry();
  return solve_jib_clew_position(r.sail_setup(), r.trims(), g);
}

// The solved foot angle, recovered from the clew: y = L sin(phi).
double foot_angle(SailRig& r) { return std::atan2(r.work.sail_trim.jib_clew_b, r.work.rig.jib_foot_chord * r.work.sail_trim.jib_foot_cos); }

// The clew lies one foot chord from the LP point of the forestay, square to
// the forestay, and the car where the sheet meets the ray from the tack at
// the sheeting angle, or the deck edge when the angle is derived: for a
// non-overlapping jib and an overlapping genoa over the range of X3.
TEST(JibClewSolve, ClewAndCarOverTheRangeOfFootCamber) {
  struct Case {
    const char* lp_pct;
    const char* sheeting_deg;
  };
  for (const Case& c : {Case{"92.0", "9.0"}, Case{"150.0", "7.0"}, Case{"92.0", "100.0"}, Case{"150.0", "100.0"}}) {
    auto r = make_sail_rig({{kLpItem, c.lp_pct}, {kSheetingItem, c.sheeting_deg}});
    ASSERT_TRUE(r->ok) << r->problem;
    const RigGeometry& rig = r->setup.rig;
    for (double x3 : {0.04, 0.08, 0.12, 0.18}) {
      SCOPED_TRACE(std::string(c.lp_pct) + "% LP, sheeting " + c.sheeting_deg + ", X3 " + std::to_string(x3));
      r->trims().X3 = x3;
      ASSERT_EQ(solve(*r), ClewStatus::ok);
      const SailTrimGeometry& t = r->work.sail_trim;
      const RigTrimState& rt = r->work.rig;
      const double dx = t.jib_clew_a - rig.lp_luff_x;
      const double dz = t.jib_foot_term - rig.lp_luff_z;
      EXPECT_NEAR(std::sqrt(dx * dx + t.jib_clew_b * t.jib_clew_b + dz * dz), rt.jib_foot_chord, 1e-12);
      EXPECT_NEAR(dx * rig.forestay_sin + dz * rig.forestay_cos, 0.0, 1e-12);
      EXPECT_GT(t.jib_clew_b, 0.0);
      if (rig.sheet_angle_derived) {
        EXPECT_NEAR(rt.jib_car_y, r->deck.cubic(rt.jib_car_x), 1e-5);
      } else {
        EXPECT_NEAR(std::atan2(rt.jib_car_y, rt.jib_car_x - rig.jib_tack_x), rig.jib_sheeting_angle, 1e-6);
      }
      // The car lies on the side-view line from the forestay point at 0.46
      // of the luff through the clew, at the tack's height.
      const double slope = (r->work.sheet_solve.jib_clew_z_tack - rig.forestay_z_at_046) / (t.jib_clew_a - rig.forestay_x_at_046);
      EXPECT_NEAR(rig.forestay_z_at_046 + slope * (rt.jib_car_x - rig.forestay_x_at_046), 0.0, 1e-9);
      // The car stays aft of the clew and the sheet leads it outboard of the clew's plane.
      EXPECT_GT(rt.jib_car_x, t.jib_clew_a);
    }
  }
}

// The sheet leaves the clew along the trailing edge of the foot section,
// which runs from the forestay point at 0.46 of the luff to the clew.
// Unfolded into the plane of the side-view sheet line and the sideways
// offset, the angle between that section's chord and the sheet is the
// section's exit angle: atan(4r) for a parabolic section (the slope of
// 4 r t (1 - t) at t = 1), r (1.94005 - 0.56339 r) for the NACA-type one, r
// the camber ratio of the law at the section's reference height (the middle
// of the section, or 0.68 of the way up to the forestay point for NACA-type
// sections).  Parabolic sections are every profile code but 1.
TEST(JibClewSolve, SheetLeavesTheClewAlongTheFootSectionsTrailingEdge) {
  struct Case {
    const char* profile;
    double x3;
  };
  for (const Case& c : {Case{"1", 0.06}, Case{"1", 0.18}, Case{"2", 0.08}, Case{"2", 0.25}, Case{"3", 0.15}}) {
    SCOPED_TRACE(std::string("profile ") + c.profile + ", X3 " + std::to_string(c.x3));
    auto r = make_sail_rig({{kProfileItem, c.profile}});
    ASSERT_TRUE(r->ok) << r->problem;
    r->trims().X3 = c.x3;
    ASSERT_EQ(solve(*r), ClewStatus::ok);
    const RigGeometry& rig = r->setup.rig;
    const SailTrimGeometry& t = r->work.sail_trim;
    const RigTrimState& rt = r->work.rig;
    const double xp = rig.forestay_x_at_046, zp = rig.forestay_z_at_046;
    const double zc = r->work.sheet_solve.jib_clew_z_tack, y = t.jib_clew_b;
    // Side view: forestay point (xp, zp), clew (x, zc), car (car_x, 0) on one line.
    const double l = std::hypot(rt.jib_car_x - xp, zp);
    const double lc = std::hypot(rt.jib_car_x - t.jib_clew_a, zc);
    const double chord_angle = std::atan2(y, l - lc);
    const double sheet_angle = std::atan2(rt.jib_car_y - y, lc);
    const bool parabolic = rig.jib_profile != 1;
    const double h = parabolic ? 0.5 * (zp + zc) : 0.68 * zp + 0.32 * zc;
    const double ratio = eval_jib_camber_law(t.jib_camber_law, h - rig.boom_above_tack) / std::hypot(y, l - lc);
    const double exit = parabolic ? std::atan(4.0 * ratio) : ratio * (1.94005 - 0.56339 * ratio);
    EXPECT_GT(ratio, 0.0);
    EXPECT_NEAR(chord_angle - sheet_angle, exit, 1e-9);
  }
}

// The clew, its foot cosine and the car belong to the solved foot angle, not
// to the search's last trial: they equal a fresh evaluation of the clew and
// the sheet at that angle, which the headsail leech-angle law carries at
// the LP height.  Over both sheeting rules, both section families and the
// range of X3, so that some searches end on a point they did not try last.
TEST(JibClewSolve, ClewAndCarAreThoseOfTheSolvedFootAngle) {
  struct Case {
    const char* lp_pct;
    const char* sheeting_deg;
    const char* profile;
  };
  for (const Case& c : {Case{"92.0", "9.0", "1"}, Case{"150.0", "7.0", "1"}, Case{"92.0", "100.0", "1"},
                        Case{"150.0", "100.0", "2"}, Case{"120.0", "8.0", "2"}}) {
    auto r = make_sail_rig({{kLpItem, c.lp_pct}, {kSheetingItem, c.sheeting_deg}, {kProfileItem, c.profile}});
    ASSERT_TRUE(r->ok) << r->problem;
    const RigGeometry& rig = r->setup.rig;
    for (double x3 : {0.04, 0.07, 0.1, 0.13, 0.16, 0.2}) {
      SCOPED_TRACE(std::string(c.lp_pct) + "% LP, sheeting " + c.sheeting_deg + ", profile " + c.profile + ", X3 " +
                   std::to_string(x3));
      r->trims().X3 = x3;
      ASSERT_EQ(solve(*r), ClewStatus::ok);
      const SailTrimGeometry& t = r->work.sail_trim;
      const double phi = quadratic(t.jib_twist_law, rig.lp_luff_height);
      // The clew one foot chord out along the LP line turned out by phi.
      const double L = r->work.rig.jib_foot_chord;
      const double x = rig.lp_luff_x + rig.forestay_cos * L * std::cos(phi);
      const double zc = rig.lp_luff_height - rig.forestay_sin * L * std::cos(phi);
      const double y = L * std::sin(phi);
      EXPECT_NEAR(t.jib_clew_a, x, 1e-12);
      EXPECT_NEAR(t.jib_clew_b, y, 1e-12);
      EXPECT_NEAR(r->work.sheet_solve.jib_clew_z_tack, zc, 1e-12);
      EXPECT_NEAR(t.jib_foot_cos, std::cos(phi), 1e-14);
      // The car: where the side-view line from the forestay point through the
      // clew reaches the tack, and the sheet along the foot section's exit.
      const double xp = rig.forestay_x_at_046, zp = rig.forestay_z_at_046;
      const double car_x = xp + (x - xp) * zp / (zp - zc);
      const double l = std::hypot(zp, car_x - xp), lc = zc * l / zp;
      const double section = std::hypot(y, l - lc);
      const bool parabolic = rig.jib_profile != 1;
      const double h = parabolic ? 0.5 * (zp + zc) : 0.68 * zp + 0.32 * zc;
      const double ratio = eval_jib_camber_law(t.jib_camber_law, h - rig.boom_above_tack) / section;
      const double exit = parabolic ? std::atan(4.0 * ratio) : ratio * (1.94005 - 0.56339 * ratio);
      const double car_y = lc * std::tan(std::asin(y / section) - exit) + y;
      EXPECT_NEAR(r->work.rig.jib_car_x, car_x, 1e-11);
      EXPECT_NEAR(r->work.rig.jib_car_y, car_y, 1e-11);
    }
  }
}

// The foot chord shortens as the foot camber grows: LP/(1 + X3 p(X3)).
TEST(JibClewSolve, FootChordShortensWithFootCamber) {
  // p(0.1) = 0.00279547 + 0.374701 - 0.0458442 (NACA sections),
  //          -0.00766827 + 0.288399 - 0.0195732 (parabolic).
  EXPECT_DOUBLE_EQ(jib_foot_chord_factor(1, 0.1), 1.0 / (1.0 + 0.1 * 0.33165227));
  EXPECT_DOUBLE_EQ(jib_foot_chord_factor(2, 0.1), 1.0 / (1.0 + 0.1 * 0.26115753));
  for (int profile : {1, 2}) {
    double last = 1.0;
    for (double x3 = 0.03; x3 <= 0.36; x3 += 0.01) {
      const double f = jib_foot_chord_factor(profile, x3);
      EXPECT_LT(f, last) << profile << " " << x3;
      last = f;
    }
  }
  auto r = make_sail_rig();
  ASSERT_TRUE(r->ok) << r->problem;
  r->trims().X3 = 0.1;
  ASSERT_EQ(solve(*r), ClewStatus::ok);
  EXPECT_DOUBLE_EQ(r->work.rig.jib_foot_chord, r->setup.rig.jib_lp * jib_foot_chord_factor(1, 0.1));
  EXPECT_DOUBLE_EQ(r->work.sail_trim.jib_foot_camber, 0.1 * r->work.rig.jib_foot_chord);
  EXPECT_DOUBLE_EQ(r->work.sail_trim.jib_camber_scale, r->work.sail_trim.jib_foot_camber);
}

// Each camber law at its anchors: camber f = X3 * foot chord at the
// sheeting reference height, zero at the head, and the shape of its law.
TEST(JibClewSolve, CamberLawsHitTheirAnchors) {
  for (int camdis = 1; camdis <= 4; ++camdis) {
    SCOPED_TRACE(camdis);
    auto r = make_sail_rig({{kCamdisItem, std::to_string(camdis)}});
    ASSERT_TRUE(r->ok) << r->problem;
    ASSERT_EQ(solve(*r), ClewStatus::ok);
    const RigGeometry& rig = r->setup.rig;
    const auto& law = r->work.sail_trim.jib_camber_law;
    const double f = r->work.sail_trim.jib_foot_camber;
    const double zr = rig.jib_sheeting_ref_z;
    const double zh = rig.jib_head_z;
    const auto cam = [&](double z) { return eval_jib_camber_law(law, z); };
    const auto slope = [&](double z) { return (3.0 * law(1) * z + 2.0 * law(2)) * z + law(3); };
    EXPECT_NEAR(cam(zr), f, 1e-12);
    const double z29 = rig.jib_tack_z + 0.29 * rig.jib_luff_height;
    const double z69 = rig.jib_tack_z + 0.69 * rig.jib_luff_height;
    switch (camdis) {
      case 1:  // straight: f at zr, zero at the head, growing below zr
        EXPECT_NEAR(cam(zh), 0.0, 1e-12);
        EXPECT_NEAR(cam(zr - 1.0) - f, f / (zh - zr), 1e-12);
        break;
      case 2:  // parabola with its top at zr
        EXPECT_NEAR(cam(zh), 0.0, 1e-12);
        EXPECT_NEAR(slope(zr), 0.0, 1e-12);
        EXPECT_NEAR(cam(zr - 1.0), cam(zr + 1.0), 1e-12);
        break;
      case 3: {  // greatest at z29, then the straight line from z69 to zero at the head
        EXPECT_NEAR(slope(z29), 0.0, 1e-12);
        const JibShapeState& s = r->work.jib_shape;
        EXPECT_NEAR(s.jib_camber_upper, cam(z69), 1e-12);
        EXPECT_NEAR(s.jib_camber_upper - (zh - z69) * s.jib_camber_upper_slope, 0.0, 1e-12);
        EXPECT_NEAR(slope(z69), -s.jib_camber_upper_slope, 1e-12);
        break;
      }
      case 4:  // level at zr and at the head
        EXPECT_NEAR(cam(zh), 0.0, 1e-12);
        EXPECT_NEAR(slope(zr), 0.0, 1e-12);
        EXPECT_NEAR(slope(zh), 0.0, 1e-12);
        break;
    }
  }
}

// Headsail leech angle: the foot angle at the LP height, X4 from tack to
// head, and at mid luff a quarter of the bulge below the straight line.
// Mainsail: X1 at the boom, the head angle at the head, the mid-height angle
// half way up.
TEST(JibClewSolve, LeechAngleLawsHitTheirAnchors) {
  auto r = make_sail_rig();
  ASSERT_TRUE(r->ok) << r->problem;
  ASSERT_EQ(solve(*r), ClewStatus::ok);
  const RigGeometry& rig = r->setup.rig;
  const SailTrimGeometry& t = r->work.sail_trim;
  const TrimVector& x = r->trims();
  const double Lj = rig.jib_luff_height;
  const double phi = foot_angle(*r);
  EXPECT_NEAR(quadratic(t.jib_twist_law, rig.lp_luff_height), phi, 1e-12);
  EXPECT_NEAR(quadratic(t.jib_twist_law, Lj) - quadratic(t.jib_twist_law, 0.0), x.X4, 1e-12);
  const double straight = 0.5 * (quadratic(t.jib_twist_law, Lj) + quadratic(t.jib_twist_law, 0.0));
  EXPECT_NEAR(straight - quadratic(t.jib_twist_law, 0.5 * Lj), 0.25 * rig.jib_twist_bulge, 1e-12);

  const double Lm = rig.main_luff_reefed;
  EXPECT_DOUBLE_EQ(quadratic(t.main_twist_law, 0.0), x.X1);
  EXPECT_NEAR(quadratic(t.main_twist_law, Lm), x.X1 + x.X2, 1e-12);
  EXPECT_NEAR(quadratic(t.main_twist_law, 0.5 * Lm), x.X1 + 0.5 * x.X2 - rig.main_twist_bulge, 1e-12);
  EXPECT_DOUBLE_EQ(t.main_head_angle, x.X1 + x.X2);
  EXPECT_DOUBLE_EQ(t.sin_main_head, std::sin(x.X1 + x.X2));
  EXPECT_DOUBLE_EQ(t.cos_x1, std::cos(x.X1));
}

// X4 is lowered exactly when the headsail head angle would pass 1.6 rad,
// to put it just below 1.6; X1..X3 never change.
TEST(JibClewSolve, HeadAngleLimitLowersX4) {
  auto r = make_sail_rig();
  ASSERT_TRUE(r->ok) << r->problem;
  ASSERT_EQ(solve(*r), ClewStatus::ok);
  const double phi = foot_angle(*r);
  const RigGeometry& rig = r->setup.rig;
  const double hl = rig.lp_luff_height, Lj = rig.jib_luff_height, bulge = rig.jib_twist_bulge;
  // Head angle of the law through phi at hl: phi - a hl^2 + bulge hl/Lj + X4 (1 - hl/Lj).
  const double x4_limit = (1.6 - phi + bulge * hl * hl / (Lj * Lj) - bulge * hl / Lj) / (1.0 - hl / Lj);
  struct Case {
    double x4;
    bool lowered;
  };
  for (const Case& c : {Case{0.2, false}, Case{x4_limit - 1e-9, false}, Case{x4_limit + 1e-9, true},
                        Case{x4_limit + 0.7, true}}) {
    SCOPED_TRACE(c.x4);
    r->trims() = TrimVector{0.05, 0.35, 0.1, c.x4, 0.04};
    ASSERT_EQ(solve(*r), ClewStatus::ok);
    const auto& law = r->work.sail_trim.jib_twist_law;
    const double head = quadratic(law, Lj);
    EXPECT_EQ(r->trims().X1, 0.05);
    EXPECT_EQ(r->trims().X2, 0.35);
    EXPECT_EQ(r->trims().X3, 0.1);
    if (c.lowered) {
      EXPECT_LT(head, 1.6);
      EXPECT_GT(head, 1.6 - 1e-12);
      EXPECT_NEAR(r->trims().X4, x4_limit, 1e-9);
      EXPECT_LT(r->trims().X4, x4_limit);
    } else {
      EXPECT_EQ(r->trims().X4, c.x4);
      EXPECT_LE(head, 1.6);
    }
    EXPECT_NEAR(head - quadratic(law, 0.0), r->trims().X4, 1e-12);
  }
}

// The mainsail head angle stops at 1.56 rad; the mid-height angle never
// falls below X1.
TEST(JibClewSolve, MainsailHeadCapAndMidHeightFloor) {
  auto r = make_sail_rig();
  ASSERT_TRUE(r->ok) << r->problem;
  const double Lm = r->setup.rig.main_luff_reefed;
  const double bulge = r->setup.rig.main_twist_bulge;
  struct Case {
    double x1, x2, head, mid;
  };
  for (const Case& c : {Case{0.1, 0.4, 0.5, 0.3 - bulge}, Case{0.3, 1.5, 1.56, 0.93 - bulge},
                        Case{0.2, 0.01, 0.21, 0.2}}) {
    SCOPED_TRACE(c.x2);
    r->trims().X1 = c.x1;
    r->trims().X2 = c.x2;
    ASSERT_EQ(solve(*r), ClewStatus::ok);
    const auto& law = r->work.sail_trim.main_twist_law;
    EXPECT_DOUBLE_EQ(r->work.sail_trim.main_head_angle, c.head);
    EXPECT_NEAR(quadratic(law, Lm), c.head, 1e-12);
    EXPECT_NEAR(quadratic(law, 0.5 * Lm), c.mid, 1e-12);
    EXPECT_DOUBLE_EQ(quadratic(law, 0.0), c.x1);
  }
}

// Reference points at 0.33 of the solved LP line and of the boom; the foot
// direction in plan; the middle of the foot.
TEST(JibClewSolve, ReferenceLinesAndFootTerms) {
  auto r = make_sail_rig();
  ASSERT_TRUE(r->ok) << r->problem;
  ASSERT_EQ(solve(*r), ClewStatus::ok);
  const RigGeometry& rig = r->setup.rig;
  const SailTrimGeometry& t = r->work.sail_trim;
  const SheetSolveState& s = r->work.sheet_solve;
  const double L = r->work.rig.jib_foot_chord;
  const double lp_point[3] = {rig.lp_luff_x, 0.0, rig.lp_luff_z};
  const double clew[3] = {t.jib_clew_a, t.jib_clew_b, t.jib_foot_term};
  for (int c = 0; c < 3; ++c) {
    EXPECT_NEAR(s.jib_ref_point(c + 1), lp_point[c] + 0.33 * rig.jib_lp * (clew[c] - lp_point[c]) / L, 1e-12);
  }
  const double hx = rig.jib_head_x - s.jib_ref_point(1), hz = rig.jib_head_z - s.jib_ref_point(3);
  EXPECT_NEAR(s.jib_ref_line_sq, hx * hx + s.jib_ref_point(2) * s.jib_ref_point(2) + hz * hz, 1e-12);
  EXPECT_NEAR(s.jib_ref_line_dx, hx, 1e-12);

  const double E = rig.boom_length, x1 = r->trims().X1;
  EXPECT_NEAR(s.main_ref_point(1), 0.33 * E * std::cos(x1), 1e-12);
  EXPECT_NEAR(s.main_ref_point(2), 0.33 * E * std::sin(x1), 1e-12);
  EXPECT_NEAR(s.main_ref_line_sq, 0.33 * 0.33 * E * E + rig.main_luff_reefed * rig.main_luff_reefed, 1e-12);

  const double foot_dx = t.jib_clew_a - rig.jib_tack_x;
  EXPECT_DOUBLE_EQ(r->work.rig.jib_foot_dx, foot_dx);
  const double foot_len = std::hypot(foot_dx, t.jib_clew_b);
  EXPECT_NEAR(r->work.jib_strips.jib_foot_dir_x, foot_dx / foot_len, 1e-15);
  EXPECT_NEAR(r->work.jib_strips.jib_foot_dir_y, t.jib_clew_b / foot_len, 1e-15);
  EXPECT_NEAR(t.jib_foot_term, s.jib_clew_z_tack - rig.boom_above_tack, 1e-15);
  EXPECT_NEAR(r->work.jib_strips.jib_midfoot_depth, rig.boom_above_tack - 0.5 * s.jib_clew_z_tack, 1e-15);
  EXPECT_NEAR(s.jib_midfoot_deck_y, r->deck.half_breadth(0.5 * (rig.jib_tack_x + t.jib_clew_a)), 1e-12);
  EXPECT_NEAR(s.jib_midfoot_y, 0.5 * t.jib_clew_b + 0.13 * foot_dx * t.jib_foot_cos, 1e-15);
}

// The shares of the headsail foot and of the boom outboard of the deck edge:
// 0 inside, sqrt of the outboard fraction of the foot, 1 wholly outboard.
TEST(JibClewSolve, FootOutboardShares) {
  auto r = make_sail_rig({{kLpItem, "150.0"}, {kSheetingItem, "12.0"}});
  ASSERT_TRUE(r->ok) << r->problem;
  const RigGeometry& rig = r->setup.rig;
  struct Case {
    double beam_scale;  // deck breadth as a fraction of the fixture's
    const char* what;
  };
  for (const Case& c : {Case{1.0, "wide deck"}, Case{0.35, "narrow deck"}, Case{0.01, "sliver"}}) {
    SCOPED_TRACE(c.what);
    r->deck.Y = 1.68 * c.beam_scale;
    r->deck.y_0 = 1.3 * c.beam_scale;
    r->deck.write_to(r->setup.upright);
    r->trims().X1 = 0.3;
    ASSERT_EQ(solve(*r), ClewStatus::ok);
    const SailTrimGeometry& t = r->work.sail_trim;
    const double foot_dx = t.jib_clew_a - rig.jib_tack_x;
    // Foot line in plan against the deck cubic, scanned finely.
    double x_out = t.jib_clew_a;
    for (int k = 0; k <= 20000; ++k) {
      const double x = rig.jib_tack_x + foot_dx * k / 20000.0;
      if (r->deck.cubic(x) < t.jib_clew_b * (x - rig.jib_tack_x) / foot_dx) {
        x_out = x;
        break;
      }
    }
    const double expected = x_out < t.jib_clew_a ? std::sqrt((t.jib_clew_a - x_out) / foot_dx) : 0.0;
    EXPECT_NEAR(r->work.sheet_solve.jib_foot_outboard, expected, 2e-3);
    const double E = rig.boom_length;
    const double yd = r->deck.half_breadth(E * std::cos(0.3));
    const double boom_y = E * std::sin(0.3);
    EXPECT_NEAR(r->work.sheet_solve.main_foot_outboard, boom_y > yd ? std::sqrt(1.0 - yd / boom_y) : 0.0, 1e-12);
  }
  EXPECT_NEAR(r->work.sheet_solve.jib_foot_outboard, 1.0, 2e-3);
}

// Parabolic headsail sections take the exit angle of a parabola; the car
// still lands on its ray.
TEST(JibClewSolve, ParabolicSectionsSolveToo) {
  auto r = make_sail_rig({{kProfileItem, "2"}});
  ASSERT_TRUE(r->ok) << r->problem;
  r->trims().X3 = 0.3;
  ASSERT_EQ(solve(*r), ClewStatus::ok);
  const RigGeometry& rig = r->setup.rig;
  EXPECT_NEAR(std::atan2(r->work.rig.jib_car_y, r->work.rig.jib_car_x - rig.jib_tack_x), rig.jib_sheeting_angle, 1e-6);
}

// No sign change over the foot-angle bracket: status 1 at once, and the laws,
// reference points and foot terms of the previous trim stay as they were.
TEST(JibClewSolve, UnbracketedFootAngleFailsAndKeepsThePreviousLaws) {
  auto r = make_sail_rig();
  ASSERT_TRUE(r->ok) << r->problem;
  ASSERT_EQ(solve(*r), ClewStatus::ok);
  const SailTrimGeometry before = r->work.sail_trim;
  const SheetSolveState sheet_before = r->work.sheet_solve;
  r->setup.rig.jib_sheeting_slope = std::tan(1.5);  // a car ray no sheet can reach
  r->trims().X1 = 0.2;
  const ClewStatus status = solve(*r);
  EXPECT_EQ(status, ClewStatus::not_bracketed);
  EXPECT_FALSE(clew_solved(status));
  EXPECT_FALSE(clew_solved(ClewStatus::not_converged));
  EXPECT_EQ(r->work.sail_trim.main_twist_law, before.main_twist_law);
  EXPECT_EQ(r->work.sail_trim.jib_twist_law, before.jib_twist_law);
  EXPECT_EQ(r->work.sheet_solve.jib_ref_point, sheet_before.jib_ref_point);
  EXPECT_EQ(r->work.sheet_solve.main_foot_outboard, sheet_before.main_foot_outboard);
  EXPECT_DOUBLE_EQ(r->work.sail_trim.jib_foot_cos, std::cos(1.4));  // the last trial: the bracket's upper end
}

TEST(JibClewSolve, AllocatesNothingAndRepeatsBitForBit) {
  auto r = make_sail_rig();
  ASSERT_TRUE(r->ok) << r->problem;
  ASSERT_EQ(solve(*r), ClewStatus::ok);
  const SailTrimGeometry first = r->work.sail_trim;
  const RigTrimState first_rig = r->work.rig;
  r->trims().X3 = 0.15;
  ASSERT_EQ(solve(*r), ClewStatus::ok);
  r->trims().X3 = 0.1;
  const long before = testing::heap_allocations();
  ASSERT_EQ(solve(*r), ClewStatus::ok);
  EXPECT_EQ(testing::heap_allocations(), before);
  EXPECT_EQ(r->work.sail_trim.jib_camber_law, first.jib_camber_law);
  EXPECT_EQ(r->work.sail_trim.jib_twist_law, first.jib_twist_law);
  EXPECT_EQ(r->work.rig.jib_car_x, first_rig.jib_car_x);
  EXPECT_EQ(r->work.rig.jib_car_y, first_rig.jib_car_y);
}

}  // namespace
}  // namespace brevanto
