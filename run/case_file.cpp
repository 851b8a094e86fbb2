#include "run/case_file.hpp"

#include <cmath>
#include <string>

#include "run/appendage_file.hpp"
#include "run/derived_quantities.hpp"
#include "run/item_lines.hpp"
#include "textio/fatal_error.hpp"
#include "textio/free_form.hpp"

namespace brevanto {

namespace {

// Line of case item k.
constexpr long item_line(int k) { return 2L * k + 2; }

// The values of the case file as read, in file units.
struct CaseItems {
  double air_temperature = 0.0;       // 1
  double true_wind_speed = 0.0;       // 2, knots
  double TWA = 0.0;                   // 3, degrees
  int water_kind = 0;                 // 4
  double water_temperature = 0.0;     // 5
  int CLIMAT = 0;                     // 6
  double fetch_or_hs = 0.0;           // 7
  double duration_or_tp = 0.0;        // 8
  double LMAST = 0.0;                 // 9
  double SAILI = 0.0;                 // 10
  double jib_hoist = 0.0;             // 11, percent of I
  double foretriangle_base = 0.0;     // 12
  double jib_lp = 0.0;                // 13, percent of J
  double HTACK = 0.0;                 // 14
  double jib_clew_height = 0.0;       // 15
  int jib_profile = 0;                // 16
  double jib_sheeting_angle = 0.0;    // 17, degrees or 100.0
  int CAMDIS = 0;                     // 18
  double jib_twist_bulge = 0.0;       // 19, degrees
  double spreader_length = 0.0;       // 20
  double spreader_angle = 0.0;        // 21, degrees
  double spreader_height = 0.0;       // 22
  double shroud_base_distance = 0.0;  // 23
  double shroud_base_height = 0.0;    // 24
  double shroud_enable = 0.0;         // 25
  double main_luff = 0.0;             // 26
  double main_hoist = 0.0;            // 27, percent of P
  double main_foot = 0.0;             // 28
  double main_head_width = 0.0;       // 29
  double main_twist_bulge = 0.0;      // 30, degrees
  double HBOOM = 0.0;                 // 31
  double x1_max = 0.0;                // 32, degrees
  double DMAST1 = 0.0;                // 33
  double DMAST2 = 0.0;                // 34
  double AMAIN = 0.0;                 // 35
  double rigging_windage_area = 0.0;  // 36
  int FORMAT = 0;                     // 37
  int XAXIS = 0;                      // 38
  int ZAXIS = 0;                      // 39
  double SCALE = 0.0;                 // 40
  double z_ref = 0.0;                 // 41
  double x_reference = 0.0;           // 42
  double keel_x_input = 0.0;          // 43
  double rudder_x = 0.0;              // 44
  double displacement = 0.0;          // 45, kg
  double crew_on_rail = 0.0;          // 46, kg
  double lcg_shift_pct = 0.0;         // 47
  double zcg = 0.0;                   // 48
  double kyy = 0.0;                   // 49
  double keel_case_param = 0.0;       // 50
  textio::FixedText<12> appendage_file;  // 51
  double appendage_scale = 0.0;       // 52
  double rudder_angle = 0.0;          // 53, degrees
  double surface_roughness = 0.0;     // 54, mm
  double PIPA = 0.0;                  // 55
  double anemometer_forward = 0.0;    // 56
  double anemometer_above_top = 0.0;  // 57
  double X1 = 0.0;                    // 58
  double X2 = 0.0;                    // 59
  double X3 = 0.0;                    // 60
  double X4 = 0.0;                    // 61
  double x3_min = 0.0;                // 62
};

std::string item_label(int k, const char* name) { return "item " + std::to_string(k) + " (" + name + ")"; }

void say(textio::Units& units, std::string_view text) { textio::write_list(units, textio::kConsoleOutput, text); }

[[noreturn]] void fail(textio::Units& units, std::string_view text) {
  say(units, text);
  throw FatalError::fatal_path(std::string(text));
}

template <class... Values>
[[noreturn]] void fail_with(textio::Units& units, const Values&... values) {
  textio::write_list(units, textio::kConsoleOutput, values...);
  throw FatalError::fatal_path("case input");
}

void read_items(ItemLineReader& in, CaseItems& c) {
  int k = 0;
  auto item = [&](const char* name, auto& value) {
    ++k;
    if (k > 1) in.skip_line();
    in.read_item(item_label(k, name), value);
  };
  item("air_temperature", c.air_temperature);
  item("true_wind_speed", c.true_wind_speed);
  item("TWA", c.TWA);
  item("water_kind", c.water_kind);
  item("water_temperature", c.water_temperature);
  item("CLIMAT", c.CLIMAT);
  item("fetch_or_hs", c.fetch_or_hs);
  item("duration_or_tp", c.duration_or_tp);
  item("LMAST", c.LMAST);
  item("SAILI", c.SAILI);
  item("jib_hoist", c.jib_hoist);
  item("foretriangle_base", c.foretriangle_base);
  item("jib_lp", c.jib_lp);
  item("HTACK", c.HTACK);
  item("jib_clew_height", c.jib_clew_height);
  item("jib_profile", c.jib_profile);
  item("jib_sheeting_angle", c.jib_sheeting_angle);
  item("CAMDIS", c.CAMDIS);
  item("jib_twist_bulge", c.jib_twist_bulge);
  item("spreader_length", c.spreader_length);
  item("spreader_angle", c.spreader_angle);
  item("spreader_height", c.spreader_height);
  item("shroud_base_distance", c.shroud_base_distance);
  item("shroud_base_height", c.shroud_base_height);
  item("shroud_enable", c.shroud_enable);
  item("main_luff", c.main_luff);
  item("main_hoist", c.main_hoist);
  item("main_foot", c.main_foot);
  item("main_head_width", c.main_head_width);
  item("main_twist_bulge", c.main_twist_bulge);
  item("HBOOM", c.HBOOM);
  item("x1_max", c.x1_max);
  item("DMAST1", c.DMAST1);
  item("DMAST2", c.DMAST2);
  item("AMAIN", c.AMAIN);
  item("rigging_windage_area", c.rigging_windage_area);
  item("FORMAT", c.FORMAT);
  item("XAXIS", c.XAXIS);
  item("ZAXIS", c.ZAXIS);
  item("SCALE", c.SCALE);
  item("z_ref", c.z_ref);
  item("x_reference", c.x_reference);
  item("keel_x_input", c.keel_x_input);
  item("rudder_x", c.rudder_x);
  item("displacement", c.displacement);
  item("crew_on_rail", c.crew_on_rail);
  item("lcg_shift_pct", c.lcg_shift_pct);
  item("zcg", c.zcg);
  item("kyy", c.kyy);
  item("keel_case_param", c.keel_case_param);
  item("appendage_file", c.appendage_file);
  item("appendage_scale", c.appendage_scale);
  item("rudder_angle", c.rudder_angle);
  item("surface_roughness", c.surface_roughness);
  item("PIPA", c.PIPA);
  item("anemometer_forward", c.anemometer_forward);
  item("anemometer_above_top", c.anemometer_above_top);
  item("X1", c.X1);
  item("X2", c.X2);
  item("X3", c.X3);
  item("X4", c.X4);
  item("x3_min", c.x3_min);
}

// The values that the file gives in the blocks' own units, stored as read.
void store_items(const CaseItems& c, CaseInputBlocks& b) {
  b.waves.TWA = c.TWA;
  b.options.water_kind = c.water_kind;
  b.waves.CLIMAT = c.CLIMAT;
  b.waves.fetch_or_hs = c.fetch_or_hs;
  b.waves.duration_or_tp = c.duration_or_tp;
  b.rig.LMAST = c.LMAST;
  b.rig.SAILI = c.SAILI;
  b.rig.foretriangle_base = c.foretriangle_base;
  b.rig.HTACK = c.HTACK;
  b.rig.jib_clew_height = c.jib_clew_height;
  b.rig.jib_profile = c.jib_profile;
  b.rig.CAMDIS = c.CAMDIS;
  b.mast.spreader_height = c.spreader_height;
  b.shroud.shroud_base_height = c.shroud_base_height;
  b.shroud.shroud_enable = c.shroud_enable;
  b.rig.main_luff = c.main_luff;
  b.rig.main_foot = c.main_foot;
  b.rig.main_head_width = c.main_head_width;
  b.rig.HBOOM = c.HBOOM;
  b.mast.DMAST1 = c.DMAST1;
  b.mast.DMAST2 = c.DMAST2;
  b.rig.AMAIN = c.AMAIN;
  b.rig.rigging_windage_area = c.rigging_windage_area;
  b.options.FORMAT = c.FORMAT;
  b.options.SCALE = c.SCALE;
  b.upright.z_ref = c.z_ref;
  b.rig.x_reference = c.x_reference;
  b.keel.keel_x_input = c.keel_x_input;
  b.rudder.rudder_x = c.rudder_x;
  b.loading.displacement = c.displacement;
  b.upright.lcg_shift_pct = c.lcg_shift_pct;
  b.upright.zcg = c.zcg;
  b.waves.kyy = c.kyy;
  b.foil_strips.keel_case_param = c.keel_case_param;
  b.anemometer.anemometer_forward = c.anemometer_forward;
  b.anemometer.anemometer_above_top = c.anemometer_above_top;
  b.trims.X1 = c.X1;
  b.trims.X2 = c.X2;
  b.trims.X3 = c.X3;
  b.trims.X4 = c.X4;
  b.trims.x3_min = c.x3_min;
}

}  // namespace

void read_case_file(textio::Units& units, std::string_view case_file_name, CaseInputBlocks& b,
                    CaseFileResult& result) {
  const int unit = kCaseFileUnit;
  ItemLineReader in(units, unit, std::string(case_file_name));

  // 1. Lines 1 to 3: the title is line 2.
  std::string_view record;
  bool complete = units.read_record(unit, record);
  if (complete) {
    complete = units.read_record(unit, record);
    if (complete) result.case_title.assign(record);
  }
  if (complete) complete = units.read_record(unit, record);
  if (!complete) fail(units, "Input file does not exist or is incomplete");

  // 2. The 62 items.
  CaseItems c;
  read_items(in, c);
  store_items(c, b);
  result.appendage_file = c.appendage_file;

  PhysicalConstants& pc = b.constants;
  RigGeometry& rig = b.rig;

  // 3. Constants, X3 and its lower limit.
  pc.deg_to_rad = pc.pi / 180.0;
  pc.knots_per_mps = 1.9438444924406046;
  if (b.trims.x3_min < 0.03) b.trims.x3_min = 0.03;
  if (b.trims.X3 < b.trims.x3_min) b.trims.X3 = b.trims.x3_min;
  // The optimiser's bounds on X3 end at 0.18 for NACA-type headsail sections
  // and at 0.36 for parabolic ones; a lower limit at or above that leaves X3
  // no room.
  const double x3_upper = rig.jib_profile == 1 ? 0.18 : 0.36;
  if (b.trims.x3_min >= x3_upper) {
    in.refuse(item_line(62), item_label(62, "x3_min"),
              rig.jib_profile == 1 ? "must be below 0.18 (X3 limit)" : "must be below 0.36 (X3 limit)");
  }

  // 4. Sea state.
  WaveAddedResistance& waves = b.waves;
  if (waves.CLIMAT == 1 || waves.CLIMAT == 2) {
    const char* problem = waves.CLIMAT == 1 ? "must be greater than 0 for CLIMAT 1" : "must be greater than 0 for CLIMAT 2";
    if (!(c.fetch_or_hs > 0.0)) in.refuse(item_line(7), item_label(7, "fetch_or_hs"), problem);
    if (!(c.duration_or_tp > 0.0)) in.refuse(item_line(8), item_label(8, "duration_or_tp"), problem);
  }
  if (waves.CLIMAT == 2) {
    waves.wave_height = c.fetch_or_hs;
    waves.peak_period = c.duration_or_tp;
  } else if (waves.CLIMAT == 1) {
    waves.fetch_or_hs = c.fetch_or_hs * 1852.0;
    waves.duration_or_tp = c.duration_or_tp * 3600.0;
  } else if (waves.CLIMAT != 0) {
    fail(units, "CLIMAT must be 0 or 1 or 2");
  }

  // 5. Unit conversions.
  b.boundary_layer.surface_roughness = c.surface_roughness * 0.001;
  b.boundary_layer.ln_sqrt50 = 1.956011502714073;
  b.boundary_layer.ln14 = 4.595068832329332 - b.boundary_layer.ln_sqrt50;
  b.rudder.rudder_angle = c.rudder_angle * pc.deg_to_rad;
  rig.boom_above_tack = rig.HBOOM - rig.HTACK;
  b.heeled.PIPA = c.PIPA * 0.81;
  b.boundary_layer.surface_roughness_19 = 1.9 * b.boundary_layer.surface_roughness;

  // 6. Rig checks.  Dimensions that later divide or take a root first.
  struct Positive {
    int item;
    const char* name;
    double value;
  };
  const Positive dimensions[] = {
      {9, "LMAST", c.LMAST},           {10, "SAILI", c.SAILI},         {11, "jib_hoist", c.jib_hoist},
      {12, "foretriangle_base", c.foretriangle_base}, {13, "jib_lp", c.jib_lp}, {26, "main_luff", c.main_luff},
      {27, "main_hoist", c.main_hoist}, {28, "main_foot", c.main_foot},
  };
  for (const Positive& d : dimensions) {
    if (!(d.value > 0.0)) in.refuse(item_line(d.item), item_label(d.item, d.name), "must be greater than 0");
  }
  if (c.main_hoist > 100.0) in.refuse(item_line(27), item_label(27, "main_hoist"), "must not exceed 100 (percent of P)");
  // A negative head width would give the mainsail negative chords near the head.
  if (c.main_head_width < 0.0) in.refuse(item_line(29), item_label(29, "main_head_width"), "must not be negative");

  if (rig.boom_above_tack < 0.0) fail(units, "HBOOM cannot be less than HTACK");
  const double main_head_above_tack = rig.boom_above_tack + rig.main_luff;
  if (main_head_above_tack > rig.LMAST) fail_with(units, "LMAST cannot be less than", main_head_above_tack);
  if (rig.SAILI > rig.LMAST) fail(units, "LMAST cannot be less than SAILI");

  // 7. Headsail and forestay.
  if (!derive_headsail_geometry(c.jib_hoist, c.jib_lp, c.jib_twist_bulge, c.main_twist_bulge, b.mast, pc, rig,
                                b.jib_shape)) {
    in.refuse(item_line(15), item_label(15, "jib_clew_height"), "puts the sheeting height above the jib head");
  }

  // 8. Headsail camber law.
  if (rig.CAMDIS < 1 || rig.CAMDIS > 4) fail(units, "CAMDIS must have the value from 1 to 4");

  // 9. Sheeting angle and the mainsail.
  set_sheeting_angle(c.jib_sheeting_angle, pc, rig);
  const MainsailAreaLimits limits = mainsail_area_limits(rig);
  if (rig.AMAIN < limits.amin) fail_with(units, "AMAIN cannot be less than", limits.amin);
  if (rig.AMAIN > limits.amax) fail_with(units, "AMAIN cannot be larger than", limits.amax);
  result.main_hoist = c.main_hoist * 0.01;
  if (fit_mainsail_chord_law(result.main_hoist, pc, rig) != ChordLawStatus::ok) {
    fail_with(units, "mainsail chord law could not be fitted to AMAIN =", c.AMAIN);
  }

  // 10. Mast top, centre of effort, mast windage; mast taper.
  if (!(c.DMAST1 > 0.0)) in.refuse(item_line(33), item_label(33, "DMAST1"), "must be greater than 0");
  if (c.DMAST2 < 0.0) in.refuse(item_line(34), item_label(34, "DMAST2"), "must not be negative");
  const StationTrig& trig = b.station_trig;
  const double taper_cubed =
      derive_centre_of_effort_and_mast_top(b.mast, trig, rig, b.stations, b.wind, b.wind_state);
  if (taper_cubed > 1.0) fail(units, "DMAST2 can not be greater than DMAST1");

  // 11. Sail stations, mast diameters, spreader and shroud.
  derive_stations_and_spars(c.spreader_length, c.spreader_angle, c.shroud_base_distance, rig, trig, pc, b.stations,
                            b.mast, b.shroud);

  // 12. Air and water.
  if (!(c.air_temperature > -273.15)) {
    in.refuse(item_line(1), item_label(1, "air_temperature"), "must be above -273.15");
  }
  set_air_properties(c.air_temperature, pc);
  // The water property fits hold for liquid water; far outside it their
  // viscosity denominators pass through zero.
  if (!(c.water_temperature >= -2.0 && c.water_temperature <= 100.0)) {
    in.refuse(item_line(5), item_label(5, "water_temperature"), "must lie between -2 and 100 deg C");
  }
  if (!set_water_properties(b.options.water_kind, c.water_temperature, pc)) {
    fail(units, "specify freshwater or seawater");
  }

  // 13. Weights and the wind profile.
  if (!(c.displacement > 0.0)) in.refuse(item_line(45), item_label(45, "displacement"), "must be greater than 0");
  b.upright.VOLUME = b.loading.displacement / pc.rho_water;
  b.upright.boat_weight = b.loading.displacement * pc.gravity;
  b.loading.crew_on_rail = c.crew_on_rail * pc.gravity;
  b.loading.weight_no_crew = b.upright.boat_weight - b.loading.crew_on_rail;
  if (!(c.true_wind_speed > 0.0)) {
    in.refuse(item_line(2), item_label(2, "true_wind_speed"), "must be greater than 0");
  }
  if (!(rig.LMAST + rig.HTACK > 0.0)) {
    in.refuse(item_line(14), item_label(14, "HTACK"), "must lie above -LMAST");
  }
  b.wind.true_wind_speed = c.true_wind_speed * 0.5144;
  build_wind_profile(rig.LMAST, rig.HTACK, trig, b.wind);

  // 14. Angles.  The sails are sheeted to the lee side of positive y, so the
  // true wind comes from 0 (head to wind) to 180 degrees (dead aft).
  if (!(c.TWA >= 0.0 && c.TWA <= 180.0)) {
    in.refuse(item_line(3), item_label(3, "TWA"), "must lie between 0 and 180 degrees");
  }
  if (!(c.x1_max > 0.0)) in.refuse(item_line(32), item_label(32, "x1_max"), "must be greater than 0");
  b.wind_state.x1_max = c.x1_max * pc.deg_to_rad;
  b.wind_state.twa_rad = c.TWA * pc.deg_to_rad;
  b.wind.sin_twa = std::sin(b.wind_state.twa_rad);
  b.wind.cos_twa = std::cos(b.wind_state.twa_rad);

  // 15. Orientation of the offsets axes.
  if (c.XAXIS == 1) {
    b.options.XAXIS = true;
  } else if (c.XAXIS == 2) {
    b.options.XAXIS = false;
  } else {
    fail(units, "only \"1\" or \"2\" allowed for XAXIS");
  }
  if (c.ZAXIS == 1) {
    b.options.ZAXIS = true;
  } else if (c.ZAXIS == 2) {
    b.options.ZAXIS = false;
  } else {
    fail(units, "only \"1\" or \"2\" allowed for ZAXIS");
  }

  // 16. Offsets coordinates with their sign.
  if (!b.options.XAXIS) {
    b.keel.keel_x_input = -b.keel.keel_x_input;
    b.rudder.rudder_x = -b.rudder.rudder_x;
    rig.x_reference = -rig.x_reference;
  }
  if (!b.options.ZAXIS) b.upright.z_ref = -b.upright.z_ref;

  // 17. Keel, bulb and rudder.
  AppendageBlocks appendages{b.keel, b.rudder, b.bulb};
  read_appendage_file(units, result.appendage_file, c.appendage_scale, pc, appendages);
}

void open_and_read_case_file(textio::Units& units, std::string_view case_id, CaseInputBlocks& blocks,
                             CaseFileResult& result) {
  std::string name = "INPUT\\BRV_";
  name += case_id;
  name += "_IN.TXT";
  units.open_input(kCaseFileUnit, name);
  read_case_file(units, name, blocks, result);
}

}  // namespace brevanto
