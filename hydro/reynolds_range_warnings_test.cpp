/*
 * Checks the exact console text of the Reynolds-number warnings. Each table row gives section
 * codes, chords and a Reynolds number per metre; console_of turns them into keel and rudder
 * blocks, runs the check on in-memory streams and returns what was printed. Comparing whole
 * strings pins the wording, the number layout and the order of the groups together.
 */
#include "hydro/reynolds_range_warnings.hpp"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace brevanto {
namespace {

struct Foils {
  int kstype;
  int rstype;
  double keel_root;  // chord, m
  double keel_tip;
  double rudder_wl;
  double rudder_tip;
};

std::string console_of(const Foils& f, double re_m) {
  KeelData keel;
  keel.KSTYPE = f.kstype;
  keel.RSTYPE = f.rstype;
  // The other stations get the mean chord, so reading a station other than 1 or 8 would give a
  // different number whenever root and tip differ.
  keel.keel_chord.fill(0.5 * (f.keel_root + f.keel_tip));
  keel.keel_chord[1] = f.keel_root;
  keel.keel_chord[8] = f.keel_tip;
  RudderData rudder;
  rudder.rudder_chord_wl = f.rudder_wl;
  rudder.rudder_chord_tip = f.rudder_tip;
  std::istringstream in;
  std::ostringstream out;
  textio::Units units(in, out);
  warn_reynolds_range(units, keel, rudder, re_m);
  return out.str();
}

// The leading blank belongs to the expected record: free-form output starts each line with one.
const char* const kExtrapolation = " extrapolation outside of tabulated drag-values\n";

TEST(ReynoldsRangeWarnings, ConsoleRecordsInFamilyOrder) {
  struct Case {
    const char* what;
    Foils foils;
    double re_m;
    std::string expected;
  };
  // The second row, for example, gives 5e7 * 2.0 = 1e8 at the root, above 7e7, and 5e7 * 0.003 =
  // 1.5e5 at the tip, below 1.6e5, hence two keel groups. Its rudder sees 5e7 * 0.3 = 1.5e7 and
  // stays silent. In the rows at the limits re_m is 1, so the chords are the Reynolds numbers
  // themselves and show that equality does not warn.
  const Case cases[] = {
      {"keel 63 and rudder 0 both too low: the code-0 rudder comes first",
       {63, 0, 1.0, 1.0, 0.8, 0.6},
       1e5,
       std::string(" Warning: Reynols-number rudder less than 1.2*10^5\n") + kExtrapolation + " RE = 0.700E+5\n" +
           " Warning: Reynols-number keel less than 1.6*10^5\n" + kExtrapolation + " RE = 0.100E+6\n"},
      {"long root and short tip: both keel groups, upper first",
       {64, 64, 2.0, 0.003, 0.4, 0.2},
       5e7,
       std::string(" Warning: Reynols-number keel greater than 7*10^7\n") + kExtrapolation + " RE = 0.100E+9\n" +
           " Warning: Reynols-number keel less than 1.6*10^5\n" + kExtrapolation + " RE = 0.150E+6\n"},
      {"rudder of code 64 too fast at the mean of its chords",
       {0, 64, 0.5, 0.5, 0.9, 0.6},
       1e8,
       std::string(" Warning: Reynols-number rudder greater than 7*10^7\n") + kExtrapolation + " RE = 0.750E+8\n"},
      {"keel 64 and rudder 63 too low: the code-63 rudder comes first",
       {64, 63, 0.2, 0.1, 0.1, 0.1},
       1e6,
       std::string(" Warning: Reynols-number rudder less than 1.6*10^5\n") + kExtrapolation + " RE = 0.100E+6\n" +
           " Warning: Reynols-number keel less than 1.6*10^5\n" + kExtrapolation + " RE = 0.100E+6\n"},
      {"code-0 keel too low and rudder too fast",
       {0, 0, 0.1, 0.05, 40.0, 40.0},
       2e6,
       std::string(" Warning: Reynols-number keel less than 1.2*10^5\n") + kExtrapolation + " RE = 0.100E+6\n" +
           " Warning: Reynols-number rudder greater than 7*10^7\n" + kExtrapolation + " RE = 0.800E+8\n"},
      {"exactly at the limits nothing is printed", {0, 63, 7e7, 1.2e5, 1.6e5, 1.6e5}, 1.0, ""},
      {"exactly at the limits of codes 63 and 64", {64, 63, 7e7, 1.6e5, 7e7, 7e7}, 1.0, ""},
      {"inside the range nothing is printed", {63, 0, 1.2, 0.7, 0.4, 0.25}, 8e5, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(console_of(c.foils, c.re_m), c.expected) << c.what;
  }
}

}  // namespace
}  // namespace brevanto
