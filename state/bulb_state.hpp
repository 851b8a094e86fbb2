// BulbState: the bulb's forces at the trial sailing state, rewritten by the
// keel and bulb force model on every force evaluation.  Its set-up part (the
// bulb's dimensions) is BulbData.  Forces in N, moments in N m.
#pragma once

namespace brevanto {

struct BulbState {
  double bulb_drag = 0.0;
  double bulb_pitch_moment = 0.0;
  double tip_crossflow_force = 0.0;
  double tip_crossflow_vertical = 0.0;
};

}  // namespace brevanto
