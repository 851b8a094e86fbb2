// Foil-section range check of the keel and the rudder.
//
// The section drag and lift-slope fits are tabulated for a limited range of
// thickness ratios per section family, and the foil models take sweep angles
// up to 60 degrees.  check_foil_section_range warns on both and never stops
// the run:
//  - thickness ratio outside the family's range (63: [0.10, 0.17],
//    64: [0.09, 0.16], 0: [0.10, 0.17], limits inside; any other code is not
//    checked): the warning goes to the console as two lines and to unit 11
//    (the side file fort.11) as an empty record and one 92-character record;
//    result thickness_outside;
//  - |sweep_deg| > 60: two console lines, sweep_deg limited to -60 or 60;
//    result sweep_reduced (which replaces thickness_outside when both apply).
#pragma once

#include "textio/units.hpp"

namespace brevanto {

inline constexpr int kFoilWarningUnit = 11;

enum class [[nodiscard]] FoilRangeResult : int {
  inside = 0,
  thickness_outside = 2,
  sweep_reduced = 3,
};

FoilRangeResult check_foil_section_range(textio::Units& units, int section_family, double thickness_ratio,
                                         double& sweep_deg);

}  // namespace brevanto
