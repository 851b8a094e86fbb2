// The deck outline of the sail geometry and its two searches, on a deck in
// closed form.
#include "sails/deck_outline_search.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "sails/analytic_deck_for_tests.hpp"

namespace brevanto {
namespace {

struct DeckSearchTest : ::testing::Test {
  testing::AnalyticDeck deck;
  UprightHull hull;
  BoatAttitude attitude;
  DeckSearchTest() { deck.write_to(hull); }
  void heel(double phi) {
    attitude.Phi = phi;
    attitude.cos_heel = std::cos(phi);
    attitude.sin_heel = std::sin(phi);
    attitude.tan_heel = std::tan(phi);
  }
};

TEST_F(DeckSearchTest, HalfBreadthIsTheCubicForwardAndTheParabolaAftOfTheWidestPoint) {
  for (double x : {-5.2, -4.0, -1.3, 0.0, 0.899, 0.9, 2.5, 6.0}) {
    EXPECT_NEAR(deck_half_breadth(hull, x), deck.half_breadth(x), 1e-12) << x;
  }
  // Aft of the widest point the cubic alone goes on falling like a bow.
  for (double x : {0.9, 3.0, 7.0}) EXPECT_NEAR(deck_cubic_value(hull, x), deck.cubic(x), 1e-12) << x;
}

// The plan-view headsail foot from the tack (x_t, 0) to the clew: a foot
// drawn through the deck edge at x_r leaves the deck there; one that stays
// inside ends at the clew, one that lies outboard at the tack.
TEST_F(DeckSearchTest, FootLineLeavesTheDeckWhereItCrossesTheEdge) {
  const double x_t = -3.92;
  const double x_c = 1.4;
  struct Case {
    double clew_y;
    double expected;
  };
  const double x_r = -0.6;
  const double through_edge = deck.half_breadth(x_r) * (x_c - x_t) / (x_r - x_t);
  for (const Case& c : {Case{through_edge, x_r}, Case{0.3, x_c}, Case{-0.3, x_c}}) {
    const double q = c.clew_y / (x_c - x_t);
    const double x = find_deck_cubic_root(hull, hull.deck_cubic(3) - q, hull.deck_cubic(4) + q * x_t, x_t, x_c);
    EXPECT_NEAR(x, c.expected, 1e-3) << c.clew_y;
  }
  // A narrow deck whose edge the foot leaves just aft of the tack: the search
  // gets there by bisection.  The crossing by a fine scan.
  testing::AnalyticDeck narrow{-4.3, 0.8, 0.6, 6.0, 0.4};
  UprightHull narrow_hull;
  narrow.write_to(narrow_hull);
  const double q = 2.0 / (1.0 - x_t);
  double x_scan = 1.0;
  for (int k = 0; k <= 100000; ++k) {
    const double x = x_t + (1.0 - x_t) * k * 1e-5;
    if (narrow.cubic(x) < q * (x - x_t)) {
      x_scan = x;
      break;
    }
  }
  ASSERT_LT(x_scan, x_t + 0.5);
  EXPECT_NEAR(find_deck_cubic_root(narrow_hull, narrow_hull.deck_cubic(3) - q, narrow_hull.deck_cubic(4) + q * x_t, x_t, 1.0),
              x_scan, 1e-3);
  // Everywhere outboard: the function is negative at both ends.
  const double k4_far = hull.deck_cubic(4) - 10.0;
  EXPECT_EQ(find_deck_cubic_root(hull, hull.deck_cubic(3), k4_far, x_t, x_c), x_t);
}

// The upwind track from a sail point meets the windward deck edge where the
// deck half-breadth equals minus the track's lateral position; upright the
// track is y(x) = py + s (x - px).
TEST_F(DeckSearchTest, UpwindTrackMeetsTheWindwardEdge) {
  heel(0.0);
  const double px = 1.0, py = 0.4, pz = 2.0;
  const double x_hit = -2.5;
  const double s = (-deck.half_breadth(x_hit) - py) / (x_hit - px);
  const double x = find_deck_intersection(hull, attitude, 1.0, 4.5, px, py, pz, s);
  EXPECT_NEAR(x, x_hit, 1e-3);
  EXPECT_NEAR(deck.half_breadth(x) + py + s * (x - px), 0.0, 2e-3);
}

// Heeled, the track drops onto the heeled deck plane: a point at height pz
// above the boom is carried (boom_above_tack + pz) tan(heel) to windward.
TEST_F(DeckSearchTest, HeeledTrackIsProjectedOntoTheDeckPlane) {
  heel(0.35);
  const double bat = 0.9, px = 0.5, py = 0.2, pz = 1.5;
  const double x_hit = -1.0;
  const double lateral = py + (bat + pz) * attitude.tan_heel;
  const double s = (-deck.half_breadth(x_hit) - lateral) * attitude.cos_heel / (x_hit - px);
  EXPECT_NEAR(find_deck_intersection(hull, attitude, bat, 4.5, px, py, pz, s), x_hit, 1e-3);
}

// A sail point forward of the crossing: the bracket stem..point holds no
// sign change, the wider bracket stem..boom end does.  The searches use the
// cubic aft of the widest point too.
TEST_F(DeckSearchTest, WiderBracketReachesTheBoomEnd) {
  heel(0.0);
  const double px = -3.0, py = 0.1;
  const double x_hit = 1.8;
  const double s = (-deck.cubic(x_hit) - py) / (x_hit - px);
  EXPECT_NEAR(find_deck_intersection(hull, attitude, 1.0, 4.5, px, py, 2.0, s), x_hit, 1e-3);
}

TEST_F(DeckSearchTest, TrackAtTheStemOrMissingTheDeckGivesTheStem) {
  heel(0.0);
  // Crossing exactly at the stem (zero breadth there): py + s (x_s - px) = 0.
  const double px = 1.0, py = 0.5;
  const double s = -py / (deck.x_s - px);
  EXPECT_NEAR(find_deck_intersection(hull, attitude, 1.0, 4.5, px, py, 2.0, s), deck.x_s, 1e-3);
  // A track far to leeward never reaches the windward edge.
  EXPECT_EQ(find_deck_intersection(hull, attitude, 1.0, 4.5, px, 5.0, 2.0, 0.0), deck.x_s);
}

}  // namespace
}  // namespace brevanto
