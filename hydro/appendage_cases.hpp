// Keel and rudder cases shared by the force tests and benchmarks.
//
// KeelCase: the blocks of the keel force model for an upright keel under a
// flat hull bottom (a plain mirror wall, as in the spanwise-load tests) or
// under the heeled round-bilged section of keel_load_cases.hpp, with the
// keel strip grid of Multhopp's folded matrix and a span-correction table
// that corrects nothing (4/pi eta at every ratio).  RudderCase: a centreline
// rudder behind an unloaded keel, close to the surface.  kIdealSection is a
// section family with the plain lift slope and no profile drag, for checks
// against lifting-line and lifting-surface theory.
#pragma once

#include <cmath>
#include <sstream>

#include "hydro/keel_forces.hpp"
#include "hydro/keel_load_cases.hpp"
#include "hydro/rudder_forces.hpp"

namespace brevanto::appendage_cases {

using keel_load_cases::kPi;

inline double plain_lift_slope(double s, double, double) { return 1.0 / s; }
inline double no_profile_drag(double, double, double, double) { return 0.0; }
inline constexpr FoilSectionFamily kIdealSection{0, plain_lift_slope, no_profile_drag};

// Heel phi and leeway delta (rad) with their sines, cosines and tangent.
inline BoatAttitude attitude(double phi, double delta) {
  BoatAttitude att;
  att.Phi = phi;
  att.sin_heel = std::sin(phi);
  att.cos_heel = std::cos(phi);
  att.tan_heel = std::tan(phi);
  att.Delta = delta;
  att.sin_leeway = std::sin(delta);
  att.cos_leeway = std::cos(delta);
  return att;
}

// The keel strip grid with a span-correction table that leaves the lifting
// line as it is.
inline KeelStripGrid neutral_grid() {
  KeelStripGrid g = keel_load_cases::folded_grid();
  const double x[5] = {1.0, 0.3, 0.2, 0.1, 0.0};
  for (int m = 1; m <= 5; ++m) {
    g.span_correction_x(m) = x[m - 1];
    for (int k = 1; k <= 8; ++k) g.span_correction(m, k) = (4.0 / kPi) * g.strip_eta(k);
  }
  return g;
}

struct KeelCase {
  PhysicalConstants pc;
  KeelStripGrid grid = neutral_grid();
  UprightHull upright;
  BoatAttitude att;
  BoatState boat;
  HydroForces forces;
  HeeledHull hull;
  KeelData keel;
  BulbData bulb;
  FoilStripData foils;
  KeelState keel_state;
  BulbState bulb_state;
  FoilStripState foil_state;
  KeelHullGeometry hull_geom;
  KeelStripFactors factors;
  KeelDownwash downwash;
  PitchBalance pitch;
  std::istringstream console_in;
  std::ostringstream console_out;
  textio::Units units{console_in, console_out};

  // An upright keel of the given span on a flat wall, elliptic or
  // rectangular in planform, with unit section slopes; the Froude number
  // and a zero hull draught make the aspect multiplier 2 (keel and mirror
  // image).
  KeelCase(double span, double root_chord, bool elliptic) {
    const double a = 0.002;  // a wall section far narrower than the keel chord
    const double b = 1e-5 * a;
    hull_geom.keel_hull_geom(5) = b;
    hull_geom.keel_hull_geom(6) = 0.5 * kPi * a * b;
    hull_geom.keel_hull_geom(10) = b;
    for (int k = 1; k <= 8; ++k) {
      keel.keel_chord(k) = elliptic ? root_chord * grid.strip_eta(k) : root_chord;
      keel.keel_tc(k) = 0.12;
      foils.keel_re_factor(k) = 1.0;
      foils.keel_cl_max(k) = 10.0;
    }
    keel.keel_tc(1) = 0.5 * kPi * a / root_chord;  // no upwash of the wall
    keel_state.keel_span = span;
    keel.keel_mean_chord = elliptic ? 0.25 * kPi * root_chord : root_chord;
    keel.keel_x_le = 0.5;
    keel.keel_x_mid = 0.5 - 0.5 * root_chord;
    keel.keel_value2 = 0.7;
    keel.KSTYPE = 63;
    foils.keel_lift_factor = 1.0;
    hull.lwl_heeled = 10.0;
    hull.q_water = 1.0;
    hull.re_per_m = 5e6;
    boat.froude_number = 0.6595 / 1.9516;
    boat.V_boat = 3.0;
    pitch.lcg = -0.3;
    set_attitude(0.0, 0.0);
  }

  void set_attitude(double phi, double delta) { att = attitude(phi, delta); }

  // Keel side (lateral) area.
  double area() const { return keel_state.keel_span * keel.keel_mean_chord; }

  KeelForceBlocks blocks() {
    return KeelForceBlocks{pc,     grid,       upright,    keel,      bulb,    foils,    att,  boat, forces,
                           hull,   keel_state, bulb_state, foil_state, hull_geom, factors, downwash, pitch};
  }
  KeelForceStatus run(const FoilSectionFamily& family, double u = 1.0, double s = 0.0, double a = 0.0) {
    return compute_keel_forces(family, u, s, a, blocks(), units);
  }
};

// The tapered keel of keel_load_cases::HeeledCase under its round-bilged
// section heeled 0.35 rad (20 degrees; the hull's full downwash applies), at
// 3 degrees of leeway and 6 knots, sections of family 63 with their CLmax,
// and a bulb.
struct HeeledKeelCase : KeelCase {
  HeeledKeelCase() : KeelCase(1.5, 1.2, false) {
    const keel_load_cases::HeeledCase h;
    hull_geom = h.hull;
    keel_state.keel_span = h.keel_state.keel_span;
    keel.keel_mean_chord = h.keel.keel_mean_chord;
    for (int k = 1; k <= 8; ++k) {
      keel.keel_chord(k) = h.keel.keel_chord(k);
      foils.keel_re_factor(k) = 0.95;
      foils.keel_cl_max(k) = 1.35;
    }
    keel.keel_tc(1) = 0.14;
    keel.keel_angle = 0.1;
    keel.keel_tan_sweep = std::tan(0.1);
    foils.keel_lift_factor = 0.95;
    foils.keel_case_param = 1.0;
    bulb.bulb_present = true;
    bulb.bulb_length = 1.9;
    bulb.bulb_dim1 = 0.44;
    bulb.bulb_d_over_l = 0.32 / 1.9;
    bulb.bulb_wetted_area = 2.2;
    bulb.bulb_depth = 2.1;
    hull.tc_heeled = 0.5;
    hull.aw_heeled = 18.0;
    hull.lateral_area = 2.5;
    hull.heeled_flow_angle = 0.01;
    boat.V_boat = 6.0 * 0.5144;
    hull.q_water = 0.5 * 1025.0 * boat.V_boat * boat.V_boat;
    hull.re_per_m = boat.V_boat / 1.19e-6;
    boat.froude_number = boat.V_boat / std::sqrt(9.8055 * hull.lwl_heeled);
    upright.z_keel_deep = 0.55;
    keel.keel_z_le = 0.5;
    set_attitude(h.att.Phi, 3.0 * kPi / 180.0);
  }
};

// A centreline rudder 4.5 m behind the keel's centre of pressure, its root
// out of the water, at a low speed (chord Froude number 0.2), behind a keel
// that carries no load; sections of unit lift factor that never stall and
// no thickness at the root (no wave drag).
struct RudderCase {
  PhysicalConstants pc;
  UprightHull upright;
  BoatAttitude att;
  BoatState boat;
  HydroForces forces;
  HullLayers layers;
  KeelData keel;
  KeelState keel_state;
  KeelDownwash downwash;
  FoilStripData foils;
  FoilStripState foil_state;
  PitchBalance pitch;
  HeeledHull hull;
  RudderData rudder;
  RudderState rudder_state;

  RudderCase() {
    upright.lwl = 10.0;
    keel_state.keel_span = 1.5;
    keel.keel_chord(1) = 1.0;
    keel_state.keel_x_cp = 0.0;
    downwash.keel_aspect_factor = 4.0;
    foils.rudder_slope_factor = 1.0;
    foils.rudder_cl_limit = 10.0;
    pitch.lcg = -0.3;
    hull.q_water = 1.0;
    hull.re_per_m = 2e6;
    hull.x_max_section = 0.5;
    rudder.rudder_chord_root = 0.4;
    rudder.rudder_chord_tip = 0.4;
    rudder_state.rudder_chord_wl = 0.4;
    rudder.rudder_span = 1.2;
    rudder_state.rudder_span_wet = 1.2;
    rudder_state.rudder_root_gap = -0.1;
    rudder_state.rudder_area = 0.48;
    rudder_state.rudder_aspect = 3.0;
    rudder.rudder_tip_depth = 1.4;
    rudder.rudder_x_le = -4.4;
    rudder.rudder_cos_sweep = 1.0;
    rudder.rudder_tc_mean = 0.12;
    rudder.rudder_section_factor = 0.685;
    rudder.NRUDER = 1;
    set_chord_froude(0.2);
    set_attitude(0.0, 0.0);
  }

  void set_chord_froude(double fc) { boat.V_boat = fc * std::sqrt(pc.gravity * rudder_state.rudder_chord_wl); }

  void set_attitude(double phi, double delta) { att = attitude(phi, delta); }

  RudderForceBlocks blocks() {
    return RudderForceBlocks{pc,         upright,  keel,       rudder, foils, att,  boat,        forces,
                             layers,     keel_state, downwash, foil_state, pitch, hull, rudder_state};
  }
  void run(const FoilSectionFamily& family, double h_cp = 0.5, double delta = 0.0) {
    compute_single_rudder_forces(family, h_cp, delta, blocks());
  }
};

}  // namespace brevanto::appendage_cases
