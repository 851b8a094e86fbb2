// RudderData: the rudder's planform, thickness and angles as the appendage
// and case files give them and its placement on the hull.  Set-up data: the
// immersion at the evaluated attitude and the rudder forces are RudderState.
//
// Lengths in m, areas in m^2, volumes in m^3, angles in rad, forces in N,
// moments in N m; x along the hull, positive forward; z depth, positive down.
// The section family RSTYPE lives in KeelData.
//  - Appendage and case input (filled once by the case reader): chords and
//    lengths scaled by the appendage scale factor, rudder_tc_mean the mean of
//    root and tip.
//  - Placement and upright geometry (hull processing at start-up).
#pragma once

namespace brevanto {

struct RudderData {
  // Appendage and case input.
  double rudder_chord_root = 0.0;
  double rudder_chord_tip = 0.0;
  double rudder_tc_root = 0.0;         // thickness ratio at the root
  double rudder_tc_tip = 0.0;          // thickness ratio at the tip
  double rudder_tc_mean = 0.0;         // (root + tip)/2, passed to the drag fits
  double rudder_x = 0.0;               // rudder position in offsets coordinates (case item 44)
  double rudder_value3 = 0.0;          // span below the hull at the trailing edge (twin: blade span)
  double rudder_section_factor = 0.0;  // section-area factor: area = factor * chord^2 * t/c
  double rudder_value4 = 0.0;          // centre of gravity aft of the leading edge
  double rudder_sin_sweep = 0.0;
  double rudder_cos_sweep = 0.0;
  double rudder_tan_sweep = 0.0;
  double rudder_angle = 0.0;           // case item 53
  double DYRUD = 0.0;                  // lateral offset of the rudder stock; 0 = one centreline rudder
  double rudder_cant = 0.0;            // cant of twin rudders
  double rudder_sin_cant = 0.0;
  double rudder_cos_cant = 0.0;
  double rudder_tan_cant = 0.0;
  int NRUDER = 1;                      // 1 when DYRUD is exactly 0, otherwise 2

  // Placement on the processed hull.
  double rudder_x_le = 0.0;            // x of the root leading edge
  double rudder_x_te = 0.0;            // x of the root trailing edge
  double rudder_x_mid = 0.0;           // x of the root mid-chord
  int rudder_station_le = 0;           // processed station nearest forward of the leading edge
  int rudder_station_te = 0;           // processed station nearest aft of the trailing edge
  double rudder_tip_depth = 0.0;
  double rudder_span = 0.0;            // blade span used for area and volume
  double rudder_span_le = 0.0;         // one rudder: span at the leading edge
  double rudder_wedge_dz = 0.0;        // one rudder: hull-bottom depth difference, leading to trailing edge
  double rudder_wedge_volume = 0.0;    // one rudder: volume between sloping hull bottom and blade root
  double rudder_root_depth = 0.0;      // twin rudders: hull depth at DYRUD at mid-chord
  double rudder_root_offset = 0.0;     // twin rudders
  double rudder_x_cg = 0.0;            // x of the rudder's centre of gravity
  double rudder_chord_wl = 0.0;        // chord at the waterline of the volume matching (strip factors, warnings)
  double rudder_immersed_volume = 0.0;  // all blades, at the last waterline of the volume matching

  // Upright geometry.
  double rudder_root_length = 0.0;
  double rudder_lateral_area = 0.0;
  double rudder_area_centroid = 0.0;
  double rudder_full_volume = 0.0;
};

}  // namespace brevanto
