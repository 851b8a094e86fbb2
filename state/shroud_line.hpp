// ShroudLine: the shroud as a straight line from a deck point to an upper
// point, for the shroud clearance check.  The derived points are set only
// when shroud_enable is above 0.
#pragma once

namespace brevanto {

struct ShroudLine {
  double shroud_upper_x = 0.0;
  double shroud_upper_y = 0.0;
  double shroud_base_height = 0.0;  // height of the upper point, sail frame
  double shroud_enable = 0.0;       // lateral offset of the deck point; > 0 switches the check on
  double shroud_lower_x = 0.0;      // x of the deck point (at tack level)
};

}  // namespace brevanto
