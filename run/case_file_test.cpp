/*
 * These tests run the case reader on example files and check the values it stores, the messages it
 * prints and how the run ends. Each scenario makes its own ExampleFolder and CaseBlocks, may
 * overwrite numbered lines or shorten a file there, and then calls run_case_input, whose CaseRun
 * carries the ending, console text, abort message and results. Edits must come before that call.
 * Fault rows are compared with complete console text, so a changed word or blank in a message
 * fails here. Most expected values are for EX1, so changing that example means recalculating them.
 */
#include "run/case_file.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "run/case_input_fixture.hpp"
#include "run/derived_quantities.hpp"

namespace brevanto {
namespace {

using testing::CaseBlocks;
using testing::CaseRun;
using testing::Ending;
using testing::ExampleFolder;
using testing::run_case_input;

const double kPi = 3.141592653589793;
// Follows the fault's own messages on the console. The leading newline comes after the newline
// that closes the last message, so an empty line separates the two.
const std::string kFatalLines = "\n fatal error occured, execution terminated\n press Enter to quit\n";

// The shipped examples must pass every check silently, so a tightened limit that refuses one of
// them shows up here.
TEST(ExampleCases, ReadWithoutAnyMessage) {
  for (const char* id : {"EX1", "EX2", "EX3"}) {
    SCOPED_TRACE(id);
    ExampleFolder folder;
    // New blocks for each id, so a value left by an earlier example cannot hide an item that was
    // not stored.
    CaseBlocks b;
    const CaseRun run = run_case_input(folder, b, id);
    EXPECT_EQ(run.ending, Ending::regular) << run.console << run.abort_message;
    EXPECT_EQ(run.console, "");
    EXPECT_EQ(run.fort11, "");
    // The three examples name the same appendage file, so a change to EX1_APP.TXT affects them
    // all. The name has 11 characters in a field of 12, so the comparison must disregard the
    // trailing blank.
    EXPECT_EQ(run.result.appendage_file, "EX1_APP.TXT");
  }
}

// Values of the EX1 case worked out by hand from the case and appendage files.
TEST(ExampleCases, Ex1BlockValues) {
  ExampleFolder folder;
  CaseBlocks b;
  // Without a case id the fixture runs EX1.
  const CaseRun run = run_case_input(folder, b);
  // ASSERT rather than EXPECT: after a fault the blocks are only partly filled, and the
  // comparisons below would add nothing but noise.
  ASSERT_EQ(run.ending, Ending::regular) << run.console << run.abort_message;

  // The title has 67 characters, so it fits the 70 of the field uncut and is followed by three
  // blanks.
  EXPECT_EQ(run.result.case_title, "EX1 example 10.6 m cruiser-racer, TWS 10 kn, TWA 45 deg, flat water");
  EXPECT_EQ(run.result.main_hoist, 1.0);

  // Conversions.
  EXPECT_NEAR(b.wind.true_wind_speed, 5.144, 1e-15);  // 10 kn
  // The angle is held twice: here in degrees as read, and in twa_rad in radians. Code that takes a
  // sine or cosine needs the second or the stored sin_twa and cos_twa.
  EXPECT_EQ(b.waves.TWA, 45.0);
  EXPECT_NEAR(b.wind_state.twa_rad, kPi / 4.0, 1e-15);
  EXPECT_NEAR(b.wind.sin_twa, std::sqrt(0.5), 1e-15);
  EXPECT_NEAR(b.wind.cos_twa, std::sqrt(0.5), 1e-15);
  EXPECT_NEAR(b.wind_state.x1_max, 35.0 * kPi / 180.0, 1e-15);
  EXPECT_NEAR(b.rudder.rudder_angle, 3.0 * kPi / 180.0, 1e-15);
  // Tolerances this small allow only a few steps of double rounding at the size of the value, so
  // even a reordered multiplication in the conversion may need checking against them.
  EXPECT_NEAR(b.boundary_layer.surface_roughness, 3.0e-5, 1e-20);
  // The roughness times 1.9: 3.0e-5 * 1.9 = 5.7e-5.
  EXPECT_NEAR(b.boundary_layer.surface_roughness_19, 5.7e-5, 1e-19);
  EXPECT_NEAR(b.boundary_layer.ln_sqrt50, 0.5 * std::log(50.0), 1e-15);
  // The wide tolerance admits a rounded constant such as 2.64 for ln 14 = 2.6391, unlike ln_sqrt50
  // above, which must be accurate to 1e-15.
  EXPECT_NEAR(b.boundary_layer.ln14, std::log(14.0), 0.01);
  EXPECT_NEAR(b.heeled.PIPA, 0.01215, 1e-17);
  // HBOOM minus HTACK, 2.03 - 1.135. The mast check and the jib station heights below use the same
  // 0.895.
  EXPECT_NEAR(b.rig.boom_above_tack, 0.895, 1e-15);
  // The factor 9.8055 is part of the expected result: standard gravity, 9.80665, would give
  // 3138.128 and miss by about 0.37 N.
  EXPECT_NEAR(b.loading.crew_on_rail, 3137.76, 1e-9);       // 320 kg * 9.8055
  EXPECT_NEAR(b.upright.boat_weight, 54812.745, 1e-9);      // 5590 kg * 9.8055
  // Boat weight less crew: 54812.745 - 3137.76. The 5590 kg displacement therefore includes the
  // 320 kg crew.
  EXPECT_NEAR(b.loading.weight_no_crew, 51674.985, 1e-9);
  // Volume comes from mass over the water density derived in the same read, so the water
  // properties must be set first. The next line checks the size independently of that density:
  // 5590 / 1025.9 = 5.449 m^3.
  EXPECT_NEAR(b.upright.VOLUME, 5590.0 / b.constants.rho_water, 1e-12);
  EXPECT_NEAR(b.upright.VOLUME, 5.449, 0.001);
  // Above the 0.03 floor, so stored unchanged.
  EXPECT_EQ(b.trims.x3_min, 0.04);
  // X3 has no upper limit at input: 100 passes through as it stands, although x3_min itself must
  // stay below the X3 limit.
  EXPECT_EQ(b.trims.X3, 100.0);
  // The file holds 1 or 2 for each axis; the block holds true for 1 and false for 2.
  EXPECT_TRUE(b.options.XAXIS);
  EXPECT_TRUE(b.options.ZAXIS);
  EXPECT_EQ(b.options.FORMAT, 2);
  // With both axis flags true the reference positions keep their sign; EX3 below covers the
  // negated case.
  EXPECT_EQ(b.upright.z_ref, 0.48);
  EXPECT_EQ(b.rig.x_reference, 6.8);

  // Air and sea water at 15 deg C.
  EXPECT_NEAR(b.constants.rho_air, 1.2246, 0.0001);
  EXPECT_NEAR(b.constants.rho_water, 1025.9, 0.05);
  EXPECT_NEAR(b.constants.nu_water, 1.1883e-6, 0.002e-6);

  // Wind profile: log law above 3 m/s, the true wind speed at 10 m.
  int idx = 5;
  EXPECT_EQ(wind_speed_at(b.wind, 0.0, idx), 0.0);
  // At 10 m the logarithm is zero and the law returns the true wind speed. The tolerance is 0.005
  // here but 1e-12 at H, which is itself a point of the profile table.
  EXPECT_NEAR(wind_speed_at(b.wind, 10.0, idx), 5.144, 0.005);
  // Top of the profile: 5 percent above the masthead, which stands LMAST 14.15 above a tack at
  // HTACK 1.135, so H = 1.05 * 15.285 = 16.049 m.
  const double H = 1.05 * (14.15 + 1.135);
  // Slope of the log law, dependent on the wind speed itself: 2.5 * sqrt(0.000355 + 0.00075) =
  // 0.0831. At H this gives 5.144 * (1 + 0.0831 * 0.4731) = 5.346.
  const double K = 2.5 * std::sqrt(6.9e-05 * 5.144 + 0.00075);
  EXPECT_NEAR(b.wind.wind_profile_z(17), H, 1e-12);
  EXPECT_NEAR(wind_speed_at(b.wind, H, idx), 5.144 * (1.0 + K * std::log(H / 10.0)), 1e-12);
  EXPECT_NEAR(wind_speed_at(b.wind, H, idx), 5.346, 0.001);

  // Sail stations: halfway up at station 16.
  EXPECT_NEAR(b.stations.main_z(16), 6.5, 1e-12);
  // Heights are measured from the boom for both sails. The jib is hoisted to 95 percent of 12.75
  // m, so its half height is 6.056 m above the tack, and subtracting 0.895 gives 5.161 m. Low jib
  // stations are therefore negative.
  EXPECT_NEAR(b.stations.jib_z(16), 0.95 * 12.75 / 2.0 - 0.895, 1e-12);
  // Mast: the cube of the diameter halfway between foot and top cubes.
  EXPECT_NEAR(b.mast.mast_diameter(16), std::cbrt((0.17 * 0.17 * 0.17 + 0.11 * 0.11 * 0.11) / 2.0), 1e-15);
  // Spreaders at 6.1 m: highest jib station below them is 15.
  EXPECT_EQ(b.mast.spreader_station, 20);

  // Mainsail chord law through E = 4.45 at the boom and h = 0.3 at P = 13,
  // enclosing 34 m^2.
  const RigGeometry& r = b.rig;
  // Three conditions fix a, b and c: the foot chord, the head chord and the area. The area must
  // lie between a nearly straight leech, about (4.45 + 0.3) / 2 * 13 = 30.9 m^2, and the full
  // parabola, 0.3 * 13 + 2/3 * 4.15 * 13 = 39.87 m^2. These are the bounds printed by the AMAIN
  // fault rows; 34 lies inside them.
  auto chord = [&](double z) { return std::sqrt(r.chord_law_a * (r.chord_law_b - z)) + r.chord_law_c; };
  EXPECT_NEAR(chord(0.0), 4.45, 1e-7);
  EXPECT_NEAR(chord(13.0), 0.3, 1e-7);
  EXPECT_NEAR(r.AMAIN, 34.0, 1e-7);
  EXPECT_NEAR(r.boom_length, 4.45, 1e-7);

  // Appendages.
  EXPECT_EQ(b.keel.keel_chord(1), 1.05);
  // Stations count from 1, as in the input.
  EXPECT_EQ(b.keel.keel_tc(4), 0.1233);
  EXPECT_EQ(b.keel.keel_depth, 1.2);
  EXPECT_NEAR(b.keel.keel_sweep, 10.0 * kPi / 180.0, 1e-15);
  EXPECT_EQ(b.keel.KSTYPE, 63);
  EXPECT_EQ(b.keel.RSTYPE, 0);
  EXPECT_EQ(b.keel.keel_x_input, 5.3);
  EXPECT_EQ(b.rudder.rudder_x, 1.45);
  EXPECT_EQ(b.rudder.NRUDER, 1);
  EXPECT_NEAR(b.rudder.rudder_tc_mean, 0.115, 1e-15);
  EXPECT_NEAR(b.rudder.rudder_sin_sweep, std::sin(6.0 * kPi / 180.0), 1e-15);
  EXPECT_NEAR(b.rudder.rudder_tan_sweep, std::tan(6.0 * kPi / 180.0), 1e-15);
  EXPECT_EQ(b.rudder.rudder_cos_cant, 1.0);
  // A bulb is optional, so its presence is a separate flag beside the dimensions.
  EXPECT_TRUE(b.bulb.bulb_present);
  // Bulb 1.9 m long, 0.44 by 0.32: d = 0.32, delta = 0.12.
  EXPECT_NEAR(b.bulb.bulb_volume, 1.9 * 0.32 * (0.6851 * 0.12 + 0.25 * 0.55079 * kPi * 0.32), 1e-12);
  // A number worked out separately guards against the same slip in both copies of the formula: the
  // delta term gives 0.0500 and the round term 0.0842, together 0.1342 m^3.
  EXPECT_NEAR(b.bulb.bulb_volume, 0.13415, 0.00001);
  EXPECT_NEAR(b.bulb.bulb_wetted_area, 1.5627, 0.0001);
  // The ratio uses the smaller cross dimension, 0.32, not 0.44.
  EXPECT_NEAR(b.bulb.bulb_d_over_l, 0.32 / 1.9, 1e-15);
}

TEST(ExampleCases, SeaStateAndAxisOrientation) {
  {
    ExampleFolder folder;  // EX2: Bretschneider, Hs 1.0 m, Tp 4.5 s
    CaseBlocks b;
    ASSERT_EQ(run_case_input(folder, b, "EX2").ending, Ending::regular);
    // For CLIMAT 2 items 7 and 8 are wave height and period and are taken without conversion; for
    // CLIMAT 1 the same two lines are fetch and duration.
    EXPECT_EQ(b.waves.CLIMAT, 2);
    EXPECT_EQ(b.waves.wave_height, 1.0);
    EXPECT_EQ(b.waves.peak_period, 4.5);
    EXPECT_EQ(b.options.FORMAT, 3);
  }
  {
    ExampleFolder folder;  // EX3: offsets x aft and z down
    CaseBlocks b;
    ASSERT_EQ(run_case_input(folder, b, "EX3").ending, Ending::regular);
    EXPECT_FALSE(b.options.XAXIS);
    EXPECT_FALSE(b.options.ZAXIS);
    // Reversed axes are handled by changing the sign of the reference and appendage positions on
    // reading, so later code sees one orientation. All four positions must follow, or keel and
    // rudder would end up on the wrong side of the hull's reference.
    EXPECT_EQ(b.upright.z_ref, -1.22);
    EXPECT_EQ(b.rig.x_reference, -3.8);
    EXPECT_EQ(b.keel.keel_x_input, -5.3);
    EXPECT_EQ(b.rudder.rudder_x, -9.15);
  }
  {
    ExampleFolder folder;  // JONSWAP: fetch in nautical miles, duration in hours
    // EX1 is flat water, so the climate item has to be switched as well before the fetch and
    // duration are converted.
    ExampleFolder::set_line(folder.case_file(), 14, "1");
    ExampleFolder::set_line(folder.case_file(), 16, "20.0");
    ExampleFolder::set_line(folder.case_file(), 18, "3.0");
    CaseBlocks b;
    ASSERT_EQ(run_case_input(folder, b).ending, Ending::regular);
    // 20 nautical miles * 1852 m.
    EXPECT_EQ(b.waves.fetch_or_hs, 37040.0);
    // 3 hours * 3600 s.
    EXPECT_EQ(b.waves.duration_or_tp, 10800.0);
  }
  {
    ExampleFolder folder;  // XAXIS 2 alone leaves z_ref; ZAXIS 2 alone negates only z_ref
    ExampleFolder::set_line(folder.case_file(), 78, "2");
    CaseBlocks b;
    ASSERT_EQ(run_case_input(folder, b).ending, Ending::regular);
    EXPECT_EQ(b.upright.z_ref, 0.48);
    EXPECT_EQ(b.rig.x_reference, -6.8);
  }
}

TEST(CaseFileItems, TrimLimitsExtraTextAndIgnoredLines) {
  struct Case {
    const char* what;
    std::vector<std::pair<int, std::string>> edits;
    double X3;
    double x3_min;
  };
  const Case cases[] = {
      {"x3_min raised to 0.03", {{126, "0.01"}}, 100.0, 0.03},
      {"X3 raised to x3_min", {{122, "0.02"}, {126, "0.05"}}, 0.05, 0.05},
      {"X3 above x3_min kept", {{122, "0.12"}}, 0.12, 0.04},
      {"text after a value and values on ignored lines",
       {{122, "0.11, 0.5 X3 as measured"}, {125, "0.9"}, {3, "77"}}, 0.11, 0.04},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    ExampleFolder folder;
    for (const auto& [line, text] : k.edits) ExampleFolder::set_line(folder.case_file(), line, text);
    CaseBlocks b;
    const CaseRun run = run_case_input(folder, b);
    // ASSERT leaves the whole test, so one refused row also skips the rows after it.
    ASSERT_EQ(run.ending, Ending::regular) << run.console;
    EXPECT_EQ(b.trims.X3, k.X3);
    EXPECT_EQ(b.trims.x3_min, k.x3_min);
  }
}

// Each rig limit is inclusive: a value exactly at it is read without a message.
TEST(CaseFileChecks, ValuesExactlyAtTheRigLimitsPass) {
  struct Case {
    const char* what;
    std::vector<std::pair<int, std::string>> edits;
  };
  // Equality must survive floating-point rounding. The masthead row therefore replaces tack, boom
  // and mast heights by whole numbers, whose sum 2 - 1 + 13 is exactly 14; the example's own
  // decimals could land just off the limit. The other rows repeat a number already in the file, so
  // both sides read as the same double.
  const Case cases[] = {
      {"HBOOM equal to HTACK", {{64, "1.135"}}},
      {"main head at the masthead", {{30, "1.0"}, {64, "2.0"}, {20, "14.0"}}},  // 2 - 1 + 13 = 14
      {"SAILI equal to LMAST", {{22, "14.15"}}},
      {"untapered mast", {{70, "0.17"}}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    ExampleFolder folder;
    for (const auto& [line, text] : k.edits) ExampleFolder::set_line(folder.case_file(), line, text);
    CaseBlocks b;
    const CaseRun run = run_case_input(folder, b);
    EXPECT_EQ(run.ending, Ending::regular) << run.abort_message;
    EXPECT_EQ(run.console, "");
  }
}

// Both markers are negative because 0 is a real request in the fault table: it leaves an existing
// but empty file.
constexpr int kAllLines = -1;
constexpr int kNoFile = -2;

// A row edits one file only. keep_lines stands last with a default so that rows which do not
// shorten the file can omit it.
struct FaultCase {
  const char* what;
  bool appendage;  // edit the appendage file instead of the case file
  std::vector<std::pair<int, std::string>> edits;
  std::string console;  // message lines before the fatal-path lines
  int keep_lines = kAllLines;  // lines kept of the edited file; kNoFile removes it
};

// Each console line starts with a blank. A message that the reader splits over two lines needs two
// calls.
std::string line_of(const std::string& text) { return " " + text + "\n"; }

// Every refused input: its exact console lines, then the fatal path, whose
// report line lands in fort.12 at this stage of the run.
TEST(CaseFileChecks, EachFaultHasItsMessageAndTakesTheFatalPath) {
  const std::string C = "INPUT\\BRV_EX1_IN.TXT, line ";
  const std::string A = "APPEND\\EX1_APP.TXT, line ";
  // A row must trigger just one fault, since the first one ends the read. Thus the masthead row
  // also lowers HBOOM to -14.9: the main head is then 0.1 + 13 = 13.1 m above the tack, under
  // LMAST 14.15, and only HTACK is refused. Rows with two faults fix the order of checks: CLIMAT
  // before the rig, the rig before CAMDIS, XAXIS before ZAXIS. Padding inside printed numbers is
  // part of the expected text.
  const std::vector<FaultCase> cases = {
      // Missing or short files.
      {"no case file", false, {}, line_of("Input file does not exist or is incomplete"), kNoFile},
      {"empty case file", false, {}, line_of("Input file does not exist or is incomplete"), 0},
      {"case file of two lines", false, {}, line_of("Input file does not exist or is incomplete"), 2},
      {"empty appendage file", true, {}, line_of("Input file for appendages does not exist"), 0},
      // Checks of the case file, in the order they run.
      {"CLIMAT 3", false, {{14, "3"}}, line_of("CLIMAT must be 0 or 1 or 2")},
      {"CLIMAT 3 before any rig check", false, {{14, "3"}, {64, "0.5"}}, line_of("CLIMAT must be 0 or 1 or 2")},
      {"HBOOM below HTACK", false, {{64, "1.0"}}, line_of("HBOOM cannot be less than HTACK")},
      {"main head above the mast", false, {{20, "13.5"}},
       line_of("LMAST cannot be less than   13.8950000000000     ")},
      {"SAILI above LMAST", false, {{22, "14.2"}}, line_of("LMAST cannot be less than SAILI")},
      {"CAMDIS 5", false, {{38, "5"}}, line_of("CAMDIS must have the value from 1 to 4")},
      {"CAMDIS 0 after the rig checks", false, {{38, "0"}, {22, "14.2"}}, line_of("LMAST cannot be less than SAILI")},
      {"AMAIN below amin", false, {{72, "30.0"}}, line_of("AMAIN cannot be less than   30.8857900000000     ")},
      {"AMAIN above amax", false, {{72, "40.0"}}, line_of("AMAIN cannot be larger than   39.8666666666667     ")},
      {"DMAST2 above DMAST1", false, {{70, "0.1701"}}, line_of("DMAST2 can not be greater than DMAST1")},
      {"water kind 3", false, {{10, "3"}}, line_of("specify freshwater or seawater")},
      {"air at absolute zero", false, {{4, "-273.15"}},
       line_of(C + "4: item 1 (air_temperature)") + line_of("must lie between -60 and 60 deg C")},
      {"boiling water", false, {{12, "101"}},
       line_of(C + "12: item 5 (water_temperature)") + line_of("must lie between -2 and 100 deg C")},
      {"jib clew above the sheeting height", false, {{32, "11.4"}},
       line_of(C + "32: item 15 (jib_clew_height)") + line_of("puts the sheeting height above the jib head")},
      {"XAXIS 3", false, {{78, "3"}}, line_of("only \"1\" or \"2\" allowed for XAXIS")},
      {"ZAXIS 0", false, {{80, "0"}}, line_of("only \"1\" or \"2\" allowed for ZAXIS")},
      {"XAXIS tested first", false, {{78, "0"}, {80, "7"}}, line_of("only \"1\" or \"2\" allowed for XAXIS")},
      // Values that would divide by zero, take a root or a logarithm of a
      // non-positive value, or make a negative dimension.
      {"no wind", false, {{6, "0.0"}},
       line_of(C + "6: item 2 (true_wind_speed)") + line_of("must lie between 0.1 and 100 knots")},
      {"negative wind", false, {{6, "-4"}},
       line_of(C + "6: item 2 (true_wind_speed)") + line_of("must lie between 0.1 and 100 knots")},
      {"wind from abaft the beam on the other side", false, {{8, "200"}},
       line_of(C + "8: item 3 (TWA) must lie between 0 and 180 degrees")},
      {"negative wind angle", false, {{8, "-45"}},
       line_of(C + "8: item 3 (TWA) must lie between 0 and 180 degrees")},
      {"JONSWAP without fetch", false, {{14, "1"}, {16, "0"}, {18, "3"}},
       line_of(C + "16: item 7 (fetch_or_hs)") + line_of("must lie between 0.01 and 10000 nautical miles for CLIMAT 1")},
      {"Bretschneider without period", false, {{14, "2"}, {16, "1.0"}, {18, "-1"}},
       line_of(C + "18: item 8 (duration_or_tp)") + line_of("must lie between 0.1 and 60 s for CLIMAT 2")},
      {"LMAST 0", false, {{20, "0"}},
       line_of(C + "20: item 9 (LMAST) must lie between 0.5 and 200 m")},
      {"SAILI 0", false, {{22, "0"}},
       line_of(C + "22: item 10 (SAILI) must lie between 0.5 and 200 m")},
      {"jib hoist 0", false, {{24, "0"}},
       line_of(C + "24: item 11 (jib_hoist)") + line_of("must lie between 1 and 100 percent of I")},
      {"J 0", false, {{26, "0"}},
       line_of(C + "26: item 12 (foretriangle_base)") + line_of("must lie between 0.1 and 100 m")},
      {"LP 0", false, {{28, "0"}},
       line_of(C + "28: item 13 (jib_lp)") + line_of("must lie between 1 and 500 percent of J")},
      {"P 0", false, {{54, "0"}},
       line_of(C + "54: item 26 (main_luff)") + line_of("must lie between 0.5 and 200 m")},
      {"main hoist 0", false, {{56, "0"}},
       line_of(C + "56: item 27 (main_hoist)") + line_of("must lie between 1 and 100 percent of P")},
      {"main hoist above 100", false, {{56, "100.5"}},
       line_of(C + "56: item 27 (main_hoist)") + line_of("must lie between 1 and 100 percent of P")},
      {"E 0", false, {{58, "0"}},
       line_of(C + "58: item 28 (main_foot)") + line_of("must lie between 0.1 and 100 m")},
      {"negative head width", false, {{60, "-0.1"}},
       line_of(C + "60: item 29 (main_head_width)") + line_of("must lie between 0 and 20 m")},
      {"DMAST1 0", false, {{68, "0"}},
       line_of(C + "68: item 33 (DMAST1) must lie between 0.005 and 5 m")},
      {"negative DMAST2", false, {{70, "-0.01"}},
       line_of(C + "70: item 34 (DMAST2) must lie between 0 and 5 m")},
      {"no displacement", false, {{92, "0"}},
       line_of(C + "92: item 45 (displacement)") + line_of("must lie between 1 and 100000000 kg")},
      {"masthead below the water", false, {{30, "-15.0"}, {64, "-14.9"}},
       line_of(C + "30: item 14 (HTACK) must lie above -LMAST")},
      {"x1_max 0", false, {{66, "0"}},
       line_of(C + "66: item 32 (x1_max)") + line_of("must lie between 0.5 and 90 degrees")},
      {"x3_min at the NACA X3 limit", false, {{126, "0.18"}},
       line_of(C + "126: item 62 (x3_min) must be below 0.18 (X3 limit)")},
      {"x3_min at the parabolic X3 limit", false, {{34, "2"}, {126, "0.4"}},
       line_of(C + "126: item 62 (x3_min) must be below 0.36 (X3 limit)")},
      // Item lines without a value.
      {"blank item line", false, {{12, ""}}, line_of(C + "12: item 5 (water_temperature) holds no value")},
      {"slash", false, {{38, "  / sheeting"}}, line_of(C + "38: item 18 (CAMDIS) holds no value")},
      {"null value", false, {{104, ", EX1_APP.TXT"}}, line_of(C + "104: item 51 (appendage_file) holds no value")},
      {"null by repeat count", false, {{38, "1* sheeting"}}, line_of(C + "38: item 18 (CAMDIS) holds no value")},
      // Appendage file.
      {"appendage name not plain", false, {{104, "'EX1 APP.TXT'"}},
       line_of("appendage file name \"EX1 APP.TXT\" cannot be used in a file name")},
      {"missing appendage file", false, {{104, "NONE.TXT"}}, line_of("Input file for appendages does not exist")},
      {"KSTYPE 65", true, {{20, "65"}}, line_of("KSTYPE =          65  for keel not allowed")},
      {"RSTYPE 1", true, {{49, "1"}}, line_of("RSTYPE =           1 for rudder not allowed")},
      {"keel area factor 0", true, {{5, "0"}}, line_of(A + "5: keel section-area factor must lie between 0.1 and 2")},
      {"keel depth 0", true, {{7, "0"}}, line_of(A + "7: keel depth must lie between 0.01 and 50 m")},
      {"keel chord 0", true, {{13, "0.0 0.1285"}}, line_of(A + "13: keel station 3 chord") + line_of("must lie between 0.01 and 50 m")},
      {"keel station without t/c", true, {{12, "0.982"}},
       line_of(A + "12: keel station 2 (chord, t/c) must hold 2 values")},
      {"rudder root chord 0", true, {{39, "0"}}, line_of(A + "39: rudder root chord must lie between 0.01 and 50 m")},
      {"rudder tip chord negative", true, {{41, "-0.1"}}, line_of(A + "41: rudder tip chord must lie between 0.01 and 50 m")},
      {"rudder area factor 0", true, {{47, "0"}},
       line_of(A + "47: rudder section-area factor") + line_of("must lie between 0.1 and 2")},
      {"negative bulb dimension", true, {{26, "-0.32"}},
       line_of(A + "26: bulb second cross dimension") + line_of("must lie between 0 and 20 m")},
      {"rudder span 0", true, {{33, "0"}}, line_of(A + "33: rudder span must lie between 0.01 and 50 m")},
      {"blank rudder line", true, {{45, " "}}, line_of(A + "45: rudder tip thickness ratio holds no value")},
      {"keel station of two nulls", true, {{12, "2*"}},
       line_of(A + "12: keel station 2 (chord, t/c) must hold 2 values")},
  };
  for (const FaultCase& k : cases) {
    SCOPED_TRACE(k.what);
    ExampleFolder folder;
    const auto file = k.appendage ? folder.appendage_file() : folder.case_file();
    // Edits come before any shortening, so their line numbers refer to the complete file.
    for (const auto& [line, text] : k.edits) ExampleFolder::set_line(file, line, text);
    if (k.keep_lines == kNoFile) {
      std::filesystem::remove(file);
    } else if (k.keep_lines != kAllLines) {
      ExampleFolder::keep_lines(file, k.keep_lines);
    }
    CaseBlocks b;
    const CaseRun run = run_case_input(folder, b);
    // EXPECT lets the remaining rows run after a failure, so one pass shows every message that
    // changed.
    EXPECT_EQ(run.ending, Ending::fatal_path) << run.abort_message;
    // Compares the whole console, so a second message from a later check would fail as well.
    EXPECT_EQ(run.console, k.console + kFatalLines);
    EXPECT_EQ(run.fort12, " Error, execution terminated\n");
  }
}

// A file that ends early or a value that cannot be read ends the run as an
// input error of the record layer, naming the file.
TEST(CaseFileChecks, EarlyEndOrUnreadableValueIsAnInputError) {
  // Here keep_lines 0 means the file is left whole, unlike in FaultCase, where 0 empties it.
  struct Case {
    const char* what;
    bool appendage;
    int keep_lines;  // 0: keep all
    std::pair<int, std::string> edit;
    const char* file;
  };
  const Case cases[] = {
      {"case file ends at line 100", false, 100, {0, ""}, "BRV_EX1_IN.TXT"},
      {"integer item holds a word", false, 0, {10, "sea"}, "BRV_EX1_IN.TXT"},
      {"real item holds a word", false, 0, {6, "ten"}, "BRV_EX1_IN.TXT"},
      {"appendage file ends at line 30", true, 30, {0, ""}, "EX1_APP.TXT"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    ExampleFolder folder;
    const auto file = k.appendage ? folder.appendage_file() : folder.case_file();
    if (k.keep_lines > 0) ExampleFolder::keep_lines(file, k.keep_lines);
    if (k.edit.first > 0) ExampleFolder::set_line(file, k.edit.first, k.edit.second);
    CaseBlocks b;
    const CaseRun run = run_case_input(folder, b);
    EXPECT_EQ(run.ending, Ending::input_abort);
    // Only the file name is looked for, so the wording of the abort message may change freely.
    EXPECT_NE(run.abort_message.find(k.file), std::string::npos) << run.abort_message;
    // The abort text travels in abort_message; nothing may reach the console before it.
    EXPECT_EQ(run.console, "");
  }
}

}  // namespace
}  // namespace brevanto
