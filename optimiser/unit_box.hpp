// The optimiser's unit box and the small vector helpers of its search.
//
// scale_variables maps a point x inside the bounds l..u onto [0,1]^n,
// z_i = (x_i - l_i)/(u_i - l_i); unscale_variables maps back,
// x_i = (u_i - l_i) z_i + l_i.  The unscaled point is kept inside [l_i, u_i]
// against rounding, and the faces map exactly: z_i = 0 gives l_i, z_i = 1 gives
// u_i.  Both need u_i > l_i (the input checks refuse anything else).
// Entries past n are left 0.
#pragma once

#include "optimiser/objective_ref.hpp"

namespace brevanto {

// A model matrix of the quasi-Newton search, M(i, j), i, j = 1..4.
using OptimiserMatrix = RangeArray2<double, 1, 4, 1, 4>;

OptimiserPoint scale_variables(int n, const OptimiserPoint& x, const OptimiserPoint& u, const OptimiserPoint& l);
OptimiserPoint unscale_variables(int n, const OptimiserPoint& z, const OptimiserPoint& u, const OptimiserPoint& l);

// P_i = min(1, max(0, z_i - g_i)); returns sqrt(sum (z_i - P_i)^2 / n), the
// root mean square of the projected steepest-descent step.
double compute_projected_gradient_norm(int n, const OptimiserPoint& z, const OptimiserPoint& g);

// M := the n x n identity (the rest of M is cleared).
void set_identity_matrix(int n, OptimiserMatrix& m);

// Root mean square of the first n entries, sqrt(sum v_i^2 / n).
double root_mean_square(int n, const OptimiserPoint& v);

double dot(int n, const OptimiserPoint& a, const OptimiserPoint& b);

// Each component projected onto [0, 1]: 0 when t <= 0, otherwise min(1, t).
double project_unit(double t);

}  // namespace brevanto
