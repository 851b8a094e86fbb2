#include "run/startup_tables.hpp"

#include <cmath>

#include "hydro/keel_spanwise_load.hpp"
#include "sails/polar_tables.hpp"

namespace brevanto {

void fill_station_tables(double pi, StationTrig& trig, InitialCirculation& circ) {
  const double h = 0.03125 * pi;  // pi/32
  circ.main_circ0(0) = 0.0;
  double previous = 0.0;
  for (int k = 1; k <= 31; ++k) {
    const double t = k * h;
    trig.station_mid_cos(k) = std::cos(t - 0.5 * h);
    trig.station_sin(k) = std::sin(t);
    trig.station_cos(k) = std::cos(t);
    // Starting circulation: an elliptic-like load leaning towards the foot.
    const double c = 0.5 * std::sin(pi * std::pow(0.5 * trig.station_cos(k) + 0.5, 0.57));
    circ.main_circ0(k) = c;
    circ.main_shed0(k) = c - previous;
    previous = c;
  }
  trig.station_mid_cos(32) = std::cos(pi - 0.5 * h);
  circ.main_shed0(32) = -circ.main_circ0(31);
  trig.station_cos(0) = 1.0;
  trig.station_cos(16) = 0.0;
  trig.station_cos(32) = -1.0;
}

void init_polar_families(PolarFamilyA& a, PolarFamilyACoef& coef, PolarFamilyB& b, PolarFamilyC& c,
                         PolarFamilyD& d) {
  load_builtin_polar_tables(a, b, c, d);
  setup_polar_splines(a, coef, b, c, d);
}

void init_spanwise_correction_table(double pi, KeelStripGrid& grid) {
  // Keel stations, weights and the folded lifting-line influence matrix.
  fill_keel_strip_stations(pi, grid);

  // Span correction factors of each strip at x = 1, 0.3, 0.2, 0.1 and 0; the
  // values at x = 0 are 4/pi times the strip's eta, computed below.
  static constexpr double kCorrection[8][4] = {
      {1.0, 1.0613, 1.1099, 1.1766}, {1.0, 1.0577, 1.1045, 1.1604}, {1.0, 1.0342, 1.0685, 1.1153},
      {1.0, 0.9982, 1.0054, 1.0306}, {1.0, 0.955, 0.9369, 0.9117},  {1.0, 0.9261, 0.8739, 0.7946},
      {1.0, 0.9081, 0.8414, 0.7063}, {1.0, 0.9009, 0.8306, 0.6667}};
  static constexpr double kCorrectionX[5] = {1.0, 0.3, 0.2, 0.1, 0.0};
  for (int m = 1; m <= 5; ++m) grid.span_correction_x(m) = kCorrectionX[m - 1];

  for (int i = 1; i <= 8; ++i) {
    for (int m = 1; m <= 4; ++m) grid.span_correction(m, i) = kCorrection[i - 1][m - 1];
    grid.span_correction(5, i) = (4.0 / pi) * grid.strip_eta(i);

    // Natural cubic spline through the five points (abscissae descending):
    // M1 = M5 = 0, three interior equations solved by elimination.
    const auto& x = grid.span_correction_x;
    double h[5], diag[5], rhs[5], sub[5];
    for (int m = 1; m <= 4; ++m) h[m] = x(m + 1) - x(m);
    for (int m = 2; m <= 4; ++m) {
      const double y0 = grid.span_correction(m - 1, i);
      const double y1 = grid.span_correction(m, i);
      const double y2 = grid.span_correction(m + 1, i);
      sub[m] = h[m - 1];
      diag[m] = 2.0 * (h[m - 1] + h[m]);
      rhs[m] = 6.0 * ((y2 - y1) / h[m] - (y1 - y0) / h[m - 1]);
    }
    for (int m = 3; m <= 4; ++m) {
      const double f = sub[m] / diag[m - 1];
      diag[m] -= f * h[m - 1];
      rhs[m] -= f * rhs[m - 1];
    }
    double M[6] = {0, 0, 0, 0, 0, 0};
    M[4] = rhs[4] / diag[4];
    M[3] = (rhs[3] - h[3] * M[4]) / diag[3];
    M[2] = (rhs[2] - h[2] * M[3]) / diag[2];
    for (int m = 1; m <= 5; ++m) grid.span_correction_d2(m, i) = M[m];
  }
}

}  // namespace brevanto
