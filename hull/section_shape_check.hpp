// Stations whose shape the heeled section cuts cannot measure.
//
// The section cuts assume that a straight waterline meets each half of a
// station contour, followed from the keel point up, at most twice: once on
// the windward half, once (keel point in the water) or twice (a heeled bilge
// dipping in with the keel point dry) on the lee half.  A contour that turns
// back towards a heeled waterline and away again (a hollow garboard, a skeg,
// a fairing in the offsets) can be met three times or more; its immersed
// area, girth and breadth then come out wrong (tens of per cent, even a
// negative area that makes a wet station look dry).
//
// find_multiply_crossed_stations looks at every station 0..last_station for
// heel angles 0, 1, ..., 40 degrees on both halves: a point i of the contour
// lies on the lee waterline of centreline depth z_i + tan(heel) y_i and on
// the windward one of depth z_i - tan(heel) y_i; a waterline of any depth
// meets the half contour as often as it is passed by that sequence of
// depths.  Turns of the sequence smaller than 1e-3 of the station's height
// (rounding and fairing noise of the offsets) are not counted.  Writes the
// stations met more than twice, in ascending order, into `stations` and
// returns their number.  Allocates nothing.
//
// warn_multiply_crossed_stations prints, when there are such stations, one
// console warning that names them, one line each as the offsets file knows
// them (hull station s is offsets station s + 1; `xaxis` gives the file's
// sign of x):
//   Warning: a heeled waterline meets the contour of the stations below
//   more than twice on one side (hollow garboard, skeg or fairing); the immersed
//   areas there are outside the hull model:
//     station 9 from aft, x = 2.25
//     station 10 from aft, x = 1.5
// ("the station below" for one); every line fits one console record.  The
// run goes on.
#pragma once

#include <array>

#include "state/hull_offsets.hpp"
#include "state/hull_sections.hpp"
#include "textio/units.hpp"

namespace brevanto {

inline constexpr int kMaxCheckedHeelDegrees = 40;

int find_multiply_crossed_stations(const HullSections& hs, std::array<int, 53>& stations);

void warn_multiply_crossed_stations(textio::Units& units, const HullSections& hs, const HullOffsets& offsets,
                                    bool xaxis);

}  // namespace brevanto
