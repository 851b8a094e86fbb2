// Romberg quadrature of a rational spline, with Neville extrapolation.
//
// integrate_romberg integrates the rational spline (x, coef, tens) on n knots
// between a and b by trapezoid sums over halved steps (level j evaluates the
// 2^(j-2) new midpoints, at most 25 levels) and extrapolates the last five
// sums to zero step with Neville's scheme.  It stops when the extrapolation's
// last correction ds satisfies
//     |ds| <= 1e-10 * max(|s|, size),
// size being the trapezoid sum of |f| over |b - a| at the same level.  For
// an integrand of one sign size is |s| to the trapezoid error, so the test is
// the relative one; where the integrand changes sign and the integral cancels
// (the moment of a fore-and-aft symmetric section-area curve, exactly zero)
// size is an absolute floor that lets it converge instead of chasing a
// relative accuracy that rounding never reaches.
//
// fa and fb are the integrand at a and b as the caller supplies them; they
// enter only the first trapezoid.  b < a gives the negative integral.
//
// Returns ok with s = the integral and err = 1e-10, or not_converged after 25
// levels with s = the last extrapolated value and err = |ds| over the same
// scale (relative error estimate; never a division by zero).  Callers accept
// a not_converged result whose err is at most 1e-6.  No allocation.
#pragma once

namespace brevanto {

enum class [[nodiscard]] QuadratureStatus : int {
  ok = 0,
  not_converged = 100,
};

inline constexpr int kRombergLevels = 25;
inline constexpr double kRombergTolerance = 1e-10;

QuadratureStatus integrate_romberg(double a, double b, double fa, double fb, int n, const double* x,
                                   const double* coef, const double* tens, double& s, double& err);

// Value y at x of the polynomial of degree n-1 through (xa_i, ya_i),
// i = 1..n (pointers address element 1), by Neville's scheme starting from the
// point nearest to x; dy is the last correction added, an error estimate.
// The abscissae must be distinct.  Allocates nothing for n <= 32 (the
// quadratures use 5).
void interpolate_neville(const double* xa, const double* ya, int n, double x, double& y, double& dy);

// One refinement of the trapezoid sum s of the spline between a and b at
// level k (1..25): level 1 sets s = (b - a)*(fa + fb)/2; level k >= 2 adds the
// 2^(k-2) midpoints of the previous level's panels, the spline's interval
// index restarting at n/2.  Returns the largest integrand magnitude met
// (fa, fb at level 1).
double refine_trapezoid_sum(double a, double b, double fa, double fb, double& s, int k, int n, const double* x,
                            const double* coef, const double* tens);

}  // namespace brevanto
