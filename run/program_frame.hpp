// The program frame: start-up, the banner, the case identifier, and the two
// ways a run ends.
//
// run_main_program: arms nothing itself (main arms the floating-point traps
// before anything else), sets the tolerance factor eps = 2^-50 and gravity =
// 9.8055 in PhysicalConstants, writes the banner on the console, reads the
// case identifier (one free-form console read of a 3-character text), checks
// that it can be part of a file name, runs the run sequence and returns after
// the regular end.  Failures propagate as FatalError:
//  - a case identifier that is not a plain name: its console line, then
//    FatalError::fatal_path;
//  - the end of the console input before the identifier: FatalError::input_abort.
//
// end_regularly: the console line "press Enter to quit" and one console read
// with no items (an exhausted console input ends the wait as an Enter would).
//
// take_fatal_path: an empty console line, "fatal error occured, execution
// terminated", the line "Error, execution terminated" on unit 12 (which lands
// in fort.12 of the working folder when the report is not open yet), "press
// Enter to quit" and the wait for Enter as in end_regularly.
//
// Exit statuses of the program: regular end 0, fatal path 1, input error
// 2, floating-point trap 3 (platform::kTrapExitStatus).
#pragma once

#include "run/run_sequence.hpp"
#include "state/run_state.hpp"
#include "textio/units.hpp"

namespace brevanto {

inline constexpr int kExitRegular = 0;
inline constexpr int kExitFatalPath = 1;
inline constexpr int kExitInputError = 2;

inline constexpr int kReportUnit = 12;

void run_main_program(RunState& state, textio::Units& units);
void end_regularly(textio::Units& units);
void take_fatal_path(textio::Units& units);

}  // namespace brevanto
