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
  // Placement on the processed hull (hull frame: x from the largest section,
  // depth below the upright waterline).
  double rudder_x_le = 0.0;             // x of the root leading edge
  double rudder_x_te = 0.0;             // x of the root trailing edge
  double rudder_x_mid = 0.0;            // x of the root mid-chord
  int rudder_station_le = 0;            // nearest processed station forward of the leading edge
  int rudder_station_te = 0;            // nearest processed station aft of the trailing edge
  double rudder_tip_depth = 0.0;        // depth of the tip (twin rudders: along the canted blade)
  double rudder_span = 0.0;             // blade span for area and volume
  double rudder_span_le = 0.0;          // single rudder: span at the leading edge
  double rudder_wedge_dz = 0.0;         // single rudder: hull-bottom drop from leading to trailing edge
  double rudder_wedge_volume = 0.0;     // single rudder: volume between sloping bottom and blade root
  double rudder_root_depth = 0.0;       // twin rudders: hull depth at DYRUD at mid-chord
  double rudder_root_offset = 0.0;      // twin rudders: root_depth*cos(cant) + DYRUD*sin(cant)
  double rudder_x_cg = 0.0;             // x of the rudder's centre of gravity
  double rudder_immersed_volume = 0.0;  // immersed volume of all blades, m^3
  // Planform quantities of the upright hydrostatics.
  double rudder_root_length = 0.0;      // single rudder: root length along the sloping bottom, m
  double rudder_lateral_area = 0.0;     // side area of one blade, m^2
  double rudder_area_centroid = 0.0;    // depth of the side-area centroid below the root, m
  double rudder_full_volume = 0.0;      // volume of one full blade, m^3
};

}  // namespace brevanto
