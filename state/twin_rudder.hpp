// TwinRudder: immersion of the two canted rudder blades at the attitude
// evaluated last.
//
// Written by the twin-rudder immersion on every force evaluation; read by the
// rudder force model and the force totals.  Entry 1 is the lee blade (on the
// side of positive y, which heel immerses), entry 2 the windward blade.
// Lengths in m, areas in m^2, volumes in m^3.  A dry blade has zero chord,
// area, volume, heeling lever and centre-of-pressure distances along its axis.
#pragma once

#include "numerics/index_array.hpp"

namespace brevanto {

struct TwinRudder {
  RangeArray<double, 1, 2> twin_volume{};      // immersed blade volume
  RangeArray<double, 1, 2> twin_span{};        // immersed length along the canted blade axis
  RangeArray<double, 1, 2> twin_area{};        // immersed area outside the hull boundary layer
  RangeArray<double, 1, 2> twin_heel_lever{};  // lever of the blade force about the hull's longitudinal axis
  RangeArray<double, 1, 2> twin_cp_y{};        // lateral distance of the centre of pressure, stored positive
  RangeArray<double, 1, 2> twin_aspect{};      // aspect ratio
  RangeArray<double, 1, 2> twin_chord_wl{};    // chord where the blade leaves the water (root chord when
                                               // fully immersed, 0 when dry)
  RangeArray<double, 1, 2> twin_cp_span{};     // centre of pressure below the water surface, along the axis
  RangeArray<double, 1, 2> twin_cp_offset{};   // centre of pressure from the blade's root point, along the axis
};

}  // namespace brevanto
