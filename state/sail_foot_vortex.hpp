// SailFootVortex: the end-plate effect of the deck (or water) at the foot of
// each sail, from the end-plate factor k of the foot gap (k = 1 for a sealed
// foot, tending to 0.5 for a large gap).  The trailing leg at the foot,
// boundary 32, carries the circulation of strip 31 times
// (foot_vortex_factor - 1).  Rebuilt by the two station builders at every
// sail build.
#pragma once

namespace brevanto {

struct SailFootVortex {
  double main_foot_vortex_factor = 0.0;  // sqrt(2k - 1)
  double jib_foot_vortex_factor = 0.0;
  double main_foot_gap_term = 0.0;       // 2 - 2k
  double jib_foot_gap_term = 0.0;
};

}  // namespace brevanto
