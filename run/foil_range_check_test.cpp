/*
 * Runs check_foil_section_range over a table of families, ratios and sweep angles, and compares
 * the result code, the sweep left behind, the console text and the side file. Each case gets its
 * own folder and streams, so no output carries over to the next.
 */
#include "run/foil_range_check.hpp"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "testing/temp_folder.hpp"

namespace brevanto {
namespace {

// The blank before the first line end is the last character of the message's first half.
const char* kThicknessConsole =
    " Warning: Lift and drag coefficients of foil \n"
    " section extrapolated outside of thickness-range\n";
const char* kThicknessSideFile =
    "\n"
    " Warning: Lift and drag coefficients of foil section extrapolated outside of thickness-range\n";
const char* kSweepConsole =
    " Warning: Sweep angle of foil more than 60 deg.\n"
    " angle reduced to 60 deg.\n";

TEST(FoilSectionRange, ThicknessBySectionFamilyAndSweepLimit) {
  struct Case {
    int family;
    double tc;
    double sweep;
    FoilRangeResult result;
    bool thickness_warning;
    double sweep_after;
  };
  // The ratios 0.165 and 0.095 lie outside the range of the family tested but inside that of the
  // other (64 and 63), so swapped limits would fail.
  const Case cases[] = {
      {64, 0.09, 10.0, FoilRangeResult::inside, false, 10.0},  // limits are inside the range
      {64, 0.16, 10.0, FoilRangeResult::inside, false, 10.0},
      {64, 0.165, 10.0, FoilRangeResult::thickness_outside, true, 10.0},
      {63, 0.095, 0.0, FoilRangeResult::thickness_outside, true, 0.0},
      {63, 0.17, -60.0, FoilRangeResult::inside, false, -60.0},
      {0, 0.171, 0.0, FoilRangeResult::thickness_outside, true, 0.0},
      {0, 0.10, 75.0, FoilRangeResult::sweep_reduced, false, 60.0},
      {65, 0.50, -75.0, FoilRangeResult::sweep_reduced, false, -60.0},  // unknown family: no thickness check
      {64, 0.20, 61.0, FoilRangeResult::sweep_reduced, true, 60.0},    // both: sweep code wins
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(::testing::Message() << "family " << k.family << " t/c " << k.tc << " sweep " << k.sweep);
    const testing::TempFolder folder;
    std::istringstream in;
    std::ostringstream out;
    double sweep = k.sweep;
    {
      // units is destroyed at the end of this block, before the output is read back.
      textio::Units units(in, out, folder.path());
      EXPECT_EQ(check_foil_section_range(units, k.family, k.tc, sweep), k.result);
    }
    EXPECT_EQ(sweep, k.sweep_after);

    const bool thick = k.thickness_warning;
    const bool swept = k.sweep_after != k.sweep;
    EXPECT_EQ(out.str(), std::string(thick ? kThicknessConsole : "") + (swept ? kSweepConsole : ""));
    // A side file that does not exist counts as empty.
    EXPECT_EQ(folder.exists("fort.11") ? folder.read("fort.11") : "", thick ? kThicknessSideFile : "");
  }
}

}  // namespace
}  // namespace brevanto
