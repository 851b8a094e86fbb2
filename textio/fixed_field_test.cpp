/*
 * Pins down fixed-field output and input by example. The write tests format values in memory with
 * format_fixed and compare whole records, including the closing line feed, so a blank too many or
 * too few fails. The read tests put text behind a Console, whose Units serves it as console input,
 * and check the values stored, the status returned and the message kept. Faults in a layout or in
 * its pairing with items are expected as FatalError, while bad input is a status or a FatalError
 * depending on the read function called.
 */
#include "textio/fixed_field.hpp"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "textio/fatal_error.hpp"
#include "textio/free_form.hpp"

namespace brevanto::textio {
namespace {

TEST(FixedFieldWrite, NumberFields) {
  struct Case {
    std::string layout;
    double x;
    std::string record;
  };
  // Several rows sit on the edge of a width. For -0.5 the form -0.500 needs six columns, so F5.3
  // gives up the 0 and F4.3 has only asterisks left. E10.4 just holds -.1000E+01, and E9.4 does
  // not. G10.3 keeps four of its columns as trailing blanks, which leaves six for 12.3.
  const std::vector<Case> cases = {
      {"(F6.0)", 35.4, "   35."},
      {"(F7.1)", -3.26, "   -3.3"},
      {"(F6.0)", 1234567.0, "******"},
      {"(F7.2)", 12.5, "  12.50"},
      {"(F5.3)", 0.5, "0.500"},
      {"(F4.3)", 0.5, ".500"},    // no room for the 0
      {"(F5.3)", -0.5, "-.500"},
      {"(F4.3)", -0.5, "****"},
      {"(F8.4)", 0.0, "  0.0000"},
      {"(F9.7)", 1.5e-6, "0.0000015"},
      {"(F13.4)", -1234.56789, "   -1234.5679"},
      {"(F7.1)", -0.04, "    0.0"},  // a value that rounds to zero carries no sign
      {"(F13.4)", -4.0e-5, "       0.0000"},
      {"(F4.0)", -0.3, "  0."},
      {"(F2.0)", 0.3, "0."},
      {"(F1.0)", 0.3, "*"},  // the point alone would show no digit
      {"(E13.4)", 1234.56, "   0.1235E+04"},
      {"(E10.4)", 1.0, "0.1000E+01"},
      {"(E10.4)", -1.0, "-.1000E+01"},
      {"(E9.4)", -1.0, "*********"},
      {"(E13.4)", 0.0, "   0.0000E+00"},
      {"(E12.4)", 2.5e-120, "  0.2500-119"},  // three exponent digits drop the letter
      {"(E12.4E3)", 2.5e-120, " 0.2500E-119"},
      {"(E10.3E1)", 2.5e12, "**********"},    // exponent too wide for one digit
      {"(E17.10)", 1.5, " 0.1500000000E+01"},
      {"(G9.3E1)", 1.2e5, " 0.120E+6"},
      {"(G9.3E1)", 7.0e7, " 0.700E+8"},
      {"(G10.3)", 12.345, "  12.3    "},
      {"(G10.3)", 0.1234, " 0.123    "},
      {"(G10.3)", 999.7, " 0.100E+04"},  // rounds past 10^d
      {"(G10.3)", 0.0995, " 0.995E-01"},
      {"(G12.3E2)", 0.09996, "   0.100    "},  // 0.1 once rounded: fixed
      {"(G10.3)", 0.0, " 0.000E+00"},          // zero lies below 0.1: exponent form
      {"(G9.3E1)", 0.0, " 0.000E+0"},
  };
  for (const Case& c : cases) EXPECT_EQ(format_fixed(c.layout, c.x), c.record + "\n") << c.layout << " " << c.x;
  // Wide fields take every digit.
  const std::string wide = format_fixed("(F330.2)", -1e300);
  // The sign, 301 digits, the point and two decimals make 305 characters, so 25 blanks lead the
  // field; the line feed brings 330 columns to 331.
  EXPECT_EQ(wide.size(), 331u);
  EXPECT_EQ(wide.substr(0, 48), std::string(25, ' ') + "-1000000000000000052504");
  EXPECT_EQ(wide.substr(327), ".00\n");
  // Digits past the seventeenth are those of the stored binary value, not zeros. The number takes
  // 56 characters (0, point, 50 digits, E+00), hence four leading blanks.
  EXPECT_EQ(format_fixed("(E60.50)", 1.0 / 3.0).substr(0, 26), "    0.33333333333333331482");
}

TEST(FixedFieldWrite, IntegersTextsPositionsAndSigns) {
  EXPECT_EQ(format_fixed("(I4)", 42), "  42\n");
  EXPECT_EQ(format_fixed("(I3)", -12), "-12\n");
  EXPECT_EQ(format_fixed("(I3)", 1234), "***\n");
  EXPECT_EQ(format_fixed("(SP,I4)", 5), "  +5\n");
  EXPECT_EQ(format_fixed("(A5)", "ab"), "   ab\n");
  EXPECT_EQ(format_fixed("(A3)", "abcdef"), "abc\n");
  EXPECT_EQ(format_fixed("(A)", "as is  "), "as is  \n");
  EXPECT_EQ(format_fixed("(A22,F7.1,A8)", " apparent wind angle =", 35.04, " degrees"),
            " apparent wind angle =   35.0 degrees\n");
  EXPECT_EQ(format_fixed("(A32,F6.0,A8)", "apparent wind angle most likely", 42.6, " degrees"),
            " apparent wind angle most likely   43. degrees\n");
  EXPECT_EQ(format_fixed("(A15,F7.2,A8)", " execution time", 3.256, " minutes"),
            " execution time   3.26 minutes\n");
  // The console header of the evaluation table: 77 columns.
  const std::string header = format_fixed("(7A10,A7)", "     X1   ", "     X2   ", "     X3   ", "     X4   ",
                                          "   Phi  ", " Vboat(kt)", " F-merit", "spikes");
  EXPECT_EQ(header,
            "     X1        X2        X3        X4        Phi   Vboat(kt)   F-merit spikes\n");
  // Seven fields of 10 and one of 7 make 77 columns, and the line feed is the 78th character.
  EXPECT_EQ(header.size(), 78u);
  // T2 leaves column 1 blank and the 13-column text field then covers columns 2 to 14, so nine
  // blanks come before the label.
  EXPECT_EQ(format_fixed("(T2,A13,I9)", "Label", 7), "         Label        7\n");
  EXPECT_EQ(format_fixed("(A13,T32,A16)", " combined    ", "apparent    wind"),
            " combined                      apparent    wind\n");
  EXPECT_EQ(format_fixed("(A2,3X,A2,TR2,A1)", "ab", "cd", "e"), "ab   cd  e\n");
  // Moving left erases nothing: after six characters the position is column 7, TL3 takes it back
  // to column 4, XY replaces de, and the f beyond it stays.
  EXPECT_EQ(format_fixed("(A6,TL3,A2)", "abcdef", "XY"), "abcXYf\n");
  EXPECT_EQ(format_fixed("(' xiff(',I3,')     = ',E17.10)", 2, 1.5), " xiff(  2)     =  0.1500000000E+01\n");
  EXPECT_EQ(format_fixed("(' There are a total of ',I3,' input errors')", 0), " There are a total of   0 input errors\n");
  EXPECT_EQ(format_fixed("('it''s',\"A\"\"B\")"), "it'sA\"B\n");
  // A point record of the drawing scripts: forced plus signs, no 0 before the point.
  EXPECT_EQ(format_fixed("(SP,E16.10,A1,SP,E16.10,A1,SP,E16.10)", 1.5, ",", -0.25, ",", 10.5),
            "+.1500000000E+01,-.2500000000E+00,+.1050000000E+02\n");
  // With the forced sign, +0.0000000000E+00 would need 17 columns; the field has 16, so the 0
  // before the point goes.
  EXPECT_EQ(format_fixed("(SP,E16.10)", 0.0), "+.0000000000E+00\n");
  // The sign is settled after rounding: -0.04 becomes zero, loses its minus and takes the plus
  // that SP asks for, while -0.26 rounds to -0.3 and keeps its own sign.
  EXPECT_EQ(format_fixed("(SP,F5.1,F5.1)", -0.04, -0.26), " +0.0 -0.3\n");
}

TEST(FixedFieldWrite, RecordsRepeatsAndRunningOutOfItems) {
  // Writing stops at the first field with no item left; literals before it still appear.
  EXPECT_EQ(format_fixed("(8F13.4)", 1.0, 2.0, 3.0, 4.0),
            "       1.0000       2.0000       3.0000       4.0000\n");
  // The eight items end at I4, so the A16 after it adds nothing, not even blanks.
  EXPECT_EQ(format_fixed("(4F10.6,F10.3,2F10.4,I4,A16)", 0.1, 0.2, 0.3, 0.4, 25.0, 7.5, 0.9, 3),
            "  0.100000  0.200000  0.300000  0.400000    25.000    7.5000    0.9000   3\n");
  // The 19 blanks are ten from TR10, three from right-justifying a 20-character text in 23
  // columns, and six that the text itself starts with.
  EXPECT_EQ(format_fixed("(4F10.6,TR10,A23)", 0.1, 0.2, 0.3, 0.4, "      no convergence"),
            "  0.100000  0.200000  0.300000  0.400000" + std::string(19, ' ') + "no convergence\n");
  EXPECT_EQ(format_fixed("(9A13)"), "\n");
  EXPECT_EQ(format_fixed("(/,A4,A5)", "ab", "cd"), "\n  ab   cd\n");
  // The first slash ends the record holding a, the second ends an empty one, and b lands on the
  // third line.
  EXPECT_EQ(format_fixed("(A1,2/,A1)", "a", "b"), "a\n\nb\n");
  EXPECT_EQ(format_fixed("(2(I2,A1))", 1, "a", 2, "b"), " 1a 2b\n");
  EXPECT_EQ(format_fixed("(I1,2(I2,I3))", 1, 2, 3, 4, 5), "1 2  3 4  5\n");
  // Items left at the end of the layout: a new record from the last top-level group.
  EXPECT_EQ(format_fixed("(A3,(I2))", "ab", 1, 2, 3), " ab 1\n 2\n 3\n");
  // With no inner group the layout restarts from its beginning, and the second record stops after
  // two of its four fields.
  EXPECT_EQ(format_fixed("(4F6.1)", 1.0, 2.0, 3.0, 4.0, 5.0, 6.0), "   1.0   2.0   3.0   4.0\n   5.0   6.0\n");
}

TEST(FixedFieldWrite, FaultsOfTheCallerEndTheRun) {
  // Building the Layout alone must throw, before an item is looked at. The list covers absent
  // parentheses, a missing or zero width, missing decimals, an unknown letter, an unclosed
  // literal, text after the closing parenthesis and a T without a column.
  for (const std::string layout : {"A3", "(A3", "(F7)", "(F7.)", "(Q5)", "(I0)", "(E10.0)", "('open)", "(A3)x", "(T)"}) {
    EXPECT_THROW(Layout{layout}, FatalError) << layout;
  }
  EXPECT_THROW(format_fixed("(F7.2)", "text"), FatalError);
  EXPECT_THROW(format_fixed("(I4)", 1.5), FatalError);
  EXPECT_THROW(format_fixed("(A4)", 3), FatalError);
  // Taking such a layout again could never use up the item, so it has to be refused rather than
  // repeated.
  EXPECT_THROW(format_fixed("('x')", 3), FatalError);  // items but no field for them
}

// Members are initialised in the order they are declared, so in and out must stay ahead of units,
// which is built from them.
struct Console {
  explicit Console(const std::string& text) : in(text) {}
  std::istringstream in;
  std::ostringstream out;
  Units units{in, out};
};

TEST(FixedFieldRead, NumbersTextsAndPositions) {
  struct Case {
    std::string record;
    std::string layout;
    double expected;
  };
  // In the Station rows T10 puts the field in columns 10 to 19, so the word rest, from column 20
  // on, must not reach the number. Implied decimals apply to the digits before the exponent does:
  // 15E1 in F8.2 is 0.15 times 10, or 1.5.
  const std::vector<Case> cases = {
      {"Station: 1.250     rest", "(T10,F10.3)", 1.25},
      {"Station:      1250 rest", "(T10,F10.3)", 1.25},  // implied decimals
      {"Station:  -1 2 5 0", "(T10,F10.3)", -1.25},      // blanks are ignored
      {"Station:        -5", "(T10,F10.3)", -0.005},
      {"Station:", "(T10,F10.3)", 0.0},                  // a short record reads as blanks
      {"   1.5E2", "(F8.2)", 150.0},
      {"    15E1", "(F8.2)", 1.5},                        // implied decimals before the exponent
      {"    2.5D-1", "(E10.4)", 0.25},
      {"ab   12.5", "(2X,TR1,F6.1)", 12.5},
  };
  for (const Case& c : cases) {
    Console con(c.record + "\n");
    // A starting value that no row expects shows that the item was really stored, which matters
    // most for the blank field that must read as 0.
    double v = 99.0;
    read_fixed(con.units, kConsoleInput, c.layout, v);
    EXPECT_EQ(v, c.expected) << c.record << " " << c.layout;
  }
  Console con("  42 abcdefgh\nnext\n");
  int i = 0;
  FixedText<3> a, b;
  // I4 takes 42, 1X skips a blank, A4 reads abcd and A2 reads ef. The slash drops the remaining gh
  // and moves to the second line, where A3 fills b again, so b ends as nex and not ef.
  read_fixed(con.units, kConsoleInput, "(I4,1X,A4,A2,/,A3)", i, a, b, b);
  EXPECT_EQ(i, 42);
  EXPECT_EQ(a, "bcd");  // Aw wider than the item keeps the rightmost characters
  EXPECT_EQ(b, "nex");
  Console two("1 2\n3 4\n");
  int n1 = 0, n2 = 0;
  read_fixed(two.units, kConsoleInput, "(I1)", n1, n2);  // the layout is taken again on the next record
  EXPECT_EQ(n1, 1);
  EXPECT_EQ(n2, 3);
}

TEST(FixedFieldRead, FirstCharacterLookAheadWithBackspace) {
  // The station-block reader looks at the first column of the next line and steps back.
  Console con(" 0.5 0.25\nStation 2\n");
  FixedText<1> first;
  read_fixed(con.units, kConsoleInput, "(A1)", first);
  EXPECT_EQ(first, " ");
  // Reading one character uses up the whole record. Without the step back, read_list would start
  // at the Station line and fail on its first number.
  con.units.backspace(kConsoleInput);
  double y = 0, z = 0;
  read_list(con.units, kConsoleInput, y, z);
  EXPECT_EQ(y, 0.5);
  EXPECT_EQ(z, 0.25);
  read_fixed(con.units, kConsoleInput, "(A1)", first);
  EXPECT_EQ(first, "S");
}

TEST(FixedFieldRead, BadFieldsAndEndOfFile) {
  Console con("   ab\n");
  double v = 3.0;
  EXPECT_EQ(read_fixed_status(con.units, kConsoleInput, "(F5.2)", v), ReadStatus::input_error);
  // A field that cannot be read leaves its item as it was.
  EXPECT_EQ(v, 3.0);
  EXPECT_EQ(con.units.last_read_message(),
            "input error: console input, line 1: expected a number in columns 1-5, found \"   ab\"");
  // The bad record counts as read, so the next read meets the end of the input. The same condition
  // is a returned status here and an exception in read_fixed below.
  EXPECT_EQ(read_fixed_or_eof(con.units, kConsoleInput, "(F5.2)", v), ReadStatus::end_of_file);
  EXPECT_THROW(read_fixed(con.units, kConsoleInput, "(F5.2)", v), FatalError);
  Console one("1\n");
  int i = 0, j = 0;
  // The slash asks for a second record that does not exist, but i was stored before that and keeps
  // its value.
  EXPECT_EQ(read_fixed_status(one.units, kConsoleInput, "(I1,/,I1)", i, j), ReadStatus::end_of_file);
  EXPECT_EQ(i, 1);
}

// The field quoted by an input error is cut past 60 characters: up to the
// widest field a layout takes (10000 columns), from a record of any length.
TEST(FixedFieldRead, ALongBadFieldIsQuotedCutWithItsLength) {
  const std::string first60 = "abcdefghijabcdefghijabcdefghijabcdefghijabcdefghijabcdefghij";
  struct Case {
    std::string layout;
    std::size_t record_length;
    std::string columns_found;
  };
  // Sixty characters are the longest field quoted whole; 61 is the first to be cut. In the last
  // two rows the record is longer than the field, and the length reported must be that of the
  // field, 10000.
  const std::vector<Case> cases = {
      {"(F60.0)", 60, "columns 1-60, found \"" + first60 + "\""},
      {"(F61.0)", 61, "columns 1-61, found \"" + first60 + "...\" (61 characters)"},
      {"(F10000.0)", 65537, "columns 1-10000, found \"" + first60 + "...\" (10000 characters)"},
      {"(I10000)", 1048576, "columns 1-10000, found \"" + first60 + "...\" (10000 characters)"},
  };
  for (const Case& k : cases) {
    std::string record(k.record_length, ' ');
    for (std::size_t i = 0; i < k.record_length; ++i) record[i] = static_cast<char>('a' + i % 10);
    // A fresh Console for each case keeps the line number in the message at 1.
    Console con(record + "\n");
    double v = 0;
    int i = 0;
    const ReadStatus status = k.layout[1] == 'I' ? read_fixed_status(con.units, kConsoleInput, k.layout, i)
                                                  : read_fixed_status(con.units, kConsoleInput, k.layout, v);
    EXPECT_EQ(status, ReadStatus::input_error) << k.layout;
    const std::string expected_kind = k.layout[1] == 'I' ? "an integer" : "a number";
    EXPECT_EQ(con.units.last_read_message(),
              "input error: console input, line 1: expected " + expected_kind + " in " + k.columns_found)
        << k.layout;
  }
}

}  // namespace
}  // namespace brevanto::textio
