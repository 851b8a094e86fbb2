/*
 * Both readers walk the text once from left to right, refuse it at the first character that does
 * not fit, and store the output only just before returning true. parse_integer builds the number
 * itself in a wider type. parse_real copies the checked characters into a local buffer while
 * tracking the decimal magnitude. That magnitude settles extreme values and later tells overflow
 * from underflow; the remaining values go through std::from_chars.
 */
#include "textio/numbers.hpp"

#include <bit>
#include <charconv>
#include <climits>
#include <cstdint>
#include <system_error>

#include "textio/fp_env.hpp"

namespace brevanto::textio {

namespace {
bool is_digit(char c) { return c >= '0' && c <= '9'; }
}  // namespace

bool parse_integer(std::string_view text, int& value) {
  std::size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  if (i == text.size()) return false;
  long long v = 0;
  for (; i < text.size(); ++i) {
    if (!is_digit(text[i])) return false;
    v = v * 10 + (text[i] - '0');
    // The limit is one above INT_MAX so that the digits of INT_MIN pass. Testing after every digit
    // keeps v below 2.2e10, so long long cannot overflow however many digits follow.
    if (v > static_cast<long long>(INT_MAX) + 1) return false;
  }
  if (negative) v = -v;
  // 2147483648 gets through the loop: with a minus sign it is INT_MIN and accepted, without one it
  // is refused here.
  if (v < INT_MIN || v > INT_MAX) return false;
  value = static_cast<int>(v);
  return true;
}

bool parse_real(std::string_view text, double& value) {
  // Check the grammar and copy the value in the form from_chars takes:
  // no leading '+', exponent letter 'e'.
  char buffer[512];
  std::size_t n = 0;
  std::size_t i = 0;
  // Each character of text adds at most one to the buffer, so this single test bounds every later
  // write.
  if (text.size() >= sizeof buffer) return false;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  if (negative) buffer[n++] = '-';
  int digits = 0;
  bool nonzero = false;
  // "12.5" gives 2, and "0.0012" gives -2: the zero before the point does not count, and the two
  // after it each subtract one.
  long lead_exponent = 0;  // 10^(lead - 1) <= |mantissa| < 10^lead
  bool seen_point = false;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (is_digit(c)) {
      ++digits;
      if (!seen_point) {
        if (nonzero || c != '0') {
          nonzero = true;
          ++lead_exponent;
        }
      } else if (!nonzero) {
        if (c == '0') {
          --lead_exponent;
        } else {
          nonzero = true;
        }
      }
      buffer[n++] = c;
    } else if (c == '.' && !seen_point) {
      seen_point = true;
      buffer[n++] = c;
    } else {
      break;
    }
  }
  if (digits == 0) return false;
  long exponent = 0;
  if (i < text.size()) {
    const char c = text[i];
    if (c != 'e' && c != 'E' && c != 'd' && c != 'D') return false;
    buffer[n++] = 'e';
    ++i;
    bool exp_negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
      exp_negative = text[i] == '-';
      buffer[n++] = text[i++];
    }
    if (i == text.size()) return false;
    for (; i < text.size(); ++i) {
      if (!is_digit(text[i])) return false;
      buffer[n++] = text[i];
      // Growth stops once the exponent has six digits, which prevents overflow. The mantissa has
      // fewer than 512 characters, so it cannot bring such an exponent back into range.
      if (exponent < 100000) exponent = exponent * 10 + (text[i] - '0');
    }
    if (exp_negative) exponent = -exponent;
  }
  // A zero mantissa has no magnitude, so it is settled before lead is used; "0E999" is therefore
  // zero and not an overflow.
  if (!nonzero) {
    value = negative ? -0.0 : 0.0;
    return true;
  }
  // Magnitude class of the value: 10^(lead - 1) <= |x| < 10^lead.
  const long lead = lead_exponent + exponent;
  // DBL_MAX has lead 309 and the smallest subnormal -323, so both cutoffs leave a margin and
  // borderline values are decided by the conversion.
  if (lead > 310) return false;  // far beyond the double range
  if (lead < -330) {             // far below the subnormal range
    value = 0.0;
    return true;
  }
  double parsed = 0.0;
  std::from_chars_result result{};
  {
    platform::QuietFloatingPoint quiet;
    result = std::from_chars(buffer, buffer + n, parsed, std::chars_format::general);
  }
  if (result.ptr != buffer + n) return false;
  // from_chars reports overflow and underflow with the same code and leaves parsed untouched, so
  // the sign of lead tells them apart.
  if (result.ec == std::errc::result_out_of_range) {
    if (lead > 0) return false;  // overflow
    value = 0.0;                 // underflow
    return true;
  }
  if (result.ec != std::errc()) return false;
  const std::uint64_t bits = std::bit_cast<std::uint64_t>(parsed);
  if ((bits & 0x7ff0000000000000ULL) == 0x7ff0000000000000ULL) return false;  // infinite
  if ((bits & 0x7ff0000000000000ULL) == 0) parsed = 0.0;                      // subnormal
  value = parsed;
  return true;
}

}  // namespace brevanto::textio
