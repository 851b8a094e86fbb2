// Small dense solvers on column-major arrays with a leading dimension:
// element (i, j), 1-based, of a(ld, n) lies at a[(j - 1)*ld + (i - 1)].
//
//  - factor_lu / solve_lu: LU factorisation with implicit row scaling and
//    partial pivoting (Crout), for the keel's lifting-line systems.
//  - factor_cholesky_pivoted / solve_cholesky_factored: Cholesky factor R of
//    a symmetric matrix (upper triangle only), P^T*A*P = R^T*R, with
//    optional diagonal pivoting among free columns, for the optimiser's
//    model Hessian.
//  - add_scaled_vector, dot_product, swap_vectors: strided vector kernels; a
//    negative stride walks the vector from its far end.
// Nothing here allocates for orders up to 64.
#pragma once

namespace brevanto {

enum class [[nodiscard]] LuStatus : int {
  ok = 0,
  zero_row = 150,  // a row of the matrix is entirely zero; a is unchanged
};

// LU factors of the row-permuted matrix in place: L (unit diagonal, not
// stored) below the diagonal, U on and above it.  indx[j-1] is the row
// exchanged with row j at step j; d is +1 or -1 by the parity of the
// exchanges.  Among equal scaled pivot candidates the later row wins.  An
// exactly zero pivot met during the elimination is replaced by 1e-20 (not
// reported).  n < 1 returns ok with d = 1.
LuStatus factor_lu(int ld, int n, double* a, int* indx, double& d);

// Solves A x = b with the factors of factor_lu; b returns the solution.
// The forward pass starts its sums at the first nonzero entry.
void solve_lu(int ld, int n, const double* a, double* b, const int* indx);

// Cholesky factorisation of the symmetric matrix whose upper triangle is in
// a(ld, p).  With job = 0 there is no pivoting and jpvt is not touched.
// With job != 0, jpvt on entry marks each column as leading (> 0), trailing
// (< 0) or free (0); leading columns are moved to the front, trailing ones to
// the back, and the free ones between them are pivoted by the largest
// diagonal (the first largest wins); on return jpvt[k-1] is the original
// index of the column moved to position k.  work holds p scratch values.
// Returns info, the number of leading pivots that were positive: p when the
// matrix is positive definite.  On info < p the rows of R up to info are
// valid and the rest of the upper triangle is partly reduced.  The strict
// lower triangle is never touched.
int factor_cholesky_pivoted(double* a, int ld, int p, double* work, int* jpvt, int job);

// Solves R^T R x = b in place with R in the upper triangle of a (from a
// complete factorisation, info = n).
void solve_cholesky_factored(const double* a, int ld, int n, double* b);

// y := alpha*x + y over n strided elements (nothing when n <= 0 or alpha = 0).
void add_scaled_vector(int n, double alpha, const double* x, int incx, double* y, int incy);
// Sum of x_i*y_i over n strided elements (0 when n <= 0).
double dot_product(int n, const double* x, int incx, const double* y, int incy);
// Exchanges n strided elements of x and y (nothing when n <= 0).
void swap_vectors(int n, double* x, int incx, double* y, int incy);

}  // namespace brevanto
