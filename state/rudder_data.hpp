// RudderData: the rudder's planform, thickness and angles as the appendage
// and case files give them, with the waterline chord of the hull placement.
//
// The appendage reader fills the input fields (chords and lengths scaled by
// the appendage scale factor, angles in radians, rudder_tc_mean the mean of
// root and tip); the rudder placement and immersion routines rewrite
// rudder_chord_wl.  The section family RSTYPE lives in KeelData.
#pragma once

namespace brevanto {

struct RudderData {
  double rudder_chord_root = 0.0;      // m
  double rudder_chord_tip = 0.0;       // m
  double rudder_tc_root = 0.0;         // thickness ratio at the root
  double rudder_tc_tip = 0.0;          // thickness ratio at the tip
  double rudder_tc_mean = 0.0;         // (root + tip)/2, passed to the drag fits
  double rudder_x = 0.0;               // m, rudder position in offsets coordinates (case file)
  double rudder_value3 = 0.0;          // m, span below the hull at the trailing edge
  double rudder_section_factor = 0.0;  // section-area factor
  double rudder_value4 = 0.0;          // m, centre of gravity aft of the leading edge
  double rudder_sin_sweep = 0.0;
  double rudder_cos_sweep = 0.0;
  double rudder_tan_sweep = 0.0;
  double rudder_angle = 0.0;           // rad (case file)
  double DYRUD = 0.0;                  // m, lateral offset of the rudder stock; 0 = one centreline rudder
  double rudder_cant = 0.0;            // rad, cant of twin rudders
  double rudder_sin_cant = 0.0;
  double rudder_cos_cant = 0.0;
  double rudder_tan_cant = 0.0;
  int NRUDER = 1;                      // 1 when DYRUD is exactly 0, otherwise 2
  double rudder_chord_wl = 0.0;        // m, chord where the blade leaves the water
};

}  // namespace brevanto
