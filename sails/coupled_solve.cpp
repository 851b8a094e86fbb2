#include "sails/coupled_solve.hpp"

#include <cmath>

#include "numerics/least_squares.hpp"

namespace brevanto {

namespace {

// Chord fraction of the trailing legs' sail ends for the first strip solve.
constexpr double kStripSolveChordFraction = 0.58;
// More spikes than this left after the spike stage: no solution.
constexpr int kMostSpikesSolved = 20;

bool solved(SolveStatus s) { return s == SolveStatus::converged; }

// A starting guess of the four working distributions from the onsets of the
// last sail build: Wi-main = wm Wm, Wi-jib = wj Wj + (vj + vj_cos cos(i
// pi/32)) Vj, Ui-main = um Wm, Ui-jib = uj Vj.
struct Guess {
  double wm;
  double wj;
  double vj;
  double vj_cos;
  double um;
  double uj;
};

constexpr Guess kFirstGuess{0.4, 2.0, -0.3, 0.0, 0.05, 0.15};
constexpr Guess kGuessR1{0.4, 0.3, 0.0, 0.0, 0.15, 0.05};
constexpr Guess kGuessR3{0.7, 0.6, 0.0, 0.0, 0.5, 0.1};
constexpr Guess kGuessR4{0.8, 0.0, 0.0, -0.3, 0.3, 0.1};
constexpr Guess kGuessR5{0.8, 0.6, 0.0, 0.0, 0.3, 0.1};

class Driver {
 public:
  Driver(CoupledFlowModel& model, const CoupledFlowBlocks& b) : m_(model), b_(b) {}

  CoupledFlowStatus run(int& ispike);

 private:
  CoupledFlowModel& m_;
  const CoupledFlowBlocks& b_;

  FlowVector& x() { return b_.flow.x; }

  void write_guess(const Guess& g) {
    const SailStripCoefs& c = b_.coefs;
    const StripArray& vj = b_.jib.jib_wind_speed;
    WorkInducedVelocity& w = b_.induced;
    for (int i = 1; i <= kSailStrips; ++i) {
      w.wi_main(i) = g.wm * c.main_onset_w(i);
      w.wi_jib(i) = g.wj * c.jib_onset_w(i) + (g.vj + g.vj_cos * b_.trig.station_cos(i)) * vj(i);
      w.ui_main(i) = g.um * c.main_onset_w(i);
      w.ui_jib(i) = g.uj * vj(i);
    }
  }

  int repair(const FlowVector& v, InducedVector& r) const {
    return repair_spikes(v, r, b_.wind.j_ref, b_.wind.jib_shadow_station, b_.control.strip_count);
  }

  // FlowState's sailing state := the best state's.
  void restore_state() {
    for (int k = kHeelVariable; k <= kTrimVariable; ++k) x()[k] = b_.best.x[k];
  }

  // A trial vector: distributions r times a factor, the sailing state of
  // the current FlowState.
  FlowVector trial(const InducedVector& r, double factor) {
    FlowVector t = x();
    for (int i = 1; i <= kInducedVelocityVariables; ++i) t[i] = factor * r[i];
    return t;
  }

  bool first_strip_solve();
  bool solve_from_best(int& ispike);
  bool guess_stage(const Guess& g, double step);
  bool restart_cascade(int& ispike);
  bool spike_stage(int& ispike);
  void smooth(int& ispike);
  double cubic_fits(const FlowVector& v, InducedVector& fit);
};

// The sails alone at the starting state; on success the repaired
// distributions become the best state's.
bool Driver::first_strip_solve() {
  if (!m_.build_for_strip_solve()) return false;
  write_guess(kFirstGuess);
  m_.sweep();
  if (!solved(m_.solve_strip_flow(10.0))) return false;
  b_.control.flow_solve_count = 2;
  InducedVector r;
  (void)repair(x(), r);
  for (int i = 1; i <= kInducedVelocityVariables; ++i) b_.best.x[i] = r[i];
  return true;
}

// A1..A3: from the best state, from 0.9 of it, from the repair of what that
// left.
bool Driver::solve_from_best(int& ispike) {
  x() = b_.best.x;
  if (m_.rebuild_sail_geometry() && solved(m_.solve_coupled(x(), 10.0))) return true;
  x() = b_.best.x;
  for (int i = 1; i <= kInducedVelocityVariables; ++i) x()[i] *= 0.9;
  if (solved(m_.solve_coupled(x(), 10.0))) return true;
  InducedVector r;
  ispike = repair(x(), r);
  for (int i = 1; i <= kInducedVelocityVariables; ++i) x()[i] = r[i];
  restore_state();
  return solved(m_.solve_coupled(x(), 10.0));
}

// A restart from a guess: state restored, sails rebuilt, guess, one sweep.
bool Driver::guess_stage(const Guess& g, double step) {
  restore_state();
  if (!m_.rebuild_sail_geometry()) return false;
  write_guess(g);
  m_.sweep();
  return solved(m_.solve_coupled(x(), step));
}

bool Driver::restart_cascade(int& ispike) {
  InducedVector r;
  if (guess_stage(kGuessR1, 10.0)) return true;

  restore_state();
  if (m_.rebuild_sail_geometry()) {
    m_.induced_from_starting_shapes();
    m_.sweep();
    for (int i = 1; i <= kInducedVelocityVariables; ++i) x()[i] *= 0.8;
    if (solved(m_.solve_coupled(x(), 10.0))) return true;
  }
  ispike = repair(x(), r);  // R2b
  for (int i = 1; i <= kInducedVelocityVariables; ++i) x()[i] = r[i];
  restore_state();
  if (solved(m_.solve_coupled(x(), 1.0))) return true;

  if (guess_stage(kGuessR3, 10.0)) return true;
  if (guess_stage(kGuessR4, 10.0)) return true;
  ispike = repair(x(), r);  // R4b
  for (int i = 1; i <= kInducedVelocityVariables; ++i) x()[i] = r[i];
  restore_state();
  if (solved(m_.solve_coupled(x(), 10.0))) return true;
  return guess_stage(kGuessR5, 100.0);
}

// Repeated solves from repaired and refitted distributions, each kept only
// when it does not add spikes; false when more than 20 remain.
bool Driver::spike_stage(int& n) {
  InducedVector r, s, r1;
  n = repair(x(), r);
  if (n <= 0 && x()[kWiJibOffset + kSailStrips] == r[kWiJibOffset + kSailStrips]) return true;

  bool improved = false;
  s = r;
  FlowVector t = trial(r, 1.0);
  bool ok = solved(m_.solve_coupled(t, 10.0));
  if (!ok) {
    t = trial(s, 0.8);
    ok = solved(m_.solve_coupled(t, 100.0));
  }
  if (ok) {
    const int n1 = repair(t, r1);
    if (n1 <= n) {
      x() = t;
      n = n1;
      s = r1;
      improved = true;
    }
  }
  if (n <= 0) return true;

  // Parabola refit of the four distributions of the current solution.
  for (int offset : {kWiMainOffset, kWiJibOffset, kUiMainOffset, kUiJibOffset}) {
    StripArray y;
    for (int i = 1; i <= kSailStrips; ++i) y(i) = x()[offset + i];
    const Parabola p = fit_parabola_31(y);
    for (int i = 1; i <= kSailStrips; ++i) {
      const double st = b_.stations.station_number(i);
      r[offset + i] = (p.a * st + p.b) * st + p.c;
    }
  }
  t = trial(r, 0.8);
  if (solved(m_.solve_coupled(t, 10.0))) {
    const int n1 = repair(t, r1);
    if (n1 < n) {
      x() = t;
      n = n1;
      s = r1;
      improved = true;
    }
    if (n1 <= 0) return true;
    t = trial(r1, 1.0);
    if (solved(m_.solve_coupled(t, 10.0))) {
      InducedVector r2;
      const int n2 = repair(t, r2);
      if (n2 < n) {
        x() = t;
        n = n2;
        s = r2;
        improved = true;
      }
      if (n2 <= 0) return true;
    }
  }

  if (improved) {
    t = trial(s, 1.0);
    ok = solved(m_.solve_coupled(t, 10.0));
    if (!ok) {
      t = trial(s, 0.8);
      ok = solved(m_.solve_coupled(t, 100.0));
    }
    if (ok) {
      const int n1 = repair(t, r1);
      if (n1 < n) {
        x() = t;
        n = n1;
      }
    }
  }
  return n <= kMostSpikesSolved;
}

// Cubic fits of the four distributions of v: mainsail strips 3..31 over
// their heights, headsail strips 1..strip_count; fit holds the fitted
// values there and 0.8 v elsewhere.  Returns the sum of the four spreads.
double Driver::cubic_fits(const FlowVector& v, InducedVector& fit) {
  for (int i = 1; i <= kInducedVelocityVariables; ++i) fit[i] = 0.8 * v[i];
  const int nj = b_.control.strip_count;
  const SailStations& st = b_.stations;
  double spread = 0.0;
  for (int offset : {kWiMainOffset, kUiMainOffset}) {
    double s = 0.0;
    smooth_by_polynomial_fit(3, kSailStrips - 2, &st.main_z(3), &v[offset + 3], &fit[offset + 3], s);
    spread += s;
  }
  for (int offset : {kWiJibOffset, kUiJibOffset}) {
    double s = 0.0;
    smooth_by_polynomial_fit(3, nj, &st.jib_z(1), &v[offset + 1], &fit[offset + 1], s);
    spread += s;
  }
  return spread;
}

void Driver::smooth(int& ispike) {
  InducedVector fit;
  const double s_old = cubic_fits(x(), fit);
  FlowVector t = x();
  const double limit = 0.2 * b_.wind.j_ref;
  for (int i = 1; i <= kInducedVelocityVariables; ++i) {
    if (std::fabs(x()[i] - fit[i]) > limit) t[i] = fit[i];
  }
  t[kWiMainOffset + 1] = t[kWiMainOffset + 2] = t[kWiMainOffset + 3];
  t[kUiMainOffset + 1] = t[kUiMainOffset + 2] = t[kUiMainOffset + 3];
  if (!solved(m_.solve_coupled(t, 1.0))) return;
  const double s_new = cubic_fits(t, fit);
  InducedVector r;
  const int c = repair(t, r);
  if ((s_new < s_old && c <= ispike) || (s_new >= s_old && c < ispike)) {
    x() = t;
    ispike = c;
  }
}

CoupledFlowStatus Driver::run(int& ispike) {
  FlowControl& control = b_.control;
  control.flow_solve_count += 1;
  control.strip_count = kSailStrips;

  bool ok = false;
  if (control.flow_solve_count == 1) {
    if (first_strip_solve()) ok = solve_from_best(ispike);
  } else {
    ok = solve_from_best(ispike);
  }
  if (!ok && !restart_cascade(ispike)) return CoupledFlowStatus::no_solution;
  if (!spike_stage(ispike)) return CoupledFlowStatus::no_solution;
  smooth(ispike);
  return CoupledFlowStatus::ok;
}

}  // namespace

CoupledFlowStatus solve_coupled_flow(CoupledFlowModel& model, const CoupledFlowBlocks& blocks, int& ispike) {
  Driver driver(model, blocks);
  return driver.run(ispike);
}

}  // namespace brevanto
