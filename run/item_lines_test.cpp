#include "run/item_lines.hpp"

#include <gtest/gtest.h>

namespace brevanto {
namespace {

// How many values a free-form record supplies before a slash or its first
// null value, with repeat counts r*value (r values) and r* (r null values).
TEST(ItemLineValues, CountStopsAtTheFirstNullAndHonoursRepeatCounts) {
  struct Case {
    const char* record;
    int count;
  };
  const Case cases[] = {
      {"", 0},
      {"   ", 0},
      {"  / comment", 0},
      {", 5", 0},
      {"5", 1},
      {"0.5 / 0.7", 1},
      {"0.856  0.1233", 2},
      {"0.856,,0.1233", 1},
      {"2*", 0},
      {"1* 5", 0},
      {"3*, 4", 0},
      {"0.7, 2* 4", 1},
      {"2*0.12", 2},
      {"3*7 8", 4},
      {"'EX1 APP.TXT' name", 2},
      {"'it''s' x", 2},
  };
  for (const Case& k : cases) {
    EXPECT_EQ(leading_value_count(k.record), k.count) << '"' << k.record << '"';
  }
}

}  // namespace
}  // namespace brevanto
