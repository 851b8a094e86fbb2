/*
 * These tests run tables of texts through both readers and check the return value together with
 * the output variable. Each output starts from a marker value, so a missing store on success or a
 * stray store on refusal shows up.
 */
#include "textio/numbers.hpp"

#include <gtest/gtest.h>

#include <cfloat>
#include <string>
#include <vector>

namespace brevanto::textio {
namespace {

TEST(StrictNumbers, AcceptsTheUsualDecimalForms) {
  struct Case {
    std::string text;
    double value;
  };
  // The last two cases take different routes to zero: 1e-400 has lead -399 and returns before the
  // conversion, while 2.5e-310 has lead -309 and reaches it.
  const std::vector<Case> cases = {
      {"12", 12.0},        {"12.5", 12.5},          {".5", 0.5},          {"5.", 5.0},
      {"1.2E3", 1200.0},   {"1.2D3", 1200.0},       {"1.2d-3", 0.0012},   {"-1.5e+2", -150.0},
      {"+0.25", 0.25},     {"1.7976931348623157E308", DBL_MAX},           {"000.125", 0.125},
      {"1e-400", 0.0},     {"2.5e-310", 0.0},  // below the normal range: read as zero
  };
  for (const Case& c : cases) {
    double v = -99.0;
    EXPECT_TRUE(parse_real(c.text, v)) << c.text;
    EXPECT_EQ(v, c.value) << c.text;
  }
}

TEST(StrictNumbers, RefusesEverythingElseAndLeavesTheValue) {
  for (const std::string text : {"", "+", "-", ".", "E5", "1.2E", "1.2E+", "1.2.3", "1,5", "12a", "NaN", "nan",
                                 "inf", "-Infinity", "0x1p3", "1e999", "-2E400", "1 2", "1.0Q3"}) {
    double v = 7.0;
    EXPECT_FALSE(parse_real(text, v)) << text;
    EXPECT_EQ(v, 7.0) << text;
  }
}

TEST(StrictNumbers, IntegersTakeASignAndDigitsOnly) {
  struct Case {
    std::string text;
    bool ok;
    int value;
  };
  // The limits are tested on both sides, and the twenty-digit text would overflow even long long
  // if accumulation did not stop early.
  const std::vector<Case> cases = {
      {"42", true, 42},         {"-7", true, -7},           {"+3", true, 3},
      {"2147483647", true, 2147483647}, {"-2147483648", true, -2147483647 - 1},
      {"2147483648", false, 0}, {"99999999999999999999", false, 0},
      {"12.5", false, 0},       {"abc", false, 0},           {"", false, 0},   {"-", false, 0},  {"1e3", false, 0},
  };
  for (const Case& c : cases) {
    int v = 5;
    EXPECT_EQ(parse_integer(c.text, v), c.ok) << c.text;
    EXPECT_EQ(v, c.ok ? c.value : 5) << c.text;
  }
}

}  // namespace
}  // namespace brevanto::textio
