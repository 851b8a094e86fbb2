// SailStripCamber: the section camber ratio (depth over chord) of each strip
// of both sails, 1 at the head to 31 at the foot.  The headsail station
// builder writes jib_strip_camber at every sail build; the sail force model
// writes main_strip_camber from the mainsail polar at every force pass.
#pragma once

#include "state/strip_arrays.hpp"

namespace brevanto {

struct SailStripCamber {
  StripArray main_strip_camber{};
  StripArray jib_strip_camber{};
};

}  // namespace brevanto
