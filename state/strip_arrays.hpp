// Per-strip array types of the sail model, 31 strips numbered 1 at the head
// to 31 at the foot.
//   StripArray        one value per strip;
//   StripVector2/3    a direction per strip, kept as separate x, y (, z)
//                     arrays so that each component is contiguous over the
//                     strips;
//   StripSweepTerms   the six per-strip terms of the sweep correction of the
//                     strip lift: cos of the effective sweep angle, the blend
//                     K of the head and foot effects, sin(pi n), tan(pi n),
//                     the exponent q and 1 - n (n the chordwise position of
//                     the load centre).
#pragma once

#include "numerics/index_array.hpp"

namespace brevanto {

inline constexpr int kSailStrips = 31;
inline constexpr int kSailBoundaries = 32;

using StripArray = RangeArray<double, 1, kSailStrips>;

struct StripVector2 {
  StripArray x{};
  StripArray y{};
};

struct StripVector3 {
  StripArray x{};
  StripArray y{};
  StripArray z{};
};

struct StripSweepTerms {
  StripArray cos_lambda_e{};  // cos of the effective sweep angle
  StripArray blend_k{};       // K: blend of the head and foot effects
  StripArray sin_pi_n{};      // sin(pi n)
  StripArray tan_pi_n{};      // tan(pi n)
  StripArray exponent_q{};    // q
  StripArray one_minus_n{};   // 1 - n
};

}  // namespace brevanto
