// Short polynomials of the foil-section fits, coefficients from the highest
// power down to the constant, evaluated by Horner's rule.  Internal to the
// foil fits.
#pragma once

#include <array>

namespace brevanto::foil_fit {

struct Poly {
  int n = 0;                     // number of coefficients (degree + 1)
  std::array<double, 6> c{};     // c[0] * x^(n-1) + ... + c[n-1]
};

constexpr double horner(const Poly& p, double x) {
  double r = p.c[0];
  for (int i = 1; i < p.n; ++i) r = r * x + p.c[static_cast<std::size_t>(i)];
  return r;
}

}  // namespace brevanto::foil_fit
