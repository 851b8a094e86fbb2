/*
 * Factors a square matrix by Householder reflections and keeps the factors current when a rank-one
 * term is added. The factorisation leaves reflection vectors and R packed in one array, and
 * form_qr_factors unpacks them into R and Q^T, the form update_qr_givens needs for its plane
 * rotations. The update changes r but never sees d, so a caller must copy the new diagonal into d
 * before solve_upper_triangular.
 */
#include "numerics/qr_update.hpp"

#include <cmath>

namespace brevanto {

QrStatus factor_qr_householder(double* a, double* c, double* d, int n) {
  QrStatus status = QrStatus::regular;
  for (int k = 1; k <= n - 1; ++k) {
    double scale = 0.0;
    for (int i = k; i <= n; ++i) scale = std::fmax(scale, std::fabs(matrix_at(a, n, i, k)));
    // Only rows k..n are tested, so a column that earlier reflections reduced to exact zeros here
    // is skipped too.
    if (scale == 0.0) {
      status = QrStatus::singular;
      c[k - 1] = 0.0;
      d[k - 1] = 1.0;
      continue;
    }
    // Dividing by the largest entry keeps the squares from overflowing. Column (3, 4) becomes
    // (0.75, 1) with sum 1.5625, so sigma = 1.25, u_1 = 2, c = 2.5 and d = -4*1.25 = -5.
    double sum = 0.0;
    for (int i = k; i <= n; ++i) {
      matrix_at(a, n, i, k) /= scale;
      sum += matrix_at(a, n, i, k) * matrix_at(a, n, i, k);
    }
    // sigma takes the pivot's sign so that the addition below cannot cancel.
    const double sigma = std::copysign(std::sqrt(sum), matrix_at(a, n, k, k) < 0.0 ? -1.0 : 1.0);
    matrix_at(a, n, k, k) += sigma;
    c[k - 1] = sigma * matrix_at(a, n, k, k);
    d[k - 1] = -scale * sigma;
    for (int j = k + 1; j <= n; ++j) {
      double dot = 0.0;
      for (int i = k; i <= n; ++i) dot += matrix_at(a, n, i, k) * matrix_at(a, n, i, j);
      const double tau = dot / c[k - 1];
      for (int i = k; i <= n; ++i) matrix_at(a, n, i, j) -= tau * matrix_at(a, n, i, k);
    }
  }
  d[n - 1] = matrix_at(a, n, n, n);
  if (d[n - 1] == 0.0) {
    status = QrStatus::singular;
    d[n - 1] = 1.0;
  }
  return status;
}

void form_qr_factors(double* a, const double* c, const double* d, double* qt, int n) {
  for (int j = 1; j <= n; ++j) {
    for (int i = 1; i <= n; ++i) matrix_at(qt, n, i, j) = (i == j) ? 1.0 : 0.0;
  }
  for (int k = 1; k <= n - 1; ++k) {
    if (c[k - 1] == 0.0) continue;
    for (int j = 1; j <= n; ++j) {
      double dot = 0.0;
      for (int i = k; i <= n; ++i) dot += matrix_at(a, n, i, k) * matrix_at(qt, n, i, j);
      const double t = dot / c[k - 1];
      for (int i = k; i <= n; ++i) matrix_at(qt, n, i, j) -= t * matrix_at(a, n, i, k);
    }
  }
  // The reflection vectors below the diagonal are needed until Q^T is complete, so they are
  // cleared only now.
  for (int j = 1; j <= n; ++j) {
    matrix_at(a, n, j, j) = d[j - 1];
    for (int i = j + 1; i <= n; ++i) matrix_at(a, n, i, j) = 0.0;
  }
}

void solve_upper_triangular(const double* r, const double* d, double* v, int n) {
  v[n - 1] /= d[n - 1];
  for (int i = n - 1; i >= 1; --i) {
    double sum = 0.0;
    for (int j = i + 1; j <= n; ++j) sum += matrix_at(r, n, i, j) * v[j - 1];
    v[i - 1] = (v[i - 1] - sum) / d[i - 1];
  }
}

void apply_plane_rotation(double* r, double* qt, int i, double a, double b, int n) {
  double c = 0.0;
  double s = 0.0;
  if (a == 0.0) {
    c = 0.0;
    s = (b >= 0.0) ? 1.0 : -1.0;
  } else if (std::fabs(a) > std::fabs(b)) {
    // The smaller component is divided by the larger, so f*f stays at most 1.
    const double f = b / a;
    c = std::copysign(1.0 / std::sqrt(1.0 + f * f), a);
    s = f * c;
  } else {
    const double f = a / b;
    s = std::copysign(1.0 / std::sqrt(1.0 + f * f), b);
    c = f * s;
  }
  // Columns before i are left out, so both rows must already be zero there.
  for (int j = i; j <= n; ++j) {
    const double y = matrix_at(r, n, i, j);
    const double w = matrix_at(r, n, i + 1, j);
    matrix_at(r, n, i, j) = c * y - s * w;
    matrix_at(r, n, i + 1, j) = s * y + c * w;
  }
  for (int j = 1; j <= n; ++j) {
    const double y = matrix_at(qt, n, i, j);
    const double w = matrix_at(qt, n, i + 1, j);
    matrix_at(qt, n, i, j) = c * y - s * w;
    matrix_at(qt, n, i + 1, j) = s * y + c * w;
  }
}

void update_qr_givens(double* r, double* qt, double* u, const double* v, int n) {
  int k = n;
  while (k > 1 && u[k - 1] == 0.0) --k;
  // Rotate u into a multiple of the first unit vector; R becomes upper
  // Hessenberg.
  for (int i = k - 1; i >= 1; --i) {
    apply_plane_rotation(r, qt, i, u[i - 1], -u[i], n);
    const double ui = u[i - 1];
    const double un = u[i];
    if (ui == 0.0) {
      u[i - 1] = std::fabs(un);
    } else if (std::fabs(ui) > std::fabs(un)) {
      const double f = un / ui;
      u[i - 1] = std::fabs(ui) * std::sqrt(1.0 + f * f);
    } else {
      const double f = ui / un;
      u[i - 1] = std::fabs(un) * std::sqrt(1.0 + f * f);
    }
  }
  // u is now u[0] times the first unit vector, so the rank-one term touches row 1 alone and R
  // stays Hessenberg.
  for (int j = 1; j <= n; ++j) matrix_at(r, n, 1, j) += u[0] * v[j - 1];
  // Remove the subdiagonal again.
  for (int i = 1; i <= k - 1; ++i) apply_plane_rotation(r, qt, i, matrix_at(r, n, i, i), -matrix_at(r, n, i + 1, i), n);
}

}  // namespace brevanto
