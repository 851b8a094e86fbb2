// Cost of one force evaluation of the example yacht close-hauled (the
// starting state of the run: heel, leeway, speed, sinkage and trim of the
// starting estimate), as the coupled residual runs it for every trial state:
// all phases from the trigonometry to the totals; then each phase on its own,
// run again on the blocks of a finished evaluation, to show where the time
// goes; and the phases from the first up to each one, as a call runs them
// (the steps between consecutive figures are each phase's cost in a call);
// and the six sailing states of a fresh Jacobian of the coupled solve with
// the kept hull flow off and on.
// Run from the hydro folder (it reads ../examples/yacht-ex1).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "hydro/hydro_force_phases.hpp"
#include "hydro/hydro_forces_cases.hpp"

namespace {

using namespace brevanto;

struct CloseHauled {
  std::unique_ptr<RunState> run = hydro_forces_cases::example_after_startup();
  hydro_forces_cases::Console console;
};

CloseHauled& close_hauled() {
  static CloseHauled c;
  return c;
}

void BM_HydroForcesCloseHauled(benchmark::State& st) {
  CloseHauled& c = close_hauled();
  if (!c.run) {
    st.SkipWithError("example not set up (run from the hydro folder)");
    return;
  }
  for (auto _ : st) {
    const HydroForceStatus s = compute_hydro_forces(c.run->setup, c.run->work, c.console.units);
    if (!s.ok()) {
      st.SkipWithError("the evaluation failed");
      return;
    }
    benchmark::DoNotOptimize(c.run->work.hydro_forces);
  }
}
BENCHMARK(BM_HydroForcesCloseHauled)->Unit(benchmark::kMicrosecond);

// Phase `index` alone, on the blocks and scratch area of a whole evaluation.
void BM_HydroForcePhase(benchmark::State& st) {
  CloseHauled& c = close_hauled();
  if (!c.run) {
    st.SkipWithError("example not set up (run from the hydro folder)");
    return;
  }
  const HydroForcePhase& phase = hydro_force_phases()[st.range(0)];
  st.SetLabel(phase.name);
  HydroEvaluation e{c.run->setup, c.run->work, c.console.units};
  for (const HydroForcePhase& p : hydro_force_phases()) {
    if (!p.run(e).ok()) {
      st.SkipWithError("the evaluation failed");
      return;
    }
  }
  for (auto _ : st) {
    const HydroForceStatus s = phase.run(e);
    benchmark::DoNotOptimize(s);
    benchmark::DoNotOptimize(c.run->work);
  }
}
BENCHMARK(BM_HydroForcePhase)->DenseRange(0, kHydroForcePhaseCount - 1)->Unit(benchmark::kMicrosecond);

// Phases 0 .. index, from a fresh evaluation each time.
void BM_HydroForcePhasesUpTo(benchmark::State& st) {
  CloseHauled& c = close_hauled();
  if (!c.run) {
    st.SkipWithError("example not set up (run from the hydro folder)");
    return;
  }
  const int last = static_cast<int>(st.range(0));
  st.SetLabel(hydro_force_phases()[last].name);
  for (auto _ : st) {
    HydroEvaluation e{c.run->setup, c.run->work, c.console.units};
    for (int i = 0; i <= last; ++i) {
      if (!hydro_force_phases()[i].run(e).ok()) {
        st.SkipWithError("the evaluation failed");
        return;
      }
    }
    benchmark::DoNotOptimize(c.run->work);
  }
}
BENCHMARK(BM_HydroForcePhasesUpTo)->DenseRange(0, kHydroForcePhaseCount - 1)->Unit(benchmark::kMicrosecond);

// The unperturbed state and the heel, leeway, speed, sinkage and trim
// columns of a fresh Jacobian, with the kept hull flow off (0) or on (1), as
// the coupled residual switches it.  From the second round on, the memory
// holds the last two columns of the round before, as a fresh Jacobian finds
// it after the solver's steps: the leeway and speed columns restore the
// heeled hull and its layers, the leeway column the body flow and boundary
// layer too.
void BM_HydroForcesJacobianColumns(benchmark::State& st) {
  CloseHauled& c = close_hauled();
  if (!c.run) {
    st.SkipWithError("example not set up (run from the hydro folder)");
    return;
  }
  WorkingData& w = c.run->work;
  const BoatAttitude a = w.attitude;
  const BoatState b = w.boat;
  w.boundary_layer_memo.active = st.range(0) == 1;
  st.SetLabel(st.range(0) == 1 ? "kept hull flow" : "every phase afresh");
  for (auto _ : st) {
    for (int column = 0; column < 6; ++column) {
      w.attitude = a;
      w.boat = b;
      if (column == 1) w.attitude.Phi += 1e-5;
      if (column == 2) w.attitude.Delta += 1e-5;
      if (column == 3) w.boat.V_boat += 1e-4;
      if (column == 4) w.boat.Z_trim += 1e-5;
      if (column == 5) w.boat.P_trim += 1e-6;
      if (!compute_hydro_forces(c.run->setup, w, c.console.units).ok()) {
        st.SkipWithError("the evaluation failed");
        break;
      }
    }
    benchmark::DoNotOptimize(w.hydro_forces);
  }
  w.boundary_layer_memo.active = false;
  w.attitude = a;
  w.boat = b;
}
BENCHMARK(BM_HydroForcesJacobianColumns)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
