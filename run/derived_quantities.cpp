/*
 * Turns raw case items and rig dimensions into the derived fields of the shared state blocks, each
 * routine building on fields stored by earlier ones. The headsail geometry and the mainsail
 * chord-law fit come first, because the centre of effort needs the jib luff height, both areas,
 * the hoisted luff and the boom length. That step also stores strip boundary 32, from which the
 * station loop takes its first differences. The wind profile is tabulated once as a spline and
 * then only evaluated; the air and water fits depend on temperature alone.
 */
#include "run/derived_quantities.hpp"

#include <algorithm>
#include <cmath>

#include "numerics/brent.hpp"
#include "numerics/rational_spline.hpp"

namespace brevanto {

bool derive_headsail_geometry(double jib_hoist_pct, double jib_lp_pct, double jib_twist_bulge_deg,
                              double main_twist_bulge_deg, const MastData& mast, const PhysicalConstants& pc,
                              RigGeometry& rig, JibShapeConstants& jib) {
  rig.main_twist_bulge = main_twist_bulge_deg * pc.deg_to_rad;
  // The factor 4 is folded into the stored jib value only: 1.5 degrees is kept as 6 degrees,
  // 0.1047 rad.
  rig.jib_twist_bulge = jib_twist_bulge_deg * 4.0 * pc.deg_to_rad;

  const double I = rig.SAILI;
  const double J = rig.foretriangle_base;
  const double hc = rig.jib_clew_height;
  const double bat = rig.boom_above_tack;
  const double forestay = std::sqrt(I * I + J * J);
  rig.forestay_slope = I / J;
  const double hoist = jib_hoist_pct / 100.0;
  rig.forestay_sin = J / forestay;
  rig.jib_luff_height = I * hoist;
  const double jl = rig.jib_luff_height;
  rig.jib_lp = J * jib_lp_pct / 100.0;
  // Half the luff length (hoist * forestay) times LP. With I = 12.75, J = 3.75, 95 % hoist and LP
  // 105 %: 0.5 * 12.626 * 3.9375 = 24.86.
  rig.jib_area = 0.5 * hoist * rig.jib_lp * forestay;
  rig.forestay_cos = I / forestay;
  // Measured from the tack, without the shift by bat that the sail-frame heights below receive.
  rig.forestay_z_at_046 = 0.46 * jl;
  // The LP perpendicular from the clew meets the luff LP*sin(forestay angle to
  // the vertical) above the clew.
  rig.lp_luff_height = rig.jib_lp * J / forestay + hc;
  rig.jib_head_x = -(I - jl) * J / I - mast.DMAST1;
  rig.jib_head_z = jl - bat;
  jib.lp_height_ratio = rig.lp_luff_height / jl;
  rig.jib_tack_z = -bat;
  rig.jib_tack_x = -J - mast.DMAST1;
  rig.forestay_x_at_046 = rig.jib_tack_x + 0.46 * hoist * J;
  rig.lp_luff_x = rig.jib_tack_x + rig.lp_luff_height * J / I;
  rig.lp_luff_z = rig.lp_luff_height - bat;
  rig.jib_sheeting_ref_z = 0.68 * rig.lp_luff_height + 0.32 * hc - bat;

  // Constants of the camber-over-height laws.
  const double head = rig.jib_head_z;
  const double R = rig.jib_sheeting_ref_z;
  const double D = head - R;
  const double p1 = 0.69 * jl - bat;
  const double p2 = 0.29 * jl - bat;
  // Written as a negated comparison so that a NaN span is refused too. The rig fields above
  // already hold their new values on this return.
  if (!(D > 0.0)) return false;
  jib.camber_span = D;
  jib.camber_span_sq = D * D;
  jib.camber_head_ratio = head / D;
  jib.camber_upper_z = p1;
  jib.camber_lower_z = p2;
  // Only the last term contains the lower point p2; the rest is a cubic in p1 with head and R as
  // parameters.
  jib.camber_cubic_norm = (3.0 * (p1 * head - R * R) - p1 * p1) * p1 + R * R * R - 3.0 * p2 * D * (2.0 * p1 - p2);
  jib.camber_upper_gap = head - p1;
  jib.camber_half_span_cubed = 0.5 * D * D * D;
  // This is the z^2 coefficient of z^3 - 1.5 (head + R) z^2 + 3 head R z, whose slope is zero at
  // both R and head and whose values there differ by 0.5 D^3.
  jib.camber_mid_term = -1.5 * (head + R);
  return true;
}

void set_sheeting_angle(double sheeting_angle_deg, const PhysicalConstants& pc, RigGeometry& rig) {
  // The exact comparison reserves one value only: 100.0001 is still converted as degrees. The
  // marker is stored unconverted, so readers must test sheet_angle_derived before using the angle
  // as radians.
  if (sheeting_angle_deg == 100.0) {
    rig.sheet_angle_derived = true;
    rig.jib_sheeting_angle = 100.0;
    return;
  }
  rig.sheet_angle_derived = false;
  rig.jib_sheeting_angle = sheeting_angle_deg * pc.deg_to_rad;
  rig.jib_sheeting_slope = std::tan(rig.jib_sheeting_angle);
}

// The factor 2/3 is the mean of a pure square-root chord law, and 1/2 would be a straight taper,
// approached only as u grows without bound. Taking 0.5002 keeps the root within the finite search
// range. For P = 13, E = 4.45, h = 0.3 the limits are 30.89 and 39.87.
MainsailAreaLimits mainsail_area_limits(RigGeometry& rig) {
  const double P = rig.main_luff;
  const double h = rig.main_head_width;
  rig.main_chord_excess = rig.main_foot - h;
  MainsailAreaLimits lim;
  lim.amin = (0.5002 * rig.main_chord_excess + h) * P;
  lim.amax = (2.0 / 3.0 * rig.main_chord_excess + h) * P;
  return lim;
}

// The two end chords fix sqrt(A) = (E - h) / (sb - su) and C = h - sqrt(A) su; integrating the law
// from 0 to P then gives this closed form. It needs u >= 0 and P > 0, since P = 0 makes the
// divisor zero.
double full_sail_area(double u, double P, double E, double h) {
  const double B = u + P;
  const double sb = std::sqrt(B);
  const double su = std::sqrt(u);
  return h * P + (E - h) * (2.0 / 3.0 * (B * sb - u * su) - su * P) / (sb - su);
}

// AMAIN is both input and output: a second call would fit the already hoisted area as if it were
// the full sail's.
ChordLawStatus fit_mainsail_chord_law(double hoist_fraction, const PhysicalConstants& pc, RigGeometry& rig) {
  const double P = rig.main_luff;
  const double E = rig.main_foot;
  const double h = rig.main_head_width;
  const double area = rig.AMAIN;
  auto excess_area = [&](double u) { return full_sail_area(u, P, E, h) - area; };

  // At u = 0 the square-root term vanishes at the head: the area is amax.
  const double at_zero = (2.0 / 3.0 * (E - h) + h) * P - area;
  // Brent search from u = 1000 P (where the area is already below amin) on
  // [0, 1000 P], tolerance 2 eps |u| + 5e-10, at most 100 iterations.
  const double far = 1000.0 * P;
  const BrentRule rule{0.5e-9, pc.eps, 0.0, 100};
  double u = far;
  const BrentOutcome outcome = brent_search(0.0, at_zero, far, excess_area(far), excess_area, rule, u);
  rig.chord_law_offset = u;
  if (outcome == BrentOutcome::not_bracketed) return ChordLawStatus::not_bracketed;
  if (outcome == BrentOutcome::iteration_limit) return ChordLawStatus::not_converged;

  const double root_gap = std::sqrt(u + P) - std::sqrt(u);
  const double A = (E - h) * (E - h) / (root_gap * root_gap);
  const double sqrt_a = std::sqrt(A);
  rig.chord_law_a = A;
  // Follows from requiring chord h at the head, where B - z = u.
  rig.chord_law_c = h - std::sqrt(A * u);

  // The hoisted sail keeps the upper Pr of the full sail's planform.
  const double Pr = hoist_fraction * P;
  // Keeping u while shortening the luff moves z = 0 up the full sail, so the head chord stays h.
  // At 0.8 hoist of P = 13 the new foot is the chord formerly at 2.6; with u = 0, E = 4.45 and h =
  // 0.3 it is 4.15 sqrt(0.8) + 0.3 = 4.01.
  const double B = u + Pr;
  rig.main_luff_reefed = Pr;
  rig.chord_law_b = B;
  rig.boom_length = std::sqrt(A * B) + rig.chord_law_c;
  // Replaces the full-sail E - h left by mainsail_area_limits.
  rig.main_chord_excess = rig.boom_length - h;
  rig.main_taper_factor = 2.0 * h / (h + rig.boom_length);
  // Exact integral of the fitted law over the hoisted luff, with C eliminated through the two end
  // chords.
  rig.AMAIN = B * (rig.boom_length - h) - sqrt_a / 3.0 * (B * std::sqrt(B) - u * std::sqrt(u)) + h * Pr;
  return ChordLawStatus::ok;
}

double derive_centre_of_effort_and_mast_top(const MastData& mast, const StationTrig& trig, RigGeometry& rig,
                                            SailStations& st, WindProfile& wind, WindState& ws) {
  const double Pr = rig.main_luff_reefed;
  const double h = rig.main_head_width;
  const double bl = rig.boom_length;
  const double jl = rig.jib_luff_height;
  const double bat = rig.boom_above_tack;
  const double I = rig.SAILI;
  const double J = rig.foretriangle_base;

  // Centroids of the mainsail trapezoid and of the jib triangle.
  const double zm = Pr / 3.0 * (bl + 2.0 * h) / (bl + h);
  // Mean height of the corners, tack 0, clew and head jl above the tack, then shifted to the boom
  // origin.
  const double zj = (jl + rig.jib_clew_height) / 3.0 - bat;
  wind.ce_height = (zm * rig.AMAIN + zj * rig.jib_area) / (rig.AMAIN + rig.jib_area);

  const double above_jib = rig.LMAST - jl;
  const double above_main = rig.LMAST - bat - Pr;
  rig.mast_top_length = std::min(above_jib, above_main);
  // LMAST counts from the tack level, so the smaller remainder belongs to the higher head. With
  // heads at 12.1125 and 13.895 under 14.15, the main wins with 0.255.
  if (above_jib <= above_main) {
    rig.mast_top_z = (jl - bat) + rig.mast_top_length / 2.0;
  } else {
    rig.mast_top_z = Pr + rig.mast_top_length / 2.0;
  }
  ws.mast_windage_height = rig.LMAST / 2.0 - bat;

  // Boundary 32 lies just above the foot, about 0.008 for a 13 m luff. It must be stored before
  // derive_stations_and_spars, whose loop reads entry j + 1 starting at j = 31.
  const double m32 = trig.station_mid_cos(32);
  st.main_mid_z(32) = 0.5 * Pr * (1.0 + m32);
  st.jib_mid_z(32) = 0.5 * jl * (1.0 + m32) - bat;
  st.jib_mid_x(32) = rig.jib_tack_x + 0.5 * jl * (1.0 + m32) * J / I;

  const double r = mast.DMAST2 / mast.DMAST1;
  return r * r * r;
}

void derive_stations_and_spars(double spreader_length, double spreader_angle_deg, double shroud_base_distance,
                               const RigGeometry& rig, const StationTrig& trig, const PhysicalConstants& pc,
                               SailStations& st, MastData& mast, ShroudLine& shroud) {
  // Raising the height to LMAST lets the station search below run up to station 1, which is then
  // treated as having no spreader.
  if (spreader_length == 0.0) mast.spreader_height = rig.LMAST;

  const double Pr = rig.main_luff_reefed;
  const double P = rig.main_luff;
  const double jl = rig.jib_luff_height;
  const double bat = rig.boom_above_tack;
  const double J = rig.foretriangle_base;
  const double I = rig.SAILI;
  const double r = mast.DMAST2 / mast.DMAST1;
  const double r3 = r * r * r;

  int s = 0;
  // Runs from foot to head so that entry j + 1 is ready for each strip difference, and so that s
  // ends as the highest jib station not above the spreader. It stays 0 if no station qualifies.
  for (int j = 31; j >= 1; --j) {
    const double c = trig.station_cos(j);
    const double m = trig.station_mid_cos(j);
    st.station_number(j) = j;
    st.main_z(j) = 0.5 * Pr * (1.0 + c);
    st.main_mid_z(j) = 0.5 * Pr * (1.0 + m);
    st.main_strip_dz(j) = st.main_mid_z(j) - st.main_mid_z(j + 1);
    st.jib_luff_x(j) = rig.jib_tack_x + 0.5 * jl * (1.0 + c) * J / I;
    st.jib_z(j) = 0.5 * jl * (1.0 + c) - bat;
    st.jib_mid_x(j) = rig.jib_tack_x + 0.5 * jl * (1.0 + m) * J / I;
    st.jib_mid_z(j) = 0.5 * jl * (1.0 + m) - bat;
    st.jib_strip_dx(j) = st.jib_mid_x(j) - st.jib_mid_x(j + 1);
    st.jib_strip_dz(j) = st.jib_mid_z(j) - st.jib_mid_z(j + 1);
    // The cube of the diameter falls linearly from DMAST1^3 at the boom to
    // DMAST2^3 at height P.
    mast.mast_diameter(j) = mast.DMAST1 * std::cbrt(1.0 - (1.0 - r3) * st.main_z(j) / P);
    if (st.jib_z(j) <= mast.spreader_height) s = j;
  }
  // Entry 0 must be set before the lookup by s, which reads it when s is 0.
  mast.mast_diameter(0) = mast.DMAST2;
  mast.mast_diameter(32) = mast.DMAST1;
  mast.spreader_diameter = mast.mast_diameter(s);

  const double a = spreader_angle_deg * pc.deg_to_rad;
  if (s == 1) {
    mast.spreader_station = 0;
  } else {
    const double L = spreader_length;
    mast.spreader_tip_x = L * std::sin(a);
    mast.spreader_clear_x = mast.spreader_tip_x - mast.spreader_diameter / 2.0;
    mast.spreader_tip_y = mast.spreader_diameter / 4.0 + L * std::cos(a);
    // Five stations further down, capped at the last one: 15 gives 20, 28 gives 31.
    mast.spreader_station = std::min(s + 5, 31);
  }

  // shroud_enable is a length as well as a switch: it scales tan(a) for the lower point.
  if (shroud.shroud_enable > 0.0) {
    const double d = shroud_base_distance;
    shroud.shroud_upper_x = d * std::sin(a) - mast.spreader_diameter / 2.0;
    shroud.shroud_upper_y = mast.spreader_diameter / 4.0 + d * std::cos(a);
    shroud.shroud_lower_x = std::tan(a) * shroud.shroud_enable - mast.DMAST1 / 2.0;
  }
}

void set_air_properties(double t, PhysicalConstants& pc) {
  pc.rho_air = 352.87437602544315 / (t + 273.15);
  // Dynamic viscosity in 1e-6 Pa s divided by the density just set, so the order matters. At 15
  // deg C: 17.96 / 1.2246 gives 1.467e-5.
  pc.nu_air = ((17.2252953 + (0.0496743 - 4.05e-05 * t) * t) / pc.rho_air) * 1e-06;
}

bool set_water_properties(int water_kind, double t, PhysicalConstants& pc) {
  if (water_kind == 1) {
    pc.rho_water =
        ((((2.038257e-07 * t - 2.043784e-05) * t + 0.0007529026) * t - 0.01778752) * t + 0.1032678) * t + 999.8059;
    // The polynomial fits the reciprocal of the viscosity; at 15 deg C it is about 881188, giving
    // 1.135e-6.
    pc.nu_water = 1.0 / ((((4.4412554 - 0.044131317 * t) * t - 39.412906) * t + 21405.223) * t + 556222.39);
    return true;
  }
  if (water_kind == 2) {
    pc.rho_water = ((5.097018e-05 * t - 0.007119095) * t - 0.04255668) * t + 1027.957;
    pc.nu_water = 1.0 / (((95.922848 - 0.094466647 * t) * t + 18224.219) * t + 546920.72);
    return true;
  }
  return false;
}

void build_wind_profile(double LMAST, double HTACK, const StationTrig& trig, WindProfile& wind) {
  const double V = wind.true_wind_speed;
  const double H = 1.05 * (LMAST + HTACK);
  RangeArray<double, 1, 17> speed{};
  wind.wind_profile_z(1) = 0.0;
  speed(1) = 0.0;
  // Below 8 m the light-air profile grows linearly from the water.
  auto linear = [V](double z) { return z < 8.0 ? V * z / 8.0 : V; };
  if (V <= 2.5) {
    for (int k = 2; k <= 17; ++k) {
      const double z = (k - 1) * H / 16.0;
      wind.wind_profile_z(k) = z;
      speed(k) = linear(z);
    }
  } else {
    // Logarithmic boundary layer with a roughness length growing with the wind.
    const double K = 2.5 * std::sqrt(6.9e-05 * V + 0.00075);
    // The constant is ln 10, so z0 = 10 exp(-1/K) is where the log law reaches zero; lower heights
    // get zero speed instead of a negative one.
    const double z0 = std::exp(2.302585092994046 - 1.0 / K);
    for (int k = 2; k <= 17; ++k) {
      // Cosine spacing crowds points near the water, where the log law is steepest; k = 17 lands
      // on H because the cosine is zero there.
      const double z = H * (1.0 - trig.station_cos(k - 1));
      wind.wind_profile_z(k) = z;
      const double log_law = z > z0 ? (1.0 + K * std::log(0.1 * z)) * V : 0.0;
      // The weights sum to 1 and join both neighbouring laws continuously: 2.75 m/s takes half of
      // each, 3.0 only the log law.
      speed(k) = V > 3.0 ? log_law : 2.0 * (V - 2.5) * log_law + 2.0 * (3.0 - V) * linear(z);
    }
  }
  // The heights increase whenever LMAST + HTACK > 0, which the case reader
  // has checked.
  (void)setup_rational_spline(17, wind.wind_profile_z.data(), speed.data(), wind.wind_profile_coef.data(),
                              wind.wind_profile_tension.data());
}

// Needs a profile already filled by build_wind_profile. The caller owns interval and can carry it
// from one height to the next.
double wind_speed_at(const WindProfile& wind, double z, int& interval) {
  return eval_rational_spline(17, wind.wind_profile_z.data(), wind.wind_profile_coef.data(),
                              wind.wind_profile_tension.data(), z, interval);
}

}  // namespace brevanto
