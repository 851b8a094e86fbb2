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

// One station as drawn: its keel point and its height.
struct DrawnStation {
  int s = 0;            // in read order
  int keel = -1;        // the keel point as drawn, in OffsetsSource::points
  double x = 0.0;       // forward
  double z_keel = 0.0;  // up
  double height = 0.0;  // keel point to highest point
};

struct DrawnHull {
  std::vector<DrawnStation> stations;  // those judged, in x order
  double depth = 0.0;                  // the hull's depth
};

DrawnStation draw_station(const OffsetsSource& src, int s) {
  DrawnStation d;
  d.s = s;
  double top = 0.0;
  for (int i = src.first[s]; i < src.first[s + 1]; ++i) {
    const PointAsRead& p = src.points[static_cast<std::size_t>(i)];
    if (d.keel < 0) {
      top = p.z;
      d.keel = i;
      continue;
    }
    top = std::max(top, p.z);
    const PointAsRead& k = src.points[static_cast<std::size_t>(d.keel)];
    if (p.y < k.y || (p.y == k.y && p.z < k.z)) d.keel = i;
  }
  if (d.keel < 0) return d;
  d.x = src.x[s];
  d.z_keel = src.points[static_cast<std::size_t>(d.keel)].z;
  d.height = top - d.z_keel;
  return d;
}

// The stations' keel points and heights, the hull's depth, and the
// stations to judge, in x order: those whose points do not lie mostly below
// their keel point (a station drawn upside down, or whose innermost point
// is a keel point written above its deck, has no keel point to judge by).
DrawnHull draw_hull(const OffsetsSource& src) {
  std::vector<DrawnStation> drawn;
  for (int s = 1; s <= src.nsta; ++s) {
    const DrawnStation d = draw_station(src, s);
    if (d.keel >= 0) drawn.push_back(d);
  }
  DrawnHull hull;
  if (drawn.empty()) return hull;
  std::vector<double> heights;
  for (const DrawnStation& d : drawn) heights.push_back(d.height);
  const auto q = heights.begin() + static_cast<std::ptrdiff_t>((3 * (heights.size() - 1)) / 4);
  std::nth_element(heights.begin(), q, heights.end());
  hull.depth = *q;
  const double limit = kFoldedHeightShare * hull.depth;
  for (const DrawnStation& d : drawn) {
    int below = 0;
    for (int i = src.first[d.s]; i < src.first[d.s + 1]; ++i) {
      below += src.points[static_cast<std::size_t>(i)].z < d.z_keel - limit ? 1 : 0;
    }
    if (2 * below <= src.first[d.s + 1] - src.first[d.s]) hull.stations.push_back(d);
  }
  std::sort(hull.stations.begin(), hull.stations.end(),
            [](const DrawnStation& a, const DrawnStation& b) { return a.x < b.x; });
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
  const PointAsRead& p = src.points[static_cast<std::size_t>(i)];
  return as_written(units, p.line, src.format == 1 ? 2 : 1, false, signs.z(p.z));
}

long line_of(const OffsetsSource& src, int i) { return src.points[static_cast<std::size_t>(i)].line; }

std::string station_name(const DrawnHull& hull, const DrawnStation& d, const FileSigns& signs) {
  int m = 1;
  for (const DrawnStation& other : hull.stations) m += other.x < d.x ? 1 : 0;
  return describe_station(m, signs.x(d.x));
}

// Rule 1: the deepest point below its own station's keel point.
void refuse_folded_height(textio::Units& units, const OffsetsSource& src, const DrawnHull& hull,
                          const FileSigns& signs) {
  const DrawnStation* worst = nullptr;
  int worst_i = 0;
  double worst_drop = kFoldedHeightShare * hull.depth;
  for (const DrawnStation& d : hull.stations) {
    for (int i = src.first[d.s]; i < src.first[d.s + 1]; ++i) {
      const double drop = d.z_keel - src.points[static_cast<std::size_t>(i)].z;
      if (drop > worst_drop) {
        worst = &d;
        worst_i = i;
        worst_drop = drop;
      }
    }
  }
  if (worst == nullptr) return;
  refuse_input_value(units, units.file_name(kOffsetsUnit), line_of(src, worst_i),
                     "height " + height_text(units, src, signs, worst_i),
                     "lies " + figure(worst_drop) + " below the keel point of its station (" +
                         height_text(units, src, signs, worst->keel) + " on line " +
                         std::to_string(line_of(src, worst->keel)) + ")",
                     station_name(hull, *worst, signs));
}

// How far keel point k lies below the straight continuations of the keel
// points on each side of it (depths: down positive); see the header.
double keel_point_jut(const std::vector<DrawnStation>& st, std::size_t k) {
  const std::size_t n = st.size();
  auto depth = [&st](std::size_t i) { return -st[i].z_keel; };
  // Depth at station k of the straight line through stations i and j.
  auto through = [&](std::size_t i, std::size_t j) {
    return depth(i) + (depth(j) - depth(i)) * (st[k].x - st[i].x) / (st[j].x - st[i].x);
  };
  double given = 0.0;
  if (k == 0) {
    given = std::max(through(1, 2), depth(1));
  } else if (k == n - 1) {
    given = std::max(through(n - 2, n - 3), depth(n - 2));
  } else {
    const double aft = k >= 2 ? through(k - 2, k - 1) : through(k - 1, k + 1);
    const double fwd = k + 2 < n ? through(k + 1, k + 2) : through(k - 1, k + 1);
    given = std::max(aft, fwd);
  }
  return depth(k) - given;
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

// Rule 2: the keel point that stands out most from the keel line around it.
void refuse_keel_point_out_of_line(textio::Units& units, const OffsetsSource& src, const DrawnHull& hull,
                                   const FileSigns& signs) {
  const std::vector<DrawnStation>& st = hull.stations;
  const std::size_t n = st.size();
  if (n < 3) return;
  std::size_t worst = n;
  double worst_jut = kKeelOutOfLineShare * hull.depth;
  for (std::size_t k = 0; k < n; ++k) {
    const double jut = keel_point_jut(st, k);
    if (jut > worst_jut) {
      worst = k;
      worst_jut = jut;
    }
  }
  if (worst == n) return;
  const DrawnStation& d = st[worst];
  const std::string file = units.file_name(kOffsetsUnit);
  const std::string name = station_name(hull, d, signs);
  auto keel_line = [&src](const DrawnStation& e) { return std::to_string(line_of(src, e.keel)); };
  if (worst == 0 || worst == n - 1) {
    const DrawnStation& next = st[worst == 0 ? 1 : n - 2];
    const std::string drop = figure(next.z_keel - d.z_keel);
    const std::string beside = "the station beside it (line " + keel_line(next) + ")";
    if (stands_apart(st, worst)) {
      const std::string x = as_written(units, src.station_line[d.s], 0, src.format == 2, signs.x(d.x));
      refuse_input_value(units, file, src.station_line[d.s], "station x " + x,
                         "puts the station " + figure(std::fabs(d.x - next.x)) + (worst == 0 ? " aft" : " forward") +
                             " of the next one",
                         {"its keel point lies " + drop + " below that of " + beside, name});
    }
    refuse_input_value(units, file, line_of(src, d.keel), "keel point " + height_text(units, src, signs, d.keel),
                       "lies " + drop + " below the keel point of " + beside, name);
  }
  const DrawnStation& aft = st[worst - 1];
  const DrawnStation& fwd = st[worst + 1];
  const double chord = aft.z_keel + (fwd.z_keel - aft.z_keel) * (d.x - aft.x) / (fwd.x - aft.x);
  refuse_input_value(units, file, line_of(src, d.keel), "keel point " + height_text(units, src, signs, d.keel),
                     "lies " + figure(chord - d.z_keel) + " below the straight line between the keel points beside it",
                     {name, "the keel points beside it stand on lines " + keel_line(aft) + " and " + keel_line(fwd)});
}

}  // namespace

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
