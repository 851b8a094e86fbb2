#include "hull/offsets_reader.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "hull/offsets_cleaning.hpp"
#include "hull/processed_sections.hpp"
#include "textio/fatal_error.hpp"
#include "textio/fixed_field.hpp"
#include "textio/fixed_text.hpp"
#include "textio/free_form.hpp"
#include "textio/input_refusal.hpp"
#include "textio/numbers.hpp"

namespace brevanto {

namespace {

using textio::kConsoleOutput;
using textio::ReadStatus;

void say(textio::Units& units, const char* text) { textio::write_list(units, kConsoleOutput, text); }

// Offsets values are lengths of the hull drawing in its own units (metres or
// millimetres, say); one beyond a million units is no hull, would meet the
// empty-slot marker 1e9 and could overflow the cleaning's squares.  It is
// refused where it is read, naming the file, the line and the value.
constexpr double kLargestOffset = 1e6;

void require_offset(textio::Units& units, const char* what, double value) {
  if (!(std::fabs(value) <= kLargestOffset)) {
    refuse_input_value(units, units.file_name(kOffsetsUnit), units.record_number(kOffsetsUnit), what,
                       range_problem(-kLargestOffset, kLargestOffset, "offsets units"));
  }
}

void store_point(textio::Units& units, HullOffsets& o, int p, int s, double x, double y, double z, bool xaxis,
                 bool zaxis) {
  require_offset(units, "station x", x);
  require_offset(units, "half-breadth", y);
  require_offset(units, "height", z);
  o.offset_station_x[s] = xaxis ? x : -x;
  o.offset_y(p, s) = std::fabs(y);
  o.offset_z(p, s) = zaxis ? z : -z;
  if (o.offset_z(p, s) > o.offset_z_max) o.offset_z_max = o.offset_z(p, s);
}

// Two stations closer together than this share of the length from the first
// to the last station are no drawing of a hull: the station splines divide
// by the spacing, which a slip of the pen (2.2e-308 for 2.1, a station x
// written twice) makes zero or vanishingly small.  The station read later is
// refused, naming the line of the other one.
constexpr double kClosestStations = 1e-6;

// The length from the first to the last station.
double station_span(const HullOffsets& o, int nsta) {
  double lo = 0.0;
  double hi = 0.0;
  for (int s = 1; s <= nsta; ++s) {
    const double x = o.offset_station_x[s];
    if (s == 1 || x < lo) lo = x;
    if (s == 1 || x > hi) hi = x;
  }
  return hi - lo;
}

void check_station_spacing(textio::Units& units, const HullOffsets& o, int nsta, const OffsetsSource& lines) {
  const double closest = kClosestStations * station_span(o, nsta);
  for (int s = 2; s <= nsta; ++s) {
    for (int t = 1; t < s; ++t) {
      if (std::fabs(o.offset_station_x[s] - o.offset_station_x[t]) <= closest) {
        char text[96];
        std::snprintf(text, sizeof text, "lies within %.3g offsets units of the station on line %ld", closest,
                      lines.station_line[t]);
        refuse_input_value(units, units.file_name(kOffsetsUnit), lines.station_line[s], "station x", text);
      }
    }
  }
}

// No monohull is wider, or deeper from keel to deck, than it is long: a
// half-breadth beyond the length from the first to the last station, or a
// height farther than that length from the middle height of all points, is
// a slip of the pen (1e6 for 0.35), and such a section gives the equivalent
// body of the hull flow and the keel's end plate no usable shape.  Checked
// once three or more stations span a length (fewer have messages of their
// own later).
void check_point_extent(textio::Units& units, const HullOffsets& o, int nsta, const OffsetPointCounts& counts,
                        const OffsetsSource& lines, bool zaxis) {
  const double length = station_span(o, nsta);
  if (nsta < 3 || !(length > 0.0)) return;
  std::vector<double> heights;
  for (int s = 1; s <= nsta; ++s) {
    for (int p = 1; p <= counts[s]; ++p) {
      if (o.offset_z(p, s) != kEmptyOffset) heights.push_back(o.offset_z(p, s));
    }
  }
  if (heights.empty()) return;
  const auto mid = heights.begin() + static_cast<std::ptrdiff_t>(heights.size() / 2);
  std::nth_element(heights.begin(), mid, heights.end());
  const double middle = *mid;
  for (int s = 1; s <= nsta; ++s) {
    for (int p = 1; p <= counts[s]; ++p) {
      const double y = o.offset_y(p, s);
      const double z = o.offset_z(p, s);
      if (z == kEmptyOffset) continue;
      if (y > length) {
        refuse_input_value(units, units.file_name(kOffsetsUnit), lines.point_line(p, s), "half-breadth",
                           range_problem(-length, length, "offsets units (the stations' length)"));
      }
      if (std::fabs(z - middle) > length) {
        // The limits in the file's own sign of the heights.
        const double a = zaxis ? middle - length : -(middle + length);
        refuse_input_value(units, units.file_name(kOffsetsUnit), lines.point_line(p, s), "height",
                           range_problem(a, a + 2.0 * length, "offsets units (about the middle)"));
      }
    }
  }
}

// The reader starts the top level below any point, so that it ends as the
// highest point read even when every height is negative (z measured down from
// a datum above the hull); with no point at all it is 0.
void start_reading(HullOffsets& o, int& nsta, int& npmax, OffsetPointCounts& counts) {
  o.clear();
  o.offset_z_max = -kEmptyOffset;
  nsta = 0;
  npmax = 0;
  counts.fill(0);
}

OffsetsReadStatus done(textio::Units& units, HullOffsets& o, int nsta, const OffsetPointCounts& counts,
                       const OffsetsSource& lines, bool zaxis) {
  check_station_spacing(units, o, nsta, lines);
  check_point_extent(units, o, nsta, counts, lines, zaxis);
  if (o.offset_z_max == -kEmptyOffset) o.offset_z_max = 0.0;
  return OffsetsReadStatus::ok;
}

// Units of the case file and the appendage file, both still open: a value
// of theirs that does not fit the hull is refused naming its line there.
constexpr int kCaseFileUnit = 2;
constexpr int kAppendageFileUnit = 3;

// Item k of the case file stands on line 2k + 2.
long case_item_line(int k) { return 2L * k + 2; }

// Where the keel and rudder roots stand on the hull, in offsets units (x
// towards the bow), taken before the hull is built (which scales the case
// positions).
struct RootPlacement {
  double stern = 0.0;           // first station
  double bow = 0.0;             // last (foremost) station
  double keel_leading = 0.0;    // keel root leading edge, case item 43
  double keel_trailing = 0.0;   // leading edge less the root chord
  double rudder_leading = 0.0;  // rudder root leading edge, case item 44
  double rudder_chord = 0.0;    // rudder root chord
  double rudder_chord_m = 0.0;  // the same in metres, as the rudder uses it
  double scale = 1.0;           // offsets units to metres
  double sign = 1.0;            // back to the file's x
};

RootPlacement root_placement(const HullOffsets& o, int nsta, const HullSetup& hull) {
  RootPlacement p;
  p.stern = o.offset_station_x[1];
  p.bow = o.offset_station_x[nsta];
  p.scale = hull.options.SCALE;
  p.sign = hull.options.XAXIS ? 1.0 : -1.0;
  p.keel_leading = hull.keel.keel_x_input;
  p.keel_trailing = p.keel_leading - hull.keel.keel_chord(1) / p.scale;
  p.rudder_leading = hull.rudder.rudder_x;
  p.rudder_chord_m = hull.rudder.rudder_chord_root;
  p.rudder_chord = p.rudder_chord_m / p.scale;
  return p;
}

// Refuses case item k, naming its range from `aft` to the foremost station
// in the file's own units and sign, and the cause when there is one.
[[noreturn]] void refuse_root_position(textio::Units& units, const RootPlacement& p, int k, const char* what,
                                       double aft, std::string_view cause = {}) {
  const double a = p.sign * aft;
  const double b = p.sign * p.bow;
  refuse_input_value(units, units.file_name(kCaseFileUnit), case_item_line(k), what,
                     range_problem(std::min(a, b), std::max(a, b), "offsets units"), cause);
}

std::string forward_of_bow(const char* edge, double leading, const RootPlacement& p) {
  char text[112];
  std::snprintf(text, sizeof text, "puts the %s leading edge %.4g m forward of the foremost station", edge,
                (leading - p.bow) * p.scale);
  return text;
}

// The appendage file's line of the rudder root chord (its layout is fixed).
constexpr long kRudderRootChordLine = 39;

std::string shown(const char* layout, double v) {
  char text[32];
  std::snprintf(text, sizeof text, layout, v);
  return text;
}

// A rudder whose trailing edge lies aft of the transom is moved forward
// until it stands on the first station, its leading edge one root chord
// ahead of it: a root chord longer than the hull from the first to the
// foremost station puts that edge ahead of the bow, wherever item 44 puts
// the rudder.  Refused on the chord's line of the appendage file, with the
// chord as the file writes it, then as the rudder uses it when the
// appendage scale changes it, and the offsets' length when SCALE is not 1
// (a wrong SCALE may be the fault).  Twin rudders share the chord.
void check_rudder_root_chord(textio::Units& units, const RootPlacement& p) {
  if (!(p.rudder_chord > p.bow - p.stern)) return;
  const std::string_view written =
      textio::list_value_text(units.record_text(kAppendageFileUnit, kRudderRootChordLine), 0);
  double read = 0.0;
  const bool as_read = written.size() <= 24 && textio::parse_real(written, read);
  const std::string chord = as_read ? std::string(written) : shown("%.15g", p.rudder_chord_m);
  const std::string problem = "is longer than the hull, " + shown("%.4g", (p.bow - p.stern) * p.scale) +
                              " m from the transom to the foremost station";
  std::string scaled;
  if (as_read && read != p.rudder_chord_m) {
    scaled = "a root chord of " + shown("%.4g", p.rudder_chord_m) +
             " m once multiplied by the appendage scale (item 52)";
  }
  std::string offsets;
  if (p.scale != 1.0) {
    offsets = "the hull: " + shown("%.6g", p.bow - p.stern) + " offsets units times SCALE " +
              shown("%.6g", p.scale) + " (item 40)";
  }
  refuse_input_value(units, units.file_name(kAppendageFileUnit), kRudderRootChordLine, "rudder root chord " + chord,
                     problem, {scaled, offsets});
}

// A root whose leading edge stands forward of the foremost station has no
// hull over it: the keel line's spline is continued beyond the bow, a
// rudder hangs from that continuation (silently, or with a span that turns
// negative) and a keel's fillet and volume leave the volume match or the
// trim without a solution.  Judged in
// offsets units before the hull is built, so it needs no SCALE.  The keel's
// range is the stations' length (a keel root that then overhangs the
// transom is its chord's fault, judged below); the rudder's starts one root
// chord ahead of the first station, where the rudder moved forward off the
// transom stands (the root chord, judged first, keeps that point on the
// hull), so that any value aft of the range is still taken.
void check_root_leading_edges(textio::Units& units, const RootPlacement& p) {
  if (p.keel_leading > p.bow) {
    refuse_root_position(units, p, 43, "item 43 (keel_x_input)", p.stern,
                         forward_of_bow("keel root's", p.keel_leading, p));
  }
  check_rudder_root_chord(units, p);
  if (p.rudder_leading > p.bow) {
    refuse_root_position(units, p, 44, "item 44 (rudder_x)", p.stern + p.rudder_chord,
                         forward_of_bow("rudder's", p.rudder_leading, p));
  }
}

// The keel root must end no farther aft than the transom, else the fillet
// under it takes the keel line's continuation beyond the hull and its wave
// area turns negative.  Judged once the hull is built, so that a hull that
// cannot be built (a wrong SCALE, say) is named for that first.
void check_keel_root_over_hull(textio::Units& units, const RootPlacement& p) {
  if (p.keel_trailing >= p.stern) return;
  if (!(p.keel_leading >= p.stern)) refuse_root_position(units, p, 43, "item 43 (keel_x_input)", p.stern);
  char text[96];
  std::snprintf(text, sizeof text, "puts the keel root's trailing edge %.4g m aft of the transom",
                (p.stern - p.keel_trailing) * p.scale);
  refuse_input_value(units, units.file_name(kAppendageFileUnit), 11, "keel station 1 chord", text);
}

// How many values a line holds when every one of them reads as a number,
// taken apart as a free-form read takes them; -1 when any does not.
int numbers_on_line(std::string_view record) {
  int count = 0;
  for (std::string_view value; !(value = textio::list_value_text(record, count)).empty(); ++count) {
    double number = 0.0;
    if (!textio::parse_real(value, number)) return -1;
  }
  return count;
}

// The line as the console shows it: trailing blanks dropped, control
// characters (a tab, say) shown as '?', a long line cut.
std::string quoted_line(std::string_view record) {
  constexpr std::size_t kShown = 40;
  while (!record.empty() && record.back() == ' ') record.remove_suffix(1);
  std::string text(record.substr(0, std::min(record.size(), kShown)));
  for (char& c : text) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
  }
  if (record.size() > kShown) text.replace(kShown - 3, 3, "...");
  return '"' + text + '"';
}

// In the export layout a point line begins with a blank and any other line
// ends its station.  A line that ends a station but, with its first column
// read as a blank, holds a point and nothing but numbers is a point line
// whose leading blank was overwritten ("x       0.8073      0.4885", or a
// digit in the first column): read as the end line it would close the
// station early, skip the next point and take the one after it for a
// station header.  An end line of words ("END OF STATION 3") is no point.
void check_station_end_line(textio::Units& units, int s) {
  const long line = units.record_number(kOffsetsUnit);
  std::string record(units.record_text(kOffsetsUnit, line));
  if (record.empty()) return;
  const char first = record[0];
  record[0] = ' ';
  if (numbers_on_line(record) < 2) return;
  std::string lead = "a control character";
  if (first == '\t') lead = "a tab";
  if (static_cast<unsigned char>(first) >= 0x20 && first != 0x7f) {
    lead = "\"";
    lead += first;
    lead += '"';
  }
  refuse_input_value(units, units.file_name(kOffsetsUnit), line, quoted_line(units.record_text(kOffsetsUnit, line)),
                     "holds a point but begins with " + lead + ", not with a blank",
                     "it would end station " + std::to_string(s) + " of the file; a station's end line holds no point");
}

// A point line of the export layout: a blank, then two numbers and nothing
// else.
bool holds_point(std::string_view record) {
  return !record.empty() && record[0] == ' ' && numbers_on_line(record) == 2;
}

// Whether a line begins with two numbers, as the read of a point takes them.
bool begins_with_two_numbers(std::string_view record) {
  for (int k = 0; k < 2; ++k) {
    const std::string_view value = textio::list_value_text(record, k);
    double number = 0.0;
    if (value.empty() || !textio::parse_real(value, number)) return false;
  }
  return true;
}

// A station header may hold numbers alone ("    3        0.8400", the
// station before x in columns 10-19, or a number after them), so a header
// that looks like a point reads as a header.  It is a point met where a
// header should stand (the station before it ended early) when the two
// lines of column titles after it hold points too, or when the line of the
// station's first point, three lines on, does not begin with two numbers
// (a blank line or the file's end there included).  Judged on the line the
// header read takes next, before its fixed field is read, so that the point
// is named as such.
void check_station_header(textio::Units& units, int s, long end_line) {
  const long line = units.record_number(kOffsetsUnit) + 1;
  const std::string_view record = units.record_text(kOffsetsUnit, line);
  if (!holds_point(record)) return;
  const bool titles_hold_points = holds_point(units.record_text(kOffsetsUnit, line + 1)) &&
                                  holds_point(units.record_text(kOffsetsUnit, line + 2));
  if (!titles_hold_points && begins_with_two_numbers(units.record_text(kOffsetsUnit, line + 3))) return;
  std::string before;
  if (s > 0) {
    before = "station " + std::to_string(s) + " ended on line " + std::to_string(end_line) + " and line " +
             std::to_string(end_line + 1) + " was skipped";
  }
  refuse_input_value(units, units.file_name(kOffsetsUnit), line, quoted_line(record),
                     "holds a point where the header of station " + std::to_string(s + 1) +
                         " of the file was expected",
                     before);
}

}  // namespace

OffsetsReadStatus read_offsets_format3(textio::Units& units, HullOffsets& o, int& nsta, int& npmax,
                                       OffsetPointCounts& counts, bool xaxis, bool zaxis, OffsetsSource* source) {
  start_reading(o, nsta, npmax, counts);
  OffsetsSource own;
  OffsetsSource& lines = source != nullptr ? *source : own;
  lines.format = 3;
  // Heading lines up to the marker line, whose first value begins with '*'.
  textio::FixedText<1> first;
  do {
    first = textio::FixedText<1>(" ");
    textio::read_list(units, kOffsetsUnit, first);
  } while (first.chars[0] != '*');
  textio::read_list(units, kOffsetsUnit);  // the line after the marker
  int count = 0;
  textio::read_list(units, kOffsetsUnit, count);
  if (count > kMaxOffsetStations) {
    say(units, "not more than 52 stations allowed");
    return OffsetsReadStatus::too_many_stations;
  }
  if (count <= 0) return done(units, o, nsta, counts, lines, zaxis);
  nsta = count;
  for (int s = 1; s <= nsta; ++s) {
    double x = 0.0;
    int n = 0;
    textio::read_list(units, kOffsetsUnit, x, n);
    require_offset(units, "station x", x);
    lines.station_line[s] = units.record_number(kOffsetsUnit);
    if (n > kMaxOffsetPoints) {
      say(units, "sections must not have more than 400 points");
      return OffsetsReadStatus::too_many_points;
    }
    o.offset_station_x[s] = xaxis ? x : -x;
    for (int p = 1; p <= n; ++p) {
      double y = 0.0;
      double z = 0.0;
      textio::read_list(units, kOffsetsUnit, y, z);
      store_point(units, o, p, s, x, y, z, xaxis, zaxis);
      lines.point_line(p, s) = units.record_number(kOffsetsUnit);
    }
    counts[s] = n < 0 ? 0 : n;
    if (counts[s] > npmax) npmax = counts[s];
  }
  // Two neighbouring points on the centreline at different heights (a stem
  // or keel drawn as a vertical line) are dropped, both of them.
  for (int s = 1; s <= nsta; ++s) {
    if (counts[s] <= 2) continue;
    for (int p = 2; p <= counts[s]; ++p) {
      if (o.offset_y(p, s) == 0.0 && o.offset_y(p - 1, s) == 0.0 && o.offset_z(p, s) != o.offset_z(p - 1, s)) {
        o.offset_y(p - 1, s) = kEmptyOffset;
        o.offset_z(p - 1, s) = kEmptyOffset;
        o.offset_y(p, s) = kEmptyOffset;
        o.offset_z(p, s) = kEmptyOffset;
      }
    }
  }
  return done(units, o, nsta, counts, lines, zaxis);
}

OffsetsReadStatus read_offsets_format2(textio::Units& units, HullOffsets& o, int& nsta, int& npmax,
                                       OffsetPointCounts& counts, bool xaxis, bool zaxis, OffsetsSource* source) {
  start_reading(o, nsta, npmax, counts);
  OffsetsSource own;
  OffsetsSource& lines = source != nullptr ? *source : own;
  lines.format = 2;
  int s = 0;
  long end_line = 0;
  while (true) {
    double x = 0.0;
    check_station_header(units, s, end_line);
    if (textio::read_fixed_or_eof(units, kOffsetsUnit, "(T10,F10.3)", x) == ReadStatus::end_of_file) {
      return done(units, o, nsta, counts, lines, zaxis);
    }
    require_offset(units, "station x", x);
    ++s;
    if (s > kMaxOffsetStations) {
      say(units, "not more than 52 stations allowed");
      return OffsetsReadStatus::too_many_stations;
    }
    nsta = s;
    lines.station_line[s] = units.record_number(kOffsetsUnit);
    textio::read_list(units, kOffsetsUnit);
    textio::read_list(units, kOffsetsUnit);
    int p = 0;
    while (true) {
      ++p;
      double y = 0.0;
      double z = 0.0;
      textio::read_list(units, kOffsetsUnit, y, z);
      if (p > kMaxOffsetPoints) {
        say(units, "sections must not have more than 400 points");
        say(units, "reduce precision in Delftship");
        return OffsetsReadStatus::too_many_points;
      }
      store_point(units, o, p, s, x, y, z, xaxis, zaxis);
      lines.point_line(p, s) = units.record_number(kOffsetsUnit);
      if (p > npmax) npmax = p;
      // A line that begins with a blank holds the next point of this station;
      // any other line closes the station, unless it holds a point.
      textio::FixedText<1> lead;
      textio::read_fixed(units, kOffsetsUnit, "(A1)", lead);
      if (lead.chars[0] != ' ') break;
      units.backspace(kOffsetsUnit);
    }
    check_station_end_line(units, s);
    end_line = units.record_number(kOffsetsUnit);
    counts[s] = p;
    if (textio::read_list_or_eof(units, kOffsetsUnit) == ReadStatus::end_of_file) {
      return done(units, o, nsta, counts, lines, zaxis);
    }
  }
}

OffsetsReadStatus read_offsets_format1(textio::Units& units, HullOffsets& o, int& nsta, int& npmax,
                                       OffsetPointCounts& counts, bool xaxis, bool zaxis, OffsetsSource* source) {
  start_reading(o, nsta, npmax, counts);
  OffsetsSource own;
  OffsetsSource& lines = source != nullptr ? *source : own;
  lines.format = 1;
  int s = 0;
  int p = 0;
  double x_before = 0.0;
  while (true) {
    // The empty marker shows which values the read filled: an end of file
    // met after x or y of a line (a last line cut short) would otherwise
    // drop that point without a word.
    double x = kEmptyOffset;
    double y = kEmptyOffset;
    double z = kEmptyOffset;
    if (textio::read_list_or_eof(units, kOffsetsUnit, x, y, z) == ReadStatus::end_of_file) {
      if (x != kEmptyOffset) {
        throw FatalError::input_abort(textio::end_of_file_text(units, kOffsetsUnit) +
                                      ": the last line holds fewer than the three values x y z");
      }
      for (int k = 1; k <= nsta; ++k) {
        if (counts[k] > npmax) npmax = counts[k];
      }
      if (npmax == 0) {
        say(units, "Offset-file is empty");
        return OffsetsReadStatus::empty_file;
      }
      return done(units, o, nsta, counts, lines, zaxis);
    }
    if (std::fabs(x) < 1e-8) x = 0.0;
    if (std::fabs(y) < 1e-8) y = 0.0;
    if (std::fabs(z) < 1e-8) z = 0.0;
    if (s > 0 && x == x_before) {
      ++p;
      if (p > kMaxOffsetPoints) {
        say(units, "sections must not have more than 400 points");
        return OffsetsReadStatus::too_many_points;
      }
    } else {
      ++s;
      if (s > kMaxOffsetStations) {
        say(units, "not more than 52 stations allowed");
        return OffsetsReadStatus::too_many_stations;
      }
      p = 1;
      nsta = s;
      lines.station_line[s] = units.record_number(kOffsetsUnit);
    }
    x_before = x;
    store_point(units, o, p, s, x, y, z, xaxis, zaxis);
    lines.point_line(p, s) = units.record_number(kOffsetsUnit);
    counts[s] = p;
  }
}

HullReadStatus read_hull_offsets(textio::Units& units, std::string_view case_id, HullSetup& hull) {
  const int format = hull.options.FORMAT;
  if (format < 1 || format > 3) {
    say(units, "specified FORMAT for offset-file unknown");
    return HullReadStatus::failed;
  }
  units.open_input(kOffsetsUnit, std::string("OFFSETS\\OFFS_") + std::string(case_id) + ".TXT");

  HullOffsets& o = hull.offsets;
  int nsta = 0;
  int npmax = 0;
  OffsetPointCounts counts{};
  const bool xaxis = hull.options.XAXIS;
  const bool zaxis = hull.options.ZAXIS;
  OffsetsSource source;
  OffsetsReadStatus read = OffsetsReadStatus::ok;
  switch (format) {
    case 3: read = read_offsets_format3(units, o, nsta, npmax, counts, xaxis, zaxis, &source); break;
    case 2: read = read_offsets_format2(units, o, nsta, npmax, counts, xaxis, zaxis, &source); break;
    default: read = read_offsets_format1(units, o, nsta, npmax, counts, xaxis, zaxis, &source); break;
  }
  if (read != OffsetsReadStatus::ok) return HullReadStatus::failed;
  if (nsta < 1) {
    say(units, "no station found in the offset-file");
    return HullReadStatus::failed;
  }
  keep_offsets_as_read(o, nsta, counts, source);

  // Cleaning: stations by x, points by height; axis checks and distances;
  // points by distance; flat bottoms; near-duplicates and downward steps.
  sort_stations_and_points(o, nsta, npmax, counts);
  refuse_upside_down_stations(units, source, xaxis, zaxis);
  refuse_folded_contours(units, source, xaxis, zaxis);
  double half_beam = 0.0;
  if (check_offsets_orientation(o, nsta, counts, xaxis, half_beam, units) != OrientationStatus::ok) {
    return HullReadStatus::failed;
  }
  check_offsets_as_drawn(units, source, xaxis, zaxis);
  const double tol = 0.0002 * half_beam;
  const double eps = hull.constants.eps;
  sort_points_by_radius(o, nsta, npmax, counts);
  flatten_below_lowest_point(o, nsta, counts);
  merge_close_points(o, nsta, npmax, tol, eps);
  sort_stations_and_points(o, nsta, npmax, counts);
  if (format == 3) {
    sort_points_by_radius(o, nsta, npmax, counts);
    merge_close_points(o, nsta, npmax, tol, eps);
  }
  sort_points_by_radius(o, nsta, npmax, counts);

  hull.sections.last_station = nsta - 1;
  if (nsta > kMaxHullStations) {
    textio::write_list(units, kConsoleOutput, nsta, "too many stations, Max = 52");
    return HullReadStatus::failed;
  }
  const RootPlacement roots = root_placement(o, nsta, hull);
  check_root_leading_edges(units, roots);
  if (build_hull_sections(units, nsta, counts, hull) != HullBuildStatus::ok) return HullReadStatus::failed;
  check_keel_root_over_hull(units, roots);
  return HullReadStatus::ok;
}

}  // namespace brevanto
