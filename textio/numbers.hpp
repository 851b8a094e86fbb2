// Strict conversion of the text of one value to a number.
//
// parse_integer: an optional sign and one or more digits, nothing else; false
// when the text is anything else or beyond the int range.
// parse_real: an optional sign, digits with an optional decimal point (at
// least one digit before or after it), and an optional exponent: E, e, D or d,
// an optional sign and one or more digits.  False for anything else (NaN,
// infinity, hexadecimal forms, embedded blanks) and for a value beyond the
// double range; a value below the normal range gives 0 (the arithmetic flushes
// such values to zero anyway).  Neither raises a floating-point exception.
// On false the output is unchanged.
#pragma once

#include <string_view>

namespace brevanto::textio {

[[nodiscard]] bool parse_integer(std::string_view text, int& value);
[[nodiscard]] bool parse_real(std::string_view text, double& value);

}  // namespace brevanto::textio
