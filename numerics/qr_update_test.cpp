/*
 * Checks the QR routines mainly by multiplying the factors back together and comparing the product
 * with the matrix they should represent. Factors runs the factorisation and the unpacking in the
 * required order, and the helpers rebuild Q*R and test Q^T for orthogonality. Small cases with
 * exact or hand-computed results cover the sign convention, the singular branches and a single
 * rotation.
 */
#include "numerics/qr_update.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

namespace brevanto {
namespace {

using Matrix = std::vector<double>;

// A fixed seed repeats the entries from run to run, but the standard leaves the distribution's
// algorithm to the library, so tolerances must also suit other draws.
Matrix random_matrix(int n, unsigned seed) {
  std::mt19937 gen(seed);
  std::uniform_real_distribution<double> dist(-1.0, 1.0);
  Matrix a(static_cast<std::size_t>(n) * n);
  for (double& v : a) v = dist(gen);
  return a;
}

Matrix multiply_qt_transposed(const Matrix& qt, const Matrix& r, int n) {  // Q*R = (Q^T)^T * R
  Matrix out(static_cast<std::size_t>(n) * n, 0.0);
  for (int i = 1; i <= n; ++i)
    for (int j = 1; j <= n; ++j) {
      double sum = 0.0;
      // Stopping at k = j ignores whatever r holds below its diagonal, so the update test checks
      // those entries separately.
      for (int k = 1; k <= j; ++k) sum += matrix_at(qt.data(), n, k, i) * matrix_at(r.data(), n, k, j);  // R upper
      matrix_at(out.data(), n, i, j) = sum;
    }
  return out;
}

void expect_orthogonal(const Matrix& qt, int n) {
  for (int i = 1; i <= n; ++i)
    for (int j = 1; j <= n; ++j) {
      double sum = 0.0;
      for (int k = 1; k <= n; ++k) sum += matrix_at(qt.data(), n, i, k) * matrix_at(qt.data(), n, j, k);
      EXPECT_NEAR(sum, i == j ? 1.0 : 0.0, 1e-13);
    }
}

// r must stay declared before qt: members are initialised in that order, and qt takes its size
// from r after the move.
struct Factors {
  Matrix r, qt;
  std::vector<double> c, d;
  QrStatus status;
  Factors(Matrix a, int n) : r(std::move(a)), qt(r.size()), c(n), d(n) {
    status = factor_qr_householder(r.data(), c.data(), d.data(), n);
    form_qr_factors(r.data(), c.data(), d.data(), qt.data(), n);
  }
};

TEST(HouseholderQr, IdentityGivesSignFlippedFactors) {
  const int n = 4;
  Matrix eye(16, 0.0);
  for (int i = 1; i <= n; ++i) matrix_at(eye.data(), n, i, i) = 1.0;
  Factors qr(eye, n);
  EXPECT_EQ(qr.status, QrStatus::regular);
  // Each column scales by 1 and gives sigma = 1, u_k(k) = 2, c = 1*2 = 2 and d = -1. These values
  // are exact in binary, so equality is tested without a tolerance.
  for (int k = 1; k <= n - 1; ++k) {
    EXPECT_EQ(qr.c[k - 1], 2.0);
    EXPECT_EQ(qr.d[k - 1], -1.0);
  }
  // The last column gets no reflection of its own, so its pivot keeps the value 1.
  EXPECT_EQ(qr.d[n - 1], 1.0);
  for (int i = 1; i <= n; ++i)
    for (int j = 1; j <= n; ++j) EXPECT_EQ(matrix_at(qr.qt.data(), n, i, j), i != j ? 0.0 : (i < n ? -1.0 : 1.0));
}

TEST(HouseholderQr, ReproducesAGeneralMatrix) {
  const int n = 9;
  const Matrix a = random_matrix(n, 7);
  Factors qr(a, n);
  ASSERT_EQ(qr.status, QrStatus::regular);
  expect_orthogonal(qr.qt, n);
  const Matrix back = multiply_qt_transposed(qr.qt, qr.r, n);
  for (std::size_t i = 0; i < a.size(); ++i) EXPECT_NEAR(back[i], a[i], 1e-14);
  // Back substitution solves R v = b.
  std::vector<double> v = {1, 2, 3, 4, 5, 6, 7, 8, 9}, b = v;
  // v is overwritten with the solution, while b keeps the right-hand side for the residual below.
  solve_upper_triangular(qr.r.data(), qr.d.data(), v.data(), n);
  for (int i = 1; i <= n; ++i) {
    double sum = 0.0;
    for (int j = i; j <= n; ++j) sum += matrix_at(qr.r.data(), n, i, j) * v[j - 1];
    EXPECT_NEAR(sum, b[i - 1], 1e-10);
  }
}

TEST(HouseholderQr, ZeroColumnOrZeroLastPivotIsSingular) {
  const int n = 5;
  // Column 2 takes the skipped-column branch and column 5 = n the last-pivot branch. A zero column
  // stays exactly zero under the reflections, since its dot products are 0.
  for (int zero_column : {2, 5}) {
    Matrix a = random_matrix(n, 11);
    for (int i = 1; i <= n; ++i) matrix_at(a.data(), n, i, zero_column) = 0.0;
    Matrix raw = a;
    std::vector<double> c(n), d(n);
    EXPECT_EQ(factor_qr_householder(raw.data(), c.data(), d.data(), n), QrStatus::singular) << zero_column;
    EXPECT_EQ(d[zero_column - 1], 1.0);
    if (zero_column < n) {
      EXPECT_EQ(c[zero_column - 1], 0.0);
      // The other columns are still reduced: Q*R reproduces them.
      Factors qr(a, n);
      const Matrix back = multiply_qt_transposed(qr.qt, qr.r, n);
      for (int j = 1; j <= n; ++j) {
        // The stored pivot is 1 instead of 0, so the product gives column 2 of Q here, not the
        // zero column of a.
        if (j == zero_column) continue;
        for (int i = 1; i <= n; ++i) EXPECT_NEAR(matrix_at(back.data(), n, i, j), matrix_at(a.data(), n, i, j), 1e-14);
      }
    }
  }
}

TEST(GivensUpdate, FactorsOfTheRankOneUpdatedMatrix) {
  const int n = 8;
  const Matrix a = random_matrix(n, 3);
  struct Case {
    const char* name;
    std::vector<double> u;
  };
  std::vector<double> general = {0.3, -1.0, 0.2, 0.0, 0.7, -0.4, 0.9, 0.1};
  std::vector<double> last_only(n, 0.0);
  last_only[n - 1] = 2.5;
  // The zero inside the general vector meets the a == 0 branch of the rotation. The second case
  // carries 2.5 up through all components, and the zero vector needs no rotations at all.
  const Case cases[] = {{"general", general}, {"last component only", last_only}, {"zero", std::vector<double>(n, 0.0)}};
  const std::vector<double> v = {1.0, -0.5, 0.25, 2.0, 0.0, -1.5, 0.75, 0.3};
  for (const Case& c : cases) {
    Factors qr(a, n);
    // Expected: A + Q*u*v^T.
    Matrix expected = a;
    // Q*u must be formed with the old Q^T, before the update overwrites it.
    for (int i = 1; i <= n; ++i) {
      double qu = 0.0;
      for (int k = 1; k <= n; ++k) qu += matrix_at(qr.qt.data(), n, k, i) * c.u[k - 1];
      for (int j = 1; j <= n; ++j) matrix_at(expected.data(), n, i, j) += qu * v[j - 1];
    }
    std::vector<double> u = c.u;
    update_qr_givens(qr.r.data(), qr.qt.data(), u.data(), v.data(), n);
    expect_orthogonal(qr.qt, n);
    const Matrix back = multiply_qt_transposed(qr.qt, qr.r, n);
    for (std::size_t i = 0; i < a.size(); ++i) EXPECT_NEAR(back[i], expected[i], 1e-13) << c.name;
    // The rotations compute these entries rather than storing zeros, so rounding residue is
    // allowed.
    for (int j = 1; j <= n; ++j)
      for (int i = j + 1; i <= n; ++i) EXPECT_NEAR(matrix_at(qr.r.data(), n, i, j), 0.0, 1e-14) << c.name;
  }
}

TEST(GivensUpdate, RotationZeroesTheSecondComponent) {
  // Rotating rows 1 and 2 of R = [[3, 1], [4, 2]]^T-style columns with the pair
  // (a, b) = (R11, -R21) leaves R21 = 0 and R11 = the length 5.
  const int n = 2;
  Matrix r = {3.0, 4.0, 1.0, 2.0};  // column-major: (1,1)=3, (2,1)=4
  Matrix qt = {1.0, 0.0, 0.0, 1.0};
  // Here |a| < |b|, so f = -0.75, s = -1/1.25 = -0.8 and c = 0.6. Column 1 becomes 0.6*3 + 0.8*4 =
  // 5 and -0.8*3 + 0.6*4 = 0.
  apply_plane_rotation(r.data(), qt.data(), 1, 3.0, -4.0, n);
  EXPECT_NEAR(matrix_at(r.data(), n, 1, 1), 5.0, 1e-15);
  EXPECT_NEAR(matrix_at(r.data(), n, 2, 1), 0.0, 1e-15);
  expect_orthogonal(qt, n);
}

}  // namespace
}  // namespace brevanto
