// Offsets judged as drawn: a lines-plan yacht hull on the station spacings
// designers use is neither refused nor warned of; a body drawn into the
// offsets (keel, skeg, fin, bulb, twin keels, bulwark) is never refused and
// is named in the warning where it stands out or turns the contour back;
// a typo, one point on one station that folds its contour or makes it
// stand out, a station written off its neighbours and a station x written
// wrong are refused naming the line to mend, with the value as written.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <cstdio>
#include <string>
#include <vector>

#include "hull/hull_test_support.hpp"
#include "hull/offsets_reader.hpp"
#include "textio/fatal_error.hpp"

namespace brevanto {
namespace {

using hull_test::HullBlocks;
using hull_test::OffsetStation;

// A sailing yacht as a lines plan draws it, heights above the design
// waterline, x from the transom (station 0) to the stem (station 10):
//  - keel line: a parabola of depth `draft` at x_deep, immersed over
//    x_deep -+ `half_run`; beyond, the overhangs rise straight to
//    `transom` above the water at the transom and `stem` at the stem (an
//    aft overhang flatter than the run meets it in a knuckle, one as steep
//    runs on tangent);
//  - sheer from `f_aft` at the transom to `f_fwd` at the stem;
//  - deck half-breadth widest (half_beam) at 0.45 L, narrowing to both ends;
//  - sections y = b (1 - (1 - u)^3), u from 0 at the keel point to 1 at the
//    sheer: the keel point on the centreline, the lowest point of each.
// Written as a designer's table, to four decimals.
struct LinesPlanHull {
  double length = 10.0;
  double draft = 0.7;
  double x_deep = 5.0;
  double half_run = 3.5;
  double transom = 0.3;
  double stem = 0.9;
  double half_beam = 1.2;
  double f_aft = 0.8;
  double f_fwd = 1.05;
  double height = 0.0;  // above 0: the sheer that far above the keel line everywhere

  double keel(double x) const {
    const double u = (x - x_deep) / half_run;
    if (std::fabs(u) <= 1.0) return -draft * (1.0 - u * u);
    const double aft_end = x_deep - half_run;
    const double fwd_end = x_deep + half_run;
    return x < x_deep ? transom * (aft_end - x) / aft_end : stem * (x - fwd_end) / (length - fwd_end);
  }
  double sheer(double x) const { return height > 0.0 ? keel(x) + height : f_aft + (f_fwd - f_aft) * x / length; }
  double beam(double x) const {
    const double v = (x - 0.45 * length) / (0.58 * length);
    return half_beam * (1.0 - v * v);
  }
  // Closed-form area below the waterline of the section at x.
  double area(double x) const {
    const double k = keel(x);
    if (k >= 0.0) return 0.0;
    const double h = sheer(x) - k;
    const double uw = -k / h;
    return 2.0 * h * beam(x) * (uw - (1.0 - std::pow(1.0 - uw, 4.0)) / 4.0);
  }
  double volume() const {  // Simpson's rule, fine enough for the volume match
    const int n = 20000;
    const double h = length / n;
    double s = area(0.0) + area(length);
    for (int i = 1; i < n; ++i) s += (i % 2 ? 4.0 : 2.0) * area(i * h);
    return s * h / 3.0;
  }
  std::vector<OffsetStation> stations(const std::vector<double>& xs) const {
    auto four = [](double v) { return std::round(v * 1e4) / 1e4 + 0.0; };
    std::vector<OffsetStation> list;
    for (double x : xs) {
      OffsetStation st;
      st.x = four(x);
      const double k = keel(x);
      for (int i = 0; i <= 23; ++i) {
        const double u = i / 23.0;
        st.points.emplace_back(four(beam(x) * (1.0 - std::pow(1.0 - u, 3.0))), four(k + (sheer(x) - k) * u));
      }
      list.push_back(st);
    }
    return list;
  }
};

// Station spacings, in tenths of the length (station numbers).
std::vector<double> even(int count) {
  std::vector<double> xs;
  for (int i = 0; i < count; ++i) xs.push_back(10.0 * i / (count - 1));
  return xs;
}
std::vector<double> cosine(int count) {
  std::vector<double> xs;
  for (int i = 0; i < count; ++i) xs.push_back(5.0 * (1.0 - std::cos(3.141592653589793 * i / (count - 1))));
  return xs;
}
// 0 to 10 with half and quarter stations at the ends: 21 stations.
const std::vector<double> kLinesPlan = {0, 0.25, 0.5, 0.75, 1, 1.5, 2, 2.5, 3, 4, 5,
                                        6, 7, 7.5, 8, 8.5, 9, 9.25, 9.5, 9.75, 10};
// Crowded ends, 1.25 apart amidships: 21 stations.
const std::vector<double> kCoarseAmidships = {0, 0.125, 0.25, 0.375, 0.5, 0.75, 1, 1.5, 2, 3, 4.25,
                                              5.5, 6.75, 7.75, 8.5, 9, 9.25, 9.5, 9.75, 9.875, 10};

// An offsets file of a layout with the line of every station and point.
struct OffsetsFile {
  std::string text;
  std::vector<long> station_line;
  std::vector<std::vector<long>> point_line;
};

// Layout 3 or 2, x forward and z up; layout 1 written with x aft and z
// down (XAXIS and ZAXIS false).
OffsetsFile write_file(const std::vector<OffsetStation>& list, int format) {
  OffsetsFile f;
  long line = 0;
  char text[96];
  auto put = [&](const char* t) {
    f.text += t;
    f.text += '\n';
    ++line;
  };
  if (format == 3) {
    put("lines plan");
    put("*");
    put("stations, then x n and n lines y z");
    std::snprintf(text, sizeof text, "%zu", list.size());
    put(text);
  }
  for (std::size_t s = 0; s < list.size(); ++s) {
    const OffsetStation& st = list[s];
    f.point_line.emplace_back();
    if (format == 3) {
      std::snprintf(text, sizeof text, "%.4f %zu", st.x, st.points.size());
      put(text);
    } else if (format == 2) {
      std::snprintf(text, sizeof text, "STATION :%10.4f  m   station %zu", st.x, s + 1);
      put(text);
    }
    f.station_line.push_back(format == 1 ? line + 1 : line);
    if (format == 2) {
      put("         Y (m)       Z (m)");
      put("    ----------  ----------");
    }
    for (const auto& [y, z] : st.points) {
      if (format == 1) {
        std::snprintf(text, sizeof text, "%.4f %.4f %.4f", -st.x, y, -z);
      } else {
        std::snprintf(text, sizeof text, "%14.4f%12.4f", y, z);
      }
      put(text);
      f.point_line.back().push_back(line);
    }
    if (format == 2) {
      std::snprintf(text, sizeof text, "END OF STATION %zu", s + 1);
      put(text);
      put("");
    }
  }
  return f;
}

struct HullRead {
  bool refused = false;
  HullReadStatus status = HullReadStatus::failed;
  std::string console;
};

HullRead read_hull(const LinesPlanHull& h, const std::string& file, int format) {
  hull_test::ScratchFolder folder;
  folder.write("OFFSETS/OFFS_FLD.TXT", file);
  auto b = hull_test::make_blocks();
  b->options.FORMAT = format;
  b->options.XAXIS = format != 1;
  b->options.ZAXIS = format != 1;
  b->upright.VOLUME = h.volume();
  b->rig.HTACK = std::max(h.sheer(h.length), h.sheer(0.0));
  // Case positions in the hull's own x, forward, whatever the file's sign.
  b->rig.x_reference = 0.6 * h.length;
  b->keel.keel_x_input = 0.53 * h.length;
  b->rudder.rudder_x = 0.06 * h.length;
  hull_test::Session session(folder.path());
  HullSetup setup = b->setup();
  HullRead r;
  try {
    r.status = read_hull_offsets(session.units, "FLD", setup);
  } catch (const FatalError& e) {
    EXPECT_EQ(e.kind(), FatalError::Kind::fatal_path);
    r.refused = true;
  }
  r.console = session.console();
  return r;
}

// Three points in place of a station's keel point: a skeg `depth` deep and
// 2 cm in half-breadth on the centreline.
void draw_skeg(OffsetStation& st, double depth) {
  const auto keel = st.points.front();
  st.points.front().second = keel.second - depth;
  st.points.insert(st.points.begin() + 1, {{0.02, keel.second - depth}, {0.02, keel.second}});
}

double four(double v) { return std::round(v * 1e4) / 1e4 + 0.0; }

// A keel drawn with its thickness in place of a station's keel point, as
// classic offsets draw it: the section starts at the keel's bottom face,
// `half_siding` plus `widen` off the centreline, `depth` below the canoe
// body, and runs up the keel's side to (half_siding, z), with no point on
// the centreline.
void draw_keel_with_thickness(OffsetStation& st, double depth, double half_siding, double widen) {
  const double z = st.points.front().second;
  st.points.erase(st.points.begin());
  for (int i = 3; i >= 0; --i) {
    st.points.insert(st.points.begin() + (3 - i), {four(half_siding + widen * i / 3.0), four(z - depth * i / 3.0)});
  }
}

// A fin 3 cm in half-breadth, `depth` deep, with a round bulb of radius 0.12
// under it, drawn from the bulb's side without a centreline point.
void draw_bulb_under_fin(OffsetStation& st, double depth) {
  const double z = st.points.front().second;
  const double r = 0.12;
  const double centre = z - depth - r;
  st.points.erase(st.points.begin());
  std::vector<std::pair<double, double>> body;
  for (double deg : {25.0, 60.0, 95.0, 130.0, 165.0}) {
    const double t = deg * 3.141592653589793 / 180.0;
    body.emplace_back(four(std::max(0.03, r * std::sin(t))), four(centre - r * std::cos(t)));
  }
  body.emplace_back(0.03, four(z - depth / 2.0));
  body.emplace_back(0.03, four(z));
  st.points.insert(st.points.begin(), body.begin(), body.end());
}

// What is drawn below the canoe body on one station of a hull.
struct Drawn {
  enum Kind { skeg, keel, bulb } kind;
  int station;   // in the list, from 0
  double depth;  // below the canoe body's keel point
  double widen = 0.0;  // keel: how much wider its bottom is than its side's top
};

void draw(std::vector<OffsetStation>& list, const std::vector<Drawn>& drawn) {
  for (const Drawn& d : drawn) {
    OffsetStation& st = list[static_cast<std::size_t>(d.station)];
    switch (d.kind) {
      case Drawn::skeg: draw_skeg(st, d.depth); break;
      case Drawn::keel: draw_keel_with_thickness(st, d.depth, 0.06, d.widen); break;
      case Drawn::bulb: draw_bulb_under_fin(st, d.depth); break;
    }
  }
}

// Stations `from` to `to` with a keel drawn with its thickness, `depth`
// deep, its bottom `widen` wider than the top of its sides.
std::vector<Drawn> keel_run(int from, int to, double depth, double widen) {
  std::vector<Drawn> run;
  for (int s = from; s <= to; ++s) run.push_back({Drawn::keel, s, depth, widen});
  return run;
}

// The station of a list at x (in tenths of the length).
std::size_t at(const std::vector<double>& xs, double x) {
  for (std::size_t s = 0; s < xs.size(); ++s) {
    if (std::fabs(xs[s] - x) < 1e-9) return s;
  }
  ADD_FAILURE() << "no station at " << x;
  return 0;
}

bool warned(const std::string& console) {
  return console.find(" Warning: the offsets below stand out of line") != std::string::npos;
}

// The warning's lines on the stations, from its header to the next line
// that does not name a station.
std::string warning_lines(const std::string& console) {
  const std::size_t at = console.find(" mistyped; mend the line unless the shape is drawn on purpose:\n");
  if (at == std::string::npos) return "";
  std::string lines;
  std::istringstream in(console.substr(console.find('\n', at) + 1));
  for (std::string l; std::getline(in, l) && l.rfind("   station ", 0) == 0;) lines += l + "\n";
  return lines;
}

// A fair keel line, however the stations are spaced, however deep the
// canoe body (to a tenth of the length), however long the overhangs, with
// its deepest point on a station or between two, is neither refused nor
// named in the warning; nor is a keel, skeg, fin or bulb drawn into the
// offsets ever refused, whatever its depth from station to station and
// whatever its half-breadths at the bottom.  A body drawn over one to three
// stations stands below the keel line of the stations beside it and is
// named in the warning; a keel drawn over more is in line with itself.  The
// first row is the lines-plan hull that a flat share of the depth refused
// ("keel point 0.0504 below its neighbours'").
TEST(FairKeelLines, NoSpacingDraftOverhangOrDrawnAppendageIsRefused) {
  struct Case {
    const char* what;
    LinesPlanHull hull;
    std::vector<double> xs;
    std::vector<Drawn> drawn = {};
    bool named = false;
  };
  LinesPlanHull deep;
  deep.draft = 1.0;
  LinesPlanHull long_ends = deep;
  long_ends.half_run = 3.0;
  long_ends.x_deep = 4.75;
  LinesPlanHull tangent;
  tangent.x_deep = 5.25;
  tangent.half_run = 3.75;
  // The run's own slope at the waterline carried on to the transom.
  tangent.transom = 2.0 * tangent.draft / tangent.half_run * (tangent.x_deep - tangent.half_run);
  LinesPlanHull narrow = deep;
  narrow.half_beam = 1.0;
  // Stub keels under x = 3 to 7 on 21 even stations (6 to 14), 0.15 deep.
  std::vector<Drawn> rounded = keel_run(6, 14, 0.15, 0.0);
  rounded[3].widen = 0.0002;  // one station's side 0.0601 at the bottom, 0.0599 at the top
  std::vector<Drawn> tapered_keel;
  for (int s = 6; s <= 14; ++s) tapered_keel.push_back({Drawn::keel, s, 0.05 * (s - 5), 0.003});
  const Case cases[] = {
      {"lines plan, deepest on station 5", LinesPlanHull{}, kLinesPlan},
      {"lines plan, deepest between stations 4 and 5", LinesPlanHull{.x_deep = 4.5}, kLinesPlan},
      {"draft L/10, long overhangs, coarse amidships", long_ends, kCoarseAmidships},
      {"draft L/10, coarse amidships, deepest on a station", deep, kCoarseAmidships},
      {"counter tangent to the run, deepest between stations, even", tangent, even(21)},
      {"deep and narrow, a knuckle aft, cosine", narrow, cosine(21)},
      {"deep and narrow, a knuckle aft, lines plan", narrow, kLinesPlan},
      {"52 stations evenly", deep, even(52)},
      {"skeg on three stations", LinesPlanHull{}, even(26),
       {{Drawn::skeg, 7, 0.15}, {Drawn::skeg, 8, 0.15}, {Drawn::skeg, 9, 0.15}}, true},
      {"skeg on two stations", LinesPlanHull{}, even(26), {{Drawn::skeg, 8, 0.15}, {Drawn::skeg, 9, 0.15}}, true},
      {"skeg tapering 0.6 to 0.1", LinesPlanHull{}, even(26), {{Drawn::skeg, 12, 0.6}, {Drawn::skeg, 13, 0.1}}, true},
      {"skeg deepest inside its run", LinesPlanHull{}, even(26),
       {{Drawn::skeg, 11, 0.2}, {Drawn::skeg, 12, 0.9}, {Drawn::skeg, 13, 0.2}}, true},
      {"skeg with a shallow cut at its aft end", LinesPlanHull{}, even(26),
       {{Drawn::skeg, 5, 0.06}, {Drawn::skeg, 6, 0.5}, {Drawn::skeg, 7, 0.5}}, true},
      {"stub keel, sides parallel, rounded in the last decimal", LinesPlanHull{}, even(21), rounded},
      {"stub keel, 5 mm wider at the bottom", LinesPlanHull{}, even(21), keel_run(6, 14, 0.15, 0.005)},
      {"stub keel, 1 mm wider at the bottom", LinesPlanHull{}, even(21), keel_run(6, 14, 0.15, 0.001)},
      {"stub keel narrowing toward the bottom", LinesPlanHull{}, even(21), keel_run(6, 14, 0.15, -0.02)},
      {"long keel drawn with its thickness, deepening forward", LinesPlanHull{}, even(21), tapered_keel},
      {"long keel over two stations", LinesPlanHull{}, even(21), keel_run(9, 10, 0.3, 0.002), true},
      {"bulb drawn under a fin", LinesPlanHull{}, even(21),
       {{Drawn::bulb, 9, 0.8}, {Drawn::bulb, 10, 0.8}, {Drawn::bulb, 11, 0.8}}, true},
      {"skeg, fin and bulb each on one station", LinesPlanHull{}, even(21),
       {{Drawn::skeg, 4, 0.6}, {Drawn::keel, 10, 0.6, 0.0}, {Drawn::bulb, 16, 0.8}}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<double> xs = c.xs;
    for (double& x : xs) x *= c.hull.length / 10.0;
    std::vector<OffsetStation> list = c.hull.stations(xs);
    draw(list, c.drawn);

    for (int format : {3, 1}) {
      const HullRead r = read_hull(c.hull, write_file(list, format).text, format);
      EXPECT_FALSE(r.refused) << r.console;
      EXPECT_EQ(warned(r.console), c.named) << r.console;
      if (!c.drawn.empty()) {
        // Each station drawn on is named; the stations of a body drawn over
        // more than three are in line with each other.
        for (const Drawn& d : c.drawn) {
          // A cut 0.06 deep at the end of a skeg lies in line with the
          // skeg's own run.
          if (d.depth < 0.1) continue;
          const std::string station = "station " + std::to_string(d.station + 1) + " from aft";
          EXPECT_EQ(warning_lines(r.console).find(station) != std::string::npos, c.named) << r.console;
        }
        continue;  // drawn bodies sail with the crossing warning, or end on their own cause
      }
      EXPECT_EQ(r.status, HullReadStatus::ok) << r.console;
      EXPECT_EQ(r.console, "");
    }
  }
}

// A skeg drawn on one station in the export layout, straight down the
// centreline from the canoe body's keel point and back up its side, is no
// fold; it is named with the lines of its points below the keel line of the
// stations beside it and how far it stands below that line: 0.6 less the
// parabola's own curvature there, 2 T / a^2 times the spacing squared.  The
// straight continuations of the four-decimal keel points -0.6429 and
// -0.6857 on each side reach -0.7285, 0.0285 below the canoe body's keel
// point.
TEST(DrawnOffsets, ABodyOnOneStationIsNamedByTheLinesOfItsBottom) {
  const LinesPlanHull hull;
  const std::vector<double> xs = even(21);
  std::vector<OffsetStation> list = hull.stations(xs);
  OffsetStation& mid = list[at(xs, 5.0)];
  const double keel = mid.points.front().second;
  // Down the centreline from the canoe body's keel point, then up the side.
  mid.points.insert(mid.points.begin() + 1, {{0.0, keel - 0.6}, {0.02, keel - 0.6}, {0.02, keel}});
  const OffsetsFile f = write_file(list, 2);
  const HullRead r = read_hull(hull, f.text, 2);
  EXPECT_FALSE(r.refused) << r.console;
  const long bottom = f.point_line[at(xs, 5.0)][1];
  EXPECT_EQ(warning_lines(r.console), "   station 11 from aft, x = 5: lines " + std::to_string(bottom) + " to " +
                                          std::to_string(bottom + 1) + ", 0.5715 below the keel line\n")
      << r.console;
  EXPECT_EQ(r.console.rfind(" Warning: the offsets below stand out of line with the stations beside them:\n"
                            " a keel, skeg, fin, bulb or deckhouse drawn in the offsets, or a height\n"
                            " mistyped; mend the line unless the shape is drawn on purpose:\n",
                            0),
            0u)
      << r.console;
}

// A contour drawn on purpose may fall: a flat bottom with its centreline
// above its outer end (negative deadrise) on every station, stations written
// from the sheer down to the keel, a keel root drawn 1.5 cm up into the
// canoe body (named in the warning, as it turns the contour back), and a
// station whose points come in no order along its contour (the cleaning
// sorts them).  None is refused.
TEST(DrawnOffsets, ContoursDrawnOnPurposeAreNoFolds) {
  const LinesPlanHull hull;
  const std::vector<double> xs = even(21);
  const std::size_t mid = at(xs, 5.0);
  struct Case {
    const char* what;
    void (*draw)(std::vector<OffsetStation>&, std::size_t mid);
    const char* warning;  // what the warning names, or "" for none
  };
  const Case cases[] = {
      {"negative deadrise on every station",
       [](std::vector<OffsetStation>& l, std::size_t) {
         // The centreline above the second point by a quarter of its
         // half-breadth.
         for (OffsetStation& st : l) st.points[0].second = four(st.points[1].second + 0.25 * st.points[1].first);
       },
       ""},
      {"every station written from the sheer down",
       [](std::vector<OffsetStation>& l, std::size_t) {
         for (OffsetStation& st : l) std::reverse(st.points.begin(), st.points.end());
       },
       ""},
      {"a keel root drawn into the canoe body",
       [](std::vector<OffsetStation>& l, std::size_t m) { l[m].points[2].second = four(l[m].points[3].second + 0.015); },
       "station 11 from aft, x = "},
      {"one station's points in no order",
       [](std::vector<OffsetStation>& l, std::size_t m) {
         auto& p = l[m].points;
         for (std::size_t i = 0; i + 3 < p.size(); i += 4) std::swap(p[i], p[i + 3]);
       },
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<OffsetStation> list = hull.stations(xs);
    c.draw(list, mid);
    for (int format : {3, 1}) {
      const HullRead r = read_hull(hull, write_file(list, format).text, format);
      EXPECT_FALSE(r.refused) << r.console;
      EXPECT_EQ(r.status, HullReadStatus::ok) << r.console;
      if (*c.warning == '\0') {
        EXPECT_FALSE(warned(r.console)) << r.console;
      } else {
        EXPECT_NE(warning_lines(r.console).find(c.warning), std::string::npos) << r.console;
        EXPECT_NE(warning_lines(r.console).find(" turns the contour back 0.015\n"), std::string::npos) << r.console;
      }
    }
  }
}

// A fold is a typo only when one point on one station makes it.  A fold
// drawn with two or more points, or repeated on the station beside it, is a
// body drawn on purpose: named in the warning by the lines from where the
// contour turns to where it comes back up to that height (or ends), and
// the hull is read on.  Each body is drawn on the middle station (11) and
// those listed; `peak`, `back`: the positions of those points in the
// station as drawn.
TEST(DrawnOffsets, AFoldDrawnWithMorePointsOrOnNeighboursIsNamedNotRefused) {
  const LinesPlanHull hull;
  const std::vector<double> xs = even(21);
  const std::size_t mid = at(xs, 5.0);
  using Points = std::vector<std::pair<double, double>>;
  struct Case {
    const char* what;
    std::vector<int> beside;  // further stations drawn on, from mid
    void (*draw)(Points&);
    std::size_t peak;
    std::size_t back;  // from the end of the station when `from_end`
    bool from_end = false;
    const char* drop = "";
  };
  const Case cases[] = {
      {"one point written -1, and on the station beside it", {1},
       [](Points& p) { p[9].second = -1.0; }, 8, 10},
      {"a bilge board 0.4 deep, two points at its bottom", {},
       [](Points& p) {
         const auto [y, z] = p[5];
         p.insert(p.begin() + 6, {{four(y + 0.01), four(z - 0.4)}, {four(y + 0.03), four(z - 0.4)}});
       },
       5, 8, false, "0.4"},
      {"a bulwark 0.1 high with its inside face, on three stations", {-1, 1},
       [](Points& p) {
         const auto [y, z] = p.back();
         p.push_back({y, four(z + 0.1)});
         p.push_back({four(y - 0.03), four(z + 0.01)});
       },
       1, 0, true, "0.09"},
      {"a centreboard slot 0.15 up into the hull, on six stations", {-3, -2, -1, 1, 2},
       [](Points& p) {
         const auto [y, z] = p.front();
         p.front().second = four(z + 0.15);
         p.insert(p.begin() + 1, {{0.02, four(z + 0.15)}, {0.02, z}});
       },
       0, 5, false, "0.15"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<OffsetStation> list = hull.stations(xs);
    c.draw(list[mid].points);
    for (int b : c.beside) c.draw(list[static_cast<std::size_t>(static_cast<int>(mid) + b)].points);
    const auto& drawn = list[mid].points;
    const std::size_t peak = c.from_end ? drawn.size() - 1 - c.peak : c.peak;
    const std::size_t back = c.from_end ? drawn.size() - 1 - c.back : c.back;
    double lowest = drawn[peak].second;
    for (std::size_t i = peak; i <= back; ++i) lowest = std::min(lowest, drawn[i].second);
    char drop[16];
    std::snprintf(drop, sizeof drop, "%.4g", drawn[peak].second - lowest);
    if (*c.drop != '\0') {
      EXPECT_STREQ(drop, c.drop);
    }
    for (int format : {3, 1}) {
      const OffsetsFile f = write_file(list, format);
      const HullRead r = read_hull(hull, f.text, format);
      EXPECT_FALSE(r.refused) << r.console;
      const auto& lines = f.point_line[mid];
      const std::string named = "   station 11 from aft, x = " + std::string(format == 1 ? "-5" : "5") + ": lines " +
                                std::to_string(std::min(lines[peak], lines[back])) + " to " +
                                std::to_string(std::max(lines[peak], lines[back])) + " turn the contour back " + drop +
                                "\n";
      EXPECT_NE(warning_lines(r.console).find(named), std::string::npos) << named << r.console;
    }
  }
}

// A station written off its neighbours, every height 1 m (or 0.3 m) high or
// low, is named by its own station line, at either end of the hull and
// amidships, though it makes the stations beside it look written off the
// other way against the lines through it.
TEST(StationsWrittenOff, AStationWrittenHighOrLowIsNamedByItsOwnStationLine) {
  const LinesPlanHull hull;
  const std::vector<double> xs = even(21);
  for (std::size_t s : {std::size_t{0}, std::size_t{1}, std::size_t{2}, std::size_t{10}, std::size_t{18},
                        std::size_t{19}, std::size_t{20}}) {
    for (double shift : {1.0, -1.0, 0.3, -0.3}) {
      SCOPED_TRACE(std::to_string(s) + " by " + std::to_string(shift));
      std::vector<OffsetStation> list = hull.stations(xs);
      for (auto& p : list[s].points) p.second = four(p.second + shift);
      const OffsetsFile f = write_file(list, 3);
      const HullRead r = read_hull(hull, f.text, 3);
      EXPECT_TRUE(r.refused) << r.console;
      char x[16];
      std::snprintf(x, sizeof x, "%.4f", list[s].x);
      EXPECT_EQ(r.console.rfind(" OFFSETS\\OFFS_FLD.TXT, line " + std::to_string(f.station_line[s]) +
                                    ": station x " + x + "\n has its heights written ",
                                0),
                0u)
          << r.console;
      EXPECT_NE(r.console.find(shift > 0.0 ? " above the stations beside it\n" : " below the stations beside it\n"),
                std::string::npos)
          << r.console;
    }
  }
  // The whole message: the stem written 1 m high against the straight
  // continuations of the two stations aft of it (its keel line and sheer
  // are straight there).
  std::vector<OffsetStation> list = hull.stations(xs);
  for (auto& p : list[20].points) p.second = four(p.second + 1.0);
  const OffsetsFile f = write_file(list, 2);
  const HullRead r = read_hull(hull, f.text, 2);
  EXPECT_EQ(r.console, " OFFSETS\\OFFS_FLD.TXT, line " + std::to_string(f.station_line[20]) +
                           ": station x 10.0000\n"
                           " has its heights written 1 above the stations beside it\n"
                           " lowest point 1.9000 on line " + std::to_string(f.point_line[20].front()) +
                           ": 1 above the line of its neighbours\n"
                           " highest point 2.0500 on line " + std::to_string(f.point_line[20].back()) +
                           ": 1 above the line of its neighbours\n"
                           " station 21 from aft, x = 10\n");
}

// Each fold is named by the line to mend, the value as the file writes it,
// how far the contour turns back (between two heights of the file) and the
// points beside it along the contour.  The hull: 21 stations 0.5 apart, the
// middle one (station 11, x = 5) from its keel point at -0.7000 to its sheer
// at 0.9250 in 23 equal steps of height.
TEST(FoldedOffsets, EachFoldIsNamedByItsLineAndValueAsWritten) {
  const LinesPlanHull hull;
  const std::vector<double> xs = even(21);
  const std::size_t mid = at(xs, 5.0);
  struct Case {
    const char* what;
    int format;
    void (*fold)(std::vector<OffsetStation>&, std::size_t mid);
    std::size_t station;
    int point;  // from 1, the point named
    int from;   // the point the contour turns back from: the one named, or the one before it
  };
  const Case cases[] = {
      {"a height written -1, station blocks", 3, [](auto& l, std::size_t m) { l[m].points[9].second = -1.0; }, mid, 10, 9},
      {"a height written -1, export layout", 2, [](auto& l, std::size_t m) { l[m].points[9].second = -1.0; }, mid, 10, 9},
      {"a height written -1, x aft and z down", 1, [](auto& l, std::size_t m) { l[m].points[9].second = -1.0; }, mid,
       10, 9},
      {"the larger of two folds", 3,
       [](auto& l, std::size_t m) {
         l[m].points[9].second = -1.0;
         l[m + 2].points[4].second = -1.5;
       },
       mid + 2, 5, 4},
      {"a decimal point slipped: 0.7720 for 0.0772", 3,
       [](auto& l, std::size_t m) { l[m].points[11].second = four(10.0 * l[m].points[11].second); }, mid, 12, 12},
      {"the sheer written below the keel", 2, [](auto& l, std::size_t m) { l[m].points[23].second = -0.925; }, mid,
       24, 23},
      {"the keel point written above the deck", 3, [](auto& l, std::size_t m) { l[m].points[0].second = 2.5; }, mid,
       1, 1},
      {"the keel point written above the deck, x aft and z down", 1,
       [](auto& l, std::size_t m) { l[m].points[0].second = 2.5; }, mid, 1, 1},
      {"the second point written far below the keel point", 3,
       [](auto& l, std::size_t m) { l[m].points[1].second = -1.2; }, mid, 2, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<OffsetStation> list = hull.stations(xs);
    c.fold(list, mid);
    const OffsetsFile f = write_file(list, c.format);
    const HullRead r = read_hull(hull, f.text, c.format);
    EXPECT_TRUE(r.refused);
    const auto& points = list[c.station].points;
    const std::size_t p = static_cast<std::size_t>(c.point - 1);
    const std::size_t from = static_cast<std::size_t>(c.from - 1);
    const std::size_t to = from == p ? p + 1 : p;
    const double sign = c.format == 1 ? -1.0 : 1.0;
    auto written = [&](double z) {
      char text[16];
      std::snprintf(text, sizeof text, "%.4f", sign * z + 0.0);
      return std::string(text);
    };
    char drop[16];
    std::snprintf(drop, sizeof drop, "%.4g", points[from].second - points[to].second);
    std::string beside = p == 0 || p + 1 == points.size() ? " the point beside it:" : " the points around it:";
    for (std::size_t q : {p - 1, p + 1}) {
      if (q >= points.size()) continue;
      beside += std::string(beside.back() == ':' ? " " : ", ") + written(points[q].second) + " on line " +
                std::to_string(f.point_line[c.station][q]);
    }
    char station[48];
    std::snprintf(station, sizeof station, " station %zu from aft, x = %.6g\n", c.station + 1,
                  sign * list[c.station].x + 0.0);
    EXPECT_EQ(r.console, " OFFSETS\\OFFS_FLD.TXT, line " + std::to_string(f.point_line[c.station][p]) +
                             ": height " + written(points[p].second) +
                             "\n turns its station's contour back by " + drop + "\n" + beside + "\n" + station);
  }
}

// An end station far from the rest whose keel point stands far below the
// stations beyond it has its x written wrong: named by its station line.
TEST(FoldedOffsets, AnEndStationApartIsNamedByItsStationX) {
  const LinesPlanHull hull;
  const std::vector<double> xs = even(21);
  std::vector<OffsetStation> list = hull.stations(xs);
  list[at(xs, 5.0)].x = 40.0;
  const OffsetsFile f = write_file(list, 2);
  const HullRead r = read_hull(hull, f.text, 2);
  EXPECT_TRUE(r.refused);
  EXPECT_EQ(r.console, " OFFSETS\\OFFS_FLD.TXT, line " + std::to_string(f.station_line[at(xs, 5.0)]) +
                           ": station x 40.0000\n"
                           " puts the station 30 forward of the next one\n"
                           " its lowest point lies 1.6 below that of the station beside it (line " +
                           std::to_string(f.point_line.back().front()) + ")\n"
                           " station 21 from aft, x = 40\n");
}

// The limits are shares of the hull's depth, the station height that three
// quarters of the stations do not exceed: on a hull whose sections all stand
// 1.6 high above their keel points (1.0 for the bottom's slope), each limit
// is tried just inside and just beyond.  The parabola's own curvature beside
// station 11, 0.5 apart, is added where a line of the stations beside it is
// the reference: its keel point lies 2 T / a^2 h^2 = 0.0286 above the
// straight continuations on both sides, and as far below the line through
// a neighbour and the station beyond the other one (the most forgiving of
// the lines that judge a station written off); its sheer point lies half
// that, 0.0143, below the chord of the stations beside it.
TEST(FoldedOffsets, LimitsAreSharesOfTheHullsDepth) {
  const std::vector<double> xs = even(21);
  const std::size_t mid = at(xs, 5.0);
  const double continuation = 2.0 * 0.7 / (3.5 * 3.5) * 0.25;
  const double chord = continuation / 2.0;
  enum Outcome { silent, named, refused };
  struct Case {
    const char* what;
    double height;  // of every section
    double share;
    void (*change)(std::vector<std::pair<double, double>>&, double by);
    double curve;  // the parabola's own part of the change
    Outcome outcome;
  };
  auto dip = [](std::vector<std::pair<double, double>>& p, double by) { p[12].second = four(p[11].second - by); };
  auto bottom = [](std::vector<std::pair<double, double>>& p, double slope) {
    p[1].second = four(p[0].second - slope * p[1].first);
  };
  auto keel = [](std::vector<std::pair<double, double>>& p, double by) { p[0].second = four(p[0].second - by); };
  auto sheer = [](std::vector<std::pair<double, double>>& p, double by) { p.back().second = four(p.back().second + by); };
  auto raise = [](std::vector<std::pair<double, double>>& p, double by) {
    for (auto& q : p) q.second = four(q.second + by);
  };
  const Case cases[] = {
      {"a turn within rounding", 1.6, 0.004, dip, 0.0, silent},
      {"a turn beyond rounding", 1.6, 0.006, dip, 0.0, named},
      {"a turn just within the fold limit", 1.6, 0.049, dip, 0.0, named},
      {"a fold", 1.6, 0.051, dip, 0.0, refused},
      {"a bottom falling outward at 0.49 of its breadth", 1.0, -0.49, bottom, 0.0, named},
      {"a bottom falling outward at 0.51 of its breadth", 1.0, -0.51, bottom, 0.0, refused},
      {"a keel point a little below the keel line", 1.6, 0.009, keel, continuation, silent},
      {"a keel point out of line", 1.6, 0.011, keel, continuation, named},
      {"a keel point alone, just within the fold limit", 1.6, 0.049, keel, continuation, named},
      {"a keel point alone beyond the fold limit", 1.6, 0.051, keel, continuation, refused},
      {"a sheer point alone, just within the fold limit", 1.6, 0.049, sheer, chord, named},
      {"a sheer point alone beyond the fold limit", 1.6, 0.051, sheer, chord, refused},
      {"a station raised within the limit: its top stands out", 1.6, 0.049, raise, continuation, named},
      {"a station written off its neighbours", 1.6, 0.051, raise, continuation, refused},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LinesPlanHull hull;
    hull.height = c.height;
    std::vector<OffsetStation> list = hull.stations(xs);
    // A slope is given as a negative share: the bottom's own measure.
    c.change(list[mid].points, c.share < 0.0 ? -c.share : c.share * c.height + c.curve);
    const HullRead r = read_hull(hull, write_file(list, 3).text, 3);
    EXPECT_EQ(r.refused, c.outcome == refused) << r.console;
    if (c.outcome != refused) {
      EXPECT_EQ(warned(r.console), c.outcome == named) << r.console;
    }
  }
}

// A station drawn upside down (every height with the wrong sign) is named
// by its station line, its station and the lines of its points, wherever it
// stands: at the transom, amidships (where the orientation check would name
// ZAXIS for the whole file) and at the stem.  Only a file whose stations
// are upside down, the middle one with most of the others, is named for its
// ZAXIS.
TEST(FoldedOffsets, AStationDrawnUpsideDownIsNamedByItsLines) {
  const LinesPlanHull hull;
  const std::vector<double> xs = even(21);
  for (std::size_t s : {std::size_t{0}, std::size_t{10}, std::size_t{20}}) {
    SCOPED_TRACE(s);
    std::vector<OffsetStation> list = hull.stations(xs);
    for (auto& p : list[s].points) p.second = -p.second;
    const OffsetsFile f = write_file(list, 3);
    const HullRead r = read_hull(hull, f.text, 3);
    EXPECT_TRUE(r.refused);
    char x[16];
    std::snprintf(x, sizeof x, "%.4f", list[s].x);
    char named[16];
    std::snprintf(named, sizeof named, "%.6g", list[s].x);
    char keel[16];
    std::snprintf(keel, sizeof keel, "%.4f", list[s].points.front().second);
    EXPECT_EQ(r.console, " OFFSETS\\OFFS_FLD.TXT, line " + std::to_string(f.station_line[s]) + ": station x " + x +
                             "\n has its section drawn upside down, the keel point highest\n station " +
                             std::to_string(s + 1) + " from aft, x = " + named +
                             "\n its keel point " + keel + " and all its points stand on lines " +
                             std::to_string(f.point_line[s].front()) + " to " + std::to_string(f.point_line[s].back()) +
                             "\n");
  }
  std::vector<OffsetStation> list = hull.stations(xs);
  for (std::size_t s = 0; s < list.size(); ++s) {
    if (s % 4 == 0) continue;
    for (auto& p : list[s].points) p.second = -p.second;
  }
  const HullRead r = read_hull(hull, write_file(list, 3).text, 3);
  EXPECT_EQ(r.console, " wrong value for ZAXIS, Y-keel larger than Y-deck\n");
}

// The lines of a text file.
std::vector<std::string> file_lines(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  return lines;
}

// The example's offsets with `edits` applied: line number and the height
// written there (layout 2, "y z"; layout 1, "x y z"), or the whole line
// when it begins with a letter or holds a blank.
struct ExampleRead {
  bool refused = false;
  std::string console;
};

ExampleRead read_example(const std::filesystem::path& offsets, const std::vector<std::pair<long, std::string>>& edits,
                         int format = 2) {
  std::vector<std::string> lines = file_lines(offsets);
  for (const auto& [line, text] : edits) {
    std::string& l = lines.at(static_cast<std::size_t>(line - 1));
    if (text.find(' ') != std::string::npos || std::isalpha(static_cast<unsigned char>(text[0]))) {
      l = text;
      continue;
    }
    std::istringstream point(l);
    std::string x;
    std::string y;
    if (format == 1) point >> x;
    point >> y;
    char written[64];
    if (format == 1) {
      std::snprintf(written, sizeof written, "%s  %s  %s", x.c_str(), y.c_str(), text.c_str());
    } else {
      std::snprintf(written, sizeof written, "%14s%12s", y.c_str(), text.c_str());
    }
    l = written;
  }
  std::string file;
  for (const std::string& l : lines) file += l + "\n";
  const std::string id = format == 1 ? "EX3" : "EX1";
  hull_test::ScratchFolder folder;
  folder.write("OFFSETS/OFFS_" + id + ".TXT", file);
  auto b = hull_test::make_blocks();
  hull_test::set_example_case(*b, format);
  hull_test::Session session(folder.path());
  HullSetup setup = b->setup();
  ExampleRead r;
  try {
    (void)read_hull_offsets(session.units, id, setup);
  } catch (const FatalError&) {
    r.refused = true;
  }
  r.console = session.console();
  return r;
}

const std::filesystem::path kExampleOffsets = testing::example_case_folder() / "OFFSETS" / "OFFS_EX1.TXT";
const std::filesystem::path kExampleOffsetsXyz = testing::example_case_folder() / "OFFSETS" / "OFFS_EX3.TXT";

// Every height of the example's offsets (layout 2, 624 of them) written as
// -1.0000 in turn is one number mistyped, refused naming its own line and
// -1.0000 as written: the 26 keel points, each the first point of its
// station, leave a contour that rises from them and stand alone below the
// keel line; every other height turns its contour back.
TEST(FoldedOffsets, EveryHeightOfTheExampleWrittenAsMinusOneIsRefusedByItsLine) {
  std::vector<std::string> lines = file_lines(kExampleOffsets);
  int heights = 0;
  int keel_points = 0;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    std::istringstream point(lines[i]);
    double y = 0.0;
    double z = 0.0;
    if (lines[i].empty() || lines[i][0] != ' ' || !(point >> y >> z)) continue;
    ++heights;
    const long line = static_cast<long>(i) + 1;
    SCOPED_TRACE(line);
    const ExampleRead r = read_example(kExampleOffsets, {{line, "-1.0000"}});
    EXPECT_TRUE(r.refused) << r.console;
    const bool keel = lines[i - 1].rfind("    ---", 0) == 0;
    keel_points += keel ? 1 : 0;
    const std::string problem = keel ? " stands " : " turns its station's contour back by ";
    const std::string named = " OFFSETS\\OFFS_EX1.TXT, line " + std::to_string(line) + ": height -1.0000\n";
    EXPECT_EQ(r.console.rfind(named + problem, 0), 0u) << r.console;
    if (keel) {
      EXPECT_NE(r.console.find(" below the keel line of the stations beside it\n"), std::string::npos);
    }
  }
  EXPECT_EQ(heights, 624);
  EXPECT_EQ(keel_points, 26);
}

// The example in the x y z layout, x aft from the stem and heights down
// (EX3, 624 heights, each station listed from its sheer point down to its
// keel point): each height written -1 is one number mistyped, refused by its
// own line; the keel point so written stands above the deck and turns its
// contour back, a sheer point stands alone above the sheer line.  Only the
// sheer points of the two end stations, where a sheer may spring up, are
// left unjudged.
TEST(FoldedOffsets, EveryHeightOfTheXyzExampleWrittenAsMinusOneIsRefusedButTheEndSheers) {
  std::vector<std::string> lines = file_lines(kExampleOffsetsXyz);
  int heights = 0;
  int end_sheers = 0;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    ++heights;
    const long line = static_cast<long>(i) + 1;
    SCOPED_TRACE(line);
    const ExampleRead r = read_example(kExampleOffsetsXyz, {{line, "-1"}}, 1);
    const bool first_of_station = i == 0 || lines[i - 1].substr(0, 6) != lines[i].substr(0, 6);
    if (first_of_station && (i == 0 || i + 24 == lines.size())) {
      ++end_sheers;
      continue;
    }
    EXPECT_TRUE(r.refused) << r.console;
    const std::string named = " OFFSETS\\OFFS_EX3.TXT, line " + std::to_string(line) + ": height -1";
    EXPECT_EQ(r.console.rfind(named, 0), 0u) << r.console;
    EXPECT_NE(std::string("\n ").find(r.console[named.size()]), std::string::npos) << r.console;
    if (first_of_station) {
      EXPECT_NE(r.console.find(" above the sheer line of the stations beside it\n"), std::string::npos) << r.console;
    }
  }
  EXPECT_EQ(heights, 624);
  EXPECT_EQ(end_sheers, 2);
}

// A station judged for folds only when it turns back fewer than three times
// beyond the fold limit: line 449 of the example written -1.0000 with two
// dips of 2 cm on its station (lines 455 and 459, within the limit) is
// still refused by its own line.
TEST(FoldedOffsets, SmallDipsDoNotHideAFold) {
  const ExampleRead r = read_example(kExampleOffsets, {{449, "-1.0000"}, {455, "0.6109"}, {459, "1.0993"}});
  EXPECT_TRUE(r.refused);
  EXPECT_EQ(r.console.rfind(" OFFSETS\\OFFS_EX1.TXT, line 449: height -1.0000\n"
                            " turns its station's contour back by 1.25\n",
                            0),
            0u)
      << r.console;
}

// Station 4 of the example written x 2.26 for 1.26 (line 88) breaks the
// file's order of stations: every other station ascends.  It is named in
// the warning by its station line, and the hull is
// read on; the cleaning sorts the stations.  Two stations swapped are both
// named.
TEST(DrawnOffsets, AStationOutOfTheFilesOrderIsNamedByItsStationLine) {
  const ExampleRead moved = read_example(kExampleOffsets, {{88, "STATION :    2.2600  m   station 4 of 26"}});
  EXPECT_FALSE(moved.refused) << moved.console;
  EXPECT_NE(warning_lines(moved.console).find(
                "   station 6 from aft, x = 2.26: line 88 breaks the order of the stations\n"),
            std::string::npos)
      << moved.console;
  const ExampleRead swapped = read_example(
      kExampleOffsets,
      {{88, "STATION :    1.6800  m   station 4 of 26"}, {117, "STATION :    1.2600  m   station 5 of 26"}});
  EXPECT_FALSE(swapped.refused) << swapped.console;
  EXPECT_NE(warning_lines(swapped.console).find(": line 88 breaks the order of the stations\n"), std::string::npos)
      << swapped.console;
  EXPECT_NE(warning_lines(swapped.console).find(": line 117 breaks the order of the stations\n"), std::string::npos)
      << swapped.console;
}

// Two neighbouring keel points of the example written -1.0000 (stations 19
// and 20, lines 526 and 555) look like a skeg drawn over two stations: both
// are named in the warning, each with its line and its depth below the keel
// line of the stations beside the pair (1 less the 0.0821 and 0.1119 that
// each stood above it, less the slope of the keel line carried on).
TEST(DrawnOffsets, TwoKeelPointsOfTheExampleWrittenMinusOneAreBothNamed) {
  const ExampleRead r = read_example(kExampleOffsets, {{526, "-1.0000"}, {555, "-1.0000"}});
  EXPECT_FALSE(r.refused) << r.console;
  const std::string named = warning_lines(r.console);
  EXPECT_EQ(named.rfind("   station 19 from aft, x = 7.56: line 526, 1.", 0), 0u) << r.console;
  EXPECT_NE(named.find("\n   station 20 from aft, x = 7.98: line 555, 1."), std::string::npos) << r.console;
}

// The keel stub drawn in the offsets of the end-to-end case, line 249
// (station 9) written with its sign slipped: the contour turns back from
// the point before it, and the line is refused at start-up.
TEST(FoldedOffsets, ASignSlipBesideADrawnKeelIsRefusedByItsLine) {
  const std::filesystem::path offsets = std::filesystem::path(BREVANTO_SOURCE_DIR) / "tests" / "cases" /
                                        "stub-keel-drawn-in-offsets" / "work" / "OFFSETS" / "OFFS_EX1.TXT";
  const ExampleRead r = read_example(offsets, {{249, "-0.4634"}});
  EXPECT_TRUE(r.refused);
  EXPECT_EQ(r.console, " OFFSETS\\OFFS_EX1.TXT, line 249: height -0.4634\n"
                       " turns its station's contour back by 0.8663\n"
                       " the points around it: 0.4029 on line 248, 0.5256 on line 250\n"
                       " station 9 from aft, x = 3.96\n");
}

}  // namespace
}  // namespace brevanto
