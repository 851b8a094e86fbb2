// ResistanceRegressors: the regressor vector of the residuary-resistance
// regression at the attitude and speed evaluated last.
//
// resist_terms(e), e = 1..37, is rewritten by compute_residuary_resistance at
// the start of every call; entries 29, 36 and 37 (transom factor over the band
// Froude number squared, appendage wave area over the band's reference area,
// and its keel-chord form) are set again before each band, so after a call
// they hold the values of the last band evaluated.  Entries 14, 21, 25 and 34
// stand for no hull quantity and are zero on every call.
#pragma once

#include "numerics/index_array.hpp"

namespace brevanto {

struct ResistanceRegressors {
  RangeArray<double, 1, 37> resist_terms{};
};

}  // namespace brevanto
