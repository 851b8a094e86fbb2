/*
 * Drives the program's start-up and its two endings with scripted console input, and checks the
 * console text, the files written and the kind of FatalError thrown. Every run gets a fresh Frame,
 * whose string streams act as the console and whose temporary folder is the working folder. Full
 * runs end early, on a missing case file, a refused identifier or exhausted input, so no hull data
 * is needed.
 */
#include "run/program_frame.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "testing/temp_folder.hpp"
#include "textio/fatal_error.hpp"
#include "textio/free_form.hpp"

namespace brevanto {
namespace {

const char* const kBanner =
    " *********************************************\n"
    " *             Brevanto 2.5                  *\n"
    " *********************************************\n"
    "\n"
    " type 3 characters ### and press ENTER\n"
    " input file INPUT/BRV_###_in.TXT will be used\n";

struct Frame {
  explicit Frame(const std::string& answers) : in(answers) {}
  brevanto::testing::TempFolder folder;
  std::istringstream in;
  std::ostringstream out;
  // Must stay below folder, in and out: members initialise in declaration order, and this one is
  // built from all three.
  textio::Units units{in, out, folder.path()};
  // The run state holds megabytes of tables: on the heap, as in main().
  std::unique_ptr<RunState> owned = std::make_unique<RunState>();
  RunState& state = *owned;
};

TEST(ProgramFrame, BannerThenTheCaseFileOfTheTypedIdentifier) {
  // No case file exists, so the run sequence stops on the fatal path right
  // after opening it; the name it opened shows how the identifier was taken.
  struct Case {
    std::string typed;
    std::string case_file;
  };
  const std::vector<Case> cases = {
      {"EX1", "unit 2, file INPUT/BRV_EX1_IN.TXT"},
      {"AB", "unit 2, file INPUT/BRV_AB _IN.TXT"},  // padded with a blank, kept in the name
      {"ABCD", "unit 2, file INPUT/BRV_ABC_IN.TXT"},
  };
  for (const Case& c : cases) {
    Frame f(c.typed + "\n");
    // Cleared first, so that the checks after the run show that run_main_program itself sets both
    // constants.
    f.state.setup.constants.eps = 0.0;
    f.state.setup.constants.gravity = 0.0;
    try {
      run_main_program(f.state, f.units);
      ADD_FAILURE() << "no case file, yet no fatal path";
    } catch (const FatalError& e) {
      EXPECT_EQ(e.kind(), FatalError::Kind::fatal_path) << e.what();
    }
    // Only the leading part is compared, since the failing run may print more after the banner.
    EXPECT_EQ(f.out.str().substr(0, std::string(kBanner).size()), kBanner) << c.typed;
    EXPECT_EQ(f.units.describe(2), c.case_file) << c.typed;
    // Exact comparison works because a power of two has an exact double value.
    EXPECT_EQ(f.state.setup.constants.eps, 8.881784197001252e-16);  // 2^-50
    EXPECT_EQ(f.state.setup.constants.gravity, 9.8055);
  }
}

TEST(ProgramFrame, TheRegularEndWaitsForOneLine) {
  // The blank first line answers the wait; the second must still be in the stream afterwards,
  // which shows that just one line was consumed.
  Frame f("\nnot read\n");
  end_regularly(f.units);
  EXPECT_EQ(f.out.str(), " press Enter to quit\n");
  std::string rest;
  std::getline(f.in, rest);
  EXPECT_EQ(rest, "not read");
}

TEST(ProgramFrame, ABadCaseIdentifierTakesTheFatalPathBeforeTheReportIsOpen) {
  // The first line is the identifier; the blank one answers the wait for Enter inside
  // take_fatal_path.
  Frame f("a:b\n\n");
  try {
    run_main_program(f.state, f.units);
    ADD_FAILURE() << "accepted a:b";
  } catch (const FatalError& e) {
    EXPECT_EQ(e.kind(), FatalError::Kind::fatal_path);
    take_fatal_path(f.units);
  }
  EXPECT_EQ(f.out.str(), std::string(kBanner) + " case identifier \"a:b\" cannot be used in a file name\n"
                                                "\n"
                                                " fatal error occured, execution terminated\n"
                                                " press Enter to quit\n");
  EXPECT_EQ(f.folder.read("fort.12"), " Error, execution terminated\n");
}

TEST(ProgramFrame, TheFatalPathWritesOnTheReportOnceItIsOpen) {
  Frame f("");
  // Writing a placeholder file makes the BRV folder exist before the report is opened in it.
  f.folder.write("BRV/.keep", "");
  f.units.open_output(kReportUnit, "BRV\\OUT_EX1.TXT");
  textio::write_list(f.units, kReportUnit, "header");
  take_fatal_path(f.units);  // the console input is exhausted: the wait ends at once
  EXPECT_EQ(f.folder.read("BRV/OUT_EX1.TXT"), " header\n Error, execution terminated\n");
  EXPECT_FALSE(f.folder.exists("fort.12"));
}

TEST(ProgramFrame, TheEndOfConsoleInputBeforeTheIdentifierIsAnInputError) {
  Frame f("");
  try {
    run_main_program(f.state, f.units);
    ADD_FAILURE() << "no error";
  } catch (const FatalError& e) {
    EXPECT_EQ(e.kind(), FatalError::Kind::input_abort);
    EXPECT_NE(std::string(e.what()).find("console input"), std::string::npos);
  }
}

}  // namespace
}  // namespace brevanto
