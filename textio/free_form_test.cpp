#include "textio/free_form.hpp"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "testing/temp_folder.hpp"
#include "textio/fatal_error.hpp"

namespace brevanto::textio {
namespace {

// A unit table whose console input holds `text`.
struct Console {
  explicit Console(const std::string& text) : in(text) {}
  std::istringstream in;
  std::ostringstream out;
  Units units{in, out};
};

TEST(FreeFormRead, OneStatementTakesItsValuesAndSkipsTheRestOfTheLastRecord) {
  Console c("\n   \n12.5, 7\n3.5 followed by a comment\n1\n\n 2,3 4\nlast\n");
  double a = 0, b = 0;
  read_list(c.units, kConsoleInput, a);  // blank records are passed over
  EXPECT_EQ(a, 12.5);
  read_list(c.units, kConsoleInput, b);  // the 7 went with the rest of its record
  EXPECT_EQ(b, 3.5);
  int i = 0, j = 0, k = 0;
  read_list(c.units, kConsoleInput, i, j, k);  // values from as many records as needed
  EXPECT_EQ(i, 1);
  EXPECT_EQ(j, 2);
  EXPECT_EQ(k, 3);  // 4 is skipped
  FixedText<4> t;
  read_list(c.units, kConsoleInput, t);
  EXPECT_EQ(t, "last");
}

TEST(FreeFormRead, SeparatorsNullValuesSlashAndRepeatCounts) {
  struct Case {
    std::string input;
    std::vector<double> expected;  // starting values are 9
  };
  const std::vector<Case> cases = {
      {"1,,3", {1, 9, 3}},        {"1 , 2 ,3", {1, 2, 3}},  {",2,3", {9, 2, 3}},   {"1,\n,3", {1, 9, 3}},
      {"1 2 / 3", {1, 2, 9}},     {"/", {9, 9, 9}},         {"3*2.5", {2.5, 2.5, 2.5}},
      {"2*,7", {9, 9, 7}},        {"1 2*4", {1, 4, 4}},     {"2* 5", {9, 9, 5}},   {"1\t2\t3", {1, 2, 3}},
      {"1,2,3,4,5", {1, 2, 3}},
  };
  for (const Case& tc : cases) {
    Console c(tc.input + "\n");
    std::vector<double> v(3, 9.0);
    EXPECT_EQ(read_list_status(c.units, kConsoleInput, v[0], v[1], v[2]), ReadStatus::ok) << tc.input;
    EXPECT_EQ(v, tc.expected) << tc.input;
  }
}

// A value quoted as written is the one a read takes apart in the same
// place: blanks and commas separate, two commas enclose an empty value, a
// slash ends the record.
TEST(FreeFormRead, ValueTextOfARecordIsTheValueAReadTakes) {
  struct Case {
    const char* record;
    int k;
    const char* text;
  };
  const Case cases[] = {{"        1.0247     -1.0000", 1, "-1.0000"}, {"0.5,-1.0", 1, "-1.0"},
                        {"1 , 2 ,3", 2, "3"},   {"1,,3", 1, ""},   {"1,,3", 2, "3"},
                        {"1 2 / 3", 2, ""},     {"  1.0", 1, ""},  {"4.72 0.3232 2.7 aft", 2, "2.7"}};
  for (const Case& c : cases) EXPECT_EQ(list_value_text(c.record, c.k), c.text) << c.record << " " << c.k;
}

TEST(FreeFormRead, TextItemsAreCutOrPaddedToTheirLength) {
  struct Case {
    std::string input;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {"AB", "AB "},         {"ABCD", "ABC"},      {"AB,CD", "AB "},   {"A/B", "A  "},
      {"'a, b'", "a, "},     {"\"x y\" z", "x y"}, {"'it''s'", "it'"}, {"'' rest", "   "},
      {"***** stars", "***"}, {"2*Q", "Q  "},
  };
  for (const Case& tc : cases) {
    Console c(tc.input + "\n");
    FixedText<3> t("zzz");
    read_list(c.units, kConsoleInput, t);
    EXPECT_EQ(t.view(), tc.expected) << tc.input;
  }
  Console quoted("'it''s fine'\n");
  FixedText<12> t;
  read_list(quoted.units, kConsoleInput, t);
  EXPECT_EQ(t, "it's fine");
}

TEST(FreeFormRead, AReadWithNoItemsSkipsExactlyOneRecord) {
  Console c("first\n\nthird\n");
  FixedText<5> t;
  read_list(c.units, kConsoleInput);
  read_list(c.units, kConsoleInput);  // the empty record counts as one
  read_list(c.units, kConsoleInput, t);
  EXPECT_EQ(t, "third");
}

TEST(FreeFormRead, BadValuesAreInputErrorsThatKeepUnfilledItems) {
  for (const std::string input : {"abc", "12.5", "1e3", "'7'", "3*x"}) {
    Console c(input + "\n8\n");
    int i = -4;
    EXPECT_EQ(read_list_status(c.units, kConsoleInput, i), ReadStatus::input_error) << input;
    EXPECT_EQ(i, -4) << input;
    read_list(c.units, kConsoleInput, i);  // the next read starts on the next record
    EXPECT_EQ(i, 8);
  }
  Console c("1.5 nan 3\n");
  double a = 0, b = 0, d = 0;
  EXPECT_EQ(read_list_status(c.units, kConsoleInput, a, b, d), ReadStatus::input_error);
  EXPECT_EQ(a, 1.5);  // filled before the bad value
  EXPECT_EQ(b, 0.0);
  EXPECT_EQ(d, 0.0);
  EXPECT_NE(c.units.last_read_message().find("expected a number, found \"nan\""), std::string::npos);
}

// A bad value is quoted in full up to 60 characters; a longer one is cut to
// its first 60, marked, and its length given, however long the record.
TEST(FreeFormRead, ALongBadValueIsQuotedCutWithItsLength) {
  const std::string first60 = "abcdefghijabcdefghijabcdefghijabcdefghijabcdefghijabcdefghij";
  struct Case {
    std::size_t length;
    std::string quoted;
  };
  const std::vector<Case> cases = {
      {60, "\"" + first60 + "\""},
      {61, "\"" + first60 + "...\" (61 characters)"},
      {65537, "\"" + first60 + "...\" (65537 characters)"},
      {1048576, "\"" + first60 + "...\" (1048576 characters)"},
  };
  for (const Case& k : cases) {
    std::string value(k.length, ' ');
    for (std::size_t i = 0; i < k.length; ++i) value[i] = static_cast<char>('a' + i % 10);
    Console c("1.5 " + value + " 3\n");
    double a = 0, b = 0;
    EXPECT_EQ(read_list_status(c.units, kConsoleInput, a, b), ReadStatus::input_error) << k.length;
    EXPECT_EQ(c.units.last_read_message(), "input error: console input, line 1: expected a number, found " + k.quoted)
        << k.length;
  }
}

TEST(FreeFormRead, EndOfFileInEachMode) {
  {
    Console c("1 2\n");
    double a = 0, b = 0, d = 7;
    EXPECT_EQ(read_list_status(c.units, kConsoleInput, a, b, d), ReadStatus::end_of_file);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 2);
    EXPECT_EQ(d, 7);
    EXPECT_EQ(read_list_or_eof(c.units, kConsoleInput), ReadStatus::end_of_file);
  }
  {
    Console c("");
    int i = 0;
    try {
      read_list(c.units, kConsoleInput, i);
      ADD_FAILURE() << "no end of file";
    } catch (const FatalError& e) {
      EXPECT_EQ(e.kind(), FatalError::Kind::input_abort);
      EXPECT_STREQ(e.what(), "end of file: console input, no line to read: expected an integer");
    }
  }
  {
    Console c("x\n");
    int i = 0;  // an input error is not an end of file: the branch does not take it
    EXPECT_THROW((void)read_list_or_eof(c.units, kConsoleInput, i), FatalError);
  }
}

TEST(FreeFormRead, FileMessagesNameTheConditionUnitFileAndLine) {
  testing::TempFolder folder;
  folder.write("INPUT/CASE.TXT", "title\r\n1.0\r\n\r\n2.0 x\r\nbad");
  std::istringstream in;
  std::ostringstream out;
  Units units(in, out, folder.path());
  units.open_input(2, "INPUT\\CASE.TXT");
  double a = 0, b = 0;
  read_list(units, 2);
  read_list(units, 2, a);
  EXPECT_EQ(a, 1.0);  // carriage returns before the line end are dropped
  EXPECT_EQ(read_list_status(units, 2, a, b), ReadStatus::input_error);
  EXPECT_EQ(units.last_read_message(),
            "input error: unit 2, file INPUT/CASE.TXT, line 4: expected a number, found \"x\"");
  FixedText<3> t;
  read_list(units, 2, t);  // a last record without a line feed is a record
  EXPECT_EQ(t, "bad");
  EXPECT_EQ(read_list_status(units, 2, a), ReadStatus::end_of_file);
  EXPECT_EQ(units.last_read_message(), "end of file: unit 2, file INPUT/CASE.TXT, after line 5: expected a number");
}

TEST(FreeFormRead, BackspaceReadsTheLastRecordAgain) {
  Console c("1 2\n3\n");
  int i = 0;
  read_list(c.units, kConsoleInput, i);
  c.units.backspace(kConsoleInput);
  int j = 0, k = 0;
  read_list(c.units, kConsoleInput, j, k);
  EXPECT_EQ(j, 1);
  EXPECT_EQ(k, 2);
  read_list(c.units, kConsoleInput, i);
  EXPECT_EQ(i, 3);
  EXPECT_EQ(read_list_or_eof(c.units, kConsoleInput, i), ReadStatus::end_of_file);
  c.units.backspace(kConsoleInput);  // after an end of file: only the end condition goes
  EXPECT_EQ(read_list_or_eof(c.units, kConsoleInput, i), ReadStatus::end_of_file);
}

TEST(FreeFormWrite, NumberFieldsAreLaidOutByMagnitude) {
  const std::string five(5, ' ');
  struct Case {
    double x;
    std::string field;  // the 24 columns after the leading blank
  };
  const std::vector<Case> cases = {
      {6.5, "   6.50000000000000" + five},
      {0.5, "  0.500000000000000" + five},
      {-6.5, "  -6.50000000000000" + five},
      {2.0 / 3.0, "  0.666666666666667" + five},
      {0.1, "  0.100000000000000" + five},
      {0.09999999999999999, "  0.100000000000000" + five},  // 0.1 once rounded to 15 digits
      {123456789012345.0, "   123456789012345." + five},
      {9.999999999999999e14, "  9.999999999999999E+014"},   // 1e15 once rounded to 15 digits
      {1e15, "  1.000000000000000E+015"},
      {0.01, "  1.000000000000000E-002"},
      {0.0, "  0.000000000000000E+000"},
      {-0.0, "  0.000000000000000E+000"},
      {-1.0e-5, " -1.000000000000000E-005"},
      {1.0e100, "  1.000000000000000E+100"},
      {0.099999999999, "  9.999999999900000E-002"},
  };
  for (const Case& c : cases) EXPECT_EQ(format_list(c.x), " " + c.field + "\n") << c.x;
}

TEST(FreeFormWrite, TextsNumbersAndTheEightyColumnRecord) {
  EXPECT_EQ(format_list("Optimiser used ", 42, " function evaluations."),
            " Optimiser used           42  function evaluations.\n");
  EXPECT_EQ(format_list("F_merit =", 1.5), " F_merit =   1.50000000000000     \n");
  EXPECT_EQ(format_list("ab", "cd", std::string("ef  ")), " abcdef  \n");
  EXPECT_EQ(format_list(), "\n");
  EXPECT_EQ(format_list(""), " \n");
  EXPECT_EQ(format_list(-7), "           -7\n");

  const std::string t75(75, 'a'), t63(63, 'b');
  EXPECT_EQ(format_list(t75, t63), " " + t75 + "\n " + t63 + "\n");
  const std::string t79(79, 'c');
  EXPECT_EQ(format_list(t79), " " + t79 + "\n");  // exactly 80 columns
  EXPECT_EQ(format_list("x", t79), " x\n " + t79 + "\n");

  // Three 24-column numbers fill 73 columns; the fourth starts a new record.
  const std::string f = "   1.00000000000000     ";
  EXPECT_EQ(format_list(1.0, 1.0, 1.0, 1.0), " " + f + f + f + "\n " + f + "\n");
  // A number, then a text that no longer fits: the text opens the next record.
  EXPECT_EQ(format_list(1.0, 1.0, 1.0, "tail"), " " + f + f + f + " tail\n");
  EXPECT_EQ(format_list(1.0, 1.0, 1.0, std::string(10, 't')), " " + f + f + f + "\n tttttttttt\n");

  // A text longer than a record continues on the next one.
  const std::string t100(100, 'd');
  EXPECT_EQ(format_list(t100), " " + std::string(79, 'd') + "\n " + std::string(21, 'd') + "\n");
}

TEST(FreeFormWrite, ConsoleRecordsAreVisibleBeforeTheNextConsoleRead) {
  // The console input looks at what the console output shows when it is asked for a line.
  struct Watcher : std::streambuf {
    std::ostringstream* out = nullptr;
    std::string seen;
    std::string line = "ABC\n";
    bool given = false;
    int_type underflow() override {
      if (given) return traits_type::eof();
      given = true;
      seen = out->str();
      setg(line.data(), line.data(), line.data() + line.size());
      return traits_type::to_int_type(line[0]);
    }
  } watcher;
  std::ostringstream out;
  watcher.out = &out;
  std::istream in(&watcher);
  Units units(in, out);
  write_list(units, kConsoleOutput, "type 3 characters");
  write_list(units, kConsoleOutputAlias, "and press ENTER");
  FixedText<3> id;
  read_list(units, kConsoleInput, id);
  EXPECT_EQ(watcher.seen, " type 3 characters\n and press ENTER\n");
  EXPECT_EQ(id, "ABC");
}

}  // namespace
}  // namespace brevanto::textio
