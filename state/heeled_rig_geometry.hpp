// HeeledRigGeometry: where the rig stands at the current heel and sinkage,
// and the mirror plane of both sails' vortex lines.
//
// rig_base_height is first written by the starting-state estimate; the
// mainsail station builder rewrites every field at each sail build.
//
// Mirror plane: the deck (z = -boom_above_tack) while a sail's foot stays
// inside the deck edge, the heeled water surface once it reaches outboard,
// blended by the outboard shares of the two feet.  The image of a sail-frame
// point (x, y, z) is
//   (x, y cos a + z sin a + dy, y sin a - z cos a - dz),
// a = 2 Phi max(outboard shares), with the main or jib pair (dy, dz).
#pragma once

namespace brevanto {

struct HeeledRigGeometry {
  double rig_base_height = 0.0;  // boom above the water at the current sinkage (HBOOM + Z_trim), m
  double mirror_sin = 0.0;       // sin a
  double mirror_cos = 1.0;       // cos a
  double main_mirror_dy = 0.0;   // Hm sin a, m
  double main_mirror_dz = 0.0;   // Hm (1 + cos a), m
  double jib_mirror_dy = 0.0;    // Hj sin a, m
  double jib_mirror_dz = 0.0;    // Hj (1 + cos a), m
};

}  // namespace brevanto
