// Natural cubic spline through a handful of points.
//
// A spline on n knots (n >= 2) is three caller arrays of n doubles: x
// (strictly increasing or strictly decreasing), y and y2, the second
// derivatives at the knots written by setup_cubic_spline (y2_1 = y2_n = 0).
// Pointers address element 1 (x[0] is x_1).  Neither routine keeps state or
// reports a status; the abscissae are not checked.
#pragma once

namespace brevanto {

// Second derivatives of the natural cubic spline through (x, y) into y2.
// With n = 2 every y2 is 0 (the straight line).
void setup_cubic_spline(int n, const double* x, const double* y, double* y2);

// Value at xq of the spline that setup_cubic_spline made on the same x and y.
// The interval is found by bisection over the whole table; queries outside
// the table continue the end interval's cubic.  An interval whose two
// ordinates are exactly equal returns that ordinate everywhere inside it.
double eval_cubic_spline(int n, const double* x, const double* y, const double* y2, double xq);

}  // namespace brevanto
