// BulbData: the bulb as the appendage file gives it, the volume and wetted
// area derived from it and its depth.  Set-up data: the bulb forces are
// BulbState.
//
// A bulb length of 0 or less means no bulb: bulb_present is false and the
// dimensions, volume and wetted area hold 0.  Lengths in m, forces in N,
// moments in N m.
#pragma once

namespace brevanto {

struct BulbData {
  double bulb_length = 0.0;
  double bulb_dim1 = 0.0;         // first cross dimension
  double bulb_dim2 = 0.0;         // second cross dimension
  double bulb_volume = 0.0;       // m^3
  double bulb_wetted_area = 0.0;  // m^2
  double bulb_d_over_l = 0.0;     // smaller cross dimension over length
  bool bulb_present = false;
  double bulb_depth = 0.0;        // keel depth + deepest keel-line point + half bulb_dim2
};

}  // namespace brevanto
