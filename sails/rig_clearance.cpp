#include "sails/rig_clearance.hpp"

namespace brevanto {

namespace {

// Quartic P(t) = (((a t - b) t + c) t - d) t + e of the headsail foot's
// camber line, by clew station: 26..30, then every other station.
struct FootQuartic {
  double a, b, c, d, e;
};
constexpr FootQuartic kFootQuartics[] = {
    {9.812984, 30.4049, 37.88541, 25.61572, 8.331127},   // 26
    {7.926051, 24.68804, 30.85967, 21.6785, 7.588011},   // 27
    {6.001601, 18.85319, 23.68561, 17.6301, 6.801534},   // 28
    {4.030625, 12.8723, 16.32815, 13.44583, 5.963032},   // 29
    {2.015717, 6.753321, 8.797137, 9.13187, 5.074181},   // 30
    {11.61564, 35.8615, 44.58751, 29.33956, 9.008447},   // any other
};

}  // namespace

double foot_camber_quartic(int clew_station, int jib_profile, double t) {
  if (clew_station == 31 || jib_profile == 2) return 4.0 - 4.0 * t;
  const FootQuartic& q = kFootQuartics[clew_station >= 26 && clew_station <= 30 ? clew_station - 26 : 5];
  return (((q.a * t - q.b) * t + q.c) * t - q.d) * t + q.e;
}

bool check_shroud_clearance(const ShroudLine& shroud, const RigGeometry& rig, const SailTrimGeometry& trim,
                            const RigTrimState& rig_trim) {
  // Side view, heights above the tack: the shroud from (xl, 0) to (xu, hs),
  // the foot from (xt, 0) to (xc, hf).
  const double bat = rig.boom_above_tack;
  const double xl = shroud.shroud_lower_x, xu = shroud.shroud_upper_x, hs = shroud.shroud_base_height + bat;
  const double xt = rig.jib_tack_x, xc = trim.jib_clew_a, hf = trim.jib_foot_term + bat;
  const double dxs = xu - xl, dxf = xc - xt;
  const double den = hs * dxf - hf * dxs;
  if (den == 0.0) return false;  // parallel: no crossing
  const double x = (hs * dxf * xl - hf * dxs * xt) / den;
  const double t = (x - xt) / dxf;
  if (t < 0.0 || t > 1.0) return false;  // the shroud lies beyond the foot
  // Fraction along the shroud from the heights (the shroud always rises).
  const double s = t * hf / hs;
  const double ys = shroud.shroud_enable + s * (shroud.shroud_upper_y - shroud.shroud_enable);
  const double yf = t * (trim.jib_clew_b + trim.jib_camber_scale * rig_trim.jib_clew_normal_y *
                                               foot_camber_quartic(rig_trim.jib_clew_station, rig.jib_profile, t));
  return yf <= ys;
}

}  // namespace brevanto
