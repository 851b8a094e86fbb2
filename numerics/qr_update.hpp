// Householder QR factorisation of a square matrix and the rank-one update of
// its factors by plane rotations, as the quasi-Newton solvers keep their
// model Jacobian J = Q*R.
//
// Matrices are n x n doubles, column-major with leading dimension n: element
// (i, j), 1-based, lies at a[(j - 1)*n + (i - 1)].  Vectors are n doubles,
// v[i - 1] holding element i.  Q is held as its transpose Q^T.  Nothing here
// allocates.
#pragma once

namespace brevanto {

enum class [[nodiscard]] QrStatus : int {
  regular = 0,
  singular = -1,  // a zero column, or an exactly zero last pivot, was met
};

inline double& matrix_at(double* a, int n, int i, int j) { return a[static_cast<long>(j - 1) * n + (i - 1)]; }
inline double matrix_at(const double* a, int n, int i, int j) { return a[static_cast<long>(j - 1) * n + (i - 1)]; }

// Householder factorisation in place.  Afterwards column k (k < n) holds on
// and below the diagonal the scaled reflection vector u_k, the strict upper
// triangle holds that of R, c[k] = sigma_k*u_k(k) (0 for a skipped zero
// column) and d the diagonal of R.  Reflection k is I - u_k*u_k^T/c_k on rows
// k..n and Q^T = H_(n-1)*...*H_1.  A zero column k < n is skipped with
// d_k = 1, c_k = 0; a zero last pivot gives d_n = 1; both report singular.
QrStatus factor_qr_householder(double* a, double* c, double* d, int n);

// Turns the output of factor_qr_householder into explicit factors: qt =
// Q^T, and a = R with the diagonal d in place and zeros below it.
void form_qr_factors(double* a, const double* c, const double* d, double* qt, int n);

// v := R^-1 * v by back substitution, with the diagonal of R taken from d
// (kept equal to the diagonal of r by the callers).
void solve_upper_triangular(const double* r, const double* d, double* v, int n);

// Rotation of rows i and i+1 (1 <= i < n) determined by the pair (a, b):
// with c, s from (a, b), row i := c*row_i - s*row_(i+1) and row i+1 :=
// s*row_i + c*row_(i+1), applied to r (columns i..n) and to qt (all columns).
// (a, b) = (u_i, -u_(i+1)) zeroes the second component of (u_i, u_(i+1)).
void apply_plane_rotation(double* r, double* qt, int i, double a, double b, int n);

// Given factors with A = Q*R, makes them those of A + Q*u*v^T: afterwards
// A + Q*u*v^T = Q_new*R_new, R_new upper triangular in r and Q_new^T in qt.
// u is overwritten (working storage).  At most 2*(n-1) rotations, O(n^2).
void update_qr_givens(double* r, double* qt, double* u, const double* v, int n);

}  // namespace brevanto
