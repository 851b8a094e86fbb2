#include "run/item_lines.hpp"

#include <string>

#include "textio/fatal_error.hpp"

namespace brevanto {

int leading_value_count(std::string_view record) {
  int count = 0;
  std::size_t i = 0;
  const std::size_t n = record.size();
  auto is_blank = [](char c) { return c == ' ' || c == '\t'; };
  while (true) {
    while (i < n && is_blank(record[i])) ++i;
    if (i >= n || record[i] == '/' || record[i] == ',') return count;
    if (record[i] == '\'' || record[i] == '"') {
      // A delimited text; a doubled delimiter stands for one.
      const char delim = record[i++];
      while (i < n) {
        if (record[i] == delim) {
          if (i + 1 < n && record[i + 1] == delim) {
            i += 2;
            continue;
          }
          ++i;
          break;
        }
        ++i;
      }
    } else {
      // A repeat count: r*value stands for r values, r* alone for r null values.
      std::size_t digits_end = i;
      while (digits_end < n && record[digits_end] >= '0' && record[digits_end] <= '9') ++digits_end;
      if (digits_end > i && digits_end < n && record[digits_end] == '*') {
        const std::size_t after = digits_end + 1;
        if (after >= n || is_blank(record[after]) || record[after] == ',' || record[after] == '/') return count;
        const std::string_view digits = record.substr(i, digits_end - i);
        const int repeat = digits.size() > 6 ? 1000000 : std::stoi(std::string(digits));
        count += repeat - 1;
        i = after;
      }
      while (i < n && !is_blank(record[i]) && record[i] != ',' && record[i] != '/') ++i;
    }
    ++count;
    // One separator: blanks, or a comma with blanks around it.
    while (i < n && is_blank(record[i])) ++i;
    if (i < n && record[i] == ',') ++i;
  }
}

void ItemLineReader::require_values(std::string_view what, int count) {
  std::string_view record;
  if (!units_.read_record(unit_, record)) {
    // Let the record layer report the end of the file in its usual words.
    units_.backspace(unit_);
    return;
  }
  const long line = units_.record_number(unit_);
  if (leading_value_count(record) < count) {
    refuse(line, what, count == 1 ? "holds no value" : "must hold " + std::to_string(count) + " values");
  }
  units_.backspace(unit_);
}

}  // namespace brevanto
