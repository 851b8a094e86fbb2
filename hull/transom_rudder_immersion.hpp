// Immersion of the transom and of the rudder blades at the current heel,
// sinkage and trim.
//
// compute_transom_immersion: the immersed area of station 0 under the water
// level raised by the stern wave, L0 = Z_trim - 1.6 Fn volume_heeled /
// aw_heeled - P_trim station_x(0) / cos_heel, divided by ax_heeled and never
// negative; written to transom_immersion.  Needs the heeled hydrostatics of
// the same attitude (0 when they left no waterplane or section).
//
// compute_single_rudder_immersion (one centreline rudder): immersed span,
// root submergence, area outside the hull boundary layer delta, aspect
// ratio, volume, waterline chord, centre-of-pressure depth and the hull
// section area above a submerged root, in RudderState; the waterline depth at
// the keel (KeelState keel_waterline_z) and the rudder span in the keel's wake
// (FoilStripState rudder_wake_span).  Returns the depth of the centre of
// pressure below the waterline in h_cp, left unchanged when the blade is out
// of the water.
//
// compute_twin_rudder_immersion (two canted blades at +-DYRUD): per blade the
// immersed span along the canted axis, area, volume, aspect ratio, waterline
// chord and centre of pressure (TwinRudder; entry 1 lee, 2 windward), plus
// rudder_chord_wl (that of the blade measured last that pierces the surface,
// the root chord when neither does, 0 when both are dry), keel_waterline_z
// and rudder_wake_span.  A dry blade's lever and centre-of-pressure
// distances are 0.  A blade whose axis meets no water
// (clear of the surface, or at a heel at which the windward axis no longer
// points below the surface) is dry.
//
// None of the three reports a status or allocates; a dry blade gives zero
// chord, area and volume.
#pragma once

#include "state/boat_attitude.hpp"
#include "state/boat_state.hpp"
#include "state/foil_strip_data.hpp"
#include "state/foil_strip_state.hpp"
#include "state/heeled_hull.hpp"
#include "state/hull_sections.hpp"
#include "state/keel_data.hpp"
#include "state/keel_state.hpp"
#include "state/rudder_data.hpp"
#include "state/rudder_state.hpp"
#include "state/twin_rudder.hpp"
#include "state/upright_hull.hpp"

namespace brevanto {

void compute_transom_immersion(const HullSections& hs, const UprightHull& upright, const BoatAttitude& att,
                               const BoatState& state, HeeledHull& hh);

void compute_single_rudder_immersion(const HullSections& hs, const UprightHull& upright, const KeelData& keel,
                                     const FoilStripData& foil, const RudderData& rudder, const BoatAttitude& att,
                                     const BoatState& state, KeelState& keel_state, FoilStripState& foil_state,
                                     RudderState& rudder_state, double& h_cp, double delta);

void compute_twin_rudder_immersion(const KeelData& keel, const FoilStripData& foil, const RudderData& rudder,
                                   const BoatAttitude& att, const BoatState& state, KeelState& keel_state,
                                   FoilStripState& foil_state, RudderState& rudder_state, TwinRudder& twin,
                                   double delta);

}  // namespace brevanto
