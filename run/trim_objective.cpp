/*
 * Binds the trim evaluation to a console, a hull force model and a solver workspace, as one
 * callable on the run state. The shorter overloads supply what is missing and end in the
 * three-argument one.
 */
#include "run/trim_objective.hpp"

#include <utility>

#include "hydro/hydro_forces.hpp"
#include "sails/trim_evaluation.hpp"

namespace brevanto {

namespace {

// The program's own hydrodynamic force assembly.
class AssembledHydroForces final : public HydroForceAssembly {
 public:
  explicit AssembledHydroForces(textio::Units& units) : units_(units) {}
  bool evaluate(const SetupData& setup, WorkingData& work) override {
    // Only success or failure passes on; the coupled residual turns false into 10.0 for every
    // unknown.
    return compute_hydro_forces(setup, work, units_).ok();
  }

 private:
  textio::Units& units_;
};

}  // namespace

TrimObjective make_trim_objective(textio::Units& units, std::shared_ptr<HydroForceAssembly> hydro) {
  return make_trim_objective(units, std::move(hydro), std::make_shared<TrimSolveWorkspace>());
}

TrimObjective make_trim_objective(textio::Units& units, std::shared_ptr<HydroForceAssembly> hydro,
                                  std::shared_ptr<TrimSolveWorkspace> workspace) {
  // units is held by reference and must outlive the callable; copies of it share hydro and
  // workspace, which must not be null since each call dereferences them.
  return [&units, hydro = std::move(hydro), workspace](RunState& s) {
    Progress& p = s.progress;
    const TrimEvaluationContext c{s.setup, s.work, p.trims, p.best_flow, p.flow_control, *hydro, *workspace, units};
    const TrimResult r = evaluate_trim(c);
    return TrimEvaluation{r.ispike_written ? r.ispike : p.statics.Ispike, r.f, r.iflag};
  };
}

std::shared_ptr<HydroForceAssembly> make_assembled_hydro_forces(textio::Units& units) {
  return std::make_shared<AssembledHydroForces>(units);
}

TrimObjective make_trim_objective(textio::Units& units) {
  return make_trim_objective(units, make_assembled_hydro_forces(units));
}

}  // namespace brevanto
