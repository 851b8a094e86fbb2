// MainStripState: the apparent wind and the strip geometry of the mainsail,
// strip by strip (1 at the head, 31 at the foot), at the current heel,
// leeway, speed and sinkage.  Rebuilt by the mainsail station builder at
// every sail build; the chords, onsets and polar arguments of the same strips
// are in SailStripCoefs.
//
// Sail frame: x aft, y to leeward, z up from the boom.
#pragma once

#include "state/strip_arrays.hpp"

namespace brevanto {

struct MainStripState {
  StripVector3 main_wind_dir{};       // unit apparent wind (ux/V, cos(heel) uy/V, sin(heel) uy/V)
  StripVector2 main_cross_dir{};      // horizontal unit normal to the wind, (-wy, wx)/|(wx, wy)|
  StripArray main_wind_speed{};       // apparent wind speed V after the deck shadow, m/s
  StripArray main_incidence_cos{};    // cos of the angle between chord and wind
  StripArray main_incidence_sin{};    // its signed sine
  StripArray main_strip_area{};       // m^2
  StripArray main_slot_factor{};      // slot factor from the headsail's reference line (0: none)
  StripSweepTerms main_sweep_terms{};
  double main_aspect_ratio = 0.0;     // effective aspect ratio with the deck end plate
};

}  // namespace brevanto
