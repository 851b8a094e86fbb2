// Hydrostatics of the immersed canoe body at the current heel, sinkage and
// trim.
//
// compute_heeled_hydrostatics cuts every processed station with the heeled
// water surface z = Z_trim - P_trim x / cos_heel - tan_heel y, finds the fore
// and aft ends of the heeled waterline, fits longitudinal rational splines to
// the section areas, waterline breadths, their first moments, the stations'
// transverse moments and the hull depth, and integrates them (Romberg).  It
// writes:
//  - HeeledHull, attitude part: the per-station beam, girth and area tables,
//    n_wet, i_first, i_max_section, the waterline ends and length, volume,
//    centres of buoyancy and flotation, waterplane area, the largest section
//    (x_max_section, ax_heeled, bwl_heeled, tc_heeled), the entrance and run
//    quantities, the transom terms, lateral_area, rm_volume (righting lever
//    times volume about the vertical through the hull's origin),
//    heeled_flow_angle, and bow_depth_near and bow_beam_near dx behind the
//    forward waterline end (not computed when dx = 0);
//  - KeelHullGeometry entries 1..6, 9, 10 (the section at the keel station);
//  - KeelState: keel_span, keel_z_top, keel_chord_ratio;
//  - hull_depth: the greatest depth of the hull below the heeled surface (the
//    heeled layers' hull depth).
//
// Failures: not_measurable (5) when there are no stations, no station is wet,
// the keel station is not strictly inside the wetted run, the wetted run
// starts aft above station 20 or ends forward below station 20, too few
// stations remain (station_stride or fewer longitudinal points), or the
// measured form is degenerate (no positive length, draught, run or entrance
// to form the ratios from); volume_heeled is then 1e-9 of the upright
// canoe-body volume.  A longitudinal spline whose set-up fails returns 1 or 3,
// an integral that misses its tolerance by more than 1e-6 returns 100; the
// fields computed before the failure keep their new values, the others their
// previous ones.  The splines of the waterline ends, the bow values and the
// aft depth slope fall back to simpler estimates instead of failing.  Nothing
// is printed; nothing is allocated.
#pragma once

#include "state/boat_attitude.hpp"
#include "state/boat_state.hpp"
#include "state/heeled_hull.hpp"
#include "state/hull_sections.hpp"
#include "state/keel_data.hpp"
#include "state/keel_state.hpp"
#include "state/keel_hull_geometry.hpp"
#include "state/physical_constants.hpp"
#include "state/upright_hull.hpp"

namespace brevanto {

enum class [[nodiscard]] HeeledStatus : int {
  ok = 0,
  spline_abscissae = 1,        // a longitudinal spline's abscissae are not increasing
  spline_tensions = 3,         // a longitudinal spline's tensions did not settle
  not_measurable = 5,          // the wetted hull cannot be measured
  integral_not_converged = 100,
};

HeeledStatus compute_heeled_hydrostatics(const HullSections& hs, const UprightHull& upright, const KeelData& keel,
                                         const BoatAttitude& att, const BoatState& state,
                                         const PhysicalConstants& pc, double dx, HeeledHull& hh,
                                         KeelState& keel_state, KeelHullGeometry& geom, double& hull_depth);

// Copies exactly the fields compute_heeled_hydrostatics writes on success
// from the first four blocks into the last four, the rest untouched: the
// force assembly keeps a measured hull this way and restores it.
void copy_heeled_hydrostatics(const HeeledHull& hh, const KeelState& keel_state, const KeelHullGeometry& geom,
                              double hull_depth, HeeledHull& hh_to, KeelState& keel_state_to,
                              KeelHullGeometry& geom_to, double& hull_depth_to);

}  // namespace brevanto
