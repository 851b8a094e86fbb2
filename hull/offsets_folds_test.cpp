// Offsets folded below the keel against fair hulls: a lines-plan yacht hull
// on the station spacings designers use is never refused, while a height
// below its own station's keel point, a keel point far below the line of the
// keel points around it and a station x written wrong are named by the line
// to mend, with the value as the file writes it.
#include <gtest/gtest.h>

#include <algorithm>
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

// A fair keel line, however the stations are spaced, however deep the
// canoe body (to a tenth of the length), however long the overhangs, with
// its deepest point on a station or between two, is never refused; nor is a
// keel, skeg, fin or bulb drawn into the offsets over two or more stations,
// whatever its depth from station to station and whatever its half-breadths
// at the bottom.  The first row is the lines-plan hull that a flat share of
// the depth refused ("keel point 0.0504 below its neighbours'"); the stub
// keel's rows are the drawn hull whose keel bottom, 0.1 mm wider than its
// side, was refused as a folded height.
TEST(FairKeelLines, NoSpacingDraftOverhangOrDrawnAppendageIsRefused) {
  struct Case {
    const char* what;
    LinesPlanHull hull;
    std::vector<double> xs;
    std::vector<Drawn> drawn = {};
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
      {"skeg on three stations", LinesPlanHull{}, even(26), {{Drawn::skeg, 7, 0.15}, {Drawn::skeg, 8, 0.15}, {Drawn::skeg, 9, 0.15}}},
      {"skeg on two stations", LinesPlanHull{}, even(26), {{Drawn::skeg, 8, 0.15}, {Drawn::skeg, 9, 0.15}}},
      {"skeg tapering 0.6 to 0.1", LinesPlanHull{}, even(26), {{Drawn::skeg, 12, 0.6}, {Drawn::skeg, 13, 0.1}}},
      {"skeg deepest inside its run", LinesPlanHull{}, even(26),
       {{Drawn::skeg, 11, 0.2}, {Drawn::skeg, 12, 0.9}, {Drawn::skeg, 13, 0.2}}},
      {"skeg with a shallow cut at its aft end", LinesPlanHull{}, even(26),
       {{Drawn::skeg, 5, 0.06}, {Drawn::skeg, 6, 0.5}, {Drawn::skeg, 7, 0.5}}},
      {"stub keel, sides parallel, rounded in the last decimal", LinesPlanHull{}, even(21), rounded},
      {"stub keel, 5 mm wider at the bottom", LinesPlanHull{}, even(21), keel_run(6, 14, 0.15, 0.005)},
      {"stub keel, 1 mm wider at the bottom", LinesPlanHull{}, even(21), keel_run(6, 14, 0.15, 0.001)},
      {"stub keel narrowing toward the bottom", LinesPlanHull{}, even(21), keel_run(6, 14, 0.15, -0.02)},
      {"long keel drawn with its thickness, deepening aft", LinesPlanHull{}, even(21), tapered_keel},
      {"long keel over two stations", LinesPlanHull{}, even(21), keel_run(9, 10, 0.3, 0.002)},
      {"bulb drawn under a fin", LinesPlanHull{}, even(21),
       {{Drawn::bulb, 9, 0.8}, {Drawn::bulb, 10, 0.8}, {Drawn::bulb, 11, 0.8}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<double> xs = c.xs;
    for (double& x : xs) x *= c.hull.length / 10.0;
    std::vector<OffsetStation> list = c.hull.stations(xs);
    draw(list, c.drawn);

    for (int format : {3, 1}) {
      const HullRead r = read_hull(c.hull, write_file(list, format).text, format);
      EXPECT_EQ(r.console.find(" lies "), std::string::npos) << r.console;
      if (!c.drawn.empty()) continue;  // drawn bodies sail with the crossing warning, or end on their own cause
      EXPECT_FALSE(r.refused) << r.console;
      EXPECT_EQ(r.status, HullReadStatus::ok) << r.console;
      EXPECT_EQ(r.console, "");
    }
  }
}

// A keel, skeg or fin drawn on one station only, and a fold that the
// stations beside it do not share, are refused; the message says where such
// an appendage belongs.
TEST(FoldedOffsets, AnAppendageDrawnOnOneStationIsRefused) {
  const LinesPlanHull hull;
  const std::vector<double> xs = even(21);
  struct Case {
    std::vector<Drawn> drawn;
    const char* station;
  };
  const Case cases[] = {{{{Drawn::skeg, 10, 0.6}}, "station 11 from aft, x = 5"},
                        {{{Drawn::keel, 10, 0.6, 0.0}}, "station 11 from aft, x = 5"},
                        {{{Drawn::bulb, 10, 0.8}}, "station 11 from aft, x = 5"},
                        // a fin drawn under the end of a keel drawn over three stations
                        {{{Drawn::keel, 6, 0.15, 0.0}, {Drawn::keel, 7, 0.15, 0.0}, {Drawn::keel, 8, 0.15, 0.0},
                          {Drawn::keel, 9, 0.9, 0.0}},
                         "station 10 from aft, x = 4.5"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.station);
    std::vector<OffsetStation> list = hull.stations(xs);
    draw(list, c.drawn);
    const HullRead r = read_hull(hull, write_file(list, 3).text, 3);
    EXPECT_TRUE(r.refused);
    EXPECT_NE(r.console.find(" lies "), std::string::npos) << r.console;
    EXPECT_NE(r.console.find(std::string("\n ") + c.station + "\n"), std::string::npos) << r.console;
    EXPECT_NE(r.console.find("\n a keel or skeg drawn on one station only belongs in the appendage file\n"),
              std::string::npos)
        << r.console;
  }
}

// A keel point written above the deck (a sign slip in a file that measures
// heights down) leaves its station with no keel point to judge by: every
// other point lies below it.  The station is left to the section
// processing, which continues its contour to the centreline from its
// lowest points, as before the fold rules.  It still counts when a fold
// farther forward names its station from aft.
TEST(FoldedOffsets, AKeelPointWrittenAboveTheDeckIsLeftAlone) {
  const LinesPlanHull hull;
  const std::vector<double> xs = even(21);
  for (int format : {3, 1}) {
    SCOPED_TRACE(format);
    std::vector<OffsetStation> list = hull.stations(xs);
    list[4].points.front().second = 2.5;
    const HullRead r = read_hull(hull, write_file(list, format).text, format);
    EXPECT_FALSE(r.refused) << r.console;
    EXPECT_EQ(r.status, HullReadStatus::ok) << r.console;

    list[10].points[9].second = -1.0;
    const HullRead folded = read_hull(hull, write_file(list, format).text, format);
    EXPECT_TRUE(folded.refused);
    EXPECT_NE(folded.console.find("\n station 11 from aft, x = "), std::string::npos) << folded.console;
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

// A station written 1 m high or 1 m low is named by its own keel point, at
// either end of the hull, though a raised station makes the stations beside
// it look deep against the line through it.
TEST(FoldedOffsets, AStationWrittenHighOrLowIsNamedByItsOwnKeelPoint) {
  const LinesPlanHull hull;
  const std::vector<double> xs = even(21);
  for (std::size_t s : {std::size_t{1}, std::size_t{2}, std::size_t{10}, std::size_t{18}, std::size_t{19}}) {
    for (double shift : {1.0, -1.0}) {
      SCOPED_TRACE(std::to_string(s) + (shift > 0 ? " high" : " low"));
      std::vector<OffsetStation> list = hull.stations(xs);
      for (auto& p : list[s].points) p.second = four(p.second + shift);
      const OffsetsFile f = write_file(list, 3);
      const HullRead r = read_hull(hull, f.text, 3);
      if (!r.refused) {
        // A station raised amidships draws no neighbour down: it runs on.
        EXPECT_TRUE(shift > 0.0 && s == 10) << r.console;
        continue;
      }
      EXPECT_EQ(r.console.rfind(" OFFSETS\\OFFS_FLD.TXT, line " + std::to_string(f.point_line[s].front()) +
                                    ": keel point ",
                                0),
                0u)
          << r.console;
    }
  }
}

// The station of a list at x (in tenths of the length).
std::size_t at(const std::vector<double>& xs, double x) {
  for (std::size_t s = 0; s < xs.size(); ++s) {
    if (std::fabs(xs[s] - x) < 1e-9) return s;
  }
  ADD_FAILURE() << "no station at " << x;
  return 0;
}

// Each fold is named by the line to mend, the value as the file writes it
// and a depth between points of the file.  The hull: 21 stations 0.5 apart,
// the keel point of station 11 (x = 5) at -0.7000, of station 1 (x = 0) at
// 0.3000, of station 2 at 0.2000 and of the stem at 0.9000; the parabola's
// neighbours of station 11 at -0.6857 on both sides.
TEST(FoldedOffsets, EachFoldIsNamedByItsLineAndValueAsWritten) {
  const LinesPlanHull hull;
  const std::vector<double> xs = even(21);
  const std::size_t mid = at(xs, 5.0);
  struct Case {
    const char* what;
    int format;
    void (*fold)(std::vector<OffsetStation>&, std::size_t mid);
    // The console with @L@ for the named line, @K@ for the second line
    // named, @A@ and @B@ for the neighbours' keel point lines.
    std::string console;
    std::size_t station;
    int point;   // 0: the station line; from 1: that point
    int second;  // the point of the same station in @K@
  };
  auto height_fold = [](std::vector<OffsetStation>& l, std::size_t m) { l[m].points[9].second = -1.0; };
  const Case cases[] = {
      {"a height below its keel point, station blocks", 3, height_fold,
       " OFFSETS\\OFFS_FLD.TXT, line @L@: height -1.0000\n"
       " lies 0.3 below the keel point of its station (-0.7000 on line @K@)\n"
       " station 11 from aft, x = 5\n"
       " a keel or skeg drawn on one station only belongs in the appendage file\n",
       mid, 10, 1},
      {"a height below its keel point, FORMAT 2 layout", 2, height_fold,
       " OFFSETS\\OFFS_FLD.TXT, line @L@: height -1.0000\n"
       " lies 0.3 below the keel point of its station (-0.7000 on line @K@)\n"
       " station 11 from aft, x = 5\n"
       " a keel or skeg drawn on one station only belongs in the appendage file\n",
       mid, 10, 1},
      {"x aft and z down in the file: written 1.0000, named as written", 1, height_fold,
       " OFFSETS\\OFFS_FLD.TXT, line @L@: height 1.0000\n"
       " lies 0.3 below the keel point of its station (0.7000 on line @K@)\n"
       " station 11 from aft, x = -5\n"
       " a keel or skeg drawn on one station only belongs in the appendage file\n",
       mid, 10, 1},
      {"the deepest of two folds is named", 3,
       [](std::vector<OffsetStation>& l, std::size_t m) {
         l[m].points[9].second = -1.0;
         l[m + 2].points[4].second = -1.5;
       },
       " OFFSETS\\OFFS_FLD.TXT, line @L@: height -1.5000\n"
       " lies 0.8571 below the keel point of its station (-0.6429 on line @K@)\n"
       " station 13 from aft, x = 6\n"
       " a keel or skeg drawn on one station only belongs in the appendage file\n",
       mid + 2, 5, 1},
      {"a keel point below its neighbours' line", 3,
       [](std::vector<OffsetStation>& l, std::size_t m) { l[m].points[0].second = -1.2; },
       " OFFSETS\\OFFS_FLD.TXT, line @L@: keel point -1.2000\n"
       " lies 0.5143 below the straight line between the keel points beside it\n"
       " station 11 from aft, x = 5\n"
       " the keel points beside it stand on lines @A@ and @B@\n"
       " a keel or skeg drawn on one station only belongs in the appendage file\n",
       mid, 1, 0},
      {"the transom's keel point below the one beside it", 2,
       [](std::vector<OffsetStation>& l, std::size_t) { l[0].points[0].second = -0.5; },
       " OFFSETS\\OFFS_FLD.TXT, line @L@: keel point -0.5000\n"
       " lies 0.7 below the keel point of the station beside it (line @B@)\n"
       " station 1 from aft, x = 0\n"
       " a keel or skeg drawn on one station only belongs in the appendage file\n",
       0, 1, 0},
      {"station 11 written at 40 for 5", 2,
       [](std::vector<OffsetStation>& l, std::size_t m) { l[m].x = 40.0; },
       " OFFSETS\\OFFS_FLD.TXT, line @L@: station x 40.0000\n"
       " puts the station 30 forward of the next one\n"
       " its keel point lies 1.6 below that of the station beside it (line @B@)\n"
       " station 21 from aft, x = 40\n",
       mid, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<OffsetStation> list = hull.stations(xs);
    c.fold(list, mid);
    const OffsetsFile f = write_file(list, c.format);
    const HullRead r = read_hull(hull, f.text, c.format);
    EXPECT_TRUE(r.refused);
    // The stations beside the named one, by x: for the moved station the
    // stem is its neighbour.
    const std::size_t s = c.station;
    const std::size_t aft = s == 0 ? 1 : s - 1;
    const std::size_t fwd = c.point == 0 ? list.size() - 1 : s == 0 ? 1 : s + 1;
    auto fill = [](std::string text, const char* mark, long value) {
      for (std::size_t p = text.find(mark); p != std::string::npos; p = text.find(mark)) {
        text.replace(p, 3, std::to_string(value));
      }
      return text;
    };
    std::string expected = c.console;
    expected = fill(expected, "@L@", c.point == 0 ? f.station_line[s] : f.point_line[s][c.point - 1]);
    if (c.second > 0) expected = fill(expected, "@K@", f.point_line[s][c.second - 1]);
    expected = fill(expected, "@A@", f.point_line[aft][0]);
    expected = fill(expected, "@B@", f.point_line[fwd][0]);
    EXPECT_EQ(r.console, expected);
  }
}

// The limits are shares of the hull's depth, the station height that three
// quarters of the stations do not exceed: on a hull whose sections all
// stand 1.6 high above their keel points, a point 4.9 % of that below its
// station's keel point is a flat bottom the cleaning lays flat, 5.1 % is a
// fold; a keel point 24 % of it below what the keel points on each side
// give passes, 26 % is refused.  (Beside station 11 of the parabola, 0.5
// apart, the straight continuations give 0.0286 below its keel point: its
// curvature 2 T / a^2 times the spacing squared.)
TEST(FoldedOffsets, LimitsAreSharesOfTheHullsDepth) {
  LinesPlanHull hull;
  hull.height = 1.6;
  const std::vector<double> xs = even(21);
  const std::size_t mid = at(xs, 5.0);
  const double curve = 2.0 * 0.7 / (3.5 * 3.5) * 0.25;
  struct Case {
    const char* what;
    int point;     // from 1; 1 lowers the keel point
    double share;  // of the depth
    bool refused;
  };
  const Case cases[] = {{"a flat bottom a little below the keel point", 2, 0.049, false},
                        {"a point folded below the keel point", 2, 0.051, true},
                        {"a keel point a little below its neighbours' line", 1, 0.24, false},
                        {"a keel point far below its neighbours' line", 1, 0.26, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<OffsetStation> list = hull.stations(xs);
    auto& points = list[mid].points;
    const double keel = points[0].second;
    const double drop = c.share * hull.height + (c.point == 1 ? curve : 0.0);
    points[static_cast<std::size_t>(c.point - 1)].second = std::round((keel - drop) * 1e4) / 1e4;
    const HullRead r = read_hull(hull, write_file(list, 3).text, 3);
    EXPECT_EQ(r.console.find(" lies ") != std::string::npos, c.refused) << r.console;
  }
}

// Every height of the example's offsets (layout 2, 624 of them) written as
// -1.0000 in turn lies below its station's keel point, or makes that keel
// point stand far below the keel line: each is refused naming its own line
// and -1.0000 as written.
TEST(FoldedOffsets, EveryHeightOfTheExampleWrittenAsMinusOneIsNamed) {
  std::vector<std::string> lines;
  {
    std::ifstream in(testing::example_case_folder() / "OFFSETS" / "OFFS_EX1.TXT");
    for (std::string l; std::getline(in, l);) lines.push_back(l);
  }
  int heights = 0;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    std::istringstream point(lines[i]);
    double y = 0.0;
    double z = 0.0;
    if (lines[i].empty() || lines[i][0] != ' ' || !(point >> y >> z)) continue;
    ++heights;
    const long line = static_cast<long>(i) + 1;
    SCOPED_TRACE(line);
    std::string file;
    for (std::size_t j = 0; j < lines.size(); ++j) {
      char folded[40];
      std::snprintf(folded, sizeof folded, "%14.4f%12s", y, "-1.0000");
      file += (j == i ? std::string(folded) : lines[j]) + "\n";
    }
    hull_test::ScratchFolder folder;
    folder.write("OFFSETS/OFFS_EX1.TXT", file);
    auto b = hull_test::make_blocks();
    hull_test::set_example_case(*b, 2);
    hull_test::Session session(folder.path());
    HullSetup setup = b->setup();
    bool refused = false;
    try {
      (void)read_hull_offsets(session.units, "EX1", setup);
    } catch (const FatalError&) {
      refused = true;
    }
    const std::string console = session.console();
    EXPECT_TRUE(refused) << console;
    const std::string named = " OFFSETS\\OFFS_EX1.TXT, line " + std::to_string(line) + ": ";
    EXPECT_EQ(console.rfind(named, 0), 0u) << console;
    EXPECT_EQ(console.find("-1.0000\n"), named.size() + (y == 0.0 ? 11u : 7u)) << console;
  }
  EXPECT_EQ(heights, 624);
}

}  // namespace
}  // namespace brevanto
