// The three offsets layouts read into the raw offsets block.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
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

// Lines read as an offsets file of the export layout; refused when the read
// takes the fatal path.
struct ExportRead {
  std::unique_ptr<HullOffsets> o = std::make_unique<HullOffsets>();
  int nsta = 0;
  int npmax = 0;
  OffsetPointCounts counts{};
  bool refused = false;
  std::string console;
};

ExportRead read_export(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& l : lines) text += l + "\n";
  hull_test::ScratchFolder folder;
  folder.write("OFFSETS/OFFS_RD.TXT", text);
  hull_test::Session session(folder.path());
  session.units.open_input(kOffsetsUnit, "OFFSETS\\OFFS_RD.TXT");
  ExportRead r;
  try {
    EXPECT_EQ(read_offsets_format2(session.units, *r.o, r.nsta, r.npmax, r.counts, true, true),
              OffsetsReadStatus::ok);
  } catch (const FatalError& e) {
    EXPECT_EQ(e.kind(), FatalError::Kind::fatal_path);
    r.refused = true;
  }
  r.console = session.console();
  return r;
}

// The example's offsets file (export layout, 26 stations), line by line.
std::vector<std::string> example_offsets_lines() {
  std::ifstream in(testing::example_case_folder() / "OFFSETS" / "OFFS_EX1.TXT");
  std::vector<std::string> lines;
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  return lines;
}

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
// headers that hold words, or a single number, read as before (headers of
// numbers alone: ExampleHeadersOfNumbersAloneReadAsShipped).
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
      // skipped and point 4 stands where station 2's header should, known
      // by that header standing where station 2's first point is read.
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
    const ExportRead r = read_export(lines);
    EXPECT_EQ(r.console, c.console);
    EXPECT_EQ(r.refused, !c.console.empty());
    if (r.refused) continue;
    EXPECT_EQ(r.nsta, 2);
    EXPECT_EQ(r.counts[1], 4);
    EXPECT_EQ(r.counts[2], 4);
    EXPECT_EQ(r.o->offset_station_x[2], 0.42);
  }
}

// A header may hold numbers alone: the station number before x (columns
// 10-19), or a number after column 19.  Such a header begins with a blank
// and holds two numbers, as a point line does, yet reads as a header: every
// header of the example rewritten so reads as the file as shipped.
TEST(OffsetsReader, ExampleHeadersOfNumbersAloneReadAsShipped) {
  const std::vector<std::string> shipped = example_offsets_lines();
  const ExportRead as_shipped = read_export(shipped);
  ASSERT_FALSE(as_shipped.refused) << as_shipped.console;
  ASSERT_EQ(as_shipped.nsta, 26);
  struct Layout {
    const char* what;
    std::string (*header)(int s, const std::string& x);  // x as written, without blanks
  };
  const Layout layouts[] = {
      {"station number, then x in columns 10-19",
       [](int s, const std::string& x) {
         char h[40];
         std::snprintf(h, sizeof h, "%5d    %10s", s, x.c_str());
         return std::string(h);
       }},
      {"x written from column 10, a number after column 19",
       [](int s, const std::string& x) {
         char h[40];
         std::snprintf(h, sizeof h, "         %-10s%d", x.c_str(), s);
         return std::string(h);
       }},
  };
  for (const Layout& layout : layouts) {
    SCOPED_TRACE(layout.what);
    std::vector<std::string> lines = shipped;
    int s = 0;
    for (std::string& l : lines) {
      if (l.rfind("STATION :", 0) != 0) continue;
      std::string x = l.substr(9, 10);
      x.erase(0, x.find_first_not_of(' '));
      x.erase(x.find_last_not_of(' ') + 1);
      l = layout.header(++s, x);
    }
    ASSERT_EQ(s, 26);
    const ExportRead r = read_export(lines);
    ASSERT_FALSE(r.refused) << r.console;
    EXPECT_EQ(r.nsta, as_shipped.nsta);
    EXPECT_EQ(r.npmax, as_shipped.npmax);
    EXPECT_TRUE(r.counts == as_shipped.counts);
    EXPECT_TRUE(r.o->offset_station_x == as_shipped.o->offset_station_x);
    EXPECT_TRUE(r.o->offset_y == as_shipped.o->offset_y);
    EXPECT_TRUE(r.o->offset_z == as_shipped.o->offset_z);
    EXPECT_EQ(r.o->offset_z_max, as_shipped.o->offset_z_max);
  }
}

// A stray line among the points of the example's station 3 (lines 62-85)
// ends it; the next line is skipped and the point after that, read where
// station 4's header should stand, is named: known by the column titles
// after it holding points, or, two points before the end, by the blank line
// where station 4's first point would be read.
TEST(OffsetsReader, StrayLineInAnExampleStationNamesThePointTakenForAHeader) {
  struct Case {
    long stray;
    const char* named;  // the line read as a header, as quoted
  };
  const Case cases[] = {
      {71, "line 73: \"        0.9836      0.5253\""},
      {82, "line 84: \"        1.5388      1.2155\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stray);
    std::vector<std::string> lines = example_offsets_lines();
    lines.at(static_cast<std::size_t>(c.stray - 1)) = "-";
    const ExportRead r = read_export(lines);
    EXPECT_TRUE(r.refused);
    EXPECT_EQ(r.console, " OFFSETS\\OFFS_RD.TXT, " + std::string(c.named) +
                             "\n holds a point where the header of station 4 of the file was expected\n"
                             " station 3 ended on line " +
                             std::to_string(c.stray) + " and line " + std::to_string(c.stray + 1) +
                             " was skipped\n");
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
