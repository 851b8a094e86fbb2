// JibShapeConstants: constants of the four headsail camber-over-height laws
// (CAMDIS 1..4), computed once from the rig.  With R = jib_sheeting_ref_z,
// D = jib_head_z - R, P1 = 0.69 jl - bat and P2 = 0.29 jl - bat.
// The per-trim straight top of law 3 is JibShapeState.
#pragma once

namespace brevanto {

struct JibShapeConstants {
  double camber_span_sq = 0.0;          // D^2 (law 2)
  double lp_height_ratio = 0.0;         // lp_luff_height / jl
  double camber_span = 0.0;             // D (law 1)
  double camber_head_ratio = 0.0;       // jib_head_z / D (law 1)
  double camber_cubic_norm = 0.0;       // normalisation of the cubic law 3
  double camber_upper_gap = 0.0;        // jib_head_z - P1 (law 3)
  double camber_half_span_cubed = 0.0;  // D^3 / 2 (law 4)
  double camber_mid_term = 0.0;         // -1.5 (jib_head_z + R) (law 4)
  double camber_lower_z = 0.0;          // P2 (law 3)
  double camber_upper_z = 0.0;          // P1 (law 3)
};

}  // namespace brevanto
