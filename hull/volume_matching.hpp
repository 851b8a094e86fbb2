// Keel and rudder placement, the upright waterline for the prescribed
// displacement volume, and the move of the hull's origin to that waterline
// and to the largest upright section.
//
// place_appendages_and_match_volume (the second half of build_hull_sections)
//  - places the keel root at keel_x_input and the rudder(s) at rudder_x
//    (a rudder trailing edge aft of station 0 is moved forward to it, with
//    the console line "TE rudder aft of transom, rudder moved forward");
//  - fills cum_area, the half-section area below each contour point;
//  - finds the waterline depth d at which canoe body plus immersed rudder
//    displace VOLUME - keel_volume - bulb_volume (bracket from +-0.2 of the
//    midship depth, the smaller side doubled up to five times; Brent);
//    failure, or a match that leaves no canoe-body volume, prints "unable to
//    match the prescribed VOLUME" and "check SCALE for consistency";
//  - refuses, with a console line that gives the values (six figures, in
//    full whatever their size), a keel and bulb volume not below VOLUME
//    (no_volume_bracket), and a rudder whose blade the hull reaches down
//    to its tip: a span at the leading edge (one
//    rudder) or a blade span (twin rudders) of 0 or less
//    (spline_or_bracket); a twin rudder root whose search takes 1000 steps
//    is named with its station (search_limit);
//  - finds x0, the abscissa of the largest section, as the zero of the slope
//    of the section-area curve through the seven stations around the
//    largest one (the window kept inside the stations);
//  - shifts every x by -x0 and every depth by -d; HTACK and HBOOM become
//    heights above the waterline; rig_origin_x = x_reference - x0 - DMAST1.
// Afterwards compute_displaced_volume(0) gives the target volume.
#pragma once

#include "hull/hull_setup.hpp"
#include "hull/processed_sections.hpp"
#include "textio/units.hpp"

namespace brevanto {

HullBuildStatus place_appendages_and_match_volume(textio::Units& units, HullSetup& hull,
                                                  const KeelLineSpline& keel_line);

// Volume below the horizontal waterline at depth d: canoe body (integral of
// the section-area curve between the waterline ends) plus the immersed
// rudder blade(s).  Writes section_area, i_max_area, i_first_wet, i_last_wet,
// x_wl_fwd, x_wl_aft of `sections`, canoe_volume, and the rudder's immersed
// volume and waterline chord.  The waterline ends come from the keel line of
// seven stations; where its depths do not grow steadily through them (a
// waterline close to the keel bottom, a level keel) the straight keel line
// between the last wet and the first dry station gives the end.  On a spline
// or quadrature failure returns that status with volume 0.  Allocates nothing.
HullBuildStatus compute_displaced_volume(double d, HullSections& sections, UprightHull& upright, RudderData& rudder,
                                         double& volume);

// Immersed blade volume (both blades of a twin pair) below depth d and the
// chord where the blade leaves the water (not written when nothing is
// immersed).  Blade sections have area rudder_section_factor * chord^2 * t/c
// with chord and thickness ratio linear over the span.
void compute_rudder_immersed_volume(double d, RudderData& rudder);

// x0, the abscissa of the largest section: the zero of the slope of the
// rational spline of section_area over station_x through the seven stations
// around i_max_area (the window moved inside stations 0..last_station when
// the largest section lies within three stations of either end).
// ax_upright = the spline's value there.  spline_or_bracket when the slope
// has one sign over the window (or the stations are not increasing),
// search_limit after 1000 evaluations (or tensions that do not settle); each
// failure prints one console line naming the largest section and the
// window's stations, counted from 1 at the aftmost, or, when the areas grow
// on at both ends of the window, the end station they grow towards
// (describe_offsets_station, from `offsets` and XAXIS).
HullBuildStatus find_largest_section(textio::Units& units, const HullOffsets& offsets, bool xaxis,
                                     HullSections& sections, double eps, double& x0);

// Depth at which the contour of `station` has the half-breadth `offset`
// (Brent to 0.5*tol + 2*eps*|z|).  spline_or_bracket with the console line
// "Rudder beyond hull, DYRUD too large" when the offset is not inside the
// section; search_limit after 1000 evaluations.
HullBuildStatus find_section_height_at_offset(textio::Units& units, const HullSections& sections, int station,
                                              double offset, double& depth, double tol, double eps);

}  // namespace brevanto
