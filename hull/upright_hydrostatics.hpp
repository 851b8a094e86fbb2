// Upright hydrostatics, deck outline and form ratios of the processed hull.
//
// compute_upright_hydrostatics measures the hull at the upright waterline
// found by the volume matching (x from the largest section, positive forward;
// depth below the waterline, positive down) and fills what the force models,
// the sail model and the report take as fixed for the run:
//  - UprightHull: lwl, bwl (waterline breadth at x = 0), tc (keel-line depth
//    at x = 0), hull_length, vertical_stem, the deck outline in the sail frame
//    (x_deck_beam, deck_half_beam, x_stem, deck_cubic forward of the widest
//    deck point, deck_parabola aft of it), lcb_canoe, wetted_surface and
//    drag_lever (depth of the wetted-surface centroid);
//  - HullSections: keel_line_z, and per point cum_girth, cum_moment, half_dz;
//    per station surface_length;
//  - KeelData: keel_tan_sweep, keel_angle, keel_span_geom, keel_lateral_area,
//    keel_mean_chord, keel_z_centroid, keel_x_mid, keel_station; FoilStripData:
//    keel_tip_depth; RudderData: rudder_root_length (one rudder),
//    rudder_lateral_area, rudder_area_centroid, rudder_full_volume;
//  - LoadingCondition: crew_lever; RigGeometry: jib_car_x, jib_car_y,
//    jib_sheeting_angle, only when the sheeting angle is derived;
//  - WaveAddedResistance: lwl_vol_ratio, lwl_bwl_ratio, bwl_tc_ratio,
//    kyy_ratio, cp_upright.
// Results: lcb, the x of the centre of buoyancy of canoe body, keel, bulb and
// rudder together, and km, the height of the transverse metacentre above the
// deepest keel-line point.
//
// Failures (status other than ok): a spline set-up (1, 3) or an integral that
// misses its tolerance by more than 1e-6 (100) returns at once with one
// console line naming the quantity and the stations it runs over, counted
// from 1 at the aftmost ("upright hull: no spline fits deck breadths
// (stations 12-21 from aft)", "upright hull: integral of wetted girths not
// converged (stations 3-25 from aft)"; the quantities: keel depths,
// waterline breadths, deck breadths, area moments, depth moments, breadths
// cubed, wetted girths, girth moments); a deck outline whose defining points
// coincide (4) writes two console lines naming them.  A canoe body or a boat
// that displaces nothing (canoe_volume or VOLUME 0 or less, which the case
// reader and the volume matching refuse) returns no_canoe_body (5) before
// anything is written, with the console line "upright hull: the canoe body
// displaces no volume" (or "the boat", for VOLUME).  Fields after the point
// of failure keep their previous values.  The warning "Zero beam at first
// station, vertical stem assumed" (and a blank line) goes to the console
// when the foremost station has no breadth at points 101 and 151; the run
// goes on.
//
// The windows of ten stations used for the beam and the deck maximum are kept
// inside the processed stations (shifted forward or aft when the largest
// section lies near an end).
#pragma once

#include "state/bulb_data.hpp"
#include "state/foil_strip_data.hpp"
#include "state/hull_sections.hpp"
#include "state/keel_data.hpp"
#include "state/keel_strip_grid.hpp"
#include "state/loading_condition.hpp"
#include "state/physical_constants.hpp"
#include "state/rig_geometry.hpp"
#include "state/rudder_data.hpp"
#include "state/upright_hull.hpp"
#include "state/wave_added_resistance.hpp"
#include "textio/units.hpp"

namespace brevanto {

enum class [[nodiscard]] UprightStatus : int {
  ok = 0,
  spline_abscissae = 1,     // a spline's abscissae are not increasing
  spline_tensions = 3,      // a spline's tensions did not settle
  deck_outline_degenerate = 4,  // two points that define the deck outline or the jib car coincide
  no_canoe_body = 5,        // canoe_volume or VOLUME not positive: no centre of buoyancy to form
  integral_not_converged = 100,
};

struct UprightResults {
  double lcb = 0.0;  // x of the centre of buoyancy, boat with appendages (m)
  double km = 0.0;   // transverse metacentre above the deepest keel-line point (m)
};

UprightStatus compute_upright_hydrostatics(const PhysicalConstants& pc, const KeelStripGrid& grid,
                                           const BulbData& bulb, HullSections& sections, UprightHull& hull,
                                           KeelData& keel, RudderData& rudder, FoilStripData& foil,
                                           LoadingCondition& load, RigGeometry& rig, WaveAddedResistance& waves,
                                           UprightResults& out, textio::Units& units);

}  // namespace brevanto
