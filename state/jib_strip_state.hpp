// JibStripState: the apparent wind and the strip geometry of the headsail,
// strip by strip (1 at the head, 31 at the foot), and the headsail's foot
// terms.  The per-strip fields and jib_foot_seal, jib_deck_edge_height are
// rebuilt by the headsail station builder at every sail build; the foot
// direction and jib_midfoot_depth are written once per trim by the headsail
// clew solve.  The chords, onsets and polar arguments of the same strips are
// in SailStripCoefs.
//
// Sail frame: x aft, y to leeward, z up from the boom.
#pragma once

#include "state/strip_arrays.hpp"

namespace brevanto {

struct JibStripState {
  StripVector3 jib_wind_dir{};      // unit apparent wind (ux/V, cos(heel) uy/V, sin(heel) uy/V)
  StripVector3 jib_plane_normal{};  // unit normal of the plane through the forestay and the wind
  StripArray jib_wind_speed{};      // apparent wind speed V after the deck shadow, m/s
  StripArray jib_incidence_cos{};   // cos of the angle between chord and wind
  StripArray jib_incidence_sin{};   // its signed sine
  StripArray jib_strip_area{};      // m^2
  StripArray jib_slot_factor{};     // slot factor from the mainsail's reference line (0: none)
  StripSweepTerms jib_sweep_terms{};
  double jib_foot_dir_x = 0.0;      // plan-view unit direction of the foot, tack to clew
  double jib_foot_dir_y = 0.0;
  double jib_midfoot_depth = 0.0;   // depth of the middle of the foot below the boom, m
  double jib_foot_seal = 0.0;       // closeness of the foot to the deck, 0..0.76
  double jib_deck_edge_height = 0.0;  // freeboard at the middle of the foot, lowered to leeward by heel, m
};

}  // namespace brevanto
