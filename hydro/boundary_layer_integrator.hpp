// Adaptive extrapolation integrator for the hull's boundary-layer equations.
//
// The boundary-layer march integrates a state vector of 1 to 7 components
// (momentum and energy thicknesses, turbulent shape factor and entrainment,
// the spot integrals of the transition region, or the momentum area of a
// thick stern) over each sub-step with a Bulirsch-Stoer method: modified
// midpoint sequences of 2, 4, 6, ... 18 substeps extrapolated to zero step by
// polynomial (Neville) extrapolation in the squared substep, with Deuflhard's
// control of order and step size.
//
// The right-hand sides are any callable
//     int rhs(double x, const BlVector& y, BlVector& dydx, int mode,
//             double boat_speed, double arc_offset, int count)
// that writes dydx(1..mode) and returns 0 or its own non-zero failure status.
// The integrator passes the number of equations as the mode and hands the
// three context values through untouched.  Components of y above nv are
// carried along unchanged.
//
// integrate_bl_ode integrates y from x1 to x2 (either direction), starting
// with the trial step |h1|, with the error of each step held below eps
// relative to the scale 0.01|y_i| + 1e-30 + |h y_i'|.  It returns
//   ok (0)                   y holds the solution at x2;
//   step_underflow (1)       a step became too small for the arithmetic
//                            (x + h rounds to x; always so on an interval of
//                            zero length);
//   step_below_minimum (2)   the proposed next step fell below h_min;
//   too_many_steps (3)       10000 steps did not reach x2;
//   any other value          the right-hand side's own status (the boundary
//                            layer's 6), passed through at once, also when
//                            it fails inside a step.
// On every failure y keeps the values it had on entry.  n_ok and n_bad count
// the steps taken at the size tried and the steps whose size had to be cut.
//
// State: the integrator keeps its tables and its order control in the
// caller's BulirschStoerState, so it is not re-entrant.  A step (or a new
// call) that starts where the last step ended with the size that step
// proposed goes on with the last optimal column; any other restarts the
// order search.
//
// Argument errors (nv outside 1..7, eps not positive) are faults of the
// calling code and throw FatalError.  Nothing allocates.
#pragma once

#include <cmath>

#include "numerics/index_array.hpp"
#include "state/bulirsch_stoer_state.hpp"

namespace brevanto {

enum class [[nodiscard]] BlOdeStatus : int {
  ok = 0,
  step_underflow = 1,
  step_below_minimum = 2,
  too_many_steps = 3,
};

inline constexpr int kBlMaxEquations = 7;
inline constexpr int kBlMaxSteps = 10000;

// One boundary-layer state vector (or its derivatives), components 1..7.
using BlVector = RangeArray<double, 1, kBlMaxEquations>;

// Throws FatalError unless 1 <= nv <= 7 and eps > 0.
void check_bl_ode_arguments(int nv, double eps);

// Rebuilds the work and alpha tables, k_opt and k_max when eps differs from
// the tolerance they were built for; a rebuild also sets x_new and h_next to
// -1e29, so that the next step restarts its order search.  k_opt runs up
// from 2 and stops at the first column whose extra work is not paid back
// (work(k+1) > work(k) alpha(k-1, k)), at 8 at the latest; k_max = k_opt.
void prepare_bulirsch_stoer_tables(BulirschStoerState& s, double eps);

// True when a step of size h from x cannot be taken in double precision:
// x + h rounds to x, or h is so small (below 1e-140) that the squared
// substeps of the extrapolation would leave the normal range.
bool bl_step_underflows(double x, double h);

// Column i_est (1..9) of the extrapolation of the sequence of midpoint
// estimates y_est, made with squared substep x_est, to zero step: y_out gets
// the extrapolated value, y_err its last correction (the error estimate).
// Column 1 starts a new table in s.extrapolation and s.x_est.
void extrapolate_polynomial(BulirschStoerState& s, int i_est, double x_est, const BlVector& y_est,
                            BlVector& y_out, BlVector& y_err, int nv);

// Verdict on column k of a step after its extrapolation: accept the step, cut
// the step by the factor reduction (already clamped to [1e-5, 0.7]), or go on
// to the next column.  Writes err(k - 1) when k > 1.
struct BlColumnVerdict {
  bool accept = false;
  double reduction = 0.0;  // > 0: cut the step by this factor
};
BlColumnVerdict judge_bulirsch_stoer_column(const BulirschStoerState& s, int k, const BlVector& y_err,
                                            const BlVector& y_scale, int nv, double eps,
                                            RangeArray<double, 1, 8>& err);

// After column k accepted the step of size h: chooses the next optimal
// column and the next step size h_next (also kept in s.h_next); first is
// cleared.  reduced tells whether the step had to be cut.
void accept_bulirsch_stoer_step(BulirschStoerState& s, int k, double h, bool reduced,
                                const RangeArray<double, 1, 8>& err, double& h_next);

// The modified midpoint rule over H in n substeps from (x_start, y) with the
// slope dydx there: h = H/n, z0 = y, z1 = y + h y', z(m+1) = z(m-1) +
// 2h f(x_start + m h, z(m)), y_out = (z(n) + z(n-1) + h f(x_start + H, z(n)))/2.
// Returns the right-hand side's status at its first failure (y_out is then
// unspecified), else ok.
template <class Rhs>
BlOdeStatus step_modified_midpoint(Rhs&& rhs, const BlVector& y, const BlVector& dydx, int nv, double x_start,
                                   double big_h, int n, BlVector& y_out, double boat_speed, double arc_offset,
                                   int count) {
  const double h = big_h / n;
  BlVector z_prev = y;
  BlVector z = y;
  for (int i = 1; i <= nv; ++i) z[i] = y[i] + h * dydx[i];
  BlVector f{};
  for (int m = 1; m <= n - 1; ++m) {
    const int st = rhs(x_start + m * h, z, f, nv, boat_speed, arc_offset, count);
    if (st != 0) return static_cast<BlOdeStatus>(st);
    for (int i = 1; i <= nv; ++i) {
      const double z_next = z_prev[i] + 2.0 * h * f[i];
      z_prev[i] = z[i];
      z[i] = z_next;
    }
  }
  const int st = rhs(x_start + big_h, z, f, nv, boat_speed, arc_offset, count);
  if (st != 0) return static_cast<BlOdeStatus>(st);
  y_out = y;
  for (int i = 1; i <= nv; ++i) y_out[i] = 0.5 * (z[i] + z_prev[i] + h * f[i]);
  return BlOdeStatus::ok;
}

// One controlled step from (x, y) with slope dydx, trying the size h_try.
// On success x and y are advanced by h_did (h_try or less) and h_next is the
// size proposed for the next step.  On failure (step_underflow, or the
// right-hand side's status) x and y are unchanged.
template <class Rhs>
BlOdeStatus step_bulirsch_stoer(Rhs&& rhs, BulirschStoerState& s, BlVector& y, const BlVector& dydx, int nv,
                                double& x, double h_try, double eps, const BlVector& y_scale, double& h_did,
                                double& h_next, double boat_speed, double arc_offset, int count) {
  check_bl_ode_arguments(nv, eps);
  prepare_bulirsch_stoer_tables(s, eps);
  double h = h_try;
  const BlVector y_save = y;
  // Only a step that continues the last one keeps the last optimal column.
  if (h != s.h_next || x != s.x_new) {
    s.first = true;
    s.k_opt = s.k_max;
  }
  bool reduced = false;
  RangeArray<double, 1, 8> err{};
  BlVector y_seq{};
  BlVector y_err{};
  for (;;) {
    double reduction = 0.0;
    for (int k = 1; k <= s.k_max; ++k) {
      s.x_new = x + h;
      if (bl_step_underflows(x, h)) {
        y = y_save;
        return BlOdeStatus::step_underflow;
      }
      const int n_k = s.step_sequence[k];
      const BlOdeStatus st =
          step_modified_midpoint(rhs, y_save, dydx, nv, x, h, n_k, y_seq, boat_speed, arc_offset, count);
      if (st != BlOdeStatus::ok) {
        y = y_save;
        return st;
      }
      const double h_sub = h / n_k;
      extrapolate_polynomial(s, k, h_sub * h_sub, y_seq, y, y_err, nv);
      const BlColumnVerdict verdict = judge_bulirsch_stoer_column(s, k, y_err, y_scale, nv, eps, err);
      if (verdict.accept) {
        x = s.x_new;
        h_did = h;
        accept_bulirsch_stoer_step(s, k, h, reduced, err, h_next);
        return BlOdeStatus::ok;
      }
      if (verdict.reduction > 0.0) {
        reduction = verdict.reduction;
        break;
      }
    }
    // The last column always decides, so a reduction is set here.
    h *= reduction;
    reduced = true;
  }
}

// Integrates y from x1 to x2; see the contract at the top of this file.
template <class Rhs>
BlOdeStatus integrate_bl_ode(Rhs&& rhs, BulirschStoerState& s, BlVector& y_io, int nv, double x1, double x2,
                             double eps, double h1, double h_min, int& n_ok, int& n_bad, double boat_speed,
                             double arc_offset, int count) {
  check_bl_ode_arguments(nv, eps);
  n_ok = 0;
  n_bad = 0;
  double x = x1;
  double h = (x2 - x1 >= 0.0) ? std::fabs(h1) : -std::fabs(h1);
  BlVector y = y_io;
  BlVector dydx{};
  BlVector y_scale;
  y_scale.fill(1.0);
  for (int step = 1; step <= kBlMaxSteps; ++step) {
    const int rhs_status = rhs(x, y, dydx, nv, boat_speed, arc_offset, count);
    if (rhs_status != 0) return static_cast<BlOdeStatus>(rhs_status);
    for (int i = 1; i <= nv; ++i) y_scale[i] = 0.01 * std::fabs(y[i]) + 1e-30 + std::fabs(h * dydx[i]);
    // Do not step past the end of the interval.
    if ((x + h - x2) * (x + h - x1) > 0.0) h = x2 - x;
    double h_did = 0.0;
    double h_next = 0.0;
    const BlOdeStatus st =
        step_bulirsch_stoer(rhs, s, y, dydx, nv, x, h, eps, y_scale, h_did, h_next, boat_speed, arc_offset, count);
    if (st != BlOdeStatus::ok) return st;
    if (h_did == h) {
      ++n_ok;
    } else {
      ++n_bad;
    }
    if ((x - x2) * (x2 - x1) >= 0.0) {
      y_io = y;
      return BlOdeStatus::ok;
    }
    if (std::fabs(h_next) < h_min) return BlOdeStatus::step_below_minimum;
    h = h_next;
  }
  return BlOdeStatus::too_many_steps;
}

}  // namespace brevanto
