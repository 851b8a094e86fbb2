// The three offsets layouts read into the raw offsets block.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "hull/hull_test_support.hpp"
#include "hull/offsets_reader.hpp"
#include "textio/fatal_error.hpp"

namespace brevanto {
namespace {

struct Read {
  hull_test::ScratchFolder folder;
  std::unique_ptr<HullOffsets> o = std::make_unique<HullOffsets>();
  int nsta = -1;
  int npmax = -1;
  OffsetPointCounts counts{};
  std::string console;

  Read(int format, const std::string& text, bool xaxis = true, bool zaxis = true) {
    folder.write("OFFSETS/OFFS_RD.TXT", text);
    hull_test::Session session(folder.path());
    session.units.open_input(kOffsetsUnit, "OFFSETS\\OFFS_RD.TXT");
    OffsetsReadStatus st = OffsetsReadStatus::empty_file;
    if (format == 3) st = read_offsets_format3(session.units, *o, nsta, npmax, counts, xaxis, zaxis);
    if (format == 2) st = read_offsets_format2(session.units, *o, nsta, npmax, counts, xaxis, zaxis);
    if (format == 1) st = read_offsets_format1(session.units, *o, nsta, npmax, counts, xaxis, zaxis);
    EXPECT_EQ(st, OffsetsReadStatus::ok);
    console = session.console();
  }
  double y(int p, int s) const { return o->offset_y(p, s); }
  double z(int p, int s) const { return o->offset_z(p, s); }
};

TEST(OffsetsReader, StationBlocksAfterTheMarkerLine) {
  Read r(3,
         "Yacht X offsets\n"
         "*****\n"
         "3 would be misread if this comment were not skipped\n"
         "3\n"
         "0.0 3\n0 0.1\n0 0.3\n0.5 0.6\n"     // two centreline points at different heights
         "1.0 2\n0 0.1\n0 0.3\n"              // two points only: kept
         "2.0 4\n0 0.2\n-0.3 0.4 comment\n0.6 0.7\n0.9 1.1\n");
  EXPECT_EQ(r.nsta, 3);
  EXPECT_EQ(r.npmax, 4);
  EXPECT_EQ(r.counts[1], 3);
  EXPECT_EQ(r.z(1, 1), kEmptyOffset);
  EXPECT_EQ(r.z(2, 1), kEmptyOffset);
  EXPECT_EQ(r.y(3, 1), 0.5);
  EXPECT_EQ(r.z(2, 2), 0.3);
  EXPECT_EQ(r.y(2, 3), 0.3);  // half-breadths as magnitudes
  EXPECT_EQ(r.o->offset_station_x[3], 2.0);
  EXPECT_EQ(r.o->offset_z_max, 1.1);
  EXPECT_EQ(r.o->offset_station_x[4], kEmptyOffset);
}

TEST(OffsetsReader, HullDesignProgramExport) {
  Read r(2,
         "STATION :    2.5000  m\n Y Z\n ---\n"
         "   0.0  0.1\n"
         "   0.2  0.3\n"
         "END OF STATION 1\n"
         "\n"
         "STATION :      1250  (no decimal point: three implied decimals)\n Y Z\n ---\n"
         "   0.0  0.2\n"
         "9.9  9.9  a line that does not begin with a blank closes the station\n"
         "\n");
  EXPECT_EQ(r.nsta, 2);
  EXPECT_EQ(r.npmax, 2);
  EXPECT_EQ(r.counts[1], 2);
  EXPECT_EQ(r.counts[2], 1);
  EXPECT_EQ(r.o->offset_station_x[1], 2.5);
  EXPECT_EQ(r.o->offset_station_x[2], 1.25);
  EXPECT_EQ(r.z(2, 1), 0.3);
  EXPECT_EQ(r.z(2, 2), kEmptyOffset);
}

// A point line of the export layout whose leading blank is overwritten ends
// its station there, the next point is skipped and the one after it is
// taken for a station header: each of the two lines is refused, quoted and
// named with what the layout expected.  Two stations of four points; line
// 5 is point 2 of station 1, line 14 point 2 of station 2.  End lines and
// headers that hold words, or a single number, read as before.
TEST(OffsetsReader, ExportPointLinesMisreadAsStationLimitsAreRefused) {
  const std::vector<std::string> fixture = {
      "STATION :    0.0000  m   station 1 of 2",
      "         Y (m)       Z (m)",
      "    ----------  ----------",
      "        0.0000      0.6000",
      "        0.0801      0.6038",
      "        0.1602      0.6070",
      "        0.2403      0.6101",
      "END OF STATION 1",
      "",
      "STATION :    0.4200  m   station 2 of 2",
      "         Y (m)       Z (m)",
      "    ----------  ----------",
      "        0.0000      0.5099",
      "        0.0852      0.5140",
      "        0.1704      0.5177",
      "        0.2557      0.5213",
      "END OF STATION 2",
      "",
  };
  auto would_end = [](int s) {
    return " it would end station " + std::to_string(s) + " of the file; a station's end line holds no point\n";
  };
  struct Case {
    const char* what;
    std::size_t line;  // from 1
    const char* text;
    std::string console;  // empty: the file reads, two stations of four points
  };
  const Case cases[] = {
      {"leading blank written x", 5, "x       0.0801      0.6038",
       " OFFSETS\\OFFS_RD.TXT, line 5: \"x       0.0801      0.6038\"\n"
       " holds a point but begins with \"x\", not with a blank\n" +
           would_end(1)},
      {"a digit in column 1", 14, "10.0852      0.5140",
       " OFFSETS\\OFFS_RD.TXT, line 14: \"10.0852      0.5140\"\n"
       " holds a point but begins with \"1\", not with a blank\n" +
           would_end(2)},
      {"tabs for blanks", 5, "\t0.0801\t0.6038",
       " OFFSETS\\OFFS_RD.TXT, line 5: \"?0.0801?0.6038\"\n"
       " holds a point but begins with a tab, not with a blank\n" +
           would_end(1)},
      // Words after the point let the line end station 1; line 6 is
      // skipped and point 4 stands where station 2's header should.
      {"x-line with a remark: the point after it read as a header", 5, "x       0.0801      0.6038  remark",
       " OFFSETS\\OFFS_RD.TXT, line 7: \"        0.2403      0.6101\"\n"
       " holds a point where the header of station 2 of the file was expected\n"
       " station 1 ended on line 5 and line 6 was skipped\n"},
      {"end line of words", 8, "END OF STATION 1", ""},
      {"end line holding one number", 8, "1", ""},
      {"header beginning with a blank, with words", 10, "   x =   0.4200    station 2", ""},
      {"header holding its x alone", 10, "         0.4200", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> lines = fixture;
    lines.at(c.line - 1) = c.text;
    std::string text;
    for (const std::string& l : lines) text += l + "\n";
    hull_test::ScratchFolder folder;
    folder.write("OFFSETS/OFFS_RD.TXT", text);
    hull_test::Session session(folder.path());
    session.units.open_input(kOffsetsUnit, "OFFSETS\\OFFS_RD.TXT");
    auto o = std::make_unique<HullOffsets>();
    int nsta = 0;
    int npmax = 0;
    OffsetPointCounts counts{};
    bool refused = false;
    try {
      EXPECT_EQ(read_offsets_format2(session.units, *o, nsta, npmax, counts, true, true), OffsetsReadStatus::ok);
    } catch (const FatalError& e) {
      EXPECT_EQ(e.kind(), FatalError::Kind::fatal_path);
      refused = true;
    }
    EXPECT_EQ(session.console(), c.console);
    EXPECT_EQ(refused, !c.console.empty());
    if (refused) continue;
    EXPECT_EQ(nsta, 2);
    EXPECT_EQ(counts[1], 4);
    EXPECT_EQ(counts[2], 4);
    EXPECT_EQ(o->offset_station_x[2], 0.42);
  }
}

TEST(OffsetsReader, PlainTriplesWithFlippedAxes) {
  const std::string text = "1.0 0.0 0.0\n1.0 -0.5 0.5\n2.0 5e-9 0.25\n";
  Read plain(1, text);
  EXPECT_EQ(plain.nsta, 2);
  EXPECT_EQ(plain.counts[1], 2);
  EXPECT_EQ(plain.counts[2], 1);
  EXPECT_EQ(plain.y(2, 1), 0.5);
  EXPECT_EQ(plain.y(1, 2), 0.0);
  EXPECT_EQ(plain.o->offset_z_max, 0.5);
  // Flipped axes: x and z negated; the top level is the highest stored
  // point even when every height is negative.
  Read flipped(1, text, false, false);
  EXPECT_EQ(flipped.o->offset_station_x[1], -1.0);
  EXPECT_EQ(flipped.o->offset_station_x[2], -2.0);
  EXPECT_EQ(flipped.z(2, 1), -0.5);
  Read low(1, "1.0 0.1 0.3\n1.0 0.2 0.4\n2.0 0.1 0.35\n", true, false);
  EXPECT_EQ(low.o->offset_z_max, -0.3);
}

TEST(OffsetsReader, FourHundredPointsPass) {
  std::string text;
  for (int p = 0; p < 400; ++p) text += "0.0 " + std::to_string(0.001 * p) + " " + std::to_string(0.001 * p) + "\n";
  Read r(1, text);
  EXPECT_EQ(r.nsta, 1);
  EXPECT_EQ(r.counts[1], 400);
}

}  // namespace
}  // namespace brevanto
