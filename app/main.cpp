#include "textio/fp_env.hpp"

int main() {
  brevanto::platform::arm_floating_point_traps();
  return 0;
}
