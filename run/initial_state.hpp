// Starting sailing state and default sail trims.
//
// estimate_initial_state: a first guess of the sailing state (speed, leeway,
// heel, sinkage, trim), the apparent wind at the sails, the bounds of the
// scaled heel and speed variables and the default trims, all from regression
// formulas on the case's wind, sail areas and hull size.  It writes
// BoatAttitude (all seven values), BoatState (V_boat, Z_trim, P_trim, boat_vx,
// boat_vy, heel_bound, speed_bound), InitialCirculation (the mainsail shapes
// scaled to the apparent wind and the main foot, the headsail shapes from
// them), WindState::AWA (the apparent wind angle at
// the centre of effort), MastData::spreader_station (0 when AWA > 0.85 rad:
// the spreader clearance check is off) and the trims given as 100.0; it
// returns what the sail model's blocks take from it (StartingEstimate).  The
// warning "apparent wind angle > 85 deg." goes to the console; nothing fails.
// The boat speed never starts below kMinStartFroude * sqrt(g * lwl): the
// regression turns negative in a dead run (true wind beyond about 165 deg) and
// close to the wind (below about 27 deg) and is zero without wind, and the
// Reynolds number per metre and the speed bound are taken from it.  A heel
// whose inverse-sine argument reaches 1 (very strong wind, vanishing or
// negative metacentric height) starts on the upper clamp 0.78 rad.  An
// apparent wind that the leeway estimate turns just past dead aft in a dead
// run counts as 180 degrees (not -180).
//
// set_default_trim: replaces each trim equal to 100.0 exactly by its default
// for the given heel and apparent wind angle, then clamps all four.
// scale_trim_vector: multiplies all four trims by a factor, then clamps them.
// The clamps, in this order: X2 >= 0.05; 0 <= X1 <= x1_max; X3 >= x3_min;
// X2 <= 1.56 - X1 and X2 <= 1.5 (the optimiser's upper bound for X2);
// X3 <= 0.18 (NACA headsail sections) or 0.36; 0.05 <= X4 <= 1.5.
#pragma once

#include "numerics/index_array.hpp"
#include "state/boat_attitude.hpp"
#include "state/boat_state.hpp"
#include "state/initial_circulation.hpp"
#include "state/loading_condition.hpp"
#include "state/mast_data.hpp"
#include "state/physical_constants.hpp"
#include "state/rig_geometry.hpp"
#include "state/sail_stations.hpp"
#include "state/trim_vector.hpp"
#include "state/upright_hull.hpp"
#include "state/wind_profile.hpp"
#include "state/wind_state.hpp"
#include "textio/units.hpp"

namespace brevanto {

// Lowest starting speed as a Froude number on the waterline length.
inline constexpr double kMinStartFroude = 0.05;
// Heel estimate limits (rad).
inline constexpr double kMinStartHeel = 0.0005;
inline constexpr double kMaxStartHeel = 0.78;

// What the starting-state estimate hands to the sail model's blocks.
struct StartingEstimate {
  double rig_base_height = 0.0;        // mast foot above the water at the start, m
  double apparent_wind_speed = 0.0;    // |Va| at the centre of effort, m/s
  int max_spikes = 7;                  // spike limit from the apparent wind angle
  // The scaled solver variables of the sailing state, entries 125..129 of the
  // flow state: heel/0.4, leeway/0.07, speed/3.0, sinkage/0.08, trim/0.01.
  RangeArray<double, 125, 129> scaled_state{};
};

void estimate_initial_state(const PhysicalConstants& pc, const WindProfile& wind, const RigGeometry& rig,
                            const SailStations& stations, const UprightHull& hull, const LoadingCondition& load,
                            BoatAttitude& attitude, BoatState& boat, WindState& wind_state, MastData& mast,
                            TrimVector& trims, InitialCirculation& circulation, StartingEstimate& out,
                            textio::Units& units);

// Apparent wind angle (rad) from the apparent wind's components across the
// boat (a, positive from the windward side) and along it (b).  In a dead run
// leeway can carry the apparent wind just past dead aft (a < 0, sailing by the
// lee); the angle then stays at 180 degrees instead of jumping to -180.
double apparent_wind_angle(double a, double b);

// Spike limit of the flow solution for an apparent wind angle (rad).
int spike_limit_for(double awa);

void set_default_trim(TrimVector& x, double heel, double awa, double x1_max, double x3_min, int jib_profile);

void scale_trim_vector(TrimVector& x, double factor, double x1_max, double x3_min, int jib_profile);

}  // namespace brevanto
