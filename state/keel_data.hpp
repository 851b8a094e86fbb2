// KeelData: the keel's planform and section family as the appendage file
// gives them, the rudder's section family and the keel's placement on the
// hull.  Set-up data: the keel at the evaluated attitude and its forces are
// KeelState.
//
// Keel stations run from 1 at the root to 8 at the tip.  Lengths in m, areas
// in m^2, volumes in m^3, angles in rad, forces in N, moments in N m; x along
// the hull, positive forward; z depth, positive down.
//  - Appendage and case input (filled once by the case reader): chords scaled
//    by the appendage scale factor, sweep in radians after its range check.
//  - Placement and upright geometry (hull processing at start-up).
#pragma once

#include "numerics/index_array.hpp"

namespace brevanto {

struct KeelData {
  // Appendage and case input.
  RangeArray<double, 1, 8> keel_chord{};  // chord of span station k, root first
  RangeArray<double, 1, 8> keel_tc{};     // thickness ratio of span station k
  double keel_depth = 0.0;    // keel depth below the hull
  double keel_value2 = 0.0;   // section-area factor: area = factor * chord^2 * t/c
  double keel_sweep = 0.0;    // magnitude at most 60 degrees
  double keel_x_input = 0.0;  // keel position in offsets coordinates (case item 43)
  double keel_value1 = 0.0;   // centre of gravity aft of the leading edge
  int KSTYPE = 0;             // keel section family: 0, 63 or 64
  int RSTYPE = 0;             // rudder section family: 0, 63 or 64

  // Placement on the processed hull.
  double keel_x_le = 0.0;           // x of the root leading edge
  double keel_x_te = 0.0;           // x of the root trailing edge
  double keel_z_le = 0.0;           // keel-line depth at keel_x_le
  double keel_z_te = 0.0;           // keel-line depth at keel_x_te
  double keel_fillet_area = 0.0;    // side area of the fillet between hull bottom and deepest keel-line level
  double keel_fillet_volume = 0.0;  // volume of that fillet
  double keel_volume = 0.0;         // fin volume plus fillet
  double keel_x_cg = 0.0;           // x of the keel's centre of gravity

  // Upright geometry.
  double keel_angle = 0.0;
  double keel_tan_sweep = 0.0;
  double keel_span_geom = 0.0;
  double keel_lateral_area = 0.0;
  double keel_mean_chord = 0.0;
  double keel_z_centroid = 0.0;
  double keel_x_mid = 0.0;
  int keel_station = 0;
};

}  // namespace brevanto
