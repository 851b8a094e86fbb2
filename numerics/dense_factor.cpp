/*
 * Factors and solves small dense systems inside the caller's column-major arrays, by LU with row
 * exchanges or by Cholesky on the upper triangle. A factor routine overwrites its matrix and the
 * matching solve reads that result, so the factor call must come first; solve_lu also needs the
 * exchanges recorded in indx. The Cholesky solve takes no jpvt, so after pivoting the caller has
 * to permute the right-hand side and the solution. The strided vector kernels stand apart from
 * both.
 */
#include "numerics/dense_factor.hpp"

#include <cmath>
#include <vector>

namespace brevanto {

namespace {

// The cast precedes the product, so the offset is formed in long; with ld = 5, element (2, 3) lies
// at 2*5 + 1 = 11.
inline double& el(double* a, int ld, int i, int j) { return a[static_cast<long>(j - 1) * ld + (i - 1)]; }
inline double el(const double* a, int ld, int i, int j) { return a[static_cast<long>(j - 1) * ld + (i - 1)]; }

constexpr int kStackOrder = 64;

// Zero-based position of the first element a strided walk of n elements uses.
inline long first_element(int n, int inc) { return inc < 0 ? static_cast<long>(1 - n) * inc : 0; }

void swap_upper(double* a, int ld, int p, int lo, int hi);

}  // namespace

LuStatus factor_lu(int ld, int n, double* a, int* indx, double& d) {
  d = 1.0;
  if (n < 1) return LuStatus::ok;
  double scale_stack[kStackOrder + 1];
  std::vector<double> heap;
  double* scale = scale_stack;
  if (n > kStackOrder) {
    heap.assign(static_cast<std::size_t>(n) + 1, 0.0);
    scale = heap.data();
  }
  for (int i = 1; i <= n; ++i) {
    double big = 0.0;
    for (int j = 1; j <= n; ++j) big = std::fmax(big, std::fabs(el(a, ld, i, j)));
    if (big == 0.0) return LuStatus::zero_row;
    scale[i] = 1.0 / big;
  }
  for (int j = 1; j <= n; ++j) {
    for (int i = 1; i < j; ++i) {
      double sum = el(a, ld, i, j);
      for (int k = 1; k < i; ++k) sum -= el(a, ld, i, k) * el(a, ld, k, j);
      el(a, ld, i, j) = sum;
    }
    double big = 0.0;
    int pivot = j;
    for (int i = j; i <= n; ++i) {
      double sum = el(a, ld, i, j);
      for (int k = 1; k < j; ++k) sum -= el(a, ld, i, k) * el(a, ld, k, j);
      el(a, ld, i, j) = sum;
      const double candidate = scale[i] * std::fabs(sum);
      // With >= and big starting at 0, a column of zeros still yields a valid pivot, row n.
      if (candidate >= big) {
        big = candidate;
        pivot = i;
      }
    }
    if (pivot != j) {
      // Whole rows move, including the multipliers already stored left of column j, so L ends up
      // in the final row order that solve_lu expects.
      for (int k = 1; k <= n; ++k) {
        const double t = el(a, ld, pivot, k);
        el(a, ld, pivot, k) = el(a, ld, j, k);
        el(a, ld, j, k) = t;
      }
      d = -d;
      // A one-way copy is enough: row j is finished and its scale is not read again.
      scale[pivot] = scale[j];
    }
    indx[j - 1] = pivot;
    if (el(a, ld, j, j) == 0.0) el(a, ld, j, j) = 1e-20;
    if (j < n) {
      const double inverse = 1.0 / el(a, ld, j, j);
      for (int i = j + 1; i <= n; ++i) el(a, ld, i, j) *= inverse;
    }
  }
  return LuStatus::ok;
}

void solve_lu(int ld, int n, const double* a, double* b, const int* indx) {
  int first = 0;  // first nonzero entry met (1-based), 0 while none
  for (int i = 1; i <= n; ++i) {
    const int m = indx[i - 1];
    double t = b[m - 1];
    b[m - 1] = b[i - 1];
    // Leading zeros add nothing to the sums: if b is (0, 0, 5) after the exchanges, first becomes
    // 3 and no sum runs.
    if (first != 0) {
      for (int j = first; j <= i - 1; ++j) t -= el(a, ld, i, j) * b[j - 1];
    } else if (t != 0.0) {
      first = i;
    }
    b[i - 1] = t;
  }
  for (int i = n; i >= 1; --i) {
    double t = b[i - 1];
    for (int j = i + 1; j <= n; ++j) t -= el(a, ld, i, j) * b[j - 1];
    b[i - 1] = t / el(a, ld, i, i);
  }
}

namespace {

// Symmetric exchange of rows and columns lo < hi of the matrix held in the
// upper triangle of a(ld, p).
void swap_upper(double* a, int ld, int p, int lo, int hi) {
  // For lo = 2, hi = 4, p = 5 the pairs are (1,2)-(1,4), the two diagonals, (2,3)-(3,4) and
  // (2,5)-(4,5). Element (2,4) is its own mirror image and stays.
  for (int i = 1; i < lo; ++i) {
    const double t = el(a, ld, i, hi);
    el(a, ld, i, hi) = el(a, ld, i, lo);
    el(a, ld, i, lo) = t;
  }
  const double t = el(a, ld, hi, hi);
  el(a, ld, hi, hi) = el(a, ld, lo, lo);
  el(a, ld, lo, lo) = t;
  for (int j = lo + 1; j <= p; ++j) {
    if (j < hi) {
      const double u = el(a, ld, lo, j);
      el(a, ld, lo, j) = el(a, ld, j, hi);
      el(a, ld, j, hi) = u;
    } else if (j != hi) {
      const double u = el(a, ld, hi, j);
      el(a, ld, hi, j) = el(a, ld, lo, j);
      el(a, ld, lo, j) = u;
    }
  }
}

}  // namespace

int factor_cholesky_pivoted(double* a, int ld, int p, double* work, int* jpvt, int job) {
  int pl = 1;
  int pu = 0;
  if (job != 0) {
    for (int k = 1; k <= p; ++k) {
      const bool leading = jpvt[k - 1] > 0;
      const bool trailing = jpvt[k - 1] < 0;
      // The sign keeps the trailing mark with the column if a later leading column displaces it.
      // Marks (-1, 0, 1, 0) become (3, 2, -1, 4) here, then (3, 2, 4, 1) after the second pass.
      jpvt[k - 1] = trailing ? -k : k;
      if (leading) {
        if (k != pl) {
          swap_upper(a, ld, p, pl, k);
          jpvt[k - 1] = jpvt[pl - 1];
          jpvt[pl - 1] = k;
        }
        ++pl;
      }
    }
    pu = p;
    // Going downwards, the column brought in from pu has already been examined and is not
    // trailing, so one visit to each position suffices.
    for (int k = p; k >= pl; --k) {
      if (jpvt[k - 1] < 0) {
        jpvt[k - 1] = -jpvt[k - 1];
        if (pu != k) {
          swap_upper(a, ld, p, k, pu);
          const int t = jpvt[k - 1];
          jpvt[k - 1] = jpvt[pu - 1];
          jpvt[pu - 1] = t;
        }
        --pu;
      }
    }
  }
  for (int k = 1; k <= p; ++k) {
    double largest = el(a, ld, k, k);
    int l_max = k;
    // Free columns occupy pl..pu; with job = 0, pu stays 0 and the search never runs.
    if (k >= pl && k < pu) {
      for (int l = k + 1; l <= pu; ++l) {
        if (el(a, ld, l, l) > largest) {
          largest = el(a, ld, l, l);
          l_max = l;
        }
      }
    }
    // The negated test also stops on a NaN pivot.
    if (!(largest > 0.0)) return k - 1;
    if (k != l_max) {
      // Bring the pivot column to position k: a symmetric exchange of rows
      // and columns k and l_max, made whole before this step uses them.
      swap_upper(a, ld, p, k, l_max);
      const int t = jpvt[l_max - 1];
      jpvt[l_max - 1] = jpvt[k - 1];
      jpvt[k - 1] = t;
    }
    work[k - 1] = std::sqrt(el(a, ld, k, k));
    el(a, ld, k, k) = work[k - 1];
    for (int j = k + 1; j <= p; ++j) {
      el(a, ld, k, j) /= work[k - 1];
      // work[j-1] must be set before the inner loop, which reads it at i = j. With a11 = 4, a12 =
      // 2, a22 = 10, the root is 2, r12 is 1 and a22 drops to 9.
      work[j - 1] = el(a, ld, k, j);
      const double t = -el(a, ld, k, j);
      for (int i = k + 1; i <= j; ++i) el(a, ld, i, j) += t * work[i - 1];
    }
  }
  return p;
}

void solve_cholesky_factored(const double* a, int ld, int n, double* b) {
  for (int k = 1; k <= n; ++k) {
    double t = 0.0;
    for (int i = 1; i < k; ++i) t += el(a, ld, i, k) * b[i - 1];
    b[k - 1] = (b[k - 1] - t) / el(a, ld, k, k);
  }
  for (int k = n; k >= 1; --k) {
    b[k - 1] /= el(a, ld, k, k);
    const double t = -b[k - 1];
    // Removes the solved unknown from the rows above, reading R by column.
    for (int i = 1; i < k; ++i) b[i - 1] += t * el(a, ld, i, k);
  }
}

void add_scaled_vector(int n, double alpha, const double* x, int incx, double* y, int incy) {
  if (n <= 0 || alpha == 0.0) return;
  // For n = 3 and stride -2 the walk starts at 4 and visits 4, 2, 0.
  long ix = first_element(n, incx);
  long iy = first_element(n, incy);
  for (int i = 0; i < n; ++i, ix += incx, iy += incy) y[iy] += alpha * x[ix];
}

double dot_product(int n, const double* x, int incx, const double* y, int incy) {
  double sum = 0.0;
  if (n <= 0) return sum;
  long ix = first_element(n, incx);
  long iy = first_element(n, incy);
  for (int i = 0; i < n; ++i, ix += incx, iy += incy) sum += x[ix] * y[iy];
  return sum;
}

void swap_vectors(int n, double* x, int incx, double* y, int incy) {
  if (n <= 0) return;
  long ix = first_element(n, incx);
  long iy = first_element(n, incy);
  for (int i = 0; i < n; ++i, ix += incx, iy += incy) {
    const double t = x[ix];
    x[ix] = y[iy];
    y[iy] = t;
  }
}

}  // namespace brevanto
