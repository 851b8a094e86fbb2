// The branches of one trim evaluation on the example yacht with a textbook
// hull: a rig clash fails the evaluation before the PENALTY and the total
// heeling moment are formed; too many spikes reject a solution only from
// the run's 16th coupled solve on; a solution with more than 10 spikes is
// never kept as the best state.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "sails/example_sail_state_for_tests.hpp"
#include "sails/sail_forces.hpp"
#include "sails/textbook_hydro_for_tests.hpp"
#include "sails/trim_evaluator_for_tests.hpp"
#include "sails/trim_evaluation.hpp"
#include "state/run_state.hpp"

namespace brevanto {
namespace {

using Evaluator = testing::TrimEvaluator;

// The console row of `kind` for the trims of s.
std::string expected_row(const RunState& s, TrimRow kind, double heel_deg, double knots, double f_merit,
                         int ispike) {
  std::istringstream in;
  std::ostringstream out;
  {
    textio::Units units(in, out);
    write_trim_row(units, kind, s.progress.trims, heel_deg, knots, f_merit, ispike);
  }
  return out.str();
}

// Shroud and spreader each cut into the headsail of the first evaluation:
// the shroud's chainplate 1 m outboard with the spreaders square to the
// mast, and a headsail of 150 % LP whose leech passes the spreader tip.
// The evaluation fails with iflag 10 and the clash row alone; the PENALTY
// of the evaluation before stays, the heeling moment is the sails' own
// (without keel, rudders and hull), and the best state is untouched.
TEST(TrimEvaluationBranches, RigClashFailsBeforeThePenaltyAndTheHeelingTotal) {
  struct Row {
    const char* what;
    std::vector<std::pair<int, std::string>> case_items;
    TrimRow clash;
  };
  const Row rows[] = {
      {"shroud", {{21, "0.0"}, {25, "1.0"}}, TrimRow::shroud_clash},
      {"spreader", {{13, "150.0"}}, TrimRow::spreader_clash},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    const bool ran = testing::at_example_first_evaluation(
        [&](RunState& s) {
          Evaluator eval(s);
          constexpr double kEarlierPenalty = 0.625;
          s.work.sail_forces.PENALTY = kEarlierPenalty;
          const TrimResult r = eval();
          EXPECT_EQ(r.iflag, kTrimClearanceViolated);
          EXPECT_EQ(r.f, 1.0);
          EXPECT_TRUE(r.ispike_written);
          EXPECT_EQ(eval.rows(), expected_row(s, row.clash, 0.0, 0.0, 0.0, 0));
          EXPECT_EQ(s.work.sail_forces.PENALTY, kEarlierPenalty);
          EXPECT_EQ(s.progress.best_flow.best_objective, 1000.0);
          EXPECT_FALSE(s.progress.best_flow.found);

          // The sails alone at the clashing state, evaluated afresh.
          ASSERT_NE(s.work.keel.keel_heel_moment, 0.0);
          auto sails_alone = std::make_unique<RunState>(s);
          ASSERT_EQ(compute_sail_forces(sails_alone->setup, sails_alone->work, sails_alone->progress.flow_control),
                    SailForceStatus::ok);
          EXPECT_EQ(s.work.sail_forces.aero_heeling_moment, sails_alone->work.sail_forces.aero_heeling_moment);
        },
        row.case_items);
    EXPECT_TRUE(ran);
  }
}

// After the first evaluation (two coupled solves counted) the same trims
// are evaluated again from its best state with the spike limit one below
// the solution's count ("over") or equal to it ("at"), and the run's solve
// count set so that this solve is its 15th, 16th or 41st.  Over the limit,
// a solution is rejected from the 16th solve on (iflag 1, f = 1.0, the row
// of too many spikes with the heel of the rejected solution, the best state
// untouched); at the limit it is never rejected.
TEST(TrimEvaluationBranches, TooManySpikesRejectFromTheSixteenthCoupledSolve) {
  const bool ran = testing::at_example_first_evaluation([](RunState& s) {
    Evaluator eval(s);
    const TrimResult first = eval();
    ASSERT_EQ(first.iflag, kTrimCompleted);
    ASSERT_EQ(s.progress.flow_control.flow_solve_count, 2);
    eval.rows();
    struct Row {
      int solve;         // this evaluation's coupled solve, counted in the run
      int limit_offset;  // max_spikes = the solution's spikes + offset
      bool rejected;
    };
    const Row rows[] = {{15, -1, false}, {16, -1, true}, {16, 0, false}, {41, 0, false}, {41, -1, true}};
    for (const Row& row : rows) {
      SCOPED_TRACE(::testing::Message() << "solve " << row.solve << ", limit offset " << row.limit_offset);
      s.progress.flow_control.flow_solve_count = row.solve - 1;
      s.progress.flow_control.max_spikes = first.ispike + row.limit_offset;
      const double best_before = s.progress.best_flow.best_objective;
      const TrimResult r = eval();
      EXPECT_EQ(s.progress.flow_control.flow_solve_count, row.solve);
      ASSERT_EQ(r.ispike, first.ispike);
      const std::string rows_written = eval.rows();
      if (row.rejected) {
        EXPECT_EQ(r.iflag, kTrimFailed);
        EXPECT_EQ(r.f, 1.0);
        const double heel_deg = kHeelScale * s.work.flow.x[kHeelVariable] / s.setup.constants.deg_to_rad;
        EXPECT_EQ(rows_written, expected_row(s, TrimRow::too_many_spikes, heel_deg, 0.0, 0.0, 0));
        EXPECT_EQ(s.progress.best_flow.best_objective, best_before);
      } else {
        EXPECT_EQ(r.iflag, kTrimCompleted);
        EXPECT_LT(r.f, 0.0);
        EXPECT_EQ(rows_written.find("too many spikes"), std::string::npos);
      }
    }
  });
  EXPECT_TRUE(ran);
}

// Reaching at 88 degrees in 19 kn of true wind, a few sheetings of the
// first evaluation converge to physical states (PENALTY below 1) with 9 to
// 14 spikes.  Each is evaluated from the run's start: one with 10 spikes or
// fewer becomes the best state with the " new best value" row; one with 11
// or more is printed as completed but never becomes the best, whatever its
// F_merit.
TEST(TrimEvaluationBranches, MoreThanTenSpikesNeverBecomeTheBest) {
  const bool ran = testing::at_example_first_evaluation(
      [](RunState& start) {
        struct Sheeting {
          double dx1, dx2;  // added to the default X1, X2
        };
        const Sheeting sheetings[] = {{0.0, 0.06}, {0.05, 0.02}, {0.05, 0.04}};
        int kept = 0, refused = 0, at_ten = 0;
        for (const Sheeting& sh : sheetings) {
          SCOPED_TRACE(::testing::Message() << "X1 + " << sh.dx1 << ", X2 + " << sh.dx2);
          auto run = std::make_unique<RunState>(start);
          RunState& s = *run;
          s.progress.trims.X1 += sh.dx1;
          s.progress.trims.X2 += sh.dx2;
          Evaluator eval(s);
          const TrimResult r = eval();
          ASSERT_EQ(r.iflag, kTrimCompleted);
          const double penalty = s.work.sail_forces.PENALTY;
          if (penalty >= 1.0) continue;  // not a physical sail flow
          ASSERT_LT(r.f, 0.0);
          const double knots = s.work.boat.V_boat * s.setup.constants.knots_per_mps;
          const double heel_deg = s.work.attitude.Phi / s.setup.constants.deg_to_rad;
          const bool best = r.ispike <= 10;
          EXPECT_EQ(eval.rows(), expected_row(s, best ? TrimRow::new_best : TrimRow::completed, heel_deg, knots,
                                              -r.f, r.ispike));
          EXPECT_EQ(s.progress.best_flow.found, best);
          EXPECT_EQ(s.progress.best_flow.best_objective, best ? r.f : 1000.0);
          (best ? kept : refused) += 1;
          if (r.ispike == 10) ++at_ten;
        }
        // The fixture still reaches both sides of the limit and the limit
        // itself.
        EXPECT_GE(kept, 1);
        EXPECT_GE(refused, 1);
        EXPECT_GE(at_ten, 1);
      },
      {{2, "19.0"}, {3, "88.0"}});
  EXPECT_TRUE(ran);
}

}  // namespace
}  // namespace brevanto
