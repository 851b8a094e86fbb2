/*
 * Writes the body of the run's report: two sets of tables, then text blocks on hull, sea state,
 * rig, equilibrium, drag, trim, mainsail shape and masthead wind, and a closing table. The block
 * functions take their values from the set-up and working data, convert units and signs for the
 * reader, and print through one line writer that holds the column layouts. The order in
 * write_report matters, because it changes the working data on the way: the head camber is
 * rewritten before the tables, and the apparent wind angle is replaced before the equilibrium
 * block prints it.
 */
#include "report/report_body.hpp"

#include <cmath>
#include <string>

#include "report/masthead_anemometer.hpp"
#include "report/report_header.hpp"
#include "report/sail_tables.hpp"
#include "sails/station_kernels.hpp"
#include "state/run_state.hpp"
#include "textio/fixed_field.hpp"
#include "textio/free_form.hpp"

namespace brevanto {

namespace {

constexpr double kLeadDensity = 11200.0;  // kg/m^3, lead of the bulb
// Used for the true wind alone, so 5.144 m/s prints as 10.0 kts; boat speed is converted with
// knots_per_mps of the constants instead.
constexpr double kKnotInput = 0.5144;     // m/s per knot of the case file's true wind

// The line layouts of the report body, all on the report unit.
class BodyLines {
 public:
  explicit BodyLines(textio::Units& units) : units_(units) {}

  // A free-form line: one blank, then the texts joined.
  template <class... Texts>
  void text(const Texts&... texts) {
    textio::write_list(units_, kReportFileUnit, texts...);
  }
  // Hull property: label in 2-29, value in 30-37 with 0 or 3 decimals.
  void hull(const char* label, double value, int decimals) {
    // Any value of decimals other than 0 gives three decimals. F8.0 still prints the decimal
    // point, so 7500 appears as "7500.".
    fixed(decimals == 0 ? "(T2,A28,F8.0)" : "(T2,A28,F8.3)", label, value);
  }
  // Quantity: label in 2-14, value in 15-25 with 1 to 3 decimals, unit in 26-30.
  void quantity(const char* label, double value, int decimals, const char* unit) {
    // The empty first entry lets decimals serve directly as the index: 2 picks F11.2. Nothing
    // checks the range, so callers must pass 1, 2 or 3.
    static constexpr const char* kLayouts[] = {"", "(T2,A13,F11.1,A5)", "(T2,A13,F11.2,A5)", "(T2,A13,F11.3,A5)"};
    fixed(kLayouts[decimals], label, value, unit);
  }
  // The same with three decimals and no unit: the record ends after the value.
  void quantity(const char* label, double value) { fixed("(T2,A13,F11.3,A5)", label, value); }
  // The integer ends in column 23, two columns before the end of the values printed by quantity.
  void count(const char* label, int value) { fixed("(T2,A13,I9)", label, value); }
  // Scientific form keeps small values visible that F11.3 would round to zero: 0.00012 prints as
  // 0.1200E-03.
  void exponent(const char* label, double value) { fixed("(T2,A13,E13.4)", label, value); }
  // A trim parameter in radians, its 7-character label after six blanks.
  void trim(const char* label, double value, bool at_lower_limit = false) {
    if (at_lower_limit) {
      fixed("(T2,A13,F8.4,A15)", label, value, " at lower limit");
    } else {
      fixed("(T2,A13,F8.4)", label, value);
    }
  }
  void profile(const char* label, const char* value) { fixed("(T2,A13,A12)", label, value); }
  // Label in 2-20, value in 21-27 with two decimals, unit in 28-32.
  void degrees(const char* label, double value, const char* unit) { fixed("(T2,A19,F7.2,A5)", label, value, unit); }
  // Starts in column 1, unlike the other layouts: label in 1-5, value in 6-18.
  void coefficient(const char* label, double value) { fixed("(A5,F13.5)", label, value); }

 private:
  template <class... Items>
  void fixed(const char* layout, const Items&... items) {
    textio::write_fixed(units_, kReportFileUnit, layout, items...);
  }
  textio::Units& units_;
};

void write_hull_block(BodyLines& out, const SetupData& s, const WorkingData& w) {
  const HeeledHull& h = w.heeled_hull;
  const UprightHull& u = s.upright_hull;
  out.text("hull properties in heeled attitude with sinkage ", "and trim:");
  out.hull("displacement (kg)         = ", s.loading.displacement, 0);
  // crew_on_rail is held as a weight force; dividing by gravity gives the mass that the label
  // announces.
  out.hull("crew on rail (kg)         = ", s.loading.crew_on_rail / s.constants.gravity, 0);
  if (s.bulb.bulb_present) out.hull("lead bulb    (kg)         = ", s.bulb.bulb_volume * kLeadDensity, 0);
  out.hull("waterline length (m)      = ", h.lwl_heeled, 3);
  out.hull("beam in waterplane (m)    = ", h.bwl_heeled, 3);
  out.hull("draft of canoe body (m)   = ", h.tc_heeled, 3);
  out.hull("COG aft of LE keel (m)    = ", s.keel.keel_x_le - w.pitch.lcg, 3);
  // The shift is a percentage of hull length: 2 % of 10 m with a boat weight of 70000 N gives
  // 14000 Nm.
  out.hull("trimming moment (Nm)      = ", u.lcg_shift_pct * 0.01 * u.hull_length * u.boat_weight, 0);
  out.text("in upright condition, flat water, zero speed:");
  out.hull("maximum draft (m)         = ", u.z_keel_deep + s.keel.keel_depth + s.bulb.bulb_dim2, 3);
  out.text();
}

void write_sea_state_block(BodyLines& out, const SetupData& s, const WorkingData& w) {
  const WaveAddedResistance& waves = s.waves;
  out.text("sea state:");
  out.text("all wind angles are measured against the centerline");
  out.quantity("V wind true =", s.wind_profile.true_wind_speed / kKnotInput, 1, "kts.");
  out.quantity("TWA         =", w.wind.twa_rad / s.constants.deg_to_rad, 1, "deg.");
  // Flat water prints the turbulence without wave data, and 1 and 2 differ only in the spectrum's
  // name. For another CLIMAT the block ends after the wind angle.
  if (waves.CLIMAT == 0) {
    out.text("flat water, no waves");
    out.quantity("turbulence  =", w.wind.turbulence, 2, " % ");
  } else if (waves.CLIMAT == 1 || waves.CLIMAT == 2) {
    out.text(waves.CLIMAT == 1 ? "modified JONSWAP spectrum" : "Bretschneider spectrum");
    out.quantity("wave height =", waves.wave_height, 2, " m ");
    out.quantity("peak period =", waves.peak_period, 2, " s ");
    out.quantity("turbulence  =", w.wind.turbulence, 2, " % ");
  }
  out.text();
}

void write_rig_block(BodyLines& out, const SetupData& s, const WorkingData& w, double main_hoist) {
  const RigGeometry& rig = s.rig;
  // Either the angle at the tack between the centreline and the car, or the given one. A car 0.8 m
  // out and 4.0 m aft of the tack gives atan(0.2), about 11.3 degrees. The derived form needs the
  // car aft of the tack, as atan cannot tell the quadrants apart and the quotient fails at equal
  // x.
  const double sheeting_angle = rig.sheet_angle_derived
                                    ? std::atan(w.rig.jib_car_y / (w.rig.jib_car_x - rig.jib_tack_x))
                                    : rig.jib_sheeting_angle;
  out.text("rig properties:");
  // main_hoist is a fraction: 0.95 prints as 95.0 %.
  out.quantity("main hoist  =", main_hoist * 100.0, 1, "%.");
  // Both names are padded to the 12 characters of the A12 field, which keeps them aligned with the
  // numbers.
  out.profile("Jib profile =", rig.jib_profile == 1 ? "      NACA  " : "   Parabola ");
  out.quantity("LP Jib      =", rig.jib_lp / rig.foretriangle_base * 100.0, 1, "%");
  out.count("CAMDIS      =", rig.CAMDIS);
  out.text("position of jib-car on deck:");
  out.quantity("sheet. angl =", sheeting_angle / s.constants.deg_to_rad, 1, "deg.");
  out.quantity("to centerln =", w.rig.jib_car_y, 2, "m");
  out.text();
}

void write_equilibrium_block(BodyLines& out, const SetupData& s, const WorkingData& w) {
  const double deg = s.constants.deg_to_rad;
  const SailForces& sails = w.sail_forces;
  const BoatAttitude& a = w.attitude;
  out.text("equilibrium of forces and moments achieved for:");
  // The stored sign is turned for printing: -1500 appears as 1500.000.
  out.quantity("Fx aero     =", -sails.Fx_aero, 3, " N  ");
  out.quantity("Fy aero     =", sails.aero_side_force_horizontal, 3, " N  ");
  out.quantity("FS aero     =", sails.FS_aero, 3, " N  ");
  out.quantity("heel.moment =", sails.aero_heeling_moment, 2, " Nm ");
  out.quantity("V boat      =", w.boat.V_boat * s.constants.knots_per_mps, 3, "kts.");
  out.quantity("AWA         =", w.wind.AWA / deg, 3, "deg.");
  out.quantity("heel angle  =", a.Phi / deg, 3, "deg.");
  out.quantity("leeway      =", a.Delta / deg, 3, "deg.");
  out.quantity("rudder angl = ", s.rudder.rudder_angle / deg, 1, "deg.");
  // Z_trim is measured along the heeled axis and counts upwards, hence the cosine and the minus
  // sign: -0.05 at cos_heel = 0.9 prints as 0.045, a deeper draft.
  out.quantity("sinkage     =", -w.boat.Z_trim * a.cos_heel, 3, "m  ");
  out.text("draft increase = +          ");
  out.quantity("pitch-angle =", w.hydro_forces.pitch_angle / deg, 3, "deg.");
  out.text("bow up = +                   ");
  out.text();
}

void write_drag_block(BodyLines& out, const SetupData& s, const WorkingData& w) {
  const BoatAttitude& a = w.attitude;
  const HeeledHull& h = w.heeled_hull;
  out.text("drag components in the direction of travel:");
  out.quantity("Rviscous cb =", h.r_viscous_cb, 1, " N  ");
  // Total hull force along the direction of travel, less the viscous part already listed above.
  // With drag 400, side force 1000, cosine 0.9975, sine 0.07 and viscous 300 this leaves 399 + 70
  // - 300 = 169 N.
  out.quantity("Rinduced cb =", h.hull_drag * a.cos_leeway + h.hull_side_force * a.sin_leeway - h.r_viscous_cb, 1,
               " N  ");
  // Leeway turns part of the side force into drag, through its sine. The keel's side force is
  // multiplied by cos_heel first; the rudder's enters as stored.
  out.quantity("R append    =",
               (w.keel.keel_drag + w.rudder.rudder_drag) * a.cos_leeway +
                   (w.keel.keel_side_force * a.cos_heel + w.rudder.rudder_side_force) * a.sin_leeway,
               1, " N  ");
  if (s.bulb.bulb_present) out.quantity("R bulb      =", w.bulb.bulb_drag * a.cos_leeway, 1, " N  ");
  out.quantity("R residual  =", w.hydro_forces.residuary_resistance, 1, " N  ");
  out.quantity("ad in waves =", w.waves.added_resistance, 1, " N  ");
  out.quantity("R propeller =", h.PIPA * h.q_water, 1, " N  ");
  out.text();
  // The wind angle counts from the centreline, so leeway is added to get the angle between course
  // and wind: 6 kts at 42 + 4 degrees gives 4.168 kts. Beyond 90 degrees the result is negative.
  out.quantity("VMG         =",
               w.boat.V_boat * s.constants.knots_per_mps * std::cos(w.wind.twa_rad + a.Delta), 3, "kts.");
  out.text();
}

void write_trim_blocks(BodyLines& out, const SetupData& s, const WorkingData& w, const Progress& p, int Ispike) {
  const double deg = s.constants.deg_to_rad;
  const TrimVector& t = p.trims;
  out.text("optimization of trim parameters:");
  // The best F_merit of the run; while no evaluation has qualified as the
  // best, that of the state reported (the best objective's start value is
  // never printed).  No unit follows the value.
  const double here = (1.0 - w.sail_forces.PENALTY) * w.boat.V_boat * s.constants.knots_per_mps;
  // The stored objective is the negative of the merit, so -7.2 prints as 7.200.
  out.quantity("F_merit     =", p.best_flow.found ? -p.best_flow.best_objective : here);
  out.count("Ispike      =", Ispike);
  out.exponent("PENALTY     =", w.sail_forces.PENALTY);
  out.text();
  out.text("Sail trim parameters in rad");
  out.trim("X1 =   ", t.X1);
  out.trim("X2 =   ", t.X2);
  // An exact comparison: the remark appears only when X3 equals the limit itself, not when it lies
  // a rounding step above it.
  out.trim("X3 =   ", t.X3, t.X3 == t.x3_min);
  out.trim("X4 =   ", t.X4);
  out.text();
  out.text("Sail trim parameters in deg.");
  out.degrees("sheet.angl. main = ", t.X1 / deg, "deg.");
  out.degrees("twist main       = ", t.X2 / deg, "deg.");
  // X3 is a ratio, not an angle, although it stands in both angle lists: 0.12 prints as 12.00 %,
  // without the division by deg.
  out.degrees("camber jib @clew = ", t.X3 * 100.0, "%  ");
  out.degrees("twist jib        = ", t.X4 / deg, "deg.");
  out.text();
}

void write_mainsail_shape_block(BodyLines& out, const RigGeometry& rig) {
  out.text("shape of the mainsail: ", "chord c can be calculated from:");
  // For example A = 0.5, B = 20 and C = 0.1 give sqrt(0.5 * 18) + 0.1 = 3.1 at z = 2. The root
  // needs A * (B - z) not to be negative.
  out.text("c = SQRT(A*(B-z))+C");
  out.coefficient("A = ", rig.chord_law_a);
  out.coefficient("B = ", rig.chord_law_b);
  out.coefficient("C = ", rig.chord_law_c);
  out.text("z = height above boom in meters");
  out.text();
}

void write_anemometer_block(BodyLines& out, const MastheadWind& reading) {
  out.text("apparent wind, measured with anemometer at masttop");
  out.text("components at right angle to the mast,", " angle against the centerline");
  out.degrees("indicated windspeed", reading.speed_knots, "kts");
  out.degrees("indicated direction", reading.direction_deg, "deg");
}

// The apparent wind angle at the sails' centre of effort.
double centre_of_effort_awa(const SetupData& s, const WorkingData& w) {
  int interval = 8;
  const ApparentWind wind = apparent_wind_at(s.wind_profile, w.attitude, w.boat, w.heeled_rig.rig_base_height,
                                             s.wind_profile.ce_height, interval);
  // In radians, and beyond pi/2 for a wind from abaft. Unlike the masthead reading, it contains
  // neither the heel factor on uy nor the induced velocities.
  return std::atan2(wind.uy, wind.ux);
}

// The case file's name as the report prints file names: forward slashes.
std::string printed_file_name(std::string_view name) {
  // Works on a copy, as the view's characters belong to the caller: BRV\CASE becomes BRV/CASE.
  std::string printed(name);
  for (char& c : printed) {
    if (c == '\\') c = '/';
  }
  return printed;
}

}  // namespace

void write_report(textio::Units& units, const SetupData& setup, WorkingData& work, const Progress& progress,
                  const ReportArguments& args) {
  // Changes work.strip_camber, so it stands before the table calls that are handed the same
  // working data.
  rewrite_main_head_camber(setup.rig, setup.sail_stations, work.strip_camber);
  write_induced_velocity_table(units, work.flow);
  write_sail_coefficient_tables(units, setup, work);

  BodyLines out(units);
  out.text("Input data in file : ", printed_file_name(args.case_file_name));
  out.text();
  write_hull_block(out, setup, work);
  write_sea_state_block(out, setup, work);
  // Replaces the stored angle by the one at the centre of effort. It has to precede the
  // equilibrium block, which prints it as AWA, and the new value stays in the caller's working
  // data after the report.
  work.wind.AWA = centre_of_effort_awa(setup, work);
  write_rig_block(out, setup, work, args.main_hoist);
  write_equilibrium_block(out, setup, work);
  write_drag_block(out, setup, work);
  write_trim_blocks(out, setup, work, progress, args.Ispike);
  write_mainsail_shape_block(out, setup.rig);
  write_anemometer_block(out, compute_masthead_wind(setup, work));

  write_combined_rig_table(units, setup, work);
}

}  // namespace brevanto
