// JibShapeState: the straight top of the headsail's cubic camber law with a
// straight top (CAMDIS 3) for the trim being evaluated, set by the headsail
// clew and sheeting solve: above the height z69 the camber depth is
// jib_camber_upper - (z - z69) jib_camber_upper_slope (m).  The per-run
// constants of the camber laws are JibShapeConstants.
#pragma once

namespace brevanto {

struct JibShapeState {
  double jib_camber_upper = 0.0;        // camber depth at z69, m
  double jib_camber_upper_slope = 0.0;  // its fall per metre of height up to the head
};

}  // namespace brevanto
