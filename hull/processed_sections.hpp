// The processed hull: every offsets station completed at keel and top,
// resampled to 151 points at equal girth, scaled to metres, and then sunk
// and shifted so that it displaces the prescribed volume (volume_matching).
//
// build_hull_sections works on the cleaned offsets (points ordered by
// distance from the keel point) and fills HullSections:
//  - heights are reduced by z_ref and stored negated as depths (positive
//    down); a station whose first point lies off the centreline gets a keel
//    point on it; a station lower than the highest offsets point is
//    extended to that level along its last points;
//  - 151 points per station, point 1 on the centreline, depths strictly
//    decreasing to point 151; the foremost station never gets a half-breadth
//    below the straight lines between its input points (nor below 0);
//  - rows after last_station are fill rows: x 0, breadth 0, depth at the top
//    level;
//  - keel_x_input, rudder_x and x_reference are scaled to metres;
//  - the HTACK check: a bow top more than 0.04 m from HTACK is reported and,
//    when lower, every station is extended to the HTACK level;
//  - the keel line and its deepest point (z_keel_deep, x_keel_deep);
// then keel and rudder placement, volume matching and the origin shift.
//
// Statuses: ok; too_few_points ("at least 8 points per section required");
// too_few_stations (fewer than 21 stations, which the waterline-end and
// largest-section windows need; message names the count); spline_or_bracket
// (a spline whose abscissae are not increasing, a keel line or section-area
// curve without an extremum, a rudder offset beyond the hull);
// no_volume_bracket, search_limit, quadrature from the volume matching.
// Every failure has printed one console line that names what failed and
// where: a station by describe_offsets_station (the spline at its keel, at
// its top or along its girth; after "at least 8 points per section
// required", its point count), or the keel line (no spline; no deepest turn, naming the
// end station it does not rise towards; the search's 1000 steps), or the
// volume matching's own lines.
// A failure leaves the blocks partly written; the run then ends.
#pragma once

#include "hull/hull_setup.hpp"
#include "hull/offsets_cleaning.hpp"
#include "textio/units.hpp"

namespace brevanto {

enum class [[nodiscard]] HullBuildStatus : int {
  ok = 0,
  spline_or_bracket = 1,  // abscissae not increasing, no extremum in range, rudder offset outside the
                          // hull or a rudder blade the hull reaches down to its tip
  no_volume_bracket = 2,  // no waterline brackets the prescribed volume
  search_limit = 3,       // a search took 1000 evaluations, or spline tensions did not settle
  too_few_points = 5,     // a station with fewer than 8 points
  too_few_stations = 6,   // fewer than 21 stations
  quadrature = 100,       // the volume integral did not converge to 1e-6
};

inline constexpr int kMinHullStations = 21;

// Keel-line spline: depth of point 1 over station x, stations 0..last.
struct KeelLineSpline {
  int n = 0;
  RangeArray<double, 1, 53> x{};
  RangeArray<double, 1, 53> z{};
  RangeArray<double, 1, 4 * 53> coef{};
  RangeArray<double, 1, 53> tens{};
  double depth_at(double xq) const;
};

// nsta stations (at most 52) with counts(s) points each; counts grows by one
// where a top point is appended.
HullBuildStatus build_hull_sections(textio::Units& units, int nsta, OffsetPointCounts& counts, HullSetup& hull);

}  // namespace brevanto
