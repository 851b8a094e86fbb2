// Quasi-Newton solvers of Broyden's type for the sails' square nonlinear
// systems F(x) = 0:
//   solve_coupled_system     129 unknowns: the four 31-value induced-velocity
//                            distributions, then heel/0.4, leeway/0.07,
//                            speed/3.0, sinkage/0.08, trim/0.01, the last
//                            five kept inside a box;
//   solve_strip_flow_system  124 unknowns: the induced velocities alone.
//
// The model Jacobian is held as J = Q*R.  It starts as a forward-difference
// Jacobian, is refreshed after every accepted step by Broyden's rank-one
// update of the factors (plane rotations, O(n^2)), and is taken afresh only
// when a line search gets stuck.  Each Newton step is globalised by a
// backtracking line search on f = 0.5*sum F_i^2 whose step length is capped
// at stpmx*max(|x_start|_2, n).
//
// The residual is any callable residual(const double* x, double* r) writing
// the n residuals of the trial vector x (0-based pointers, x[0] is variable
// 1).  It reports no failure of its own: a failed force evaluation is
// expected to return large residuals (10.0 everywhere), which the line search
// backtracks from.  All working storage is the caller's BroydenWorkspace, so
// an iteration allocates nothing.
//
// Returns converged (0) or failed (-1):
//  - converged: the last residual evaluated was below tol_F (1e-7 coupled,
//    2e-7 strip flow), or a minimum of f was met with every |F_i| below 1e-6
//    (2e-6); x is the point of that residual.
//  - failed: x is the last accepted point (the start if none was accepted)
//    after a singular fresh Jacobian, an exactly zero diagonal after an
//    update, a line search that fails right after a fresh Jacobian, a step
//    that has become negligible, a minimum of f that is not a zero of F, or
//    200 iterations.
// The residual's side effects belong to the last vector evaluated, which is
// x unless the call ended failed after a line search that did not accept its
// point; a caller that needs them at x evaluates the residual at x again.
//
// Coupled box (variables 125..129): heel 0.01..heel_bound, leeway 0.01..3.5,
// speed 0.04..speed_bound, |sinkage| <= sinkage_bound, |trim| <= 6.0.  A
// starting point outside the box is first projected into it; every
// line-search trial point then lies inside it (within 1e-10): the step is
// shortened once to the largest feasible fraction, and the line search is
// refused when that fraction is below 1e-6.
#pragma once

#include <array>
#include <cmath>

#include "numerics/qr_update.hpp"
#include "state/flow_state.hpp"

namespace brevanto {

enum class [[nodiscard]] SolveStatus : int {
  converged = 0,
  failed = -1,
};

inline constexpr int kCoupledUnknowns = kFlowVariables;
inline constexpr int kStripFlowUnknowns = kInducedVelocityVariables;

// Bounds of the coupled solve's sailing-state variables that vary by case.
struct SailingStateBox {
  double heel_bound = 2.0;     // upper bound of heel/0.4
  double speed_bound = 0.0;    // upper bound of speed/3.0
  double sinkage_bound = 0.0;  // bound of |sinkage/0.08|
};

// Working storage of one solve of N unknowns (about 2*N*N doubles; keep it
// with the caller's run data or on the stack of the calling routine).
template <int N>
struct BroydenWorkspace {
  std::array<double, static_cast<std::size_t>(N) * N> r;   // R, column-major
  std::array<double, static_cast<std::size_t>(N) * N> qt;  // Q^T
  std::array<double, N> c, d;                              // reflection factors, diagonal of R
  std::array<double, N> f, f_old, x_old, g, p, s, t, w, fj;
};

// Sum of squares of v[0..n-1] in two partial sums: the components whose
// magnitude exceeds 100*min(|v_2|, |v_16|, |v_31|) and the rest, added at the
// end (for n < 31 one plain sum).
double sum_squares_split(const double* v, int n);

namespace detail {

struct BroydenConstants {
  double tol_f;            // max |F_i| below which the point is a solution
  double fd_relative;      // forward-difference step h = fd_relative*|x_j| ...
  double fd_smallest;      // ... replaced by fd_replacement when below this
  double fd_replacement;
  double update_drop;      // Broyden update drops w_i below this*(|F_i| + |F_old,i|)
  double success_limit;    // max |F_i| accepted at a minimum of f
  bool sticky_nondescent;  // one non-descent direction fails every later line search
};

// The two solvers' settings.
inline constexpr BroydenConstants kCoupledConstants{1e-7, 1e-6, 1e-12, 1e-6, 1e-12, 1e-6, false};
inline constexpr BroydenConstants kStripFlowConstants{2e-7, 1e-5, 1e-10, 1e-5, 1e-10, 2e-6, true};

inline constexpr int kMaxIterations = 200;
inline constexpr double kGradientDenominator = 62.0;

inline double max_abs(const double* v, int n) {
  double m = 0.0;
  for (int i = 0; i < n; ++i) m = std::fmax(m, std::fabs(v[i]));
  return m;
}

// Whether x is taken as a minimum of f = 0.5*sum F_i^2 after a failed line
// search: the relative gradient max_i |g_i|*max(|x_i|, 1)/max(f, 62) is
// below 1e-8.
inline bool at_minimum_of_f(const double* g, const double* x, double f, int n) {
  double test = 0.0;
  const double denominator = std::fmax(f, kGradientDenominator);
  for (int i = 0; i < n; ++i) test = std::fmax(test, std::fabs(g[i]) * std::fmax(std::fabs(x[i]), 1.0) / denominator);
  return test < 1e-8;
}

// Whether an accepted step from x_old to x is negligible: no component
// changed by 1e-10 of max(|x_i|, 1).
inline bool step_is_negligible(const double* x, const double* x_old, int n) {
  double change = 0.0;
  for (int i = 0; i < n; ++i) change = std::fmax(change, std::fabs(x[i] - x_old[i]) / std::fmax(std::fabs(x[i]), 1.0));
  return change < 1e-10;
}

// Lower and upper bound of coupled variable k (0-based, heel at
// kInducedVelocityVariables up to trim at kFlowVariables - 1).
inline void box_bounds(const SailingStateBox& box, int k, double& lo, double& hi) {
  switch (k - kInducedVelocityVariables) {
    case 0: lo = 0.01; hi = box.heel_bound; return;
    case 1: lo = 0.01; hi = 3.5; return;
    case 2: lo = 0.04; hi = box.speed_bound; return;
    case 3: lo = -box.sinkage_bound; hi = box.sinkage_bound; return;
    default: lo = -6.0; hi = 6.0; return;
  }
}

enum class LineOutcome { accepted, gave_up, refused };

// Backtracking line search from x_old (ws.x_old, f_old) along ws.p with the
// gradient ws.g.  On accepted x, ws.f and f hold the new point; on gave_up x
// = x_old and ws.f, f hold the last trial point, lambda its step factor; on
// refused nothing was evaluated.
template <int N, class Residual>
LineOutcome search_line(double* x, double f_old, double& f, double& lambda, double max_step,
                        const SailingStateBox* box, bool& nondescent, Residual& residual,
                        BroydenWorkspace<N>& ws) {
  double* p = ws.p.data();
  const double* x_old = ws.x_old.data();
  double norm = 0.0;
  for (int i = 0; i < N; ++i) norm += p[i] * p[i];
  norm = std::sqrt(norm);
  if (norm > max_step) {
    for (int i = 0; i < N; ++i) p[i] *= max_step / norm;
  }
  if (box != nullptr) {
    // Largest fraction of the step that keeps the sailing state in the box,
    // found in one pass; x_old is inside, so each fraction lies in [0, 1].
    double fraction = 1.0;
    for (int k = kInducedVelocityVariables; k < N; ++k) {
      double lo = 0.0, hi = 0.0;
      box_bounds(*box, k, lo, hi);
      const double v = x_old[k] + p[k];
      if (p[k] < 0.0 && v - lo < -1e-10) fraction = std::fmin(fraction, std::fmax(0.0, (lo - x_old[k]) / p[k]));
      if (p[k] > 0.0 && v - hi > 1e-10) fraction = std::fmin(fraction, std::fmax(0.0, (hi - x_old[k]) / p[k]));
    }
    if (fraction < 1e-6) return LineOutcome::refused;
    if (fraction < 1.0) {
      for (int i = 0; i < N; ++i) p[i] *= fraction;
    }
  }
  double slope = 0.0;
  for (int i = 0; i < N; ++i) slope += ws.g[i] * p[i];
  if (slope >= 0.0) {
    nondescent = true;
    return LineOutcome::refused;
  }
  double relative = 0.0;
  for (int i = 0; i < N; ++i) relative = std::fmax(relative, std::fabs(p[i]) / std::fmax(std::fabs(x_old[i]), 1.0));
  const double lambda_min = 1e-10 / relative;  // relative > 0: slope < 0 needs p != 0
  lambda = 1.0;
  double lambda2 = 0.0;
  double f2 = 0.0;
  for (;;) {
    for (int i = 0; i < N; ++i) x[i] = x_old[i] + lambda * p[i];
    residual(static_cast<const double*>(x), ws.f.data());
    f = 0.5 * sum_squares_split(ws.f.data(), N);
    if (lambda < lambda_min) {
      for (int i = 0; i < N; ++i) x[i] = x_old[i];
      return LineOutcome::gave_up;
    }
    if (f <= f_old + 1e-6 * lambda * slope) return LineOutcome::accepted;
    double next = 0.0;
    if (lambda == 1.0) {
      next = -slope / (2.0 * (f - f_old - slope));
    } else {
      const double r1 = f - f_old - lambda * slope;
      const double r2 = f2 - f_old - lambda2 * slope;
      const double a = (r1 / (lambda * lambda) - r2 / (lambda2 * lambda2)) / (lambda - lambda2);
      const double b = (-lambda2 * r1 / (lambda * lambda) + lambda * r2 / (lambda2 * lambda2)) / (lambda - lambda2);
      if (a == 0.0) {
        next = (b == 0.0) ? 0.5 * lambda : -slope / (2.0 * b);
      } else {
        const double disc = b * b - 3.0 * a * slope;
        if (disc < 0.0) {
          next = 0.5 * lambda;
        } else if (b <= 0.0) {
          next = (-b + std::sqrt(disc)) / (3.0 * a);
        } else {
          next = -slope / (b + std::sqrt(disc));
        }
      }
      next = std::fmin(next, 0.5 * lambda);
    }
    lambda2 = lambda;
    f2 = f;
    lambda = std::fmax(next, 0.1 * lambda);
  }
}

// Broyden's update J + w*s^T/(s.s) with s = x - x_old and w = F - F_old -
// J*s, carried out on the factors (t = R*s, Q*t = J*s).  Returns false when
// the updated R has an exactly zero diagonal element.
template <int N>
bool update_factors(const double* x, const BroydenConstants& k, BroydenWorkspace<N>& ws) {
  double* r = ws.r.data();
  double* qt = ws.qt.data();
  const double* F = ws.f.data();
  const double* F_old = ws.f_old.data();
  double* s = ws.s.data();
  double* t = ws.t.data();
  double* w = ws.w.data();
  for (int i = 0; i < N; ++i) s[i] = x[i] - ws.x_old[i];
  for (int i = 1; i <= N; ++i) {
    double sum = 0.0;
    for (int j = i; j <= N; ++j) sum += matrix_at(r, N, i, j) * s[j - 1];
    t[i - 1] = sum;
  }
  bool any = false;
  for (int i = 1; i <= N; ++i) {
    double qt_i = 0.0;  // (Q*t)_i = sum_j Q^T(j, i)*t_j
    for (int j = 1; j <= N; ++j) qt_i += matrix_at(qt, N, j, i) * t[j - 1];
    double wi = F[i - 1] - F_old[i - 1] - qt_i;
    if (std::fabs(wi) < k.update_drop * (std::fabs(F[i - 1]) + std::fabs(F_old[i - 1]))) wi = 0.0;
    w[i - 1] = wi;
    any = any || wi != 0.0;
  }
  if (!any) return true;  // the model already predicts the change: keep the factors
  for (int i = 1; i <= N; ++i) {
    double sum = 0.0;
    for (int j = 1; j <= N; ++j) sum += matrix_at(qt, N, i, j) * w[j - 1];
    t[i - 1] = sum;
  }
  const double ss = sum_squares_split(s, N);
  for (int i = 0; i < N; ++i) s[i] /= ss;
  update_qr_givens(r, qt, t, s, N);
  for (int i = 1; i <= N; ++i) {
    if (matrix_at(r, N, i, i) == 0.0) return false;
  }
  for (int i = 1; i <= N; ++i) ws.d[i - 1] = matrix_at(r, N, i, i);
  return true;
}

// Newton step of the model from x with residual ws.f: u = Q^T F, gradient
// g = R^T u, step p = -R^-1 u; x and F are saved as x_old and F_old.
template <int N>
void newton_step(const double* x, BroydenWorkspace<N>& ws) {
  const double* r = ws.r.data();
  const double* qt = ws.qt.data();
  double* u = ws.w.data();
  for (int i = 1; i <= N; ++i) {
    double sum = 0.0;
    for (int j = 1; j <= N; ++j) sum += matrix_at(qt, N, i, j) * ws.f[j - 1];
    u[i - 1] = sum;
  }
  for (int i = 1; i <= N; ++i) {
    double sum = 0.0;
    for (int j = 1; j <= i; ++j) sum += matrix_at(r, N, j, i) * u[j - 1];
    ws.g[i - 1] = sum;
  }
  for (int i = 0; i < N; ++i) {
    ws.x_old[i] = x[i];
    ws.f_old[i] = ws.f[i];
    ws.p[i] = -u[i];
  }
  solve_upper_triangular(r, ws.d.data(), ws.p.data(), N);
}

template <int N, class Residual>
SolveStatus broyden_solve(double* x, double stpmx, const BroydenConstants& k, const SailingStateBox* box,
                          Residual& residual, BroydenWorkspace<N>& ws) {
  double* r = ws.r.data();
  double* qt = ws.qt.data();
  double* F = ws.f.data();
  double* F_old = ws.f_old.data();
  double* x_old = ws.x_old.data();

  if (box != nullptr) {
    for (int j = kInducedVelocityVariables; j < N; ++j) {
      double lo = 0.0, hi = 0.0;
      box_bounds(*box, j, lo, hi);
      x[j] = std::fmin(std::fmax(x[j], lo), hi);
    }
  }
  residual(static_cast<const double*>(x), F);
  double f = 0.5 * sum_squares_split(F, N);
  if (max_abs(F, N) < k.tol_f) return SolveStatus::converged;

  double norm_x = 0.0;
  for (int i = 0; i < N; ++i) norm_x += x[i] * x[i];
  const double max_step = stpmx * std::fmax(std::sqrt(norm_x), static_cast<double>(N));
  bool restart = true;
  bool nondescent = false;

  for (int iteration = 1; iteration <= kMaxIterations; ++iteration) {
    if (restart) {
      // Forward-difference Jacobian against the residual of the current
      // (accepted) point.
      for (int j = 0; j < N; ++j) {
        const double temp = x[j];
        double h = k.fd_relative * std::fabs(temp);
        if (h < k.fd_smallest) h = k.fd_replacement;
        x[j] = temp + h;
        h = x[j] - temp;
        residual(static_cast<const double*>(x), ws.fj.data());
        x[j] = temp;
        double* column = r + static_cast<long>(j) * N;
        for (int i = 0; i < N; ++i) column[i] = (ws.fj[i] - F[i]) / h;
      }
      if (factor_qr_householder(r, ws.c.data(), ws.d.data(), N) == QrStatus::singular) return SolveStatus::failed;
      form_qr_factors(r, ws.c.data(), ws.d.data(), qt, N);
    } else if (!update_factors<N>(x, k, ws)) {
      return SolveStatus::failed;
    }
    newton_step<N>(x, ws);
    const double f_old = f;

    double lambda = 1.0;
    const LineOutcome outcome = search_line<N>(x, f_old, f, lambda, max_step, box, nondescent, residual, ws);
    bool failure = outcome != LineOutcome::accepted;
    if (k.sticky_nondescent && nondescent) failure = true;

    if (outcome != LineOutcome::refused && !(k.sticky_nondescent && nondescent) && max_abs(F, N) < k.tol_f) {
      if (outcome == LineOutcome::gave_up) {
        // The trial point itself solves the system: return it, so that x
        // and the residual's side effects agree.
        for (int i = 0; i < N; ++i) x[i] = x_old[i] + lambda * ws.p[i];
      }
      return SolveStatus::converged;
    }
    if (outcome == LineOutcome::gave_up) {
      // Go on from the last accepted point with its own residual: a failed
      // trial evaluation (10.0 everywhere) must not enter a fresh Jacobian.
      for (int i = 0; i < N; ++i) F[i] = F_old[i];
      f = f_old;
    }

    if (!failure) {
      restart = false;
      if (step_is_negligible(x, x_old, N)) return SolveStatus::failed;
    } else {
      if (restart) return SolveStatus::failed;
      if (at_minimum_of_f(ws.g.data(), x, f, N)) {
        return max_abs(F, N) < k.success_limit ? SolveStatus::converged : SolveStatus::failed;
      }
      restart = true;
    }
  }
  return SolveStatus::failed;
}

}  // namespace detail

// Solves the 129 coupled equations; x holds FlowState's 129 variables in
// order.  The residual callable is the coupled residual; stpmx is 10.0, 1.0
// or 100.0 in the coupled solve.
template <class Residual>
SolveStatus solve_coupled_system(double* x, double stpmx, const SailingStateBox& box, Residual&& residual,
                                 BroydenWorkspace<kCoupledUnknowns>& ws) {
  return detail::broyden_solve<kCoupledUnknowns>(x, stpmx, detail::kCoupledConstants, &box, residual, ws);
}

// Solves the 124 strip-flow equations; x holds the four 31-value
// distributions (x[0..30], x[31..61], x[62..92], x[93..123]).  Once a
// non-descent direction has occurred, no later line search of the call
// counts as successful.
template <class Residual>
SolveStatus solve_strip_flow_system(double* x, double stpmx, Residual&& residual,
                                    BroydenWorkspace<kStripFlowUnknowns>& ws) {
  return detail::broyden_solve<kStripFlowUnknowns>(x, stpmx, detail::kStripFlowConstants, nullptr, residual, ws);
}

}  // namespace brevanto
