#include "numerics/dense_factor.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace brevanto {
namespace {

// Column-major helpers with leading dimension ld.
double& el(std::vector<double>& a, int ld, int i, int j) { return a[(j - 1) * ld + (i - 1)]; }

TEST(LuFactor, SolvesAKnownSystemWithPadding) {
  // 3x3 system with solution (1, -2, 3), stored with leading dimension 5.
  const int ld = 5, n = 3;
  const double rows[3][3] = {{2.0, 1.0, -1.0}, {-3.0, -1.0, 2.0}, {-2.0, 1.0, 2.0}};
  std::vector<double> a(ld * n, 99.0);
  for (int i = 1; i <= n; ++i)
    for (int j = 1; j <= n; ++j) el(a, ld, i, j) = rows[i - 1][j - 1];
  std::array<double, 3> b = {2.0 * 1 - 2.0 - 3.0, -3.0 + 2.0 + 6.0, -2.0 - 2.0 + 6.0};
  std::array<int, 3> indx{};
  double d = 0.0;
  ASSERT_EQ(factor_lu(ld, n, a.data(), indx.data(), d), LuStatus::ok);
  solve_lu(ld, n, a.data(), b.data(), indx.data());
  EXPECT_NEAR(b[0], 1.0, 1e-14);
  EXPECT_NEAR(b[1], -2.0, 1e-14);
  EXPECT_NEAR(b[2], 3.0, 1e-14);
  EXPECT_EQ(a[3], 99.0);  // padding rows untouched
  EXPECT_EQ(std::fabs(d), 1.0);
}

TEST(LuFactor, DeterminantSignAndTieGoesToLaterRow) {
  // Rows (1, 2) and (2, 1) scale to equal candidates 0.5 and 1.0 in column 1:
  // row 2 wins; with rows (1, 1) and (1, 1) + tiny the later row wins a tie.
  const int n = 2;
  std::vector<double> a = {1.0, 2.0, 2.0, 1.0};  // [[1, 2], [2, 1]]
  std::array<int, 2> indx{};
  double d = 0.0;
  ASSERT_EQ(factor_lu(n, n, a.data(), indx.data(), d), LuStatus::ok);
  EXPECT_EQ(indx[0], 2);
  EXPECT_EQ(d, -1.0);
  // det = d * u11 * u22 = -3.
  EXPECT_NEAR(d * el(a, n, 1, 1) * el(a, n, 2, 2), -3.0, 1e-14);

  std::vector<double> tie = {3.0, 3.0, 1.0, 2.0};  // [[3, 1], [3, 2]]: scaled 1 and 1
  ASSERT_EQ(factor_lu(n, n, tie.data(), indx.data(), d), LuStatus::ok);
  EXPECT_EQ(indx[0], 2);
}

TEST(LuFactor, ZeroRowIsReportedWithMatrixUnchangedAndEmptyIsFine) {
  std::vector<double> a = {1.0, 0.0, 2.0, 0.0};  // second row zero
  const std::vector<double> before = a;
  std::array<int, 2> indx{};
  double d = 0.0;
  EXPECT_EQ(factor_lu(2, 2, a.data(), indx.data(), d), LuStatus::zero_row);
  EXPECT_EQ(a, before);
  EXPECT_EQ(factor_lu(1, 0, a.data(), indx.data(), d), LuStatus::ok);
  EXPECT_EQ(d, 1.0);
}

TEST(LuFactor, RightHandSideWithLeadingZeros) {
  // Lower-triangular-looking system where b starts with zeros.
  const int n = 3;
  std::vector<double> a = {4.0, 1.0, 2.0, 0.0, 3.0, 1.0, 0.0, 0.0, 5.0};  // columns
  std::array<double, 3> x = {0.0, 0.0, 1.0};
  std::array<double, 3> b{};
  for (int i = 1; i <= n; ++i)
    for (int j = 1; j <= n; ++j) b[i - 1] += el(a, n, i, j) * x[j - 1];
  std::array<int, 3> indx{};
  double d = 0.0;
  ASSERT_EQ(factor_lu(n, n, a.data(), indx.data(), d), LuStatus::ok);
  solve_lu(n, n, a.data(), b.data(), indx.data());
  for (int i = 0; i < n; ++i) EXPECT_NEAR(b[i], x[i], 1e-15);
}

// Symmetric positive definite 4x4 (upper triangle used), with a junk lower part.
std::vector<double> spd_matrix() {
  const double rows[4][4] = {{4, 2, 0.4, 1}, {2, 10, 1, 2}, {0.4, 1, 3, 0.5}, {1, 2, 0.5, 6}};
  std::vector<double> a(16);
  for (int i = 1; i <= 4; ++i)
    for (int j = 1; j <= 4; ++j) el(a, 4, i, j) = i <= j ? rows[i - 1][j - 1] : -777.0;
  return a;
}

TEST(Cholesky, FactorReproducesMatrixAndSolves) {
  std::vector<double> a = spd_matrix();
  const std::vector<double> original = a;
  std::array<double, 4> work{};
  std::array<int, 4> jpvt = {9, 9, 9, 9};
  ASSERT_EQ(factor_cholesky_pivoted(a.data(), 4, 4, work.data(), jpvt.data(), 0), 4);
  EXPECT_EQ(jpvt[0], 9);  // not touched without pivoting
  for (int i = 1; i <= 4; ++i)
    for (int j = i; j <= 4; ++j) {
      double sum = 0.0;
      for (int k = 1; k <= i; ++k) sum += el(a, 4, k, i) * el(a, 4, k, j);
      EXPECT_NEAR(sum, original[(j - 1) * 4 + (i - 1)], 1e-13);
      if (i != j) {
        EXPECT_EQ(el(a, 4, j, i), -777.0);  // lower triangle untouched
      }
    }
  // Solve A x = A*(1, -1, 2, 0.5).
  const std::array<double, 4> x = {1.0, -1.0, 2.0, 0.5};
  std::array<double, 4> b{};
  for (int i = 1; i <= 4; ++i)
    for (int j = 1; j <= 4; ++j) {
      const int r = std::min(i, j), c = std::max(i, j);
      b[i - 1] += original[(c - 1) * 4 + (r - 1)] * x[j - 1];
    }
  solve_cholesky_factored(a.data(), 4, 4, b.data());
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(b[i], x[i], 1e-13);
}

TEST(Cholesky, PivotingPicksLargestFreeDiagonalAndHonoursFixedColumns) {
  std::vector<double> a = spd_matrix();
  const std::vector<double> original = a;
  std::array<double, 4> work{};
  // Column 3 leading, column 1 trailing, 2 and 4 free (diagonals 10 and 6).
  std::array<int, 4> jpvt = {-1, 0, 1, 0};
  ASSERT_EQ(factor_cholesky_pivoted(a.data(), 4, 4, work.data(), jpvt.data(), 1), 4);
  const std::array<int, 4> expected = {3, 2, 4, 1};
  EXPECT_EQ(jpvt, expected);
  // R^T R = P^T A P.
  auto orig = [&](int i, int j) {
    const int r = std::min(i, j), c = std::max(i, j);
    return original[(c - 1) * 4 + (r - 1)];
  };
  for (int i = 1; i <= 4; ++i)
    for (int j = i; j <= 4; ++j) {
      double sum = 0.0;
      for (int k = 1; k <= i; ++k) sum += el(a, 4, k, i) * el(a, 4, k, j);
      EXPECT_NEAR(sum, orig(jpvt[i - 1], jpvt[j - 1]), 1e-13) << i << "," << j;
    }
}

TEST(Cholesky, FullDiagonalPivotingGivesNonIncreasingPivots) {
  // Every column free: each step takes the largest remaining diagonal of the
  // reduced matrix, so the diagonal of R never grows, and R^T R = P^T A P.
  const int n = 5;
  const double b[5][5] = {{1, 0.2, 0, 0.5, 0}, {0, 1, 0.3, 0, 0.1}, {0.4, 0, 1, 0.2, 0}, {0, 0.6, 0, 1, 0.3}, {0.2, 0, 0.1, 0, 1}};
  const double weight[5] = {0.5, 3.0, 1.0, 2.5, 1.5};
  // A = B^T W B + 0.1 I, symmetric positive definite, stored in the upper triangle.
  auto entry = [&](int i, int j) {
    double sum = i == j ? 0.1 : 0.0;
    for (int k = 0; k < n; ++k) sum += b[k][i - 1] * weight[k] * b[k][j - 1];
    return sum;
  };
  std::vector<double> a(n * n, -777.0);
  for (int j = 1; j <= n; ++j)
    for (int i = 1; i <= j; ++i) el(a, n, i, j) = entry(i, j);
  std::array<double, 5> work{};
  std::array<int, 5> jpvt{};
  ASSERT_EQ(factor_cholesky_pivoted(a.data(), n, n, work.data(), jpvt.data(), 1), n);
  std::array<int, 5> sorted = jpvt;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(sorted, (std::array<int, 5>{1, 2, 3, 4, 5}));
  EXPECT_NE(jpvt, sorted);  // the fixture does pivot
  for (int k = 2; k <= n; ++k) EXPECT_LE(el(a, n, k, k), el(a, n, k - 1, k - 1) * (1 + 1e-15));
  for (int i = 1; i <= n; ++i)
    for (int j = i; j <= n; ++j) {
      double sum = 0.0;
      for (int k = 1; k <= i; ++k) sum += el(a, n, k, i) * el(a, n, k, j);
      EXPECT_NEAR(sum, entry(jpvt[i - 1], jpvt[j - 1]), 1e-13) << i << "," << j;
    }
}

TEST(Cholesky, NonPositivePivotStopsWithItsCount) {
  // Indefinite: the third pivot is 1 - (0.5^2 + ...) < 0.
  std::vector<double> a = {1, 0, 0, 0.9, 1, 0, 0.9, 0.9, 0.5};
  std::array<double, 3> work{};
  std::array<int, 3> jpvt{};
  EXPECT_EQ(factor_cholesky_pivoted(a.data(), 3, 3, work.data(), jpvt.data(), 0), 2);
  EXPECT_EQ(factor_cholesky_pivoted(a.data(), 3, 0, work.data(), jpvt.data(), 0), 0);
}

TEST(VectorKernels, StridesIncludingNegative) {
  std::array<double, 6> x = {1, 2, 3, 4, 5, 6};
  std::array<double, 3> y = {10, 20, 30};
  // x taken with stride 2: (1, 3, 5); negative stride -2 walks from the far end: (5, 3, 1).
  EXPECT_EQ(dot_product(3, x.data(), 2, y.data(), 1), 10 + 60 + 150);
  EXPECT_EQ(dot_product(3, x.data(), -2, y.data(), 1), 50 + 60 + 30);
  EXPECT_EQ(dot_product(0, x.data(), 1, y.data(), 1), 0.0);
  add_scaled_vector(3, 2.0, x.data(), -2, y.data(), 1);
  EXPECT_EQ(y, (std::array<double, 3>{20, 26, 32}));
  add_scaled_vector(3, 0.0, x.data(), 1, y.data(), 1);
  EXPECT_EQ(y, (std::array<double, 3>{20, 26, 32}));
  swap_vectors(3, x.data(), 2, y.data(), 1);
  EXPECT_EQ(y, (std::array<double, 3>{1, 3, 5}));
  EXPECT_EQ(x, (std::array<double, 6>{20, 2, 26, 4, 32, 6}));
}

}  // namespace
}  // namespace brevanto
