// KeelData: the keel's planform and section family as the appendage file
// gives them, with the rudder's section family and the keel's placement on
// the hull.
//
// The appendage reader fills the input fields (chords scaled by the
// appendage scale factor, sweep converted to radians after its range check);
// the hull placement writes keel_x_le.  Keel stations run from 1 at the root
// to 8 at the tip.
#pragma once

#include "numerics/index_array.hpp"

namespace brevanto {

struct KeelData {
  RangeArray<double, 1, 8> keel_chord{};  // m, chord of span station k, root first
  RangeArray<double, 1, 8> keel_tc{};     // thickness ratio of span station k
  double keel_depth = 0.0;    // m, keel depth below the hull
  double keel_value2 = 0.0;   // section-area factor: area = factor * chord^2 * t/c
  double keel_sweep = 0.0;    // rad, magnitude at most 60 degrees
  double keel_x_input = 0.0;  // m, keel position in offsets coordinates (case file)
  double keel_value1 = 0.0;   // m, centre of gravity aft of the leading edge
  int KSTYPE = 0;             // keel section family: 0, 63 or 64
  int RSTYPE = 0;             // rudder section family: 0, 63 or 64
  double keel_x_le = 0.0;     // x of the keel's leading edge (hull placement)
  // Placement on the processed hull (hull frame: x from the largest section,
  // depth below the upright waterline).
  double keel_x_te = 0.0;           // x of the root trailing edge
  double keel_z_le = 0.0;           // keel-line depth at the leading edge
  double keel_z_te = 0.0;           // keel-line depth at the trailing edge
  double keel_fillet_area = 0.0;    // side area between hull bottom and deepest keel-line level over the root chord
  double keel_fillet_volume = 0.0;  // volume of that fillet
  double keel_volume = 0.0;         // fin volume plus fillet, m^3
  double keel_x_cg = 0.0;           // x of the keel's centre of gravity
  // Planform quantities of the upright hydrostatics.
  double keel_tan_sweep = 0.0;      // tan(keel_sweep)
  double keel_angle = 0.0;          // sweep of the quarter-chord line, root to strip 8, rad
  double keel_span_geom = 0.0;      // keel_depth + z_keel_deep - keel_z_te, m
  double keel_lateral_area = 0.0;   // fin side area plus fillet, m^2
  double keel_mean_chord = 0.0;     // keel_lateral_area / keel_depth, m
  double keel_z_centroid = 0.0;     // depth of the centre of fin and bulb volume, m
  double keel_x_mid = 0.0;          // x of the root mid-chord
  int keel_station = 0;             // first processed station at or forward of the trailing edge
};

}  // namespace brevanto
