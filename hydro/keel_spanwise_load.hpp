// Spanwise load of the keel as it hangs under the heeled hull.
//
// fill_keel_strip_stations(pi, grid)
// The eight keel stations k = 0..7 (strip i = k + 1) at the angles k*pi/16
// from the root: strip_theta(i) = sin(k pi/16), strip_eta(i) = cos(k pi/16),
// strip_weight(i) = strip_eta(i) with the root strip weighted 0.5 (the root
// counts half in the span sums); and strip_matrix, Multhopp's lifting-line
// influence matrix of 15 stations of the full span folded onto one half for
// a load symmetric about the root (each off-root column adds its mirror
// station, the root is its own mirror): diagonal 4/eta_i, zero where i - j is
// even and nonzero, root column -(1/16)/theta_i^2, other columns
// -(1/16) eta_j (1/(theta_j - theta_i)^2 + 1/(theta_j + theta_i)^2).
// Filled once at start-up; cannot fail.
//
// compute_keel_spanwise_load(pi, sweep, cos_sweep, attitude, keel, keel_state,
//                            grid, foils, hull_geom, factors)
// The hull section at the keel station (hull_geom entries 1, 2, 3, 5, 6, 9
// and 10) is replaced by a half-ellipse centred on the heeled waterline; a
// conformal mapping opens the region outside it onto a half-plane, so that
// the keel becomes a fin on a flat mirror wall.  There Multhopp's lifting
// line on the eight keel stations (grid.strip_matrix, folded for a load
// symmetric about the root) is solved twice: once for a unit keel angle, once
// for the upwash the hull section induces in a unit cross-flow.  Section lift
// slopes follow the swept-wing form (sweep >= 0.02 rad, varying along the span)
// or the unswept one, with keel_re_factor(k) of foils as the section
// lift-slope ratio and keel_aspect_multiplier times the mapped span as the
// effective span; keel_state holds the keel at this attitude (keel_span of
// the heeled hydrostatics, keel_aspect_multiplier of the keel force model).
// The strip values are mapped back to the physical strip positions
// grid.strip_theta by natural cubic splines.
//
// Always: cos_sweep = cos(sweep); hull_geom(7) = depth of the centreline keel
// point below the heeled water surface, never negative.
// Returns
//  - ok: factors hold the new solution; hull_geom(8) = 1.5, the factor that
//    divides the hull term of the second system.
//  - zero_row (150): a row of one of the two 8 x 8 systems is entirely zero;
//    factors are unchanged (hull_geom(8) is already 1.5 when the second
//    system failed).
//  - degenerate_geometry: the section ellipse or the keel's mapped planform
//    is undefined (no immersed depth or area at the keel station, no
//    effective span or mean chord, a non-positive chord, a mapped span that
//    does not grow from root to tip, or a non-positive lift slope or
//    mapping scale); factors and hull_geom(8) are unchanged.
// Allocates nothing.
#pragma once

#include "state/boat_attitude.hpp"
#include "state/foil_strip_data.hpp"
#include "state/keel_data.hpp"
#include "state/keel_state.hpp"
#include "state/keel_hull_geometry.hpp"
#include "state/keel_strip_factors.hpp"
#include "state/keel_strip_grid.hpp"

namespace brevanto {

enum class [[nodiscard]] KeelLoadStatus : int {
  ok = 0,
  degenerate_geometry = 1,
  zero_row = 150,
};

void fill_keel_strip_stations(double pi, KeelStripGrid& grid);

KeelLoadStatus compute_keel_spanwise_load(double pi, double sweep, double& cos_sweep, const BoatAttitude& attitude,
                                          const KeelData& keel, const KeelState& keel_state,
                                          const KeelStripGrid& grid, const FoilStripData& foils,
                                          KeelHullGeometry& hull_geom,
                                          KeelStripFactors& factors);

}  // namespace brevanto
