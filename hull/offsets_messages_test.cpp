// Every message of reading, cleaning and processing the offsets, each shown
// by a small edited offsets file or case value, with the status it ends with.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "hull/hull_test_support.hpp"
#include "hull/offsets_reader.hpp"
#include "hull/processed_sections.hpp"
#include "textio/fatal_error.hpp"

namespace brevanto {
namespace {

using hull_test::AnalyticHull;
using hull_test::HullBlocks;
using hull_test::OffsetStation;

const AnalyticHull kShape;

// A station of n points on a straight V: (0.1 p, 0.1 p).
OffsetStation v_station(double x, int n) {
  OffsetStation st;
  st.x = x;
  for (int p = 0; p < n; ++p) st.points.emplace_back(0.1 * p, 0.1 * p);
  return st;
}

std::vector<OffsetStation> v_stations(int count, int points) {
  std::vector<OffsetStation> list;
  for (int s = 0; s < count; ++s) list.push_back(v_station(0.5 * s, points));
  return list;
}

// FORMAT 2 station whose point lines are all indented.
std::string format2_with_points(int points) {
  std::string f = "STATION :    1.0000  m\n  Y Z\n  ---\n";
  for (int p = 0; p < points; ++p) f += "   0.1   " + std::to_string(0.001 * p) + "\n";
  return f + "END\n\n";
}

struct MessageCase {
  const char* name;
  int format;
  std::function<std::string()> file;
  std::function<void(HullBlocks&)> adjust;
  HullReadStatus status;
  std::string console;
  std::string fort12;  // the report line written before the report is open
};

void none(HullBlocks&) {}

std::string count_line(int count, const char* text) {
  char field[16];
  std::snprintf(field, sizeof field, "%12d", count);
  return std::string(" ") + field + " " + text + "\n";
}

const std::vector<MessageCase>& cases() {
  static const std::vector<MessageCase> list = {
      {"unknown layout", 4, [] { return kShape.format3(31); }, none, HullReadStatus::failed,
       " specified FORMAT for offset-file unknown\n", ""},
      {"71 stations, layout 3", 3, [] { return std::string("*\n\n71\n"); }, none, HullReadStatus::failed,
       " not more than 52 stations allowed\n", ""},
      {"71 stations, layout 2", 2, [] { return hull_test::write_format2(v_stations(71, 8)); }, none,
       HullReadStatus::failed, " not more than 52 stations allowed\n", ""},
      {"71 stations, layout 1", 1, [] { return hull_test::write_format1(v_stations(71, 1)); }, none,
       HullReadStatus::failed, " not more than 52 stations allowed\n", ""},
      {"401 points, layout 3", 3, [] { return std::string("*\n\n1\n0.0 401\n"); }, none, HullReadStatus::failed,
       " sections must not have more than 400 points\n", ""},
      {"401 points, layout 2", 2, [] { return format2_with_points(401); }, none, HullReadStatus::failed,
       " sections must not have more than 400 points\n reduce precision in Delftship\n", ""},
      {"401 points, layout 1", 1, [] { return hull_test::write_format1({v_station(0.0, 401)}); }, none,
       HullReadStatus::failed, " sections must not have more than 400 points\n", ""},
      {"empty file, layout 1", 1, [] { return std::string(); }, none, HullReadStatus::failed,
       " Offset-file is empty\n", ""},
      {"no station, layout 3", 3, [] { return std::string("*\n\n0\n"); }, none, HullReadStatus::failed,
       " no station found in the offset-file\n", ""},
      {"no station, layout 2", 2, [] { return std::string(); }, none, HullReadStatus::failed,
       " no station found in the offset-file\n", ""},
      {"two stations", 3, [] { return kShape.format3(2); }, none, HullReadStatus::failed,
       " at least 3 stations required in the offset-file\n", ""},
      {"middle station without points", 3,
       [] { return std::string("*\n\n3\n0.0 2\n0 0\n0.5 0.5\n1.0 0\n2.0 2\n0 0\n0.5 0.5\n"); }, none,
       HullReadStatus::failed,
       " at least 8 points per section required\n station 2 from aft, x = 1: it has no points\n", ""},
      {"heights upside down", 3, [] { return kShape.format3(31); }, [](HullBlocks& b) { b.options.ZAXIS = false; },
       HullReadStatus::failed, " wrong value for ZAXIS, Y-keel larger than Y-deck\n", ""},
      {"bow aft", 1, [] { return hull_test::write_format1(kShape.stations(31)); },
       [](HullBlocks& b) {
         b.options.XAXIS = false;
         b.rudder.rudder_x = -4.0;
       },
       HullReadStatus::ok,
       " is parameter XAXIS correct ?\n fore-body is wider than after-body !\n ship might be sailing backwards !\n"
       "       execution continues        \n",
       " ship might be sailing backwards !\n"},
      {"53 stations", 3, [] { return kShape.format3(53); }, none, HullReadStatus::failed,
       count_line(53, "too many stations, Max = 52"), ""},
      {"20 stations", 3, [] { return kShape.format3(20); }, none, HullReadStatus::failed,
       count_line(20, "stations in offset-file, at least 21 required"), ""},
      {"7 points per section", 2, [] { return hull_test::write_format2(v_stations(21, 7)); },
       [](HullBlocks& b) { b.keel.keel_x_input = 2.0; },
       HullReadStatus::failed, " at least 8 points per section required\n station 1 from aft, x = 0: it has 7 points\n",
       ""},
      {"volume beyond the hull", 3, [] { return kShape.format3(31); },
       [](HullBlocks& b) { b.upright.VOLUME = 100.0; }, HullReadStatus::failed,
       " unable to match the prescribed VOLUME\n check SCALE for consistency\n", ""},
      {"rudder aft of the transom", 3, [] { return kShape.format3(31); },
       [](HullBlocks& b) { b.rudder.rudder_x = kShape.xt + 0.1; }, HullReadStatus::ok,
       " TE rudder aft of transom, rudder moved forward\n", ""},
      {"twin rudders outside the hull", 3, [] { return kShape.format3(31); },
       [](HullBlocks& b) {
         b.rudder.NRUDER = 2;
         b.rudder.DYRUD = 5.0;
         b.rudder.rudder_cos_cant = 1.0;
       },
       HullReadStatus::failed, " Rudder beyond hull, DYRUD too large\n", ""},
      {"tack 0.05 above the bow", 3, [] { return kShape.format3(31); },
       [](HullBlocks& b) { b.rig.HTACK = kShape.zd + 0.05; }, HullReadStatus::ok,
       "\n HTACK in offset-file =  0.900  instead of  0.950\n sections extrapolated to level of HTACK\n\n", ""},
      {"tack 0.05 below the bow", 3, [] { return kShape.format3(31); },
       [](HullBlocks& b) { b.rig.HTACK = kShape.zd - 0.05; }, HullReadStatus::ok,
       "\n HTACK in offset-file =  0.900  instead of  0.850\n\n", ""},
      // A difference of 0.04 m as written, either way, is within the allowance.
      {"tack 0.04 above the bow", 3, [] { return kShape.format3(31); },
       [](HullBlocks& b) { b.rig.HTACK = 0.94; }, HullReadStatus::ok, "", ""},
      {"tack 0.04 below the bow", 3, [] { return kShape.format3(31); },
       [](HullBlocks& b) { b.rig.HTACK = 0.86; }, HullReadStatus::ok, "", ""},
      {"52 stations", 3, [] { return kShape.format3(52); }, none, HullReadStatus::ok, "", ""},
  };
  return list;
}

class OffsetsMessages : public ::testing::TestWithParam<MessageCase> {};

TEST_P(OffsetsMessages, PrintsItsMessageAndEndsWithItsStatus) {
  const MessageCase& c = GetParam();
  hull_test::ScratchFolder folder;
  folder.write("OFFSETS/OFFS_MSG.TXT", c.file());
  auto b = hull_test::make_blocks();
  b->upright.VOLUME = kShape.volume(0.0);
  b->rig.HTACK = kShape.zd;
  b->rudder.rudder_x = -4.0;
  b->options.FORMAT = c.format;
  c.adjust(*b);
  hull_test::Session session(folder.path());
  HullSetup setup = b->setup();
  EXPECT_EQ(read_hull_offsets(session.units, "MSG", setup), c.status);
  EXPECT_EQ(session.console(), c.console);
  EXPECT_EQ(folder.exists("fort.12") ? folder.read("fort.12") : "", c.fort12);
}

INSTANTIATE_TEST_SUITE_P(Offsets, OffsetsMessages, ::testing::ValuesIn(cases()),
                         [](const ::testing::TestParamInfo<MessageCase>& info) {
                           std::string name = info.param.name;
                           for (char& ch : name) {
                             if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                           }
                           return name;
                         });

// Reads and builds the hull of an offsets file of layout `format`.
std::pair<HullReadStatus, std::string> read_hull(const std::string& file, int format,
                                                 const std::function<void(HullBlocks&)>& adjust) {
  hull_test::ScratchFolder folder;
  folder.write("OFFSETS/OFFS_KLN.TXT", file);
  auto b = hull_test::make_blocks();
  b->upright.VOLUME = kShape.volume(0.0);
  b->rig.HTACK = kShape.zd;
  b->rudder.rudder_x = -4.0;
  b->options.FORMAT = format;
  adjust(*b);
  hull_test::Session session(folder.path());
  HullSetup setup = b->setup();
  const HullReadStatus st = read_hull_offsets(session.units, "KLN", setup);
  return {st, session.console()};
}

// A keel line that deepens all the way to one end has no deepest turn: the
// end it does not rise towards is named.  The analytic hull's deepest keel
// point lies at x = 0; stations from 0.5 forward never reach it.
TEST(KeelLineFaults, AKeelLineWithoutATurnNamesTheEndItDoesNotRiseTowards) {
  AnalyticHull forward = kShape;
  forward.xt = 0.5;
  const auto [st, console] = read_hull(forward.format3(31), 3, [](HullBlocks& b) {
    b.rudder.rudder_x = 1.5;
    b.rig.x_reference = 5.0;
    b.keel.keel_x_input = 4.0;
  });
  EXPECT_EQ(st, HullReadStatus::failed);
  EXPECT_EQ(console, " the keel line does not rise towards station 1 from aft, x = 0.5\n");
}

// The station splines meet points the cleaning has put in order; laid out by
// hand, out of order, each spline that cannot be set up names its station
// and the part of it: the first eight points (keel point), the last eight
// (top extension), all of them along the girth (resampling).
TEST(StationSplineFaults, EachNamesItsStationAndPart) {
  struct Case {
    const char* what;
    std::function<void(HullOffsets&, int n)> spoil;  // station 4 of n points
    const char* line;
  };
  const Case cases[] = {
      {"keel: two of the first points equally far from the keel",
       [](HullOffsets& o, int) {
         o.offset_r(1, 4) = 0.01;
         o.offset_r(3, 4) = o.offset_r(2, 4);
       },
       " station 4 from aft, x = -3.5: no spline fits its points at the keel\n"},
      {"top: two of the last points equally far from the keel, below the top",
       [](HullOffsets& o, int n) {
         o.offset_z_max += 0.1;
         o.offset_r(n - 1, 4) = o.offset_r(n - 2, 4);
       },
       " station 4 from aft, x = -3.5: no spline fits its points at the top\n"},
      {"girth: a point given twice",
       [](HullOffsets& o, int) {
         o.offset_y(6, 4) = o.offset_y(5, 4);
         o.offset_z(6, 4) = o.offset_z(5, 4);
       },
       " station 4 from aft, x = -3.5: no spline fits its contour\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto b = hull_test::make_blocks();
    b->rig.HTACK = kShape.zd;
    const std::vector<OffsetStation> list = kShape.stations(31);
    OffsetPointCounts counts{};
    HullOffsets& o = b->offsets;
    o.clear();
    o.offset_z_max = kShape.zd;
    for (int s = 1; s <= 31; ++s) {
      const OffsetStation& st = list[static_cast<std::size_t>(s - 1)];
      o.offset_station_x[s] = st.x;
      counts[s] = static_cast<int>(st.points.size());
      const double keel = st.points.front().second;
      for (int p = 1; p <= counts[s]; ++p) {
        const auto [y, z] = st.points[static_cast<std::size_t>(p - 1)];
        o.offset_y(p, s) = y;
        o.offset_z(p, s) = z;
        o.offset_r(p, s) = std::hypot(y, z - keel);
      }
    }
    c.spoil(o, counts[4]);
    hull_test::ScratchFolder folder;
    hull_test::Session session(folder.path());
    HullSetup setup = b->setup();
    EXPECT_NE(build_hull_sections(session.units, 31, counts, setup), HullBuildStatus::ok);
    EXPECT_EQ(session.console(), c.line);
  }
}

// Faults of the file's form end the run through the record layer, naming the
// offsets file.
TEST(OffsetsRecordErrors, MalformedFilesEndTheRun) {
  const std::pair<int, std::string> files[] = {
      {3, "heading only, no marker line\n"},                        // no marker
      {3, "*\n\n2\n0.0 3\n0.0 0.0\n"},                             // shorter than announced
      {2, "STATION :    1.0000\n a\n b\n   0.1  0.2\n"},             // ends after a point line
      {1, "0.0 0.1 zero\n"},                                        // a value that is no number
      {1, "0.0 0.1 0.2\n0.0 0.3\n"},                                // last line cut short
  };
  for (const auto& [format, text] : files) {
    hull_test::ScratchFolder folder;
    folder.write("OFFSETS/OFFS_BAD.TXT", text);
    auto b = hull_test::make_blocks();
    b->options.FORMAT = format;
    hull_test::Session session(folder.path());
    HullSetup setup = b->setup();
    try {
      (void)read_hull_offsets(session.units, "BAD", setup);
      ADD_FAILURE() << "no error for: " << text;
    } catch (const FatalError& e) {
      EXPECT_EQ(e.kind(), FatalError::Kind::input_abort);
      EXPECT_NE(std::string(e.what()).find("OFFS_BAD.TXT"), std::string::npos) << e.what();
    }
  }
}

}  // namespace
}  // namespace brevanto

namespace brevanto {
namespace {

using hull_test::AnalyticHull;
using hull_test::HullBlocks;
using hull_test::OffsetStation;

// A value of the offsets, the case file or the appendage file that does not
// fit the hull is refused, the offsets' own values before the hull is built
// and the keel root once it is built: the console line names the file, the
// line and the value, and the run takes the fatal path.  The
// analytic hull runs from x = -4.5 to 5.5 on 31 stations 1/3 apart, 24
// points each: in layout 3 station i (from 0) stands on line 5 + 25 i, in
// layout 2 on line 1 + 29 i with point p on the line 2 + p below it, in
// layout 1 point p of station i on line 24 i + p.
struct Refusal {
  const char* name;
  int format;
  std::function<std::string(std::vector<OffsetStation>&)> file;
  std::function<void(HullBlocks&)> adjust;
  std::string console;
};

const AnalyticHull kHull;

void no_change(HullBlocks&) {}

std::string in3(std::vector<OffsetStation>& s) { return hull_test::write_format3(s); }
std::string in2(std::vector<OffsetStation>& s) { return hull_test::write_format2(s); }
std::string in1(std::vector<OffsetStation>& s) { return hull_test::write_format1(s); }

const std::vector<Refusal>& refusals() {
  static const std::vector<Refusal> list = {
      // Stations: the one read later is named with the line of the other;
      // the closest spacing allowed is 1e-6 of the 10 units from the first
      // to the last station.
      {"station x written twice, layout 3", 3,
       [](std::vector<OffsetStation>& s) {
         s[10].x = s[3].x;
         return in3(s);
       },
       no_change,
       " OFFSETS\\OFFS_MSG.TXT, line 255: station x\n lies within 1e-05 offsets units of the station on line 80\n"},
      {"station x 1e-300 next to 0, layout 3", 3,
       [](std::vector<OffsetStation>& s) {
         for (auto& st : s) st.x += 4.5;  // station 0 at x = 0
         s[6].x = 1e-300;
         return in3(s);
       },
       [](HullBlocks& b) { b.keel.keel_x_input = 5.0; },
       " OFFSETS\\OFFS_MSG.TXT, line 155: station x\n lies within 1e-05 offsets units of the station on line 5\n"},
      {"station x written twice, layout 2", 2,
       [](std::vector<OffsetStation>& s) {
         s[7].x = s[6].x;
         return in2(s);
       },
       no_change,
       " OFFSETS\\OFFS_MSG.TXT, line 204: station x\n lies within 1e-05 offsets units of the station on line 175\n"},
      {"stations 5e-6 apart, layout 1", 1,
       [](std::vector<OffsetStation>& s) {
         s[10].x = s[3].x + 5e-6;
         return in1(s);
       },
       no_change,
       " OFFSETS\\OFFS_MSG.TXT, line 241: station x\n lies within 1e-05 offsets units of the station on line 73\n"},
      // Points: a half-breadth beyond the 10 units of the stations; a height
      // farther than that from the middle height, in the file's own sign.
      {"half-breadth 1e6, layout 3", 3,
       [](std::vector<OffsetStation>& s) {
         s[5].points[6].first = 1e6;
         return in3(s);
       },
       no_change,
       " OFFSETS\\OFFS_MSG.TXT, line 137: half-breadth\n"
       " must lie between -10 and 10 offsets units (the stations' length)\n"},
      {"half-breadth just beyond the stations' length, layout 2", 2,
       [](std::vector<OffsetStation>& s) {
         s[4].points[0].first = -10.0001;
         return in2(s);
       },
       no_change,
       " OFFSETS\\OFFS_MSG.TXT, line 120: half-breadth\n"
       " must lie between -10 and 10 offsets units (the stations' length)\n"},
      // 21 V sections of 9 points at heights 0 to 0.8: the middle height is
      // 0.4, so heights must lie within 10 of it; measured down in the file,
      // between -10.4 and 9.6.
      {"height 11 below the rest, z down, layout 1", 1,
       [](std::vector<OffsetStation>& s) {
         s = v_stations(21, 9);
         for (auto& st : s) {
           for (auto& pt : st.points) pt.second = -pt.second;
         }
         s[2].points[3].second = -11.0;
         return in1(s);
       },
       [](HullBlocks& b) { b.options.ZAXIS = false; },
       " OFFSETS\\OFFS_MSG.TXT, line 22: height\n"
       " must lie between -10.4 and 9.6 offsets units (about the middle)\n"},
      // A keel or rudder root leading edge forward of the foremost station,
      // judged in offsets units before the hull is built: the keel's range
      // is the stations' length, the rudder's starts one root chord (0.3 m)
      // ahead of the first station; the distance is in metres.
      {"keel root 0.1 units ahead of the bow, offsets in half metres", 3, in3,
       [](HullBlocks& b) {
         b.options.SCALE = 2.0;
         b.keel.keel_x_input = 5.6;
       },
       " INPUT\\BRV_MSG_IN.TXT, line 88: item 43 (keel_x_input)\n"
       " must lie between -4.5 and 5.5 offsets units\n"
       " puts the keel root's leading edge 0.2 m forward of the foremost station\n"},
      {"rudder 0.3 units ahead of the bow, x aft in the file, offsets in double metres", 3,
       [](std::vector<OffsetStation>& s) {
         for (auto& st : s) st.x = -st.x;
         return in3(s);
       },
       [](HullBlocks& b) {
         b.options.XAXIS = false;
         b.options.SCALE = 0.5;
         b.rudder.rudder_x = 5.8;  // -5.8 in the file
       },
       " INPUT\\BRV_MSG_IN.TXT, line 90: item 44 (rudder_x)\n"
       " must lie between -5.5 and 3.9 offsets units\n"
       " puts the rudder's leading edge 0.15 m forward of the foremost station\n"},
      // A rudder root chord longer than the 10 units from the first to the
      // foremost station would put the leading edge of the rudder moved
      // forward off the transom ahead of the bow: refused on the chord's
      // line before item 44 is judged, with the hull's length in metres
      // (SCALE 0.5: 5 m, so that a chord of 5.2 m that fits the 10 units
      // is still refused).
      {"rudder root chord longer than the hull, rudder ahead of the bow", 3, in3,
       [](HullBlocks& b) {
         b.rudder.rudder_chord_root = 10.3;
         b.rudder.rudder_x = 6.0;
       },
       " APPEND\\MSG_APP.TXT, line 39: rudder root chord 10.3\n"
       " is longer than the hull, 10 m from the transom to the foremost station\n"},
      {"rudder root chord longer than the hull, offsets in double metres", 3, in3,
       [](HullBlocks& b) {
         b.options.SCALE = 0.5;
         b.rudder.rudder_chord_root = 5.2;
       },
       " APPEND\\MSG_APP.TXT, line 39: rudder root chord 5.2\n"
       " is longer than the hull, 5 m from the transom to the foremost station\n"
       " the hull: 10 offsets units times SCALE 0.5 (item 40)\n"},
      // The keel root over the hull, judged once the hull is built.
      {"keel root chord past the transom", 3, in3, [](HullBlocks& b) { b.keel.keel_x_input = -4.0; },
       " APPEND\\MSG_APP.TXT, line 11: keel station 1 chord\n"
       " puts the keel root's trailing edge 0.3 m aft of the transom\n"},
      {"keel root leading edge aft of the transom", 3, in3, [](HullBlocks& b) { b.keel.keel_x_input = -4.6; },
       " INPUT\\BRV_MSG_IN.TXT, line 88: item 43 (keel_x_input)\n"
       " must lie between -4.5 and 5.5 offsets units\n"},
  };
  return list;
}

struct RefusalRun {
  std::string console;
  bool refused = false;
  HullReadStatus status = HullReadStatus::ok;
};

RefusalRun run_refusal(const Refusal& r) {
  hull_test::ScratchFolder folder;
  std::vector<OffsetStation> stations = kHull.stations(31);
  folder.write("OFFSETS/OFFS_MSG.TXT", r.file(stations));
  folder.write("INPUT/BRV_MSG_IN.TXT", "");
  folder.write("APPEND/MSG_APP.TXT", "");
  auto b = hull_test::make_blocks();
  b->upright.VOLUME = kHull.volume(0.0);
  b->rig.HTACK = kHull.zd;
  b->rudder.rudder_x = -4.0;
  b->keel.keel_x_input = 1.0;
  b->options.FORMAT = r.format;
  r.adjust(*b);
  hull_test::Session session(folder.path());
  session.units.open_input(2, "INPUT\\BRV_MSG_IN.TXT");
  session.units.open_input(3, "APPEND\\MSG_APP.TXT");
  HullSetup setup = b->setup();
  RefusalRun run;
  try {
    run.status = read_hull_offsets(session.units, "MSG", setup);
  } catch (const FatalError& e) {
    EXPECT_EQ(e.kind(), FatalError::Kind::fatal_path);
    run.refused = true;
  }
  run.console = session.console();
  return run;
}

TEST(OffsetsRefusals, ValuesThatDoNotFitTheHullAreNamedWithTheirFileAndLine) {
  for (const Refusal& r : refusals()) {
    SCOPED_TRACE(r.name);
    const RefusalRun run = run_refusal(r);
    EXPECT_TRUE(run.refused);
    EXPECT_EQ(run.console, r.console);
  }
}

// Just inside each limit the hull is built as before.
TEST(OffsetsRefusals, ValuesJustInsideTheLimitsPass) {
  const Refusal inside[] = {
      {"stations 2e-5 apart", 3,
       [](std::vector<OffsetStation>& s) {
         s[10].x = s[9].x + 2e-5;
         return in3(s);
       },
       no_change, ""},
      {"keel and rudder roots' leading edges on the foremost station", 3, in3,
       [](HullBlocks& b) {
         b.keel.keel_x_input = 5.5;
         b.rudder.rudder_x = 5.5;
       },
       ""},
      {"rudder root chord as long as the hull, moved forward onto the transom", 3, in3,
       [](HullBlocks& b) { b.rudder.rudder_chord_root = 10.0; }, ""},
      {"keel root ending on the transom", 3, in3,
       [](HullBlocks& b) {
         b.keel.keel_chord(1) = 1.0;
         b.keel.keel_x_input = -3.5;
       },
       ""},
  };
  for (const Refusal& r : inside) {
    SCOPED_TRACE(r.name);
    const RefusalRun run = run_refusal(r);
    EXPECT_FALSE(run.refused) << run.console;
    EXPECT_EQ(run.console.find("line"), std::string::npos) << run.console;
  }
}

}  // namespace
}  // namespace brevanto
