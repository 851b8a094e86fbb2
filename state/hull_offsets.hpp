// HullOffsets: the raw offset points of the hull as read from the offsets
// file, before the sections are processed.
//
// Filled by the offsets readers, put in order in place by the cleaning
// (stations by x, points by distance from the keel point, near-duplicates
// merged) and read by build_hull_sections, which also shifts the heights to
// the reference plane and completes each section at keel and top.  Nothing
// reads it after start-up.
//
// A slot whose height (and half-breadth and distance) is kEmptyOffset holds no
// point; every sort moves empty slots behind the occupied ones of a station,
// and a station's point count is the last slot whose height is not empty.
// Station x grows towards the bow (after the XAXIS sign), heights grow
// upward (after the ZAXIS sign); units are those of the offsets file.
#pragma once

#include "numerics/index_array.hpp"

namespace brevanto {

inline constexpr double kEmptyOffset = 1e9;  // marks an empty slot
inline constexpr int kMaxOffsetStations = 70;
inline constexpr int kMaxOffsetPoints = 400;

struct HullOffsets {
  RangeArray<double, 1, kMaxOffsetStations> offset_station_x{};
  RangeArray2<double, 1, kMaxOffsetPoints, 1, kMaxOffsetStations> offset_y{};  // half-breadth, >= 0
  RangeArray2<double, 1, kMaxOffsetPoints, 1, kMaxOffsetStations> offset_z{};  // height
  RangeArray2<double, 1, kMaxOffsetPoints, 1, kMaxOffsetStations> offset_r{};  // distance from the keel point
  double offset_z_max = 0.0;  // largest height stored by the reader

  // Every slot empty, offset_z_max 0: the state a reader starts from.
  void clear() {
    offset_station_x.fill(kEmptyOffset);
    offset_y.fill(kEmptyOffset);
    offset_z.fill(kEmptyOffset);
    offset_r.fill(kEmptyOffset);
    offset_z_max = 0.0;
  }
};

// Point count of every offsets station (index = station number).
using OffsetPointCounts = RangeArray<int, 1, kMaxOffsetStations>;

}  // namespace brevanto
