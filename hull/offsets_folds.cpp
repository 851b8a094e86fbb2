#include "hull/offsets_folds.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "hull/offsets_cleaning.hpp"
#include "hull/offsets_reader.hpp"
#include "textio/free_form.hpp"
#include "textio/input_refusal.hpp"
#include "textio/numbers.hpp"

namespace brevanto {

namespace {

const PointAsRead& point(const OffsetsSource& src, int i) { return src.points[static_cast<std::size_t>(i)]; }
long line_of(const OffsetsSource& src, int i) { return point(src, i).line; }

// One station as drawn: its keel point, its lowest point and its height.
struct DrawnStation {
  int s = 0;            // in read order
  int keel = -1;        // the keel point as drawn (innermost), in OffsetsSource::points
  int lowest = -1;      // the lowest point (the first of several as low)
  int highest = -1;     // the highest point (the first of several as high)
  double x = 0.0;       // forward
  double z_keel = 0.0;  // up
  double z_low = 0.0;
  double height = 0.0;  // keel point to highest point
};

struct DrawnHull {
  std::vector<DrawnStation> stations;  // those judged, in x order
  double depth = 0.0;                  // the hull's depth
};

// Station s as drawn, leaving out point `skip` (none when negative).
DrawnStation draw_station(const OffsetsSource& src, int s, int skip = -1) {
  DrawnStation d;
  d.s = s;
  for (int i = src.first[s]; i < src.first[s + 1]; ++i) {
    if (i == skip) continue;
    const PointAsRead& p = point(src, i);
    if (d.keel < 0) {
      d.keel = d.lowest = d.highest = i;
      continue;
    }
    const PointAsRead& k = point(src, d.keel);
    if (p.y < k.y || (p.y == k.y && p.z < k.z)) d.keel = i;
    if (p.z < point(src, d.lowest).z) d.lowest = i;
    if (p.z > point(src, d.highest).z) d.highest = i;
  }
  if (d.keel < 0) return d;
  d.x = src.x[s];
  d.z_keel = point(src, d.keel).z;
  d.z_low = point(src, d.lowest).z;
  d.height = point(src, d.highest).z - d.z_keel;
  return d;
}

// The stations with points, in read order.
std::vector<DrawnStation> draw_stations(const OffsetsSource& src) {
  std::vector<DrawnStation> drawn;
  for (int s = 1; s <= src.nsta; ++s) {
    const DrawnStation d = draw_station(src, s);
    if (d.keel >= 0) drawn.push_back(d);
  }
  return drawn;
}

// The station height that three quarters of the stations do not exceed.
double hull_depth(const std::vector<DrawnStation>& drawn) {
  if (drawn.empty()) return 0.0;
  std::vector<double> heights;
  for (const DrawnStation& d : drawn) heights.push_back(d.height);
  const auto q = heights.begin() + static_cast<std::ptrdiff_t>((3 * (heights.size() - 1)) / 4);
  std::nth_element(heights.begin(), q, heights.end());
  return *q;
}

// How a station stands: upright; with its keel point alone written above
// the rest (above its deck: a sign slip in a file that measures heights
// down); or upside down, its section inverted about a level line, so that
// without its keel point the points still lie mostly below the innermost
// one left.
enum class Stance { upright, keel_point_above, upside_down };

bool mostly_below(const OffsetsSource& src, const DrawnStation& d, double limit, int skip) {
  int below = 0;
  int count = 0;
  for (int i = src.first[d.s]; i < src.first[d.s + 1]; ++i) {
    if (i == skip) continue;
    ++count;
    below += point(src, i).z < d.z_keel - limit ? 1 : 0;
  }
  return 2 * below > count;
}

Stance stance(const OffsetsSource& src, const DrawnStation& d, double depth) {
  // Widest at the bottom, and without its keel point still mostly below
  // its innermost point: the whole section inverted.
  if (point(src, d.lowest).y > point(src, d.highest).y) {
    const DrawnStation rest = draw_station(src, d.s, d.keel);
    if (rest.keel >= 0 && mostly_below(src, rest, 0.0, d.keel)) return Stance::upside_down;
  }
  return mostly_below(src, d, kFoldedHeightShare * depth, -1) ? Stance::keel_point_above : Stance::upright;
}

bool by_x(const DrawnStation& a, const DrawnStation& b) { return a.x < b.x; }

// The hull's depth and the stations to judge, in x order: the upright ones
// (a keel point written above the rest leaves its station without a keel
// point to judge by; the section processing continues its contour to the
// centreline from its lowest points).
DrawnHull draw_hull(const OffsetsSource& src) {
  const std::vector<DrawnStation> drawn = draw_stations(src);
  DrawnHull hull;
  hull.depth = hull_depth(drawn);
  for (const DrawnStation& d : drawn) {
    if (stance(src, d, hull.depth) == Stance::upright) hull.stations.push_back(d);
  }
  std::sort(hull.stations.begin(), hull.stations.end(), by_x);
  return hull;
}

// A number the way the file writes it: value `k` of its line (for a FORMAT 2
// station header, the x field in columns 10-19), when it reads back as the
// value; else the value itself.
std::string as_written(const textio::Units& units, long line, int k, bool x_field, double value) {
  const std::string_view record = units.record_text(kOffsetsUnit, line);
  std::string_view text;
  if (x_field) {
    text = record.size() > 9 ? record.substr(9, 10) : std::string_view();
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    // A field without a decimal point has three implied decimals.
    if (!text.empty() && text.find('.') == std::string_view::npos) return std::string(text);
  } else {
    text = textio::list_value_text(record, k);
  }
  double read = 0.0;
  if (textio::parse_real(text, read) && read == value) return std::string(text);
  char shown[32];
  std::snprintf(shown, sizeof shown, "%.15g", value);
  return shown;
}

std::string figure(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.4g", v);
  return text;
}

struct FileSigns {
  bool xaxis;
  bool zaxis;
  double x(double stored) const { return xaxis ? stored : -stored; }
  double z(double stored) const { return zaxis ? stored : -stored; }
};

// Height of point i as written.
std::string height_text(const textio::Units& units, const OffsetsSource& src, const FileSigns& signs, int i) {
  return as_written(units, line_of(src, i), src.format == 1 ? 2 : 1, false, signs.z(point(src, i).z));
}

// Station x as written.
std::string station_x_text(const textio::Units& units, const OffsetsSource& src, const FileSigns& signs, int s) {
  return as_written(units, src.station_line[s], 0, src.format == 2, signs.x(src.x[s]));
}

// The station counted from aft among all stations of the file.
std::string station_name(const OffsetsSource& src, const DrawnStation& d, const FileSigns& signs) {
  int m = 1;
  for (int s = 1; s <= src.nsta; ++s) m += src.x[s] < d.x ? 1 : 0;
  return describe_station(m, signs.x(d.x));
}

// The closing line of a refusal that may meet a fin drawn on one station.
constexpr std::string_view kOneStationAppendage =
    "a keel or skeg drawn on one station only belongs in the appendage file";

// The keel line of the stations judged, through their lowest points (from
// which the cleaning measures each section), as depths (down positive).
class KeelLine {
 public:
  explicit KeelLine(const std::vector<DrawnStation>& st) : st_(st) {}
  std::size_t size() const { return st_.size(); }
  double depth(std::size_t i) const { return -st_[i].z_low; }
  // Depth at station k of the straight line through stations i and j.
  double through(std::size_t i, std::size_t j, std::size_t k) const {
    return depth(i) + (depth(j) - depth(i)) * (st_[k].x - st_[i].x) / (st_[j].x - st_[i].x);
  }
  // How far station k lies below what the stations on each side of it give
  // by straight continuation, both sides (see the header).
  double jut(std::size_t k) const {
    const std::size_t n = size();
    double given = 0.0;
    if (k == 0) {
      given = std::max(through(1, 2, k), depth(1));
    } else if (k == n - 1) {
      given = std::max(through(n - 2, n - 3, k), depth(n - 2));
    } else {
      const double aft = k >= 2 ? through(k - 2, k - 1, k) : through(k - 1, k + 1, k);
      const double fwd = k + 2 < n ? through(k + 1, k + 2, k) : through(k - 1, k + 1, k);
      given = std::max(aft, fwd);
    }
    return depth(k) - given;
  }
  // Whether a station beside k, deeper than the station beyond it, lies
  // more than `limit` below the straight continuation of the two stations
  // beyond it: the body drawn at k goes on there, a keel or skeg drawn over
  // two or more stations.  (A knuckle of the keel line, where an overhang
  // meets the run, puts the station beyond it below the run's continuation
  // too, but that station stands higher than the run.)
  bool continues_beside(std::size_t k, double limit) const {
    const std::size_t n = size();
    return (k >= 3 && depth(k - 1) > depth(k - 2) && depth(k - 1) - through(k - 3, k - 2, k - 1) > limit) ||
           (k + 3 < n && depth(k + 1) > depth(k + 2) && depth(k + 1) - through(k + 3, k + 2, k + 1) > limit);
  }
  // Whether the lowest point of interior station k, hanging below its own
  // keel point, is the bottom of a body drawn over the stations beside it
  // as well (a keel drawn with its thickness): on a side where it lies in
  // line with the straight continuation of the two stations there (within
  // `limit`), and the station beside it reaches deeper than k's keel point
  // or hangs below its own by more than `limit`, the body goes on to that
  // side.  It is the body's bottom when it goes on to both sides; or to one
  // side, where the station beside it lies deeper than `limit` below the
  // continuation of the two stations on the other side (the body starts at
  // k); or when a station beside it carries the body on (continues_beside).
  bool bottom_of_drawn_body(std::size_t k, double limit) const {
    const std::size_t n = size();
    if (k == 0 || k == n - 1) return continues_beside(k, limit);
    const double keel = -st_[k].z_keel;
    const bool aft = k >= 2 && depth(k) - through(k - 2, k - 1, k) <= limit && reaches(k - 1, keel, limit);
    const bool fwd = k + 2 < n && depth(k) - through(k + 2, k + 1, k) <= limit && reaches(k + 1, keel, limit);
    const bool starts_aft = aft && k + 2 < n && depth(k - 1) - through(k + 2, k + 1, k - 1) > limit;
    const bool starts_fwd = fwd && k >= 2 && depth(k + 1) - through(k - 2, k - 1, k + 1) > limit;
    return (aft && fwd) || starts_aft || starts_fwd || continues_beside(k, limit);
  }
  // Whether interior station j, beside station k, stands higher than
  // `limit` above the straight line between the station beyond it and the
  // station on the other side of k (k left out; for an end station k, above
  // the continuation of the two stations beyond j): written too high, it
  // draws the continuations at k up, and k looks deep.
  bool raised(std::size_t j, std::size_t k, double limit) const {
    const std::size_t n = size();
    if (j == 0 || j + 1 >= n) return false;
    const std::size_t beyond = j < k ? j - 1 : j + 1;
    if (k == 0 || k == n - 1) {
      if (j < k ? j < 2 : j + 2 >= n) return false;
      const std::size_t next = j < k ? j - 2 : j + 2;
      return depth(j) < through(next, beyond, j) - limit;
    }
    const std::size_t other = j < k ? k + 1 : k - 1;
    return depth(j) < through(beyond, other, j) - limit;
  }

 private:
  // Whether station j reaches deeper than `keel` (a depth), or its lowest
  // point hangs more than `limit` below its own keel point.
  bool reaches(std::size_t j, double keel, double limit) const {
    return depth(j) > keel || st_[j].z_keel - st_[j].z_low > limit;
  }

  const std::vector<DrawnStation>& st_;
};

// Rule 1: the deepest point below its own station's keel point, unless it
// is the bottom of a body drawn over the stations beside it as well.
void refuse_folded_height(textio::Units& units, const OffsetsSource& src, const DrawnHull& hull,
                          const FileSigns& signs) {
  const KeelLine line(hull.stations);
  const double limit = kFoldedHeightShare * hull.depth;
  const double body = kDrawnBodyShare * hull.depth;
  std::size_t worst = line.size();
  double worst_drop = limit;
  for (std::size_t k = 0; k < line.size(); ++k) {
    const DrawnStation& d = hull.stations[k];
    const double drop = d.z_keel - d.z_low;
    if (drop <= worst_drop) continue;
    if (line.size() >= 3 && line.bottom_of_drawn_body(k, body)) continue;
    worst = k;
    worst_drop = drop;
  }
  if (worst == line.size()) return;
  const DrawnStation& d = hull.stations[worst];
  refuse_input_value(units, units.file_name(kOffsetsUnit), line_of(src, d.lowest),
                     "height " + height_text(units, src, signs, d.lowest),
                     "lies " + figure(worst_drop) + " below the keel point of its station (" +
                         height_text(units, src, signs, d.keel) + " on line " + std::to_string(line_of(src, d.keel)) +
                         ")",
                     {station_name(src, d, signs), kOneStationAppendage});
}

// An end station farther from the next one than kStationApartRatio times
// any other spacing stands apart: its x is the value written wrong.
bool stands_apart(const std::vector<DrawnStation>& st, std::size_t k) {
  const std::size_t n = st.size();
  if (k != 0 && k != n - 1) return false;
  const double own = k == 0 ? st[1].x - st[0].x : st[n - 1].x - st[n - 2].x;
  double widest = 0.0;
  for (std::size_t i = 1; i < n; ++i) {
    if (i == 1 && k == 0) continue;
    if (i == n - 1 && k == n - 1) continue;
    widest = std::max(widest, st[i].x - st[i - 1].x);
  }
  return own > kStationApartRatio * widest;
}

// Interior station k's keel point, named with the straight line between the
// keel points beside it: "below" or "above" it.
[[noreturn]] void refuse_keel_point_off_chord(textio::Units& units, const OffsetsSource& src, const DrawnHull& hull,
                                              const FileSigns& signs, std::size_t k) {
  const std::vector<DrawnStation>& st = hull.stations;
  const DrawnStation& d = st[k];
  // Height above the straight line between the stations beside it.
  const double off = d.z_low + KeelLine(st).through(k - 1, k + 1, k);
  const std::string lines = "the keel points beside it stand on lines " +
                            std::to_string(line_of(src, st[k - 1].lowest)) + " and " +
                            std::to_string(line_of(src, st[k + 1].lowest));
  refuse_input_value(units, units.file_name(kOffsetsUnit), line_of(src, d.lowest),
                     "keel point " + height_text(units, src, signs, d.lowest),
                     "lies " + figure(std::fabs(off)) + (off < 0.0 ? " below" : " above") +
                         " the straight line between the keel points beside it",
                     {station_name(src, d, signs), lines, off < 0.0 ? kOneStationAppendage : std::string_view()});
}

// "the station beside it (line <n>)", n the line of its lowest point.
std::string beside(const OffsetsSource& src, const DrawnStation& next) {
  return "the station beside it (line " + std::to_string(line_of(src, next.lowest)) + ")";
}

// End station k standing apart, named by its station line and x.
[[noreturn]] void refuse_station_apart(textio::Units& units, const OffsetsSource& src, const DrawnHull& hull,
                                       const FileSigns& signs, std::size_t k) {
  const std::vector<DrawnStation>& st = hull.stations;
  const DrawnStation& d = st[k];
  const DrawnStation& next = st[k == 0 ? 1 : st.size() - 2];
  refuse_input_value(units, units.file_name(kOffsetsUnit), src.station_line[d.s],
                     "station x " + station_x_text(units, src, signs, d.s),
                     "puts the station " + figure(std::fabs(d.x - next.x)) + (k == 0 ? " aft" : " forward") +
                         " of the next one",
                     {"its keel point lies " + figure(next.z_low - d.z_low) + " below that of " + beside(src, next),
                      station_name(src, d, signs)});
}

// Rule 2: the keel point that stands out most below the keel line around
// it, where no station beside it carries the same body.
void refuse_keel_point_out_of_line(textio::Units& units, const OffsetsSource& src, const DrawnHull& hull,
                                   const FileSigns& signs) {
  const std::vector<DrawnStation>& st = hull.stations;
  const KeelLine line(st);
  const std::size_t n = st.size();
  if (n < 3) return;
  const double limit = kKeelOutOfLineShare * hull.depth;
  const double body = kDrawnBodyShare * hull.depth;
  std::size_t worst = n;
  double worst_jut = limit;
  for (std::size_t k = 0; k < n; ++k) {
    const double jut = line.jut(k);
    if (jut > worst_jut && !line.continues_beside(k, body)) {
      worst = k;
      worst_jut = jut;
    }
  }
  if (worst == n) return;
  const bool end = worst == 0 || worst == n - 1;
  if (end && stands_apart(st, worst)) refuse_station_apart(units, src, hull, signs, worst);
  // A station beside it written too high is the one to mend.
  if (worst >= 1 && line.raised(worst - 1, worst, limit)) {
    refuse_keel_point_off_chord(units, src, hull, signs, worst - 1);
  }
  if (line.raised(worst + 1, worst, limit)) refuse_keel_point_off_chord(units, src, hull, signs, worst + 1);
  if (!end) refuse_keel_point_off_chord(units, src, hull, signs, worst);
  const DrawnStation& d = st[worst];
  const DrawnStation& next = st[worst == 0 ? 1 : n - 2];
  refuse_input_value(units, units.file_name(kOffsetsUnit), line_of(src, d.lowest),
                     "keel point " + height_text(units, src, signs, d.lowest),
                     "lies " + figure(next.z_low - d.z_low) + " below the keel point of " + beside(src, next),
                     {station_name(src, d, signs), kOneStationAppendage});
}

}  // namespace

void refuse_upside_down_stations(textio::Units& units, const OffsetsSource& source, bool xaxis, bool zaxis) {
  std::vector<DrawnStation> drawn = draw_stations(source);
  const double depth = hull_depth(drawn);
  std::sort(drawn.begin(), drawn.end(), by_x);
  std::vector<std::size_t> inverted;
  for (std::size_t k = 0; k < drawn.size(); ++k) {
    if (stance(source, drawn[k], depth) == Stance::upside_down) inverted.push_back(k);
  }
  if (inverted.empty()) return;
  // Most of the hull upside down, the middle station with it: the file's
  // heights run the other way, as the orientation check says.
  const std::size_t mid = (drawn.size() - 1) / 2;
  const bool middle = std::find(inverted.begin(), inverted.end(), mid) != inverted.end();
  if (middle && 2 * inverted.size() > drawn.size()) return;
  const DrawnStation& d = drawn[inverted.front()];
  const FileSigns signs{xaxis, zaxis};
  long first = line_of(source, source.first[d.s]);
  long last = first;
  for (int i = source.first[d.s]; i < source.first[d.s + 1]; ++i) {
    first = std::min(first, line_of(source, i));
    last = std::max(last, line_of(source, i));
  }
  refuse_input_value(units, units.file_name(kOffsetsUnit), source.station_line[d.s],
                     "station x " + station_x_text(units, source, signs, d.s),
                     "has its section drawn upside down, the keel point highest",
                     {station_name(source, d, signs), "its keel point " + height_text(units, source, signs, d.keel) +
                                                          " and all its points stand on lines " +
                                                          std::to_string(first) + " to " + std::to_string(last)});
}

void keep_offsets_as_read(const HullOffsets& offsets, int nsta, const OffsetPointCounts& counts,
                          OffsetsSource& source) {
  source.nsta = nsta;
  source.points.clear();
  for (int s = 1; s <= nsta; ++s) {
    source.x[s] = offsets.offset_station_x[s];
    source.first[s] = static_cast<int>(source.points.size());
    for (int p = 1; p <= counts[s]; ++p) {
      if (offsets.offset_z(p, s) == kEmptyOffset) continue;
      source.points.push_back({offsets.offset_y(p, s), offsets.offset_z(p, s), source.point_line(p, s)});
    }
  }
  source.first[nsta + 1] = static_cast<int>(source.points.size());
}

void refuse_folded_offsets(textio::Units& units, const OffsetsSource& source, bool xaxis, bool zaxis) {
  const DrawnHull hull = draw_hull(source);
  const FileSigns signs{xaxis, zaxis};
  refuse_folded_height(units, source, hull, signs);
  refuse_keel_point_out_of_line(units, source, hull, signs);
}

}  // namespace brevanto
