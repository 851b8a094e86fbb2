// Cuts of the processed station contours by the heeled water surface.
//
// Frame of one station: y half-breadth, >= 0 on the stored contour (the lee
// side, which positive heel immerses; the windward half is its mirror), z
// depth, positive down.  Point 1 is the keel point on the centreline, point
// 151 the sheer; depth decreases strictly from point 1 to 151.  Segment k
// (0..149) joins points k+1 and k+2; a crossing (k, f) is the point
// P(k+1) + f (P(k+2) - P(k+1)), and y, z, cum_area and cum_girth are
// interpolated the same way.  Segment kNoCrossing (151) means "no crossing".
//
// The heeled water surface across a station with centreline depth L is
// z = L - tan_heel y on the lee half and z = L + tan_heel y on the windward
// half (stored y).
//
// None of these routines reports a status or allocates; none divides by a
// half-breadth, so contour points on the centreline (a stern post, a zero-
// breadth end station) are handled like any other.
#pragma once

#include "numerics/index_array.hpp"
#include "state/boat_attitude.hpp"
#include "state/hull_sections.hpp"

namespace brevanto {

inline constexpr int kNoCrossing = 151;

// A point on a contour segment.
struct ContourCut {
  int seg = 0;
  double frac = 0.0;
};

// Entry into and exit out of the water of a contour followed from the keel.
struct WaterlineCrossings {
  int seg_in = kNoCrossing;
  double frac_in = 0.0;
  int seg_out = kNoCrossing;
  double frac_out = 0.0;
};

// Follows the contour of station st from the keel point upward against the
// lee-side line z = level - tan_heel y.  The entry is on the segment that
// ends at the first point lying deeper than the line, the exit on the
// segment that ends at the next point lying shallower than it; a point
// exactly on the line counts as neither.  Fractions are where the segment
// crosses the line (not limited to [0, 1]).  A missing crossing gives
// kNoCrossing and fraction 0; no entry implies no exit.
WaterlineCrossings find_waterline_crossings(const HullSections& hs, double tan_heel, double level, int st);

// Cut of the contour of station st by the line z = z0 + slope y, assuming
// the contour starts below the line at the keel and leaves it once:
// bisection over the points (a centreline point counts as below the line),
// seg in 0..149, frac limited to [0, 1] (0 on a segment parallel to the
// line).  slope = tan_heel cuts the windward half, -tan_heel the lee half.
ContourCut find_waterline_cut(const HullSections& hs, double z0, double slope, int st);

// Immersed section of one station at centreline waterline depth L.
struct SectionCut {
  double y_E = 0.0, z_E = 0.0;  // lee end of the waterline chord
  double y_W = 0.0, z_W = 0.0;  // windward end (the bilge entry when the keel point is dry)
  double area = 0.0;   // immersed area, both sides
  double girth = 0.0;  // immersed contour of both sides plus any submerged deck width
  double beam = 0.0;   // waterline length inside the section along the heeled surface
};

// The section cut of station s at depth L for the attitude's heel; half_bwl
// (half the upright waterline breadth) stands in for the deck-crossing
// ordinate when upright.  transom_rule selects the transom's variant of the
// first deck test (y_d < y_t instead of |y_d| < y_t).  A dry station gives
// zero area, girth and beam (chord ends then undefined, left at 0).
SectionCut cut_heeled_section(const HullSections& hs, const BoatAttitude& att, double half_bwl, double L, int s,
                              bool transom_rule = false);

// First moment of immersed area of each station about the earth-vertical
// axis through the station's centreline point at depth 0 (positive to lee):
// strips parallel to the water surface from the keel point's level up to the
// surface, each measured across its middle, plus the lens that the lee
// contour encloses below the line through the keel point (or, with the keel
// point dry, below the surface itself), whose moment is taken exactly from
// its polygon.  With the water over the deck at the centreline (heeled), the
// strips stop at the sheer's level and the band between that level and the
// surface, on the windward half under the deck, is taken exactly from its
// polygon too.  level(s) is the centreline waterline depth of station s.
// Stations below i_first, the last station when vertical_stem is set, and
// rows above last_station get 0.
void integrate_heeled_stations(const HullSections& hs, const BoatAttitude& att, double half_bwl, bool vertical_stem,
                               int i_first, const RangeArray<double, 0, 52>& level, RangeArray<double, 0, 52>& moment);

}  // namespace brevanto
