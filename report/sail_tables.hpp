// The induced-velocity table BRV\Vi_###.TXT and the sail-coefficient table
// BRV\Coeff_###.TXT of the final flow solution, and the taper of the
// mainsail's head camber that the coefficient table prints.
//
// rewrite_main_head_camber: the sail force model gives the top mainsail
// strips that it takes in the high-angle law the camber 0.12.  The first of
// strips 1..7 whose camber is not exactly 0.12 is j; when j >= 2 the strips
// above it take a straight taper from strip j to nothing at the head,
//   camber(k) = camber(j) (P - main_z(k)) / (P - main_z(j)),  k = j-1 .. 1,
// P = main_luff_reefed.  Strip 1 not at 0.12, or strips 1..7 all at 0.12,
// leave the cambers as they are.  The tapered values stay in the working
// block (the sail drawings read them too).
//
// write_induced_velocity_table: 34 records on unit 13: "sail head" (4A17),
// the heads "Wi-main ", "Wi-jib ", "Ui-main ", "Ui-jib " (4A17), one
// (4F17.9) row per strip 1..31 of flow variables i, 31+i, 62+i, 93+i (m/s),
// "sail foot".
//
// write_sail_coefficient_tables: the mainsail and headsail tables on unit 14,
// each a name record and the column heads (9A13), a head row, the 31 strips
// and a foot row (8F13.4: Z, Alfa_eff, CL, CD, Circulat., Camber, sheet.angl,
// chord), then an empty record; the headsail strip at the clew station
// carries "  position of clew"; then the note that the chord lies in the
// plane of the streamlines.  The mainsail's lift and drag coefficients are
// divided by (1 + mast diameter / chord); its head-row angle of attack is not
// below 0 and its head-row lift is 0 for a head 0.08 m wide or wider.
// Extra rows extrapolate the line through the two nearest strips.  Leech
// angles in degrees from the trim's leech-angle laws (the headsail's over the
// height above its tack).
//
// write_combined_rig_table: after the report body, on unit 14: an empty
// record, three title records, the heads "Z ", "Circulation", "VAW (m/s)",
// "AWA (deg)", and 33 rows (4 x F13.4) at heights z(k), k = 0..32, spaced by
// the cosine law from the higher of the two sail heads down to the headsail
// tack: the sum of both sails' circulations at z (a 33-knot rational spline
// over each sail's strips, its head at 0 and its foot at the foot strip times
// the foot vortex factor; the mainsail only for 0 < z <= main_z(1), the
// headsail only for -boom_above_tack < z <= jib_z(1), below the boom by
// straight lines between its knots), and the apparent wind speed (m/s) and
// angle (degrees) of the free stream at that height.  A circulation spline
// whose heights do not increase contributes nothing; one whose tensions do
// not settle is replaced by straight lines between its knots.
//
// None of them checks a value; a number too wide for its field prints as
// asterisks.  Nothing is returned.
#pragma once

#include "state/rig_geometry.hpp"
#include "state/sail_stations.hpp"
#include "state/sail_strip_camber.hpp"
#include "textio/units.hpp"

namespace brevanto {

struct SetupData;
struct WorkingData;
struct FlowState;

void rewrite_main_head_camber(const RigGeometry& rig, const SailStations& stations, SailStripCamber& camber);

void write_induced_velocity_table(textio::Units& units, const FlowState& flow);

void write_sail_coefficient_tables(textio::Units& units, const SetupData& setup, const WorkingData& work);

void write_combined_rig_table(textio::Units& units, const SetupData& setup, const WorkingData& work);

}  // namespace brevanto
