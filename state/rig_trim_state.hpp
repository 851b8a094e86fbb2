// RigTrimState: the headsail's foot, clew and sheet lead for the trim being
// evaluated, and the values the headsail stations derive from them.
//
// Rewritten for every trim; the rig's dimensions are RigGeometry, which also
// keeps the set-up sheet-lead position (case value, or the jib car of the
// upright hydrostatics) as the start value.  Sail frame as in RigGeometry;
// lengths in m.
//  - Headsail clew and sheeting solve: jib_foot_chord, jib_foot_dx,
//    jib_car_x, jib_car_y.
//  - Headsail stations: jib_aspect_ratio, jib_clew_normal_y,
//    jib_clew_station.
#pragma once

namespace brevanto {

struct RigTrimState {
  double jib_foot_chord = 0.0;     // LP point on the forestay to the clew
  double jib_foot_dx = 0.0;        // clew x minus tack x
  double jib_car_x = 0.0;          // sheet lead on deck
  double jib_car_y = 0.0;
  double jib_aspect_ratio = 0.0;
  double jib_clew_normal_y = 0.0;
  int jib_clew_station = 0;        // headsail station of the clew
};

}  // namespace brevanto
