// Cleaning of raw offsets: order of stations and points, flat bottoms,
// near-duplicate and zig-zag points, axis plausibility.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "hull/hull_test_support.hpp"
#include "hull/offsets_cleaning.hpp"

namespace brevanto {
namespace {

using Points = std::vector<std::pair<double, double>>;  // (y, z)

struct Raw {
  std::unique_ptr<HullOffsets> o = std::make_unique<HullOffsets>();
  int nsta = 0;
  int npmax = 0;
  OffsetPointCounts counts{};
  Raw() { o->clear(); }
  void add(double x, const Points& points) {
    ++nsta;
    o->offset_station_x[nsta] = x;
    int p = 0;
    for (const auto& [y, z] : points) {
      ++p;
      o->offset_y(p, nsta) = y;
      o->offset_z(p, nsta) = z;
    }
    counts[nsta] = p;
    npmax = std::max(npmax, p);
  }
  Points points(int s) const {
    Points list;
    for (int p = 1; p <= counts[s]; ++p) list.emplace_back(o->offset_y(p, s), o->offset_z(p, s));
    return list;
  }
};

TEST(OffsetsCleaning, StationsByXWithTheirColumnsPointsByHeight) {
  Raw r;
  r.add(3.0, {{0.3, 0.2}, {0.0, 0.0}, {0.3, 0.1}});
  r.add(1.0, {{0.1, 0.5}, {0.0, 0.4}});
  r.add(2.0, {{0.2, 0.9}, {0.0, 0.7}, {0.2, 0.8}, {0.2, 1.0}});
  r.add(2.0, {{0.25, 1.5}, {0.0, 1.4}});  // equal x: stays behind the first
  sort_stations_and_points(*r.o, r.nsta, r.npmax, r.counts);
  EXPECT_EQ(r.nsta, 4);
  EXPECT_EQ(r.npmax, 4);
  const double xs[] = {1.0, 2.0, 2.0, 3.0};
  for (int s = 1; s <= 4; ++s) EXPECT_EQ(r.o->offset_station_x[s], xs[s - 1]);
  EXPECT_EQ(r.points(1), (Points{{0.0, 0.4}, {0.1, 0.5}}));
  EXPECT_EQ(r.points(2), (Points{{0.0, 0.7}, {0.2, 0.8}, {0.2, 0.9}, {0.2, 1.0}}));
  EXPECT_EQ(r.points(3), (Points{{0.0, 1.4}, {0.25, 1.5}}));
  EXPECT_EQ(r.points(4), (Points{{0.0, 0.0}, {0.3, 0.1}, {0.3, 0.2}}));
  EXPECT_EQ(r.counts[1], 2);
  EXPECT_EQ(r.o->offset_z(3, 1), kEmptyOffset);
}

// Three stations given deck first; the middle one has a flat bottom at 0.4
// from the centreline and a zig-zag point.
Raw three_stations(double fore_top, double aft_top) {
  Raw r;
  r.add(0.0, {{aft_top, 1.0}, {0.8, 0.6}, {0.5, 0.2}, {0.0, 0.0}});
  r.add(1.0, {{1.0, 1.0}, {0.75, 0.875}, {1.25, 0.625}, {0.4, 0.0}, {0.2, 0.01}, {0.0, 0.02}});
  r.add(2.0, {{fore_top, 1.0}, {0.6, 0.6}, {0.3, 0.2}, {0.0, 0.0}});
  return r;
}

TEST(OffsetsCleaning, DeckDownSectionsComeOutFromTheKeelOutwards) {
  Raw r = three_stations(0.9, 0.9);
  hull_test::ScratchFolder folder;
  hull_test::Session session(folder.path());
  sort_stations_and_points(*r.o, r.nsta, r.npmax, r.counts);
  double half_beam = 0.0;
  ASSERT_EQ(check_offsets_orientation(*r.o, r.nsta, r.counts, true, half_beam, session.units), OrientationStatus::ok);
  EXPECT_EQ(half_beam, 1.0);
  // Distances from the centreline point at the height of the lowest point.
  EXPECT_DOUBLE_EQ(r.o->offset_r(2, 2), std::hypot(0.2, 0.01));
  const double tol = 0.0002 * half_beam;
  sort_points_by_radius(*r.o, r.nsta, r.npmax, r.counts);
  flatten_below_lowest_point(*r.o, r.nsta, r.counts);
  merge_close_points(*r.o, r.nsta, r.npmax, tol, 8.881784197001252e-16);
  sort_stations_and_points(*r.o, r.nsta, r.npmax, r.counts);
  sort_points_by_radius(*r.o, r.nsta, r.npmax, r.counts);
  EXPECT_EQ(r.points(1), (Points{{0.0, 0.0}, {0.5, 0.2}, {0.8, 0.6}, {0.9, 1.0}}));
  // Flat bottom: the centreline points lowered to the lowest point's level;
  // the point at 1.25 that lies below its predecessor is merged with it.
  EXPECT_EQ(r.points(2), (Points{{0.0, 0.0}, {0.2, 0.0}, {0.4, 0.0}, {1.0, 0.75}, {1.0, 1.0}}));
  EXPECT_EQ(r.counts[2], 5);
  EXPECT_EQ(session.console(), "");
}

TEST(OffsetsCleaning, NearDuplicatesMerge) {
  // Distances already set as the orientation check leaves them.
  auto merged = [](const std::vector<std::array<double, 3>>& pts, double tol) {
    Raw r;
    Points yz;
    for (const auto& p : pts) yz.emplace_back(p[0], p[1]);
    r.add(0.0, yz);
    for (int p = 1; p <= r.counts[1]; ++p) r.o->offset_r(p, 1) = pts[p - 1][2];
    merge_close_points(*r.o, r.nsta, r.npmax, tol, 8.881784197001252e-16);
    sort_points_by_radius(*r.o, r.nsta, r.npmax, r.counts);
    return r.points(1);
  };
  // A point 1e-5 from the keel point with tol 2e-4: the keel point survives.
  EXPECT_EQ(merged({{0.0, 0.0, 0.0}, {1e-5, 0.0, 1e-5}, {0.5, 0.5, 0.7}}, 2e-4), (Points{{0.0, 0.0}, {0.5, 0.5}}));
  // Two points closer than tol further up become their mean.
  EXPECT_EQ(merged({{0.0, 0.0, 0.0}, {0.5, 0.5, 0.7071}, {0.5002, 0.5, 0.7072}, {0.9, 0.9, 1.27}}, 2e-4),
            (Points{{0.0, 0.0}, {0.5001, 0.5}, {0.9, 0.9}}));
  // Just beyond tol they stay apart.
  EXPECT_EQ(merged({{0.0, 0.0, 0.0}, {0.5, 0.5, 0.7071}, {0.5003, 0.5, 0.7074}}, 2e-4).size(), 3u);
}

TEST(OffsetsCleaning, AxisChecks) {
  hull_test::ScratchFolder folder;
  struct Row {
    double fore_top;
    const char* console;
  };
  // The fore-body may be up to 1 % wider at its top before the warning.
  const Row rows[] = {
      {0.9 * 1.009, ""},
      {0.9 * 1.011,
       " is parameter XAXIS correct ?\n fore-body is wider than after-body !\n ship might be sailing backwards !\n"
       "       execution continues        \n"},
  };
  for (const Row& row : rows) {
    Raw r = three_stations(row.fore_top, 0.9);
    hull_test::Session session(folder.path());
    sort_stations_and_points(*r.o, r.nsta, r.npmax, r.counts);
    double half_beam = 0.0;
    EXPECT_EQ(check_offsets_orientation(*r.o, r.nsta, r.counts, true, half_beam, session.units), OrientationStatus::ok);
    EXPECT_EQ(session.console(), row.console);
  }
  // Heights upside down: the middle station's lowest point is its widest.
  Raw r = three_stations(0.9, 0.9);
  for (int s = 1; s <= 3; ++s) {
    for (int p = 1; p <= r.counts[s]; ++p) r.o->offset_z(p, s) = -r.o->offset_z(p, s);
  }
  hull_test::Session session(folder.path());
  sort_stations_and_points(*r.o, r.nsta, r.npmax, r.counts);
  double half_beam = -1.0;
  EXPECT_EQ(check_offsets_orientation(*r.o, r.nsta, r.counts, true, half_beam, session.units),
            OrientationStatus::zaxis_wrong);
  EXPECT_EQ(half_beam, -1.0);
}

}  // namespace
}  // namespace brevanto
