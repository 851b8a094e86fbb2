/*
 * Converts the steady clock's time since its epoch into seconds as a double.
 */
#include "textio/elapsed_clock.hpp"

#include <chrono>

namespace brevanto::platform {

double monotonic_seconds() {
  const auto now = std::chrono::steady_clock::now().time_since_epoch();
  return std::chrono::duration<double>(now).count();
}

}  // namespace brevanto::platform
