// The report as its reader meets it: every quantity of the reports the
// program leaves in the end-to-end cases (tests/cases/*/expected, compared
// there with what the program writes) is found by its label, once, with a
// number and its unit: after the value, in the label's parentheses, or in
// the heading of its block.  No line with a number goes unread, the
// figures that repeat one another in other units agree, and the drag
// components balance the sails' drive along the track.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "report/report_test_blocks.hpp"

namespace brevanto {
namespace {

namespace fs = std::filesystem;

enum class UnitAt { after_value, in_label, in_heading, line_after, none };

struct Quantity {
  const char* label;  // as printed from column 2, up to the value
  UnitAt at;
  const char* unit;   // expected unit ("" for a pure number or a text)
  const char* where;  // the heading or following line that names the unit
  int count = 1;      // lines carrying the label
};

// Every quantity of a report, in its order.  Lines that only a bulb or a
// sea state brings are marked by `optional` below.
const Quantity kQuantities[] = {
    {"displacement (kg)         =", UnitAt::in_label, "kg", ""},
    {"crew on rail (kg)         =", UnitAt::in_label, "kg", ""},
    {"lead bulb    (kg)         =", UnitAt::in_label, "kg", ""},
    {"waterline length (m)      =", UnitAt::in_label, "m", ""},
    {"beam in waterplane (m)    =", UnitAt::in_label, "m", ""},
    {"draft of canoe body (m)   =", UnitAt::in_label, "m", ""},
    {"COG aft of LE keel (m)    =", UnitAt::in_label, "m", ""},
    {"trimming moment (Nm)      =", UnitAt::in_label, "Nm", ""},
    {"maximum draft (m)         =", UnitAt::in_label, "m", ""},
    {"V wind true =", UnitAt::after_value, "kts.", ""},
    {"TWA         =", UnitAt::after_value, "deg.", ""},
    {"wave height =", UnitAt::after_value, "m", ""},
    {"peak period =", UnitAt::after_value, "s", ""},
    {"turbulence  =", UnitAt::after_value, "%", ""},
    {"main hoist  =", UnitAt::after_value, "%.", ""},
    {"Jib profile =", UnitAt::none, "", ""},
    {"LP Jib      =", UnitAt::after_value, "%", ""},
    {"CAMDIS      =", UnitAt::none, "", ""},
    {"sheet. angl =", UnitAt::after_value, "deg.", ""},
    {"to centerln =", UnitAt::after_value, "m", ""},
    {"Fx aero     =", UnitAt::after_value, "N", ""},
    {"Fy aero     =", UnitAt::after_value, "N", ""},
    {"FS aero     =", UnitAt::after_value, "N", ""},
    {"heel.moment =", UnitAt::after_value, "Nm", ""},
    {"V boat      =", UnitAt::after_value, "kts.", ""},
    {"AWA         =", UnitAt::after_value, "deg.", ""},
    {"heel angle  =", UnitAt::after_value, "deg.", ""},
    {"leeway      =", UnitAt::after_value, "deg.", ""},
    {"rudder angl =", UnitAt::after_value, "deg.", ""},
    {"sinkage     =", UnitAt::after_value, "m", ""},
    {"pitch-angle =", UnitAt::after_value, "deg.", ""},
    {"Rviscous cb =", UnitAt::after_value, "N", ""},
    {"Rinduced cb =", UnitAt::after_value, "N", ""},
    {"R append    =", UnitAt::after_value, "N", ""},
    {"R bulb      =", UnitAt::after_value, "N", ""},
    {"R residual  =", UnitAt::after_value, "N", ""},
    {"ad in waves =", UnitAt::after_value, "N", ""},
    {"R propeller =", UnitAt::after_value, "N", ""},
    {"VMG         =", UnitAt::after_value, "kts.", ""},
    {"F_merit     =", UnitAt::none, "", ""},
    {"Ispike      =", UnitAt::none, "", ""},
    {"PENALTY     =", UnitAt::none, "", ""},
    {"X1 =", UnitAt::in_heading, "rad", "Sail trim parameters in rad"},
    {"X2 =", UnitAt::in_heading, "rad", "Sail trim parameters in rad"},
    {"X3 =", UnitAt::none, "", ""},  // the fraction of the foot; in per cent below
    {"X4 =", UnitAt::in_heading, "rad", "Sail trim parameters in rad"},
    {"sheet.angl. main =", UnitAt::after_value, "deg.", ""},
    {"twist main       =", UnitAt::after_value, "deg.", ""},
    {"camber jib @clew =", UnitAt::after_value, "%", ""},
    {"twist jib        =", UnitAt::after_value, "deg.", ""},
    {"A =", UnitAt::line_after, "meters", "z = height above boom in meters"},
    {"B =", UnitAt::line_after, "meters", "z = height above boom in meters"},
    {"C =", UnitAt::line_after, "meters", "z = height above boom in meters"},
    {"indicated windspeed", UnitAt::after_value, "kts", ""},
    {"indicated direction", UnitAt::after_value, "deg", ""},
};

bool optional(const std::string& label, bool bulb, int climat) {
  if (label.starts_with("lead bulb") || label.starts_with("R bulb")) return !bulb;
  if (label.starts_with("wave height") || label.starts_with("peak period")) return climat == 0;
  return false;
}

std::vector<std::string> words(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> w;
  for (std::string s; in >> s;) w.push_back(s);
  return w;
}

bool is_number(const std::string& word) {
  char* end = nullptr;
  std::strtod(word.c_str(), &end);
  return !word.empty() && end == word.c_str() + word.size();
}

double number(const std::string& word) { return std::strtod(word.c_str(), nullptr); }

// One quantity as read: its value word and its unit.
struct Reading {
  std::string value;
  std::string unit;
};

// What a reader of the report finds: the body's lines (from the case-file
// line on), and each quantity's readings.
struct ReportRead {
  std::vector<std::string> body;
  std::map<std::string, std::vector<Reading>> found;
  std::vector<std::string> unread;  // lines with a number no quantity claims
};

std::string unit_in_label(const std::string& label) {
  const auto open = label.find('('), close = label.find(')');
  return open == std::string::npos ? "" : label.substr(open + 1, close - open - 1);
}

ReportRead read_report(const std::string& content) {
  ReportRead r;
  const std::vector<std::string> all = testing::lines_of(content);
  std::size_t start = 0;
  while (start < all.size() && !all[start].starts_with(" Input data in file : ")) ++start;
  r.body.assign(all.begin() + static_cast<std::ptrdiff_t>(std::min(start, all.size())), all.end());
  std::string heading;
  for (std::size_t i = 0; i < r.body.size(); ++i) {
    const std::string& line = r.body[i];
    const std::string text = line.empty() ? "" : line.substr(1);
    bool claimed = false;
    for (const Quantity& q : kQuantities) {
      const std::string label = q.label;
      const std::size_t at = text.find_first_not_of(' ');
      if (at == std::string::npos || text.compare(at, label.size(), label) != 0) continue;
      const std::vector<std::string> rest = words(text.substr(at + label.size()));
      Reading reading{rest.empty() ? "" : rest[0], ""};
      switch (q.at) {
        case UnitAt::after_value: reading.unit = rest.size() > 1 ? rest[1] : ""; break;
        case UnitAt::in_label: reading.unit = unit_in_label(label); break;
        case UnitAt::in_heading: reading.unit = heading == q.where ? words(heading).back() : ""; break;
        case UnitAt::line_after: {
          std::size_t j = i + 1;
          while (j < r.body.size() && words(r.body[j]).size() == 3 && words(r.body[j])[1] == "=") ++j;
          if (j < r.body.size() && r.body[j] == std::string(" ") + q.where) reading.unit = words(q.where).back();
          break;
        }
        case UnitAt::none: break;
      }
      r.found[label].push_back(reading);
      claimed = true;
      break;
    }
    if (!claimed) {
      for (const std::string& w : words(text)) {
        if (is_number(w)) {
          r.unread.push_back(line);
          break;
        }
      }
      if (!text.empty() && text.find('=') == std::string::npos) heading = text;
    }
  }
  return r;
}

double value_of(const ReportRead& r, const char* label, std::size_t n = 0) {
  const auto it = r.found.find(label);
  if (it == r.found.end() || it->second.size() <= n) return std::nan("");
  return number(it->second[n].value);
}

std::string content_of(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

std::vector<fs::path> reports_of_the_cases() {
  std::vector<fs::path> out;
  for (const auto& dir : fs::directory_iterator("../tests/cases")) {
    const fs::path brv = dir.path() / "expected" / "BRV";
    if (!fs::exists(brv)) continue;
    for (const auto& f : fs::directory_iterator(brv)) {
      const std::string name = f.path().filename().string();
      if (name.starts_with("OUT_") && fs::file_size(f.path()) > 0) out.push_back(f.path());
    }
  }
  return out;
}

TEST(ReportReader, EveryQuantityOfTheCasesReportsWithItsUnit) {
  const std::vector<fs::path> reports = reports_of_the_cases();
  ASSERT_GE(reports.size(), 2u) << "the example cases' reports";
  bool seen_seaway = false, seen_flat = false;
  for (const fs::path& file : reports) {
    const std::string content = content_of(file);
    const ReportRead r = read_report(content);
    if (r.body.empty()) continue;  // a run that ended before its report
    SCOPED_TRACE(file.string());
    const bool bulb = r.found.count("lead bulb    (kg)         =") != 0;
    const bool seaway = content.find(" wave height =") != std::string::npos;
    (seaway ? seen_seaway : seen_flat) = true;
    for (const Quantity& q : kQuantities) {
      SCOPED_TRACE(q.label);
      const auto it = r.found.find(q.label);
      if (it == r.found.end()) {
        EXPECT_TRUE(optional(q.label, bulb, seaway ? 2 : 0)) << "not in the report";
        continue;
      }
      ASSERT_EQ(it->second.size(), static_cast<std::size_t>(q.count));
      for (const Reading& reading : it->second) {
        if (std::string(q.label) != "Jib profile =") {
          EXPECT_TRUE(is_number(reading.value)) << "value \"" << reading.value << "\"";
        }
        EXPECT_EQ(reading.unit, q.unit);
      }
    }
    EXPECT_TRUE(r.unread.empty()) << "a number without its quantity: \"" << r.unread.front() << "\"";

    // Figures that repeat others: the trims in degrees and per cent, VMG of
    // the boat speed along the track; F_merit, the best of the run, is at
    // least that of the state reported.
    const double pi = 3.141592653589793;
    const double dx = 0.5e-4;  // half a unit of the four decimals of a trim
    EXPECT_NEAR(value_of(r, "sheet.angl. main ="), value_of(r, "X1 =") * 180.0 / pi, 0.005 + dx * 180.0 / pi);
    EXPECT_NEAR(value_of(r, "twist main       ="), value_of(r, "X2 =") * 180.0 / pi, 0.005 + dx * 180.0 / pi);
    EXPECT_NEAR(value_of(r, "camber jib @clew ="), value_of(r, "X3 =") * 100.0, 0.005 + dx * 100.0);
    EXPECT_NEAR(value_of(r, "twist jib        ="), value_of(r, "X4 =") * 180.0 / pi, 0.005 + dx * 180.0 / pi);
    const double track = (value_of(r, "TWA         =") + value_of(r, "leeway      =")) * pi / 180.0;
    EXPECT_NEAR(value_of(r, "VMG         ="), value_of(r, "V boat      =") * std::cos(track), 0.006);  // TWA to 0.05 degrees
    EXPECT_GE(value_of(r, "F_merit     =") + 0.002, value_of(r, "V boat      =") * (1.0 - value_of(r, "PENALTY     =")));

    // The drag components add up to the sails' drive along the track, the
    // drive force along the centreline and the side force turned through
    // the leeway.  The residuary, wave and propeller resistance are the
    // force model's values along the centreline, so their sum enters the
    // balance with the cosine of the leeway; within the rounding of the
    // printed values (0.05 N a component).
    double drag = 0.0;
    for (const char* label : {"Rviscous cb =", "Rinduced cb =", "R append    =", "R bulb      =", "R residual  =",
                              "ad in waves =", "R propeller ="}) {
      if (r.found.count(label) != 0) drag += value_of(r, label);
    }
    const double leeway = value_of(r, "leeway      =") * pi / 180.0;
    const double centreline =
        value_of(r, "R residual  =") + value_of(r, "ad in waves =") + value_of(r, "R propeller =");
    const double drive =
        value_of(r, "Fx aero     =") * std::cos(leeway) + value_of(r, "FS aero     =") * std::sin(leeway);
    EXPECT_NEAR(drag - centreline * (1.0 - std::cos(leeway)), drive, 0.4);
  }
  EXPECT_TRUE(seen_flat);
  EXPECT_TRUE(seen_seaway);
}

// The reader itself: a unit shifted out of its columns, a quantity printed
// twice, a number under no label and a trim outside its heading are found.
TEST(ReportReader, FindsAMissingUnitAnUnreadNumberAndAStrayHeading) {
  const std::string good =
      " Input data in file : INPUT/BRV_EX1_IN.TXT\n"
      " V boat      =      6.208 kts.\n"
      " Sail trim parameters in rad\n"
      "       X1 =     0.0000\n";
  const ReportRead r = read_report(good);
  ASSERT_EQ(r.found.at("V boat      =").size(), 1u);
  EXPECT_EQ(r.found.at("V boat      =")[0].unit, "kts.");
  EXPECT_EQ(r.found.at("X1 =")[0].unit, "rad");
  EXPECT_TRUE(r.unread.empty());

  const ReportRead bad = read_report(
      " Input data in file : INPUT/BRV_EX1_IN.TXT\n"
      " V boat      =      6.208\n"
      " drift       =      0.5 kts.\n"
      " Sail trim parameters in deg.\n"
      "       X1 =     0.0000\n");
  EXPECT_EQ(bad.found.at("V boat      =")[0].unit, "");
  EXPECT_EQ(bad.found.at("X1 =")[0].unit, "");
  ASSERT_EQ(bad.unread.size(), 1u);
  EXPECT_EQ(bad.unread[0], " drift       =      0.5 kts.");
}

}  // namespace
}  // namespace brevanto
