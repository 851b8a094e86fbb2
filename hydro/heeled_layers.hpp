// Heeled layers of the canoe body, its wave-making volume and the local shape
// parameters of the heeled hull.
//
// compute_heeled_layers runs once per force evaluation, right after
// compute_heeled_hydrostatics has measured the hull at the same heel, sinkage
// and trim (and returned ok: the waterline ends, n_wet, i_first,
// i_max_section, x_max_section, the station beams and areas, lwl_heeled,
// bwl_heeled, tc_heeled, aw_heeled and volume_heeled of HeeledHull and
// layers.hull_depth belong to this attitude, with positive length, volume,
// waterplane and run) and the appendage data are as the appendage reader and
// the placement leave them (keel_chord(1) > 0; bulb_length > 0 with a bulb).
// It
//  - cuts the canoe body into 40 layers parallel to the heeled water surface,
//    from the waterline down to D = hull_depth / cos(heel) along the hull's
//    vertical, finds the fore and aft ends of each layer's waterline and
//    integrates its breadth into layers.layer_area (layer_depth holds the
//    layer tops, entry 41 = D with area 0);
//  - weights each layer with the decay exp(-g z / V^2) of a ship wave and
//    integrates over depth: hh.wave_volume (cos(heel) times the integral);
//  - forms the same decay-weighted frontal area of keel strips, keel fillet
//    and bulb: keel_state.appendage_wave_area (keel_state.keel_z_top, the
//    keel root's depth, from the heeled hydrostatics of the same attitude);
//  - sets state.froude_number on the heeled waterline length and the five
//    shape parameters of HullLayers (flare at the largest section, mean and
//    lee flare at the first bow-wave crest, stern breadth at the aft
//    waterline end, run half-angle).  A station of the largest section
//    with no breadth the flare depth below the waterline adds no ratio (the
//    other station's stands; 1 when neither has one).  For the lee flare a
//    station the lee line does not enter counts half-breadth 0 (dry there),
//    one whose deck edge it meets the deck edge's half-breadth.  The
//    first bow-wave crest is placed among stations 20 and forward; a hull
//    of fewer than 21 stations is searched from its second station.
//
// Failures: a natural spline set-up of a layer waterline or of the depth
// curve returns its status (1 or 3); a Romberg integral that misses by more
// than 1e-6 returns 100; a wave-making volume that comes out zero or
// negative returns no_wave_volume (8), an appendage wave area that comes out
// negative (a keel fillet of negative area, deeper than the fin and bulb
// terms can make up) negative_appendage_wave_area (9): the regressions
// divide by the one and take the root of the other over it.  The routine
// then returns at once: the layers done so far are updated, wave_volume,
// appendage_wave_area, froude_number and the shape parameters keep their
// previous values.  A boat speed below
// 1e-100 m/s (at rest) has no wave to weight the layers with: speed_too_small
// (7), nothing written.  The five-point end splines fall back to the middle
// of the station interval instead of failing.  Nothing is printed; nothing is
// allocated.
#pragma once

#include "numerics/index_array.hpp"
#include "state/boat_attitude.hpp"
#include "state/boat_state.hpp"
#include "state/bulb_data.hpp"
#include "state/heeled_hull.hpp"
#include "state/hull_layers.hpp"
#include "state/hull_sections.hpp"
#include "state/keel_data.hpp"
#include "state/keel_state.hpp"
#include "state/keel_strip_grid.hpp"
#include "state/physical_constants.hpp"
#include "state/upright_hull.hpp"

namespace brevanto {

enum class [[nodiscard]] LayersStatus : int {
  ok = 0,
  spline_abscissae = 1,   // a layer or depth spline's abscissae are not increasing
  spline_tensions = 3,    // a layer or depth spline's tensions did not settle
  speed_too_small = 7,    // boat at rest: no wave decay to weight the layers with
  no_wave_volume = 8,     // the wave-making volume came out zero or negative
  negative_appendage_wave_area = 9,  // a negative keel fillet outweighs fin and bulb
  integral_not_converged = 100,
};

LayersStatus compute_heeled_layers(const HullSections& hs, const UprightHull& upright, const KeelData& keel,
                                   const BulbData& bulb, const KeelStripGrid& grid, const PhysicalConstants& pc,
                                   const BoatAttitude& att, BoatState& state, HeeledHull& hh, KeelState& keel_state,
                                   HullLayers& layers);

// The two halves of compute_heeled_layers, for a caller that keeps the layer
// areas between evaluations at the same heel, sinkage and trim.
// measure_layer_areas writes layers.layer_depth and layers.layer_area; it
// reads the attitude's cosine and tangent of heel, sinkage and trim, the
// immersed hull's n_wet, i_first and the area of station i_first, and
// layers.hull_depth.  weigh_heeled_layers does the rest from those areas.
// Both return speed_too_small, writing nothing, for a boat at rest.
LayersStatus measure_layer_areas(const HullSections& hs, const UprightHull& upright, const PhysicalConstants& pc,
                                 const BoatAttitude& att, const BoatState& state, const HeeledHull& hh,
                                 HullLayers& layers);
LayersStatus weigh_heeled_layers(const UprightHull& upright, const KeelData& keel, const BulbData& bulb,
                                 const KeelStripGrid& grid, const PhysicalConstants& pc, const HullSections& hs,
                                 const BoatAttitude& att, BoatState& state, HeeledHull& hh, KeelState& keel_state,
                                 HullLayers& layers);

// Fore and aft ends of one layer waterline at depth z_layer below the heeled
// waterline.  On entry i_fwd is the first dry station forward of the layer's
// wetted run, i_aft the first dry station aft of it (or its first wetted
// station), with 0 <= i_aft, i_fwd <= last_station and i_fwd - i_aft >= 2;
// b holds the layer breadth of every station (0 where dry).
//  - Forward: a run of fewer than five station intervals ends half-way
//    between its last wetted station and i_fwd.  Upright, the end is where
//    the keel profile crosses the layer (at x(i_fwd) when it does not cross
//    near it); heeled, the breadth curve of the last five wetted stations is
//    continued to x(i_fwd) and the straight line from the last wetted
//    station to that value gives the end.  A found end is kept between
//    x(i_fwd - 1) and x(i_fwd); at x(i_fwd - 1) that station becomes the end
//    station.  A last wetted station closer than 0.001 lwl to the end, or
//    closer than 0.003 lwl where the breadth curvature changes sign there,
//    is dropped (i_fwd - 1, its breadth set to 0).
//  - Aft: a layer that meets the transom at station 0 starts at x(0);
//    otherwise the breadth curve of the five stations forward of i_aft is
//    continued to x(i_aft) and the straight line gives the end, kept between
//    x(i_aft) and x(i_aft + 1) (at x(i_aft + 1) that station becomes the end
//    station); the same rule drops a first wetted station closer than
//    0.0005 lwl (0.003 lwl with a change of curvature).
//  - A spline that cannot be set up, a keel profile whose zero is not found,
//    and a breadth curve that arrives level at the end station (no zero)
//    fall back to the middle of the station interval.  When the forward end has moved so far
//    that i_fwd - i_aft <= 1, the aft end is x(i_aft).
// Returns the end stations in i_fwd, i_aft and the end abscissae in x_fwd,
// x_aft; b holds 0 at a dropped station.  No status, no allocation.
void find_waterline_end(const HullSections& hs, const UprightHull& upright, const BoatAttitude& att,
                        const BoatState& state, const PhysicalConstants& pc, double z_layer, int& i_fwd, int& i_aft,
                        double& x_fwd, double& x_aft, RangeArray<double, 0, 52>& b);

}  // namespace brevanto
