// The sails of the example yacht solved alone, as the first coupled solve of
// a run does it: the run is taken through its start-up (case, hull, upright
// hydrostatics, starting state and default trims); then at the starting
// sailing state both sails are built for the strip solve (trailing legs at
// 0.58 of the chord), the matrices built, the distributions guessed from the
// onsets, swept once and solved.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "numerics/broyden_solver.hpp"
#include "run/case_input_fixture.hpp"
#include "run/program_frame.hpp"
#include "run/run_sequence.hpp"
#include "sails/influence_matrices.hpp"
#include "sails/jib_clew_solve.hpp"
#include "sails/jib_stations.hpp"
#include "sails/main_stations.hpp"
#include "sails/strip_flow.hpp"
#include "textio/fatal_error.hpp"

namespace brevanto {
namespace {

struct StripSolveResult {
  bool built = false;
  SolveStatus status = SolveStatus::failed;
  double largest_residual = 0.0;
  StripFlow flow;
};

// The sails-alone solve at the starting state of the run.
StripSolveResult solve_sails_alone(RunState& s) {
  StripSolveResult out;
  BoatAttitude& a = s.work.attitude;
  a.cos_heel = std::cos(a.Phi);
  a.sin_heel = std::sin(a.Phi);
  a.tan_heel = std::tan(a.Phi);
  a.cos_leeway = std::cos(a.Delta);
  a.sin_leeway = std::sin(a.Delta);
  const SailSetup setup = sail_setup_of(s.setup);
  SailGeometry g = sail_geometry_of(s.work);
  if (solve_jib_clew_position(setup, s.progress.trims, g) != ClewStatus::ok) return out;
  build_main_stations(0.58, setup, a, g);
  if (build_jib_stations(0.58, setup, a, g) != JibStationStatus::ok) return out;
  build_influence_matrices(s.work.vortex_geometry, s.work.influence_matrices);
  out.built = true;

  const SailStripCoefs& c = s.work.strip_coefs;
  WorkInducedVelocity& w = s.work.induced_velocity;
  for (int i = 1; i <= 31; ++i) {
    w.wi_main(i) = 0.4 * c.main_onset_w(i);
    w.wi_jib(i) = 2.0 * c.jib_onset_w(i) - 0.3 * s.work.jib_strips.jib_wind_speed(i);
    w.ui_main(i) = 0.05 * c.main_onset_w(i);
    w.ui_jib(i) = 0.15 * s.work.jib_strips.jib_wind_speed(i);
  }
  const StripFlowModel model = make_strip_flow_model(s.setup, s.work);
  sweep_strip_flow(model, w, s.work.flow, s.work.strip_flow);
  auto ws = std::make_unique<BroydenWorkspace<kStripFlowUnknowns>>();
  out.status = solve_strip_flow(model, 10.0, s.work.flow, s.work.strip_flow, *ws);

  const double* x = s.work.flow.x.data();
  double r[kStripFlowUnknowns];
  compute_strip_flow_residual(model, RangeSpan<const double>(x, 31), RangeSpan<const double>(x + 31, 31),
                              RangeSpan<const double>(x + 62, 31), RangeSpan<const double>(x + 93, 31),
                              RangeSpan<double>(r, kStripFlowUnknowns), s.work.strip_flow);
  for (double v : r) out.largest_residual = std::fmax(out.largest_residual, std::fabs(v));
  out.flow = s.work.strip_flow;
  return out;
}

// Case items replaced in the example: {item, value text}.
struct CaseLine {
  int item;
  const char* text;
};

// Runs the example with some case items replaced, up to its first trim
// evaluation, which is the sails-alone solve; the dialogue then ends with a
// budget of 0.
StripSolveResult run_example(const std::vector<CaseLine>& items) {
  testing::ExampleFolder folder;
  for (const CaseLine& l : items) testing::ExampleFolder::set_line(folder.case_file(), 2 * l.item + 2, l.text);
  std::istringstream in("0\n\n");
  std::ostringstream console;
  auto state = std::make_unique<RunState>();
  StripSolveResult result;
  int calls = 0;
  textio::Units units(in, console, folder.dir());
  RunContext ctx{*state, units, textio::FixedText<3>("EX1")};
  ctx.trim_objective = [&](RunState& s) {
    if (calls++ == 0) result = solve_sails_alone(s);
    return TrimEvaluation{0, -1.0, 0};
  };
  try {
    run_sequence(ctx);
  } catch (const FatalError&) {
    ADD_FAILURE() << "the run ended on the fatal path: " << console.str();
  }
  return result;
}

// Close-hauled (the example: 45 degrees true, default trims) and reaching
// (90 degrees true, the boom eased to 0.4 rad with 0.3 rad of twist in both
// sails): the solve converges, and each sail's circulation keeps one sign,
// is near zero at the head (the twisted headsail's upper strips close-hauled
// carry none, their angle of attack being negative) and largest in the lower
// half.  (With the default trims of a reach, the boom at 0.03 rad and about 1
// rad of twist, the lower mainsail is stalled beyond 40 degrees and the first
// strip solve often fails; the coupled solve's restarts take over then.)
TEST(ExampleStripSolve, CloseHauledAndReachingConverge) {
  struct Case {
    const char* name;
    std::vector<CaseLine> items;
  };
  const Case cases[] = {{"close-hauled", {}},
                        {"reaching", {{3, "90.0"}, {58, "0.4"}, {59, "0.3"}, {61, "0.3"}}}};
  for (const Case& c : cases) {
    const StripSolveResult r = run_example(c.items);
    ASSERT_TRUE(r.built) << c.name;
    EXPECT_EQ(r.status, SolveStatus::converged) << c.name;
    EXPECT_LT(r.largest_residual, 2e-7) << c.name;
    for (const CirculationArray* g : {&r.flow.main_circ, &r.flow.jib_circ}) {
      const bool main = g == &r.flow.main_circ;
      int peak = 1;
      for (int i = 1; i <= 31; ++i) {
        EXPECT_GE((*g)(i), 0.0) << c.name << (main ? " mainsail" : " headsail") << " strip " << i;
        if ((*g)(i) > (*g)(peak)) peak = i;
      }
      EXPECT_GE(peak, 16) << c.name << (main ? " mainsail" : " headsail");
      EXPECT_LT((*g)(1), 0.1 * (*g)(peak)) << c.name << (main ? " mainsail" : " headsail");
    }
  }
}

}  // namespace
}  // namespace brevanto
