// Reading input files whose values stand one item per line.
//
// ItemLineReader reads the lines of one unit in order.  read_item takes the
// first value(s) of the next line by the free-form rules of the record layer,
// but first makes sure that line holds them: a blank line, a line that starts
// with a slash or with a null value (a comma, or r* without a value), or one
// with fewer values than asked for, is refused with the console line
//   <file>, line <n>: <what> holds no value
// and FatalError::fatal_path, instead of taking the value from a later line.
// A file that ends, or a value that cannot be read as its type, ends the run
// through the record layer (FatalError::input_abort).
//
// refuse writes "<file>, line <n>: <what> <problem>" as one console line, or
// as two lines (the problem on the second) when that does not fit in one
// record, and throws FatalError::fatal_path.
//
// require_range refuses a value outside [lo, hi] with the problem
// "must lie between <lo> and <hi> <unit>": the physical range of an item,
// checked where it is read, so that no later arithmetic can overflow,
// divide by a value that flushes to zero or take the root of a negative
// value.
#pragma once

#include <string>
#include <string_view>

#include "textio/free_form.hpp"
#include "textio/input_refusal.hpp"
#include "textio/units.hpp"

namespace brevanto {

// Number of values at the front of a free-form record, before a slash or
// the first null value; r*value counts as r values, r* alone as r nulls.
int leading_value_count(std::string_view record);


class ItemLineReader {
 public:
  ItemLineReader(textio::Units& units, int unit, std::string file) : units_(units), unit_(unit), file_(std::move(file)) {}

  // One read with no items: passes over one line.
  void skip_line() { textio::read_list(units_, unit_); }

  template <class... Items>
  void read_item(std::string_view what, Items&&... items) {
    require_values(what, static_cast<int>(sizeof...(Items)));
    textio::read_list(units_, unit_, std::forward<Items>(items)...);
  }

  // Line number of the line last read.
  long line() const { return units_.record_number(unit_); }
  const std::string& file() const { return file_; }

  [[noreturn]] void refuse(long line, std::string_view what, std::string_view problem) const {
    refuse_input_value(units_, file_, line, what, problem);
  }

  void require_range(long line, std::string_view what, double value, double lo, double hi,
                     std::string_view unit) const {
    if (!(value >= lo && value <= hi)) refuse(line, what, range_problem(lo, hi, unit));
  }

 private:
  void require_values(std::string_view what, int count);

  textio::Units& units_;
  int unit_;
  std::string file_;
};

}  // namespace brevanto
