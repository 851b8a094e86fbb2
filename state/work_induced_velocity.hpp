// WorkInducedVelocity: the four working induced-velocity distributions of
// the sails, one value per strip (1 at the head, 31 at the foot), m/s:
//   wi_main, wi_jib   along each strip's W direction (normal to the chord),
//   ui_main, ui_jib   along its U direction (the chord, luff to leech).
// The order of the induced-velocity table: Wi-main, Wi-jib, Ui-main, Ui-jib.
// The coupled residual and the trim objective copy FlowState into them, the
// coupled solve writes its starting guesses into them and the strip-flow
// sweep its result; the sail force model and the sweep read them.
#pragma once

#include "state/strip_arrays.hpp"

namespace brevanto {

struct WorkInducedVelocity {
  StripArray wi_main{};
  StripArray wi_jib{};
  StripArray ui_main{};
  StripArray ui_jib{};
};

}  // namespace brevanto
