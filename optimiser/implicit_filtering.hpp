// The trim optimiser: bound-constrained minimisation by implicit filtering.
//
// run_implicit_filtering minimises an objective of at most four variables
// inside the box l <= x <= u.  The variables are mapped onto the unit box; a
// difference gradient is taken on a stencil of scale h, a quasi-Newton
// direction is followed by a projected line search, and when no more
// progress is made at one scale the scale is halved, from maxh down to minh.
// A failed evaluation is given the value fscale (scaled: 1) and the search
// goes on.  Every evaluated point lies inside the bounds.
//
// Contract:
//  - Inputs are checked first (check_optimiser_inputs).  Each rejected input
//    prints its line on the console (and the channel at writ > 0); with any
//    rejection the call returns without evaluating anything and leaves f
//    untouched (xiff is moved to the box centre first when option(3) = 1).
//  - Otherwise xiff holds the result point (inside the bounds), f its value in
//    the objective's own units, and state.n_evaluations the number of
//    evaluations; with option(2) >= 1 that is the best point evaluated in the
//    call and f the best value.  The budget maxit(2) is tested before each
//    scale and each iteration, so the count can pass it by at most one
//    iteration: a line search of maxcuts + 1 evaluations and a stencil of 2n.
//  - params.fscale, maxit, termtol and maxcuts come back with their defaults
//    filled in (0 means: fscale 1, maxit(1) 100, maxit(2) 100 n^2, termtol 1,
//    maxcuts 3).
//  - Lines go to the console unit of `units`; at writ > 0 also to the
//    diagnostic channel (unit 31 on "optimiser.out", or the caller's unit
//    option(6) when option(5) = 1; diagnostics.hpp).  At writ = 0 nothing is
//    written except rejected inputs, and the channel is never opened.
//  - The objective may throw; the exception passes through unchanged.
// The spans xiff, u and l hold at least n values.  Nothing is allocated per
// evaluation at writ = 0.
#pragma once

#include "numerics/index_array.hpp"
#include "optimiser/diagnostics.hpp"
#include "optimiser/objective_ref.hpp"
#include "state/optimiser_state.hpp"
#include "state/physical_constants.hpp"

namespace brevanto {

// The parameters of one call, named as the program's messages spell them.
struct OptimiserParameters {
  double fscale = 0.0;   // scale of the objective; 0 is replaced by 1
  double minh = 0.0;     // smallest stencil scale (> 0)
  double maxh = 0.0;     // first stencil scale, minh <= maxh <= 0.5
  int n = 0;             // number of variables, 1..4
  RangeArray<int, 1, 2> maxit{};  // (1) iterations per scale, (2) evaluation budget
  int restart = 0;       // must not be negative; no other effect
  int writ = 0;          // diagnostic level (0 silent)
  double termtol = 0.0;  // convergence factor per scale
  int maxcuts = 0;       // largest number of step cuts per line search
  // (1) model 0 none, 1 rank-one Hessian, 2 BFGS inverse Hessian;
  // (2) best-point jumps 0 none, >=1 at the end, >=2 after every scale,
  //     3 after every line search; (3) 1: start at the box centre;
  // (4) model reset 0 every scale, 1 when the blocked set changes, 2 never;
  // (5) 1: the channel belongs to the caller and stays open;
  // (6) the caller's channel number (any value >= 0); (7) 0..1, no effect.
  RangeArray<int, 1, 7> option{};
};

// The settings the main program passes: n 4, minh 1e-5, maxh 0.1,
// maxit (100, budget), restart 0, writ 0, termtol 0.5, maxcuts 12,
// option (2, 3, 0, 1, 0, 0, 0).
OptimiserParameters trim_optimiser_parameters(double fscale, int budget);

void run_implicit_filtering(RangeSpan<double, 1> xiff, RangeSpan<const double, 1> u, RangeSpan<const double, 1> l,
                            OptimiserParameters& params, double& f, OptimiserState& state,
                            const PhysicalConstants& constants, textio::Units& units, ObjectiveRef objective);

// The input checks of a call: validates every parameter, fills the defaults,
// moves xiff to the box centre when option(3) = 1, and returns the number of
// rejected inputs.  Sets state.n_evaluations := 0 and opt_tolerance := 1e-12
// first, and h := maxh when minh and maxh pass.  Every rejection writes its
// line on the console (and on the channel at writ > 0); at writ > 0 the error
// count follows on the channel (and the console at writ > 10), and at level 1
// or 3 the iteration header.  Rejections read:
//   " Error: Parameter mx < n." / " Make sure to change mx value in all
//   subroutines." (n > 4), " u(  i) is less than l(  i)", " xiff(  i) is out
//   of bounds", " fscale negative", " minh > maxh", " maxh > .5",
//   " minh <= 0", " n <= 0", " maxit(1) < 0", " maxit(2) < 0",
//   " restart < 0", " termtol < 0", " maxcuts < 0",
//   " Invalid value for option(k)".
[[nodiscard]] int check_optimiser_inputs(RangeSpan<double, 1> xiff, RangeSpan<const double, 1> u,
                                         RangeSpan<const double, 1> l, OptimiserParameters& params,
                                         OptimiserState& state, const PhysicalConstants& constants,
                                         OptimiserDiagnostics& diag, double& h);

// The listing of a call's parameters (no routine of the program calls it):
// opens the channel unless option(5) = 1 or the level is 0, then at writ > 0
// writes the parameters, the start point, the bounds, the options and the
// processor count on the channel, and at writ > 10 on the console too.
void print_optimiser_parameters(RangeSpan<const double, 1> xiff, RangeSpan<const double, 1> u,
                                RangeSpan<const double, 1> l, const OptimiserParameters& params, int nproc,
                                OptimiserDiagnostics& diag);

// The report line of iteration m of the current scale (no routine of the
// program calls it).  status >= 0: cuts of the last line search; -1..-5: the
// reason the scale ended.
void print_iteration_report(int n, const OptimiserPoint& z, const OptimiserPoint& u, const OptimiserPoint& l,
                            double fscale, double h, double fz, int status, const OptimiserPoint& g, int m,
                            int n_evaluations, OptimiserDiagnostics& diag);

}  // namespace brevanto
