/*
 * Minimises an objective inside a box by working through ever smaller difference scales. A call
 * first passes the input checks, which also fill defaults and set the first scale; the driver then
 * moves the start into the unit box. At each scale it alternates stencil gradient, model
 * direction, line search and model update until the scale is exhausted, then halves the scale.
 * Point, value and gradient must always belong together, while the shared state counts evaluations
 * and keeps the best point for the jumps. Values are scaled by fscale inside the loop and returned
 * in the objective's own units. Two separate listing functions print parameters and iteration
 * reports.
 */
#include "optimiser/implicit_filtering.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

#include "optimiser/line_search.hpp"
#include "optimiser/quasi_newton.hpp"
#include "optimiser/scaled_objective.hpp"
#include "optimiser/stencil_gradient.hpp"
#include "optimiser/unit_box.hpp"

namespace brevanto {

OptimiserParameters trim_optimiser_parameters(double fscale, int budget) {
  OptimiserParameters p;
  p.fscale = fscale;
  p.minh = 1e-5;
  p.maxh = 0.1;
  p.n = 4;
  p.maxit(1) = 100;
  // A budget of 0 does not mean no evaluations: the input checks replace it by 100 * 4 * 4 = 1600.
  p.maxit(2) = budget;
  p.restart = 0;
  p.writ = 0;
  p.termtol = 0.5;
  p.maxcuts = 12;
  const int option[7] = {2, 3, 0, 1, 0, 0, 0};
  // The table counts from 0 and the options from 1, hence the shift.
  for (int k = 1; k <= 7; ++k) p.option(k) = option[k - 1];
  return p;
}

// ---- input checks ----------------------------------------------------------

namespace {

constexpr int kMaxVariables = 4;  // mx: the fixed dimension of the optimiser's arrays

// One rejected input: its line on the console always, on the channel at writ > 0.
template <class... Items>
void reject(OptimiserDiagnostics& diag, int& nerr, const Items&... items) {
  // Counting instead of returning lets the checks go on, so one call reports all its rejected
  // inputs.
  nerr += 1;
  diag.free_form(diag.writ() > 0, true, items...);
}

// The counterpart of reject for lines that need a layout, such as those with a variable's index in
// a fixed width.
template <class... Items>
void reject_fixed(OptimiserDiagnostics& diag, int& nerr, std::string_view layout, const Items&... items) {
  nerr += 1;
  diag.fixed(diag.writ() > 0, true, layout, items...);
}

}  // namespace

int check_optimiser_inputs(RangeSpan<double, 1> xiff, RangeSpan<const double, 1> u, RangeSpan<const double, 1> l,
                           OptimiserParameters& p, OptimiserState& state, const PhysicalConstants& constants,
                           OptimiserDiagnostics& diag, double& h) {
  // Set before any check, so a refused call also leaves a count of 0 and not that of an earlier
  // call.
  state.n_evaluations = 0;
  state.opt_tolerance = 1e-12;
  int nerr = 0;
  const int n = p.n;
  // Values past the caller's arrays cannot be checked (nor moved).
  const int checked = std::min({n, xiff.size(), u.size(), l.size()});

  if (n > kMaxVariables) {
    // Counted by hand because the second line is spaced differently on channel and console. The
    // four writes are still one input error.
    nerr += 1;
    diag.free_form(diag.writ() > 0, false, "Error: Parameter mx < n.");
    diag.free_form(diag.writ() > 0, false, "Make sure to change mx value in                all subroutines.");
    diag.free_form(false, true, "Error: Parameter mx < n.");
    diag.free_form(false, true, "Make sure to change mx value in all subroutines.");
  }
  for (int i = 1; i <= checked; ++i) {
    // Equal bounds are rejected as well: a range of zero width cannot be mapped onto 0 to 1.
    if (u(i) <= l(i)) reject_fixed(diag, nerr, "(' u(',I3,') is less than l(',I3,')')", i, i);
    // The margin accepts a start that rounding has put just past a bound; the driver clamps it
    // later. The test precedes the move to the centre, so a bad start is rejected even with
    // option(3) = 1.
    if (xiff(i) > u(i) + constants.eps || xiff(i) < l(i) - constants.eps) {
      reject_fixed(diag, nerr, "(' xiff(',I3,') is out of bounds')", i);
    }
  }
  if (p.fscale < 0.0) {
    reject(diag, nerr, "fscale negative");
  } else if (p.fscale == 0.0) {
    // Here, and for maxit, termtol and maxcuts below, exactly 0 asks for the default. It is
    // written to the caller's parameters, so the driver must read them after the checks.
    p.fscale = 1.0;
  }
  // At most one of the two scale errors is reported, and h is set only when neither occurs.
  // Otherwise h keeps the value the caller gave it.
  if (p.minh > p.maxh) {
    reject(diag, nerr, "minh > maxh");
  } else if (p.maxh > 0.5) {
    reject(diag, nerr, "maxh > .5");
  } else {
    h = p.maxh;
  }
  // A smallest scale of 0 or less would halve the scale for ever.
  if (p.minh <= 0.0) reject(diag, nerr, "minh <= 0");
  if (n <= 0) reject(diag, nerr, "n <= 0");
  if (p.maxit(1) < 0) {
    reject(diag, nerr, "maxit(1) < 0");
  } else if (p.maxit(1) == 0) {
    p.maxit(1) = 100;
  }
  if (p.maxit(2) < 0) {
    reject(diag, nerr, "maxit(2) < 0");
  } else if (p.maxit(2) == 0) {
    // 100 n^2; an n beyond the arrays is refused anyway, and must not overflow.
    p.maxit(2) = std::abs(n) <= kMaxVariables ? 100 * n * n : std::numeric_limits<int>::max();
  }
  if (p.restart < 0) reject(diag, nerr, "restart < 0");
  if (p.termtol < 0.0) {
    reject(diag, nerr, "termtol < 0");
  } else if (p.termtol == 0.0) {
    p.termtol = 1.0;
  }
  if (p.maxcuts < 0) {
    reject(diag, nerr, "maxcuts < 0");
  } else if (p.maxcuts == 0) {
    p.maxcuts = 3;
  }
  // Entry 0 is a filler so that k indexes the table directly. The -1 belongs to option(6), a unit
  // number, for which only negative values are refused.
  const int option_max[8] = {0, 2, 3, 1, 2, 1, -1, 1};  // -1: no upper limit
  for (int k = 1; k <= 7; ++k) {
    const bool bad = p.option(k) < 0 || (option_max[k] >= 0 && p.option(k) > option_max[k]);
    if (bad) reject(diag, nerr, "Invalid value for option(" + std::to_string(k) + ")");
  }

  // Runs whatever the error count is, so xiff can change in a call that is then refused.
  if (p.option(3) == 1) {
    for (int i = 1; i <= checked; ++i) xiff(i) = (u(i) + l(i)) / 2.0;
  }
  if (diag.writ() > 0) {
    const std::string dashes(45, '-');
    diag.free_form(true, diag.console_copy(), dashes);
    diag.fixed(true, diag.console_copy(), "(' There are a total of ',I3,' input errors')", nerr);
    diag.free_form(true, diag.console_copy(), dashes);
  }
  // Levels 2 and 4 get no header here, because print_iteration_report writes one with each report.
  if (diag.level() == 1 || diag.level() == 3) diag.iteration_header();
  return nerr;
}

// ---- the driver ------------------------------------------------------------

void run_implicit_filtering(RangeSpan<double, 1> xiff, RangeSpan<const double, 1> u, RangeSpan<const double, 1> l,
                            OptimiserParameters& params, double& f, OptimiserState& state,
                            const PhysicalConstants& constants, textio::Units& units, ObjectiveRef objective) {
  OptimiserDiagnostics diag(params.writ, params.option(5), params.option(6), units);
  double h = 0.0;
  if (check_optimiser_inputs(xiff, u, l, params, state, constants, diag, h) != 0) return;

  const int n = params.n;
  // Built after the checks so that it receives the final fscale: an input of 0 has become 1 by
  // now. The bounds are copied in the loop below into arrays of the optimiser's fixed size, which
  // n <= 4 makes possible.
  OptimiserCall call{n, {}, {}, params.fscale, state, diag, objective};
  OptimiserPoint start{};
  for (int i = 1; i <= n; ++i) {
    call.u(i) = u(i);
    call.l(i) = l(i);
    start(i) = xiff(i);
  }
  const int model = params.option(1);
  const int jumps = params.option(2);
  const int reset = params.option(4);
  const double fscale = call.fscale;

  // The start may lie outside the bounds by the accepted 2^-50: bring it
  // onto the box so that every evaluated point lies inside.
  OptimiserPoint z = scale_variables(n, start, call.u, call.l);
  for (int i = 1; i <= n; ++i) z(i) = std::clamp(z(i), 0.0, 1.0);
  const ScaledValue start_value = evaluate_scaled_objective(call, z);
  double fz = start_value.value;
  // The start's own value, so that its scaled value compares equal to it.
  state.opt_best_value = start_value.unscaled;
  state.opt_best_point = unscale_variables(n, z, call.u, call.l);

  ValueHistory history;
  // The history is kept in the objective's own units, so each append multiplies by fscale.
  history.append(fscale * fz);
  OptimiserMatrix m{};
  set_identity_matrix(n, m);
  OptimiserPoint g{};

  // With maxh = 0.1 and minh = 1e-5 this runs for 14 scales at most, the last about 1.22e-5. It
  // ends because the checks demand minh > 0.
  while (h >= params.minh) {
    // Leaves only the loop: the final jump, the result and the history output below still take
    // place.
    if (state.n_evaluations >= params.maxit(2)) break;
    // With the other reset settings the matrix learned at one scale is carried into the next.
    if (reset == 0) set_identity_matrix(n, m);
    int ls_status = 0;
    int itc = 0;
    bool stencil_failed = compute_stencil_gradient(call, z, fz, h, g);
    double pgn = compute_projected_gradient_norm(n, z, g);

    // The gradient tolerance shrinks with the scale: termtol 0.5 stops at a projected norm of 0.05
    // for h = 0.1 and at 0.025 for h = 0.05. A negative line search status or a failed stencil
    // also ends the scale, but not the run.
    while (pgn > params.termtol * h && !stencil_failed && ls_status >= 0 && itc < params.maxit(1) &&
           state.n_evaluations < params.maxit(2)) {
      OptimiserPoint d{};
      if (!solve_model_hessian_direction(n, g, h, m, model, diag, d)) {
        // No direction to follow: this scale is done, as after a stencil failure.
        stencil_failed = true;
        break;
      }
      LineSearchResult trial = search_projected_line(call, z, fz, g, d, params.minh, params.maxcuts);
      ls_status = trial.status;
      // The jump may replace the trial point and value with the best ones seen. The status is then
      // raised to at least 0, so that a failed line search does not end the scale although a
      // better point is at hand.
      if (jumps == 3 && take_best_point_seen(call, trial.zt, trial.ft, history)) {
        ls_status = std::max(ls_status, 0);
      }
      // Nothing has been assigned yet, so z, fz and g still describe the last accepted point.
      if (ls_status < 0) break;
      OptimiserPoint gt{};
      stencil_failed = compute_stencil_gradient(call, trial.zt, trial.ft, h, gt);
      // The update needs both ends of the step, the old point and gradient as well as the new
      // ones. It must therefore run before the assignments that follow.
      update_quasi_newton(n, z, trial.zt, g, gt, model, reset, state.opt_tolerance, m, diag);
      z = trial.zt;
      g = gt;
      fz = trial.ft;
      itc += 1;
      history.append(fscale * fz);
      pgn = compute_projected_gradient_norm(n, z, g);
    }

    // Each scale adds its closing value even without progress. After a successful iteration the
    // same value can thus appear twice in a row.
    history.append(fscale * fz);
    // The next, finer stencil is then centred on the best point found so far.
    if (jumps >= 2) (void)take_best_point_seen(call, z, fz, history);
    h *= 0.5;
  }

  // Needed even when every scale has jumped, since the loop can end by the budget, and with
  // option(2) = 1 this is the only jump.
  if (jumps >= 1) (void)take_best_point_seen(call, z, fz, history);
  const OptimiserPoint x = unscale_variables(n, z, call.u, call.l);
  for (int i = 1; i <= n; ++i) xiff(i) = x(i);
  f = fz * fscale;
  diag.end_of_call(history.values.data(), history.count);
}

// ---- listings --------------------------------------------------------------

void print_optimiser_parameters(RangeSpan<const double, 1> xiff, RangeSpan<const double, 1> u,
                                RangeSpan<const double, 1> l, const OptimiserParameters& p, int nproc,
                                OptimiserDiagnostics& diag) {
  // Opens the channel outright, so an earlier listing in the file is replaced. At writ = 10 the
  // level is 0 and this is skipped; the first line below then connects the channel if needed.
  if (p.option(5) != 1 && diag.level() != 0) diag.open_channel();
  if (diag.writ() <= 0) return;
  const bool console = diag.console_copy();
  diag.free_form(true, console, "fscale     = ", p.fscale);
  diag.free_form(true, console, "minh       = ", p.minh);
  diag.free_form(true, console, "maxh       = ", p.maxh);
  diag.free_form(true, console, "n          = ", p.n);
  diag.free_form(true, console, "maxit(1)   = ", p.maxit(1));
  diag.free_form(true, console, "maxit(2)   = ", p.maxit(2));
  diag.free_form(true, console, "restart    = ", p.restart);
  diag.free_form(true, console, "writ       = ", p.writ);
  diag.free_form(true, console, "termtol    = ", p.termtol);
  diag.free_form(true, false, "maxcuts    = ", p.maxcuts);
  diag.free_form(false, console, "ncuts      = ", p.maxcuts);
  // Limits the index to what all three spans hold, as this listing does not depend on the input
  // checks having passed.
  const int n = std::min({p.n, xiff.size(), u.size(), l.size()});
  for (int i = 1; i <= n; ++i) diag.fixed(true, console, "(' xiff(',I3,')     = ',E17.10)", i, xiff(i));
  for (int i = 1; i <= n; ++i) diag.fixed(true, console, "(' u(',I3,')     = ',E17.10)", i, u(i));
  for (int i = 1; i <= n; ++i) diag.fixed(true, console, "(' l(',I3,')     = ',E17.10)", i, l(i));
  for (int k = 1; k <= 7; ++k) diag.fixed(true, console, "(' option(',I3,')= ',I3)", k, p.option(k));
  diag.fixed(true, console, "(' running optimiser on ',I3,' processors')", nproc);
}

void print_iteration_report(int n, const OptimiserPoint& z, const OptimiserPoint& u, const OptimiserPoint& l,
                            double fscale, double h, double fz, int status, const OptimiserPoint& g, int m,
                            int n_evaluations, OptimiserDiagnostics& diag) {
  const int level = diag.level();
  const bool console = diag.console_copy();
  // Both norms refer to the unit box at every level; only the value and the listed point are
  // converted to the caller's units.
  const double xn = root_mean_square(n, z);
  const double gn = root_mean_square(n, g);
  if (level == 2 || level == 4) diag.iteration_header();
  const bool own_units = level == 3 || level == 4;
  const double value = own_units ? fscale * fz : fz;
  const OptimiserPoint point = own_units ? unscale_variables(n, z, u, l) : z;
  if (level > 0 && status >= -5) {
    // The head leaves its bracket open, and each case below adds the tail and closes it.
    constexpr std::string_view head = "(I3,' ',E10.4,' ',E10.4,' ',E10.4,' ',E10.4,";
    std::string layout(head);
    switch (status) {
      case -1: layout += "'  Line search failure')"; break;
      case -2: layout += "'  Convergence')"; break;
      case -3: layout += "'  Maxit(1) exceeded')"; break;
      case -4: layout += "'  Stencil Failure')"; break;
      case -5: layout += "'  Maxit(2) exceeded')"; break;
      // Reached only by a status of 0 or more, given the test above. Three blanks and a width of 3
      // print status 3 as five blanks and the digit.
      default: layout += "'   ',I3)"; break;
    }
    // The number of items must match the layout: only the numeric tail has a field for the status.
    if (status >= 0) {
      diag.fixed(true, console, layout, m, xn, value, gn, h, status);
    } else {
      diag.fixed(true, console, layout, m, xn, value, gn, h);
    }
  }
  // Independent of the status, so levels 2 and 4 list the point and the count even when no report
  // line was written.
  if (level == 2 || level == 4) {
    for (int i = 1; i <= n; ++i) diag.fixed(true, console, "(' xiff(',I3,')     = ',E17.10)", i, point(i));
    diag.fixed(true, console, "('Total function evaluations: ',I5)", n_evaluations);
  }
}

}  // namespace brevanto
