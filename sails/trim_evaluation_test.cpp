// The trim objective: its console rows, its roughness measure, and whole
// evaluations of the example yacht on a textbook hull (so that the sail
// side is tested apart from the program's own hydrodynamics).
#include "sails/trim_evaluation.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <sstream>
#include <string>

#include "sails/example_sail_state_for_tests.hpp"
#include "sails/textbook_hydro_for_tests.hpp"
#include "sails/trim_evaluator_for_tests.hpp"
#include "state/run_state.hpp"
#include "testing/allocation_counter.hpp"
#include "testing/working_data_bytes.hpp"

namespace brevanto {
namespace {

std::string row(TrimRow kind, double heel, double knots, double f_merit, int ispike) {
  std::istringstream in;
  std::ostringstream out;
  {
    textio::Units units(in, out);
    const TrimVector t{0.123456789, 1.5, 0.07, -0.25, 0.03};
    write_trim_row(units, kind, t, heel, knots, f_merit, ispike);
  }
  return out.str();
}

// The rows line up under the header of the evaluation table: the trims in
// columns 1..40, the heel in 41..50, speed 51..60, F_merit 61..70, spikes
// 71..74 and the remark in 75..90 (75..98 for a flow that is not physical);
// the texts end where the layouts put them.
TEST(TrimRows, LayoutOfEveryRow) {
  const std::string trims = "  0.123457  1.500000  0.070000 -0.250000";
  EXPECT_EQ(row(TrimRow::completed, 17.25, 6.54321, 6.1234, 3), trims + "    17.250    6.5432    6.1234   3\n");
  EXPECT_EQ(row(TrimRow::new_best, 17.25, 6.54321, 6.1234, 3),
            trims + "    17.250    6.5432    6.1234   3  new best value\n");
  // A flow that is not physical: the completed row's items, then its text
  // right-justified in 75..98.
  EXPECT_EQ(row(TrimRow::not_physical, 1.667, 3.40884, -334.29638, 2),
            trims + "     1.667    3.4088 -334.2964   2  sail flow not physical\n");
  EXPECT_EQ(row(TrimRow::no_solution, 0, 0, 0, 0), trims + std::string(19, ' ') + "no convergence\n");
  EXPECT_EQ(row(TrimRow::too_many_spikes, 21.5, 0, 0, 0),
            trims + "    21.500" + std::string(8, ' ') + "too many spikes    \n");
  EXPECT_EQ(row(TrimRow::shroud_clash, 0, 0, 0, 0), trims + std::string(9, ' ') + "shroud cuts into jib-foot\n");
  EXPECT_EQ(row(TrimRow::spreader_clash, 0, 0, 0, 0), trims + "   spreader intrudes into headsail\n");
  // Ends: the failed solve in column 73, too many spikes 77, clearance 74.
  EXPECT_EQ(row(TrimRow::no_solution, 0, 0, 0, 0).size(), 73u + 1);
  EXPECT_EQ(row(TrimRow::too_many_spikes, 1, 0, 0, 0).size(), 77u + 1);
  EXPECT_EQ(row(TrimRow::shroud_clash, 0, 0, 0, 0).size(), 74u + 1);
}

// The roughness measure: zero for distributions that are quartics in the
// strip height; the mainsail's two head strips never enter; the headsail
// enters down to one strip below the clew; scaled by 1/j_ref^2.
TEST(TrimPenalty, RoughnessOverTheStripsThatEnter) {
  RangeArray<double, 1, 31> main_z{}, jib_z{};
  for (int i = 1; i <= 31; ++i) {
    main_z(i) = 6.0 * (1.0 + std::cos(i * 3.141592653589793 / 32));
    jib_z(i) = 5.0 * (1.0 + std::cos(i * 3.141592653589793 / 32)) - 1.0;
  }
  FlowVector x{};
  for (int i = 1; i <= 31; ++i) {
    const double zm = main_z(i) / 12.0, zj = jib_z(i) / 10.0;
    x[i] = 0.3 + zm * (0.2 + zm * (-0.1 + zm * zm));
    x[62 + i] = 0.1 - zm * zm * zm;
    x[31 + i] = 0.5 - zj * zj * (1.0 - zj * zj);
    x[93 + i] = 0.2 * zj;
  }
  EXPECT_NEAR(distribution_roughness(x, main_z, jib_z, 31, 1.0), 0.0, 1e-20);

  FlowVector y = x;
  y[1] += 5.0;
  y[63] -= 5.0;  // mainsail head strips: never fitted
  y[31 + 22] += 5.0;
  y[93 + 23] += 5.0;  // below strip 21: outside a clew at strip 20
  EXPECT_NEAR(distribution_roughness(y, main_z, jib_z, 20, 1.0), 0.0, 1e-20);
  EXPECT_GT(distribution_roughness(y, main_z, jib_z, 21, 1.0), 0.1);  // strip 22 enters

  // A clew at 30 or 31 uses all 31 headsail strips.
  FlowVector z = x;
  z[31 + 31] += 1.0;
  const double r30 = distribution_roughness(z, main_z, jib_z, 30, 1.0);
  EXPECT_GT(r30, 0.0);
  EXPECT_EQ(distribution_roughness(z, main_z, jib_z, 31, 1.0), r30);
  EXPECT_NEAR(distribution_roughness(z, main_z, jib_z, 30, 2.0), r30 / 4.0, 1e-15);
}

using Evaluator = testing::TrimEvaluator;

// The first evaluation of the run on a textbook hull: the sails alone, then
// the coupled system; the solution balances every force and moment, lies in
// the speed and heel a 10-11 m cruiser-racer shows at 10 kn and 45 degrees,
// and becomes the best state with its trims.
TEST(TrimEvaluation, ExampleOnTextbookHullSolvesAndBecomesTheBest) {
  const bool ran = testing::at_example_first_evaluation([](RunState& s) {
    Evaluator eval(s);
    const std::ostringstream& console = eval.console;
    s.progress.best_flow.best_objective = 1000.0;
    const TrimResult r = eval();
    ASSERT_EQ(r.iflag, kTrimCompleted);
    EXPECT_TRUE(r.ispike_written);
    EXPECT_EQ(s.progress.flow_control.flow_solve_count, 2);
    const double knots = s.work.boat.V_boat * s.setup.constants.knots_per_mps;
    const double heel = s.work.attitude.Phi / s.setup.constants.deg_to_rad;
    EXPECT_GT(knots, 5.0);
    EXPECT_LT(knots, 7.5);
    EXPECT_GT(heel, 4.0);
    EXPECT_LT(heel, 25.0);
    EXPECT_NEAR(r.f, -(1.0 - s.work.sail_forces.PENALTY) * knots, 1e-12);
    EXPECT_GT(s.work.sail_forces.PENALTY, 0.0);
    EXPECT_LT(s.work.sail_forces.PENALTY, 0.05 + 0.02 * r.ispike);
    EXPECT_TRUE(s.progress.best_flow.found);
    EXPECT_EQ(s.progress.best_flow.best_objective, r.f);
    EXPECT_EQ(s.progress.best_flow.x, s.work.flow.x);
    EXPECT_EQ(s.progress.best_flow.trims.X4, s.progress.trims.X4);
    EXPECT_NE(console.str().find("   0  new best value\n"), std::string::npos);

    // Every residual vanishes at the solution.
    double res[kFlowVariables];
    ForceReuse fresh;
    compute_coupled_residual(s.setup, s.work, s.progress.flow_control, eval.hydro, s.progress.trims, fresh,
                             s.work.flow.x.data(), res);
    for (int i = 0; i < kFlowVariables; ++i) EXPECT_LT(std::fabs(res[i]), 1e-6) << "residual " << i + 1;

    // A second evaluation at the same trims starts from this best state;
    // an equal objective would not be a new best.
    const TrimResult again = eval();
    EXPECT_EQ(again.iflag, kTrimCompleted);
    EXPECT_NEAR(again.f, r.f, 1e-6);
    EXPECT_EQ(s.progress.best_flow.best_objective, std::fmin(r.f, again.f));
  });
  EXPECT_TRUE(ran);
}

// Residuals that reuse the force evaluation at an unchanged sailing state
// and trims, or restore a kept hull-force assembly of a state met before,
// are bit for bit those of fresh evaluations, in any order of states, and
// leave every working block as a fresh evaluation does (two copies of the
// run, one reusing, one evaluating afresh); the hull model runs only at
// sailing states not met before, and nothing is allocated.
TEST(TrimEvaluation, ReusedForcesGiveTheResidualsAndBlocksOfFreshEvaluations) {
  const bool ran = testing::at_example_first_evaluation([](RunState& s) {
    Evaluator eval(s);
    ASSERT_EQ(eval().iflag, kTrimCompleted);
    auto fresh_run = std::make_unique<RunState>(s);
    const FlowVector solution = s.work.flow.x;
    FlowVector other = solution;
    other[kHeelVariable] *= 1.01;
    other[kSpeedVariable] *= 0.98;
    TrimVector eased = s.progress.trims;
    eased.X2 += 0.01;
    // A sequence as the solver makes it: columns of induced velocities at
    // one state, a new state, back again, a column of the trim variable,
    // and the trims changed at an unchanged state.
    struct Step {
      const FlowVector* base;
      int column;  // 0: none; else the variable stepped by 1e-6
      const TrimVector* trims;
    };
    const TrimVector& set = s.progress.trims;
    const Step steps[] = {{&solution, 0, &set}, {&solution, 7, &set},    {&solution, 100, &set},
                          {&other, 0, &set},    {&other, 40, &set},      {&solution, 62, &set},
                          {&solution, 0, &set}, {&other, 129, &set},     {&other, 129, &eased}};
    ForceReuse reuse;
    ForceReuse none;
    none.enabled = false;
    int hull_calls = 0;
    const long hits_before = s.work.hydro_force_cache.hits;
    testing::TextbookHydro fresh_hydro;
    for (const Step& st : steps) {
      FlowVector x = *st.base;
      if (st.column != 0) x[st.column] += 1e-6;
      double shared[kFlowVariables], fresh[kFlowVariables];
      const int before = eval.hydro.calls;
      const long heap_before = testing::heap_allocations();
      compute_coupled_residual(s.setup, s.work, s.progress.flow_control, eval.hydro, *st.trims, reuse, x.data(),
                               shared);
      EXPECT_EQ(testing::heap_allocations(), heap_before) << "column " << st.column;
      hull_calls += eval.hydro.calls - before;
      compute_coupled_residual(fresh_run->setup, fresh_run->work, fresh_run->progress.flow_control, fresh_hydro,
                               *st.trims, none, x.data(), fresh);
      for (int i = 0; i < kFlowVariables; ++i) {
        EXPECT_EQ(shared[i], fresh[i]) << "column " << st.column << " residual " << i + 1;
      }
      EXPECT_TRUE(testing::same_results(s.work, fresh_run->work)) << "column " << st.column;
      EXPECT_EQ(s.progress.flow_control.strip_count, fresh_run->progress.flow_control.strip_count);
    }
    // The state or the trims change five times: to the solution (kept by
    // the evaluation's own solves, across their entries), to other, back to
    // the solution, to other with its trim stepped, and the same once more
    // with other trims.  Only other and its stepped trim are new sailing
    // states; the other three are restored.
    EXPECT_EQ(hull_calls, 2);
    EXPECT_EQ(s.work.hydro_force_cache.hits - hits_before, 3);
    EXPECT_EQ(fresh_hydro.calls, 9);
  });
  EXPECT_TRUE(ran);
}

// The kept hull-force assemblies: a sailing state is restored while it is
// among the last ones used, the one used longest ago gives way to a new
// state, and a failed assembly is never kept (a later solve at its state
// assembles again).
TEST(TrimEvaluation, KeptAssembliesGiveWayByLastUseAndNeverKeepAFailure) {
  const bool ran = testing::at_example_first_evaluation([](RunState& s) {
    Evaluator eval(s);
    ASSERT_EQ(eval().iflag, kTrimCompleted);
    s.work.hydro_force_cache.used = 0;
    const FlowVector solution = s.work.flow.x;
    ForceReuse reuse;
    double r[kFlowVariables];
    // Hull-force assemblies made by one residual at speed state k.
    const auto assemblies_at = [&](int k) {
      FlowVector x = solution;
      x[kSpeedVariable] *= 1.0 + 1e-4 * k;
      const int before = eval.hydro.calls;
      compute_coupled_residual(s.setup, s.work, s.progress.flow_control, eval.hydro, s.progress.trims, reuse,
                               x.data(), r);
      return eval.hydro.calls - before;
    };
    constexpr int n = HydroForceCache::kEntries;
    for (int k = 0; k < n; ++k) ASSERT_EQ(assemblies_at(k), 1) << "state " << k;
    EXPECT_EQ(assemblies_at(0), 0);  // restored, now the last used
    EXPECT_EQ(assemblies_at(n), 1);  // takes the place of state 1
    EXPECT_EQ(assemblies_at(0), 0);
    EXPECT_EQ(assemblies_at(2), 0);
    EXPECT_EQ(assemblies_at(1), 1);

    eval.hydro.fail = true;
    EXPECT_EQ(assemblies_at(n + 1), 1);
    EXPECT_EQ(r[0], 10.0);
    eval.hydro.fail = false;
    reuse.clear();  // a new solve
    EXPECT_EQ(assemblies_at(n + 1), 1);
    EXPECT_NE(r[0], 10.0);
  });
  EXPECT_TRUE(ran);
}

// A hull whose force assembly always fails: no solution (the row of a
// failed solve), the best state untouched.  A clew that cannot be solved
// prints nothing and writes no spike count.
TEST(TrimEvaluation, FailuresLeaveTheBestStateAlone) {
  const bool ran = testing::at_example_first_evaluation([](RunState& s) {
    Evaluator eval(s);
    const std::ostringstream& console = eval.console;
    eval.hydro.fail = true;
    const BestFlowState before = s.progress.best_flow;
    const TrimResult r = eval();
    EXPECT_EQ(r.iflag, kTrimFailed);
    EXPECT_EQ(r.f, 1.0);
    EXPECT_TRUE(r.ispike_written);
    // (The sails-alone solve of the run's first call has written its
    // distributions into the best state; its sailing state stays.)
    for (int k = kHeelVariable; k <= kTrimVariable; ++k) EXPECT_EQ(s.progress.best_flow.x[k], before.x[k]);
    EXPECT_EQ(s.progress.best_flow.best_objective, 1000.0);
    EXPECT_FALSE(s.progress.best_flow.found);

    const std::string rows = console.str();
    EXPECT_NE(rows.find("  no convergence\n"), std::string::npos);

    // A sheet lead no sheet can reach: the clew cannot be solved.
    s.setup.rig.jib_sheeting_slope = std::tan(1.5);
    s.progress.trims.X1 = 0.2;
    eval.hydro.fail = false;
    const int calls = eval.hydro.calls;
    const TrimResult c = eval();
    EXPECT_EQ(c.iflag, kTrimFailed);
    EXPECT_EQ(c.f, 1.0);
    EXPECT_FALSE(c.ispike_written);
    EXPECT_EQ(console.str(), rows);
    EXPECT_EQ(eval.hydro.calls, calls);
  });
  EXPECT_TRUE(ran);
}

}  // namespace
}  // namespace brevanto
