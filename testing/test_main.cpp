// Every test program runs with the program's floating-point environment:
// a NaN, a division by zero or an overflow ends the test that made it.
#include <gtest/gtest.h>

#include "textio/fp_env.hpp"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  // Death tests fork; "threadsafe" re-executes the binary, which re-arms the traps here.
  ::testing::GTEST_FLAG(death_test_style) = "threadsafe";
  brevanto::platform::arm_floating_point_traps();
  return RUN_ALL_TESTS();
}
