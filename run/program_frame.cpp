#include "run/program_frame.hpp"

#include <cmath>

#include "run/trim_objective.hpp"
#include "textio/fixed_text.hpp"
#include "textio/free_form.hpp"
#include "textio/plain_name.hpp"

namespace brevanto {

using textio::kConsoleInput;
using textio::kConsoleOutput;

namespace {

// Waits for one line of console input; an exhausted console input ends the
// wait as an Enter would, since the program ends either way.
void wait_for_enter(textio::Units& units) {
  (void)textio::read_list_or_eof(units, kConsoleInput);
}

void write_banner(textio::Units& units) {
  const char* stars = "*********************************************";
  textio::write_list(units, kConsoleOutput, stars);
  textio::write_list(units, kConsoleOutput, "*             Brevanto 2.5                  *");
  textio::write_list(units, kConsoleOutput, stars);
  textio::write_list(units, kConsoleOutput);
  textio::write_list(units, kConsoleOutput, "type 3 characters ### and press ENTER");
  textio::write_list(units, kConsoleOutput, "input file INPUT/BRV_###_in.TXT will be used");
}

}  // namespace

void run_main_program(RunState& state, textio::Units& units) {
  state.setup.constants.eps = std::ldexp(1.0, -50);
  state.setup.constants.gravity = 9.8055;
  write_banner(units);
  RunContext ctx{state, units, {}};
  ctx.trim_objective = make_trim_objective(units);
  textio::read_list(units, kConsoleInput, ctx.case_id);
  // The identifier becomes part of every file name of the case.
  textio::require_plain_name(units, ctx.case_id.view(), "case identifier");
  run_sequence(ctx);
}

void end_regularly(textio::Units& units) {
  textio::write_list(units, kConsoleOutput, "press Enter to quit");
  wait_for_enter(units);
}

void take_fatal_path(textio::Units& units) {
  textio::write_list(units, kConsoleOutput);
  textio::write_list(units, kConsoleOutput, "fatal error occured, execution terminated");
  textio::write_list(units, kReportUnit, "Error, execution terminated");
  textio::write_list(units, kConsoleOutput, "press Enter to quit");
  wait_for_enter(units);
}

}  // namespace brevanto
