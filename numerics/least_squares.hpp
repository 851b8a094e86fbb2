// Discrete least-squares polynomial fits built from polynomials that are
// orthonormal over the given abscissae (three-term recurrence), so no normal
// equations are formed.  The abscissae are used as given: no centring,
// scaling or sorting; they need not be equally spaced.  Pointers address
// element 1 (x[0] is x_1).
//
// When the points cannot carry the requested degree (fewer distinct
// abscissae than degree + 1), the fit stops at the highest degree they
// carry, which then passes through the points (to rounding).  With n <= 2
// the roughness and spread measures, which divide by n - 2, are 0.
// No routine has a status, prints anything or allocates for n <= 64.
#pragma once

namespace brevanto {

// Power-basis coefficients of the least-squares polynomial of degree m:
// c[0..m] are the coefficients of x^0..x^m (c[0] is the value at x = 0) and
// c[m+1] is set to 0, so c must hold m + 2 values.  Coefficients above the
// degree the points carry are 0.
void fit_polynomial_least_squares(int m, int n, const double* x, const double* y, double* c);

// Roughness of n points about their degree-4 fit: r = SSR/(n - 2), SSR the
// sum of squared deviations of the fit from the points.
void compute_fit_roughness(int n, const double* x, const double* y, double& r);

// The same for exactly 29 points (the mainsail stations): r = SSR/27.
void compute_fit_roughness_29(const double* x, const double* y, double& r);

// Values yfit of the degree-m least-squares polynomial at the points and
// their spread s = sqrt(SSR/(n - 2)).
void smooth_by_polynomial_fit(int m, int n, const double* x, const double* y, double* yfit, double& s);

// Least-squares line y = a + b*x by the centred closed form; when all
// abscissae coincide, the horizontal line through the mean (b = 0).
void fit_straight_line(const double* x, const double* y, int n, double& a, double& b);

}  // namespace brevanto
