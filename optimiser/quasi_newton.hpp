// The quasi-Newton model of the trim optimiser.
//
// model (option(1)): 0 = none (M stays the identity: projected steepest
// descent); 1 = symmetric rank-one update of a model Hessian B, direction from
// its Cholesky factor; 2 = BFGS update of an inverse-Hessian model H.
// reset (option(4)): 0 = identity at each scale (done by the driver);
// 1 = identity whenever the set of bound-blocked variables changes between two
// iterates; 2 = resets on model failures only.
//
// A variable is bound-blocked at (z, g) when it sits on a face of the unit box
// with the gradient pushing out of it: z_i < tol with g_i > 0, or z_i > 1 - tol
// with g_i < 0 (tol = opt_tolerance, 1e-12).  Its row and column of M are kept
// as the unit vector, so its direction is plain steepest descent and the line
// search's projection keeps it on the face.
#pragma once

#include "optimiser/diagnostics.hpp"
#include "optimiser/unit_box.hpp"

namespace brevanto {

// Direction d from the stencil gradient g: d = -M g (models 0, 2) or the
// solution of B d = -g by the Cholesky factor of B (model 1; a B that is
// not positive definite gives
// d = -g, writes "B not positive definite" and resets B to the identity).
// A direction whose root mean square is below h is stretched to h.
// Returns false, with d = 0, when the direction is zero and cannot be
// stretched; M is then unchanged.
[[nodiscard]] bool solve_model_hessian_direction(int n, const OptimiserPoint& g, double h, OptimiserMatrix& m,
                                                 int model, OptimiserDiagnostics& diag, OptimiserPoint& d);

// Update of M from the iterate (z, g) to the accepted point (zt, gt).
void update_quasi_newton(int n, const OptimiserPoint& z, const OptimiserPoint& zt, const OptimiserPoint& g,
                         const OptimiserPoint& gt, int model, int reset, double tol, OptimiserMatrix& m,
                         OptimiserDiagnostics& diag);

}  // namespace brevanto
