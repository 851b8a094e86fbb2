// MastData: mast diameters along the mainsail stations and the spreader
// geometry for the spreader clearance check.  Filled once by the derived rig
// quantities; the starting-state estimate may set spreader_station to 0.
#pragma once

#include "numerics/index_array.hpp"

namespace brevanto {

struct MastData {
  double spreader_clear_x = 0.0;   // spreader_tip_x - spreader_diameter/2
  double spreader_tip_x = 0.0;     // fore-and-aft reach of the spreader tip
  double spreader_tip_y = 0.0;     // lateral position of the spreader tip
  double spreader_height = 0.0;    // sail-frame height; LMAST when there is no spreader
  // (0) = DMAST2 at the top, (1..31) at the mainsail stations, (32) = DMAST1.
  RangeArray<double, 0, 32> mast_diameter{};
  double spreader_diameter = 0.0;  // mast diameter at the spreader station
  double DMAST1 = 0.0;             // diameter at the foot
  double DMAST2 = 0.0;             // diameter at the top
  int spreader_station = 0;        // last jib station the spreader check examines; 0 = no check
};

}  // namespace brevanto
