// InfluenceMatrices: the induced velocities of both sails' horseshoe vortices
// at every strip's control point, per unit vortex strength and without the
// factor 1/pi, projected on the strip's W direction (normal to the chord) and
// U direction (along the chord).
//
// Sixteen matrices of 31 rows by 32 columns, each stored column by column
// (row index fastest), one after the other in one fixed block.  Row i is the
// control point of strip i of the sail named first (1 at the head); column j
// is vortex element j of the sail named second:
//   trailing matrices: column j = trailing leg j (boundary j, 1..32), the
//     real leg minus its mirror image;
//   bound matrices: column j = bound segment j (1..31) of the other sail
//     with its image subtracted, or of the sail's own bound line its image
//     alone (a sail's own bound vortex induces nothing on its own control
//     points, which lie on it).  Column 32 of a bound matrix is never
//     written and never read.
// Two more U matrices hold the other sail's real bound line alone (no
// image), the slot effect's velocities along the chord (*_bound_line_u).
// Rebuilt from StripVortexGeometry after every sail build; read-only for the
// strip-flow model, the induced-velocity sums and the sail force model.
#pragma once

#include "numerics/index_array.hpp"

namespace brevanto {

using InfluenceMatrix = RangeArray2<double, 1, 31, 1, 32>;

struct InfluenceMatrices {
  InfluenceMatrix main_from_main_trailing_w{};
  InfluenceMatrix main_from_main_trailing_u{};
  InfluenceMatrix main_from_jib_trailing_w{};
  InfluenceMatrix main_from_jib_trailing_u{};
  InfluenceMatrix main_from_main_bound_w{};  // images only
  InfluenceMatrix main_from_main_bound_u{};  // images only
  InfluenceMatrix main_from_jib_bound_w{};
  InfluenceMatrix main_from_jib_bound_u{};
  InfluenceMatrix jib_from_main_trailing_w{};
  InfluenceMatrix jib_from_main_trailing_u{};
  InfluenceMatrix jib_from_jib_trailing_w{};
  InfluenceMatrix jib_from_jib_trailing_u{};
  InfluenceMatrix jib_from_main_bound_w{};
  InfluenceMatrix jib_from_main_bound_u{};
  InfluenceMatrix jib_from_jib_bound_w{};  // images only
  InfluenceMatrix jib_from_jib_bound_u{};  // images only
  InfluenceMatrix main_from_jib_bound_line_u{};  // real segments only
  InfluenceMatrix jib_from_main_bound_line_u{};  // real segments only
};

static_assert(sizeof(InfluenceMatrices) == 18 * 31 * 32 * sizeof(double), "one contiguous block of 18 matrices");

}  // namespace brevanto
