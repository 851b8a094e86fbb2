// HullLayers: the immersed canoe body cut into horizontal layers at the
// attitude evaluated last, and the local shape parameters of the heeled hull
// that the wave-resistance and dynamic-pitch regressions read.
//
// hull_depth is written by the heeled hydrostatics; everything else by
// compute_heeled_layers on every force evaluation.  Layer i (1..40) has its
// top (i-1)*dz below the heeled waterline, measured along the hull's own
// vertical; entry 41 is the bottom of the deepest layer, D = hull_depth /
// cos(heel), with no area.  The tables have the station count (53) and use
// entries 1..41.  Lengths in m, areas in m^2.
#pragma once

#include "numerics/index_array.hpp"

namespace brevanto {

struct HullLayers {
  RangeArray<double, 1, 53> layer_area{};   // waterplane area at the top of layer i; entry 41 is 0
  RangeArray<double, 1, 53> layer_depth{};  // depth of the top of layer i below the heeled waterline; entry 41 = D
  double hull_depth = 0.0;           // greatest depth of the hull below the heeled surface
  double mid_flare_ratio = 0.0;      // breadth d above over breadth d below the waterline at the largest section
  double bow_flare_mean = 0.0;       // mean half-breadth gain per unit height at the first bow-wave crest
  double bow_flare_lee = 0.0;        // flare of the lee side at the crest, relative to the heeled waterplane
  double transom_width_ratio = 0.0;  // half the breadth at the aft waterline end h2 above the water, over h2
  double run_half_angle = 0.0;       // half the loss of breadth from the largest section aft, per length of run
};

}  // namespace brevanto
