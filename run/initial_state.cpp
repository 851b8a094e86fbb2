#include "run/initial_state.hpp"

#include <algorithm>
#include <cmath>

#include "run/derived_quantities.hpp"
#include "textio/free_form.hpp"

namespace brevanto {

namespace {

constexpr double kDefaultMarker = 100.0;  // a trim given as 100.0 takes its default

bool is_default(double x) { return x == kDefaultMarker; }

// True wind speed of the wind profile at a height above the water, the
// profile's interval search starting at interval 5.
double wind_speed_from_interval_5(const WindProfile& wind, double z) {
  int interval = 5;
  return wind_speed_at(wind, z, interval);
}

void clamp_trims(TrimVector& x, double x1_max, double x3_min, int jib_profile) {
  x.X2 = std::max(x.X2, 0.05);
  x.X1 = std::min(std::max(x.X1, 0.0), x1_max);
  x.X3 = std::max(x.X3, x3_min);
  x.X2 = std::min(x.X2, 1.56 - x.X1);
  x.X2 = std::min(x.X2, 1.5);  // the optimiser's upper bound for the main twist
  x.X3 = std::min(x.X3, jib_profile == 1 ? 0.18 : 0.36);
  x.X4 = std::min(std::max(x.X4, 0.05), 1.5);
}

// Blend b + (c - b) w.
double blend(double b, double c, double w) { return b + (c - b) * w; }

}  // namespace

double apparent_wind_angle(double a, double b) { return std::atan2(std::max(a, 0.0), b); }

int spike_limit_for(double awa) {
  if (awa > 1.4) return 20;
  if (awa > 1.0) return 12;
  return 7;
}

void set_default_trim(TrimVector& x, double heel, double awa, double x1_max, double x3_min, int jib_profile) {
  const double a = awa;
  const bool naca = jib_profile == 1;
  bool camber_and_twist_rule = true;  // X3, X4 from the general headsail rule

  if (naca && a <= 0.58) {
    camber_and_twist_rule = false;
    if (heel > 0.32316) {
      // Heeled well over: blend towards the high-heel trims.
      const double w = std::min((heel - 0.32316) / 0.15583, 1.0);
      if (is_default(x.X1)) x.X1 = blend(0.0, 0.099206 * a + 0.015176, w);
      if (is_default(x.X2)) x.X2 = blend(2.35836 * a - 0.5852, (9.93485 * a - 8.83047) * a + 2.41639, w);
      if (is_default(x.X3)) x.X3 = blend((1.96856 - 2.13188 * a) * a - 0.3774, 0.009852 * a + 0.057619, w);
      if (is_default(x.X4)) x.X4 = blend(1.22938 * a + 0.07685, 1.61531 * a - 0.18227, w);
    } else {
      const double w = std::max((heel - 0.02855) / 0.29461, 0.0);
      if (is_default(x.X1)) x.X1 = 0.0;
      if (is_default(x.X2)) x.X2 = blend(1.65047 * a - 0.30233, 2.35836 * a - 0.5852, w);
      if (is_default(x.X3)) x.X3 = blend(0.0757, (1.96856 - 2.13188 * a) * a - 0.3774, w);
      if (is_default(x.X4)) x.X4 = blend(1.73315 * a - 0.08892, 1.22938 * a + 0.07685, w);
    }
  } else if (naca) {
    if (is_default(x.X1)) x.X1 = 0.03;
    if (is_default(x.X2)) x.X2 = a > 0.665 ? 1.14167 * a + 0.01104 : (0.732235 * a + 1.06349) * a - 0.245195;
  } else {
    if (is_default(x.X1)) x.X1 = a > 0.84 ? 1.5009 * a - 1.2544 : 0.0;
    if (is_default(x.X2)) x.X2 = ((-0.034905 * a - 1.441935) * a + 2.765896) * a - 0.459705;
  }

  if (camber_and_twist_rule) {
    if (is_default(x.X3)) {
      x.X3 = naca ? (0.189498 * a + 0.174324) * a - 0.0594516 : ((4.8426 - 1.93509 * a) * a - 3.49268) * a + 0.8541;
    }
    if (is_default(x.X4)) {
      if (naca) {
        x.X4 = a > 0.665 ? 1.14167 * a + 0.01104 : (1.78481 * a - 1.15242) * a + 0.727468;
      } else {
        x.X4 = ((7.00448 * a - 19.025234) * a + 16.933951) * a - 4.078058;
      }
    }
  }

  clamp_trims(x, x1_max, x3_min, jib_profile);
}

void scale_trim_vector(TrimVector& x, double factor, double x1_max, double x3_min, int jib_profile) {
  x.X1 *= factor;
  x.X2 *= factor;
  x.X3 *= factor;
  x.X4 *= factor;
  clamp_trims(x, x1_max, x3_min, jib_profile);
}

void estimate_initial_state(const PhysicalConstants& pc, const WindProfile& wind, const RigGeometry& rig,
                            const SailStations& stations, const UprightHull& hull, const LoadingCondition& load,
                            BoatAttitude& attitude, BoatState& boat, WindState& wind_state, MastData& mast,
                            TrimVector& trims, InitialCirculation& circulation, StartingEstimate& out,
                            textio::Units& units) {
  const double tau = wind_state.twa_rad;
  const double tws = wind.true_wind_speed;
  const double g = pc.gravity;
  const double sail_area = rig.jib_area + rig.AMAIN;

  // Speed: a regression on sail area, true wind angle and speed, limited
  // by a hull-speed term; never below a small Froude number.
  const double r = std::pow(sail_area / 64.49, 0.2);
  const double k1 = std::min((-0.05566 * tau - 0.07335) * tau + 0.67328, 0.55);
  const double k2 = std::min(((1.67639 * tau - 6.74475) * tau + 8.92956) * tau - 2.90185, 1.0);
  const double sqrt_gl = std::sqrt(g * std::max(hull.lwl, 0.0));
  double regression = r * (1.0 - std::exp(-k1 * tws)) * (0.13568 * tau + 0.25782);
  if (sqrt_gl > 0.0) regression = std::min(regression, k2 * tws / sqrt_gl);
  boat.V_boat = std::max(r * sqrt_gl * regression, kMinStartFroude * sqrt_gl);

  // Leeway.
  if (rig.jib_profile == 1) {
    attitude.Delta = (0.02236 * tau - 0.0782) * tau + 0.1067;
  } else {
    attitude.Delta = ((0.05225 * tau - 0.28147) * tau + 0.45042) * tau - 0.17518;
  }

  // The speed may reach 2.5 knots or 40 % above the estimate.
  boat.speed_bound = std::max(boat.V_boat + 2.5 / pc.knots_per_mps, 1.4 * boat.V_boat) / 3.0;

  // Boat velocity.
  attitude.cos_leeway = std::cos(attitude.Delta);
  attitude.sin_leeway = std::sin(attitude.Delta);
  boat.boat_vx = boat.V_boat * attitude.cos_leeway;
  boat.boat_vy = boat.V_boat * attitude.sin_leeway;

  // Apparent wind at mainsail station 20.
  const double u1 = wind_speed_from_interval_5(wind, stations.main_z(20) + rig.HBOOM);
  double a = u1 * wind.sin_twa - boat.boat_vy;
  double b = u1 * wind.cos_twa + boat.boat_vx;
  wind_state.AWA = apparent_wind_angle(a, b);
  const double va1_sq = a * a + b * b;

  // Heel: sin(Phi) = 0.275 sqrt(heeling / righting); on the upper clamp
  // when the righting term vanishes or the quotient passes 1.
  const double heeling = pc.rho_air * sail_area * rig.LMAST * va1_sq * std::cos(0.5 * wind_state.AWA);
  const double righting = load.metacentric_height * load.displacement * g;
  double phi = kMaxStartHeel;
  if (righting > 0.0 && 0.075625 * heeling < righting) {
    phi = heeling > 0.0 ? std::asin(0.275 * std::sqrt(heeling / righting)) : 0.0;
  }
  attitude.Phi = std::min(std::max(phi, kMinStartHeel), kMaxStartHeel);

  // Heel trigonometry, heel bound, trim.
  attitude.sin_heel = std::sin(attitude.Phi);
  attitude.cos_heel = std::cos(attitude.Phi);
  attitude.tan_heel = attitude.sin_heel / attitude.cos_heel;
  boat.heel_bound = 2.0;
  boat.P_trim = 0.01;

  // Mast-foot height over the heeled water and the sinkage it implies.
  out.rig_base_height =
      ((2.0 * attitude.Phi / pc.pi) * (hull.deck_half_beam - (rig.HTACK + hull.z_keel_deep)) + rig.HTACK) /
          attitude.cos_heel +
      rig.boom_above_tack;
  boat.Z_trim = out.rig_base_height - rig.HBOOM;

  // Scaled solver variables of the sailing state.
  out.scaled_state(125) = attitude.Phi / 0.4;
  out.scaled_state(126) = attitude.Delta / 0.07;
  out.scaled_state(127) = boat.V_boat / 3.0;
  out.scaled_state(128) = boat.Z_trim / 0.08;
  out.scaled_state(129) = boat.P_trim * 100.0;

  // Apparent wind at the sails' centre of effort (the value kept).
  const double u2 = wind_speed_from_interval_5(wind, (wind.ce_height + out.rig_base_height) * attitude.cos_heel);
  a = u2 * wind.sin_twa - boat.boat_vy;
  b = u2 * wind.cos_twa + boat.boat_vx;
  wind_state.AWA = apparent_wind_angle(a, b);
  out.apparent_wind_speed = std::sqrt(a * a + b * b);

  // Circulation scale: the headsail shapes come from the unscaled
  // mainsail shapes, then the mainsail shapes are scaled.
  const double va = out.apparent_wind_speed;
  for (int k = 0; k <= 31; ++k) {
    circulation.jib_circ0(k) = 1.4 * rig.jib_lp * va * circulation.main_circ0(k);
    circulation.main_circ0(k) *= 0.8 * rig.main_foot * va;
  }
  for (int k = 1; k <= 32; ++k) {
    circulation.jib_shed0(k) = 1.4 * rig.jib_lp * va * circulation.main_shed0(k);
    circulation.main_shed0(k) *= 0.8 * rig.main_foot * va;
  }

  // Far off the wind the sails stall.
  if (wind_state.AWA / pc.deg_to_rad > 85.0) {
    textio::write_list(units, textio::kConsoleOutput, "apparent wind angle > 85 deg.");
    textio::write_list(units, textio::kConsoleOutput, "search might not converge",
                       " because of massive flow separation");
    textio::write_list(units, textio::kConsoleOutput);
  }

  // Spike limit; no spreader check with the sails eased.
  out.max_spikes = spike_limit_for(wind_state.AWA);
  if (wind_state.AWA > 0.85) mast.spreader_station = 0;

  // Default trims.
  set_default_trim(trims, attitude.Phi, wind_state.AWA, wind_state.x1_max, trims.x3_min, rig.jib_profile);
}

}  // namespace brevanto
