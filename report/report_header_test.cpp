/*
 * Runs the opening and header calls in a temporary folder and compares the report file and the
 * console text character by character. A fixture supplies twenty-one evenly spaced stations and a
 * chosen waterline length, whose ratio decides whether the warning appears. The report has to be
 * closed before it is read back.
 */
#include "report/report_header.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "testing/temp_folder.hpp"

namespace brevanto {
namespace {

namespace fs = std::filesystem;

std::string read_file(const fs::path& p) {
  std::ifstream f(p);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

// A working folder with an empty BRV folder, removed afterwards.
struct ReportFixture {
  testing::TempFolder scratch;
  // Refers into scratch, so it must be declared after it.
  const fs::path& folder = scratch.path();
  std::istringstream in;
  std::ostringstream console;
  // Held by pointer because it is built in the constructor body, once the BRV folder exists.
  std::unique_ptr<textio::Units> units;
  UprightHull hull;
  HullSections sections;

  explicit ReportFixture(double lwl) {
    fs::create_directories(folder / "BRV");
    units = std::make_unique<textio::Units>(in, console, folder);
    sections.last_station = 20;
    for (int k = 0; k <= 20; ++k) sections.station_x(k) = -5.0 + 0.5 * k;  // span 10 m
    hull.lwl = lwl;
  }
  // Releases the units while the streams and the folder they were given still exist.
  ~ReportFixture() { units.reset(); }

  std::string write(const char* title = "Example yacht, flat water") {
    open_report_files(*units, "EX1");
    write_report_header(*units, "EX1", title, "EX1_APP.TXT", hull, sections);
    // Closing the unit brings any buffered text into the file before it is read.
    units->close(kReportFileUnit);
    return read_file(folder / "BRV" / "OUT_EX1.TXT");
  }
};

// The title's 25 characters are filled up to 70, and the 11-character appendage name keeps the
// trailing blank of its 12-character field.
const std::string kHeader =
    " All results calculated with Brevanto 2.5\n"
    " Method and validation of the program are described in its documentation\n"
    "\n"
    "Example yacht, flat water" + std::string(70 - 25, ' ') + "\n"
    "\n"
    " Hull geometry defined in: OFFSETS/OFFS_EX1.txt\n"
    " Appendages defined in: APPEND/EX1_APP.TXT \n";

TEST(ReportHeader, HeaderLinesAndTheThreeFiles) {
  ReportFixture f(9.6);
  EXPECT_EQ(f.write(), kHeader);
  EXPECT_EQ(f.console.str(), "");
  EXPECT_TRUE(fs::exists(f.folder / "BRV" / "Coeff_EX1.TXT"));
  EXPECT_TRUE(fs::exists(f.folder / "BRV" / "Vi_EX1.TXT"));
}

// The limit applies to the unrounded ratio: 4.9996 / 10 is 0.49996 and warns, although it prints
// as 50.0.
TEST(ReportHeader, ShortWaterlineWarning) {
  struct Case {
    const char* what;
    double lwl;  // over a 10 m station span
    const char* percent;  // "" when no warning
  };
  const Case cases[] = {
      {"half the span exactly: no warning", 5.0, ""},
      {"just below half: 50.0 after rounding", 4.9996, "  50.0"},
      {"30 percent", 3.0, "  30.0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ReportFixture f(c.lwl);
    const std::string report = f.write();
    if (*c.percent == '\0') {
      EXPECT_EQ(report, kHeader);
      EXPECT_EQ(f.console.str(), "");
    } else {
      const std::string warning = std::string(" Length of waterline only") + c.percent +
                                  " % of length of hull\n SCALE might not match the prescribed VOLUME\n";
      EXPECT_EQ(f.console.str(), warning);
      // The same two lines close the report, after the complete header.
      EXPECT_EQ(report, kHeader + warning);
    }
  }
}

TEST(ReportHeader, NoStationSpanGivesNoWarning) {
  ReportFixture f(3.0);
  // First and last station coincide, so the span is 0; over the full 10 m this waterline would
  // warn at 30 percent.
  f.sections.last_station = 0;
  EXPECT_EQ(f.write(), kHeader);
  EXPECT_EQ(f.console.str(), "");
}

}  // namespace
}  // namespace brevanto
