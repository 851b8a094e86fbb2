// BulbData: the bulb as the appendage file gives it and the volume and
// wetted area derived from it.
//
// A bulb length of 0 or less means no bulb: bulb_present is false and the
// dimensions, volume and wetted area hold 0.
#pragma once

namespace brevanto {

struct BulbData {
  double bulb_length = 0.0;       // m
  double bulb_dim1 = 0.0;         // m, first cross dimension
  double bulb_dim2 = 0.0;         // m, second cross dimension
  double bulb_volume = 0.0;       // m^3
  double bulb_wetted_area = 0.0;  // m^2
  double bulb_d_over_l = 0.0;     // smaller cross dimension over length
  bool bulb_present = false;
  double bulb_depth = 0.0;        // m, depth of the bulb axis: keel_depth + z_keel_deep + bulb_dim2/2
};

}  // namespace brevanto
