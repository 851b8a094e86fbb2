// The run sequence: everything between the case identifier and the end of the
// run, as a list of named phases over one RunContext.
//
// RunContext carries what the phases share: the run state (owned by main),
// the unit table (console and files), the case identifier typed at start-up
// and the run's own locals (RunLocals: what the case reader hands back, the
// trims as read, the starting estimate).  Each phase reads and writes the
// context; a phase that fails writes its own messages and throws
// FatalError::fatal_path, which main turns into the fatal path of the program
// frame.  run_sequence returns after the regular end (the wait for Enter); it
// does not catch anything.
//
// Phases, in order: start-up tables; case and appendage input; hull offsets
// and the processed hull; upright hydrostatics with the propeller check and
// the derived values; output files and report header; starting state with the
// Reynolds number per metre and the centre of gravity; foil strip factors;
// the turbulence term of flat water or, in a seaway, the wave-response tables
// and the added resistance; the console header of the evaluation table; with a
// trim objective, the first solve with its restarts and the retry question,
// then the optimisation dialogue, the report with its two tables; the
// regular end.  Without a trim objective the run ends regularly after the
// evaluation header.  Missing or damaged wave-response tables end on the
// fatal path after their own message.
#pragma once

#include <functional>

#include "run/case_file.hpp"
#include "run/initial_state.hpp"
#include "run/trim_objective.hpp"
#include "state/run_state.hpp"
#include "textio/elapsed_clock.hpp"
#include "textio/fixed_text.hpp"
#include "textio/units.hpp"

namespace brevanto {

// Heel, leeway and speed of the starting estimate, kept for the restarts.
struct StartingValues {
  double phi0 = 0.0;
  double delta0 = 0.0;
  double v0 = 0.0;
};

// PENALTY, apparent wind angle (rad), heel (rad) and boat speed (m/s) of the
// run's best state, taken when it became the best.
struct BestStateFigures {
  double PENALTY = 0.0;
  double AWA = 0.0;
  double Phi = 0.0;
  double V_boat = 0.0;
};

struct RunLocals {
  CaseFileResult case_file;         // title, appendage file name, main hoist
  TrimVector trims_as_read;         // X1..X4 right after the hull is read
  double lcb = 0.0;                 // centre of buoyancy with appendages, m
  double km = 0.0;                  // transverse metacentre height, m
  StartingEstimate start;           // starting estimate handed to the sail model
  StartingValues starting_values;   // copied before the first solve, never refreshed
  double last_objective = 1.0;      // objective of the last trim evaluation (minus its F_merit)
  BestStateFigures best_figures;    // of the best state, while there is one
};

struct RunContext {
  RunState& state;
  textio::Units& units;
  textio::FixedText<3> case_id;  // as typed: cut to 3 characters or blank-padded
  RunLocals locals{};
  // The trim objective; a run without one ends after the evaluation header.
  TrimObjective trim_objective{};
  // Seconds on a clock that never jumps, for the execution time of a pass.
  std::function<double()> clock = platform::monotonic_seconds;
};

void run_sequence(RunContext& ctx);

}  // namespace brevanto
