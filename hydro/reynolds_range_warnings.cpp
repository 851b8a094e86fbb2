/*
 * Compares the Reynolds numbers at the keel's root and tip chords and at the rudder's mean chord
 * with the limits for each foil's section code, and hands every breach to write_warning, which
 * prints it and lets the run continue.
 */
#include "hydro/reynolds_range_warnings.hpp"

#include "textio/fixed_field.hpp"
#include "textio/free_form.hpp"

namespace brevanto {

namespace {

constexpr double kUpperLimit = 7e7;

// One group of three records for a Reynolds number outside the fits.
void write_warning(textio::Units& units, const char* text, double re) {
  textio::write_list(units, textio::kConsoleOutput, text);
  textio::write_list(units, textio::kConsoleOutput, "extrapolation outside of tabulated drag-values");
  textio::write_fixed(units, textio::kConsoleOutput, "(A5,G9.3E1)", "RE =", re);
}

}  // namespace

void warn_reynolds_range(textio::Units& units, const KeelData& keel, const RudderData& rudder, double re_m) {
  const double re_keel_max = re_m * keel.keel_chord[1];
  const double re_keel_min = re_m * keel.keel_chord[8];
  const double re_rudder = re_m * (rudder.rudder_chord_wl + rudder.rudder_chord_tip) / 2.0;

  // Looping over codes rather than foils fixes the print order: with a code-63 keel and a code-0
  // rudder the rudder is reported first. A foil whose code is not in this list matches no pass and
  // is not checked.
  for (int code : {0, 63, 64}) {
    const bool code0 = code == 0;
    if (keel.KSTYPE == code) {
      if (re_keel_max > kUpperLimit) write_warning(units, "Warning: Reynols-number keel greater than 7*10^7", re_keel_max);
      // Independent of the test above, since root and tip chords differ: a strongly tapered keel
      // can breach both limits and print two groups.
      if (re_keel_min < (code0 ? 1.2e5 : 1.6e5)) {
        write_warning(units,
                      code0 ? "Warning: Reynols-number keel less than 1.2*10^5"
                            : "Warning: Reynols-number keel less than 1.6*10^5",
                      re_keel_min);
      }
    }
    if (keel.RSTYPE == code) {
      if (re_rudder > kUpperLimit) write_warning(units, "Warning: Reynols-number rudder greater than 7*10^7", re_rudder);
      if (re_rudder < (code0 ? 1.2e5 : 1.6e5)) {
        write_warning(units,
                      code0 ? "Warning: Reynols-number rudder less than 1.2*10^5"
                            : "Warning: Reynols-number rudder less than 1.6*10^5",
                      re_rudder);
      }
    }
  }
}

}  // namespace brevanto
