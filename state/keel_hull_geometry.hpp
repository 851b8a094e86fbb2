// KeelHullGeometry: the hull section at the keel station as the heeled water
// surface cuts it, for the keel's spanwise load.
//
// Rewritten on every force evaluation.  Entries 1..6, 9 and 10 by the heeled
// hydrostatics, 7 and 8 by the keel spanwise load.  y positive to lee, z depth
// positive down, m; area in m^2.
//   1  y of the lee end E of the waterline chord
//   2  y of the windward end W (the bilge entry when the keel point is dry)
//   3  z of E
//   4  z of W
//   5  depth of the section's keel point
//   6  immersed area of the section (both sides)
//   7  depth of the keel point below the heeled water surface (keel load)
//   8  factor of the keel load's second system (keel load)
//   9  y of the section point deepest below the heeled water surface
//  10  z of that point
#pragma once

#include "numerics/index_array.hpp"

namespace brevanto {

struct KeelHullGeometry {
  RangeArray<double, 1, 10> keel_hull_geom{};
};

}  // namespace brevanto
