// Every message of reading, cleaning and processing the offsets, each shown
// by a small edited offsets file or case value, with the status it ends with.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "hull/hull_test_support.hpp"
#include "hull/offsets_reader.hpp"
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
       HullReadStatus::failed, " at least 8 points per section required\n", ""},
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
      {"7 points per section", 2, [] { return hull_test::write_format2(v_stations(21, 7)); }, none,
       HullReadStatus::failed, " at least 8 points per section required\n", ""},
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
