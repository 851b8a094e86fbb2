// What the run derives from the upright hydrostatics before the sailing
// state is estimated, and the start-up values that follow the estimate.
//
// check_propeller_area: the propeller drag area PIPA must fit in half the
// midship rectangle (0.5 * tc * bwl); otherwise the console line "PIPA
// unrealistically large" and FatalError::fatal_path.
//
// set_values_after_upright_hydrostatics: from the metacentre height KM above
// the deepest keel point, writes metacentric_height = KM - zcg, half_bwl,
// crew_moment = crew_lever * crew_on_rail, sinkage_bound = 20 tc,
// cg_lever = z_keel_deep - zcg, bulb_depth = keel_depth + z_keel_deep +
// bulb_dim2/2 and station_stride = last_station/10 + 2.  A negative
// metacentric height (the centre of gravity above the metacentre: the boat
// capsizes upright) is an input error: two console lines naming GM and ZCG,
// then FatalError::fatal_path, with every value already written.
//
// check_rig_over_deck: the mast (case item 42, its front face) and the boom
// end (DMAST1 plus the hoisted mainsail's foot behind it, on the centreline)
// placed on the deck outline of the upright hydrostatics.  The mainsail foot
// is measured against the deck half-breadth under the boom end, and the deck
// outline aft of its widest point is a parabola that runs on beyond the
// transom, so a boom that overhangs the transom is accepted as long as that
// half-breadth is positive.  Refused in this order, each naming the case
// file, line 86 and item 42, then FatalError::fatal_path:
//  - a mast whose aft face stands at or aft of the transom;
//  - a mast whose front face stands forward of the stem;
//  - a boom end where the deck half-breadth is zero or less.
// The problem line gives item 42's room, "must lie between <lo> and <hi>
// offsets units", in the file's units and sign, each limit shown as the
// first millimetre clear inside it (so that the value shown is accepted):
// aft, the mast position from which on the boom end has deck under it (the
// parabola's widest point stays as the mast moves, its curvature falls as
// 1/s, s the distance of the mast's aft face ahead of the transom);
// forward, the front face on the stem, or on the foremost station when the
// stem lies ahead of it, so that the range never reaches beyond the hull's
// ends (a position between the foremost station and the stem is still
// accepted).  A boom too long for any position in that range gives "cannot
// put deck under the boom end with the mast aft of the stem" (or "... of
// the foremost station") instead.  The lines after it give the cause with its distance in metres
// ("puts the mast 0.1 m forward of the stem", "puts the boom end 3.42 m aft
// of the transom, where the deck has no breadth", or "... forward of the
// transom, outside the deck outline") and, for the boom end, what sets it:
// DMAST1 (item 33) + E (item 28), or with a reefed main (item 27 below 100)
// DMAST1 + the hoisted foot and a line naming E and the hoist, the figures
// to the millimetre so that they add up.  A boom end without deck under it
// while the mast stands inside that room (the outline forward of the widest
// point has no breadth there) is itself the problem line.  Writes nothing
// else.
//
// set_start_reynolds_and_lcg: re_per_m = V_boat / nu_water at the starting
// speed (kept for the whole run) and lcg = 0.01 * lcg_shift_pct * hull_length
// + lcb, the centre of buoyancy of canoe body and appendages.
//
// write_evaluation_header: the console header line of the evaluation table,
// 77 columns, under which each trim evaluation prints its row.
#pragma once

#include "state/boat_state.hpp"
#include "state/bulb_data.hpp"
#include "state/case_options.hpp"
#include "state/heeled_hull.hpp"
#include "state/hull_sections.hpp"
#include "state/keel_data.hpp"
#include "state/loading_condition.hpp"
#include "state/mast_data.hpp"
#include "state/physical_constants.hpp"
#include "state/pitch_balance.hpp"
#include "state/rig_geometry.hpp"
#include "state/upright_hull.hpp"
#include "textio/units.hpp"

namespace brevanto {

// Near-surface turbulence term of the force model on flat water.
inline constexpr double kFlatWaterTurbulence = 5.8053e-05;

void check_propeller_area(const HeeledHull& heeled, const UprightHull& hull, textio::Units& units);

void set_values_after_upright_hydrostatics(double km, const HullSections& sections, const KeelData& keel,
                                           UprightHull& hull, LoadingCondition& load, BoatState& boat,
                                           BulbData& bulb, textio::Units& units);

void check_rig_over_deck(const UprightHull& hull, const HullSections& sections, const RigGeometry& rig,
                         const MastData& mast, const CaseOptions& options, textio::Units& units);

void set_start_reynolds_and_lcg(const PhysicalConstants& pc, const BoatState& boat, const UprightHull& hull,
                                double lcb, HeeledHull& heeled, PitchBalance& pitch);

void write_evaluation_header(textio::Units& units);

}  // namespace brevanto
