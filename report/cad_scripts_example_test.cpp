// The CAD command scripts of the example yacht's sails, mast and deck in
// the sailing state its run solves at the starting trims (the coupled
// system of sails and hull, as the program's trim evaluation leaves it):
// written byte for byte as the reviewed files in data/cad_scripts, and read
// back: the sections lie on the strip chords of the force model with their
// camber depths and section shapes, the mast stands on the deck with the
// case's length and foot diameter, and the headsail's network surface is
// written exactly when its clew lies above the foot station.
//
// The example's clew, 0.5 m above the tack, lies above the foot station
// (clew station 27 at the solved heel); with the clew 0.01 m above the tack
// the foot station is the clew station.  Setting
// BREVANTO_REGENERATE_EXPECTED=1 rewrites the reviewed files from the
// present state instead of comparing (review the difference before
// committing it).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "report/cad_example_for_tests.hpp"
#include "report/jib_cad_script.hpp"
#include "report/main_cad_script.hpp"
#include "report/mast_cad_script.hpp"
#include "sails/jib_stations.hpp"
#include "testing/temp_folder.hpp"

namespace brevanto {
namespace {

namespace fs = std::filesystem;
using testing::ExampleSails;
using testing::ParsedScript;

constexpr int kClewHeightItem = 15;
constexpr int kShroudDistanceItem = 23, kShroudHeightItem = 24, kShroudEnableItem = 25;
constexpr int kX1Item = 58;
constexpr double kPointTol = 5e-9;  // m: ten significant digits on coordinates of up to 15 m
// m: a distance along or off a chord recovered from written points (the
// rounding of three points, over a head chord of 0.3 m)
constexpr double kSectionTol = 2e-8;

const ExampleSails& example() {
  static const ExampleSails e = testing::example_sails();
  return e;
}
const ExampleSails& low_clew_example() {
  static const ExampleSails e = testing::example_sails({{kClewHeightItem, "0.01"}});
  return e;
}
// The example with the mainsail sheeted out (leech angle at the boom X1 =
// 0.1 rad in place of 0) and a shroud line: its deck end 0.9 m out, its
// upper point 1.2 m along the spreader line and 5.8 m above the boom, so
// that it stands apart from the spreader tip (1.45 m out at 6.1 m).
constexpr double kSheetedX1 = 0.1;
constexpr double kShroudDeckY = 0.9, kShroudDistance = 1.2, kShroudHeight = 5.8;
const ExampleSails& sheeted_out_example() {
  static const ExampleSails e = testing::example_sails(
      {{kX1Item, "0.1"}, {kShroudDistanceItem, "1.2"}, {kShroudHeightItem, "5.8"}, {kShroudEnableItem, "0.9"}});
  return e;
}

// A copy of a built example state, to change before drawing.
std::unique_ptr<RunState> copy_of(const ExampleSails& e) { return std::make_unique<RunState>(*e.state); }

enum class Script { main, mast, jib };

// Writes one script of the state into BRV of a scratch folder and returns
// its path there.
fs::path write_script(const testing::TempFolder& folder, RunState& s, const textio::FixedText<70>& title, Script which) {
  fs::create_directories(folder.path() / "BRV");
  std::istringstream in;
  std::ostringstream out;
  textio::Units units(in, out, folder.path());
  const textio::FixedText<3> id("EX1");
  const SailSetup setup = sail_setup_of(s.setup);
  const SailDrawingState state = sail_drawing_state_of(s.work);
  switch (which) {
    case Script::main:
      write_main_script(units, id, title, setup, state);
      return folder.path() / "BRV" / "MAIN_EX1.TXT";
    case Script::mast:
      write_mast_script(units, id, title, setup, state);
      return folder.path() / "BRV" / "MAST_EX1.TXT";
    case Script::jib:
      break;
  }
  write_jib_script(units, id, title, setup, state);
  return folder.path() / "BRV" / "JIB_EX1.TXT";
}

ParsedScript drawn(RunState& s, const textio::FixedText<70>& title, Script which) {
  testing::TempFolder folder;
  return testing::parse_script(write_script(folder, s, title, which));
}

double distance(const Vec3& a, const Vec3& b) { return norm(a - b); }

bool same_curve(const std::vector<Vec3>& a, const std::vector<Vec3>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i].x != b[i].x || a[i].y != b[i].y || a[i].z != b[i].z) return false;
  }
  return true;
}

void expect_point(const Vec3& p, const Vec3& q, const std::string& what) {
  EXPECT_LT(distance(p, q), kPointTol) << what << ": (" << p.x << ", " << p.y << ", " << p.z << ") against (" << q.x
                                       << ", " << q.y << ", " << q.z << ")";
}

// A drawn section of 21 points from L with chord length `chord` (when
// positive): point i lies s_i along the chord and |depth| f_i off it, to
// leeward (y grows) where the camber is not zero.
void expect_section(const std::vector<Vec3>& pts, const Vec3& L, double chord, double depth,
                    const SectionProfile& P, const std::string& what) {
  ASSERT_EQ(pts.size(), 21u) << what;
  expect_point(pts[0], L, what + " luff");
  const Vec3 c = pts[20] - pts[0];
  const double len = norm(c);
  if (chord > 0.0) {
    EXPECT_NEAR(len, chord, kPointTol) << what << " chord";
  }
  for (int i = 1; i <= 21; ++i) {
    const Vec3 d = pts[static_cast<std::size_t>(i - 1)] - pts[0];
    const double along = dot(d, c) / len;
    const Vec3 off = d - (along / len) * c;
    EXPECT_NEAR(along, P.s(i) * len, kSectionTol) << what << " row " << i;
    EXPECT_NEAR(norm(off), std::fabs(depth) * P.f(i), kSectionTol) << what << " row " << i;
    if (depth * P.f(i) > 1e-4) {
      EXPECT_GT(off.y, 0.0) << what << " row " << i << " lies to windward";
    }
  }
}

SectionProfile headsail_profile(int jib_profile, int s) {
  const SectionShapeTables& T = kSectionShapeTables;
  if (jib_profile != 1) return {&T.shape_stations_p, T.camber_parabola.data()};
  if (s >= 26) return {&T.shape_stations, T.jib_export_profiles.column(32 - s)};
  return {&T.shape_stations, T.camber_profile.data()};
}

// --- reviewed files ---------------------------------------------------------

TEST(CadScriptsOfTheExample, AreTheReviewedFiles) {
  struct Case {
    const ExampleSails* e;
    Script which;
    const char* expected;
  };
  ASSERT_TRUE(example().state);
  ASSERT_TRUE(low_clew_example().state);
  const Case cases[] = {{&example(), Script::main, "data/cad_scripts/ex1/MAIN_EX1.TXT"},
                        {&example(), Script::mast, "data/cad_scripts/ex1/MAST_EX1.TXT"},
                        {&example(), Script::jib, "data/cad_scripts/ex1/JIB_EX1.TXT"},
                        {&low_clew_example(), Script::jib, "data/cad_scripts/ex1-low-clew/JIB_EX1.TXT"}};
  const bool regenerate = std::getenv("BREVANTO_REGENERATE_EXPECTED") != nullptr;
  for (const Case& c : cases) {
    testing::TempFolder folder;
    auto s = copy_of(*c.e);
    const std::string written = testing::read_file(write_script(folder, *s, c.e->title, c.which));
    if (regenerate) {
      fs::create_directories(fs::path(c.expected).parent_path());
      std::ofstream(c.expected, std::ios::binary) << written;
      continue;
    }
    ASSERT_TRUE(fs::exists(c.expected)) << c.expected;
    const std::string reviewed = testing::read_file(c.expected);
    if (written == reviewed) continue;
    // Name the first record that differs.
    std::istringstream a(written), b(reviewed);
    std::string la, lb;
    int line = 0;
    while (true) {
      const bool more_a = static_cast<bool>(std::getline(a, la));
      const bool more_b = static_cast<bool>(std::getline(b, lb));
      ++line;
      if (!more_a || !more_b || la != lb) {
        ADD_FAILURE() << c.expected << ", record " << line << ": written \"" << (more_a ? la : "<end>")
                      << "\", reviewed \"" << (more_b ? lb : "<end>") << "\"";
        break;
      }
    }
  }
}

// --- mainsail ---------------------------------------------------------------

// 755 records: 31 sections from the luff points (0, 0, z) to leech points at
// the strip chords' length, with the strips' camber depths to leeward; the
// foot curve half way between the lowest chord and the boom with three
// quarters of its depth; the boom of the case (E = 4.45 m) from the luff's
// foot at the leech angle at the boom, X1: along the centreline in the
// example, 0.1 rad to leeward with the mainsail sheeted out.
TEST(MainScript, SectionsLieOnTheStripChordsWithTheirCamber) {
  struct Case {
    const ExampleSails* e;
    double x1;
  };
  for (const Case& c : {Case{&example(), 0.0}, Case{&sheeted_out_example(), kSheetedX1}}) {
    SCOPED_TRACE("X1 = " + std::to_string(c.x1));
    ASSERT_TRUE(c.e->state);
    auto s = copy_of(*c.e);
    ASSERT_EQ(s->progress.trims.X1, c.x1);
    const ParsedScript p = drawn(*s, c.e->title, Script::main);
    ASSERT_EQ(p.records.size(), 755u);
    EXPECT_EQ(p.records[1], ";Mainsail created with Brevanto, see https://brevanto.org");
    ASSERT_EQ(p.curves.size(), 32u);
    ASSERT_EQ(p.lines.size(), 1u);

    const SailStations& st = s->setup.sail_stations;
    const SailStripCoefs& k = s->work.strip_coefs;
    const SailStripCamber& cam = s->work.strip_camber;
    for (int i = 1; i <= 31; ++i) {
      const double depth = k.main_chord[i] * cam.main_strip_camber[i];
      expect_section(p.curves[static_cast<std::size_t>(i - 1)], Vec3{0.0, 0.0, st.main_z[i]}, k.main_chord[i], depth,
                     naca_section_profile(), "station " + std::to_string(i));
    }

    const Vec3 boom_end{4.45 * std::cos(c.x1), 4.45 * std::sin(c.x1), 0.0};
    expect_point(p.lines[0][0], Vec3{0.0, 0.0, 0.0}, "boom start");
    expect_point(p.lines[0][1], boom_end, "boom end");

    // Foot curve: from (0, 0, z31/2) to the middle of leech 31 and boom end,
    // row i offset by 0.75 k31 f_i along station 31's normal.
    const std::vector<Vec3>& low = p.curves[30];
    const std::vector<Vec3>& foot = p.curves[31];
    const double k31 = k.main_chord[31] * cam.main_strip_camber[31];
    const Vec3 c31 = low[20] - low[0];
    const SectionShapeTables& T = kSectionShapeTables;
    const Vec3 n31 = (1.0 / (k31 * T.camber_profile[8])) * (low[7] - low[0] - T.shape_stations[8] * c31);
    const Vec3 start{0.0, 0.0, 0.5 * st.main_z[31]};
    const Vec3 end = 0.5 * (low[20] + boom_end);
    for (int i = 1; i <= 21; ++i) {
      const Vec3 q = start + T.shape_stations[i] * (end - start) + (0.75 * k31 * T.camber_profile[i]) * n31;
      expect_point(foot[static_cast<std::size_t>(i - 1)], q, "foot row " + std::to_string(i));
    }
    const std::vector<std::string> closing = {" _Zoom", "_Extents  ", "_SelNone  ", "_Echo ",      "_SelAll",
                                              "_Loft ", "_Enter",     "_SetRedrawOn ", "_SelNone  "};
    EXPECT_EQ(std::vector<std::string>(p.records.end() - 9, p.records.end()), closing);
  }
}

// Upright the station planes are level: every section lies at its
// station's height.
TEST(MainScript, UprightSectionsLieAtTheirStationHeights) {
  ASSERT_TRUE(example().state);
  auto s = copy_of(example());
  s->work.attitude.Phi = 0.0;
  ASSERT_TRUE(testing::build_example_sails(*s));
  const ParsedScript p = drawn(*s, example().title, Script::main);
  ASSERT_EQ(p.curves.size(), 32u);
  for (int i = 1; i <= 31; ++i) {
    for (const Vec3& q : p.curves[static_cast<std::size_t>(i - 1)]) {
      EXPECT_NEAR(q.z, s->setup.sail_stations.main_z[i], kPointTol) << "station " << i;
    }
  }
}

// A station whose plane meets no leech point in the bracket (a steep wind)
// ends its section at the head leech; the other sections are unchanged.
TEST(MainScript, FailedLeechSearchEndsAtTheHeadLeech) {
  ASSERT_TRUE(example().state);
  auto s = copy_of(example());
  const ParsedScript before = drawn(*s, example().title, Script::main);
  s->work.main_strips.main_wind_dir.x[10] = 0.6;
  s->work.main_strips.main_wind_dir.y[10] = 0.0;
  s->work.main_strips.main_wind_dir.z[10] = 0.8;
  const ParsedScript p = drawn(*s, example().title, Script::main);
  ASSERT_EQ(p.records.size(), 755u);
  const RigGeometry& rig = s->setup.rig;
  const double head = s->work.sail_trim.main_head_angle;
  expect_point(p.curves[9][20],
               Vec3{rig.main_head_width * std::cos(head), rig.main_head_width * std::sin(head), rig.main_luff_reefed},
               "station 10 leech");
  expect_point(p.curves[9][0], Vec3{0.0, 0.0, s->setup.sail_stations.main_z[10]}, "station 10 luff");
  EXPECT_TRUE(same_curve(p.curves[8], before.curves[8]));
  EXPECT_TRUE(same_curve(p.curves[10], before.curves[10]));
}

// --- the drawn sails are those of the reviewed tables ----------------------

// The sail-coefficient table the program leaves for the same run (the
// end-to-end case of the example at its starting trims): each drawn
// section spans the chord printed for its strip and lies off it by that
// chord times the printed camber ratio (times the section's camber line,
// at its row 8), to the four decimals of the table.
TEST(CadScriptsOfTheExample, SectionsAreThoseOfTheReviewedCoefficientTable) {
  ASSERT_TRUE(example().state);
  const std::vector<std::string> table = testing::read_lines("../tests/cases/ex1-start-up/expected/BRV/Coeff_EX1.TXT");
  ASSERT_GE(table.size(), 70u);
  const auto column = [&](std::size_t line, int k) { return std::stod(table[line].substr(13 * (k - 1), 13)); };
  struct Sail {
    Script which;
    std::size_t first_strip_line;  // the strip rows follow the name, the heads and the head row
    int sections;
  };
  auto s = copy_of(example());
  const int clew = s->work.rig.jib_clew_station;
  for (const Sail& sail : {Sail{Script::main, 3, 31}, Sail{Script::jib, 39, clew}}) {
    const ParsedScript p = drawn(*s, example().title, sail.which);
    for (int i = 1; i <= sail.sections; ++i) {
      SCOPED_TRACE((sail.which == Script::main ? "mainsail strip " : "headsail strip ") + std::to_string(i));
      const std::size_t line = sail.first_strip_line + static_cast<std::size_t>(i - 1);
      const std::vector<Vec3>& q = p.curves[static_cast<std::size_t>(i - 1)];
      const double chord = column(line, 8), camber = column(line, 6);
      const SectionProfile P =
          sail.which == Script::main ? naca_section_profile() : headsail_profile(s->setup.rig.jib_profile, i);
      const Vec3 c = q[20] - q[0];
      const Vec3 d = q[7] - q[0];
      const Vec3 off = d - (dot(d, c) / dot(c, c)) * c;
      EXPECT_NEAR(norm(c), chord, 5e-5);
      EXPECT_NEAR(norm(off), chord * camber * P.f(8), 5e-5 * (chord + camber));
    }
  }
}

// --- mast -------------------------------------------------------------------

// The mast: an ellipse on the deck from the aft face to the front face
// (DMAST1 = 0.17 m of the case) extruded by LMAST = 14.15 m, so its top lies
// LMAST above the tack; the spreader line to the mast side at the
// foretriangle height; both deck edges from the stem aft joined by the
// transom; the sheet from the car on deck to the clew.
TEST(MastScript, HeightDiametersDeckAndSheet) {
  ASSERT_TRUE(example().state);
  auto s = copy_of(example());
  const ParsedScript p = drawn(*s, example().title, Script::mast);
  ASSERT_EQ(p.records.size(), 79u);  // spreaders, no shroud
  EXPECT_EQ(p.records[2], ";Mast created with Brevanto, see https://brevanto.org");
  const double bt = s->setup.rig.boom_above_tack;
  ASSERT_EQ(p.ellipse.size(), 3u);
  expect_point(p.ellipse[0], Vec3{0.0, 0.0, -bt}, "aft face");
  expect_point(p.ellipse[1], Vec3{-0.17, 0.0, -bt}, "front face");
  expect_point(p.ellipse[2], Vec3{-0.085, 0.0425, -bt}, "side");
  EXPECT_EQ(p.records[14], "+.1415000000E+02");
  EXPECT_EQ(p.records[13], "_ExtrudeCrv  ");

  ASSERT_EQ(p.curves.size(), 2u);
  ASSERT_EQ(p.lines.size(), 3u);
  const MastData& m = s->setup.mast;
  expect_point(p.lines[0][1], Vec3{-0.5 * m.spreader_diameter, 0.25 * m.spreader_diameter, 12.75 - bt}, "mast side");
  EXPECT_NEAR(p.lines[0][0].z, 6.1, kPointTol);  // spreader height of the case
  const std::vector<Vec3>& lee = p.curves[0];
  const std::vector<Vec3>& windward = p.curves[1];
  ASSERT_EQ(lee.size(), 21u);
  ASSERT_EQ(windward.size(), 21u);
  const UprightHull& h = s->setup.upright_hull;
  for (std::size_t j = 0; j < 21; ++j) {
    EXPECT_NEAR(lee[j].x, h.x_stem + static_cast<double>(j) * h.hull_length / 20.0, kPointTol);
    EXPECT_NEAR(lee[j].z, -bt, kPointTol);
    expect_point(windward[j], Vec3{lee[j].x, -lee[j].y, lee[j].z}, "windward edge");
  }
  EXPECT_GT(lee[10].y, 1.0);  // the deck is a metre or more wide amidships
  expect_point(p.lines[1][0], lee[20], "transom lee end");
  expect_point(p.lines[1][1], windward[20], "transom windward end");
  const SailTrimGeometry& t = s->work.sail_trim;
  expect_point(p.lines[2][0], Vec3{s->work.rig.jib_car_x, s->work.rig.jib_car_y, -bt}, "sheet lead");
  expect_point(p.lines[2][1], Vec3{t.jib_clew_a, t.jib_clew_b, t.jib_foot_term}, "clew");
}

// Rigging lines only with spreaders: 75 records without, 79 with the line
// from the spreader tip to the mast, 87 with the shroud's two lines before
// it.  The points from the case's rig, d being the mast's diameter at the
// spreaders: the spreaders 1.45 m long, swept 20 degrees, 6.1 m above the
// boom, their tip drawn half way between its clear point and its reach,
// (1.45 sin 20 - d/4, d/4 + 1.45 cos 20, 6.1); the line from there to the
// mast's side at the foretriangle height (-d/2, d/4, 12.75 - bt); the
// shroud from its deck end (0.9 tan 20 - DMAST1/2, 0.9, -bt), on the plan
// line through the mast at the spreader angle, to its upper point
// (1.2 sin 20 - d/2, d/4 + 1.2 cos 20, 5.8), and on to the spreader tip.
TEST(MastScript, RiggingLinesFollowTheSpreadersAndShroud) {
  ASSERT_TRUE(example().state);
  ASSERT_TRUE(sheeted_out_example().state);
  struct Case {
    const ExampleSails* e;
    const char* what;
    bool spreaders;
    double shroud_enable;
    std::size_t records;
  };
  const Case cases[] = {
      {&example(), "no spreaders: no rigging line, shroud or not", false, kShroudDeckY, 75},
      {&example(), "spreaders, no shroud", true, 0.0, 79},
      {&sheeted_out_example(), "spreaders, shroud switched off", true, -0.5, 79},
      {&sheeted_out_example(), "spreaders and shroud", true, kShroudDeckY, 87},
  };
  const double a = 20.0 * M_PI / 180.0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto s = copy_of(*c.e);
    if (!c.spreaders) s->setup.mast.spreader_station = 0;
    s->setup.shroud.shroud_enable = c.shroud_enable;
    const ParsedScript p = drawn(*s, c.e->title, Script::mast);
    EXPECT_EQ(p.records.size(), c.records);
    if (!c.spreaders) continue;
    const double bt = s->setup.rig.boom_above_tack;
    const double d = s->setup.mast.spreader_diameter;
    ASSERT_GT(d, 0.11 - 1e-12);  // between the top's and the foot's diameters
    ASSERT_LT(d, 0.17 + 1e-12);
    const Vec3 tip{1.45 * std::sin(a) - 0.25 * d, 0.25 * d + 1.45 * std::cos(a), 6.1};
    const std::size_t spreader_line = c.records == 87 ? 2 : 0;
    ASSERT_EQ(p.lines.size(), spreader_line + 3);  // the rigging, the transom and the sheet
    expect_point(p.lines[spreader_line][0], tip, "spreader tip");
    expect_point(p.lines[spreader_line][1], Vec3{-0.5 * d, 0.25 * d, 12.75 - bt}, "mast side");
    if (c.records != 87) continue;
    const Vec3 upper{kShroudDistance * std::sin(a) - 0.5 * d, 0.25 * d + kShroudDistance * std::cos(a),
                     kShroudHeight};
    expect_point(p.lines[0][0], Vec3{kShroudDeckY * std::tan(a) - 0.085, kShroudDeckY, -bt}, "shroud deck end");
    expect_point(p.lines[0][1], upper, "shroud upper point");
    expect_point(p.lines[1][0], upper, "shroud upper point, second line");
    expect_point(p.lines[1][1], tip, "spreader tip, end of the shroud");
  }
}

// --- headsail ---------------------------------------------------------------

// Sections of stations 1..c from the luff points on the forestay, at the
// strip chords' length with their camber depths and the section shape of
// the profile code (NACA-type with the six lowest stations' own lines, or
// the parabola everywhere); the clew section from the forestay to the clew
// with the clew station's depth and the shape of the nearer station; with
// the clew at the foot station, the foot section from the tack to the clew.
TEST(JibScript, SectionsLieOnTheStripChordsWithTheirCamber) {
  for (const ExampleSails* e : {&example(), &low_clew_example()}) {
    ASSERT_TRUE(e->state);
    for (int profile : {1, 2}) {
      auto s = copy_of(*e);
      s->setup.rig.jib_profile = profile;
      const ParsedScript p = drawn(*s, e->title, Script::jib);
      const int c = s->work.rig.jib_clew_station;
      const std::string name = "clew station " + std::to_string(c) + ", profile " + std::to_string(profile);
      ASSERT_GE(p.curves.size(), static_cast<std::size_t>(c + 1)) << name;
      const SailStations& st = s->setup.sail_stations;
      const SailStripCoefs& k = s->work.strip_coefs;
      const SailStripCamber& cam = s->work.strip_camber;
      for (int i = 1; i <= c; ++i) {
        expect_section(p.curves[static_cast<std::size_t>(i - 1)], Vec3{st.jib_luff_x[i], 0.0, st.jib_z[i]},
                       k.jib_chord[i], k.jib_chord[i] * cam.jib_strip_camber[i], headsail_profile(profile, i),
                       name + ", station " + std::to_string(i));
      }
      const RigGeometry& rig = s->setup.rig;
      const SailTrimGeometry& t = s->work.sail_trim;
      const Vec3 clew{t.jib_clew_a, t.jib_clew_b, t.jib_foot_term};
      const std::vector<Vec3>& last = p.curves[static_cast<std::size_t>(c)];
      const double depth = k.jib_chord[c] * cam.jib_strip_camber[c];
      if (c == 31) {
        expect_section(last, Vec3{rig.jib_tack_x, 0.0, rig.jib_tack_z}, 0.0, depth, headsail_profile(profile, 31),
                       name + ", foot section");
      } else {
        const double zr = last[0].z;
        ASSERT_LT(zr, st.jib_z[c]);
        ASSERT_GT(zr, st.jib_z[31]);
        const int nearer = zr - st.jib_z[c + 1] < st.jib_z[c] - zr ? c + 1 : c;
        const double xf = (zr + rig.boom_above_tack) / rig.forestay_slope + rig.jib_tack_x;
        expect_section(last, Vec3{xf, 0.0, zr}, 0.0, depth, headsail_profile(profile, nearer), name + ", clew section");
      }
      expect_point(last[20], clew, name + ", clew");
    }
  }
}

// Below a high clew: the clew section again, partial sections of the
// stations at least a fifth of the lowest spacing below it, each from its
// luff point with the clew station's depth up to where its chord meets the
// straight foot from tack to clew, then the foot curve from the tack to the
// clew, the luff curve from the clew section to the tack, and the network
// surface with tolerances 1e-7 LMAST.  With the clew at the foot station
// none of it: 751 records ending with the loft.
TEST(JibScript, NetworkSurfaceOnlyBelowAHighClew) {
  ASSERT_TRUE(low_clew_example().state);
  {
    auto s = copy_of(low_clew_example());
    ASSERT_EQ(s->work.rig.jib_clew_station, 31);
    const ParsedScript p = drawn(*s, low_clew_example().title, Script::jib);
    EXPECT_EQ(p.records.size(), 751u);
    EXPECT_EQ(p.curves.size(), 32u);
    EXPECT_EQ(std::count(p.records.begin(), p.records.end(), "_-NetworkSrf "), 0);
    const std::vector<std::string> ending = {"_SelAll", "_Loft ", "_Enter", "_SetRedrawOn ", "_SelNone  "};
    EXPECT_EQ(std::vector<std::string>(p.records.end() - 5, p.records.end()), ending);
  }

  ASSERT_TRUE(example().state);
  auto s = copy_of(example());
  const int c = s->work.rig.jib_clew_station;
  ASSERT_EQ(c, 27);
  const ParsedScript p = drawn(*s, example().title, Script::jib);
  const SailStations& st = s->setup.sail_stations;
  const RigGeometry& rig = s->setup.rig;
  const SailTrimGeometry& t = s->work.sail_trim;
  const Vec3 tack{rig.jib_tack_x, 0.0, -rig.boom_above_tack};
  const Vec3 clew{t.jib_clew_a, t.jib_clew_b, t.jib_foot_term};

  const auto& R = p.curves[static_cast<std::size_t>(c)];
  ASSERT_GT(p.curves.size(), static_cast<std::size_t>(c + 1));
  EXPECT_TRUE(same_curve(p.curves[static_cast<std::size_t>(c + 1)], R));
  const double zr = R[0].z;
  std::vector<int> partial;
  for (int i = c + 1; i <= 31; ++i) {
    if (zr - st.jib_z[i] >= 0.2 * (st.jib_z[30] - st.jib_z[31])) partial.push_back(i);
  }
  ASSERT_FALSE(partial.empty());
  ASSERT_EQ(p.curves.size(), static_cast<std::size_t>(c + 2) + partial.size() + 2);

  const double kc = s->work.strip_coefs.jib_chord[c] * s->work.strip_camber.jib_strip_camber[c];
  const double foot_slope = (t.jib_foot_term - tack.z) / (t.jib_clew_a - tack.x);
  std::vector<Vec3> ends;
  for (std::size_t n = 0; n < partial.size(); ++n) {
    const int i = partial[n];
    const std::string name = "partial section " + std::to_string(i);
    const std::vector<Vec3>& q = p.curves[static_cast<std::size_t>(c + 2) + n];
    const Vec3 L{st.jib_luff_x[i], 0.0, st.jib_z[i]};
    expect_point(q[0], L, name + " luff");
    // Rows 2 and the last written one give the chord v and normal n of the
    // uncut section (row = L + s v + kc f n); every written row follows them.
    const SectionProfile P = headsail_profile(rig.jib_profile, i);
    const std::size_t rows = q.size() - 1;
    if (rows < 3) {
      ends.push_back(q.back());
      continue;  // too few rows to recover the chord
    }
    const int b = static_cast<int>(rows);
    const double det = P.s(2) * P.f(b) - P.s(b) * P.f(2);
    const Vec3 r2 = q[1] - L;
    const Vec3 rb = q[rows - 1] - L;
    const Vec3 v = (1.0 / det) * (P.f(b) * r2 - P.f(2) * rb);
    const Vec3 nrm = (1.0 / (kc * det)) * (P.s(2) * rb - P.s(b) * r2);
    EXPECT_NEAR(norm(nrm), 1.0, 1e-6) << name;
    EXPECT_NEAR(dot(nrm, v), 0.0, 1e-6) << name;
    for (std::size_t r = 0; r < rows; ++r) {
      const int row = static_cast<int>(r) + 1;
      EXPECT_LT(distance(q[r], L + P.s(row) * v + (kc * P.f(row)) * nrm), 1e-7) << name << " row " << row;
    }
    // The cut: the chord fraction where L + tv meets the foot line.
    const double tc = (tack.z + foot_slope * (L.x - tack.x) - L.z) / (v.z - foot_slope * v.x);
    EXPECT_LE(P.s(static_cast<int>(rows)), tc) << name;
    if (rows < 21) {
      EXPECT_GT(P.s(static_cast<int>(rows) + 1), tc) << name;
    }
    const Vec3 on_chord = L + tc * v;
    const Vec3 off = q.back() - on_chord;
    EXPECT_LT(norm(off - dot(off, nrm) * nrm), 1e-6) << name << " end off the normal at the cut";
    ends.push_back(q.back());
  }

  const std::vector<Vec3>& foot = p.curves[p.curves.size() - 2];
  expect_point(foot.front(), tack, "foot curve start");
  expect_point(foot.back(), clew, "foot curve end");
  for (std::size_t n = 0; n < ends.size(); ++n) expect_point(foot[1 + n], ends[ends.size() - 1 - n], "foot point");
  const std::vector<Vec3>& luff = p.curves.back();
  ASSERT_EQ(luff.size(), partial.size() + 2);
  expect_point(luff.front(), R[0], "luff curve start");
  expect_point(luff.back(), tack, "luff curve end");

  const std::vector<std::string> ending = {"_Invert", "_-NetworkSrf ", "A=P", "B=P",          "C=P",       "D=P",
                                           "E=0.0000014", "I=0.0000014", "_Enter", "_Echo ", "_SetRedrawOn ",
                                           "_SelNone  "};
  EXPECT_EQ(std::vector<std::string>(p.records.end() - 12, p.records.end()), ending);
}

// A station whose leech search fails is left out of the drawing; no section
// ends at whatever point the search last tried.
TEST(JibScript, FailedLeechSearchLeavesTheStationOut) {
  ASSERT_TRUE(low_clew_example().state);
  auto s = copy_of(low_clew_example());
  JibStripState& j = s->work.jib_strips;
  j.jib_wind_dir.x[5] = 0.0;  // straight up: the station plane x = const never meets the leech
  j.jib_wind_dir.y[5] = 0.0;
  j.jib_wind_dir.z[5] = 1.0;
  const SailStations& st = s->setup.sail_stations;
  {
    SailTrimGeometry trim = s->work.sail_trim;
    set_jib_station_plane(Vec3{0.0, 0.0, 1.0}, s->setup.rig.forestay_slope, trim);
    double z = 0.0, d = 0.0;
    ASSERT_NE(find_jib_leech_point(s->setup.rig, s->work.rig, trim, st.jib_z[5], st.jib_luff_x[5], 1e-5,
                                   s->setup.constants.eps, z, d),
              SearchStatus::ok);
  }
  const ParsedScript p = drawn(*s, low_clew_example().title, Script::jib);
  EXPECT_EQ(p.records.size(), 751u - 23u);
  ASSERT_EQ(p.curves.size(), 31u);
  expect_point(p.curves[3][0], Vec3{st.jib_luff_x[4], 0.0, st.jib_z[4]}, "station 4");
  expect_point(p.curves[4][0], Vec3{st.jib_luff_x[6], 0.0, st.jib_z[6]}, "station 6");
}

// Below a high clew, stations whose leech search fails get no partial
// section; with none left the script ends after the clew section's copy,
// without foot, luff or network surface.
TEST(JibScript, NoPartialSectionEndsAfterTheClewSection) {
  ASSERT_TRUE(example().state);
  auto s = copy_of(example());
  const int c = s->work.rig.jib_clew_station;
  JibStripState& j = s->work.jib_strips;
  for (int i = c + 1; i <= 31; ++i) {
    j.jib_wind_dir.x[i] = 0.0;
    j.jib_wind_dir.y[i] = 0.0;
    j.jib_wind_dir.z[i] = 1.0;
  }
  const ParsedScript p = drawn(*s, example().title, Script::jib);
  ASSERT_EQ(p.curves.size(), static_cast<std::size_t>(c + 2));
  EXPECT_TRUE(same_curve(p.curves[static_cast<std::size_t>(c)], p.curves[static_cast<std::size_t>(c + 1)]));
  const std::vector<std::string> ending = {"_Enter", "_Echo ", "_SetRedrawOn ", "_SelNone  "};
  EXPECT_EQ(std::vector<std::string>(p.records.end() - 4, p.records.end()), ending);
  EXPECT_EQ(p.records.size(), 6u + 23u * static_cast<std::size_t>(c + 2) + 7u + 2u + 3u);
}

}  // namespace
}  // namespace brevanto
