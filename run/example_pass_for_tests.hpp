// A whole run of the example yacht through the dialogue for tests and
// benchmarks: the first solve at the starting trims, one optimisation pass of
// the given budget, the summary and the report, over the program's
// hydrodynamic force assembly and a solver workspace of the caller's (so that
// the reuse of force evaluations can be switched off and the residuals
// observed).  The console's clock stands still, so the console of two runs
// can be compared byte for byte.
#pragma once

#include <chrono>
#include <memory>
#include <sstream>
#include <string>

#include "run/case_input_fixture.hpp"
#include "run/run_sequence.hpp"
#include "run/trim_objective.hpp"
#include "sails/trim_evaluation.hpp"
#include "textio/fatal_error.hpp"

namespace brevanto::testing {

// The program's force assembly, counting its calls.
class CountedHydroForces final : public HydroForceAssembly {
 public:
  explicit CountedHydroForces(textio::Units& units) : inner_(make_assembled_hydro_forces(units)) {}
  bool evaluate(const SetupData& setup, WorkingData& work) override {
    ++calls;
    return inner_->evaluate(setup, work);
  }
  long calls = 0;

 private:
  std::shared_ptr<HydroForceAssembly> inner_;
};

struct ExamplePass {
  bool completed = false;  // false: the run ended on a fatal error
  std::string console;
  std::string report;  // BRV/OUT_EX1.TXT
  std::string tables;  // BRV/Vi_EX1.TXT and BRV/Coeff_EX1.TXT
  int pass_evaluations = 0;
  long hull_assemblies = 0;
  long assemblies_restored = 0;  // whole assemblies restored from the cache
  long assemblies_looked_up = 0;  // the cache's misses and hits
  double first_seconds = 0.0;  // the first evaluation, at the starting trims
  double pass_seconds = 0.0;   // the rest of the run
};

// hydro_calls, when given, is pointed at the running count of assemblies.
inline ExamplePass run_example_pass(int budget, const std::shared_ptr<TrimSolveWorkspace>& workspace,
                                    const long** hydro_calls = nullptr) {
  ExamplePass result;
  ExampleFolder folder;
  std::istringstream in(std::to_string(budget) + "\n0\n\n");
  std::ostringstream out;
  auto state = std::make_unique<RunState>();
  {
    textio::Units units(in, out, folder.dir());
    RunContext ctx{*state, units, textio::FixedText<3>("EX1")};
    ctx.clock = [] { return 0.0; };
    auto hydro = std::make_shared<CountedHydroForces>(units);
    if (hydro_calls != nullptr) *hydro_calls = &hydro->calls;
    const TrimObjective objective = make_trim_objective(units, hydro, workspace);
    using Clock = std::chrono::steady_clock;
    Clock::time_point start{}, first_done{};
    int calls = 0;
    ctx.trim_objective = [&](RunState& rs) {
      if (calls == 0) start = Clock::now();
      const TrimEvaluation ev = objective(rs);
      if (++calls == 1) first_done = Clock::now();
      return ev;
    };
    try {
      run_sequence(ctx);
      result.completed = true;
    } catch (const FatalError&) {
    }
    const Clock::time_point end = Clock::now();
    result.first_seconds = std::chrono::duration<double>(first_done - start).count();
    result.pass_seconds = std::chrono::duration<double>(end - first_done).count();
    result.pass_evaluations = calls - 1;
    result.hull_assemblies = hydro->calls;
    const HydroForceCache& cache = state->work.hydro_force_cache;
    result.assemblies_restored = cache.hits;
    result.assemblies_looked_up = cache.hits + cache.misses;
    if (hydro_calls != nullptr) *hydro_calls = nullptr;
  }
  result.console = out.str();
  result.report = read_file(folder.dir() / "BRV" / "OUT_EX1.TXT");
  result.tables = read_file(folder.dir() / "BRV" / "Vi_EX1.TXT") + read_file(folder.dir() / "BRV" / "Coeff_EX1.TXT");
  return result;
}

}  // namespace brevanto::testing
