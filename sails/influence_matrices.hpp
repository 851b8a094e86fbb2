// Influence matrices of the two sails' horseshoe vortices.
//
// build_influence_matrices(geometry, m) fills every used entry of the sixteen
// matrices of m (see state/influence_matrices.hpp) from the vortex lines of
// both sails: for control point C(i) of a sail, with n(i) its W direction and
// t(i) its U direction and K(A->B) the segment kernel (sails/vortex_segment.hpp),
//   trailing column j = 1..32 of either sail:
//       V = K(F(j)->R(j)) - K(F'(j)->R'(j))
//   bound column j = 1..31 of the other sail:
//       V = K(P(j)->P(j+1)) - K(P'(j)->P'(j+1))   (the image run backwards)
//   bound column j = 1..31 of the sail's own bound line:
//       V = -K(P'(j)->P'(j+1))                    (the image alone)
// and stores V.n(i) in the W matrix and V.t(i) in the U matrix of the pair;
// of the other sail's bound line also K(P(j)->P(j+1)).t(i) alone in the
// bound_line_u matrix of the pair.
// Primes are the mirror images; an image keeps the x of its point.  With
// these orientations trailing leg k carries G(k) - G(k-1) and bound segment i
// carries G(i): together the 31 horseshoe vortices of a sail, positive G
// giving lift to leeward and a positive W (downwash) at the sail.
//
// One build is 13,702 kernel evaluations.  The loops run over the control
// points of a sail for one segment at a time (contiguous arrays in, one
// contiguous matrix column out).  Column 32 of the bound matrices is left as
// it is (never written).  Allocates nothing.
#pragma once

#include "state/influence_matrices.hpp"
#include "state/strip_vortex_geometry.hpp"

namespace brevanto {

void build_influence_matrices(const StripVortexGeometry& geometry, InfluenceMatrices& m);

}  // namespace brevanto
