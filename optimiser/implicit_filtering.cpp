#include "optimiser/implicit_filtering.hpp"

#include <algorithm>
#include <cmath>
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
  p.maxit(2) = budget;
  p.restart = 0;
  p.writ = 0;
  p.termtol = 0.5;
  p.maxcuts = 12;
  const int option[7] = {2, 3, 0, 1, 0, 0, 0};
  for (int k = 1; k <= 7; ++k) p.option(k) = option[k - 1];
  return p;
}

// ---- input checks ----------------------------------------------------------

namespace {

constexpr int kMaxVariables = 4;  // mx: the fixed dimension of the optimiser's arrays

// One rejected input: its line on the console always, on the channel at writ > 0.
void reject(OptimiserDiagnostics& diag, int& nerr, const std::string& console_record,
            const std::string& channel_record) {
  nerr += 1;
  if (diag.writ() > 0) diag.channel_only(channel_record);
  diag.console_line(console_record);
}

void reject(OptimiserDiagnostics& diag, int& nerr, const std::string& rec) { reject(diag, nerr, rec, rec); }

std::string text(std::string_view t) { return OptimiserDiagnostics::record(t); }

}  // namespace

int check_optimiser_inputs(RangeSpan<double, 1> xiff, RangeSpan<const double, 1> u, RangeSpan<const double, 1> l,
                           OptimiserParameters& p, OptimiserState& state, const PhysicalConstants& constants,
                           OptimiserDiagnostics& diag, double& h) {
  state.n_evaluations = 0;
  state.opt_tolerance = 1e-12;
  int nerr = 0;
  const int n = p.n;
  // Values past the caller's arrays cannot be checked (nor moved).
  const int checked = std::min({n, xiff.size(), u.size(), l.size()});

  if (n > kMaxVariables) {
    nerr += 1;
    if (diag.writ() > 0) {
      diag.channel_only(text("Error: Parameter mx < n."));
      diag.channel_only(text("Make sure to change mx value in                all subroutines."));
    }
    diag.console_line(text("Error: Parameter mx < n."));
    diag.console_line(text("Make sure to change mx value in all subroutines."));
  }
  for (int i = 1; i <= checked; ++i) {
    if (u(i) <= l(i)) reject(diag, nerr, " u(" + field_i(3, i) + ") is less than l(" + field_i(3, i) + ")");
    if (xiff(i) > u(i) + constants.eps || xiff(i) < l(i) - constants.eps) {
      reject(diag, nerr, " xiff(" + field_i(3, i) + ") is out of bounds");
    }
  }
  if (p.fscale < 0.0) {
    reject(diag, nerr, text("fscale negative"));
  } else if (p.fscale == 0.0) {
    p.fscale = 1.0;
  }
  if (p.minh > p.maxh) {
    reject(diag, nerr, text("minh > maxh"));
  } else if (p.maxh > 0.5) {
    reject(diag, nerr, text("maxh > .5"));
  } else {
    h = p.maxh;
  }
  // A smallest scale of 0 or less would halve the scale for ever.
  if (p.minh <= 0.0) reject(diag, nerr, text("minh <= 0"));
  if (n <= 0) reject(diag, nerr, text("n <= 0"));
  if (p.maxit(1) < 0) {
    reject(diag, nerr, text("maxit(1) < 0"));
  } else if (p.maxit(1) == 0) {
    p.maxit(1) = 100;
  }
  if (p.maxit(2) < 0) {
    reject(diag, nerr, text("maxit(2) < 0"));
  } else if (p.maxit(2) == 0) {
    p.maxit(2) = 100 * n * n;
  }
  if (p.restart < 0) reject(diag, nerr, text("restart < 0"));
  if (p.termtol < 0.0) {
    reject(diag, nerr, text("termtol < 0"));
  } else if (p.termtol == 0.0) {
    p.termtol = 1.0;
  }
  if (p.maxcuts < 0) {
    reject(diag, nerr, text("maxcuts < 0"));
  } else if (p.maxcuts == 0) {
    p.maxcuts = 3;
  }
  const int option_max[8] = {0, 2, 3, 1, 2, 1, -1, 1};  // -1: no upper limit
  for (int k = 1; k <= 7; ++k) {
    const bool bad = p.option(k) < 0 || (option_max[k] >= 0 && p.option(k) > option_max[k]);
    if (bad) reject(diag, nerr, text("Invalid value for option(" + std::to_string(k) + ")"));
  }

  if (p.option(3) == 1) {
    for (int i = 1; i <= checked; ++i) xiff(i) = (u(i) + l(i)) / 2.0;
  }
  if (diag.writ() > 0) {
    const std::string dashes = text(std::string(45, '-'));
    const std::string count = " There are a total of " + field_i(3, nerr) + " input errors";
    diag.channel_line(true, dashes);
    diag.channel_line(true, count);
    diag.channel_line(true, dashes);
  }
  diag.iteration_header();
  return nerr;
}

// ---- the driver ------------------------------------------------------------

void run_implicit_filtering(RangeSpan<double, 1> xiff, RangeSpan<const double, 1> u, RangeSpan<const double, 1> l,
                            OptimiserParameters& params, double& f, OptimiserState& state,
                            const PhysicalConstants& constants, OptimiserOutput& output, ObjectiveRef objective) {
  OptimiserDiagnostics diag(params.writ, params.option(5) == 1, output);
  double h = 0.0;
  if (check_optimiser_inputs(xiff, u, l, params, state, constants, diag, h) != 0) return;

  const int n = params.n;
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
  double fz = evaluate_scaled_objective(call, z).value;
  state.opt_best_value = fscale * fz;
  state.opt_best_point = unscale_variables(n, z, call.u, call.l);

  ValueHistory history;
  history.append(fscale * fz);
  OptimiserMatrix m{};
  set_identity_matrix(n, m);
  OptimiserPoint g{};

  while (h >= params.minh) {
    if (state.n_evaluations >= params.maxit(2)) break;
    if (reset == 0) set_identity_matrix(n, m);
    int ls_status = 0;
    int itc = 0;
    bool stencil_failed = compute_stencil_gradient(call, z, fz, h, g);
    double pgn = compute_projected_gradient_norm(n, z, g);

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
      if (jumps == 3 && take_best_point_seen(call, trial.zt, trial.ft, history)) {
        ls_status = std::max(ls_status, 0);
      }
      if (ls_status < 0) break;
      OptimiserPoint gt{};
      stencil_failed = compute_stencil_gradient(call, trial.zt, trial.ft, h, gt);
      update_quasi_newton(n, z, trial.zt, g, gt, model, reset, state.opt_tolerance, m, diag);
      z = trial.zt;
      g = gt;
      fz = trial.ft;
      itc += 1;
      history.append(fscale * fz);
      pgn = compute_projected_gradient_norm(n, z, g);
    }

    history.append(fscale * fz);
    if (jumps >= 2) (void)take_best_point_seen(call, z, fz, history);
    h *= 0.5;
  }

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
  if (p.option(5) != 1 && diag.level() != 0) diag.output().channel.open();
  if (diag.writ() <= 0) return;
  const bool console = diag.console_copy();
  auto line = [&](const std::string& channel_rec, const std::string& console_rec) {
    diag.channel_only(channel_rec);
    if (console) diag.console_line(console_rec);
  };
  auto both = [&](const std::string& rec) { line(rec, rec); };
  both(text("fscale     = " + free_form_real(p.fscale)));
  both(text("minh       = " + free_form_real(p.minh)));
  both(text("maxh       = " + free_form_real(p.maxh)));
  both(text("n          = " + free_form_integer(p.n)));
  both(text("maxit(1)   = " + free_form_integer(p.maxit(1))));
  both(text("maxit(2)   = " + free_form_integer(p.maxit(2))));
  both(text("restart    = " + free_form_integer(p.restart)));
  both(text("writ       = " + free_form_integer(p.writ)));
  both(text("termtol    = " + free_form_real(p.termtol)));
  line(text("maxcuts    = " + free_form_integer(p.maxcuts)), text("ncuts      = " + free_form_integer(p.maxcuts)));
  const int n = std::min({p.n, xiff.size(), u.size(), l.size()});
  for (int i = 1; i <= n; ++i) both(" xiff(" + field_i(3, i) + ")     = " + field_e(17, 10, xiff(i)));
  for (int i = 1; i <= n; ++i) both(" u(" + field_i(3, i) + ")     = " + field_e(17, 10, u(i)));
  for (int i = 1; i <= n; ++i) both(" l(" + field_i(3, i) + ")     = " + field_e(17, 10, l(i)));
  for (int k = 1; k <= 7; ++k) both(" option(" + field_i(3, k) + ")= " + field_i(3, p.option(k)));
  both(" running optimiser on " + field_i(3, nproc) + " processors");
}

void print_iteration_report(int n, const OptimiserPoint& z, const OptimiserPoint& u, const OptimiserPoint& l,
                            double fscale, double h, double fz, int status, const OptimiserPoint& g, int m,
                            int n_evaluations, OptimiserDiagnostics& diag) {
  const int level = diag.level();
  const double xn = root_mean_square(n, z);
  const double gn = root_mean_square(n, g);
  if (level == 2 || level == 4) diag.channel_line(true, text(iteration_header_text()));
  const bool own_units = level == 3 || level == 4;
  const double value = own_units ? fscale * fz : fz;
  const OptimiserPoint point = own_units ? unscale_variables(n, z, u, l) : z;
  if (level > 0) {
    std::string tail;
    switch (status) {
      case -1: tail = "  Line search failure"; break;
      case -2: tail = "  Convergence"; break;
      case -3: tail = "  Maxit(1) exceeded"; break;
      case -4: tail = "  Stencil Failure"; break;
      case -5: tail = "  Maxit(2) exceeded"; break;
      default: tail = status >= 0 ? "   " + field_i(3, status) : std::string(); break;
    }
    if (status >= -5) {
      diag.channel_line(true, field_i(3, m) + " " + field_e(10, 4, xn) + " " + field_e(10, 4, value) + " " +
                                  field_e(10, 4, gn) + " " + field_e(10, 4, h) + tail);
    }
  }
  if (level == 2 || level == 4) {
    for (int i = 1; i <= n; ++i) diag.channel_line(true, " xiff(" + field_i(3, i) + ")     = " + field_e(17, 10, point(i)));
    diag.channel_line(true, "Total function evaluations: " + field_i(5, n_evaluations));
  }
}

}  // namespace brevanto
