// The end-of-run report: the induced-velocity and sail-coefficient tables and
// the body of the report BRV\OUT_### after its header.
//
// write_report(units, setup, work, progress, args) writes, in this order:
//   1. the taper of the mainsail's head camber (rewrite_main_head_camber);
//   2. the whole induced-velocity table (unit 13);
//   3. the mainsail and headsail tables of the sail-coefficient table (unit 14);
//   4. the report body (unit 12), after the header written at start-up;
//   5. the combined-rig table at the end of the sail-coefficient table.
// Every value is that of the state the last trim evaluation left (sailing
// state, sail and hydrodynamic results, flow variables), except "F_merit",
// minus the run's best objective (that of the state reported while no
// evaluation has qualified as the best; the start value is never printed).
//
// The body, blocks separated by empty records: the case file read; hull
// properties in the heeled attitude (displacement, crew and lead bulb in kg,
// waterline length, beam, canoe-body draft, centre of gravity aft of the
// keel's leading edge, trimming moment) and the upright maximum draft; sea
// state (true wind in knots and degrees; flat water with the turbulence, or
// the spectrum with wave height, peak period and turbulence; nothing for a
// CLIMAT other than 0, 1, 2); rig (main hoist, headsail profile, LP, CAMDIS,
// sheeting angle and the car's distance from the centreline); the
// equilibrium (aerodynamic drive and side forces, heeling moment, boat speed,
// apparent wind angle, heel, leeway, rudder angle, sinkage, pitch angle); the
// drag components in the direction of travel (viscous and induced resistance
// of the canoe body, appendages, bulb, residuary, added in waves,
// propeller); VMG; F_merit (one line, no unit), spikes and PENALTY; the
// trims under the heading "in rad" (X3 there is the fraction of the foot;
// " at lower limit" when it equals its limit exactly) and in degrees (X3 in
// per cent); the mainsail
// chord law; and the masthead anemometer's speed and direction
// (compute_masthead_wind).  Fixed-field labels start in column 2; the lines
// without a bulb (lead mass, bulb drag) are left out.
//
// Derived and stored: the apparent wind angle at the centre of effort,
// atan2(Vw sin_twa - boat_vy, Vw cos_twa + boat_vx) with Vw the true wind at
// (rig_base_height + ce_height) cos_heel, replaces WindState::AWA.  Derived
// and only printed: with a derived sheeting angle, atan(car y / (car x -
// tack x)) of the last trim's jib car (the set-up value stays as it is).
//
// Writes nothing else into the run state; checks nothing, returns nothing.
// A value too wide for its field prints as asterisks; a value that rounds to
// zero prints without a sign.
#pragma once

#include <string_view>

#include "textio/units.hpp"

namespace brevanto {

struct SetupData;
struct WorkingData;
struct Progress;

struct ReportArguments {
  int Ispike = 0;                    // spike count of the last flow solution
  double main_hoist = 0.0;           // hoisted fraction of the mainsail luff, as the case reader returns it
  std::string_view case_file_name;   // the case file the run read, as it named it (INPUT\BRV_###_IN.TXT)
};

void write_report(textio::Units& units, const SetupData& setup, WorkingData& work, const Progress& progress,
                  const ReportArguments& args);

}  // namespace brevanto
