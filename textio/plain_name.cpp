/*
 * The check accepts a fixed set of ASCII characters, whatever the locale, and the enforcing
 * function turns a refusal into one message, used for both the console line and the exception.
 * Both strip trailing blanks from their own copy of the view.
 */
#include "textio/plain_name.hpp"

#include <cstdio>
#include <string>

#include "textio/fatal_error.hpp"
#include "textio/free_form.hpp"

namespace brevanto::textio {

bool is_plain_name(std::string_view value) {
  while (!value.empty() && value.back() == ' ') value.remove_suffix(1);
  if (value.empty() || value == "." || value == "..") return false;
  for (char c : value) {
    const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
                    c == '-' || c == '.';
    if (!ok) return false;
  }
  return true;
}

void require_plain_name(Units& units, std::string_view value, std::string_view what) {
  if (is_plain_name(value)) return;
  while (!value.empty() && value.back() == ' ') value.remove_suffix(1);  // padding, not part of the name
  std::string shown;
  for (char c : value) {
    // Where char is signed, bytes above 127 would be negative and pass for control characters; a
    // real one such as byte 1 is shown as \x01.
    const auto u = static_cast<unsigned char>(c);
    if (u < 32 || u == 127) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", u);
      shown += hex;
    } else {
      shown += c;
    }
  }
  std::string line = std::string(what) + " \"" + shown + "\" cannot be used in a file name";
  write_list(units, kConsoleOutput, line);
  throw FatalError::fatal_path(line);
}

}  // namespace brevanto::textio
