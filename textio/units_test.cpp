/*
 * The unit table is exercised here through the list and fixed-field statements against real files
 * in a temporary folder, with string streams as the console. Most tests write or read through a
 * unit and then compare the exact bytes on disk, often while the unit is still connected. The
 * plain-name check and the monotonic clock are tested at the end.
 */
#include "textio/units.hpp"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "testing/temp_folder.hpp"
#include "textio/elapsed_clock.hpp"
#include "textio/fatal_error.hpp"
#include "textio/fixed_field.hpp"
#include "textio/fp_env.hpp"
#include "textio/free_form.hpp"
#include "textio/plain_name.hpp"

namespace brevanto::textio {
namespace {

// The order of the members matters: units keeps references to in and out and opens files in
// folder, so it must be built after them and destroyed before them.
struct Fixture {
  brevanto::testing::TempFolder folder;
  std::istringstream in;
  std::ostringstream out;
  Units units{in, out, folder.path()};
};

TEST(Units, AUnitUsedWithoutAnOpenIsConnectedToFortN) {
  Fixture f;
  write_list(f.units, 11, "Warning: Lift and drag coefficients of foil ");
  write_fixed(f.units, 11, "(/,A5)", "x");
  // List output starts each record with a blank. In the fixed layout the slash ends an empty
  // record, and A5 sets "x" at the right of five columns.
  EXPECT_EQ(f.folder.read("fort.11"), " Warning: Lift and drag coefficients of foil \n\n    x\n");
  // Read without an open: fort.13 is missing, behaves as empty and is not created.
  int i = 0;
  EXPECT_EQ(read_list_or_eof(f.units, 13, i), ReadStatus::end_of_file);
  EXPECT_FALSE(f.folder.exists("fort.13"));
}

TEST(Units, InputFilesAreReadOnlyAndNeverCreated) {
  Fixture f;
  f.units.open_input(2, "INPUT\\BRV_XYZ_IN.TXT");
  EXPECT_TRUE(f.units.is_connected(2));
  double v = 0;
  EXPECT_EQ(read_list_or_eof(f.units, 2, v), ReadStatus::end_of_file);
  EXPECT_FALSE(f.folder.exists("INPUT"));
  f.folder.write("INPUT/CASE.TXT", "1\n");
  f.units.open_input(2, "INPUT\\CASE.TXT");
  // The refusal comes before anything is written, so the file still holds its old content on the
  // next line.
  EXPECT_THROW(write_list(f.units, 2, 1), FatalError);
  EXPECT_EQ(f.folder.read("INPUT/CASE.TXT"), "1\n");
}

TEST(Units, OutputFilesAreCreatedOrReplacedAndNoFolderIsMade) {
  Fixture f;
  f.folder.write("BRV/OUT_EX1.TXT", "old content\nold\n");
  f.units.open_output(12, "BRV\\OUT_EX1.TXT   ");  // trailing blanks are not part of the name
  write_list(f.units, 12, "new");
  // The unit is still open at this point, so the text can only be there because each record is
  // flushed.
  EXPECT_EQ(f.folder.read("BRV/OUT_EX1.TXT"), " new\n");  // complete as soon as written
  // Reopening the unit on another file closes the first.
  f.units.open_output(12, "BRV\\OTHER.TXT");
  write_list(f.units, 12, "other");
  EXPECT_EQ(f.folder.read("BRV/OUT_EX1.TXT"), " new\n");
  EXPECT_EQ(f.folder.read("BRV/OTHER.TXT"), " other\n");
  try {
    f.units.open_output(13, "NOFOLDER\\Vi_EX1.TXT");
    ADD_FAILURE() << "opened a file in a missing folder";
  } catch (const FatalError& e) {
    EXPECT_EQ(e.kind(), FatalError::Kind::input_abort);
    // The message carries the host spelling, with a forward slash, although the name was given
    // with a backslash.
    EXPECT_NE(std::string(e.what()).find("NOFOLDER/Vi_EX1.TXT"), std::string::npos) << e.what();
  }
  EXPECT_FALSE(f.folder.exists("NOFOLDER"));
}

TEST(Units, InputNamesMatchAnotherLetterCaseWhenTheMatchIsUnique) {
  Fixture f;
  f.folder.write("input/brv_ab _in.txt", "7\n");
  f.folder.write("Twice/data.txt", "1\n");
  // This needs a file system that tells letter cases apart; otherwise the two names would be one
  // file and the ambiguous case below would find a match.
  f.folder.write("Twice/DATA.TXT", "2\n");
  struct Case {
    std::string name;
    bool found;
  };
  const std::vector<Case> cases = {
      {"INPUT\\BRV_AB _IN.TXT", true},  // every component in another case
      {"input\\brv_ab _in.txt", true},  // exact
      {"INPUT\\BRV_AB_IN.TXT", false},  // a different name
      {"twice\\Data.txt", false},       // two candidates: none is taken
  };
  // Each pass reopens unit 2, which drops the records and position of the previous case. A name
  // without a match does not throw: it reads as an empty file.
  for (const Case& c : cases) {
    f.units.open_input(2, c.name);
    int i = 0;
    EXPECT_EQ(read_list_or_eof(f.units, 2, i), c.found ? ReadStatus::ok : ReadStatus::end_of_file) << c.name;
    if (c.found) {
      EXPECT_EQ(i, 7);
    }
  }
  EXPECT_EQ(host_file_name("INPUT\\BRV_EX1_IN.TXT  "), "INPUT/BRV_EX1_IN.TXT");
}

// The child ends at the division, before the Units destructor can close the file. The parent then
// reads the file, so both records must have reached it through the flush in write_record.
TEST(UnitsDeathTest, ATrapLeavesEveryOutputFileComplete) {
  // The child is forked, so it writes into this test's folder (traps stay armed across a fork).
  ::testing::FLAGS_gtest_death_test_style = "fast";
  brevanto::testing::TempFolder folder;
  const auto run = [&] {
    std::istringstream in;
    std::ostringstream out;
    Units units(in, out, folder.path());
    units.open_output(12, "OUT.TXT");
    write_list(units, 12, "first record");
    write_fixed(units, 12, "(F6.2)", 1.5);
    // Being volatile, the operands force the division to happen at run time instead of being
    // folded or dropped by the compiler.
    volatile double zero = 0.0;
    volatile double r = 1.0 / zero;
    (void)r;
  };
  EXPECT_EXIT(run(), ::testing::ExitedWithCode(platform::kTrapExitStatus), "division by zero");
  ::testing::FLAGS_gtest_death_test_style = "threadsafe";
  EXPECT_EQ(folder.read("OUT.TXT"), " first record\n  1.50\n");
}

TEST(PlainNames, OnlyPlainNamesBecomePartsOfFileNames) {
  struct Case {
    std::string value;
    bool plain;
  };
  // Only trailing blanks count as padding, so "AB " is plain while " AB" and "A B" are not. Two
  // dots are refused only as the whole value, which leaves "x..y" plain.
  const std::vector<Case> cases = {
      {"EX1", true},  {"AB ", true},   {"a-b_c.TXT", true}, {"x..y", true}, {"", false},    {"   ", false},
      {".", false},   {"..", false},   {"../", false},      {"a/b", false}, {"a\\b", false}, {"A B", false},
      {" AB", false}, {"a\tb", false}, {"ab\x01", false},   {"a:b", false}, {"*", false},
  };
  for (const Case& c : cases) EXPECT_EQ(is_plain_name(c.value), c.plain) << '"' << c.value << '"';

  Fixture f;
  EXPECT_NO_THROW(require_plain_name(f.units, "EX1", "case identifier"));
  try {
    require_plain_name(f.units, "../", "case identifier");
    ADD_FAILURE() << "accepted ../";
  } catch (const FatalError& e) {
    EXPECT_EQ(e.kind(), FatalError::Kind::fatal_path);
  }
  // The console line is written before the throw, so it is there although the call never returned
  // normally.
  EXPECT_EQ(f.out.str(), " case identifier \"../\" cannot be used in a file name\n");
}

TEST(ElapsedClock, NeverRunsBackwards) {
  const double a = platform::monotonic_seconds();
  const double b = platform::monotonic_seconds();
  // Equality is allowed because two calls in a row may fall within one tick of the clock.
  EXPECT_GE(b, a);
}

}  // namespace
}  // namespace brevanto::textio
