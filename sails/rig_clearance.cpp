#include "sails/rig_clearance.hpp"

#include "sails/jib_stations.hpp"
#include "sails/station_kernels.hpp"
#include "state/section_shape_tables.hpp"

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
  if (clew_station == 31 || jib_profile != 1) return 4.0 - 4.0 * t;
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

bool check_spreader_clearance(const SailSetup& setup, const JibStripState& jib, const RigTrimState& rig_trim,
                              SailTrimGeometry& trim) {
  const RigGeometry& rig = setup.rig;
  const MastData& mast = setup.mast;
  const bool naca = rig.jib_profile == 1;
  const auto& table_t = naca ? kSectionShapeTables.shape_stations : kSectionShapeTables.shape_stations_p;
  const auto& table_y = naca ? kSectionShapeTables.camber_profile : kSectionShapeTables.camber_parabola;
  const double s = rig.forestay_slope;
  for (int i = 1; i <= mast.spreader_station; ++i) {
    const Vec3 luff{setup.stations.jib_luff_x[i], 0.0, setup.stations.jib_z[i]};
    const Vec3 w{jib.jib_wind_dir.x[i], jib.jib_wind_dir.y[i], jib.jib_wind_dir.z[i]};
    set_jib_station_plane(w, s, trim);
    const Vec3 n{trim.jib_station_plane[1], trim.jib_station_plane[2], trim.jib_station_plane[3]};
    double z = 0.0, forestay_x = 0.0;
    if (find_jib_leech_point(rig, rig_trim, trim, luff.z, luff.x, 1e-5, setup.constants.eps, z, forestay_x) !=
        SearchStatus::ok) {
      return false;
    }
    if (z < rig.lp_luff_z) return false;  // this and every lower station is cut by the foot
    const Vec3 leech{trim.jib_leech_point[1], trim.jib_leech_point[2], trim.jib_leech_point[3]};
    if (leech.x < mast.spreader_tip_x) continue;
    // Camber line from the leech forward, to where it passes the tip.
    const Vec3 d = leech - luff;
    const Vec3 nd = cross(n, d);
    const Vec3 m = (trim.jib_camber_scale / norm(nd)) * nd;
    Vec3 aft = leech;
    for (int k = 20; k >= 1; --k) {
      const Vec3 p = luff + table_t[k] * d + table_y[k] * m;
      if (p.x < mast.spreader_clear_x) {
        const double f = (mast.spreader_clear_x - p.x) / (aft.x - p.x);
        const double y = p.y + f * (aft.y - p.y), zc = p.z + f * (aft.z - p.z);
        if (y - mast.spreader_tip_y <= kSpreaderClearance && zc <= mast.spreader_height) return true;
        break;
      }
      aft = p;
    }
  }
  return false;
}

}  // namespace brevanto
