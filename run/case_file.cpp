#include "run/case_file.hpp"

#include <cmath>
#include <string>
#include <type_traits>

#include "run/appendage_file.hpp"
#include "run/derived_quantities.hpp"
#include "run/item_lines.hpp"
#include "textio/fatal_error.hpp"
#include "textio/free_form.hpp"

namespace brevanto {

namespace {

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

// Physical range of each real case item, in the file's units, wide enough
// for any sailing yacht from a dinghy to a maxi.  A value outside it is
// refused as the item is read: no later arithmetic can then overflow,
// divide by a value that flushes to zero or take the root of a negative
// one.  Items whose range the later checks give their own messages for
// (AMAIN, the sea-state values of items 7 and 8) only have a magnitude
// limit here.  Integer items and the file name have no range here.
struct ItemRange {
  double lo;
  double hi;
  const char* unit;
  bool default_marker;  // 100.0 also stands for "use the default"
};

constexpr double kMagnitude = 1e6;

constexpr ItemRange kItemRanges[63] = {
    {0, 0, "", false},                      // (no item 0)
    {-60.0, 60.0, "deg C", false},          // 1 air_temperature
    {0.1, 100.0, "knots", false},           // 2 true_wind_speed
    {0.0, 180.0, "degrees", false},         // 3 TWA
    {0, 0, "", false},                      // 4 water_kind
    {-2.0, 100.0, "deg C", false},          // 5 water_temperature
    {0, 0, "", false},                      // 6 CLIMAT
    {-kMagnitude, kMagnitude, "", false},   // 7 fetch_or_hs (range by CLIMAT below)
    {-kMagnitude, kMagnitude, "", false},   // 8 duration_or_tp
    {0.5, 200.0, "m", false},               // 9 LMAST
    {0.5, 200.0, "m", false},               // 10 SAILI
    {1.0, 100.0, "percent of I", false},    // 11 jib_hoist
    {0.1, 100.0, "m", false},               // 12 foretriangle_base
    {1.0, 500.0, "percent of J", false},    // 13 jib_lp
    {-50.0, 50.0, "m", false},              // 14 HTACK
    {0.0, 100.0, "m", false},               // 15 jib_clew_height
    {0, 0, "", false},                      // 16 jib_profile
    {-89.0, 89.0, "degrees", true},         // 17 jib_sheeting_angle
    {0, 0, "", false},                      // 18 CAMDIS
    {-90.0, 90.0, "degrees", false},        // 19 jib_twist_bulge
    {0.0, 20.0, "m", false},                // 20 spreader_length
    {-90.0, 90.0, "degrees", false},        // 21 spreader_angle
    {0.0, 200.0, "m", false},               // 22 spreader_height
    {0.0, 20.0, "m", false},                // 23 shroud_base_distance
    {0.0, 200.0, "m", false},               // 24 shroud_base_height
    {-20.0, 20.0, "m", false},              // 25 shroud_enable
    {0.5, 200.0, "m", false},               // 26 main_luff
    {1.0, 100.0, "percent of P", false},    // 27 main_hoist
    {0.1, 100.0, "m", false},               // 28 main_foot
    {0.0, 20.0, "m", false},                // 29 main_head_width
    {-90.0, 90.0, "degrees", false},        // 30 main_twist_bulge
    {-50.0, 50.0, "m", false},              // 31 HBOOM
    {0.5, 90.0, "degrees", false},          // 32 x1_max
    {0.005, 5.0, "m", false},               // 33 DMAST1
    {0.0, 5.0, "m", false},                 // 34 DMAST2
    {-kMagnitude, kMagnitude, "", false},   // 35 AMAIN (limits from the planform below)
    {0.0, 1000.0, "m2", false},             // 36 rigging_windage_area
    {0, 0, "", false},                      // 37 FORMAT
    {0, 0, "", false},                      // 38 XAXIS
    {0, 0, "", false},                      // 39 ZAXIS
    {1e-4, 1e4, "", false},                 // 40 SCALE
    {-1e6, 1e6, "offsets units", false},    // 41 z_ref
    {-1e6, 1e6, "offsets units", false},    // 42 x_reference
    {-1e6, 1e6, "offsets units", false},    // 43 keel_x_input
    {-1e6, 1e6, "offsets units", false},    // 44 rudder_x
    {1.0, 1e8, "kg", false},                // 45 displacement
    {0.0, 1e5, "kg", false},                // 46 crew_on_rail
    {-100.0, 100.0, "percent", false},      // 47 lcg_shift_pct
    {-100.0, 100.0, "m", false},            // 48 zcg
    {0.0, 100.0, "m", false},               // 49 kyy
    {-100.0, 100.0, "", false},             // 50 keel_case_param
    {0, 0, "", false},                      // 51 appendage_file
    {0.01, 100.0, "", false},               // 52 appendage_scale
    {-90.0, 90.0, "degrees", false},        // 53 rudder_angle
    {0.0, 100.0, "mm", false},              // 54 surface_roughness
    {0.0, 1000.0, "", false},               // 55 PIPA
    {-100.0, 100.0, "m", false},            // 56 anemometer_forward
    {-100.0, 100.0, "m", false},            // 57 anemometer_above_top
    {-3.2, 3.2, "rad", true},               // 58 X1
    {-3.2, 3.2, "rad", true},               // 59 X2
    {0.0, 1.0, "", true},                   // 60 X3
    {-3.2, 3.2, "rad", true},               // 61 X4
    {0.0, 1.0, "", false},                  // 62 x3_min
};

void check_range(const ItemLineReader& in, const std::string& label, double value, const ItemRange& r) {
  if (r.default_marker && value == 100.0) return;
  if (!(value >= r.lo && value <= r.hi)) {
    std::string problem = range_problem(r.lo, r.hi, r.unit);
    if (r.default_marker) problem += " or be 100 (default)";
    in.refuse(in.line(), label, problem);
  }
}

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
    const std::string label = item_label(k, name);
    in.read_item(label, value);
    if constexpr (std::is_same_v<std::remove_cvref_t<decltype(value)>, double>) check_range(in, label, value, kItemRanges[k]);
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
    in.refuse(case_item_line(62), item_label(62, "x3_min"),
              rig.jib_profile == 1 ? "must be below 0.18 (X3 limit)" : "must be below 0.36 (X3 limit)");
  }

  // 4. Sea state.
  WaveAddedResistance& waves = b.waves;
  if (waves.CLIMAT == 1 || waves.CLIMAT == 2) {
    // JONSWAP: fetch in nautical miles, duration in hours; Bretschneider:
    // significant height in metres, peak period in seconds.
    const bool jonswap = waves.CLIMAT == 1;
    const ItemRange first = jonswap ? ItemRange{0.01, 10000.0, "nautical miles for CLIMAT 1", false}
                                    : ItemRange{0.01, 30.0, "m for CLIMAT 2", false};
    const ItemRange second = jonswap ? ItemRange{0.01, 1000.0, "hours for CLIMAT 1", false}
                                     : ItemRange{0.1, 60.0, "s for CLIMAT 2", false};
    in.require_range(case_item_line(7), item_label(7, "fetch_or_hs"), c.fetch_or_hs, first.lo, first.hi, first.unit);
    in.require_range(case_item_line(8), item_label(8, "duration_or_tp"), c.duration_or_tp, second.lo, second.hi,
                     second.unit);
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

  // 6. Rig checks (the dimensions themselves lie in their ranges).
  if (rig.boom_above_tack < 0.0) fail(units, "HBOOM cannot be less than HTACK");
  const double main_head_above_tack = rig.boom_above_tack + rig.main_luff;
  if (main_head_above_tack > rig.LMAST) fail_with(units, "LMAST cannot be less than", main_head_above_tack);
  if (rig.SAILI > rig.LMAST) fail(units, "LMAST cannot be less than SAILI");

  // 7. Headsail and forestay.
  if (!derive_headsail_geometry(c.jib_hoist, c.jib_lp, c.jib_twist_bulge, c.main_twist_bulge, b.mast, pc, rig,
                                b.jib_shape)) {
    in.refuse(case_item_line(15), item_label(15, "jib_clew_height"), "puts the sheeting height above the jib head");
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
  const StationTrig& trig = b.station_trig;
  const double taper_cubed =
      derive_centre_of_effort_and_mast_top(b.mast, trig, rig, b.stations, b.wind, b.wind_state);
  if (taper_cubed > 1.0) fail(units, "DMAST2 can not be greater than DMAST1");

  // 11. Sail stations, mast diameters, spreader and shroud.
  derive_stations_and_spars(c.spreader_length, c.spreader_angle, c.shroud_base_distance, rig, trig, pc, b.stations,
                            b.mast, b.shroud);

  // 12. Air and water.
  // (The water property fits hold for liquid water, item 5's range; far
  // outside it their viscosity denominators pass through zero.)
  set_air_properties(c.air_temperature, pc);
  if (!set_water_properties(b.options.water_kind, c.water_temperature, pc)) {
    fail(units, "specify freshwater or seawater");
  }

  // 13. Weights and the wind profile.
  b.upright.VOLUME = b.loading.displacement / pc.rho_water;
  b.upright.boat_weight = b.loading.displacement * pc.gravity;
  b.loading.crew_on_rail = c.crew_on_rail * pc.gravity;
  b.loading.weight_no_crew = b.upright.boat_weight - b.loading.crew_on_rail;
  if (!(rig.LMAST + rig.HTACK > 0.0)) {
    in.refuse(case_item_line(14), item_label(14, "HTACK"), "must lie above -LMAST");
  }
  b.wind.true_wind_speed = c.true_wind_speed * 0.5144;
  build_wind_profile(rig.LMAST, rig.HTACK, trig, b.wind);

  // 14. Angles.  The sails are sheeted to the lee side of positive y, so the
  // true wind comes from 0 (head to wind) to 180 degrees (dead aft): item 3's
  // range.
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
