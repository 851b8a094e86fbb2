// Cleaning of the raw offsets, in place on HullOffsets.
//
// Raw offsets come with stations in any order, points in any order along a
// section, near-duplicate points and points that zig-zag.  These routines put
// them into the form the section processing expects: stations in increasing
// x; in each station the points ordered by their distance offset_r from the
// point on the centreline at the height of the station's lowest point,
// without near-duplicates and without steps downwards; point counts that
// match the occupied slots.  read_hull_offsets calls them in a fixed order
// per file layout.
//
// Sorting is a Shell sort with the gaps 1, 4, 13, 40, ... and a strict
// comparison; empty slots (kEmptyOffset) sort behind the occupied ones, and a
// recount takes a station's point count as its last slot whose height is not
// empty.
#pragma once

#include <string>

#include "state/hull_offsets.hpp"
#include "textio/units.hpp"

namespace brevanto {

// Offsets station m as the designer finds it in the offsets file: "station
// <m> from aft, x = <x>", m counted from 1 at the aftmost station (once the
// stations are sorted by x), x in the file's own units and sign (the XAXIS
// sign undone, `xaxis` as the case gives it).  Start-up messages only.
std::string describe_offsets_station(const HullOffsets& offsets, bool xaxis, int m);
// The same for station m (counted from aft) at x as the file writes it.
std::string describe_station(int m, double file_x);

// Sorts stations 1..nsta by x (each carrying its column of points) and the
// slots 1..npmax of every station by height, then recounts: counts(s) for
// every station, nsta = last station whose x is not empty, npmax = largest
// count.  nsta below 1 sets nsta and npmax to 0 and touches nothing else.
void sort_stations_and_points(HullOffsets& offsets, int& nsta, int& npmax, OffsetPointCounts& counts);

enum class [[nodiscard]] OrientationStatus : int {
  ok = 0,
  zaxis_wrong = 1,        // "wrong value for ZAXIS, Y-keel larger than Y-deck"
  too_few_stations = 2,   // fewer than 3 stations: no fore-body to compare
  empty_station = 5,      // a station without any point
};

// Axis plausibility, the half-beam and the point distances.
//  - the lowest point of the middle station wider than its highest point:
//    ZAXIS message, status zaxis_wrong (nothing else written);
//  - the station near a quarter of the length from the bow more than 1 %
//    wider at its top than its mirror near the stern: four warning lines on
//    the console and "ship might be sailing backwards !" on the report unit
//    (unit 12, which lands in fort.12 while the report is not yet open);
//    processing goes on;
//  - half_beam = half-breadth of the highest point of the middle station;
//  - offset_r(p, s) = distance of every occupied point from the centreline
//    point at the height of the station's first point.
// Fewer than 3 stations, or an empty middle or quarter station, print a
// message and return the matching status without writing anything; an
// empty station is named on a second line ("station 14 from aft, x = 5.46:
// it has no points", the quarter station first, then the middle one, then
// its mirror; `xaxis` gives the file's sign of x).
// Expects the order left by sort_stations_and_points.
OrientationStatus check_offsets_orientation(HullOffsets& offsets, int nsta, const OffsetPointCounts& counts,
                                            bool xaxis, double& half_beam, textio::Units& units);

// Sorts the slots 1..npmax of every station by offset_r (carrying half-breadth
// and height), recounts every station and sets npmax to the largest count.
void sort_points_by_radius(HullOffsets& offsets, int nsta, int& npmax, OffsetPointCounts& counts);

// In every station, the points stored before the lowest point (the first slot
// of the smallest height; the last slot when no earlier one is strictly
// lower) are lowered to its height, and their distance becomes their
// half-breadth.  Stations without points are left alone.
void flatten_below_lowest_point(HullOffsets& offsets, int nsta, const OffsetPointCounts& counts);

// Merges neighbours, in slot order, whose distances differ by at most
// tol + eps, or where the lower slot is higher than the next: the first pair
// keeps slot 1's point in slot 2; later pairs put the mean of the two in the
// upper slot.  The lower slot of a merged pair becomes empty; counts are left
// to the next sort.
void merge_close_points(HullOffsets& offsets, int nsta, int npmax, double tol, double eps);

}  // namespace brevanto
