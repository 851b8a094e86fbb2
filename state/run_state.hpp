// The state of one run, grouped by lifecycle and owned by main():
//  - SetupData: case input, derived quantities, processed hull and built-in
//    tables; written during start-up, read-only afterwards.
//  - WorkingData: rewritten by every residual evaluation (the trial sailing
//    state and the force results).
//  - Progress: kept between evaluations (best state, counters, trims).
// Blocks join these groups as the subsystems that own them are built.
#pragma once

#include "state/physical_constants.hpp"

namespace brevanto {

struct SetupData {
  PhysicalConstants constants;
};

struct WorkingData {};

struct Progress {};

struct RunState {
  SetupData setup;
  WorkingData work;
  Progress progress;
};

}  // namespace brevanto
