// The coupled solve's stages over a scripted sail model: which solves run,
// from which starting vectors and with which steps, and which results it
// keeps.
#include "sails/coupled_solve.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "testing/allocation_counter.hpp"

namespace brevanto {
namespace {

// A smooth distribution for block b: a straight line in the station height.
double smooth_value(const SailStations& st, int block, int i) {
  const bool main = block == 0 || block == 2;
  const double z = main ? st.main_z(i) : st.jib_z(i);
  return 0.1 * (block + 1) + 0.02 * z;
}

struct Call {
  char kind = ' ';  // 'B' 0.58 build, 'R' rebuild, 'W' sweep, 'S' strip solve, 'C' coupled solve, 'I' starting shapes
  double step = 0.0;
  FlowVector start{};
};

// The scripted sail model.  Coupled solves take their outcomes from a
// script in order (a converged one leaves its result in x, a failed one
// leaves x as given with 0.5 added to the heel variable); once the script
// ends every solve fails.
class ScriptedModel : public CoupledFlowModel {
 public:
  struct Outcome {
    bool converged = false;
    FlowVector result{};
    bool identity = false;  // converged at the start vector itself
  };

  ScriptedModel() {
    for (int i = 1; i <= 31; ++i) {
      const double c = std::cos(i * 3.141592653589793 / 32.0);
      stations.station_number(i) = i;
      stations.main_z(i) = 6.0 * (1.0 + c);
      stations.jib_z(i) = 5.0 * (1.0 + c) - 1.0;
      trig.station_cos(i) = c;
      coefs.main_onset_w(i) = 2.0 + 0.01 * i;
      coefs.jib_onset_w(i) = 3.0 + 0.02 * i;
      jib.jib_wind_speed(i) = 7.0 + 0.03 * i;
    }
    wind.j_ref = 1.0;
    wind.jib_shadow_station = 32;
    for (int k = 125; k <= 129; ++k) best.x[k] = 0.1 * k - 12.0;  // 0.5, 0.6, ...
    calls.reserve(64);
    script.reserve(16);
  }

  CoupledFlowBlocks blocks() { return {stations, trig, coefs, jib, wind, flow, best, induced, control}; }

  // A solution: smooth distributions, the best sailing state plus a shift,
  // and spikes of 0.6 j_ref at the given strips of Wi-main (then Ui-main,
  // Wi-jib, Ui-jib, four strips apart from strip 5 on).
  FlowVector solution(int spikes, double shift = 0.0) const {
    FlowVector x{};
    for (int b = 0; b < 4; ++b) {
      for (int i = 1; i <= 31; ++i) x[31 * b + i] = smooth_value(stations, b, i);
    }
    const int order[4] = {0, 2, 1, 3};
    for (int n = 0; n < spikes; ++n) x[31 * order[n / 6] + 5 + 4 * (n % 6)] += 0.6;
    for (int k = 125; k <= 129; ++k) x[k] = best.x[k] + shift;
    return x;
  }

  bool build_for_strip_solve() override {
    calls.push_back({'B', 0.0, flow.x});
    return builds_ok;
  }
  bool rebuild_sail_geometry() override {
    calls.push_back({'R', 0.0, flow.x});
    control.strip_count = rebuild_strip_count;
    return builds_ok;
  }
  void sweep() override {
    calls.push_back({'W', 0.0, flow.x});
    for (int i = 1; i <= 31; ++i) {
      flow.x[i] = induced.wi_main(i);
      flow.x[31 + i] = induced.wi_jib(i);
      flow.x[62 + i] = induced.ui_main(i);
      flow.x[93 + i] = induced.ui_jib(i);
    }
  }
  SolveStatus solve_strip_flow(double step) override {
    calls.push_back({'S', step, flow.x});
    if (!strip_converges) return SolveStatus::failed;
    for (int i = 1; i <= kInducedVelocityVariables; ++i) flow.x[i] = strip_result[i];
    return SolveStatus::converged;
  }
  SolveStatus solve_coupled(FlowVector& x, double step) override {
    calls.push_back({'C', step, x});
    if (next >= script.size()) {
      x[125] += 0.5;
      return SolveStatus::failed;
    }
    const Outcome& o = script[next++];
    if (!o.converged) {
      x[125] += 0.5;
      return SolveStatus::failed;
    }
    if (!o.identity) x = o.result;
    return SolveStatus::converged;
  }
  void induced_from_starting_shapes() override {
    calls.push_back({'I', 0.0, flow.x});
    for (int i = 1; i <= 31; ++i) {
      induced.wi_main(i) = 1.0;
      induced.wi_jib(i) = 2.0;
      induced.ui_main(i) = 3.0;
      induced.ui_jib(i) = 4.0;
    }
  }

  std::string kinds() const {
    std::string s;
    for (const Call& c : calls) s += c.kind;
    return s;
  }
  std::vector<const Call*> coupled() const {
    std::vector<const Call*> v;
    for (const Call& c : calls) {
      if (c.kind == 'C') v.push_back(&c);
    }
    return v;
  }

  SailStations stations;
  StationTrig trig;
  SailStripCoefs coefs;
  JibStripState jib;
  WindProfileState wind;
  FlowState flow;
  BestFlowState best;
  WorkInducedVelocity induced;
  FlowControl control;

  bool builds_ok = true;
  int rebuild_strip_count = 31;
  bool strip_converges = true;
  FlowVector strip_result{};
  std::vector<Outcome> script;
  std::size_t next = 0;
  std::vector<Call> calls;
};

ScriptedModel::Outcome converged(const FlowVector& x) { return {true, x, false}; }
ScriptedModel::Outcome failed() { return {}; }

// First call of the run: the sails alone from the onset guess, swept once;
// the repaired strip solution becomes the best state's distributions and
// the coupled solve starts from the best state after a rebuild.
TEST(CoupledSolve, FirstCallSolvesTheSailsAloneThenFromTheBestState) {
  ScriptedModel m;
  m.strip_result = m.solution(1);  // one spike, repaired into the best state
  const FlowVector sol = m.solution(0, 0.25);
  m.script = {converged(sol)};
  int ispike = -1;
  EXPECT_EQ(solve_coupled_flow(m, m.blocks(), ispike), CoupledFlowStatus::ok);
  EXPECT_EQ(m.control.flow_solve_count, 2);
  EXPECT_EQ(m.kinds(), "BWSRCC");  // last: the smoothing solve, which fails
  // The sweep started from the onset guess (the scripted sweep copies it).
  const Call& strip = m.calls[2];
  EXPECT_EQ(strip.step, 10.0);
  for (int i = 1; i <= 31; ++i) {
    EXPECT_DOUBLE_EQ(strip.start[i], 0.4 * m.coefs.main_onset_w(i)) << i;
    EXPECT_DOUBLE_EQ(strip.start[31 + i], 2.0 * m.coefs.jib_onset_w(i) - 0.3 * m.jib.jib_wind_speed(i)) << i;
    EXPECT_DOUBLE_EQ(strip.start[62 + i], 0.05 * m.coefs.main_onset_w(i)) << i;
    EXPECT_DOUBLE_EQ(strip.start[93 + i], 0.15 * m.jib.jib_wind_speed(i)) << i;
  }
  const FlowVector clean = m.solution(0);
  // (the bridge is straight over the strips, the line straight in height)
  for (int i = 1; i <= kInducedVelocityVariables; ++i) EXPECT_NEAR(m.best.x[i], clean[i], 1e-3) << i;
  const auto c = m.coupled();
  EXPECT_EQ(c[0]->step, 10.0);
  EXPECT_EQ(c[0]->start, m.best.x);
  EXPECT_EQ(c[1]->step, 1.0);
  EXPECT_EQ(m.flow.x, sol);
  EXPECT_EQ(ispike, 0);
}

// A1 and A2 fail: A2 starts from 0.9 of the best distributions, A3 from the
// repair of what A2 left, with the best sailing state restored (the failed
// solves moved the heel).
TEST(CoupledSolve, SecondAndThirdAttemptsFromTheBestState) {
  ScriptedModel m;
  m.control.flow_solve_count = 4;
  m.best.x = m.solution(0);
  m.script = {failed(), failed(), converged(m.solution(0, 0.1))};
  int ispike = -1;
  EXPECT_EQ(solve_coupled_flow(m, m.blocks(), ispike), CoupledFlowStatus::ok);
  EXPECT_EQ(m.control.flow_solve_count, 5);
  EXPECT_EQ(m.kinds(), "RCCCC");
  const auto c = m.coupled();
  for (int i = 1; i <= 129; ++i) {
    EXPECT_DOUBLE_EQ(c[1]->start[i], (i <= 124 ? 0.9 : 1.0) * m.best.x[i]) << i;
    EXPECT_DOUBLE_EQ(c[2]->start[i], (i <= 124 ? 0.9 : 1.0) * m.best.x[i]) << i;
  }
  for (const Call* k : c) EXPECT_EQ(k->step, k == c.back() ? 1.0 : 10.0);
}

// Every solve fails: the stages in order with their steps, the rebuilds, and
// the starting vectors of the guesses, of the starting shapes and of the
// repair stages; the best sailing state restored before each.
TEST(CoupledSolve, RestartCascadeInOrderThenNoSolution) {
  ScriptedModel m;
  m.control.flow_solve_count = 3;
  m.best.x = m.solution(0);
  int ispike = -1;
  EXPECT_EQ(solve_coupled_flow(m, m.blocks(), ispike), CoupledFlowStatus::no_solution);
  //               A1  A2 A3 R1   R2    R2b R3   R4   R4b R5
  EXPECT_EQ(m.kinds(), "RCCCRWCRIWCCRWCRWCCRWC");
  const auto c = m.coupled();
  ASSERT_EQ(c.size(), 10u);
  const double steps[10] = {10, 10, 10, 10, 10, 1, 10, 10, 10, 100};
  for (int k = 0; k < 10; ++k) {
    EXPECT_EQ(c[k]->step, steps[k]) << "solve " << k;
    if (k >= 2) {
      for (int j = 125; j <= 129; ++j) EXPECT_EQ(c[k]->start[j], m.best.x[j]) << "solve " << k << " variable " << j;
    }
  }
  struct GuessCase {
    int solve;
    double wm, wj, vj, vj_cos, um, uj;
  };
  const GuessCase guesses[] = {{3, 0.4, 0.3, 0, 0, 0.15, 0.05},
                               {6, 0.7, 0.6, 0, 0, 0.5, 0.1},
                               {7, 0.8, 0, 0, -0.3, 0.3, 0.1},
                               {9, 0.8, 0.6, 0, 0, 0.3, 0.1}};
  for (const GuessCase& g : guesses) {
    for (int i = 1; i <= 31; ++i) {
      const FlowVector& s = c[g.solve]->start;
      const double vj = m.jib.jib_wind_speed(i);
      EXPECT_DOUBLE_EQ(s[i], g.wm * m.coefs.main_onset_w(i)) << g.solve << " " << i;
      EXPECT_DOUBLE_EQ(s[31 + i], g.wj * m.coefs.jib_onset_w(i) + (g.vj + g.vj_cos * m.trig.station_cos(i)) * vj)
          << g.solve << " " << i;
      EXPECT_DOUBLE_EQ(s[62 + i], g.um * m.coefs.main_onset_w(i)) << g.solve << " " << i;
      EXPECT_DOUBLE_EQ(s[93 + i], g.uj * vj) << g.solve << " " << i;
    }
  }
  // R2: the starting shapes' velocities swept and times 0.8; R2b their
  // repair (the flat distributions repair to themselves).
  for (int i = 1; i <= 124; ++i) {
    const double shape = 1.0 + (i - 1) / 31;
    EXPECT_DOUBLE_EQ(c[4]->start[i], 0.8 * shape) << i;
    EXPECT_DOUBLE_EQ(c[5]->start[i], 0.8 * shape) << i;
  }
  EXPECT_EQ(ispike, 0);
}

// A first call whose strip solve fails goes straight to the cascade, and its
// count stays at 1.
TEST(CoupledSolve, FailedFirstStripSolveRunsTheCascadeAtOnce) {
  ScriptedModel m;
  m.strip_converges = false;
  m.script = {converged(m.solution(0))};  // R1 converges
  int ispike = -1;
  EXPECT_EQ(solve_coupled_flow(m, m.blocks(), ispike), CoupledFlowStatus::ok);
  EXPECT_EQ(m.control.flow_solve_count, 1);
  EXPECT_EQ(m.kinds(), "BWSRWCC");
  EXPECT_EQ(m.best.x[1], 0.0);  // the best state was not touched
}

// The spike stage: how many spikes are left decides success (20 solve, 21
// do not), and trial solutions are kept by the tie rules.
TEST(CoupledSolve, SpikeLimitAndTieRules) {
  for (int spikes : {20, 21}) {
    ScriptedModel m;
    m.control.flow_solve_count = 2;
    m.best.x = m.solution(0);
    m.script = {converged(m.solution(spikes))};  // A1; every later solve fails
    int ispike = -1;
    const CoupledFlowStatus st = solve_coupled_flow(m, m.blocks(), ispike);
    EXPECT_EQ(st, spikes == 20 ? CoupledFlowStatus::ok : CoupledFlowStatus::no_solution) << spikes;
    EXPECT_EQ(ispike, spikes);
    // Repair solve (10, then 0.8 of it with 100), parabola refit (10), and
    // for 20 the smoothing (1).
    EXPECT_EQ(m.coupled().size(), spikes == 20 ? 5u : 4u);
  }

  // Step 2 keeps an equal count; the parabola refit and the last solve need
  // fewer.
  ScriptedModel m;
  m.control.flow_solve_count = 2;
  m.best.x = m.solution(0);
  const FlowVector a1 = m.solution(3, 0.0);
  const FlowVector equal = m.solution(3, 0.01);
  m.script = {converged(a1), converged(equal), converged(m.solution(3, 0.02)), failed(),
              converged(m.solution(3, 0.03))};
  int ispike = -1;
  EXPECT_EQ(solve_coupled_flow(m, m.blocks(), ispike), CoupledFlowStatus::ok);
  EXPECT_EQ(m.flow.x, equal);
  EXPECT_EQ(ispike, 3);
  const auto c = m.coupled();
  ASSERT_EQ(c.size(), 6u);  // A1, repair, parabola, its repair, best repaired, smoothing
  // The parabola start: 0.8 of a parabola over the strips (third
  // differences vanish) that is the least-squares one through the kept
  // solution (its residual sums to zero), at the kept sailing state.
  for (int j = 125; j <= 129; ++j) EXPECT_EQ(c[2]->start[j], equal[j]);
  for (int off : {0, 31, 62, 93}) {
    double sum = 0.0;
    for (int i = 1; i <= 31; ++i) sum += c[2]->start[off + i] / 0.8 - equal[off + i];
    EXPECT_NEAR(sum, 0.0, 1e-12) << off;
    for (int i = 1; i <= 28; ++i) {
      const FlowVector& v = c[2]->start;
      EXPECT_NEAR(v[off + i + 3] - 3 * v[off + i + 2] + 3 * v[off + i + 1] - v[off + i], 0.0, 1e-12) << off << " " << i;
    }
  }

  // A parabola solution with fewer spikes is kept.
  ScriptedModel f;
  f.control.flow_solve_count = 2;
  f.best.x = f.solution(0);
  const FlowVector fewer = f.solution(1, 0.02);
  f.script = {converged(f.solution(3)), failed(), failed(), converged(fewer)};
  EXPECT_EQ(solve_coupled_flow(f, f.blocks(), ispike), CoupledFlowStatus::ok);
  EXPECT_EQ(f.flow.x, fewer);
  EXPECT_EQ(ispike, 1);
}

// Smoothing: a solution within 0.2 j_ref of its cubic fits, with equal head
// strips, is left as it is; a value further off is replaced by the fit, the
// mainsail head strips take strip 3, headsail strips below the fitted ones
// shrink by 0.8 when above j_ref; the smoother result is kept.
TEST(CoupledSolve, SmoothingReplacesOutliersAndKeepsTheSmootherResult) {
  ScriptedModel m;
  m.control.flow_solve_count = 2;
  m.best.x = m.solution(0);
  FlowVector sol = m.solution(0);
  for (int off : {0, 62}) sol[off + 1] = sol[off + 2] = sol[off + 3];
  m.script = {converged(sol), {true, {}, true}};
  int ispike = -1;
  EXPECT_EQ(solve_coupled_flow(m, m.blocks(), ispike), CoupledFlowStatus::ok);
  EXPECT_EQ(m.coupled()[1]->start, sol);
  EXPECT_EQ(m.flow.x, sol);

  ScriptedModel s;
  s.control.flow_solve_count = 2;
  s.rebuild_strip_count = 25;
  s.best.x = s.solution(0);
  FlowVector rough = s.solution(0);
  // Two waves along the mainsail: gentle enough for the spike repair, too
  // many for a cubic.
  for (int i = 1; i <= 31; ++i) rough[i] += 0.5 * std::sin(2.0 * 3.141592653589793 * i / 14.0);
  // The headsail down to its clew at 25 reaching 3.6, below it the repair's
  // own ramp to zero (so the repair changes nothing).
  for (int i = 1; i <= 25; ++i) rough[31 + i] = 3.6 - 0.1 * (s.stations.jib_z(i) - s.stations.jib_z(25));
  for (int j = 26; j <= 31; ++j) rough[31 + j] = rough[31 + j - 1] - rough[31 + 25] / 6;
  s.script = {converged(rough), {true, {}, true}};
  EXPECT_EQ(solve_coupled_flow(s, s.blocks(), ispike), CoupledFlowStatus::ok);
  EXPECT_EQ(s.kinds(), "RCC");
  const FlowVector& t = s.coupled()[1]->start;
  int replaced = 0;
  for (int i = 4; i <= 31; ++i) {
    if (t[i] == rough[i]) continue;
    ++replaced;
    const double line = smooth_value(s.stations, 0, i);
    EXPECT_LT(std::fabs(t[i] - line), std::fabs(rough[i] - line)) << i;
  }
  EXPECT_GE(replaced, 4);
  EXPECT_EQ(t[1], t[3]);
  EXPECT_EQ(t[2], t[3]);
  EXPECT_EQ(t[63], t[65]);
  EXPECT_EQ(t[64], t[65]);
  for (int j = 1; j <= 31; ++j) {
    const double v = rough[31 + j];
    EXPECT_EQ(t[31 + j], j > 25 && std::fabs(v) > 1.0 ? 0.8 * v : v) << j;
  }
  EXPECT_EQ(s.flow.x, t);
  EXPECT_EQ(ispike, 0);
}

TEST(CoupledSolve, AllocatesNothing) {
  ScriptedModel m;
  m.control.flow_solve_count = 3;
  m.best.x = m.solution(0);
  m.script = {converged(m.solution(5))};
  int ispike = 0;
  const long before = testing::heap_allocations();
  (void)solve_coupled_flow(m, m.blocks(), ispike);
  EXPECT_EQ(testing::heap_allocations(), before);
}

}  // namespace
}  // namespace brevanto
