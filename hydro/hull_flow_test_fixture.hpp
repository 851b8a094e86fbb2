// A test suite on the example yacht (hydro/hull_flow_test_support.hpp),
// loaded once for the suite; every test fails at once if it was not found.
#pragma once

#include <gtest/gtest.h>

#include "hydro/hull_flow_test_support.hpp"

namespace brevanto::hull_flow_test {

class ExampleYachtTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { yacht_ = new ExampleYacht(); }
  static void TearDownTestSuite() {
    delete yacht_;
    yacht_ = nullptr;
  }
  void SetUp() override { ASSERT_TRUE(yacht_->ok()); }
  static inline ExampleYacht* yacht_ = nullptr;
};

}  // namespace brevanto::hull_flow_test
