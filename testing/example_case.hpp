// Where the bundled example case lies in the source tree, so that tests and
// benchmarks find it from any working folder.
#pragma once

#include <filesystem>

namespace brevanto::testing {

// The folder examples/yacht-ex1 (INPUT, APPEND, OFFSETS of the case EX1).
inline std::filesystem::path example_case_folder() {
  return std::filesystem::path(BREVANTO_SOURCE_DIR) / "examples" / "yacht-ex1";
}

}  // namespace brevanto::testing
