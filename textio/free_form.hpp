// Free-form (list-directed) reading and writing.
//
// Reading, one statement:
//  - starts at the next record of the unit; values are separated by blanks,
//    a comma, or a comma with blanks around it; the end of a record ends a
//    value; blank records supply nothing and are passed over; once the last
//    item has its value the rest of that record is skipped;
//  - a statement with no items skips exactly one record;
//  - int items take an optional sign and digits; double items take an
//    optional sign, digits with an optional decimal point, and an optional
//    exponent with E or D (12, 12.5, .5, 1.2E3, 1.2D3); NaN, infinity,
//    hexadecimal forms and values beyond the double range are input errors;
//    a value below the normal range reads as 0;
//  - text items take a value in apostrophes or quotation marks (a doubled
//    delimiter stands for one) or an undelimited value ended by a blank, a
//    comma or a slash; the value is cut to the item's length or padded with
//    blanks;
//  - a slash ends the statement and leaves the remaining items unchanged;
//    an empty value between two commas leaves its item unchanged; r*value
//    stands for r copies of the value and r* for r empty values;
//  - conditions: read_list ends the run on an end of file or an input error
//    (FatalError::input_abort naming the condition, the unit, the file, the
//    line, what was expected and, for an input error, the value found, a
//    long one cut as quote_found does); read_list_status returns them;
//    read_list_or_eof returns an end of file and ends the run on an input
//    error.  Items not yet filled keep their previous values; after an
//    input error the next read starts with the record after the bad one.
//
// Writing, one statement:
//  - starts a new record; every record begins with one blank column;
//  - texts are written in full; adjacent texts have nothing between them; a
//    text after a number is preceded by one blank;
//  - an int takes 12 columns, right-justified;
//  - a double takes 24 columns: for 0.1 <= |x| < 1e15, rounded to 15
//    significant digits in fixed notation right-justified in 19 columns and
//    followed by 5 blanks ("   6.50000000000000     "); otherwise, zero
//    included, d.ddddddddddddddddE+ddd right-justified in 24 columns
//    ("  1.000000000000000E-002");
//  - a record holds at most 80 characters; an item that does not fit in the
//    rest of the record starts a new record (a text longer than a whole
//    record is continued on the next ones);
//  - a statement with no items writes an empty record.
#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>

#include "textio/items.hpp"
#include "textio/units.hpp"

namespace brevanto::textio {

inline constexpr int kRecordWidth = 80;

// The statement with its items already gathered.
[[nodiscard]] ReadStatus read_list_items(Units& units, int unit, ReadMode mode,
                                         std::span<const ReadItem> items);
void write_list_items(Units& units, int unit, std::span<const WriteItem> items);
// The records of one write statement, each ending with a line feed.
std::string format_list_items(std::span<const WriteItem> items);

// The conditions that end a read, shared with the fixed-field reader.
// end_of_file_text: "end of file: unit 2, file INPUT/X.TXT, after line 5"
// (or ", no line to read" before the first record).
// quote_found: the value an input error quotes, in quotation marks; one of
// more than kQuotedValueWidth characters is cut to its first
// kQuotedValueWidth, marked and followed by its length:
// "<the first 60>..." (65537 characters).  Characters are the record's
// bytes, as the columns of a fixed-field message count them.
// end_read: keeps `message` as the unit table's last read message, then ends
// the run with it (FatalError::input_abort) or returns `condition`, as `mode`
// asks for that condition.
inline constexpr std::size_t kQuotedValueWidth = 60;
std::string end_of_file_text(const Units& units, int unit);
std::string quote_found(std::string_view value);
[[nodiscard]] ReadStatus end_read(Units& units, ReadMode mode, ReadStatus condition, const std::string& message);

// Value k (from 0) of a record as a free-form read takes its values apart:
// separated by blanks or a comma, a slash ending the record; empty when the
// record holds fewer values.  For messages that quote a value as written.
std::string_view list_value_text(std::string_view record, int k);

// The 24-column free-form field of a double and the 12-column field of an int.
std::string format_list_real(double x);
std::string format_list_integer(int i);

template <class... Items>
void read_list(Units& units, int unit, Items&&... items) {
  const std::array<ReadItem, sizeof...(Items)> list{ReadItem(items)...};
  (void)read_list_items(units, unit, ReadMode::abort, list);
}

template <class... Items>
[[nodiscard]] ReadStatus read_list_status(Units& units, int unit, Items&&... items) {
  const std::array<ReadItem, sizeof...(Items)> list{ReadItem(items)...};
  return read_list_items(units, unit, ReadMode::status, list);
}

template <class... Items>
[[nodiscard]] ReadStatus read_list_or_eof(Units& units, int unit, Items&&... items) {
  const std::array<ReadItem, sizeof...(Items)> list{ReadItem(items)...};
  return read_list_items(units, unit, ReadMode::end_branch, list);
}

template <class... Items>
void write_list(Units& units, int unit, const Items&... items) {
  const std::array<WriteItem, sizeof...(Items)> list{WriteItem(items)...};
  write_list_items(units, unit, list);
}

template <class... Items>
std::string format_list(const Items&... items) {
  const std::array<WriteItem, sizeof...(Items)> list{WriteItem(items)...};
  return format_list_items(list);
}

}  // namespace brevanto::textio
