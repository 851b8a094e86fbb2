/*
 * Turns wind, rig and strip geometry into the numbers the station builders need. Each function
 * works from its arguments and none calls another here, so the callers settle the order.
 * slot_shape reports through its last argument, and sweep_correction fills entry i of the sweep
 * terms besides returning its two factors.
 */
#include "sails/station_kernels.hpp"

#include <algorithm>

#include "numerics/rational_spline.hpp"

namespace brevanto {

ApparentWind apparent_wind_at(const WindProfile& wind, const BoatAttitude& attitude, const BoatState& boat,
                              double rig_base_height, double z, int& interval) {
  const double height = (rig_base_height + z) * attitude.cos_heel;
  const double vt = eval_rational_spline(17, wind.wind_profile_z.data(), wind.wind_profile_coef.data(),
                                         wind.wind_profile_tension.data(), height, interval);
  ApparentWind a;
  a.ux = vt * wind.cos_twa + boat.boat_vx;
  a.uy = vt * wind.sin_twa - boat.boat_vy;
  a.speed = std::sqrt(a.ux * a.ux + a.uy * a.uy);
  // Splitting uy by the cosine and sine of one heel angle keeps its length, so dividing by speed
  // gives a unit vector.
  a.dir = {a.ux / a.speed, attitude.cos_heel * a.uy / a.speed, attitude.sin_heel * a.uy / a.speed};
  return a;
}

double end_plate_factor(double r) {
  // The two branches meet at the limit, both near 0.5736, and this one keeps r = 0 away from the
  // logarithm.
  if (r < 0.092174) return 1.0 / (8.0639 * r + 1.0);
  const double l = std::log10(r);
  return 1.0 - 0.5 / std::sqrt(0.35 * l * l + 1.0);
}

bool slot_shape(const Vec3& c_point, double chord, const Vec3& a, const Vec3& h, double line_sq, double top_z,
                double bottom_z, double& shape) {
  const Vec3 ah = h - a;
  const double s = dot(c_point - a, ah) / line_sq;
  const Vec3 foot = a + s * ah;
  // The foot may lie beyond A or H, as only its height is tested; on false, shape keeps its old
  // value.
  if (foot.z > top_z || foot.z < bottom_z) return false;
  // The floor keeps the root below real: e = 0.5 gives the largest shape, 0.5, and e = 1 gives
  // about 0.134.
  const double e = std::max(norm(foot - c_point) / chord, 0.5);
  shape = e - std::sqrt(e * e - 0.25);
  return true;
}

SweepFactors sweep_correction(double lambda, double aspect_ratio, double t1, double t2, double load_constant,
                              double pi, StripSweepTerms& terms, int i) {
  const double p_ratio = 1.69 * std::cos(lambda) / (pi * aspect_ratio);
  const double p = std::pow(1.0 + p_ratio * p_ratio, 0.25);
  const double lambda_e = lambda / p;
  const double cos_e = std::cos(lambda_e);
  const double k = std::sqrt(t1 * t1 + 1.0) - std::sqrt(t2 * t2 + 1.0) + t2 - t1;
  // Zero sweep gives n = 0.5; the upper limit keeps 1 - n above zero.
  const double n = std::clamp(0.5 * (1.0 - 2.0 * lambda_e * k / pi), 0.0, 0.9999999);
  const double q = 0.25 / (1.0 + 2.0 * std::fabs(lambda_e) / pi);
  const double p2_ratio = load_constant * cos_e / aspect_ratio;
  const double p2 = std::pow(1.0 + p2_ratio * p2_ratio, q);
  const double n_shift = 1.0 - (1.0 - n) / p2;
  const double sin_pn = std::sin(pi * n);
  const double tan_pn = std::tan(pi * n);
  terms.cos_lambda_e[i] = cos_e;
  terms.blend_k[i] = k;
  terms.sin_pi_n[i] = sin_pn;
  terms.tan_pi_n[i] = tan_pn;
  terms.exponent_q[i] = q;
  terms.one_minus_n[i] = 1.0 - n;
  SweepFactors f;
  f.trailing = std::max(2.0 - 1.0 / p2, 1.0) / pi;
  // With p2 = 1 the cotangents cancel, so an unswept strip (n = 0.5, cos_e = 1) gets a lift factor
  // of 1.
  f.lift = (cos_e / sin_pn) * 2.0 * n_shift / (1.0 - pi * n_shift * (1.0 / std::tan(pi * n_shift) - 1.0 / tan_pn));
  return f;
}

}  // namespace brevanto
