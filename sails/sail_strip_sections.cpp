/*
 * Turns a strip's local flow into section lift and drag, and supplies the steps that carry them to
 * wind axes. Both section functions split the angle of attack three ways: polar, linear blend,
 * high-angle law, with flat_plate shared between them. The lift slope ratio is an input of
 * strip_lift_factor, whose e then divides part of the lift in wind_axis_coefficients; the caller
 * chains these calls. No state is kept between them.
 */
#include "sails/sail_strip_sections.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace brevanto {

namespace {

// Flat plate at the strip's angle of attack, times `factor`: lift ca Cn,
// drag sa Cn.
SectionCoefficients flat_plate(const StripLocalFlow& f, double factor) {
  constexpr double pi = std::numbers::pi;
  // The denominator stays positive for negative angles too, since pi s is never below -pi. At 30
  // degrees s = 0.5 and Cn is about 1.47.
  const double cn = 5.23 * pi * f.sin_alpha / (pi * f.sin_alpha + 4.0);
  return {factor * f.cos_alpha * cn, factor * f.sin_alpha * cn};
}

// Headsail section of the NACA-type family mix of a strip.
SectionCoefficients jib_naca_family(int strip, double alpha_deg, double camber, double re, const SailPolars& p) {
  // Lambdas defer the look-ups, so a strip pays only for the one or two families it mixes.
  auto b = [&] { return lookup_polar_b_pair(alpha_deg, camber, re, p.a, p.b); };
  auto c = [&] { return lookup_polar_c_pair(alpha_deg, camber, re, p.a, p.c); };
  auto d = [&] { return lookup_polar_d_pair(alpha_deg, camber, re, p.a, p.d); };
  // Two families in thirds: (2 x + y)/3.
  auto thirds = [](SectionCoefficients x, SectionCoefficients y) {
    return SectionCoefficients{(2.0 * x.lift + y.lift) / 3.0, (2.0 * x.drag + y.drag) / 3.0};
  };
  switch (strip) {
    case 26: return thirds(c(), d());
    case 27: return thirds(d(), c());
    case 28: return d();
    case 29: return thirds(d(), b());
    case 30: return thirds(b(), d());
    case 31: return b();
    default: return c();
  }
}

}  // namespace

MainSectionCoefficients main_section_coefficients(const StripLocalFlow& f, double re, double theta, double r,
                                                  const SailPolars& polars) {
  const double alpha = f.alpha_deg;
  if (alpha <= 20.0) return lookup_polar_a_full(alpha, re, theta, r, polars.a, polars.a_coef);
  MainSectionCoefficients high;
  if (r > 0.5) {
    const HighAngleCoefficients h = eval_high_angle_coefficients(alpha + theta);
    high = {r * h.c1, r * h.c2, 0.12};
  } else {
    const SectionCoefficients plate = flat_plate(f, 1.0 + r);
    high = {plate.lift, plate.drag, 0.18};
  }
  // Exactly 25 degrees still goes through the blend, with t = 1. Camber is not blended, so a wide
  // mast's 0.12 appears only above 25.
  if (alpha > 25.0) return high;
  const MainSectionCoefficients at20 = lookup_polar_a_full(20.0, re, theta, r, polars.a, polars.a_coef);
  // The high-angle value is taken at alpha itself, not at 25: at 22 degrees t = 0.4 weights the
  // law at 22 against the polar at 20.
  const double t = (alpha - 20.0) / 5.0;
  return {blend(at20.lift, high.lift, t), blend(at20.drag, high.drag, t), 0.18};
}

SectionCoefficients jib_section_coefficients(int strip, int jib_profile, const StripLocalFlow& f, double camber,
                                             double re, const SailPolars& polars) {
  // Top of the polar range, end of the blend into the flat plate.
  const bool naca = jib_profile == 1;
  const double polar_top = naca ? 20.0 : 23.0;
  const double plate_from = naca ? 23.0 : 25.0;
  // Takes the angle as a parameter because the blend needs the section at polar_top rather than at
  // alpha. The strip number matters only for profile 1.
  auto section = [&](double angle) {
    return naca ? jib_naca_family(strip, angle, camber, re, polars)
                : lookup_polar_b_pair(angle, camber, re, polars.a, polars.b);
  };
  const double alpha = f.alpha_deg;
  if (alpha <= polar_top) return section(alpha);
  const SectionCoefficients plate = flat_plate(f, 1.0);
  if (alpha > plate_from) return plate;
  const SectionCoefficients top = section(polar_top);
  const double t = (alpha - polar_top) / (plate_from - polar_top);
  return {blend(top.lift, plate.lift, t), blend(top.drag, plate.drag, t)};
}

double main_lift_slope_ratio(double lift, double alpha, double camber, double mast_ratio, double pi) {
  // Radians, and negative for ordinary camber: c = 0.1 gives about -0.116, so subtracting it below
  // enlarges the angle.
  const double alpha0 = (0.9529 * camber - 1.26) * camber;
  const double den = (1.0 + mast_ratio) * pi * std::sin(alpha - alpha0);
  return den == 0.0 ? kStripLiftSlopeFallback : lift / den;
}

double jib_lift_slope_ratio(double lift, double alpha, double camber, int jib_profile, double pi) {
  if (alpha <= 0.0) return kStripLiftSlopeFallback;
  // Stored as a positive magnitude and therefore added to alpha: camber 0.1 gives about 0.115 for
  // profile 1 and 0.2 otherwise.
  const double zero_lift = jib_profile == 1 ? 0.93881 * camber + 0.02089 : 2.0 * camber;
  const double den = pi * std::sin(alpha + zero_lift);
  return den == 0.0 ? kStripLiftSlopeFallback : lift / den;
}

StripLiftFactor strip_lift_factor(double slope_ratio, double aspect_ratio, const StripSweepTerms& terms, int i,
                                  double pi) {
  const double cos_le = terms.cos_lambda_e[i];
  const double x = slope_ratio * cos_le / aspect_ratio;
  const double p = std::pow(1.0 + x * x, terms.exponent_q[i]);
  // With P = 1 the shift equals n, the cotangents cancel and the denominator below is 1. For n =
  // 0.5, P = 2 and cos_le = 1, n_shift is 0.75, lift about 0.45 and e 1.5.
  const double n_shift = 1.0 - terms.one_minus_n[i] / p;
  StripLiftFactor f;
  f.lift = 2.0 * n_shift * (cos_le / terms.sin_pi_n[i]) /
           (1.0 - pi * n_shift * (1.0 / std::tan(pi * n_shift) - 1.0 / terms.tan_pi_n[i]));
  // The clamp acts only when P is below 1, which takes a negative exponent.
  f.e = std::max(2.0 - 1.0 / p, 1.0);
  return f;
}

WindAxisCoefficients wind_axis_coefficients(double lift_g, double drag, double e, double blend_k, double sa, double ca,
                                            double cb, double sb) {
  // Angle-difference identities give the cosine and sine of beta - alpha without further
  // trigonometric calls; the sign of sb carries through to sin_ba.
  const double cos_ba = ca * cb + sa * sb;
  const double sin_ba = ca * sb - sa * cb;
  return {lift_g * cos_ba - drag * sin_ba, drag * cos_ba + lift_g * sin_ba / e + sa * blend_k * lift_g};
}

}  // namespace brevanto
