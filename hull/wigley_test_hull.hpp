// A Wigley-type test hull built directly into the processed-hull blocks, with
// a fin keel, a bulb and a spade rudder, for the upright hydrostatics tests
// and benchmark.
#pragma once

#include <cmath>
#include <functional>
#include <sstream>

#include "hull/upright_hydrostatics.hpp"

namespace brevanto::upright_test {

constexpr double kPi = 3.141592653589793;

// A Wigley-type canoe body, fore-and-aft symmetric, with wall-sided topsides:
// half-breadth y(x, z) = (B/2)(1 - (2x/L)^2)(1 - (z/T)^2) below the waterline
// (depth z >= 0) and (B/2)(1 - (2x/L)^2) up to the deck, D above the water.
// 21 stations from x = -L/2 to L/2; 101 contour points from the keel to the
// waterline and 50 above it, so point 101 lies on the waterline.
constexpr double kL = 10.0;
constexpr double kB = 3.0;
constexpr double kT = 0.5;
constexpr double kD = 1.0;
constexpr int kLast = 20;

inline double station_x_of(int k) { return -0.5 * kL + kL * k / kLast; }
inline double point_z_of(int i) { return i <= 101 ? kT * (1.0 - (i - 1) / 100.0) : -kD * (i - 101) / 50.0; }
inline double breadth_factor(double x) { return 1.0 - (2.0 * x / kL) * (2.0 * x / kL); }
inline double wigley_y(double x, double z) {
  const double depth_factor = z >= 0.0 ? 1.0 - (z / kT) * (z / kT) : 1.0;
  return 0.5 * kB * breadth_factor(x) * depth_factor;
}

struct WigleyHull {
  PhysicalConstants pc;
  KeelStripGrid grid;
  BulbData bulb;
  HullSections hs;
  UprightHull hull;
  KeelData keel;
  RudderData rudder;
  FoilStripData foil;
  LoadingCondition load;
  RigGeometry rig;
  WaveAddedResistance waves;
  UprightResults out;
  std::istringstream in;
  std::ostringstream console;
  textio::Units units{in, console};

  // deck_y: half-breadth of the deck (point 151) at station x; the topside
  // runs straight from the waterline point to it.
  explicit WigleyHull(const std::function<double(double)>& deck_y = nullptr) {
    for (int k = 1; k <= 8; ++k) {
      grid.strip_theta(k) = std::sin((k - 1) * kPi / 16.0);
      grid.strip_weight(k) = k == 1 ? 0.5 : std::cos((k - 1) * kPi / 16.0);
    }
    hs.last_station = kLast;
    for (int k = 0; k <= 52; ++k) {
      const bool fill = k > kLast;
      const double x = fill ? 0.0 : station_x_of(k);
      hs.station_x(k) = x;
      for (int i = 1; i <= 151; ++i) {
        const double z = point_z_of(i);
        hs.point_z(i, k) = z;
        double y = fill ? 0.0 : wigley_y(x, z);
        if (!fill && deck_y && i > 101) {
          const double y_wl = wigley_y(x, 0.0);
          y = y_wl + (deck_y(x) - y_wl) * (i - 101) / 50.0;
        }
        hs.point_y(i, k) = y;
      }
      // Immersed section area (2/3) B T (1 - (2x/L)^2), as the volume matching leaves it.
      hs.section_area(k) = fill ? 0.0 : (2.0 / 3.0) * kB * kT * breadth_factor(x);
    }
    hs.ax_upright = (2.0 / 3.0) * kB * kT;
    hs.x_wl_aft = -0.5 * kL;
    hs.x_wl_fwd = 0.5 * kL;
    hs.i_max_area = kLast / 2;
    hs.i_first_wet = 0;
    hs.i_last_wet = kLast;

    hull.canoe_volume = 4.0 / 9.0 * kB * kT * kL;
    hull.z_keel_deep = kT;
    hull.x_keel_deep = 0.0;

    // A fin of constant chord 1.0 m and depth 1.5 m, a bulb and a spade rudder.
    for (int k = 1; k <= 8; ++k) {
      keel.keel_chord(k) = 1.0;
      keel.keel_tc(k) = 0.12;
    }
    keel.keel_depth = 1.5;
    keel.keel_value2 = 0.7;
    keel.keel_x_le = 0.5;
    keel.keel_x_te = -0.5;
    keel.keel_z_te = kT;
    keel.keel_volume = 0.3;
    keel.keel_x_cg = -0.1;
    bulb.bulb_volume = 0.2;
    bulb.bulb_dim2 = 0.4;
    rudder.NRUDER = 1;
    rudder.rudder_chord_root = 0.4;
    rudder.rudder_chord_tip = 0.25;
    rudder.rudder_tc_root = 0.12;
    rudder.rudder_tc_tip = 0.10;
    rudder.rudder_section_factor = 0.68;
    rudder.rudder_span_le = 1.3;
    rudder.rudder_wedge_dz = 0.05;
    rudder.rudder_immersed_volume = 0.05;
    rudder.rudder_x_cg = -4.0;
    hull.VOLUME = hull.canoe_volume + keel.keel_volume + bulb.bulb_volume + rudder.rudder_immersed_volume;
    waves.kyy = 2.5;

    // Mast at x = 2 (station 14), sail-frame origin 0.2 m aft of it.
    rig.mast_station = 14;
    rig.rig_origin_x = 1.8;
  }

  UprightStatus run() {
    return compute_upright_hydrostatics(pc, grid, bulb, hs, hull, keel, rudder, foil, load, rig, waves, out, units);
  }
};

}  // namespace brevanto::upright_test
