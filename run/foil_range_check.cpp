/*
 * Runs two checks in turn on one shared result variable: thickness limits picked by family, then
 * sweep. The sweep check comes second, so its code is the one returned when both fire.
 */
#include "run/foil_range_check.hpp"

#include <cmath>

#include "textio/fixed_field.hpp"
#include "textio/free_form.hpp"

namespace brevanto {

FoilRangeResult check_foil_section_range(textio::Units& units, int section_family, double thickness_ratio,
                                         double& sweep_deg) {
  FoilRangeResult result = FoilRangeResult::inside;

  bool checked = true;
  double lower = 0.0;
  double upper = 0.0;
  switch (section_family) {
    case 63:
    case 0:
      lower = 0.10;
      upper = 0.17;
      break;
    case 64:
      lower = 0.09;
      upper = 0.16;
      break;
    default:
      checked = false;
      break;
  }
  // Strict comparisons accept a ratio equal to a limit; a NaN ratio also draws no warning, since
  // both comparisons are false.
  if (checked && (thickness_ratio > upper || thickness_ratio < lower)) {
    static constexpr const char* kFirst = "Warning: Lift and drag coefficients of foil ";
    static constexpr const char* kSecond = "section extrapolated outside of thickness-range";
    textio::write_list(units, textio::kConsoleOutput, kFirst, kSecond);
    // kFirst has 44 characters, so A45 sets one blank before it; kSecond fills A47 exactly.
    textio::write_fixed(units, kFoilWarningUnit, "(/,A45,A47)", kFirst, kSecond);
    result = FoilRangeResult::thickness_outside;
  }

  if (std::fabs(sweep_deg) > 60.0) {
    textio::write_list(units, textio::kConsoleOutput, "Warning: Sweep angle of foil more than 60 deg.");
    textio::write_list(units, textio::kConsoleOutput, "angle reduced to 60 deg.");
    sweep_deg = sweep_deg < 0.0 ? -60.0 : 60.0;
    result = FoilRangeResult::sweep_reduced;
  }
  return result;
}

}  // namespace brevanto
