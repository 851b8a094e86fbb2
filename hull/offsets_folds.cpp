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

// One station as drawn: its keel point, its lowest and highest points and
// its height.
struct DrawnStation {
  int s = 0;            // in read order
  int keel = -1;        // the keel point as drawn (innermost), in OffsetsSource::points
  int lowest = -1;      // the lowest point (the first of several as low)
  int highest = -1;     // the highest point (the first of several as high)
  double x = 0.0;       // forward
  double z_keel = 0.0;  // up
  double z_low = 0.0;
  double z_high = 0.0;
  double height = 0.0;  // keel point to highest point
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
  d.z_high = point(src, d.highest).z;
  d.height = d.z_high - d.z_keel;
  return d;
}

bool by_x(const DrawnStation& a, const DrawnStation& b) { return a.x < b.x; }

// The stations with points, in x order.
std::vector<DrawnStation> draw_stations(const OffsetsSource& src) {
  std::vector<DrawnStation> drawn;
  for (int s = 1; s <= src.nsta; ++s) {
    const DrawnStation d = draw_station(src, s);
    if (d.keel >= 0) drawn.push_back(d);
  }
  std::sort(drawn.begin(), drawn.end(), by_x);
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

// Widest at the bottom, and without its keel point still mostly below its
// innermost point: the whole section inverted about a level line.
bool upside_down(const OffsetsSource& src, const DrawnStation& d) {
  if (!(point(src, d.lowest).y > point(src, d.highest).y)) return false;
  const DrawnStation rest = draw_station(src, d.s, d.keel);
  if (rest.keel < 0) return false;
  int below = 0;
  int count = 0;
  for (int i = src.first[d.s]; i < src.first[d.s + 1]; ++i) {
    if (i == d.keel) continue;
    ++count;
    below += point(src, i).z < rest.z_keel ? 1 : 0;
  }
  return 2 * below > count;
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

// What the messages quote from the file: heights and station x as written,
// stations counted from aft among all stations of the file.
struct Quoting {
  const textio::Units& units;
  const OffsetsSource& src;
  FileSigns signs;

  std::string height(int i) const {
    return as_written(units, line_of(src, i), src.format == 1 ? 2 : 1, false, signs.z(point(src, i).z));
  }
  std::string station_x(int s) const {
    return as_written(units, src.station_line[s], 0, src.format == 2, signs.x(src.x[s]));
  }
  std::string station(const DrawnStation& d) const {
    int m = 1;
    for (int s = 1; s <= src.nsta; ++s) m += src.x[s] < d.x ? 1 : 0;
    return describe_station(m, signs.x(d.x));
  }
  // "line <a>" or "lines <a> to <b>".
  static std::string lines(long a, long b) {
    return a == b ? "line " + std::to_string(a) : "lines " + std::to_string(a) + " to " + std::to_string(b);
  }
};

// ---------------------------------------------------------------- contours

// Station d's points from its keel end to its top end (see the header),
// point `skip` left out (none when negative).
std::vector<int> contour_of(const OffsetsSource& src, const DrawnStation& d, int skip = -1) {
  std::vector<int> contour;
  for (int i = src.first[d.s]; i < src.first[d.s + 1]; ++i) {
    if (i != skip) contour.push_back(i);
  }
  if (contour.empty()) return contour;
  int rises = 0;
  int falls = 0;
  for (std::size_t i = 1; i < contour.size(); ++i) {
    const double step = point(src, contour[i]).z - point(src, contour[i - 1]).z;
    rises += step > 0.0 ? 1 : 0;
    falls += step < 0.0 ? 1 : 0;
  }
  const bool wider_first = point(src, contour.front()).y > point(src, contour.back()).y;
  if (falls > rises || (falls == rises && wider_first)) std::reverse(contour.begin(), contour.end());
  return contour;
}

// A fall of the contour from the point where it turns (`peak`) to the point
// where it turns back up or ends (`valley`), positions along the contour.
struct TurnBack {
  double drop = 0.0;
  std::size_t peak = 0;
  std::size_t valley = 0;
};

// The contour's turning points, falls and rises of `tol` or less left out:
// positions of alternate highs and lows, the first point first.
std::vector<std::size_t> turning_points(const OffsetsSource& src, const std::vector<int>& contour, double tol) {
  auto z = [&](std::size_t i) { return point(src, contour[i]).z; };
  std::vector<std::size_t> turns{0};
  int dir = 0;
  std::size_t extreme = 0;
  for (std::size_t i = 1; i < contour.size(); ++i) {
    if (dir == 0) {
      if (std::fabs(z(i) - z(extreme)) > tol) {
        dir = z(i) > z(extreme) ? 1 : -1;
        extreme = i;
      }
    } else if ((z(i) - z(extreme)) * dir > 0.0) {
      extreme = i;
    } else if ((z(extreme) - z(i)) * dir > tol) {
      turns.push_back(extreme);
      dir = -dir;
      extreme = i;
    }
  }
  if (dir != 0) turns.push_back(extreme);
  return turns;
}

// Whether the contour falls from its first point to position `to` as a
// bottom may be drawn: outward no steeper than kDeadriseSlope (negative
// deadrise), or straight down one vertical line (a keel or skeg drawn down
// the centreline before its side).
bool drawn_bottom(const OffsetsSource& src, const std::vector<int>& contour, std::size_t to) {
  const PointAsRead& a = point(src, contour.front());
  const PointAsRead& b = point(src, contour[to]);
  if (a.z - b.z <= kDeadriseSlope * (b.y - a.y)) return true;
  for (std::size_t i = 1; i <= to; ++i) {
    if (point(src, contour[i]).y != a.y) return false;
  }
  return true;
}

// The falls of the contour beyond `tol`, but for a bottom drawn falling
// from the keel point.
std::vector<TurnBack> turns_back(const OffsetsSource& src, const std::vector<int>& contour, double tol) {
  std::vector<TurnBack> falls;
  if (contour.empty()) return falls;
  const std::vector<std::size_t> turns = turning_points(src, contour, tol);
  for (std::size_t r = 0; r + 1 < turns.size(); ++r) {
    const double drop = point(src, contour[turns[r]]).z - point(src, contour[turns[r + 1]]).z;
    if (!(drop > 0.0) || (r == 0 && drawn_bottom(src, contour, turns[1]))) continue;
    falls.push_back({drop, turns[r], turns[r + 1]});
  }
  return falls;
}

bool any_beyond(const std::vector<TurnBack>& falls, double limit) {
  return std::any_of(falls.begin(), falls.end(), [limit](const TurnBack& t) { return t.drop > limit; });
}

// The height at contour position c that the points around it give, the
// positions `skip_a` and `skip_b` left out: straight between the nearest
// points on both sides, or continued from the two nearest on one side.
double height_around(const OffsetsSource& src, const std::vector<int>& contour, std::size_t c, std::size_t skip_a,
                     std::size_t skip_b) {
  auto z = [&](std::size_t i) { return point(src, contour[i]).z; };
  auto usable = [&](std::size_t i) { return i != c && i != skip_a && i != skip_b; };
  std::vector<std::size_t> before;
  std::vector<std::size_t> after;
  for (std::size_t i = c; i-- > 0 && before.size() < 2;) {
    if (usable(i)) before.push_back(i);
  }
  for (std::size_t i = c + 1; i < contour.size() && after.size() < 2; ++i) {
    if (usable(i)) after.push_back(i);
  }
  auto along = [&](std::size_t a, std::size_t b) {
    const double t = (static_cast<double>(c) - static_cast<double>(a)) / (static_cast<double>(b) - static_cast<double>(a));
    return z(a) + (z(b) - z(a)) * t;
  };
  if (!before.empty() && !after.empty()) return along(before[0], after[0]);
  const std::vector<std::size_t>& side = before.empty() ? after : before;
  if (side.size() == 2) return along(side[0], side[1]);
  return side.empty() ? z(c) : z(side[0]);
}

// How far the point at contour position c lies from what the points around
// it give, positions `skip_a` and `skip_b` left out as well.
double off_around(const OffsetsSource& src, const std::vector<int>& contour, std::size_t c, std::size_t skip_a,
                  std::size_t skip_b) {
  return std::fabs(point(src, contour[c]).z - height_around(src, contour, c, skip_a, skip_b));
}

// Whether the contour of station d, the point at position c left out,
// keeps no fall beyond `limit`.
bool clear_without(const OffsetsSource& src, const DrawnStation& d, const std::vector<int>& contour, std::size_t c,
                   double limit, double tol) {
  return !any_beyond(turns_back(src, contour_of(src, d, contour[c]), tol), limit);
}

// Of the point where the contour turns and the point where it turns back,
// the one farther from what the points around them give: the value to mend.
std::size_t point_to_mend(const OffsetsSource& src, const std::vector<int>& contour, const TurnBack& t) {
  auto off = [&](std::size_t c) { return off_around(src, contour, c, t.peak, t.valley); };
  return off(t.peak) > off(t.valley) ? t.peak : t.valley;
}

// The position along the contour of the one point that alone makes its
// station fold beyond `limit` (without it no such fall is left): the point
// to mend of the largest fall when it does, else the one farthest from
// what the points around it give; none: the contour's size.
std::size_t lone_fold_point(const OffsetsSource& src, const DrawnStation& d, const std::vector<int>& contour,
                            const TurnBack& worst, double limit, double tol) {
  const std::size_t mend = point_to_mend(src, contour, worst);
  if (clear_without(src, d, contour, mend, limit, tol)) return mend;
  std::size_t lone = contour.size();
  double farthest = -1.0;
  for (std::size_t c = 0; c < contour.size(); ++c) {
    if (c == mend || !clear_without(src, d, contour, c, limit, tol)) continue;
    const double off = off_around(src, contour, c, c, c);
    if (off > farthest) {
      farthest = off;
      lone = c;
    }
  }
  return lone;
}

// One station's largest fall: a turn within the fold limit, a fold that one
// point alone makes on its station (a value mistyped), or a fold drawn (a
// body drawn with more points, or the station beside it turning back too).
struct Fold {
  enum Kind { small, lone, drawn } kind = small;
  std::size_t k = 0;  // station, in x order
  double drop = 0.0;
  int mend = -1;      // small or lone: the point to mend, in OffsetsSource::points
  int before = -1;    // the points beside it along the contour (-1: none)
  int after = -1;
  long first_line = 0;  // drawn: the lines from where the contour turns
  long last_line = 0;   // to where it comes back
};

// The lines of a drawn fold's points, from where the contour turns to where
// it comes back up to that height (or ends).
void lines_of_drawn_fold(const OffsetsSource& src, const std::vector<int>& contour, const TurnBack& t, Fold& f) {
  std::size_t back = t.valley;
  while (back + 1 < contour.size() && point(src, contour[back]).z < point(src, contour[t.peak]).z) ++back;
  f.first_line = f.last_line = line_of(src, contour[t.peak]);
  for (std::size_t c = t.peak; c <= back; ++c) {
    f.first_line = std::min(f.first_line, line_of(src, contour[c]));
    f.last_line = std::max(f.last_line, line_of(src, contour[c]));
  }
}

// Each station's largest fall beyond rounding, stations whose contours turn
// back kUnorderedTurns times or more beyond the fold limit (points in no
// contour order) left out.
std::vector<Fold> find_folds(const OffsetsSource& src, const std::vector<DrawnStation>& st, double depth) {
  const double tol = kRoundingShare * depth;
  const double limit = kFoldShare * depth;
  const std::size_t n = st.size();
  std::vector<std::vector<int>> contours(n);
  std::vector<std::vector<TurnBack>> falls(n);
  for (std::size_t k = 0; k < n; ++k) {
    contours[k] = contour_of(src, st[k]);
    falls[k] = turns_back(src, contours[k], tol);
  }
  std::vector<Fold> folds;
  for (std::size_t k = 0; k < n; ++k) {
    const std::vector<TurnBack>& f = falls[k];
    const auto beyond = std::count_if(f.begin(), f.end(), [limit](const TurnBack& t) { return t.drop > limit; });
    if (f.empty() || beyond >= kUnorderedTurns) continue;
    const std::vector<int>& contour = contours[k];
    const TurnBack& worst =
        *std::max_element(f.begin(), f.end(), [](const TurnBack& a, const TurnBack& b) { return a.drop < b.drop; });
    Fold fold;
    fold.k = k;
    fold.drop = worst.drop;
    std::size_t c = contour.size();
    if (worst.drop <= limit) {
      c = point_to_mend(src, contour, worst);
    } else {
      c = lone_fold_point(src, st[k], contour, worst, limit, tol);
      const bool beside_turns = (k > 0 && !falls[k - 1].empty()) || (k + 1 < n && !falls[k + 1].empty());
      fold.kind = Fold::lone;
      if (c == contour.size() || beside_turns) {
        fold.kind = Fold::drawn;
        lines_of_drawn_fold(src, contour, worst, fold);
        folds.push_back(fold);
        continue;
      }
    }
    fold.mend = contour[c];
    fold.before = c > 0 ? contour[c - 1] : -1;
    fold.after = c + 1 < contour.size() ? contour[c + 1] : -1;
    folds.push_back(fold);
  }
  return folds;
}

// The largest fold of the file that one point alone makes.
void refuse_lone_fold(textio::Units& units, const Quoting& q, const std::vector<DrawnStation>& st,
                      const std::vector<Fold>& folds) {
  const Fold* worst = nullptr;
  for (const Fold& f : folds) {
    if (f.kind == Fold::lone && (worst == nullptr || f.drop > worst->drop)) worst = &f;
  }
  if (worst == nullptr) return;
  // The points beside it along the contour, in the file's order.
  int a = worst->before;
  int b = worst->after;
  if (a < 0 || (b >= 0 && line_of(q.src, b) < line_of(q.src, a))) std::swap(a, b);
  std::string beside = b < 0 ? "the point beside it: " : "the points around it: ";
  for (int i : {a, b}) {
    if (i >= 0) beside += (i == b ? ", " : "") + q.height(i) + " on line " + std::to_string(line_of(q.src, i));
  }
  refuse_input_value(units, units.file_name(kOffsetsUnit), line_of(q.src, worst->mend), "height " + q.height(worst->mend),
                     "turns its station's contour back by " + figure(worst->drop),
                     {beside, q.station(st[worst->k])});
}

// ---------------------------------------------------------------- station lines

// A station line (the lowest points, or the highest) through the stations.
struct StationLine {
  const std::vector<DrawnStation>& st;
  double DrawnStation::*z;
  double at(std::size_t k) const { return st[k].*z; }
  // At station k, the straight line through stations i and j.
  double through(std::size_t i, std::size_t j, std::size_t k) const {
    return at(i) + (at(j) - at(i)) * (st[k].x - st[i].x) / (st[j].x - st[i].x);
  }
};

// An end station far apart from the rest whose lowest point stands
// far below what the stations beyond it give: its x is written wrong.
void refuse_station_apart(textio::Units& units, const Quoting& q, const std::vector<DrawnStation>& st, double depth) {
  const std::size_t n = st.size();
  const StationLine low{st, &DrawnStation::z_low};
  for (std::size_t k : {std::size_t{0}, n - 1}) {
    const std::size_t next = k == 0 ? 1 : n - 2;
    const std::size_t beyond = k == 0 ? 2 : n - 3;
    const double own = std::fabs(st[k].x - st[next].x);
    double widest = 0.0;
    for (std::size_t i = 1; i < n; ++i) {
      if (i != (k == 0 ? 1 : n - 1)) widest = std::max(widest, st[i].x - st[i - 1].x);
    }
    const double given = std::min(low.through(next, beyond, k), st[next].z_low);
    if (!(own > kStationApartRatio * widest) || !(given - st[k].z_low > kApartShare * depth)) continue;
    const DrawnStation& d = st[k];
    refuse_input_value(units, units.file_name(kOffsetsUnit), q.src.station_line[d.s], "station x " + q.station_x(d.s),
                       "puts the station " + figure(own) + (k == 0 ? " aft" : " forward") + " of the next one",
                       {"its lowest point lies " + figure(st[next].z_low - d.z_low) +
                            " below that of the station beside it (line " +
                            std::to_string(line_of(q.src, st[next].lowest)) + ")",
                        q.station(d)});
  }
}

// How far station k's lowest and highest points lie above (negative:
// below) the lines through the stations beside it.
struct StationOff {
  double low = 0.0;
  double top = 0.0;
};

// Pairs of positions among `m` stations whose lines judge the station at
// position q: the stations beside it first, then each of them replaced by
// the next one out (at an end: the two beyond it, then the pairs that skip
// one of them), so that no single station beside it makes it look off.
using Pairs = std::vector<std::pair<std::size_t, std::size_t>>;
Pairs judging_pairs(std::size_t q, std::size_t m) {
  if (q == 0) return m >= 4 ? Pairs{{1, 2}, {1, 3}, {2, 3}} : Pairs{{1, 2}};
  if (q == m - 1) return m >= 4 ? Pairs{{m - 2, m - 3}, {m - 2, m - 4}, {m - 3, m - 4}} : Pairs{{m - 2, m - 3}};
  Pairs pairs{{q - 1, q + 1}};
  if (q >= 2) pairs.push_back({q - 2, q + 1});
  if (q + 2 < m) pairs.push_back({q - 1, q + 2});
  return pairs;
}

// Of several offsets, the smallest when all lie on one side, else 0.
double least_off(const std::vector<double>& offs) {
  double least = offs.front();
  for (double o : offs) {
    if (o * least <= 0.0) return 0.0;
    if (std::fabs(o) < std::fabs(least)) least = o;
  }
  return least;
}

// The stations written off their neighbours, `skip` left out: off by more
// than `limit` against every judging pair, lowest and highest points on one
// side, neither more than kStationOffRatio times the other.  `offs`, when
// given, learns each station's offsets against the stations beside it.
std::vector<std::size_t> stations_off(const std::vector<DrawnStation>& st, std::size_t skip, double limit,
                                      std::vector<StationOff>* offs = nullptr) {
  std::vector<std::size_t> kept;
  for (std::size_t k = 0; k < st.size(); ++k) {
    if (k != skip) kept.push_back(k);
  }
  std::vector<std::size_t> off;
  const std::size_t m = kept.size();
  if (m < 3) return off;
  const StationLine low{st, &DrawnStation::z_low};
  const StationLine top{st, &DrawnStation::z_high};
  for (std::size_t q = 0; q < m; ++q) {
    const std::size_t k = kept[q];
    std::vector<double> lows;
    std::vector<double> tops;
    for (const auto& [a, b] : judging_pairs(q, m)) {
      lows.push_back(st[k].z_low - low.through(kept[a], kept[b], k));
      tops.push_back(st[k].z_high - top.through(kept[a], kept[b], k));
    }
    if (offs != nullptr) (*offs)[k] = {lows.front(), tops.front()};
    const double a = least_off(lows);
    const double b = least_off(tops);
    const double least = std::min(std::fabs(a), std::fabs(b));
    const double most = std::max(std::fabs(a), std::fabs(b));
    if (a * b > 0.0 && least > limit && most <= kStationOffRatio * least) off.push_back(k);
  }
  return off;
}

// The station written off its neighbours, when leaving it out puts
// every other station back in line.
void refuse_station_written_off(textio::Units& units, const Quoting& q, const std::vector<DrawnStation>& st,
                                double depth) {
  const double limit = kStationOffShare * depth;
  std::vector<StationOff> offs(st.size());
  std::vector<std::size_t> off = stations_off(st, st.size(), limit, &offs);
  auto least = [&](std::size_t k) { return std::min(std::fabs(offs[k].low), std::fabs(offs[k].top)); };
  std::sort(off.begin(), off.end(), [&](std::size_t a, std::size_t b) { return least(a) > least(b); });
  for (std::size_t k : off) {
    if (!stations_off(st, k, limit).empty()) continue;
    const DrawnStation& d = st[k];
    const StationOff& o = offs[k];
    const char* side = o.low > 0.0 ? " above" : " below";
    auto point_line = [&](const char* what, int i, double by) {
      return std::string(what) + q.height(i) + " on line " + std::to_string(line_of(q.src, i)) + ": " +
             figure(std::fabs(by)) + side + " the line of its neighbours";
    };
    refuse_input_value(units, units.file_name(kOffsetsUnit), q.src.station_line[d.s], "station x " + q.station_x(d.s),
                       "has its heights written " + figure(0.5 * std::fabs(o.low + o.top)) + side +
                           " the stations beside it",
                       {point_line("lowest point ", d.lowest, o.low), point_line("highest point ", d.highest, o.top),
                        q.station(d)});
  }
}

// ---------------------------------------------------------------- out of line

// The edge of the sections that a drawn body or a mistyped height stands
// out of: the bottoms (the keel line, outward is down) or the tops (the
// sheer line, outward is up).  The tops of the end stations are not
// judged: a sheer may spring up to the stem or the transom.
struct Edge {
  double DrawnStation::*z;
  int DrawnStation::*point;
  double out;
  const char* beyond;
  const char* next;
  bool ends;
};
constexpr Edge kBottoms{&DrawnStation::z_low, &DrawnStation::lowest, -1.0, " below the keel line", "next lowest",
                        true};
constexpr Edge kTops{&DrawnStation::z_high, &DrawnStation::highest, 1.0, " above the sheer line", "next highest",
                     false};

// Stations k to e whose edge points all stand out beyond the line of the
// stations beside them by `by`.
struct Run {
  std::size_t k;
  std::size_t e;
  double by;
};

// How far out the stations beside run k..e reach at station j: their
// chord (an end run: the station beside it) and their continuations.
double reach_beside(const std::vector<DrawnStation>& st, const Edge& edge, std::size_t k, std::size_t e,
                    std::size_t j) {
  const std::size_t n = st.size();
  const StationLine line{st, edge.z};
  double u = edge.out * (k >= 1 && e + 1 < n ? line.through(k - 1, e + 1, j) : line.at(k >= 1 ? k - 1 : e + 1));
  if (k >= 2) u = std::max(u, edge.out * line.through(k - 2, k - 1, j));
  if (e + 2 < n) u = std::max(u, edge.out * line.through(e + 2, e + 1, j));
  return u;
}

// Runs of one to kLongestDrawnRun stations that stand out beyond `limit`,
// the farthest out first.
std::vector<Run> runs_out(const std::vector<DrawnStation>& st, const Edge& edge, double limit) {
  const std::size_t n = st.size();
  std::vector<Run> runs;
  for (std::size_t w = 1; w <= static_cast<std::size_t>(kLongestDrawnRun); ++w) {
    for (std::size_t k = 0; k + w <= n; ++k) {
      const std::size_t e = k + w - 1;
      if ((k == 0 && e == n - 1) || (!edge.ends && (k == 0 || e == n - 1))) continue;
      double by = 1e300;
      for (std::size_t j = k; j <= e; ++j) {
        by = std::min(by, edge.out * (st[j].*edge.z) - reach_beside(st, edge, k, e, j));
      }
      if (by > limit) runs.push_back({k, e, by});
    }
  }
  std::stable_sort(runs.begin(), runs.end(), [](const Run& a, const Run& b) { return a.by > b.by; });
  return runs;
}

// Whether station k of `st` stands out beyond `limit` alone or in a run
// with others.
bool in_a_run_out(const std::vector<DrawnStation>& st, const Edge& edge, std::size_t k, double limit, bool alone) {
  const std::vector<Run> runs = runs_out(st, edge, limit);
  return std::any_of(runs.begin(), runs.end(),
                     [&](const Run& r) { return alone ? r.k == k && r.e == k : r.k <= k && k <= r.e; });
}

// A station standing out alone beyond the fold limit by one point: without
// that point it is in line, and without the station neither station beside
// it stands out.  Refused by the point's line, the farthest out first.
void refuse_lone_point_out_of_line(textio::Units& units, const Quoting& q, const std::vector<DrawnStation>& st,
                                   const Edge& edge, double depth) {
  const double in_line = kOutOfLineShare * depth;
  for (const Run& r : runs_out(st, edge, kFoldShare * depth)) {
    if (r.k != r.e) continue;
    const std::size_t k = r.k;
    const int i = st[k].*edge.point;
    std::vector<DrawnStation> without = st;
    without[k] = draw_station(q.src, st[k].s, i);
    if (without[k].keel < 0 || in_a_run_out(without, edge, k, in_line, true)) continue;
    std::vector<DrawnStation> rest = st;
    rest.erase(rest.begin() + static_cast<std::ptrdiff_t>(k));
    if ((k > 0 && in_a_run_out(rest, edge, k - 1, in_line, false)) ||
        (k < rest.size() && in_a_run_out(rest, edge, k, in_line, false))) {
      continue;
    }
    const int next = without[k].*edge.point;
    refuse_input_value(units, units.file_name(kOffsetsUnit), line_of(q.src, i), "height " + q.height(i),
                       "stands " + figure(r.by) + edge.beyond + " of the stations beside it",
                       {"the station's " + std::string(edge.next) + " point: " + q.height(next) + " on line " +
                            std::to_string(line_of(q.src, next)),
                        q.station(st[k])});
  }
}

// ---------------------------------------------------------------- the warning

// One line of the warning: a station and what stands out there.
struct OutOfLine {
  std::size_t k = 0;
  std::string text;
};

// Each station of the runs standing out beyond `limit`, once, from the run
// that stands out most: the lines of its points beyond the line of the
// stations beside the run, and how far its edge point stands out.
std::vector<OutOfLine> standing_out(const Quoting& q, const std::vector<DrawnStation>& st, const Edge& edge,
                                    double limit, double tol) {
  std::vector<bool> named(st.size(), false);
  std::vector<OutOfLine> out;
  for (const Run& r : runs_out(st, edge, limit)) {
    for (std::size_t j = r.k; j <= r.e; ++j) {
      if (named[j]) continue;
      named[j] = true;
      const double reach = reach_beside(st, edge, r.k, r.e, j);
      long first = 0;
      long last = 0;
      for (int i = q.src.first[st[j].s]; i < q.src.first[st[j].s + 1]; ++i) {
        if (!(edge.out * point(q.src, i).z > reach + tol)) continue;
        const long l = line_of(q.src, i);
        first = first == 0 ? l : std::min(first, l);
        last = std::max(last, l);
      }
      out.push_back({j, Quoting::lines(first, last) + ", " + figure(edge.out * (st[j].*edge.z) - reach) + edge.beyond});
    }
  }
  return out;
}

// Stations whose x breaks the file's order of stations: every other station
// ascends, or every other descends, and this one does not fit.
std::vector<OutOfLine> out_of_order(const Quoting& q, const std::vector<DrawnStation>& st) {
  std::vector<std::size_t> read(st.size());
  for (std::size_t k = 0; k < st.size(); ++k) read[k] = k;
  std::sort(read.begin(), read.end(), [&st](std::size_t a, std::size_t b) { return st[a].s < st[b].s; });
  auto ordered = [&](std::size_t skip, double sign) {
    double before = -1e300;
    for (std::size_t k : read) {
      if (k == skip) continue;
      if (!(sign * st[k].x > before)) return false;
      before = sign * st[k].x;
    }
    return true;
  };
  std::vector<OutOfLine> out;
  if (st.size() < 3 || ordered(st.size(), 1.0) || ordered(st.size(), -1.0)) return out;
  for (std::size_t k : read) {
    if (ordered(k, 1.0) || ordered(k, -1.0)) {
      out.push_back({k, "line " + std::to_string(q.src.station_line[st[k].s]) + " breaks the order of the stations"});
    }
  }
  return out;
}

// Prints the warning on what may be drawn on purpose: bottoms and tops out
// of line, contours that turn back, stations out of order, by station from
// aft.
void warn_out_of_line(textio::Units& units, const Quoting& q, const std::vector<DrawnStation>& st,
                      const std::vector<Fold>& folds, double depth) {
  const double tol = kRoundingShare * depth;
  std::vector<OutOfLine> out = standing_out(q, st, kBottoms, kOutOfLineShare * depth, tol);
  for (OutOfLine& o : standing_out(q, st, kTops, kOutOfLineShare * depth, tol)) out.push_back(std::move(o));
  for (const Fold& f : folds) {
    if (f.kind == Fold::drawn) {
      out.push_back({f.k, "lines " + std::to_string(f.first_line) + " to " + std::to_string(f.last_line) +
                              " turn the contour back " + figure(f.drop)});
    } else {
      out.push_back(
          {f.k, "line " + std::to_string(line_of(q.src, f.mend)) + " turns the contour back " + figure(f.drop)});
    }
  }
  for (OutOfLine& o : out_of_order(q, st)) out.push_back(std::move(o));
  if (out.empty()) return;
  std::stable_sort(out.begin(), out.end(), [](const OutOfLine& a, const OutOfLine& b) { return a.k < b.k; });
  auto console = [&units](const std::string& text) { textio::write_list(units, textio::kConsoleOutput, text); };
  console("Warning: the offsets below stand out of line with the stations beside them:");
  console("a keel, skeg, fin, bulb or deckhouse drawn in the offsets, or a height");
  console("mistyped; mend the line unless the shape is drawn on purpose:");
  for (const OutOfLine& o : out) console("  " + q.station(st[o.k]) + ": " + o.text);
}

}  // namespace

void refuse_upside_down_stations(textio::Units& units, const OffsetsSource& source, bool xaxis, bool zaxis) {
  const std::vector<DrawnStation> drawn = draw_stations(source);
  std::vector<std::size_t> inverted;
  for (std::size_t k = 0; k < drawn.size(); ++k) {
    if (upside_down(source, drawn[k])) inverted.push_back(k);
  }
  if (inverted.empty()) return;
  // Most of the hull upside down, the middle station with it: the file's
  // heights run the other way, as the orientation check says.
  const std::size_t mid = (drawn.size() - 1) / 2;
  const bool middle = std::find(inverted.begin(), inverted.end(), mid) != inverted.end();
  if (middle && 2 * inverted.size() > drawn.size()) return;
  const DrawnStation& d = drawn[inverted.front()];
  const Quoting q{units, source, {xaxis, zaxis}};
  long first = line_of(source, source.first[d.s]);
  long last = first;
  for (int i = source.first[d.s]; i < source.first[d.s + 1]; ++i) {
    first = std::min(first, line_of(source, i));
    last = std::max(last, line_of(source, i));
  }
  refuse_input_value(units, units.file_name(kOffsetsUnit), source.station_line[d.s], "station x " + q.station_x(d.s),
                     "has its section drawn upside down, the keel point highest",
                     {q.station(d), "its keel point " + q.height(d.keel) + " and all its points stand on lines " +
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

void refuse_folded_contours(textio::Units& units, const OffsetsSource& source, bool xaxis, bool zaxis) {
  const std::vector<DrawnStation> st = draw_stations(source);
  const double depth = hull_depth(st);
  if (st.size() < 3 || !(depth > 0.0)) return;
  const Quoting q{units, source, {xaxis, zaxis}};
  refuse_lone_fold(units, q, st, find_folds(source, st, depth));
}

void check_offsets_as_drawn(textio::Units& units, const OffsetsSource& source, bool xaxis, bool zaxis) {
  const std::vector<DrawnStation> st = draw_stations(source);
  const double depth = hull_depth(st);
  if (st.size() < 3 || !(depth > 0.0)) return;
  const Quoting q{units, source, {xaxis, zaxis}};
  refuse_station_apart(units, q, st, depth);
  refuse_station_written_off(units, q, st, depth);
  refuse_lone_point_out_of_line(units, q, st, kBottoms, depth);
  refuse_lone_point_out_of_line(units, q, st, kTops, depth);
  warn_out_of_line(units, q, st, find_folds(source, st, depth), depth);
}

}  // namespace brevanto
