// Names that become parts of file names (the case identifier, the appendage
// file name) must be plain names.
//
// is_plain_name: true when the value, without its trailing blanks, is not
// empty, holds only letters, digits, '_', '-' and '.', and is not "." or "..".
// (Trailing blanks are padding: the 2-character case identifier "AB " is
// plain.)
// require_plain_name: when the value is not plain, writes a console line that
// names the value, e.g.
//   case identifier "../" cannot be used in a file name
// and throws FatalError::fatal_path; otherwise does nothing.
#pragma once

#include <string_view>

#include "textio/units.hpp"

namespace brevanto::textio {

[[nodiscard]] bool is_plain_name(std::string_view value);
void require_plain_name(Units& units, std::string_view value, std::string_view what);

}  // namespace brevanto::textio
