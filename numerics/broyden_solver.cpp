/*
 * Sums squares, accumulating large and small components separately once a vector has 31 elements.
 */
#include "numerics/broyden_solver.hpp"

#include <cmath>

namespace brevanto {

double sum_squares_split(const double* v, int n) {
  if (n < 31) {
    double sum = 0.0;
    for (int i = 0; i < n; ++i) sum += v[i] * v[i];
    return sum;
  }
  // v[30] exists only from n = 31 on; one zero sample makes the threshold 0.
  const double threshold = 100.0 * std::fmin(std::fabs(v[1]), std::fmin(std::fabs(v[15]), std::fabs(v[30])));
  double large = 0.0;
  double small = 0.0;
  for (int i = 0; i < n; ++i) {
    if (std::fabs(v[i]) > threshold) {
      large += v[i] * v[i];
    } else {
      small += v[i] * v[i];
    }
  }
  return large + small;
}

}  // namespace brevanto
