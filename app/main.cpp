// brevanto: the velocity prediction program.  Reads no command line and no
// environment; talks to the user on the console and works on the folders
// INPUT, OFFSETS, APPEND and BRV of the working folder.
#include <exception>
#include <iostream>
#include <memory>

#include "run/program_frame.hpp"
#include "state/run_state.hpp"
#include "textio/fatal_error.hpp"
#include "textio/fp_env.hpp"
#include "textio/units.hpp"

int main() {
  brevanto::platform::arm_floating_point_traps();
  // Every record reaches its file (and the console) as soon as it is complete,
  // so a trap leaves nothing to flush.
  brevanto::platform::set_trap_flush_hook(nullptr);

  // The run state holds large tables: it lives on the heap, not the stack.
  const auto state = std::make_unique<brevanto::RunState>();
  brevanto::textio::Units units(std::cin, std::cout);
  try {
    try {
      brevanto::run_main_program(*state, units);
      return brevanto::kExitRegular;
    } catch (const brevanto::FatalError& e) {
      if (e.kind() != brevanto::FatalError::Kind::fatal_path) throw;
      brevanto::take_fatal_path(units);
      return brevanto::kExitFatalPath;
    }
  } catch (const brevanto::FatalError& e) {
    std::cout << "Program ended: " << e.what() << '\n' << std::flush;
    return brevanto::kExitInputError;
  } catch (const std::exception& e) {
    std::cout << "Program ended: " << e.what() << '\n' << std::flush;
    return brevanto::kExitInputError;
  }
}
