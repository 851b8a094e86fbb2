// Rig, sail-station, wind, air and water quantities derived once per run from
// the case file.
//
// read_case_file calls these in its fixed order; each routine reads the case
// values already stored in the blocks (and the raw case items it is given)
// and writes only the fields named in its contract.  None of them prints
// anything: the checks that can end the run return a status or a bool and the
// case reader writes the message.
//
// Sail frame: x aft, y lateral, z up, z = 0 at the boom; the jib tack lies at
// z = -boom_above_tack.  Station j of each sail lies at cos(j pi/32) between
// the head (j = 1) and the foot (j = 31).
#pragma once

#include "state/jib_shape_constants.hpp"
#include "state/mast_data.hpp"
#include "state/physical_constants.hpp"
#include "state/rig_geometry.hpp"
#include "state/sail_stations.hpp"
#include "state/station_trig.hpp"
#include "state/shroud_line.hpp"
#include "state/wind_profile.hpp"
#include "state/wind_state.hpp"

namespace brevanto {

// Headsail and forestay.  Reads SAILI, foretriangle_base, jib_clew_height and
// boom_above_tack of rig and DMAST1 of mast; writes jib_luff_height, jib_lp,
// jib_area, the forestay terms, the LP point, jib head and tack, the sheeting
// reference height and the two twist bulges (degrees in, radians out), and
// every field of JibShapeConstants except the per-trim ones.
//   jib_hoist_pct: jib luff in percent of I; jib_lp_pct: LP in percent of J.
// Returns false when the jib head does not lie above the sheeting reference
// height (a clew too high on the luff): the camber laws would then divide by
// a zero or negative camber span, so JibShapeConstants is left unwritten.
[[nodiscard]] bool derive_headsail_geometry(double jib_hoist_pct, double jib_lp_pct, double jib_twist_bulge_deg,
                              double main_twist_bulge_deg, const MastData& mast, const PhysicalConstants& pc,
                              RigGeometry& rig, JibShapeConstants& jib);

// Sheeting angle: exactly 100.0 marks "derive it from the jib car later"
// (sheet_angle_derived true, jib_sheeting_angle 100.0, slope untouched);
// any other value is an angle in degrees.
void set_sheeting_angle(double sheeting_angle_deg, const PhysicalConstants& pc, RigGeometry& rig);

// Admissible mainsail areas for foot E, head h and luff P of rig:
// amin = (0.5002 (E - h) + h) P, amax = (2/3 (E - h) + h) P.
// Also sets main_chord_excess = E - h.
struct MainsailAreaLimits {
  double amin = 0.0;
  double amax = 0.0;
};
MainsailAreaLimits mainsail_area_limits(RigGeometry& rig);

// Full-sail area of the chord law c(z) = sqrt(A (B - z)) + C through the foot
// chord E at z = 0 and the head chord h at z = P, with B = u + P.
double full_sail_area(double u, double P, double E, double h);

enum class [[nodiscard]] ChordLawStatus : int {
  ok = 0,
  not_bracketed = 1,    // area does not change sign over [0, 1000 P]
  not_converged = 2,    // 100 iterations without meeting the tolerance
};

// Fits the chord law to AMAIN (the full sail's area, between the limits) and
// cuts it to the hoisted sail.  On ok: chord_law_offset u, chord_law_a,
// chord_law_b = u + Pr, chord_law_c, main_luff_reefed = Pr, boom_length,
// main_chord_excess, main_taper_factor and AMAIN (now the hoisted area) are
// set.  On failure nothing but chord_law_offset (the last iterate) is
// written.  hoist_fraction is the main hoist as a fraction of P.
ChordLawStatus fit_mainsail_chord_law(double hoist_fraction, const PhysicalConstants& pc, RigGeometry& rig);

// Centre of effort of both sails (into wind.ce_height), mast top piece and
// the rigging windage height; also sets the top strip boundary (32) of each
// sail.  Returns (DMAST2/DMAST1)^3, which the caller checks against 1.
double derive_centre_of_effort_and_mast_top(const MastData& mast, const StationTrig& trig, RigGeometry& rig,
                                            SailStations& st, WindProfile& wind, WindState& ws);

// Sail stations, mast diameters, spreader and shroud.  Reads the rig, DMAST1,
// DMAST2 and spreader_height of mast and shroud_enable of shroud.
//   spreader_length: 0 = no spreader (spreader_height becomes LMAST);
//   spreader_angle_deg: spreader angle in plan;
//   shroud_base_distance: upper shroud point along the spreader direction.
void derive_stations_and_spars(double spreader_length, double spreader_angle_deg, double shroud_base_distance,
                               const RigGeometry& rig, const StationTrig& trig, const PhysicalConstants& pc,
                               SailStations& st, MastData& mast, ShroudLine& shroud);

// Density and kinematic viscosity of air at temperature t (deg C).
void set_air_properties(double t, PhysicalConstants& pc);

// Density and kinematic viscosity of fresh (kind 1) or sea (kind 2) water at
// temperature t (deg C).  Returns false, writing nothing, for any other kind.
[[nodiscard]] bool set_water_properties(int water_kind, double t, PhysicalConstants& pc);

// The 17-point wind profile over the height above the water and its rational
// spline, for wind.true_wind_speed (m/s, > 0) and a profile top of
// 1.05 (LMAST + HTACK), HTACK as read from the case.
void build_wind_profile(double LMAST, double HTACK, const StationTrig& trig, WindProfile& wind);

// Wind speed at height z above the water from the profile spline.
double wind_speed_at(const WindProfile& wind, double z, int& interval);

}  // namespace brevanto
