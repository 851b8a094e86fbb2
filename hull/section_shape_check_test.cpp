// Stations a heeled waterline meets more than twice on one half: a skeg with
// a nearly flat floor beside it and a hollow garboard are found; round and
// flat-floored sections, fairing noise below the tolerance and the example
// yacht are not.
#include "hull/section_shape_check.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <sstream>
#include <string>

#include "hull/immersed_section_oracle.hpp"

namespace brevanto {
namespace {

using immersed_test::bilge_wall_point;
using immersed_test::set_station;

// Keel point on the centreline at depth 1.2, a skeg 0.06 wide up to depth
// 0.9, a floor rising only 0.15 over its 0.94 outward, a vertical topside to
// the deck 0.5 above the waterline.  Heeled to lee, a waterline just above
// the floor's inner end meets the skeg, the floor and the topside.
std::pair<double, double> skeg_point(int i) {
  if (i == 1) return {0.0, 1.2};
  if (i <= 40) return {0.06, 1.19 - 0.29 * (i - 2) / 38.0};
  if (i <= 90) return {0.06 + 0.94 * (i - 40) / 50.0, 0.9 - 0.15 * (i - 40) / 50.0};
  return {1.0, 0.75 - 1.25 * (i - 90) / 61.0};
}

// A wine-glass section with a hollow garboard: from the keel point at depth
// 1.2 the half-breadth grows as the cube of the height u above it, 0.05 +
// 0.95 (u/0.6)^3, to 1.0 at depth 0.6, then a vertical topside to the deck.
// Heeled, the lee waterline meets the fin, the hollow and the topside.
std::pair<double, double> hollow_garboard_point(int i) {
  if (i == 1) return {0.0, 1.2};
  if (i <= 100) {
    const double u = 0.6 * (i - 1) / 99.0;
    return {0.05 + 0.95 * (u / 0.6) * (u / 0.6) * (u / 0.6), 1.2 - u};
  }
  return {1.0, 0.6 - 1.1 * (i - 100) / 51.0};
}

// Nearly flat floor, round bilge, vertical topside: a heeled waterline dips
// into the lee bilge and out again (twice), which the cuts measure.
std::pair<double, double> flat_floor_point(int i) {
  if (i <= 60) {
    const double u = (i - 1) / 59.0;
    return {0.8 * u, 0.3 - 0.05 * u};
  }
  if (i <= 110) {
    const double a = (-90.0 + 90.0 * (i - 60) / 50.0) * immersed_test::kPi / 180.0;
    return {0.8 + 0.2 * std::cos(a), 0.05 - 0.2 * std::sin(a)};
  }
  return {1.0, 0.05 - 0.55 * (i - 110) / 41.0};
}

// The round bilge with a zigzag of +-2e-4 in breadth: offsets noise, an
// eighth of the 1e-3 of the section's height that counts as a turn.
std::pair<double, double> noisy_round_point(int i) {
  auto p = bilge_wall_point(1.0, 0.5, i);
  if (i > 1) p.first += (i % 2 == 0 ? 2e-4 : -2e-4);
  return p;
}

std::unique_ptr<HullSections> test_hull(int skeg, int garboard) {
  auto hs = std::make_unique<HullSections>();
  hs->last_station = 5;
  for (int s = 0; s <= 5; ++s) {
    if (s == skeg) {
      set_station(*hs, s, s, skeg_point);
    } else if (s == garboard) {
      set_station(*hs, s, s, hollow_garboard_point);
    } else if (s == 2) {
      set_station(*hs, s, s, flat_floor_point);
    } else if (s == 4) {
      set_station(*hs, s, s, noisy_round_point);
    } else {
      set_station(*hs, s, s, [](int i) { return bilge_wall_point(1.0, 0.5, i); });
    }
  }
  return hs;
}

// The offsets the six hull stations came from: offsets station m (hull
// station m - 1) at x = 1.5 m - 0.75, stored towards the bow.
std::unique_ptr<HullOffsets> test_offsets() {
  auto o = std::make_unique<HullOffsets>();
  o->clear();
  for (int m = 1; m <= 6; ++m) o->offset_station_x[m] = 1.5 * m - 0.75;
  return o;
}

std::string console_of(const HullSections& hs, bool xaxis) {
  std::istringstream in;
  std::ostringstream out;
  textio::Units units(in, out);
  warn_multiply_crossed_stations(units, hs, *test_offsets(), xaxis);
  return out.str();
}

TEST(SectionShapeCheck, FindsTheSkegAndTheHollowGarboardOnly) {
  auto hs = test_hull(1, 3);
  std::array<int, 53> stations{};
  ASSERT_EQ(find_multiply_crossed_stations(*hs, stations), 2);
  EXPECT_EQ(stations[0], 1);
  EXPECT_EQ(stations[1], 3);

  // Plain sections: round, flat floor, fairing noise.
  auto plain = test_hull(-1, -1);
  EXPECT_EQ(find_multiply_crossed_stations(*plain, stations), 0);
  EXPECT_EQ(console_of(*plain, true), "");
}

// Each station is named as the offsets file knows it: counted from 1 at the
// aftmost, x with the file's sign (negated back when XAXIS is false).
TEST(SectionShapeCheck, OneWarningNamesEachStationAsTheOffsetsFileKnowsIt) {
  const std::string middle =
      " more than twice on one side (hollow garboard, skeg or fairing); the immersed\n"
      " areas there are outside the hull model:\n";
  EXPECT_EQ(console_of(*test_hull(1, 3), false),
            " Warning: a heeled waterline meets the contour of the stations below\n" + middle +
                "   station 2 from aft, x = -2.25\n"
                "   station 4 from aft, x = -5.25\n");
  EXPECT_EQ(console_of(*test_hull(5, -1), true),
            " Warning: a heeled waterline meets the contour of the station below\n" + middle +
                "   station 6 from aft, x = 8.25\n");
}

// The example yacht's sections are all within the model at 0..40 degrees.
TEST(SectionShapeCheck, ExampleYachtHasNone) {
  const immersed_test::ExampleHull example = immersed_test::load_example_hull();
  ASSERT_TRUE(example.ok);
  std::array<int, 53> stations{};
  EXPECT_EQ(find_multiply_crossed_stations(example.b->sections, stations), 0);
}

}  // namespace
}  // namespace brevanto
