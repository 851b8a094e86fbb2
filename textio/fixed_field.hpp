// Fixed-field (formatted) reading and writing with a layout in descriptor
// notation, such as "(A22,F7.1,A8)" or "(4F10.6,TR3,A31,I3)".
//
// Layout descriptors (case-insensitive, separated by commas):
//   A      a text in full (write); the item's length (read)
//   Aw     write: a text right-justified in w columns, a longer one cut to its
//          first w characters; read: the next w characters (a short record
//          is padded with blanks); an item shorter than w takes the rightmost
//          characters, a longer one is padded with blanks
//   Iw     an int right-justified in w columns
//   Fw.d   a double rounded to d decimals, right-justified in w columns; with
//          d = 0 the whole number and a decimal point ("  35."); a 0 before
//          the point only when the field has room for it (and never when
//          it is the only digit); a value that rounds to zero has no sign
//   Ew.d, Ew.dEe  a double as 0.ddddE+ee (d digits after the point, e exponent
//          digits, 2 by default), the 0 before the point only when there is room
//   Gw.d, Gw.dEe  fixed notation with d significant digits and e + 2 trailing
//          blanks (4 without Ee) when 0.1 <= |x| < 10^d, else (zero
//          included) as Ew.dEe
//   SP / SS  positive numbers and zero carry / do not carry a plus sign from
//          here on
//   Tn     the next field starts at column n;  TRn, nX: n columns to the right;
//   TLn    n columns to the left
//   'text' or "text"  a literal text (a doubled delimiter stands for one)
//   /      ends the record and starts the next one
//   r before a descriptor or a parenthesised group repeats it r times.
// A number that does not fit its field is written as w asterisks.
//
// Writing: the record is exactly what the layout makes (no leading blank).
// Writing stops at the first data descriptor for which no item is left (so
// "(8F13.4)" with four values writes four fields); a layout with no items
// writes one record of its leading literals and positionings (an empty
// record when there are none).  When items remain at the end of the layout,
// a new record starts and the layout is taken again from its last top-level
// parenthesised group (or from its beginning).  An item whose kind does not
// suit its descriptor (a text for F, a double for I) ends the run
// (FatalError::input_abort naming the layout): it is a fault of the caller.
//
// Reading: starts at the next record; Aw as above; Iw, Fw.d, Ew.d, Gw.d read
// w characters as a number, blanks ignored, an all-blank field is 0; a
// number without a decimal point takes its last d digits as decimals
// (1250 in F10.3 is 1.25); Tn, TRn, nX, TLn position within the record; /
// moves to the next record; after the last descriptor the rest of the record
// is skipped.  The end-of-file and input-error conditions are those of a
// free-form read (free_form.hpp); an input error names the field's columns
// and quotes the field as quote_found does:
//   input error: console input, line 1: expected a number in columns 1-5,
//   found "   ab"
//
// A malformed layout ends the run (FatalError::input_abort naming it).
#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "textio/items.hpp"
#include "textio/units.hpp"

namespace brevanto::textio {

struct FieldEdit {
  enum class Kind {
    text,        // A / Aw (w = 0: in full)
    integer,     // Iw
    fixed,       // Fw.d
    exponent,    // Ew.dEe
    general,     // Gw.dEe
    plus_on,     // SP
    plus_off,    // SS
    tab_to,      // Tn
    tab_right,   // TRn, nX
    tab_left,    // TLn
    new_record,  // /
    literal      // 'text'
  };
  Kind kind = Kind::text;
  int w = 0;
  int d = 0;
  int e = 0;  // exponent digits; 0: the default form
  std::string literal;
};

class Layout {
 public:
  explicit Layout(std::string_view text);
  [[nodiscard]] const std::string& text() const { return text_; }
  [[nodiscard]] const std::vector<FieldEdit>& edits() const { return edits_; }
  // Where the layout is taken again when items remain at its end.
  [[nodiscard]] std::size_t reversion_point() const { return reversion_; }

 private:
  std::string text_;
  std::vector<FieldEdit> edits_;  // groups and repeat counts expanded
  std::size_t reversion_ = 0;
};

// The statement with its items already gathered.
std::string format_fixed_items(const Layout& layout, std::span<const WriteItem> items);
void write_fixed_items(Units& units, int unit, const Layout& layout, std::span<const WriteItem> items);
[[nodiscard]] ReadStatus read_fixed_items(Units& units, int unit, ReadMode mode, const Layout& layout,
                                          std::span<const ReadItem> items);

// The records one write makes, each ending with a line feed.
template <class... Items>
std::string format_fixed(std::string_view layout, const Items&... items) {
  const std::array<WriteItem, sizeof...(Items)> list{WriteItem(items)...};
  return format_fixed_items(Layout(layout), list);
}

template <class... Items>
void write_fixed(Units& units, int unit, std::string_view layout, const Items&... items) {
  const std::array<WriteItem, sizeof...(Items)> list{WriteItem(items)...};
  write_fixed_items(units, unit, units.layout(layout), list);
}

template <class... Items>
void read_fixed(Units& units, int unit, std::string_view layout, Items&&... items) {
  const std::array<ReadItem, sizeof...(Items)> list{ReadItem(items)...};
  (void)read_fixed_items(units, unit, ReadMode::abort, units.layout(layout), list);
}

template <class... Items>
[[nodiscard]] ReadStatus read_fixed_status(Units& units, int unit, std::string_view layout, Items&&... items) {
  const std::array<ReadItem, sizeof...(Items)> list{ReadItem(items)...};
  return read_fixed_items(units, unit, ReadMode::status, units.layout(layout), list);
}

template <class... Items>
[[nodiscard]] ReadStatus read_fixed_or_eof(Units& units, int unit, std::string_view layout, Items&&... items) {
  const std::array<ReadItem, sizeof...(Items)> list{ReadItem(items)...};
  return read_fixed_items(units, unit, ReadMode::end_branch, units.layout(layout), list);
}

}  // namespace brevanto::textio
