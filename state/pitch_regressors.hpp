// PitchRegressors: the regressor vector of the dynamic-pitch regression at
// the attitude evaluated last.
//
// pitch_terms(e), e = 1..44, is rewritten by compute_dynamic_pitch_angle at
// the start of every call; entry 39 (the transom factor over the band Froude
// number squared) is set again before each band it evaluates, so after a call
// it holds the value of the last band evaluated.  Entries that stand for no
// hull quantity are zero on every call.  Dimensionless, except entry 41
// (leeway, rad).
#pragma once

#include "numerics/index_array.hpp"

namespace brevanto {

struct PitchRegressors {
  RangeArray<double, 1, 44> pitch_terms{};
};

}  // namespace brevanto
