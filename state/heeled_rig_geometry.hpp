// HeeledRigGeometry: where the rig stands at the current heel and sinkage.
// First written by the starting-state estimate, then by the sail geometry at
// every evaluation.
#pragma once

namespace brevanto {

struct HeeledRigGeometry {
  double rig_base_height = 0.0;  // mast foot above the water at the current sinkage, m
};

}  // namespace brevanto
