/*
 * Changes single lines of the example appendage or case file, runs the whole case input on the
 * edited folder and compares what comes out: the ending, the console text, fort.11 and the filled
 * blocks. The edits address lines by number, counted from 1, so they depend on the fixed layout of
 * both files. Values that a test does not edit come from the example, and some expected numbers
 * rest on them. Each run starts with new blocks, so no result carries over from an earlier case.
 */
#include "run/appendage_file.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "run/case_input_fixture.hpp"

namespace brevanto {
namespace {

using testing::CaseBlocks;
using testing::CaseRun;
using testing::Ending;
using testing::ExampleFolder;
using testing::run_case_input;

const double kPi = 3.141592653589793;

// Both edit lists hold a line number and the new text of that line. They are applied before the
// run, because the input is read from the folder's files.
CaseRun read_with_appendage_edits(CaseBlocks& b, const std::vector<std::pair<int, std::string>>& edits,
                                  const std::vector<std::pair<int, std::string>>& case_edits = {}) {
  ExampleFolder folder;
  for (const auto& [line, text] : edits) ExampleFolder::set_line(folder.appendage_file(), line, text);
  for (const auto& [line, text] : case_edits) ExampleFolder::set_line(folder.case_file(), line, text);
  return run_case_input(folder, b);
}

const std::string kThicknessConsole =
    " Warning: Lift and drag coefficients of foil \n"
    " section extrapolated outside of thickness-range\n";
// fort.11 gets a blank line and then the message on one line, where the console has it split over
// two.
const std::string kThicknessSideFile =
    "\n"
    " Warning: Lift and drag coefficients of foil section extrapolated outside of thickness-range\n";
const std::string kSweepConsole =
    " Warning: Sweep angle of foil more than 60 deg.\n"
    " angle reduced to 60 deg.\n";

// The foil-range warnings go to the console and, except the sweep warning,
// to fort.11; the run goes on with the sweep limited to 60 degrees.
TEST(AppendageWarnings, ConsoleAndSideFileByteExact) {
  struct Case {
    const char* what;
    std::vector<std::pair<int, std::string>> edits;
    std::string console;
    std::string fort11;
  };
  const std::string keel = " reduced accuracy for lift and drag of keel\n";
  const std::string rudder = " reduced accuracy for lift and drag of rudder\n";
  const std::vector<Case> cases = {
      {"thick keel of family 64", {{20, "64"}, {14, "0.856  0.17"}}, kThicknessConsole + keel,
       kThicknessSideFile + keel},
      {"keel swept 75 deg", {{9, "75.0"}}, kSweepConsole + keel, keel},
      {"thin rudder swept back -75 deg", {{43, "0.08"}, {37, "-75"}},
       kThicknessConsole + kSweepConsole + rudder, kThicknessSideFile + rudder},
      {"both", {{14, "0.856  0.09"}, {37, "61"}}, kThicknessConsole + keel + kSweepConsole + rudder,
       kThicknessSideFile + keel + rudder},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    CaseBlocks b;
    const CaseRun run = read_with_appendage_edits(b, k.edits);
    EXPECT_EQ(run.ending, Ending::regular) << run.abort_message;
    EXPECT_EQ(run.console, k.console);
    EXPECT_EQ(run.fort11, k.fort11);
  }

  CaseBlocks b;
  // The limit keeps the sign: -75 becomes -60 degrees, or -pi/3, and 75 becomes 60, whose cosine
  // is 0.5.
  ASSERT_EQ(read_with_appendage_edits(b, {{9, "-75.0"}, {37, "75"}}).ending, Ending::regular);
  EXPECT_NEAR(b.keel.keel_sweep, -kPi / 3.0, 1e-15);
  EXPECT_NEAR(b.rudder.rudder_sin_sweep, std::sin(kPi / 3.0), 1e-15);
  EXPECT_NEAR(b.rudder.rudder_cos_sweep, 0.5, 1e-15);
}

TEST(AppendageFile, RudderCountAndCant) {
  struct Case {
    const char* dyrud;
    int rudders;
  };
  // Only a DYRUD of exactly 0 gives one rudder; 0.001 already gives two, and the sign does not
  // matter.
  for (const Case& k : {Case{"0.0", 1}, Case{"0.001", 2}, Case{"-0.45", 2}}) {
    SCOPED_TRACE(k.dyrud);
    CaseBlocks b;
    ASSERT_EQ(read_with_appendage_edits(b, {{29, k.dyrud}, {31, "15.0"}}).ending, Ending::regular);
    EXPECT_EQ(b.rudder.NRUDER, k.rudders);
    EXPECT_EQ(b.rudder.DYRUD, std::stod(k.dyrud));
    EXPECT_NEAR(b.rudder.rudder_cant, 15.0 * kPi / 180.0, 1e-15);
    EXPECT_NEAR(b.rudder.rudder_tan_cant, 2.0 - std::sqrt(3.0), 1e-15);  // tan 15 deg
  }
}

TEST(AppendageFile, BulbPresenceAndRoundBulb) {
  {
    // A round bulb: volume 0.25*0.55079*pi*L*d^2, wetted area
    // 0.5*sqrt(L^2 + d^2)*1.37185*pi*d.
    CaseBlocks b;
    // Equal cross dimensions make delta 0, so only the d terms remain: d^2 = 0.16, L^2 + d^2 =
    // 4.16 and d/L = 0.4/2 = 0.2.
    ASSERT_EQ(read_with_appendage_edits(b, {{22, "2.0"}, {24, "0.4"}, {26, "0.4"}}).ending, Ending::regular);
    EXPECT_TRUE(b.bulb.bulb_present);
    EXPECT_NEAR(b.bulb.bulb_volume, 0.25 * 0.55079 * kPi * 2.0 * 0.16, 1e-14);
    EXPECT_NEAR(b.bulb.bulb_wetted_area, 0.5 * std::sqrt(4.16) * 1.37185 * kPi * 0.4, 1e-14);
    EXPECT_NEAR(b.bulb.bulb_d_over_l, 0.2, 1e-15);
  }
  for (const char* length : {"0", "-1.0"}) {
    SCOPED_TRACE(length);
    CaseBlocks b;
    // The negative dimension is accepted only because there is no bulb, which widens its range; it
    // is then reset to 0.
    ASSERT_EQ(read_with_appendage_edits(b, {{22, length}, {24, "-0.44"}}).ending, Ending::regular);
    EXPECT_FALSE(b.bulb.bulb_present);
    EXPECT_EQ(b.bulb.bulb_dim1, 0.0);
    EXPECT_EQ(b.bulb.bulb_dim2, 0.0);
    EXPECT_EQ(b.bulb.bulb_volume, 0.0);
    EXPECT_EQ(b.bulb.bulb_wetted_area, 0.0);
  }
}

// The appendage scale (case item 52) multiplies the keel and rudder lengths
// but not the bulb, the angles or the thickness ratios.
TEST(AppendageFile, ScaleAppliesToKeelAndRudderLengthsOnly) {
  CaseBlocks one;
  CaseBlocks two;
  ASSERT_EQ(read_with_appendage_edits(one, {}).ending, Ending::regular);
  ASSERT_EQ(read_with_appendage_edits(two, {}, {{106, "2.0"}}).ending, Ending::regular);
  for (int k = 1; k <= 8; ++k) {
    EXPECT_EQ(two.keel.keel_chord(k), 2.0 * one.keel.keel_chord(k));
    EXPECT_EQ(two.keel.keel_tc(k), one.keel.keel_tc(k));
  }
  // Twice the file's 1.2. Doubling is exact in binary floating point, so equality can be tested
  // without a tolerance.
  EXPECT_EQ(two.keel.keel_depth, 2.4);
  EXPECT_EQ(two.keel.keel_value1, 0.98);
  EXPECT_EQ(two.keel.keel_value2, 0.7);
  EXPECT_EQ(two.keel.keel_sweep, one.keel.keel_sweep);
  EXPECT_EQ(two.rudder.rudder_value3, 2.9);
  EXPECT_EQ(two.rudder.rudder_value4, 0.4);
  EXPECT_EQ(two.rudder.rudder_chord_root, 0.84);
  EXPECT_EQ(two.rudder.rudder_chord_tip, 0.54);
  EXPECT_EQ(two.rudder.rudder_section_factor, 0.685);
  EXPECT_EQ(two.bulb.bulb_length, 1.9);
  EXPECT_EQ(two.bulb.bulb_volume, one.bulb.bulb_volume);
}

}  // namespace
}  // namespace brevanto
