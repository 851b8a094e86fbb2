// The real program run on the example with one bad value at a time in the
// case file, the appendage file, the hull offsets and the wave-response
// tables: magnitudes near the largest double (also written as a 257-digit
// integer or with a D exponent), positive values so small that their
// reciprocals overflow, and negative values of quantities that cannot be
// negative.  Every such file must end as an input error whose message names
// the file, the line and the value, never as a floating-point trap; so must
// values that pass their own range but do not fit the hull.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "testing/example_case.hpp"
#include "testing/temp_folder.hpp"

namespace fs = std::filesystem;

namespace {

// Exit statuses of the program: the fatal path, an input error of the
// record layer, a floating-point trap.
constexpr int kFatalPath = 1;
constexpr int kInputError = 2;
constexpr int kTrap = 3;

std::string read_file(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

std::vector<std::string> read_lines(const fs::path& p) {
  std::vector<std::string> lines;
  std::istringstream in(read_file(p));
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

void write_lines(const fs::path& p, const std::vector<std::string>& lines) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  for (const std::string& l : lines) out << l << '\n';
}

struct Mutation {
  std::string file;    // below the working folder
  int line;            // from 1
  std::string text;    // the new line
  std::string case_id; // typed at start-up
  std::vector<std::pair<int, std::string>> also;  // further lines of the case file
  std::vector<std::pair<int, std::string>> same_file = {};  // further lines of `file`
  fs::path over = {};  // a folder whose files replace the example's before the edits
};

struct Outcome {
  int status = -1;
  std::string console;
};

Outcome run_program(const Mutation& m) {
  brevanto::testing::TempFolder work;
  fs::copy(brevanto::testing::example_case_folder(), work.path(), fs::copy_options::recursive);
  if (!m.over.empty()) {
    fs::copy(m.over, work.path(), fs::copy_options::recursive | fs::copy_options::overwrite_existing);
  }
  fs::create_directories(work.path() / "BRV");
  const fs::path file = work.path() / m.file;
  std::vector<std::string> lines = read_lines(file);
  if (m.line > 0) lines.at(static_cast<std::size_t>(m.line - 1)) = m.text;
  for (const auto& [line, text] : m.same_file) lines.at(static_cast<std::size_t>(line - 1)) = text;
  write_lines(file, lines);
  if (!m.also.empty()) {
    const fs::path case_file = work.path() / "INPUT" / ("BRV_" + m.case_id + "_IN.TXT");
    std::vector<std::string> c = read_lines(case_file);
    for (const auto& [line, text] : m.also) c.at(static_cast<std::size_t>(line - 1)) = text;
    write_lines(case_file, c);
  }
  std::ofstream(work.path() / ".answers") << m.case_id << "\n\n\n";
  const std::string command = "cd '" + work.path().string() + "' && '" + BREVANTO_EXE +
                              "' < .answers > .console 2>&1";
  const int raw = std::system(command.c_str());
  Outcome out;
  out.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
  out.console = read_file(work.path() / ".console");
  return out;
}

// Spellings of a value near the largest double.
const char* kHuge[] = {"1e308", "-1.7e308", "1D308",
                       "1000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
                       "0000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
                       "00000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
                       "0"};

// A real item of the case file with what its range refuses besides huge
// values: a positive value too small for it (its range starts above 0) and a
// negative one (its range starts at or above 0).
struct CaseItem {
  int k;
  const char* name;
  bool refuses_tiny;
  bool refuses_negative;
};

const CaseItem kCaseItems[] = {
    {1, "air_temperature", false, false}, {2, "true_wind_speed", true, true},   {3, "TWA", false, true},
    {5, "water_temperature", false, false}, {7, "fetch_or_hs", false, false},  {8, "duration_or_tp", false, false},
    {9, "LMAST", true, true},              {10, "SAILI", true, true},           {11, "jib_hoist", true, true},
    {12, "foretriangle_base", true, true}, {13, "jib_lp", true, true},          {14, "HTACK", false, false},
    {15, "jib_clew_height", false, true},  {17, "jib_sheeting_angle", false, false},
    {19, "jib_twist_bulge", false, false}, {20, "spreader_length", false, true},
    {21, "spreader_angle", false, false},  {22, "spreader_height", false, true},
    {23, "shroud_base_distance", false, true}, {24, "shroud_base_height", false, true},
    {25, "shroud_enable", false, false},   {26, "main_luff", true, true},       {27, "main_hoist", true, true},
    {28, "main_foot", true, true},         {29, "main_head_width", false, true}, {30, "main_twist_bulge", false, false},
    {31, "HBOOM", false, false},           {32, "x1_max", true, true},          {33, "DMAST1", true, true},
    {34, "DMAST2", false, true},           {35, "AMAIN", false, false},         {36, "rigging_windage_area", false, true},
    {40, "SCALE", true, true},             {41, "z_ref", false, false},         {42, "x_reference", false, false},
    {43, "keel_x_input", false, false},    {44, "rudder_x", false, false},      {45, "displacement", true, true},
    {46, "crew_on_rail", false, true},     {47, "lcg_shift_pct", false, false}, {48, "zcg", false, false},
    {49, "kyy", false, true},              {50, "keel_case_param", false, false}, {52, "appendage_scale", true, true},
    {53, "rudder_angle", false, false},    {54, "surface_roughness", false, true}, {55, "PIPA", false, true},
    {56, "anemometer_forward", false, false}, {57, "anemometer_above_top", false, false},
    {58, "X1", false, false},              {59, "X2", false, false},            {60, "X3", false, true},
    {61, "X4", false, false},              {62, "x3_min", false, true},
};

// A value line of the appendage file, with the same two refusals.
struct AppendageValue {
  int line;
  const char* name;
  bool refuses_tiny;
  bool refuses_negative;
  const char* keep;  // the rest of a two-value line, or ""
};

const AppendageValue kAppendageValues[] = {
    {3, "keel centre of gravity", false, false, ""},
    {5, "keel section-area factor", true, true, ""},
    {7, "keel depth", true, true, ""},
    {9, "keel sweep", false, false, ""},
    {11, "keel station 1 chord", true, true, " 0.14"},
    {16, "keel station 6 chord", true, true, " 0.1151"},
    {22, "bulb length", true, false, ""},
    {24, "bulb first cross dimension", false, true, ""},
    {26, "bulb second cross dimension", false, true, ""},
    {29, "DYRUD", false, false, ""},
    {31, "rudder cant angle", false, false, ""},
    {33, "rudder span", true, true, ""},
    {35, "rudder centre of gravity", false, false, ""},
    {37, "rudder sweep", false, false, ""},
    {39, "rudder root chord", true, true, ""},
    {41, "rudder tip chord", true, true, ""},
    {43, "rudder root thickness ratio", true, true, ""},
    {45, "rudder tip thickness ratio", true, true, ""},
    {47, "rudder section-area factor", true, true, ""},
};

struct BadInput {
  Mutation mutation;
  std::string names;  // what the message must name: file, line and value
};

// Line `line` of an example file with its first `from` replaced by `to`.
std::string edited(const std::string& file, int line, const std::string& from, const std::string& to) {
  std::string text = read_lines(brevanto::testing::example_case_folder() / file).at(static_cast<std::size_t>(line - 1));
  const std::size_t at = text.find(from);
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

std::vector<BadInput> bad_inputs() {
  std::vector<BadInput> out;
  const std::string case_file = "INPUT/BRV_EX1_IN.TXT";
  int spelling = 0;
  for (const CaseItem& c : kCaseItems) {
    const int line = 2 * c.k + 2;
    const std::string names = "INPUT\\BRV_EX1_IN.TXT, line " + std::to_string(line) + ": item " +
                              std::to_string(c.k) + " (" + c.name + ")";
    std::vector<std::string> values = {kHuge[spelling++ % 4]};
    if (c.refuses_tiny) values.push_back("1e-300");
    if (c.refuses_negative) values.push_back("-1");
    for (const std::string& v : values) out.push_back({{case_file, line, v, "EX1", {}}, names});
  }
  // The sea-state values are ranged by the sea state they describe.
  // (The other of the two values is a sound one: 5 nautical miles and 4
  // hours, or 1 m and 4.5 s.)
  for (const auto& [climat, item, value] :
       {std::tuple{"1", 7, "1e-300"}, std::tuple{"1", 8, "-1"}, std::tuple{"2", 7, "-0.5"}, std::tuple{"2", 8, "1e-300"}}) {
    const int line = 2 * item + 2;
    const bool jonswap = std::string(climat) == "1";
    const std::pair<int, std::string> other = item == 7 ? std::pair{18, std::string(jonswap ? "4" : "4.5")}
                                                        : std::pair{16, std::string(jonswap ? "5" : "1")};
    out.push_back({{case_file, line, value, "EX1", {{14, climat}, other}},
                   "INPUT\\BRV_EX1_IN.TXT, line " + std::to_string(line) + ": item " + std::to_string(item)});
  }
  for (const AppendageValue& a : kAppendageValues) {
    const std::string names = "APPEND\\EX1_APP.TXT, line " + std::to_string(a.line) + ": " + a.name;
    std::vector<std::string> values = {kHuge[spelling++ % 4]};
    if (a.refuses_tiny) values.push_back("1e-300");
    if (a.refuses_negative) values.push_back("-1");
    for (const std::string& v : values) out.push_back({{"APPEND/EX1_APP.TXT", a.line, v + a.keep, "EX1", {}}, names});
  }
  // Keel thickness ratios on the two-value lines.
  for (const char* tc : {"1e308", "1e-300", "-0.12"}) {
    out.push_back({{"APPEND/EX1_APP.TXT", 14, std::string("0.856 ") + tc, "EX1", {}}, "APPEND\\EX1_APP.TXT, line 14: keel station 4 t/c"});
  }
  // Hull offsets (the FORMAT 2 layout of EX1): a station's x in its fixed
  // field, a point's half-breadth and height.
  out.push_back({{"OFFSETS/OFFS_EX1.TXT", 1, "STATION : 1.0E+308  m   station 1 of 26", "EX1", {}},
                 "OFFSETS\\OFFS_EX1.TXT, line 1: station x"});
  out.push_back({{"OFFSETS/OFFS_EX1.TXT", 5, "        1D308      0.6038", "EX1", {}},
                 "OFFSETS\\OFFS_EX1.TXT, line 5: half-breadth"});
  out.push_back({{"OFFSETS/OFFS_EX1.TXT", 6, "        0.1602      -1.0e308", "EX1", {}},
                 "OFFSETS\\OFFS_EX1.TXT, line 6: height"});
  // Wave-response tables of the seaway case EX2: a wave length and a
  // coefficient.
  out.push_back({{"INPUT/DELFT_RAW_kyy0.2.TXT", 1, edited("INPUT/DELFT_RAW_kyy0.2.TXT", 1, "0.3000", "1e308"), "EX2", {}},
                 "INPUT/DELFT_RAW_kyy0.2.TXT, line 1: expected wave length/lwl"});
  out.push_back({{"INPUT/DELFT_RAW_kyy0.25.TXT", 3, edited("INPUT/DELFT_RAW_kyy0.25.TXT", 3, "e-02", "e+300"), "EX2", {}},
                 "INPUT/DELFT_RAW_kyy0.25.TXT, line 3: coefficient 1 in column 2"});
  // Values that pass their own range but do not fit the hull, each of which
  // ended in a floating-point trap: a station x next to another (EX2 layout,
  // the stations at 2.1 and 5.88), a half-breadth of a million units alone or
  // with a height scaled by 10, a keel root chord that reaches aft of the
  // transom, a mast position whose boom end lies beyond the deck outline.
  for (const auto& [line, text] : {std::pair{132, "2.2e-308  24"}, std::pair{357, "1e-300  24"}}) {
    out.push_back({{"OFFSETS/OFFS_EX2.TXT", line, text, "EX2", {}},
                   "OFFSETS\\OFFS_EX2.TXT, line " + std::to_string(line) + ": station x"});
  }
  out.push_back({{"OFFSETS/OFFS_EX1.TXT", 91, "        -1e6      0.3482", "EX1", {}},
                 "OFFSETS\\OFFS_EX1.TXT, line 91: half-breadth"});
  // A point line of station 3 whose leading blank is written x: it ended
  // the station, the next point was skipped and the one after it (line 73)
  // became a station at x = 0.9836, which ran for two minutes in the heeled
  // hydrostatics and ended without a solution.
  out.push_back({{"OFFSETS/OFFS_EX1.TXT", 71, "x       0.8073      0.4885", "EX1", {}},
                 " OFFSETS\\OFFS_EX1.TXT, line 71: \"x       0.8073      0.4885\"\n"
                 " holds a point but begins with \"x\", not with a blank\n"
                 " it would end station 3 of the file; a station's end line holds no point\n"});
  out.push_back({{"OFFSETS/OFFS_EX2.TXT", 37, "0.3409  5.251", "EX2", {}, {{649, "-1e6  1.4515"}}},
                 "OFFSETS\\OFFS_EX2.TXT, line 649: half-breadth"});
  out.push_back({{"APPEND/EX1_APP.TXT", 11, "10.5  0.14", "EX1", {}},
                 "APPEND\\EX1_APP.TXT, line 11: keel station 1 chord"});
  for (const char* x_reference : {"1.20204", "0.68", "68"}) {
    out.push_back({{case_file, 86, x_reference, "EX1", {}}, "INPUT\\BRV_EX1_IN.TXT, line 86: item 42 (x_reference)"});
  }
  return out;
}

// The program run on each bad input ends, never in a trap, with an exit
// status that `ends_as` accepts and a console that names the cause.
template <class EndsAs>
void expect_named_ends(const std::vector<BadInput>& inputs, EndsAs ends_as) {
  for (const BadInput& b : inputs) {
    const Mutation& m = b.mutation;
    SCOPED_TRACE(m.file + " line " + std::to_string(m.line) + ": " + m.text.substr(0, 40));
    const Outcome out = run_program(m);
    ASSERT_NE(out.status, kTrap) << out.console;
    EXPECT_TRUE(ends_as(out.status)) << "exit status " << out.status << "\n" << out.console;
    EXPECT_NE(out.console.find(b.names), std::string::npos) << out.console;
  }
}

TEST(BadInput, EveryBadValueEndsAsAnInputErrorNamingFileLineAndValue) {
  expect_named_ends(bad_inputs(), [](int status) { return status == kFatalPath || status == kInputError; });
}

// The mast position (case item 42) of the example moved aft, the boom made
// longer or the main reefed, and the slips that put the boom end off the
// deck.  The deck outline aft of the widest point runs on beyond the
// transom, so a boom that overhangs it sails; otherwise the console gives
// item 42's room in the file's units and sign, no farther forward than the
// foremost station at 10.5 (the stem lies 0.112 ahead of it; with the x
// axis reversed, 204 m), each limit shown as the first millimetre inside it
// (the example sails with its mast on the aft limit shown), then the cause
// and the items that set the boom end.  A mast
// ahead of the stem is named as such before its boom end is judged.
// The hull's own checks come first: a wrong SCALE fails the volume match
// with its own lines, and a reversed x axis warns before the boom end is
// judged.
struct CasePlacement {
  const char* name;
  std::vector<std::pair<int, std::string>> case_lines;  // line, new text
  int status;
  std::vector<std::string> console;  // in this order
  std::string appendage_file = {};    // below APPEND, when lines of it are edited
  std::vector<std::pair<int, std::string>> appendage_lines = {};  // line, new text
};

// The example run with each case's lines of the case file and of an
// appendage file edited: its exit status, and its console texts found in
// the order given.
void expect_console_in_order(const std::vector<CasePlacement>& cases) {
  for (const CasePlacement& c : cases) {
    SCOPED_TRACE(c.name);
    Mutation m;
    if (c.appendage_lines.empty()) {
      m = {"INPUT/BRV_EX1_IN.TXT", c.case_lines[0].first, c.case_lines[0].second, "EX1", {}};
      m.same_file.assign(c.case_lines.begin() + 1, c.case_lines.end());
    } else {
      m = {"APPEND/" + c.appendage_file, c.appendage_lines[0].first, c.appendage_lines[0].second, "EX1", c.case_lines};
      m.same_file.assign(c.appendage_lines.begin() + 1, c.appendage_lines.end());
    }
    const Outcome out = run_program(m);
    EXPECT_EQ(out.status, c.status) << out.console;
    std::size_t at = 0;
    for (const std::string& text : c.console) {
      at = out.console.find(text, at);
      ASSERT_NE(at, std::string::npos) << text << "\nnot found in order in\n" << out.console;
    }
  }
}

TEST(MastAndBoomOverTheHull, OverhangsTheDeckCarriesSailAndTheOthersAreNamed) {
  const std::string where = " INPUT\\BRV_EX1_IN.TXT, line 86: item 42 (x_reference)\n";
  const std::string room = " must lie between 1.406 and 10.499 offsets units\n";
  const std::string boom_items = " boom end 4.62 m aft of the mast: DMAST1 0.17 m (item 33) + E 4.45 m (item 28)\n";
  const std::string fatal = "\n fatal error occured";
  expect_console_in_order({
      // 6.8 - 0.17 - 4.45 = 2.18 of the example; 4.5 puts the boom end
      // 0.12 m aft of the transom: the speed is the one it had before the
      // overhang was refused.
      {"boom end 0.12 m beyond the transom", {{86, "4.5"}}, 0, {" V_boat  =   6.20759"}},
      {"boom end 1.02 m beyond the transom", {{86, "3.6"}}, 0, {" V_boat  =   6.207"}},
      {"boom 20 % longer, 0.11 m beyond the transom", {{86, "5.4"}, {58, "5.34"}, {72, "40"}}, 0, {" V_boat  =   6.31"}},
      // The aft limit lies at 1.40506, the boom end there 3.215 m beyond the
      // transom.
      {"on the aft limit shown", {{86, "1.406"}}, 0, {" V_boat  =   6.2072"}},
      {"a millimetre aft of it", {{86, "1.405"}}, kFatalPath,
       {where + room + " puts the boom end 3.21 m aft of the transom, where the deck has no breadth\n" + boom_items +
        fatal}},
      {"1.20204 for 6.8", {{86, "1.20204"}}, kFatalPath,
       {where + room + " puts the boom end 3.42 m aft of the transom, where the deck has no breadth\n" + boom_items +
        fatal}},
      {"68 for 6.8: the mast ahead of the stem", {{86, "68"}}, kFatalPath,
       {where + room + " puts the mast 57.4 m forward of the stem\n" + fatal}},
      // Reefed to 80 % of P the foot is 3.808 m: the boom end 3.978 m aft
      // of the mast, and the aft limit 1.24979.
      {"main reefed, mast at 1.0", {{86, "1.0"}, {56, "80"}}, kFatalPath,
       {where + " must lie between 1.250 and 10.499 offsets units\n" +
        " puts the boom end 2.98 m aft of the transom, where the deck has no breadth\n" +
        " boom end 3.978 m aft of the mast: DMAST1 0.17 m (item 33) + foot 3.808 m\n" +
        " foot: E 4.45 m (item 28), reefed by a hoist of 80 % of P (item 27)\n" + fatal}},
      {"main reefed, mast on its aft limit", {{86, "1.250"}, {56, "80"}}, 0, {" V_boat  =   5.5731"}},
      {"offsets read as decimetres", {{82, "0.1"}}, kFatalPath,
       {" unable to match the prescribed VOLUME\n check SCALE for consistency\n\n fatal error occured"}},
      {"x axis reversed", {{78, "2"}}, kFatalPath,
       {" ship might be sailing backwards !\n       execution continues        \n",
        where + " must lie between 0.001 and 6.678 offsets units\n" +
            " puts the boom end 0.92 m aft of the transom, where the deck has no breadth\n" + boom_items + fatal}},
  });
}

// The keel root (case item 43) or the rudder root (item 44) of the example
// with its leading edge forward of the foremost station, at x = 10.5: each
// sailed on without a word, or ended on a negative rudder span (printed as
// asterisks for 1450), the volume match or the restart sequence.  Refused
// before the hull is built, with the range in offsets units (the rudder's
// starts one root chord, 0.42 m, or 0.36 m for the twin rudders, ahead of
// the transom) and the distance.  A rudder whose leading edge stands on the
// foremost station sails.
// A rudder root chord (appendage file line 39) longer than the 10.5 m from
// the transom to the foremost station put the leading edge of the rudder
// moved forward off the transom ahead of the bow: 10.6 sailed (4.27 kn),
// with rudder_x 11 the range shown was "between 10.5 and 10.5", 12 to 50
// (the longest chord the file takes) ended on a negative rudder span.  The
// chord is refused before the hull is built, and before item 44; a rudder
// moved forward whose chord fits, up to the hull's whole length, sails.
TEST(AppendageRootsOverTheHull, LeadingEdgeForwardOfTheForemostStationIsNamed) {
  const std::string keel = " INPUT\\BRV_EX1_IN.TXT, line 88: item 43 (keel_x_input)\n"
                           " must lie between 0 and 10.5 offsets units\n";
  const std::string rudder = " INPUT\\BRV_EX1_IN.TXT, line 90: item 44 (rudder_x)\n"
                             " must lie between 0.42 and 10.5 offsets units\n";
  const std::string fatal = "\n fatal error occured";
  // The chord's refusal follows the start-up line at once: nothing of the
  // hull is built before it.
  auto chord = [](const char* file, const char* written) {
    return std::string(" input file INPUT/BRV_###_in.TXT will be used\n APPEND\\") + file +
           ", line 39: rudder root chord " + written +
           "\n is longer than the hull, 10.5 m from the transom to the foremost station\n";
  };
  expect_console_in_order({
      {"rudder 0.5 m ahead", {{90, "11.0"}}, kFatalPath,
       {rudder + " puts the rudder's leading edge 0.5 m forward of the foremost station\n" + fatal}},
      {"rudder 4 m ahead", {{90, "14.5"}}, kFatalPath,
       {rudder + " puts the rudder's leading edge 4 m forward of the foremost station\n" + fatal}},
      {"rudder 1450 for 1.45", {{90, "1450"}}, kFatalPath,
       {rudder + " puts the rudder's leading edge 1440 m forward of the foremost station\n" + fatal}},
      {"twin rudders 0.5 m ahead", {{90, "11.0"}, {104, "EX1_TWN.TXT"}}, kFatalPath,
       {" INPUT\\BRV_EX1_IN.TXT, line 90: item 44 (rudder_x)\n must lie between 0.36 and 10.5 offsets units\n"
        " puts the rudder's leading edge 0.5 m forward of the foremost station\n" +
        fatal}},
      {"rudder on the foremost station", {{90, "10.5"}}, 0, {" V_boat  =   "}},
      {"keel root 1.5 m ahead", {{88, "12"}}, kFatalPath,
       {keel + " puts the keel root's leading edge 1.5 m forward of the foremost station\n" + fatal}},
      {"keel root 9.5 m ahead", {{88, "20"}}, kFatalPath,
       {keel + " puts the keel root's leading edge 9.5 m forward of the foremost station\n" + fatal}},
      {"rudder root chord 10.6", {}, kFatalPath, {chord("EX1_APP.TXT", "10.6") + fatal}, "EX1_APP.TXT",
       {{39, "10.6"}}},
      {"rudder root chord 10.6, rudder 0.5 m ahead", {{90, "11"}}, kFatalPath,
       {chord("EX1_APP.TXT", "10.6") + fatal}, "EX1_APP.TXT", {{39, "10.6"}}},
      {"rudder root chord 50", {}, kFatalPath, {chord("EX1_APP.TXT", "50") + fatal}, "EX1_APP.TXT", {{39, "50"}}},
      {"twin rudders' root chord 10.6", {{104, "EX1_TWN.TXT"}}, kFatalPath,
       {chord("EX1_TWN.TXT", "10.6") + fatal}, "EX1_TWN.TXT", {{39, "10.6"}}},
      {"rudder root chord 5.3 at appendage scale 2", {{106, "2"}}, kFatalPath,
       {chord("EX1_APP.TXT", "5.3") + " a root chord of 10.6 m once multiplied by the appendage scale (item 52)\n" +
        fatal},
       "EX1_APP.TXT", {{39, "5.3"}}},
      {"rudder moved forward off the transom", {{90, "0.2"}}, 0,
       {" TE rudder aft of transom, rudder moved forward\n", " V_boat  =   6.20867"}},
      {"rudder root chord 10.5, moved forward onto the foremost station", {}, 0,
       {" TE rudder aft of transom, rudder moved forward\n", " V_boat  =   4.17683"}, "EX1_APP.TXT",
       {{39, "10.5"}}},
  });
}

// Hull offsets from which no hull can be built, each of which ended on the
// fatal path without its cause, or in a floating-point trap: the console
// names the station, counted from aft with its x in the file's own units
// and sign, or the keel line.
std::vector<BadInput> unbuildable_hulls() {
  std::vector<BadInput> out;
  // A stem station 2 cm ahead of the foremost one in the station-block
  // layout (EX2), 5 mm wide at every height of that station: the keel line
  // turns back down at the bow and has no deepest point.
  {
    const std::vector<std::string> lines = read_lines(brevanto::testing::example_case_folder() / "OFFSETS/OFFS_EX2.TXT");
    std::string stem = lines.at(655) + "\n10.5200  24";
    for (std::size_t i = 632; i <= 655; ++i) {
      std::istringstream point(lines.at(i));
      std::string y;
      std::string z;
      point >> y >> z;
      stem += "\n0.005  " + z;
    }
    out.push_back({{"OFFSETS/OFFS_EX2.TXT", 656, stem, "EX2", {}, {{6, "27"}}},
                   "the keel line does not rise towards station 27 from aft, x = 10.52"});
  }
  // Station 11's x written 42 for 4.2 (EX1): it becomes the foremost station,
  // a mid-body section 31.5 ahead of the stem.
  out.push_back({{"OFFSETS/OFFS_EX1.TXT", 291, "STATION :   42.0000  m   station 11 of 26", "EX1", {}},
                 " OFFSETS\\OFFS_EX1.TXT, line 291: station x 42.0000\n"
                 " puts the station 31.5 forward of the next one\n"
                 " its lowest point lies 1.075 below that of the station beside it (line 729)\n"
                 " station 26 from aft, x = 42\n"});
  // Single heights that turn their station's contour back, named by their
  // line, as written, with the turn between two points of the file and the
  // points around them: 0.2973 of station 16 made -1.0000 (its resampled
  // contour's keel point was named 2197 below its neighbours'), 0.3069 of
  // station 14 and 0.5571 of station 7 made -1 ended in a trap, 0.6207 of
  // the transom station and 0.6284 of station 4 made -1 without a cause;
  // the keel point of station 11 written 0.094 for 0.0094 stands above the
  // point beside it; in the x y z layout with x aft from the stem and z down
  // (EX3), 1.6417 made 2.7.
  for (const auto& [line, text, named] :
       {std::tuple{449, "        1.0247     -1.0000",
                   " OFFSETS\\OFFS_EX1.TXT, line 449: height -1.0000\n"
                   " turns its station's contour back by 1.25\n"
                   " the points around it: 0.2503 on line 448, 0.3505 on line 450\n"
                   " station 16 from aft, x = 6.3\n"},
        std::tuple{392, "        1.1649      -1",
                   " OFFSETS\\OFFS_EX1.TXT, line 392: height -1\n"
                   " turns its station's contour back by 1.256\n"
                   " the points around it: 0.2564 on line 391, 0.3642 on line 393\n"
                   " station 14 from aft, x = 5.46\n"},
        std::tuple{193, "        1.4824      -1", "line 193: height -1\n turns its station's contour back by 1.49\n"},
        std::tuple{10, "        0.4805      -1", "line 10: height -1\n turns its station's contour back by 1.617\n"},
        std::tuple{106, "        1.3670      -1", "line 106: height -1\n turns its station's contour back by 1.577\n"},
        std::tuple{294, "        0.0000       0.094",
                   " OFFSETS\\OFFS_EX1.TXT, line 294: height 0.094\n"
                   " turns its station's contour back by 0.0751\n"
                   " the point beside it: 0.0189 on line 295\n"
                   " station 11 from aft, x = 4.2\n"}}) {
    out.push_back({{"OFFSETS/OFFS_EX1.TXT", line, text, "EX1", {}}, named});
  }
  out.push_back({{"OFFSETS/OFFS_EX3.TXT", 285, "4.7200  0.3232  2.7", "EX3", {}},
                 " OFFSETS\\OFFS_EX3.TXT, line 285: height 2.7\n"
                 " turns its station's contour back by 1.042\n"
                 " the points around it: 1.6227 on line 284, 1.6581 on line 286\n"
                 " station 15 from aft, x = 4.72\n"});
  // A sign slipped on line 249 of the keel stub drawn in the offsets of the
  // end-to-end case (station 9, beside the keel): it passed, and after the
  // crossing warning the run went on for minutes and ended on "No solution
  // for current initial values", naming no line.
  {
    const fs::path stub = fs::path(BREVANTO_SOURCE_DIR) / "tests" / "cases" / "stub-keel-drawn-in-offsets" / "work";
    Mutation m{"OFFSETS/OFFS_EX1.TXT", 249, "        1.2127     -0.4634", "EX1", {}};
    m.over = stub;
    out.push_back({m,
                   " OFFSETS\\OFFS_EX1.TXT, line 249: height -0.4634\n"
                   " turns its station's contour back by 0.8663\n"
                   " the points around it: 0.4029 on line 248, 0.5256 on line 250\n"
                   " station 9 from aft, x = 3.96\n"});
  }
  // Station 18 of EX2 drawn upside down, every height with the wrong sign
  // (it ran for minutes in the heeled hydrostatics, then ended on a cause
  // elsewhere), and stations of EX1 written off their neighbours, every
  // height 1 m or 0.3 m high (station 25 made the stem beside it look deep,
  // station 24 made station 25 look deep, station 21 sailed on at 5.48 kn):
  // each is named by its own lines.
  {
    const std::vector<std::string> lines = read_lines(brevanto::testing::example_case_folder() / "OFFSETS/OFFS_EX2.TXT");
    Mutation m{"OFFSETS/OFFS_EX2.TXT", 432, lines.at(431), "EX2", {}};
    for (int line = 433; line <= 456; ++line) {
      std::istringstream point(lines.at(static_cast<std::size_t>(line - 1)));
      std::string y;
      std::string z;
      point >> y >> z;
      m.same_file.emplace_back(line, y + "  " + (z[0] == '-' ? z.substr(1) : "-" + z));
    }
    out.push_back({m,
                   " OFFSETS\\OFFS_EX2.TXT, line 432: station x 7.1400\n"
                   " has its section drawn upside down, the keel point highest\n"
                   " station 18 from aft, x = 7.14\n"
                   " its keel point -0.0591 and all its points stand on lines 433 to 456\n"});
  }
  const std::vector<std::string> ex1 = read_lines(brevanto::testing::example_case_folder() / "OFFSETS/OFFS_EX1.TXT");
  // Station `header` (its line) and its points written `by` higher.
  auto raised = [&ex1](int header, double by) {
    Mutation m{"OFFSETS/OFFS_EX1.TXT", header, ex1.at(static_cast<std::size_t>(header - 1)), "EX1", {}};
    for (int line = header + 3; ex1.at(static_cast<std::size_t>(line - 1))[0] == ' '; ++line) {
      std::istringstream point(ex1.at(static_cast<std::size_t>(line - 1)));
      double y = 0.0;
      double z = 0.0;
      point >> y >> z;
      char text[40];
      std::snprintf(text, sizeof text, "%14.4f%12.4f", y, z + by);
      m.same_file.emplace_back(line, text);
    }
    return m;
  };
  out.push_back({raised(697, 1.0),
                 " OFFSETS\\OFFS_EX1.TXT, line 697: station x 10.0800\n"
                 " has its heights written 0.8657 above the stations beside it\n"
                 " lowest point 1.4399 on line 700: 0.7315 above the line of its neighbours\n"
                 " highest point 2.5953 on line 723: 0.9998 above the line of its neighbours\n"
                 " station 25 from aft, x = 10.08\n"});
  out.push_back({raised(581, 1.0),
                 " OFFSETS\\OFFS_EX1.TXT, line 581: station x 8.4000\n"
                 " has its heights written 0.9971 above the stations beside it\n"
                 " lowest point 1.1486 on line 584: 0.9945 above the line of its neighbours\n"
                 " highest point 2.5206 on line 607: 0.9997 above the line of its neighbours\n"
                 " station 21 from aft, x = 8.4\n"});
  out.push_back({raised(668, 0.3),
                 " OFFSETS\\OFFS_EX1.TXT, line 668: station x 9.6600\n"
                 " has its heights written 0.2924 above the stations beside it\n"
                 " lowest point 0.6327 on line 671: 0.2852 above the line of its neighbours\n"
                 " highest point 1.8758 on line 694: 0.2997 above the line of its neighbours\n"
                 " station 24 from aft, x = 9.66\n"});
  return out;
}

TEST(BadInput, UnbuildableHullsEndNamingTheStationOrTheKeelLine) {
  expect_named_ends(unbuildable_hulls(), [](int status) { return status == kFatalPath; });
}

// Bodies drawn in the offsets (keels, skegs, twin keels, a bulwark) are no
// typos, whatever their depth from station to station: each hull sails, with
// the warning on the stations a heeled waterline meets more than twice, to
// the speed it had before any rule on folded offsets.  A body drawn over one
// to three stations, or the ends of one whose depth changes, and a body that
// turns the contour back are also named in the warning on offsets out of
// line, the latter by the lines from where the contour turns to where it
// comes back.  The skegs are drawn on the example (each keel point (0, z)
// drawn as (0, z - d), (0.02, z - d), (0.02, z)); the rest are designers'
// hulls kept in tests/drawn-hulls: a keel 0.40 m deep on the example's
// stations 1 to 3 (the transom included), a full keel from a rudder post on
// the transom, a stub keel whose depth alternates 0.15 / 0.25 m under a 10 m
// canoe body, twin bilge keels 0.45 m deep and twin skegs 0.40 m deep drawn
// off the centreline, and a bulwark drawn with its inside face.
TEST(FairHulls, BodiesDrawnInTheOffsetsSailAsBefore) {
  // A skeg 2 cm wide and `d` deep under the keel point at height z, in the
  // export layout (EX1) or the station-block layout (EX2).
  auto skeg = [](double z, double d, bool blocks) {
    char text[128];
    if (blocks) {
      std::snprintf(text, sizeof text, "0.0000  %.4f\n0.0200  %.4f\n0.0200  %.4f", z - d, z - d, z);
    } else {
      std::snprintf(text, sizeof text, "%14.4f%12.4f\n%14.4f%12.4f\n%14.4f%12.4f", 0.0, z - d, 0.02, z - d, 0.02, z);
    }
    return std::string(text);
  };
  auto drawn = [](const char* name) {
    Mutation m{"OFFSETS/OFFS_EX1.TXT", 0, "", "EX1", {}};
    m.over = fs::path(BREVANTO_SOURCE_DIR) / "tests" / "drawn-hulls" / name;
    return m;
  };
  struct Case {
    const char* what;
    Mutation m;
    const char* speed;
    bool named;              // in the warning on offsets out of line
    const char* line = "";  // a line of that warning
  };
  const Case cases[] = {
      {"EX1, 0.15 deep on stations 8 to 10",
       {"OFFSETS/OFFS_EX1.TXT", 207, skeg(0.1061, 0.15, false), "EX1", {}, {{236, skeg(0.0646, 0.15, false)}, {265, skeg(0.0320, 0.15, false)}}},
       " V_boat  =   6.21757", true},
      {"EX2, tapering 0.6 and 0.1 deep on stations 12 and 13",
       {"OFFSETS/OFFS_EX2.TXT", 283, skeg(0.0, 0.6, true), "EX2", {},
        {{282, "4.6200  26"}, {307, "5.0400  26"}, {308, skeg(0.0024, 0.1, true)}}},
       " V_boat  =   6.58007", true},
      {"EX2, 0.2, 0.9 and 0.2 deep on stations 11 to 13",
       {"OFFSETS/OFFS_EX2.TXT", 258, skeg(0.0094, 0.2, true), "EX2", {},
        {{257, "4.2000  26"}, {282, "4.6200  26"}, {283, skeg(0.0, 0.9, true)}, {307, "5.0400  26"},
         {308, skeg(0.0024, 0.2, true)}}},
       " V_boat  =   6.53779", true},
      {"EX1, a keel on stations 1 to 3, the transom included", drawn("keel-at-transom"), " V_boat  =   6.378181", true},
      {"EX1, a full keel from a rudder post on the transom", drawn("full-keel-to-transom-post"), " V_boat  =   6.2753065",
       false},
      {"a stub keel 0.15 / 0.25 m deep by turns", drawn("stub-keel-varying"), " V_boat  =   7.59269", true},
      {"EX1, twin bilge keels off the centreline on stations 11 to 15", drawn("twin-bilge-keels"),
       " V_boat  =   5.98882583536450", true,
       "\n   station 11 from aft, x = 4.2: lines 297 to 300 turn the contour back 0.45\n"},
      {"EX1, twin skegs off the centreline on stations 1 to 3", drawn("twin-skegs-aft"),
       " V_boat  =   6.26497347726455", true,
       "\n   station 1 from aft, x = 0: lines 12 to 15 turn the contour back 0.4\n"},
      {"EX1, a bulwark drawn with its inside face on stations 9 to 16", drawn("bulwark-inside-face"),
       " V_boat  =   6.21711419510212", true,
       "\n   station 9 from aft, x = 3.36: lines 260 to 262 turn the contour back 0.09\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Outcome out = run_program(c.m);
    EXPECT_EQ(out.status, 0) << out.console;
    EXPECT_NE(out.console.find(" Warning: a heeled waterline meets the contour of"), std::string::npos) << out.console;
    EXPECT_EQ(out.console.find(" Warning: the offsets below stand out of line") != std::string::npos, c.named)
        << out.console;
    EXPECT_NE(out.console.find(c.line), std::string::npos) << out.console;
    EXPECT_NE(out.console.find(c.speed), std::string::npos) << out.console;
  }
}

}  // namespace
