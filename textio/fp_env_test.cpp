/*
 * Checks the armed environment from the outside: subnormals vanish, and trapped operations end the
 * process with the right status and message. The traps and the flush mode must be armed before
 * these tests start.
 */
#include "textio/fp_env.hpp"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>

namespace brevanto::platform {
namespace {

volatile double g_sink = 0.0;

// Kept out of line and stored to a volatile so the division is really done.
[[gnu::noinline]] double divide(double a, double b) {
  // Volatile operands keep the compiler from working out the quotient in advance, which would
  // raise no exception at run time.
  volatile double va = a;
  volatile double vb = b;
  g_sink = va / vb;
  return g_sink;
}

TEST(FloatingPointEnvironment, SubnormalResultReadsAsZero) {
  volatile double tiny = DBL_MIN;
  volatile double half = tiny / 4.0;  // would be subnormal
  EXPECT_EQ(half, 0.0);
}

using FloatingPointTrapDeathTest = ::testing::Test;

TEST(FloatingPointTrapDeathTest, TrapsEndTheRunNamingTheException) {
  // EXPECT_EXIT runs the division in a child process, so the trap ends the child and the tests go
  // on.
  EXPECT_EXIT(divide(1.0, 0.0), ::testing::ExitedWithCode(kTrapExitStatus),
              "floating-point exception: division by zero");
  EXPECT_EXIT(divide(0.0, 0.0), ::testing::ExitedWithCode(kTrapExitStatus),
              "floating-point exception: invalid operation");
  EXPECT_EXIT(divide(DBL_MAX, 0.5), ::testing::ExitedWithCode(kTrapExitStatus),
              "floating-point exception: overflow");
}

TEST(FloatingPointEnvironment, QuietScopeHoldsTrapsAndRestoresThem) {
  double r = 0.0;
  {
    QuietFloatingPoint quiet;
    r = divide(1.0, 0.0);
  }
  EXPECT_TRUE(std::isinf(r));
  // Traps again only if the destructor has restored the mask.
  EXPECT_EXIT(divide(1.0, 0.0), ::testing::ExitedWithCode(kTrapExitStatus), "division by zero");
}

}  // namespace
}  // namespace brevanto::platform
