/*
 * Checks that declared lower bounds map to the start of storage and that out-of-range access
 * aborts with its message. The death test needs a build with BREVANTO_CHECKED_INDEX set, since
 * otherwise the check expands to nothing.
 */
#include "numerics/index_array.hpp"

#include <gtest/gtest.h>

namespace brevanto {
namespace {

TEST(RangeArray, IndexesFromItsLowerBound) {
  RangeArray<double, 0, 52> station{};
  station[0] = 1.0;
  station[52] = 2.0;
  EXPECT_EQ(station.data()[0], 1.0);
  EXPECT_EQ(station.data()[52], 2.0);

  RangeArray2<int, 1, 151, 0, 52> points{};
  points(1, 3) = 7;
  points(151, 3) = 9;
  // First index runs fastest: a station's points are contiguous.
  EXPECT_EQ(points.column(3)[0], 7);
  // Column 3 starts at (1, 3), so (151, 3) is 150 further on.
  EXPECT_EQ(points.column(3)[150], 9);
}

TEST(RangeArrayDeathTest, OutOfRangeIndexAborts) {
  RangeArray<double, 1, 31> strip{};
  EXPECT_DEATH(strip[0] = 1.0, "index 0 outside the range 1..31");
  EXPECT_DEATH(strip[32] = 1.0, "index 32 outside the range 1..31");
  double raw[5] = {};
  RangeSpan<double, 1> knots(raw, 5);
  EXPECT_DEATH(knots[6] = 1.0, "index 6 outside the range 1..5");
}

}  // namespace
}  // namespace brevanto
