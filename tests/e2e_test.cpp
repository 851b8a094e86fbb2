// Runs the real program on every case folder below cases/ in a fresh working
// folder and compares its console transcript, exit status and files with the
// case's expected ones (see README.md beside this file).
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "testing/temp_folder.hpp"
#include "textio/numbers.hpp"

namespace fs = std::filesystem;

namespace {

// Each sub folder is one case, and its bare name is the test parameter, joined to this path again
// inside the test.
const fs::path kCases = BREVANTO_CASES;

// Binary mode keeps line ends as they are on disk. A file that cannot be opened yields an empty
// string, just like an empty file, so callers that care test for existence first.
std::string read_file(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// A final line end adds no extra line: "a\n" and "a" both give one line, which is why
// compare_texts() looks at the last character separately.
std::vector<std::string> split_lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Columns count from 0 and the range is half open, so end - begin is the word's length.
struct Word {
  std::size_t begin;  // column of its first character
  std::size_t end;    // column after its last character
  std::string text;
};

// Only the blank separates words; a tab or carriage return stays inside a word and must match as
// text. "  ab c" gives ab at 2 to 4 and c at 5 to 6.
std::vector<Word> words(const std::string& line) {
  std::vector<Word> out;
  std::size_t i = 0;
  while (i < line.size()) {
    if (line[i] == ' ') {
      ++i;
      continue;
    }
    const std::size_t begin = i;
    while (i < line.size() && line[i] != ' ') ++i;
    out.push_back({begin, i, line.substr(begin, i - begin)});
  }
  return out;
}

// The tolerance is relative to the larger magnitude: at 1e-6, 6.5 and 6.500000001 differ by 1e-9
// where 6.5e-6 is allowed. Two zeros agree, because 0 <= 0. A word that is not a number gives
// false, so plain text gets no leeway.
bool close_numbers(const std::string& a, const std::string& b, double tolerance) {
  double x = 0, y = 0;
  if (!brevanto::textio::parse_real(a, x) || !brevanto::textio::parse_real(b, y)) return false;
  const double scale = std::max(std::fabs(x), std::fabs(y));
  return std::fabs(x - y) <= tolerance * scale;
}

// Lines that begin with one of these texts hold a measured time: their
// numbers may take any value (the layout is compared as for every line).
bool is_timed(const std::string& line, const std::vector<std::string>& timed) {
  for (const std::string& prefix : timed) {
    // An empty prefix would match every line and switch off the value check, so blank lines in the
    // list are skipped.
    if (!prefix.empty() && line.compare(0, prefix.size(), prefix) == 0) return true;
  }
  return false;
}

// Both words must still be numbers; only their values are left open.
bool any_numbers(const std::string& a, const std::string& b) {
  double x = 0, y = 0;
  return brevanto::textio::parse_real(a, x) && brevanto::textio::parse_real(b, y);
}

// Empty when the texts agree; otherwise where and how they differ.
std::string compare_texts(const std::string& expected, const std::string& actual, double tolerance,
                          const std::vector<std::string>& timed = {}) {
  // Besides saving work, this early return means that at most one of the texts is empty further
  // down.
  if (expected == actual) return {};
  const auto e = split_lines(expected), a = split_lines(actual);
  for (std::size_t i = 0; i < std::max(e.size(), a.size()); ++i) {
    const std::string el = i < e.size() ? e[i] : "<no line>";
    const std::string al = i < a.size() ? a[i] : "<no line>";
    if (el == al) continue;
    // Same length, the same words in the same columns; a number may differ
    // within the tolerance and then keeps its first or its last column.
    const auto ew = words(el), aw = words(al);
    const bool time_line = is_timed(el, timed);
    // words() drops blanks, so the length test is what catches a trailing blank.
    bool same = i < e.size() && i < a.size() && el.size() == al.size() && ew.size() == aw.size();
    for (std::size_t k = 0; same && k < ew.size(); ++k) {
      const Word& x = ew[k];
      const Word& y = aw[k];
      same = x.begin == y.begin && x.text == y.text;
      if (!same) {
        // One edge must stay put: a right-justified 1.00000000000000 that becomes
        // 0.999999999999999 starts one column earlier but ends in the same one. A number of
        // unchanged width that moves by one column loses both edges and fails.
        same = (x.begin == y.begin || x.end == y.end) &&
               (time_line ? any_numbers(x.text, y.text) : close_numbers(x.text, y.text, tolerance));
      }
    }
    if (!same) return "line " + std::to_string(i + 1) + "\n  expected: [" + el + "]\n  actual:   [" + al + "]";
  }
  // Reached when all lines agree, so only the final line end can differ. The first test comes
  // first because back() must not be called on an empty text.
  if (expected.empty() != actual.empty() || (expected.back() == '\n') != (actual.back() == '\n'))
    return "the texts differ in their last line end";
  return {};
}

std::vector<std::string> case_names() {
  std::vector<std::string> names;
  // With an error code, a folder that cannot be opened gives an empty list instead of an
  // exception.
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(kCases, ec))
    if (entry.is_directory()) names.push_back(entry.path().filename().string());
  // Directory order is unspecified; sorting keeps the order of the tests stable.
  std::sort(names.begin(), names.end());
  return names;
}

class EndToEnd : public ::testing::TestWithParam<std::string> {};

// Files in the case folder are optional and set what is checked: without exit_status the run must
// return 0, without console the transcript is not compared, and without console_errors nothing may
// appear on standard error.
TEST_P(EndToEnd, RunMatchesTheExpectedOutputs) {
  const fs::path dir = kCases / GetParam();
  brevanto::testing::TempFolder work;
  // The run works on a copy, so it can change or delete its inputs without altering the case.
  if (fs::exists(dir / "work")) fs::copy(dir / "work", work.path(), fs::copy_options::recursive);
  // Without answers the program meets an end of file at once instead of waiting for the keyboard.
  const fs::path answers = fs::exists(dir / "answers") ? dir / "answers" : fs::path("/dev/null");
  // The redirections belong to the command after &&, so both dot files land in the working folder.
  // The quotes keep paths with blanks in one piece.
  const std::string command = "cd '" + work.path().string() + "' && '" + BREVANTO_EXE + "' < '" + answers.string() +
                              "' > .console 2> .console_errors";
  const int raw = std::system(command.c_str());
  // The exit status has a meaning only after a normal exit, so the test stops here otherwise.
  ASSERT_TRUE(WIFEXITED(raw)) << "the program did not exit normally";
  const int status = WEXITSTATUS(raw);

  double tolerance = 1e-6;
  // std::stod stops at the line end after the number; a file without a leading number makes it
  // throw.
  if (fs::exists(dir / "tolerance")) tolerance = std::stod(read_file(dir / "tolerance"));
  const int expected_status = fs::exists(dir / "exit_status") ? std::stoi(read_file(dir / "exit_status")) : 0;
  EXPECT_EQ(status, expected_status) << "exit status";

  const std::vector<std::string> timed = fs::exists(dir / "timed") ? split_lines(read_file(dir / "timed"))
                                                                    : std::vector<std::string>{};
  const std::string console = read_file(work.path() / ".console");
  if (fs::exists(dir / "console")) {
    // The timed prefixes apply to the console alone; standard error and written files are held to
    // the tolerance throughout.
    const std::string diff = compare_texts(read_file(dir / "console"), console, tolerance, timed);
    EXPECT_TRUE(diff.empty()) << "console transcript, " << diff << "\nwhole transcript:\n" << console;
  }
  const std::string errors = read_file(work.path() / ".console_errors");
  const std::string expected_errors = fs::exists(dir / "console_errors") ? read_file(dir / "console_errors") : "";
  const std::string error_diff = compare_texts(expected_errors, errors, tolerance);
  EXPECT_TRUE(error_diff.empty()) << "standard error, " << error_diff;

  // Only files listed here are compared. Further files the run leaves behind go unnoticed unless
  // absent names them.
  if (fs::exists(dir / "expected")) {
    for (const auto& entry : fs::recursive_directory_iterator(dir / "expected")) {
      if (!entry.is_regular_file()) continue;
      const fs::path relative = fs::relative(entry.path(), dir / "expected");
      const fs::path produced = work.path() / relative;
      if (!fs::exists(produced)) {
        ADD_FAILURE() << relative.string() << " was not written";
        continue;
      }
      const std::string diff = compare_texts(read_file(entry.path()), read_file(produced), tolerance);
      EXPECT_TRUE(diff.empty()) << relative.string() << ", " << diff;
    }
  }
  if (fs::exists(dir / "absent")) {
    for (const std::string& name : split_lines(read_file(dir / "absent"))) {
      // An empty name would stand for the working folder itself, which does exist.
      if (!name.empty()) {
        EXPECT_FALSE(fs::exists(work.path() / name)) << name << " should not exist";
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, EndToEnd, ::testing::ValuesIn(case_names()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                           // GoogleTest accepts only letters, digits and underscores in a name and
                           // rejects duplicates, so folder names must still differ after this
                           // replacement: "a-b" and "a_b" would collide.
                           std::string name = info.param;
                           for (char& c : name)
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           return name;
                         });

TEST(EndToEndComparison, NumbersWithinTheToleranceAndTextExactly) {
  EXPECT_TRUE(compare_texts(" V_boat  =   6.50000000000000\n", " V_boat  =   6.50000000100000\n", 1e-6).empty());
  EXPECT_FALSE(compare_texts(" V_boat  =   6.50000000000000\n", " V_boat  =   6.51000000000000\n", 1e-6).empty());
  // The exponent letters D and E differ as text, so this pair passes through the numeric
  // comparison.
  EXPECT_TRUE(compare_texts("  1.0D-3 x\n", "  1.0E-3 x\n", 1e-6).empty());
  EXPECT_FALSE(compare_texts(" Phi =\n", " PHI =\n", 1e-6).empty());
  EXPECT_FALSE(compare_texts("a\n", "a\nb\n", 1e-6).empty());
  EXPECT_FALSE(compare_texts("a\n", "a", 1e-6).empty());
  // The layout is part of the result: a lost leading blank column, a shifted
  // field or a trailing blank is a difference even when the words agree.
  EXPECT_FALSE(compare_texts(" press Enter to quit\n", "press Enter to quit\n", 1e-6).empty());
  EXPECT_FALSE(compare_texts(" press Enter to quit\n", " press Enter to quit \n", 1e-6).empty());
  EXPECT_FALSE(compare_texts(" V_boat  =   6.50000000000000\n", " V_boat  =  6.50000000000000 \n", 1e-6).empty());
  // The number moves from column 5 to column 3 and the line grows, so its close value does not
  // help.
  EXPECT_FALSE(compare_texts(" x   1.5\n", " x 1.5000001\n", 1e-6).empty());
  // A right-justified number that gains a digit within the tolerance keeps its last column.
  EXPECT_TRUE(compare_texts("   1.00000000000000     \n", "  0.999999999999999     \n", 1e-6).empty());
}

}  // namespace
