/*
 * Reads and writes values in free form, separated by blanks or commas rather than placed in
 * columns. A read goes through ListReader, which walks the records of a unit, fills the items in
 * order and passes an end of file or a bad value to end_read, where the mode decides between a
 * status and an exception. A write goes through lay_out_list, which breaks the items into records
 * and hands them to a callback, so output to a unit and output to a string share one layout.
 */
#include "textio/free_form.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "textio/fatal_error.hpp"
#include "textio/numbers.hpp"

namespace brevanto::textio {

namespace {

const char* kind_name(ReadItem::Kind kind) {
  switch (kind) {
    case ReadItem::Kind::integer: return "an integer";
    case ReadItem::Kind::real: return "a number";
    case ReadItem::Kind::text: return "a text";
  }
  return "a value";
}

void fill_text(const ReadItem& item, std::string_view value) {
  for (int i = 0; i < item.length; ++i)
    item.chars[i] = i < static_cast<int>(value.size()) ? value[static_cast<std::size_t>(i)] : ' ';
}

bool is_blank(char c) { return c == ' ' || c == '\t'; }

// One free-form read statement over the records of a unit.
class ListReader {
 public:
  ListReader(Units& units, int unit, ReadMode mode, std::span<const ReadItem> items)
      : units_(units), unit_(unit), mode_(mode), items_(items) {}

  ReadStatus run() {
    if (!next_record()) return end_of_file();
    std::size_t k = 0;          // next item to fill
    // Tells a comma that closes a value from one that stands for an empty value. In 1,,3 the first
    // comma closes the 1 and the second skips the second item, so 3 goes to the third. The flag
    // outlives a change of record, so a comma opening the next line still closes the last value of
    // this one.
    bool after_value = false;   // a value was taken and its separator not yet seen
    while (k < items_.size()) {
      skip_blanks();
      if (pos_ >= record_.size()) {
        if (!next_record()) return end_of_file(k);
        continue;
      }
      const char c = record_[pos_];
      if (c == ',') {
        ++pos_;
        if (after_value) {
          after_value = false;
        } else {
          ++k;  // an empty value: the item keeps its value
        }
        continue;
      }
      // A slash ends the statement successfully, and items not yet reached keep their values.
      if (c == '/') return ReadStatus::ok;
      // A value, possibly with a repeat count r*.
      std::size_t start = pos_;
      // Digits are a count only when an asterisk follows directly; otherwise pos_ has not moved
      // and they are read again below as the value itself.
      long repeat = 1;
      std::size_t digits_end = start;
      while (digits_end < record_.size() && record_[digits_end] >= '0' && record_[digits_end] <= '9') ++digits_end;
      if (digits_end > start && digits_end < record_.size() && record_[digits_end] == '*') {
        // A count too large for a long comes back as the largest long; both uses below stop at the
        // number of items left.
        repeat = std::strtol(std::string(record_.substr(start, digits_end - start)).c_str(), nullptr, 10);
        if (repeat <= 0) return input_error(items_[k], record_.substr(start, digits_end + 1 - start));
        pos_ = digits_end + 1;
        if (pos_ >= record_.size() || is_blank(record_[pos_]) || record_[pos_] == ',' || record_[pos_] == '/') {
          // r* alone: r empty values
          k += static_cast<std::size_t>(std::min<long>(repeat, static_cast<long>(items_.size() - k)));
          // Treated like a value, so the comma in 2*,5 only closes the two skipped items and 5
          // goes to the third.
          after_value = true;
          continue;
        }
      }
      // raw keeps the delimiters as typed, for the error message; text is the value with doubled
      // delimiters reduced to one. A delimited text still open at the end of the record ends
      // there.
      std::string_view raw;
      std::string text;
      bool delimited = false;
      const char q = record_[pos_];
      if (q == '\'' || q == '"') {
        delimited = true;
        const std::size_t open = pos_++;
        while (pos_ < record_.size()) {
          if (record_[pos_] == q) {
            if (pos_ + 1 < record_.size() && record_[pos_ + 1] == q) {
              text += q;
              pos_ += 2;
              continue;
            }
            ++pos_;
            break;
          }
          text += record_[pos_++];
        }
        raw = record_.substr(open, pos_ - open);
      } else {
        const std::size_t begin = pos_;
        while (pos_ < record_.size() && !is_blank(record_[pos_]) && record_[pos_] != ',' && record_[pos_] != '/') ++pos_;
        raw = record_.substr(begin, pos_ - begin);
        text.assign(raw);
      }
      // Each repetition converts the same text anew, so one count may cover items of different
      // kinds. A delimited value never suits a number. When a conversion fails, the items before
      // it have already been filled.
      for (long r = 0; r < repeat && k < items_.size(); ++r, ++k) {
        const ReadItem& item = items_[k];
        bool ok = true;
        switch (item.kind) {
          case ReadItem::Kind::integer: ok = !delimited && parse_integer(text, *item.integer); break;
          case ReadItem::Kind::real: ok = !delimited && parse_real(text, *item.real); break;
          case ReadItem::Kind::text: fill_text(item, text); break;
        }
        if (!ok) return input_error(item, raw);
      }
      after_value = true;
    }
    return ReadStatus::ok;
  }

 private:
  bool next_record() {
    std::string_view r;
    if (!units_.read_record(unit_, r)) return false;
    record_ = r;
    pos_ = 0;
    return true;
  }
  void skip_blanks() {
    while (pos_ < record_.size() && is_blank(record_[pos_])) ++pos_;
  }

  // k must be the index of an unfilled item whenever there are items, as its kind is named in the
  // message. A statement without items still needs a record, and then the message ends without an
  // expectation.
  ReadStatus end_of_file(std::size_t k = 0) {
    std::string message = end_of_file_text(units_, unit_);
    if (!items_.empty()) message += std::string(": expected ") + kind_name(items_[k].kind);
    return end_read(units_, mode_, ReadStatus::end_of_file, message);
  }

  ReadStatus input_error(const ReadItem& item, std::string_view found) {
    const std::string message = "input error: " + units_.describe(unit_) + ", line " +
                                std::to_string(units_.record_number(unit_)) + ": expected " + kind_name(item.kind) +
                                ", found " + quote_found(found);
    return end_read(units_, mode_, ReadStatus::input_error, message);
  }

  Units& units_;
  int unit_;
  ReadMode mode_;
  std::span<const ReadItem> items_;
  std::string_view record_;
  std::size_t pos_ = 0;
};

// Empties `record` down to the leading blank column of a list record (a
// clear and a push, which keeps g++ from seeing an overlapping copy in an
// assignment from a literal).
void start_record(std::string& record) {
  record.clear();
  record.push_back(' ');
}

// Lays the items of one write statement out in records of at most 80
// characters and hands each finished record to `emit`.
template <class Emit>
void lay_out_list(std::span<const WriteItem> items, Emit emit) {
  // A statement without items makes one record that is empty, without even the leading blank.
  if (items.empty()) {
    emit(std::string_view());
    return;
  }
  std::string record = " ";
  bool after_number = false;
  for (const WriteItem& item : items) {
    std::string field;
    bool text = false;
    switch (item.kind) {
      case WriteItem::Kind::integer: field = format_list_integer(item.integer); break;
      case WriteItem::Kind::real: field = format_list_real(item.real); break;
      case WriteItem::Kind::text:
        text = true;
        if (after_number) field = " ";
        field.append(item.text);
        break;
    }
    // An item that does not fit moves whole to a new record. Integers take 12 columns, so six fill
    // 73 of the 80 and a seventh starts the next record; reals take 24, so three fit. The size
    // test keeps a record holding nothing but its leading blank from being sent out.
    if (record.size() + field.size() > static_cast<std::size_t>(kRecordWidth) && record.size() > 1) {
      emit(std::string_view(record));
      start_record(record);
      if (text && after_number) field.erase(0, 1);  // the separating blank is not carried over
    }
    // A text longer than a whole record continues on the next ones.
    std::string_view rest(field);
    // A text of 100 characters at the start of a record puts 79 after the leading blank and
    // carries 21 over to the next.
    while (record.size() + rest.size() > static_cast<std::size_t>(kRecordWidth)) {
      const std::size_t room = static_cast<std::size_t>(kRecordWidth) - record.size();
      record.append(rest.substr(0, room));
      rest.remove_prefix(room);
      emit(std::string_view(record));
      start_record(record);
    }
    record.append(rest);
    after_number = !text;
  }
  emit(std::string_view(record));
}

std::string right_justify(std::string_view s, std::size_t width) {
  std::string out;
  if (s.size() < width) out.assign(width - s.size(), ' ');
  out.append(s);
  return out;
}

}  // namespace

std::string format_list_integer(int i) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%12d", i);
  return buffer;
}

std::string format_list_real(double x) {
  // Infinities and NaN fill the same 24 columns as other reals, which keeps later items in place.
  if (!std::isfinite(x)) return std::string(24, '*');
  char buffer[64];
  if (x != 0.0) {
    // Decide on the value rounded to 15 significant digits.
    std::snprintf(buffer, sizeof buffer, "%.14e", std::fabs(x));
    // Taking the exponent after rounding puts a value just under 0.1 that rounds up to it in fixed
    // form. For 12.5 the exponent is 1, which gives 13 decimals and so 15 significant digits; at
    // exponent 14 no decimals remain and the # flag keeps the point.
    const int exponent = std::atoi(std::strchr(buffer, 'e') + 1);
    if (exponent >= -1 && exponent <= 14) {
      std::snprintf(buffer, sizeof buffer, "%#.*f", 14 - exponent, x);
      return right_justify(buffer, 19) + "     ";
    }
  }
  // Comparing with zero also catches negative zero, which is then printed without its sign.
  std::snprintf(buffer, sizeof buffer, "%.15e", x == 0.0 ? 0.0 : x);
  char* e = std::strchr(buffer, 'e');
  const int exponent = std::atoi(e + 1);
  *e = '\0';
  char field[80];
  // Rebuilds the exponent with a capital E and at least three digits: 0.01 becomes
  // 1.000000000000000E-002, with two blanks in front.
  std::snprintf(field, sizeof field, "%sE%c%03d", buffer, exponent < 0 ? '-' : '+', std::abs(exponent));
  return right_justify(field, 24);
}

// Counts values from 0 and returns a view into record. An empty view means either an empty value,
// as for k = 1 in 1,,3, or that the record or a slash came before value k.
std::string_view list_value_text(std::string_view record, int k) {
  std::size_t pos = 0;
  for (int value = 0;; ++value) {
    while (pos < record.size() && is_blank(record[pos])) ++pos;
    if (pos < record.size() && record[pos] == ',') {
      ++pos;
      while (pos < record.size() && is_blank(record[pos])) ++pos;
    }
    if (pos >= record.size() || record[pos] == '/') return {};
    const std::size_t begin = pos;
    while (pos < record.size() && !is_blank(record[pos]) && record[pos] != ',' && record[pos] != '/') ++pos;
    if (value == k) return record.substr(begin, pos - begin);
  }
}

std::string end_of_file_text(const Units& units, int unit) {
  const long line = units.record_number(unit);
  return "end of file: " + units.describe(unit) +
         (line > 0 ? ", after line " + std::to_string(line) : std::string(", no line to read"));
}

std::string quote_found(std::string_view value) {
  // Appended piece by piece: the optimised build sees an overlapping copy in
  // a literal joined to a temporary string.
  std::string quoted(1, '"');
  if (value.size() <= kQuotedValueWidth) {
    quoted.append(value);
    quoted.push_back('"');
    return quoted;
  }
  quoted.append(value.substr(0, kQuotedValueWidth));
  quoted.append("...\" (");
  quoted.append(std::to_string(value.size()));
  quoted.append(" characters)");
  return quoted;
}

ReadStatus end_read(Units& units, ReadMode mode, ReadStatus condition, const std::string& message) {
  units.set_last_read_message(message);
  // The message is stored before this choice, so it can be looked up even after the exception.
  // Abort mode throws on both conditions, end_branch returns an end of file but throws on an input
  // error, and status mode returns both.
  const bool ends_run = mode == ReadMode::abort || (mode == ReadMode::end_branch && condition != ReadStatus::end_of_file);
  if (ends_run) throw FatalError::input_abort(message);
  return condition;
}

ReadStatus read_list_items(Units& units, int unit, ReadMode mode, std::span<const ReadItem> items) {
  return ListReader(units, unit, mode, items).run();
}

void write_list_items(Units& units, int unit, std::span<const WriteItem> items) {
  lay_out_list(items, [&](std::string_view record) { units.write_record(unit, record); });
}

std::string format_list_items(std::span<const WriteItem> items) {
  std::string out;
  lay_out_list(items, [&](std::string_view record) {
    out.append(record);
    out.push_back('\n');
  });
  return out;
}

}  // namespace brevanto::textio
