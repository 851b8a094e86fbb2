#include "hydro/boundary_layer_integrator.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "textio/fatal_error.hpp"

namespace brevanto {

namespace {
constexpr int kColumns = 8;          // largest column of the extrapolation
constexpr double kSafety1 = 0.25;    // tolerance share of the order control
constexpr double kSafety2 = 0.7;     // safety factor of a step cut
constexpr double kMaxCut = 1e-5;     // smallest factor a step is cut by
constexpr double kMinCut = 0.7;      // largest factor a step is cut by
constexpr double kErrorFloor = 1e-30;
constexpr double kScaleFloor = 0.1;  // a step grows at most tenfold
constexpr double kTinyStep = 1e-140;  // (h/18)^2 and its reciprocal stay in range above this
}  // namespace

void check_bl_ode_arguments(int nv, double eps) {
  if (nv < 1 || nv > kBlMaxEquations || !(eps > 0.0)) {
    char why[120];
    std::snprintf(why, sizeof why, "boundary-layer integrator called with %d equations and tolerance %g", nv, eps);
    throw FatalError::input_abort(why);  // a program defect: the message is printed as the run ends
  }
}

void prepare_bulirsch_stoer_tables(BulirschStoerState& s, double eps) {
  if (eps == s.eps_old) return;
  s.h_next = -1e29;
  s.x_new = -1e29;
  const double eps1 = kSafety1 * eps;
  s.work[1] = s.step_sequence[1] + 1;
  for (int k = 1; k <= kColumns; ++k) s.work[k + 1] = s.work[k] + s.step_sequence[k + 1];
  for (int q = 2; q <= kColumns; ++q) {
    for (int k = 1; k <= q - 1; ++k) {
      s.alpha(k, q) =
          std::pow(eps1, (s.work[k + 1] - s.work[q + 1]) / ((s.work[q + 1] - s.work[1] + 1.0) * (2 * k + 1)));
    }
  }
  s.eps_old = eps;
  int k_opt = 2;
  while (k_opt < kColumns && !(s.work[k_opt + 1] > s.work[k_opt] * s.alpha(k_opt - 1, k_opt))) ++k_opt;
  s.k_opt = k_opt;
  s.k_max = k_opt;
}

bool bl_step_underflows(double x, double h) { return x + h == x || std::fabs(h) < kTinyStep; }

void extrapolate_polynomial(BulirschStoerState& s, int i_est, double x_est, const BlVector& y_est,
                            BlVector& y_out, BlVector& y_err, int nv) {
  s.x_est[i_est] = x_est;
  for (int j = 1; j <= nv; ++j) {
    y_err[j] = y_est[j];
    y_out[j] = y_est[j];
  }
  if (i_est == 1) {
    for (int j = 1; j <= nv; ++j) s.extrapolation(j, 1) = y_est[j];
    return;
  }
  BlVector c = y_est;
  for (int k1 = 1; k1 <= i_est - 1; ++k1) {
    const double delta = 1.0 / (s.x_est[i_est - k1] - x_est);
    const double f1 = x_est * delta;
    const double f2 = s.x_est[i_est - k1] * delta;
    for (int j = 1; j <= nv; ++j) {
      const double q = s.extrapolation(j, k1);
      s.extrapolation(j, k1) = y_err[j];
      const double d = c[j] - q;
      y_err[j] = f1 * d;
      c[j] = f2 * d;
      y_out[j] += y_err[j];
    }
  }
  for (int j = 1; j <= nv; ++j) s.extrapolation(j, i_est) = y_err[j];
}

BlColumnVerdict judge_bulirsch_stoer_column(const BulirschStoerState& s, int k, const BlVector& y_err,
                                            const BlVector& y_scale, int nv, double eps,
                                            RangeArray<double, 1, 8>& err) {
  BlColumnVerdict v;
  if (k == 1) return v;
  double errmax = kErrorFloor;
  for (int i = 1; i <= nv; ++i) errmax = std::max(errmax, std::fabs(y_err[i] / y_scale[i]));
  errmax /= eps;
  const int km = k - 1;
  err[km] = std::pow(errmax / kSafety1, 1.0 / (2 * km + 1));
  if (!(k >= s.k_opt - 1 || s.first)) return v;
  if (errmax < 1.0) {
    v.accept = true;
    return v;
  }
  // Convergence is not expected within the columns left at this order:
  // cut the step, by how much depending on where the column stands.
  double red = 0.0;
  if (k == s.k_max || k == s.k_opt + 1) {
    red = kSafety2 / err[km];
  } else if (k == s.k_opt) {
    if (s.alpha(s.k_opt - 1, s.k_opt) < err[km]) red = 1.0 / err[km];
  } else if (s.k_opt == s.k_max) {
    if (s.alpha(km, s.k_max - 1) < err[km]) red = s.alpha(km, s.k_max - 1) * kSafety2 / err[km];
  } else if (s.alpha(km, s.k_opt) < err[km]) {
    red = s.alpha(km, s.k_opt - 1) / err[km];
  }
  if (red > 0.0) v.reduction = std::max(std::min(red, kMinCut), kMaxCut);
  return v;
}

void accept_bulirsch_stoer_step(BulirschStoerState& s, int k, double h, bool reduced,
                                const RangeArray<double, 1, 8>& err, double& h_next) {
  s.first = false;
  const int km = k - 1;
  double least_work = 1e35;
  double scale = 1.0;
  for (int kk = 1; kk <= km; ++kk) {
    const double fact = std::max(err[kk], kScaleFloor);
    const double cost = fact * s.work[kk + 1];
    if (cost < least_work) {
      scale = fact;
      least_work = cost;
      s.k_opt = kk + 1;
    }
  }
  h_next = h / scale;
  // Try one order higher when the step went through at the optimal column.
  if (s.k_opt >= k && s.k_opt != s.k_max && !reduced) {
    const double fact = std::max(scale / s.alpha(s.k_opt - 1, s.k_opt), kScaleFloor);
    if (s.work[s.k_opt + 1] * fact <= least_work) {
      h_next = h / fact;
      ++s.k_opt;
    }
  }
  s.h_next = h_next;
}

}  // namespace brevanto
