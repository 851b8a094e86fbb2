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
// half-breadth is positive.  Refused, each naming the case file, line 86 and
// item 42 with the distance in metres, then FatalError::fatal_path: a mast
// whose aft face stands at or aft of the transom; a boom end where the deck
// half-breadth is zero or less (aft of the transom, forward of the stem or
// over the deck), with a line naming DMAST1 and E; a mast whose front face
// stands forward of the stem.  Writes nothing else.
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
                         const MastData& mast, textio::Units& units);

void set_start_reynolds_and_lcg(const PhysicalConstants& pc, const BoatState& boat, const UprightHull& hull,
                                double lcb, HeeledHull& heeled, PitchBalance& pitch);

void write_evaluation_header(textio::Units& units);

}  // namespace brevanto
