// The induced-velocity and sail-coefficient tables: record layouts, the rows
// added at the heads and feet, the camber taper at the mainsail head, and the
// combined circulation of both sails over the height of the rig.
#include "report/sail_tables.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "report/report_test_blocks.hpp"

namespace brevanto {
namespace {

// A row of F13.4 fields as C's printf writes them, and an optional note.
std::string f13(std::initializer_list<double> values, const char* note = "") {
  std::string row;
  char field[32];
  for (double v : values) {
    std::snprintf(field, sizeof field, "%13.4f", v);
    row += field;
  }
  return row + note;
}

TEST(MainHeadCamber, TaperFromTheFirstStripBelowTheHighAngleCamber) {
  struct Case {
    const char* what;
    std::vector<double> before;  // strips 1..7; the rest hold 0.1
    std::vector<double> after;   // strips 1..7
  };
  // P = 16, z(k) = 0.5 (32 - k): P - z(k) = 0.5 k.
  const Case cases[] = {
      {"three strips at 0.12 above 0.08: taper to nothing at the head",
       {0.12, 0.12, 0.12, 0.08, 0.1, 0.1, 0.1},
       {0.08 * 1 / 4, 0.08 * 2 / 4, 0.08 * 3 / 4, 0.08, 0.1, 0.1, 0.1}},
      {"seven strips at 0.12: unchanged",
       {0.12, 0.12, 0.12, 0.12, 0.12, 0.12, 0.12},
       {0.12, 0.12, 0.12, 0.12, 0.12, 0.12, 0.12}},
      {"six strips at 0.12, the seventh not",
       {0.12, 0.12, 0.12, 0.12, 0.12, 0.12, 0.07},
       {0.01, 0.02, 0.03, 0.04, 0.05, 0.06, 0.07}},
      {"head strip a hair above 0.12: unchanged",
       {0.1200001, 0.12, 0.12, 0.08, 0.1, 0.1, 0.1},
       {0.1200001, 0.12, 0.12, 0.08, 0.1, 0.1, 0.1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testing::ReportBlocks b;
    b.set_linear_sails();
    for (int k = 1; k <= 7; ++k) b.work->strip_camber.main_strip_camber(k) = c.before[k - 1];
    rewrite_main_head_camber(b.setup->rig, b.setup->sail_stations, b.work->strip_camber);
    for (int k = 1; k <= 7; ++k) EXPECT_NEAR(b.work->strip_camber.main_strip_camber(k), c.after[k - 1], 1e-15) << k;
    EXPECT_EQ(b.work->strip_camber.main_strip_camber(8), 0.1);
  }
}

TEST(InducedVelocityTable, FourDistributionsFromHeadToFoot) {
  FlowState flow;
  for (int n = 1; n <= kFlowVariables; ++n) flow.x(n) = 0.001 * n - 0.05;
  testing::ReportFiles files;
  write_induced_velocity_table(files.units(), flow);
  std::string expected = "        sail head\n         Wi-main           Wi-jib          Ui-main           Ui-jib \n";
  char row[96];
  for (int i = 1; i <= 31; ++i) {
    std::snprintf(row, sizeof row, "%17.9f%17.9f%17.9f%17.9f\n", 0.001 * i - 0.05, 0.001 * (31 + i) - 0.05,
                  0.001 * (62 + i) - 0.05, 0.001 * (93 + i) - 0.05);
    expected += row;
  }
  expected += "        sail foot\n";
  EXPECT_EQ(files.read("Vi"), expected);
}

// The sail tables of the straight-line sails, line by line.
std::vector<std::string> coefficient_tables(const std::function<void(testing::ReportBlocks&)>& change = {}) {
  testing::ReportBlocks b;
  b.set_linear_sails();
  if (change) change(b);
  testing::ReportFiles files;
  write_sail_coefficient_tables(files.units(), *b.setup, *b.work);
  return testing::lines_of(files.read("Coeff"));
}

const char* const kColumnHeads =
    "           Z      Alfa_eff          CL         CD       Circulat.       Camber   sheet.angl        chord";

TEST(SailCoefficientTables, RecordsOfBothSails) {
  const std::vector<std::string> lines = coefficient_tables();
  ASSERT_EQ(lines.size(), 73u);
  EXPECT_EQ(lines[0], "     mainsail");
  EXPECT_EQ(lines[1], kColumnHeads);
  // Head row: the angle of attack continued up to P, the head strip's
  // coefficients without the mast, no circulation or camber, the leech angle
  // at P (0.2356 rad), the head width as chord.
  EXPECT_EQ(lines[2], f13({16.0, 6.0, 0.55, 0.021, 0.0, 0.0, 13.498885653282198, 0.05}));
  EXPECT_EQ(lines[3], f13({15.5, 5.875, 0.55, 0.021, 0.25, 0.1, 13.122165902983678, 0.625}));
  // Foot strip at 0.5 m: leech angle 0.055025 rad.
  EXPECT_EQ(lines[33], f13({0.5, 2.125, 2.05, 0.051, 7.75, 0.1, 3.152700267707355, 4.375}));
  // Foot row at the boom: angle and chord continued down to z = 0, the foot
  // strip's circulation times the foot factor, the leech angle X1.
  EXPECT_EQ(lines[34], f13({0.0, 2.0, 2.05, 0.051, 8.0, 0.0, 2.864788975654116, 4.5}));
  EXPECT_EQ(lines[35], "");
  EXPECT_EQ(lines[36], "     headsail");
  EXPECT_EQ(lines[37], kColumnHeads);
  // Head row: the angle of attack continued to the head may be negative;
  // the leech angle at the full luff height above the tack.
  EXPECT_EQ(lines[38], f13({11.4, -2.7, 0.81, 0.03, 0.0, 0.0, 20.51188906568347, 0.0}));
  EXPECT_EQ(lines[39], f13({11.0, -2.5, 0.81, 0.03, 0.12, 0.08, 20.05352282957881, 0.12}));
  // Strip 25 at the clew: z = 1.4, 2.9 m above the tack.
  EXPECT_EQ(lines[63], f13({1.4, 2.3, 1.05, 0.03, 3.0, 0.08, 9.052733163067009, 3.0}, "  position of clew"));
  // Foot row at the tack.
  EXPECT_EQ(lines[70], f13({-1.5, 3.75, 1.11, 0.03, 3.87, 0.0, 5.729577951308232, 0.0}));
  EXPECT_EQ(lines[71], "");
  EXPECT_EQ(lines[72], "            Chord is in the plane of the streamlines !");
  int notes = 0;
  for (const std::string& line : lines) notes += line.find("position of clew") != std::string::npos;
  EXPECT_EQ(notes, 1);
}

TEST(SailCoefficientTables, HeadRowsAndClewNote) {
  struct Case {
    const char* what;
    std::function<void(testing::ReportBlocks&)> change;
    int line;  // 0-based
    std::string expected;
  };
  const Case cases[] = {
      {"a mainsail head 0.08 m wide carries no lift in the head row",
       [](testing::ReportBlocks& b) { b.setup->rig.main_head_width = 0.08; }, 2,
       f13({16.0, 6.0, 0.0, 0.021, 0.0, 0.0, 13.498885653282198, 0.08})},
      {"a mainsail head wider than the top strip's chord: that chord",
       [](testing::ReportBlocks& b) { b.setup->rig.main_head_width = 0.7; }, 2,
       f13({16.0, 6.0, 0.0, 0.021, 0.0, 0.0, 13.498885653282198, 0.625})},
      {"the mainsail's head-row angle of attack is not negative",
       [](testing::ReportBlocks& b) {
         for (int i = 1; i <= 31; ++i) {
           b.work->sail_strip_forces.main_alpha_deg(i) = 7.0 - 0.5 * b.setup->sail_stations.main_z(i);
         }
       },
       2, f13({16.0, 0.0, 0.55, 0.021, 0.0, 0.0, 13.498885653282198, 0.05})},
      {"clew at the foot strip, 0.5 m above the tack",
       [](testing::ReportBlocks& b) { b.work->rig.jib_clew_station = 31; }, 69,
       f13({-1.0, 3.5, 1.11, 0.03, 3.72, 0.08, 6.302535746439056, 3.72}, "  position of clew")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(coefficient_tables(c.change)[c.line], c.expected);
  }
  for (int clew : {0, 32}) {
    SCOPED_TRACE(clew);
    const std::vector<std::string> lines =
        coefficient_tables([clew](testing::ReportBlocks& b) { b.work->rig.jib_clew_station = clew; });
    for (const std::string& line : lines) EXPECT_EQ(line.find("clew"), std::string::npos) << line;
  }
}

// The combined table's rows: (z, circulation, VAW, AWA) read back.
struct CombinedRow {
  double z, circulation, vaw, awa;
};

std::vector<CombinedRow> combined_rows(const std::string& text, std::vector<std::string>& heads) {
  std::vector<CombinedRow> rows;
  for (const std::string& line : testing::lines_of(text)) {
    CombinedRow r{};
    if (std::sscanf(line.c_str(), "%lf %lf %lf %lf", &r.z, &r.circulation, &r.vaw, &r.awa) == 4 &&
        line.size() == 52) {
      rows.push_back(r);
    } else {
      heads.push_back(line);
    }
  }
  return rows;
}

TEST(CombinedRigTable, CirculationOfBothSailsAndTheApparentWindOverTheHeight) {
  // Both sails' circulations lie on straight lines through their heads
  // (mainsail 0.5 (P - z) on 0 < z <= main_z(1), headsail k (head - z) on
  // -tack depth < z <= jib_z(1)), so the curves through them are those lines.
  struct Case {
    const char* what;
    std::function<void(testing::ReportBlocks&)> change;
    double top, bottom;       // heights of rows 0 and 32
    double jib_head, jib_k;   // the headsail's line
    bool main_lost;           // the mainsail curve cannot be set up
  };
  const Case cases[] = {
      {"fractional rig", {}, 16.0, -1.5, 11.4, 0.3, false},
      {"headsail head above the mainsail head: the table reaches up to it",
       [](testing::ReportBlocks& b) {
         b.setup->rig.jib_head_z = 17.5;
         for (int i = 1; i <= 31; ++i) {
           const double z = 0.6 * (31 - i) - 1.0;  // 17 down to -1
           b.setup->sail_stations.jib_z(i) = z;
           b.work->strip_flow.jib_circ(i) = 0.2 * (17.5 - z);
         }
         b.work->foot_vortex.jib_foot_vortex_factor = 0.2 * 19.0 / b.work->strip_flow.jib_circ(31);
       },
       17.5, -1.5, 17.5, 0.2, false},
      {"tack at the boom's level: the table ends at z = 0",
       [](testing::ReportBlocks& b) {
         b.setup->rig.boom_above_tack = 0.0;
         b.setup->rig.jib_tack_z = 0.0;
         for (int i = 1; i <= 31; ++i) {
           const double z = 0.35 * (31 - i) + 0.5;  // 11 down to 0.5
           b.setup->sail_stations.jib_z(i) = z;
           b.work->strip_flow.jib_circ(i) = 0.3 * (11.4 - z);
         }
         b.work->foot_vortex.jib_foot_vortex_factor = 0.3 * 11.4 / b.work->strip_flow.jib_circ(31);
       },
       16.0, 0.0, 11.4, 0.3, false},
      {"mainsail heights that do not rise: that sail contributes nothing",
       [](testing::ReportBlocks& b) { b.setup->sail_stations.main_z(31) = 0.0; }, 16.0, -1.5, 11.4, 0.3, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testing::ReportBlocks b;
    b.set_linear_sails();
    // A true wind of 6 m/s at the water growing by 0.1 m/s per metre, the
    // boom 1.8 m above the water, 25 degrees of heel.
    b.set_linear_wind(6.0, 0.1);
    b.setup->wind_profile.cos_twa = 0.8;
    b.setup->wind_profile.sin_twa = 0.6;
    b.work->boat.boat_vx = 3.0;
    b.work->boat.boat_vy = 0.2;
    b.work->heeled_rig.rig_base_height = 1.8;
    b.work->attitude.Phi = 25.0 * M_PI / 180.0;
    set_attitude_trigonometry(b.work->attitude);
    if (c.change) c.change(b);
    testing::ReportFiles files;
    write_combined_rig_table(files.units(), *b.setup, *b.work);
    std::vector<std::string> heads;
    const std::vector<CombinedRow> rows = combined_rows(files.read("Coeff"), heads);
    ASSERT_EQ(rows.size(), 33u);
    EXPECT_EQ(heads, (std::vector<std::string>{
                         "",
                         " Circulation ",
                         "of both sails",
                         " combined                      apparent    wind",  // "apparent" from column 32
                         "           Z   Circulation    VAW (m/s)    AWA (deg)",
                     }));
    const double main_top = b.setup->sail_stations.main_z(1);
    const double jib_top = b.setup->sail_stations.jib_z(1);
    const double bat = b.setup->rig.boom_above_tack;
    for (int k = 0; k <= 32; ++k) {
      SCOPED_TRACE(k);
      const double z = 0.5 * (c.top - c.bottom) * (1.0 + std::cos(k * M_PI / 32.0)) + c.bottom;
      double g = 0.0;
      if (k == 32) {
        g = c.jib_k * (c.jib_head - c.bottom);
      } else if (k > 0) {
        if (!c.main_lost && z > 0.0 && z <= main_top) g += 0.5 * (16.0 - z);
        if (z > -bat && z <= jib_top) g += c.jib_k * (c.jib_head - z);
      }
      EXPECT_NEAR(rows[k].z, z, 6e-5);
      EXPECT_NEAR(rows[k].circulation, g, 6e-5);
      // The true wind at the row's height above the water, (z + 1.8) cos 25,
      // at 0.8, 0.6 and the boat at (3, 0.2).
      const double vt = 6.0 + 0.1 * (z + 1.8) * std::cos(25.0 * M_PI / 180.0);
      const double wx = 0.8 * vt + 3.0, wy = 0.6 * vt - 0.2;
      EXPECT_NEAR(rows[k].vaw, std::hypot(wx, wy), 6e-5);
      EXPECT_NEAR(rows[k].awa, std::atan2(wy, wx) * 180.0 / M_PI, 6e-5);
    }
    EXPECT_EQ(rows[0].z, c.top);
    EXPECT_EQ(rows[32].z, c.bottom);
  }
}

}  // namespace
}  // namespace brevanto
