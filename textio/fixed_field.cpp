/*
 * Turns a layout text into a flat list of edits, then walks that list either to build output
 * records from values or to fill variables from input records. LayoutParser does its work once,
 * when a Layout is constructed. lay_out_fixed() and FixedReader then advance separate indexes over
 * edits and items, and go back to the reversion point with a new record while items are left. A
 * number too wide for its field becomes asterisks; a faulty layout or an item of the wrong kind
 * throws FatalError, whereas unreadable input is reported through end_read().
 */
#include "textio/fixed_field.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "textio/fatal_error.hpp"
#include "textio/free_form.hpp"
#include "textio/numbers.hpp"

namespace brevanto::textio {

namespace {

using Kind = FieldEdit::Kind;

// Handles ASCII letters only, so the result does not depend on the locale.
char upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }
bool is_digit(char c) { return c >= '0' && c <= '9'; }

[[noreturn]] void bad_layout(std::string_view text, const std::string& why) {
  throw FatalError::input_abort("layout " + std::string(text) + ": " + why);
}

FieldEdit make_edit(Kind k) {
  FieldEdit e;
  e.kind = k;
  return e;
}

// These kinds use up one item each. The others move the column, write a literal, end a record or
// set the sign mode, and are carried out even after the last item, up to the next data edit.
bool is_data(Kind k) {
  return k == Kind::text || k == Kind::integer || k == Kind::fixed || k == Kind::exponent || k == Kind::general;
}

// Recursive-descent reader of descriptor notation; groups and repeat counts
// are expanded into a flat list of edits.
class LayoutParser {
 public:
  explicit LayoutParser(std::string_view text) : text_(text) {}

  // reversion is written only when a group stands directly inside the outer parentheses; otherwise
  // the caller's value remains.
  void parse(std::vector<FieldEdit>& edits, std::size_t& reversion) {
    skip_blanks();
    if (!take('(')) fail("expected '(' at the start");
    parse_list(edits, reversion, true);
    skip_blanks();
    if (pos_ != text_.size()) fail("unexpected text after the closing ')'");
  }

 private:
  // Reads items up to and including the matching ')'.
  void parse_list(std::vector<FieldEdit>& edits, std::size_t& reversion, bool top) {
    skip_blanks();
    if (take(')')) return;
    for (;;) {
      parse_item(edits, reversion, top);
      skip_blanks();
      if (take(')')) return;
      // An item must follow the comma: in "(I3,)" parse_item() meets the ')' and rejects it as a
      // descriptor.
      if (take(',')) continue;
      if (peek() == '/' || peek() == '\'' || peek() == '"') continue;  // '/' and literals need no comma
      fail("expected ',' or ')'");
    }
  }

  void parse_item(std::vector<FieldEdit>& edits, std::size_t& reversion, bool top) {
    skip_blanks();
    // -1 means that no count was written, which differs from a written 0: "0I3" adds no edit at
    // all, "I3" adds one.
    int repeat = -1;
    if (is_digit(peek())) repeat = number();
    skip_blanks();
    const char c = upper(peek());
    if (c == '(') {
      ++pos_;
      std::vector<FieldEdit> group;
      // Receives nothing that is used later, since nested groups do not set the reversion point.
      std::size_t inner = 0;
      parse_list(group, inner, false);
      // Taken before the copies are added, so it is the index of the group's first edit, and a
      // later top-level group overrides it. "(I5,2(F8.2,1X))" gives five edits and reversion 1:
      // items left over start again at the first F8.2, with both copies ahead of them.
      if (top) reversion = edits.size();
      for (int r = 0; r < (repeat < 0 ? 1 : repeat); ++r) edits.insert(edits.end(), group.begin(), group.end());
      return;
    }
    if (c == '\'' || c == '"') {
      if (repeat >= 0) fail("a repeat count before a literal");
      FieldEdit e = make_edit(Kind::literal);
      ++pos_;
      for (;;) {
        if (pos_ >= text_.size()) fail("unterminated literal");
        const char ch = text_[pos_++];
        if (ch == c) {
          // A doubled quote stands for one quote character, so 'it''s' gives it's. At the end of
          // the text peek() returns a null character, which ends the literal normally.
          if (peek() == c) {
            e.literal += c;
            ++pos_;
            continue;
          }
          break;
        }
        e.literal += ch;
      }
      edits.push_back(std::move(e));
      return;
    }
    if (c == '/') {
      ++pos_;
      for (int r = 0; r < (repeat < 0 ? 1 : repeat); ++r) edits.push_back(make_edit(Kind::new_record));
      return;
    }
    // The count becomes a distance instead of repeated edits: 5X is one move by 5 columns. Since a
    // move writes nothing, an X at the end of a record leaves no trailing blanks.
    if (c == 'X') {
      ++pos_;
      FieldEdit e = make_edit(Kind::tab_right);
      e.w = repeat < 0 ? 1 : repeat;
      edits.push_back(e);
      return;
    }
    ++pos_;
    FieldEdit e = make_edit(Kind::text);
    switch (c) {
      case 'A':
        e.kind = Kind::text;
        if (is_digit(peek())) {
          e.w = number();
          // Width 0 is reserved for a bare A, which takes the item's own length when writing and
          // reading.
          if (e.w == 0) fail("a zero width");
        }
        break;
      case 'I':
        e.kind = Kind::integer;
        e.w = width();
        if (take('.')) e.d = number();  // Iw.m: minimum digits
        break;
      case 'F':
      case 'E':
      case 'D':
      case 'G':
        e.kind = c == 'F' ? Kind::fixed : c == 'G' ? Kind::general : Kind::exponent;
        e.w = width();
        if (!take('.')) fail(std::string("expected '.' after ") + c + std::to_string(e.w));
        e.d = number();
        // edit_exponent() and edit_general() print with d - 1 decimals, so d has to be at least 1.
        if (e.kind != Kind::fixed && e.d == 0) fail("no significant digits");
        if (e.kind != Kind::fixed && (upper(peek()) == 'E')) {
          ++pos_;
          e.e = number();
          // An exponent width of 0 is how the edit functions recognise that none was written.
          if (e.e == 0) fail("a zero exponent width");
        }
        break;
      case 'S':
        if (upper(peek()) == 'P') {
          ++pos_;
          e.kind = Kind::plus_on;
        } else {
          // S and SS have the same effect here: no plus sign.
          if (upper(peek()) == 'S') ++pos_;
          e.kind = Kind::plus_off;
        }
        if (repeat >= 0) fail("a repeat count before a sign control");
        edits.push_back(e);
        return;
      case 'T':
        if (upper(peek()) == 'R') {
          ++pos_;
          e.kind = Kind::tab_right;
        } else if (upper(peek()) == 'L') {
          ++pos_;
          e.kind = Kind::tab_left;
        } else {
          e.kind = Kind::tab_to;
        }
        // Tab positions count from 1 and are stored as w - 1 columns, so width() refusing 0 keeps
        // that subtraction from wrapping.
        e.w = width();
        if (repeat >= 0) fail("a repeat count before a tab");
        edits.push_back(e);
        return;
      default:
        fail(std::string("unknown descriptor '") + text_[pos_ - 1] + "'");
    }
    for (int r = 0; r < (repeat < 0 ? 1 : repeat); ++r) edits.push_back(e);
  }

  int width() {
    if (!is_digit(peek())) fail("expected a width");
    const int w = number();
    if (w == 0) fail("a zero width");
    return w;
  }
  // Digits must follow directly, since blanks are not skipped here.
  int number() {
    if (!is_digit(peek())) fail("expected a number");
    long v = 0;
    while (is_digit(peek())) {
      v = v * 10 + (text_[pos_++] - '0');
      // Checking after each digit keeps v small however long the digit string is; 10000 itself is
      // still accepted.
      if (v > 10000) fail("a number too large");
    }
    return static_cast<int>(v);
  }
  // Returns a null character past the end, which matches no descriptor, so callers need no bounds
  // check before looking ahead.
  char peek() const { return pos_ < text_.size() ? text_[pos_] : '\0'; }
  bool take(char c) {
    skip_blanks();
    if (peek() != c) return false;
    ++pos_;
    return true;
  }
  void skip_blanks() {
    while (pos_ < text_.size() && text_[pos_] == ' ') ++pos_;
  }
  [[noreturn]] void fail(const std::string& why) const {
    bad_layout(text_, why + " at column " + std::to_string(pos_ + 1));
  }

  std::string_view text_;
  std::size_t pos_ = 0;
};

// printf of one double with a precision, at whatever length it takes.
std::string print_double(const char* format, int precision, double x) {
  const int n = std::snprintf(nullptr, 0, format, precision, x);
  std::string out(static_cast<std::size_t>(n) + 1, '\0');
  std::snprintf(out.data(), out.size(), format, precision, x);
  out.resize(static_cast<std::size_t>(n));
  return out;
}

std::string stars(int w) { return std::string(static_cast<std::size_t>(w), '*'); }

// Right-justifies in w columns; a longer text is replaced as a whole by asterisks, never
// shortened.
std::string fit(std::string s, int w) {
  if (static_cast<int>(s.size()) > w) return stars(w);
  return std::string(static_cast<std::size_t>(w) - s.size(), ' ') + s;
}

// Negative zero is not below 0.0 and so gets no minus.
std::string sign_of(double x, bool plus) {
  if (x < 0.0) return "-";
  return plus ? "+" : "";
}

// Works on the absolute value and adds the sign afterwards. With w 3 and d 1, -0.5 first gives
// "-0.5", one too long, and then "-.5"; with w 6 and d 2, -0.004 gives "  0.00".
std::string edit_fixed(double x, int w, int d, bool plus) {
  if (!std::isfinite(x)) return stars(w);
  std::string body = print_double("%.*f", d, std::fabs(x));
  // printf leaves out the point when there are no decimals, but the field shows it: 3 is written
  // as "3.".
  if (d == 0) body += '.';
  // The value shown is the rounded one: a negative value that rounds to zero
  // is written as zero, without a sign.
  const bool rounds_to_zero = body.find_first_of("123456789") == std::string::npos;
  const std::string sign = sign_of(rounds_to_zero ? 0.0 : x, plus);
  std::string s = sign + body;
  // The 0 before the point goes when the field has no room for it, unless it
  // is the only digit.
  if (static_cast<int>(s.size()) > w && d > 0 && body[0] == '0' && body[1] == '.') s = sign + body.substr(1);
  return fit(s, w);
}

// 0.ddddE+ee: d digits after the point; e exponent digits (0: two, or three
// without the letter when the exponent needs them).
std::string edit_exponent(double x, int w, int d, int e, bool plus) {
  if (!std::isfinite(x)) return stars(w);
  // Zero skips the block below and keeps d zeros with exponent 0.
  std::string digits(static_cast<std::size_t>(d), '0');
  int exponent = 0;
  if (x != 0.0) {
    // printf puts one digit before the point, this form none, hence the + 1 on the exponent. For
    // 1234 and d 4, "1.234e+03" becomes digits 1234 and exponent 4, or 0.1234E+04. A carry from
    // rounding is already in the printed exponent: 999.96 gives 0.1000E+04.
    const std::string printed = print_double("%.*e", d - 1, std::fabs(x));
    const std::size_t e_at = printed.find('e');
    digits.clear();
    for (std::size_t k = 0; k < e_at; ++k)
      if (printed[k] != '.') digits += printed[k];
    exponent = std::atoi(printed.c_str() + e_at + 1) + 1;
  }
  const int magnitude = std::abs(exponent);
  const char exp_sign = exponent < 0 ? '-' : '+';
  char tail[32];
  if (e == 0) {
    if (magnitude <= 99) {
      std::snprintf(tail, sizeof tail, "E%c%02d", exp_sign, magnitude);
    } else if (magnitude <= 999) {
      // The letter makes way for the third digit: 1e-120 with d 3 is written 0.100-119.
      std::snprintf(tail, sizeof tail, "%c%03d", exp_sign, magnitude);
    } else {
      return stars(w);
    }
  } else {
    int limit = 1;
    // Computes 10^e but stops once past 100000, so a large e cannot overflow the int; that is
    // already beyond the exponent of any double.
    for (int i = 0; i < e && limit <= 100000; ++i) limit *= 10;
    if (magnitude >= limit) return stars(w);
    std::snprintf(tail, sizeof tail, "E%c%0*d", exp_sign, e, magnitude);
  }
  const std::string body = "." + digits + tail;
  std::string s = sign_of(x, plus) + "0" + body;
  // The leading 0 is optional and is given up before the field turns to asterisks.
  if (static_cast<int>(s.size()) > w) s = sign_of(x, plus) + body;
  return fit(s, w);
}

// Picks fixed form when the rounded value suits d significant digits, otherwise exponent form.
// Fixed form leaves n columns blank at the right, the room an exponent would take, so both forms
// line up.
std::string edit_general(double x, int w, int d, int e, bool plus) {
  if (!std::isfinite(x)) return stars(w);
  const int n = e > 0 ? e + 2 : 4;
  const std::string blanks(static_cast<std::size_t>(n), ' ');
  // Zero lies outside 0.1 <= |x| < 10^d: exponent form.
  if (w - n <= 0 || x == 0.0) return edit_exponent(x, w, d, e, plus);
  const std::string printed = print_double("%.*e", d - 1, std::fabs(x));
  // Judging the rounded value matters at the upper limit: 9999.6 with d 4 prints as 1.000e+04, so
  // k is 4 and exponent form is used although the value is below 10^4.
  const int k = std::atoi(printed.c_str() + printed.find('e') + 1);  // rounded value in [10^k, 10^(k+1))
  // The decimals shrink as k grows, which keeps d significant digits: 12.34 with w 12 and d 4 has
  // k 1, hence 2 decimals in 8 columns and then 4 blanks.
  if (k >= -1 && k <= d - 1) return edit_fixed(x, w - n, d - 1 - k, plus) + blanks;
  return edit_exponent(x, w, d, e, plus);
}

// m is the least number of digits, filled with zeros: 7 with w 5 and m 3 gives "  007". The sign
// is added outside that count.
std::string edit_integer(int i, int w, int m, bool plus) {
  char buffer[32];
  const long v = i;
  std::snprintf(buffer, sizeof buffer, "%.*ld", m, v < 0 ? -v : v);
  std::string s;
  if (v < 0) {
    s.push_back('-');
  } else if (plus) {
    s.push_back('+');
  }
  // With precision 0 printf writes nothing for the value 0, so the digit is supplied here.
  s.append(m == 0 && v == 0 ? "0" : buffer);
  return fit(s, w);
}

// Whether the part of the layout taken again for the items left over holds a
// field for them.
bool reverts_to_data(const Layout& layout) {
  const auto& edits = layout.edits();
  for (std::size_t i = layout.reversion_point(); i < edits.size(); ++i)
    if (is_data(edits[i].kind)) return true;
  return false;
}

std::string layout_fault(const Layout& layout, const char* what) {
  return "layout " + layout.text() + ": " + what;
}

// Places one field at the current column of the record being built.
struct RecordBuilder {
  std::string record;
  // Counts from 0 and may lie beyond the end of record or, after a tab to the left, inside it.
  std::size_t column = 0;
  bool plus = false;

  // Fills the gap up to column with blanks, overwrites what is already there and appends the rest.
  // With "abcdef" and column 4, "XYZ" gives "abcdXYZ" and column 7.
  void put(std::string_view field) {
    if (record.size() < column) record.resize(column, ' ');
    const std::size_t overlap = std::min(field.size(), record.size() - column);
    record.replace(column, overlap, field.substr(0, overlap));
    record.append(field.substr(overlap));
    column += field.size();
  }
  // Changes only the column; blanks appear when a later put() needs them. A move to the left stops
  // at column 0.
  void move(const FieldEdit& e) {
    switch (e.kind) {
      case Kind::tab_to: column = static_cast<std::size_t>(e.w - 1); break;
      case Kind::tab_right: column += static_cast<std::size_t>(e.w); break;
      case Kind::tab_left: column = column > static_cast<std::size_t>(e.w) ? column - e.w : 0; break;
      default: break;
    }
  }
  void clear() {
    record.clear();
    column = 0;
    // The sign mode does not carry over into the next record.
    plus = false;
  }
};

template <class Emit>
void lay_out_fixed(const Layout& layout, std::span<const WriteItem> items, Emit emit) {
  const auto& edits = layout.edits();
  const bool has_data_after_reversion = reverts_to_data(layout);
  RecordBuilder b;
  std::size_t j = 0;
  std::size_t i = 0;
  for (;;) {
    if (i == edits.size()) {
      if (j == items.size()) break;
      // Without a data edit after the reversion point the leftover items would never be used up
      // and the loop would not end.
      if (!has_data_after_reversion) throw FatalError::input_abort(layout_fault(layout, "more items than fields"));
      emit(std::string_view(b.record));
      b.clear();
      i = layout.reversion_point();
    }
    const FieldEdit& e = edits[i++];
    if (is_data(e.kind)) {
      // Edits before the first unfilled field still take effect: "(' a=',I2,' b=',I2)" with the
      // single item 5 gives " a= 5 b=".
      if (j == items.size()) break;
      const WriteItem& item = items[j++];
      if (e.kind == Kind::text) {
        if (item.kind != WriteItem::Kind::text) throw FatalError::input_abort(layout_fault(layout, "a number for an A field"));
        if (e.w == 0) {
          // A bare A writes the text in full. Below, a text too long keeps its leftmost w
          // characters, and a shorter one is right-justified: "abc" in A5 gives "  abc".
          b.put(item.text);
        } else if (static_cast<int>(item.text.size()) >= e.w) {
          b.put(item.text.substr(0, static_cast<std::size_t>(e.w)));
        } else {
          b.put(std::string(static_cast<std::size_t>(e.w) - item.text.size(), ' '));
          b.put(item.text);
        }
      } else if (e.kind == Kind::integer) {
        if (item.kind != WriteItem::Kind::integer) throw FatalError::input_abort(layout_fault(layout, "a non-integer for an I field"));
        b.put(edit_integer(item.integer, e.w, e.d, b.plus));
      } else {
        if (item.kind != WriteItem::Kind::real) throw FatalError::input_abort(layout_fault(layout, "a non-double for a number field"));
        if (e.kind == Kind::fixed) b.put(edit_fixed(item.real, e.w, e.d, b.plus));
        if (e.kind == Kind::exponent) b.put(edit_exponent(item.real, e.w, e.d, e.e, b.plus));
        if (e.kind == Kind::general) b.put(edit_general(item.real, e.w, e.d, e.e, b.plus));
      }
      continue;
    }
    switch (e.kind) {
      case Kind::literal: b.put(e.literal); break;
      case Kind::plus_on: b.plus = true; break;
      case Kind::plus_off: b.plus = false; break;
      case Kind::new_record:
        emit(std::string_view(b.record));
        b.clear();
        break;
      default: b.move(e); break;
    }
  }
  // The last record goes out even when it is empty, so a call that completes emits at least one
  // record.
  emit(std::string_view(b.record));
}

// Reads w characters of a numeric field: blanks are ignored, an empty field
// is 0, and a number without a decimal point takes its last d digits as
// decimals.
bool read_number(std::string_view field, int d, bool integer, int* int_value, double* real_value) {
  std::string s;
  // Blanks inside the number vanish too, so "1 2" reads as 12.
  for (char c : field)
    if (c != ' ' && c != '\t') s += c;
  if (integer) {
    if (s.empty()) {
      *int_value = 0;
      return true;
    }
    return parse_integer(s, *int_value);
  }
  if (s.empty()) {
    *real_value = 0.0;
    return true;
  }
  std::size_t exp_at = s.find_first_of("EeDd");
  std::string mantissa = s.substr(0, exp_at);
  const std::string exponent = exp_at == std::string::npos ? std::string() : s.substr(exp_at);
  // The implied point applies only when none was typed: with d 2, "12345" is 123.45 and "5" is
  // padded to "005" and read as 0.05.
  if (mantissa.find('.') == std::string::npos && d > 0) {
    std::string sign;
    // The sign is set aside so that padding zeros go behind it: "-5" with d 2 becomes "-0.05".
    if (!mantissa.empty() && (mantissa[0] == '+' || mantissa[0] == '-')) {
      sign = mantissa.substr(0, 1);
      mantissa.erase(0, 1);
    }
    // A sign or an exponent without digits is an error, unlike a field that is entirely blank.
    if (mantissa.empty()) return false;
    if (static_cast<int>(mantissa.size()) <= d) mantissa.insert(0, static_cast<std::size_t>(d + 1) - mantissa.size(), '0');
    mantissa.insert(mantissa.size() - static_cast<std::size_t>(d), ".");
    mantissa.insert(0, sign);
  }
  return parse_real(mantissa + exponent, *real_value);
}

// Serves a single read. It keeps references to the units and the layout and a view of the items,
// so these must outlive run().
class FixedReader {
 public:
  FixedReader(Units& units, int unit, ReadMode mode, const Layout& layout, std::span<const ReadItem> items)
      : units_(units), unit_(unit), mode_(mode), layout_(layout), items_(items) {}

  ReadStatus run() {
    // A record is consumed even when there are no items, so an empty read skips a line.
    if (!next_record()) return end_of_file(0);
    const auto& edits = layout_.edits();
    const bool has_data_after_reversion = reverts_to_data(layout_);
    std::size_t j = 0;
    std::size_t i = 0;
    for (;;) {
      if (i == edits.size()) {
        if (j == items_.size()) break;
        if (!has_data_after_reversion) throw FatalError::input_abort(layout_fault(layout_, "more items than fields"));
        if (!next_record()) return end_of_file(j);
        i = layout_.reversion_point();
      }
      const FieldEdit& e = edits[i++];
      if (is_data(e.kind)) {
        if (j == items_.size()) break;
        const ReadItem& item = items_[j];
        // Items filled before the faulty field keep their new values.
        if (!read_item(e, item)) return input_error(item);
        ++j;
        continue;
      }
      switch (e.kind) {
        // A literal in an input layout only skips its columns; the characters there are not
        // compared.
        case Kind::literal: column_ += e.literal.size(); break;
        case Kind::tab_to: column_ = static_cast<std::size_t>(e.w - 1); break;
        case Kind::tab_right: column_ += static_cast<std::size_t>(e.w); break;
        case Kind::tab_left: column_ = column_ > static_cast<std::size_t>(e.w) ? column_ - e.w : 0; break;
        case Kind::new_record:
          if (!next_record()) return end_of_file(j);
          break;
        default: break;
      }
    }
    return ReadStatus::ok;
  }

 private:
  // Columns past the end of the record read as blanks, so a short line is no error: "12" read with
  // width 4 gives "12  ". The column advances by the full width regardless. The returned view is
  // valid until the next call, which refills field_.
  std::string_view take(std::size_t w) {
    field_.assign(w, ' ');
    if (column_ < record_.size()) {
      const std::size_t n = std::min(w, record_.size() - column_);
      field_.replace(0, n, record_.substr(column_, n));
    }
    column_ += w;
    return field_;
  }

  bool read_item(const FieldEdit& e, const ReadItem& item) {
    if (e.kind == Kind::text) {
      if (item.kind != ReadItem::Kind::text) throw FatalError::input_abort(layout_fault(layout_, "a number item for an A field"));
      const std::size_t len = static_cast<std::size_t>(item.length);
      const std::size_t w = e.w == 0 ? len : static_cast<std::size_t>(e.w);
      std::string_view value = take(w);
      if (w > len) value.remove_prefix(w - len);  // the rightmost characters
      // A field narrower than the variable is filled with blanks at the right: A2 into 4
      // characters gives "ab  ". Exactly len characters are stored, without a terminating null.
      for (std::size_t c = 0; c < len; ++c) item.chars[c] = c < value.size() ? value[c] : ' ';
      return true;
    }
    // Kept as a copy because input_error() quotes the field and derives its columns from the
    // length.
    found_ = take(static_cast<std::size_t>(e.w));
    if (e.kind == Kind::integer) {
      if (item.kind != ReadItem::Kind::integer) throw FatalError::input_abort(layout_fault(layout_, "a non-integer item for an I field"));
      return read_number(found_, 0, true, item.integer, nullptr);
    }
    if (item.kind != ReadItem::Kind::real) throw FatalError::input_abort(layout_fault(layout_, "a non-double item for a number field"));
    return read_number(found_, e.d, false, nullptr, item.real);
  }

  // At the end of the file the current record and column stay as they were.
  bool next_record() {
    std::string_view r;
    if (!units_.read_record(unit_, r)) return false;
    record_ = r;
    column_ = 0;
    return true;
  }

  ReadStatus end_of_file(std::size_t j) {
    std::string message = end_of_file_text(units_, unit_);
    // The layout is named only while items are still waiting for data.
    if (j < items_.size()) message += ": expected a line laid out as " + layout_.text();
    return end_read(units_, mode_, ReadStatus::end_of_file, message);
  }

  // column_ already stands behind the field when this runs: a field of 5 read from the first
  // column leaves it at 5 and is reported as columns 1-5.
  ReadStatus input_error(const ReadItem& item) {
    const std::string message = "input error: " + units_.describe(unit_) + ", line " +
                                std::to_string(units_.record_number(unit_)) + ": expected " +
                                (item.kind == ReadItem::Kind::integer ? "an integer" : "a number") + " in columns " +
                                std::to_string(column_ - found_.size() + 1) + "-" + std::to_string(column_) +
                                ", found " + quote_found(found_);
    return end_read(units_, mode_, ReadStatus::input_error, message);
  }

  Units& units_;
  int unit_;
  ReadMode mode_;
  const Layout& layout_;
  std::span<const ReadItem> items_;
  std::string_view record_;
  std::size_t column_ = 0;
  std::string field_;
  std::string found_;
};

}  // namespace

// Parsing throws on a faulty text, so a constructed Layout always holds a complete edit list.
Layout::Layout(std::string_view text) : text_(text) { LayoutParser(text).parse(edits_, reversion_); }

// Every record gets a line end, the last one included.
std::string format_fixed_items(const Layout& layout, std::span<const WriteItem> items) {
  std::string out;
  lay_out_fixed(layout, items, [&](std::string_view record) {
    out.append(record);
    out.push_back('\n');
  });
  return out;
}

// Records are written as soon as they are complete, so those before a mismatched item are already
// out when the exception is thrown.
void write_fixed_items(Units& units, int unit, const Layout& layout, std::span<const WriteItem> items) {
  lay_out_fixed(layout, items, [&](std::string_view record) { units.write_record(unit, record); });
}

ReadStatus read_fixed_items(Units& units, int unit, ReadMode mode, const Layout& layout,
                            std::span<const ReadItem> items) {
  return FixedReader(units, unit, mode, layout, items).run();
}

}  // namespace brevanto::textio
