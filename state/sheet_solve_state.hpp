// SheetSolveState: the by-products of the headsail clew and sheeting solve
// that the station builders read: the clew height, the foot's position
// against the deck edge, and the reference lines of both sails for the slot
// factors.  Written once per trim evaluation by the clew solve.
//
// Sail frame: x aft, y to leeward, z up from the boom; lengths in m.
#pragma once

#include "numerics/index_array.hpp"

namespace brevanto {

struct SheetSolveState {
  double jib_clew_z_tack = 0.0;     // clew height above the tack
  double jib_midfoot_deck_y = 0.0;  // deck half-breadth half way between tack and clew
  double jib_midfoot_y = 0.0;       // lateral position of the middle of the foot, with a camber allowance
  double jib_foot_outboard = 0.0;   // share of the headsail foot outboard of the deck edge, 0..1
  RangeArray<double, 1, 3> jib_ref_point{};  // x, y, z of the point at 0.33 of the LP line
  double jib_ref_line_dx = 0.0;     // headsail head minus jib_ref_point, x
  double jib_ref_line_dz = 0.0;     // headsail head minus jib_ref_point, z
  double jib_ref_line_sq = 0.0;     // squared length of that line (y included)
  RangeArray<double, 1, 2> main_ref_point{};  // x, y of the point at 0.33 of the boom (z = 0)
  double main_ref_line_sq = 0.0;    // squared length from main_ref_point to the mainsail head
  double main_foot_outboard = 0.0;  // share of the boom outboard of the deck edge, 0..1
};

}  // namespace brevanto
