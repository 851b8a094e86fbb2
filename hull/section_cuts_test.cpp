// Section cuts by the heeled water surface against closed-form circular
// segments and against clipping of the closed section polygon.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "hull/immersed_section_oracle.hpp"
#include "hull/section_cuts.hpp"

namespace brevanto {
namespace {

using immersed_test::bilge_wall_point;
using immersed_test::circle_point;
using immersed_test::clip_station;
using immersed_test::heeled;
using immersed_test::kPi;
using immersed_test::set_station;

constexpr int kCircle = 0;     // radius 1 about (0, 0)
constexpr int kBilgeWall = 1;  // quarter circle radius 1, topside to 0.5 above the centre
constexpr int kPost = 2;       // stern post on the centreline from depth 0.8 to 0.5, then flaring out
constexpr int kSpine = 3;      // zero-breadth end station
constexpr int kFlatFloor = 4;  // nearly flat floor, round bilge, wall-sided topside

std::unique_ptr<HullSections> make_sections() {
  auto hs = std::make_unique<HullSections>();
  hs->last_station = 4;
  set_station(*hs, kCircle, 0.0, [](int i) { return circle_point(1.0, i); });
  set_station(*hs, kBilgeWall, 1.0, [](int i) { return bilge_wall_point(1.0, 0.5, i); });
  set_station(*hs, kPost, 2.0, [](int i) -> std::pair<double, double> {
    if (i <= 30) return {0.0, 0.8 - 0.3 * (i - 1) / 29.0};
    const double u = (i - 30) / 121.0;
    return {u, 0.5 - u * u};
  });
  set_station(*hs, kSpine, 3.0, [](int i) -> std::pair<double, double> { return {0.0, 1.0 - 1.5 * (i - 1) / 150.0}; });
  set_station(*hs, kFlatFloor, 4.0, [](int i) -> std::pair<double, double> {
    if (i <= 60) {
      const double u = (i - 1) / 59.0;
      return {0.8 * u, 0.3 - 0.05 * u};
    }
    if (i <= 110) {
      const double a = (-90.0 + 90.0 * (i - 60) / 50.0) * kPi / 180.0;
      return {0.8 + 0.2 * std::cos(a), 0.05 - 0.2 * std::sin(a)};
    }
    return {1.0, 0.05 - 0.55 * (i - 110) / 41.0};
  });
  return hs;
}

constexpr double kHalfBwl = 1.0;

// A circle cut at distance delta = L cos(phi) from its centre: the immersed
// part is the segment beyond the chord, whatever the heel.
TEST(HeeledSectionCut, CircleGivesTheCircularSegmentAtAnyHeel) {
  struct Case {
    double deg, L;
  };
  const Case cases[] = {{0, 0.0}, {20, 0.0}, {40, 0.0}, {30, 0.5}, {30, -0.3}, {0, 0.9},
                        {30, 1.05}, {20, 1.0}, {40, 1.2}};  // the last three with the keel point dry
  auto hs = make_sections();
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "heel " << c.deg << " L " << c.L);
    const BoatAttitude att = heeled(c.deg);
    const double d = std::fabs(c.L) * att.cos_heel;
    const double cap = std::acos(d) - d * std::sqrt(1.0 - d * d);
    const double area = c.L >= 0.0 ? cap : kPi - cap;
    const double arc = c.L >= 0.0 ? 2.0 * std::acos(d) : 2.0 * kPi - 2.0 * std::acos(d);
    const SectionCut cut = cut_heeled_section(*hs, att, kHalfBwl, c.L, kCircle);
    // The contour is a polygon of 1.13-degree sides.
    EXPECT_NEAR(cut.area, area, 1e-3 * area);
    EXPECT_NEAR(cut.beam, 2.0 * std::sqrt(1.0 - d * d), 3e-4);
    EXPECT_NEAR(cut.girth, arc, 3e-4 * arc);
    // Both chord ends lie on the water surface.
    EXPECT_NEAR(cut.z_E, c.L - att.tan_heel * cut.y_E, 1e-12);
    EXPECT_NEAR(cut.z_W, c.L - att.tan_heel * cut.y_W, 1e-12);
  }
}

TEST(HeeledSectionCut, AgreesWithPolygonClippingOnDeckEdgeAndBilgeCases) {
  struct Case {
    int st;
    double deg, L;
  };
  const Case cases[] = {
      {kBilgeWall, 10, 0.2},   // both sheer points dry
      {kBilgeWall, 40, 0.0},   // lee deck edge under water
      {kBilgeWall, 40, -0.6},  // water above the sheer on the centreline, windward sheer dry
      {kBilgeWall, 40, 1.1},   // keel point dry, lee bilge dips in
      {kBilgeWall, 60, 1.0},   // keel point dry, lee deck edge under water
      {kPost, 0, 0.2},         // stern post: cuts past points on the centreline
      {kPost, 30, 0.5},
      {kPost, 50, 0.81},       // keel point dry: the scan passes the centreline points
  };
  auto hs = make_sections();
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "station " << c.st << " heel " << c.deg << " L " << c.L);
    const BoatAttitude att = heeled(c.deg);
    const SectionCut cut = cut_heeled_section(*hs, att, kHalfBwl, c.L, c.st);
    const auto ref = clip_station(*hs, c.st, c.L, att.tan_heel);
    ASSERT_GT(ref.area, 0.0);
    // The half-areas are interpolated linearly along a contour segment,
    // which is exact only at its points: a few 1e-6 m^2 at each chord end on
    // segments of about 0.01 m.
    EXPECT_NEAR(cut.area, ref.area, 3e-5);
    EXPECT_NEAR(cut.beam, ref.chord, 1e-9);
    EXPECT_NEAR(cut.girth, ref.wet_perimeter, 1e-9);
  }
}

TEST(HeeledSectionCut, SubmergedSheerTakesTheWholeSection) {
  auto hs = make_sections();
  const SectionCut cut = cut_heeled_section(*hs, heeled(10), kHalfBwl, -2.0, kBilgeWall);
  EXPECT_DOUBLE_EQ(cut.area, 2.0 * hs->cum_area(151, kBilgeWall));
  EXPECT_NEAR(cut.area, clip_station(*hs, kBilgeWall, -2.0, std::tan(10 * kPi / 180)).area, 1e-12);
  EXPECT_DOUBLE_EQ(cut.girth, 2.0 * hs->cum_girth(151, kBilgeWall));
  EXPECT_DOUBLE_EQ(cut.beam, 2.0);
}

TEST(HeeledSectionCut, UprightStationWithTheKeelPointAtTheSurfaceIsDry) {
  auto hs = make_sections();
  const SectionCut cut = cut_heeled_section(*hs, heeled(0), kHalfBwl, 1.0, kCircle);
  EXPECT_EQ(cut.area, 0.0);
  EXPECT_EQ(cut.beam, 0.0);
  EXPECT_EQ(cut.girth, 0.0);
}

// A station with no breadth at all (the end of a hull) measures as dry at
// any level and heel, and nothing divides by its zero half-breadths.
TEST(HeeledSectionCut, ZeroBreadthStationIsDryWithoutDividingByItsBreadth) {
  auto hs = make_sections();
  for (double deg : {0.0, 20.0}) {
    for (double L : {-0.2, 0.3, 1.2}) {
      SCOPED_TRACE(::testing::Message() << "heel " << deg << " L " << L);
      const SectionCut cut = cut_heeled_section(*hs, heeled(deg), kHalfBwl, L, kSpine);
      EXPECT_EQ(cut.area, 0.0);
      EXPECT_EQ(cut.beam, 0.0);
    }
  }
  const WaterlineCrossings x = find_waterline_crossings(*hs, std::tan(0.3), 1.2, kSpine);
  EXPECT_EQ(x.seg_in, kNoCrossing);
  EXPECT_EQ(x.seg_out, kNoCrossing);
}

TEST(WaterlineCrossings, EntryAndExitOfAHeeledBilge) {
  auto hs = make_sections();
  // Upright with the keel point above the level: nothing crosses.
  const WaterlineCrossings none = find_waterline_crossings(*hs, 0.0, 1.2, kCircle);
  EXPECT_EQ(none.seg_in, kNoCrossing);
  EXPECT_EQ(none.frac_in, 0.0);
  EXPECT_EQ(none.seg_out, kNoCrossing);
  // Heeled circle, keel point dry: the crossings are where the line meets the
  // circle, at distance d from the centre along the surface normal.
  const double t = std::tan(30 * kPi / 180);
  const WaterlineCrossings x = find_waterline_crossings(*hs, t, 1.05, kCircle);
  ASSERT_NE(x.seg_in, kNoCrossing);
  ASSERT_NE(x.seg_out, kNoCrossing);
  EXPECT_LT(x.seg_in, x.seg_out);
  for (auto [seg, f] : {std::pair{x.seg_in, x.frac_in}, std::pair{x.seg_out, x.frac_out}}) {
    EXPECT_GE(f, 0.0);
    EXPECT_LE(f, 1.0);
    const double y = hs->point_y(seg + 1, kCircle) + f * (hs->point_y(seg + 2, kCircle) - hs->point_y(seg + 1, kCircle));
    const double z = hs->point_z(seg + 1, kCircle) + f * (hs->point_z(seg + 2, kCircle) - hs->point_z(seg + 1, kCircle));
    EXPECT_NEAR(z, 1.05 - t * y, 1e-12);
    EXPECT_NEAR(std::hypot(y, z), 1.0, 1e-4);
  }
}

// A contour whose depths below the line z = -y (level 0, tan_heel 1) are
// chosen point by point: -0.005 before the entry point, 0.5 from it to the
// exit point, -0.25 from there on (point 1, the keel, lies on the line).  The
// entry and exit segments are pinned at either parity of the points, at the
// sheer and where there is none.
TEST(WaterlineCrossings, SegmentsEndAtTheFirstPointInAndTheNextPointOut) {
  const struct {
    int entry, exit;  // points; 152 for none
  } cases[] = {{2, 3}, {2, 152}, {3, 40}, {50, 151}, {51, 150}, {150, 151}, {151, 152}, {152, 152}};
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "entry " << c.entry << " exit " << c.exit);
    auto hs = std::make_unique<HullSections>();
    hs->last_station = 0;
    set_station(*hs, 0, 0.0, [&c](int i) -> std::pair<double, double> {
      const double z = -0.01 * (i - 1);
      if (i == 1) return {0.0, z};
      const double below = i < c.entry ? -0.005 : i < c.exit ? 0.5 : -0.25;
      return {below - z, z};
    });
    const WaterlineCrossings x = find_waterline_crossings(*hs, 1.0, 0.0, 0);
    EXPECT_EQ(x.seg_in, c.entry > 151 ? kNoCrossing : c.entry - 2);
    EXPECT_EQ(x.seg_out, c.exit > 151 ? kNoCrossing : c.exit - 2);
    if (c.entry <= 151) {
      EXPECT_NEAR(x.frac_in, (c.entry == 2 ? 0.0 : 0.005) / (c.entry == 2 ? 0.5 : 0.505), 1e-12);
    }
    if (c.exit <= 151) {
      EXPECT_NEAR(x.frac_out, 0.5 / 0.75, 1e-12);
    }
  }
}

TEST(WaterlineCut, LinesBeyondTheContourStopAtItsEnds) {
  auto hs = make_sections();
  const ContourCut deep = find_waterline_cut(*hs, 5.0, 0.3, kBilgeWall);
  EXPECT_EQ(deep.seg, 0);
  EXPECT_GE(deep.frac, 0.0);
  EXPECT_LE(deep.frac, 1.0);
  const ContourCut high = find_waterline_cut(*hs, -5.0, 0.3, kBilgeWall);
  EXPECT_EQ(high.seg, 149);
  EXPECT_GE(high.frac, 0.0);
  EXPECT_LE(high.frac, 1.0);
}

// First moment of immersed area about the vertical through the station's
// origin, against the clipped polygon's area times its centroid's
// earth-horizontal offset.  The circle's buoyancy acts on the vertical
// through its centre, so its moment vanishes at every heel.  The flat floor
// puts a long, thin lens of its lee half below the line through the keel
// point, and with the keel point dry the whole immersed part is such a lens.
TEST(HeeledStationMoments, MatchTheClippedSectionsAndVanishUpright) {
  auto hs = make_sections();
  RangeArray<double, 0, 52> level{};
  RangeArray<double, 0, 52> moment{};
  for (double deg : {10.0, 25.0, 40.0}) {
    for (double L : {0.0, 0.3, 0.32}) {
      SCOPED_TRACE(::testing::Message() << "heel " << deg << " L " << L);
      const BoatAttitude att = heeled(deg);
      level.fill(L);
      integrate_heeled_stations(*hs, att, kHalfBwl, false, 0, level, moment);
      for (int s : {kCircle, kBilgeWall, kFlatFloor}) {
        const auto ref = clip_station(*hs, s, L, att.tan_heel);
        const double m_ref = ref.area * (ref.y_c * att.cos_heel - ref.z_c * att.sin_heel);
        // Strips parallel to the surface, each measured across its middle.
        EXPECT_NEAR(moment(s), m_ref, 0.01 * std::fabs(m_ref) + 3e-4 * ref.area) << "station " << s;
      }
    }
  }
  level.fill(0.2);
  integrate_heeled_stations(*hs, heeled(0), kHalfBwl, false, 0, level, moment);
  for (int s = 0; s <= 52; ++s) EXPECT_EQ(moment(s), 0.0) << s;
}

// Water over the deck at the centreline: the band between the sheer's level
// and the surface lies on the windward half, bounded by the deck above and
// the windward topside.  Heeled trial states reach it; the moment must keep
// following the clipped section up to a deck that is wholly under water.
TEST(HeeledStationMoments, WaterOverTheDeckAtTheCentreline) {
  auto hs = make_sections();
  RangeArray<double, 0, 52> level{};
  RangeArray<double, 0, 52> moment{};
  // Deck depth -0.5 for the bilge wall and the flat floor, -0.985 for the
  // circle; 0.6 over the bilge wall's deck at 10 degrees covers its whole
  // deck.
  for (double deg : {10.0, 20.0, 35.0}) {
    for (double over : {0.002, 0.05, 0.2, 0.6}) {
      const BoatAttitude att = heeled(deg);
      for (int s : {kCircle, kBilgeWall, kFlatFloor}) {
        SCOPED_TRACE(::testing::Message() << "heel " << deg << ", " << over << " over the deck, station " << s);
        const double L = hs->point_z(151, s) - over;
        level.fill(L);
        integrate_heeled_stations(*hs, att, kHalfBwl, false, 0, level, moment);
        const auto ref = clip_station(*hs, s, L, att.tan_heel);
        const double m_ref = ref.area * (ref.y_c * att.cos_heel - ref.z_c * att.sin_heel);
        EXPECT_NEAR(moment(s), m_ref, 0.01 * std::fabs(m_ref) + 3e-4 * ref.area);
      }
    }
  }
}

}  // namespace
}  // namespace brevanto
