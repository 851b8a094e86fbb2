// Test helper: two hand-made sails for the lifting-line model.
//
// Each sail is an untwisted flat sail with a vertical straight luff and an
// elliptic chord c(z) = c0 sqrt(1 - (z/L)^2) over its height L above the
// mirror plane z = 0 (sealed foot: foot-vortex factor 1), so that sail and
// image form an elliptic wing of span 2L, area pi c0 L/2 and aspect ratio
// 8 L/(pi c0).  The chord lies along +x; the apparent wind blows at the angle
// beta from +x towards +y (leeward), the trailing legs follow it.  Stations and boundaries are spaced as the program spaces
// them: station i at 0.5 L (1 + cos(i pi/32)), boundary k at
// 0.5 L (1 + cos((k - 1/2) pi/32)).  The bound line is straight and vertical
// at x = x0, the control points on it (the chord extends 0.33 c ahead of
// it); W direction -y (windward, so downwash is positive), U direction +x.
// The trailing legs leave the sail at 0.33 of the chord (on the bound line)
// unless set further aft, and run 3 km unless set otherwise.
// Lift factors 1 (circulation = CL c V/2), trailing factors 1/pi.
#pragma once

#include <algorithm>
#include <cmath>
#include <memory>

#include "sails/influence_matrices.hpp"
#include "state/influence_matrices.hpp"
#include "state/sail_foot_vortex.hpp"
#include "state/sail_strip_camber.hpp"
#include "state/sail_strip_coefs.hpp"
#include "state/strip_vortex_geometry.hpp"
#include "state/work_induced_velocity.hpp"

namespace brevanto::elliptic_test_sails {

inline constexpr double kPi = 3.141592653589793;

struct SailSpec {
  double luff = 10.0;        // L, m
  double root_chord = 3.0;   // c0, m
  double x0 = 0.0, y0 = 0.0; // luff position
  double beta = 0.0;         // apparent wind angle to the chord, rad
  double speed = 6.0;        // apparent wind speed, m/s
  double image_z0 = 0.0;     // mirror plane z = image_z0
  double far = 3000.0;       // length of the trailing legs, m
  double leg_fraction = 0.33;  // chord fraction at which the trailing legs leave the sail
};

inline double station_z(const SailSpec& s, int i) { return 0.5 * s.luff * (1.0 + std::cos(i * kPi / 32.0)); }
inline double boundary_z(const SailSpec& s, int k) {
  return 0.5 * s.luff * (1.0 + std::cos((k - 0.5) * kPi / 32.0));
}
inline double chord_at(const SailSpec& s, double z) {
  const double r = z / s.luff;
  return s.root_chord * std::sqrt(std::max(0.0, 1.0 - r * r));
}
// Height of strip i between its two boundaries.
inline double strip_height(const SailSpec& s, int i) { return boundary_z(s, i) - boundary_z(s, i + 1); }
// Elliptic wing of sail and image: aspect ratio (2L)^2 / (pi c0 L/2).
inline double aspect_ratio(const SailSpec& s) { return 8.0 * s.luff / (kPi * s.root_chord); }

inline void lay_out(const SailSpec& s, SailVortexLines& v) {
  const double far = s.far;
  for (int k = 1; k <= 32; ++k) {
    const double z = boundary_z(s, k);
    const double px = s.x0;
    v.bound_x(k) = px;
    v.bound_y(k) = s.y0;
    v.bound_z(k) = z;
    v.end_x(k) = px + (s.leg_fraction - 0.33) * chord_at(s, z);
    v.end_y(k) = s.y0;
    v.end_z(k) = z;
    v.far_x(k) = s.x0 + far * std::cos(s.beta);
    v.far_y(k) = s.y0 + far * std::sin(s.beta);
    v.far_z(k) = z;
    v.bound_image_y(k) = v.bound_y(k);
    v.bound_image_z(k) = 2.0 * s.image_z0 - z;
    v.end_image_y(k) = v.end_y(k);
    v.end_image_z(k) = 2.0 * s.image_z0 - z;
    v.far_image_y(k) = v.far_y(k);
    v.far_image_z(k) = 2.0 * s.image_z0 - z;
  }
  for (int i = 1; i <= 31; ++i) {
    const double z = station_z(s, i);
    v.control_x(i) = s.x0;
    v.control_y(i) = s.y0;
    v.control_z(i) = z;
    v.w_dir_x(i) = 0.0;
    v.w_dir_y(i) = -1.0;
    v.w_dir_z(i) = 0.0;
    v.u_dir_x(i) = 1.0;
    v.u_dir_y(i) = 0.0;
    v.u_dir_z(i) = 0.0;
  }
  v.control_x(32) = v.control_x(31);
  v.control_y(32) = s.y0;
  v.control_z(32) = 0.0;
}

// Everything the strip-flow model reads of the sails, with the matrices
// built (about 130 kB: kept on the heap).
struct Sails {
  SailSpec main, jib;
  StripVortexGeometry geometry;
  SailStripCoefs coefs;
  SailStripCamber camber;
  SailFootVortex foot;
  InfluenceMatrices matrices;

  void build() {
    lay_out(main, geometry.strip_geometry_main);
    lay_out(jib, geometry.strip_geometry_jib);
    coefs.main_onset_u_max = coefs.main_onset_w_max = coefs.jib_onset_u_max = coefs.jib_onset_w_max = 0.0;
    for (int i = 1; i <= 31; ++i) {
      coefs.main_chord(i) = chord_at(main, station_z(main, i));
      coefs.jib_chord(i) = chord_at(jib, station_z(jib, i));
      coefs.main_onset_u(i) = main.speed * std::cos(main.beta);
      coefs.main_onset_w(i) = main.speed * std::sin(main.beta);
      coefs.jib_onset_u(i) = jib.speed * std::cos(jib.beta);
      coefs.jib_onset_w(i) = jib.speed * std::sin(jib.beta);
      coefs.main_onset_u_max = std::max(coefs.main_onset_u_max, std::fabs(coefs.main_onset_u(i)));
      coefs.main_onset_w_max = std::max(coefs.main_onset_w_max, std::fabs(coefs.main_onset_w(i)));
      coefs.jib_onset_u_max = std::max(coefs.jib_onset_u_max, std::fabs(coefs.jib_onset_u(i)));
      coefs.jib_onset_w_max = std::max(coefs.jib_onset_w_max, std::fabs(coefs.jib_onset_w(i)));
      // Polar arguments of a 10 m sail in a moderate breeze.
      coefs.main_reynolds(i) = coefs.main_chord(i) * main.speed / 1.5e-5;
      coefs.jib_reynolds(i) = coefs.jib_chord(i) * jib.speed / 1.5e-5;
      coefs.main_polar_angle(i) = 20.0;
      coefs.main_mast_chord_ratio(i) = 0.05;
      camber.jib_strip_camber(i) = 0.1;
      coefs.main_lift_factor(i) = 1.0;
      coefs.jib_lift_factor(i) = 1.0;
      coefs.main_trailing_factor(i) = 1.0 / kPi;
      coefs.jib_trailing_factor(i) = 1.0 / kPi;
    }
    foot.main_foot_vortex_factor = 1.0;
    foot.jib_foot_vortex_factor = 1.0;
    build_influence_matrices(geometry, matrices);
  }
};

// A mainsail at the origin and a headsail of the same shape far to leeward
// (1 km), so that the two sails hardly see each other.
inline std::unique_ptr<Sails> separate_sails(double beta) {
  auto s = std::make_unique<Sails>();
  s->main.beta = beta;
  s->jib.beta = beta;
  s->jib.y0 = 1000.0;
  s->build();
  return s;
}

// A headsail 3 m ahead of the mainsail and 0.5 m to windward, 1 m shorter,
// both at the wind angle beta: the headsail's legs pass the mainsail as a
// genoa's would.  Change fields and call build() again to vary it.
inline std::unique_ptr<Sails> overlapping_sails(double beta) {
  auto s = std::make_unique<Sails>();
  s->main.beta = beta;
  s->jib.beta = beta;
  s->jib.x0 = -3.0;
  s->jib.y0 = -0.5;
  s->jib.luff = 9.0;
  s->build();
  return s;
}

// Two close-hauled sails built as for the first strip solve of a run: the
// headsail (chord 4 m, luff 9.5 m, wind 12 degrees) 3.2 m ahead and 1.5 m to
// windward of the mainsail (wind 16 degrees), trailing legs leaving both at
// 0.58 of the chord, the mirror plane 0.5 m below the boom and 0.2 m below
// the headsail's foot, foot-vortex factors 0.8 and 0.95.
inline std::unique_ptr<Sails> first_solve_sails() {
  auto s = std::make_unique<Sails>();
  s->main.beta = 16.0 * kPi / 180.0;
  s->jib.beta = 12.0 * kPi / 180.0;
  s->jib.x0 = -3.2;
  s->jib.y0 = -1.5;
  s->jib.luff = 9.5;
  s->jib.root_chord = 4.0;
  s->main.leg_fraction = s->jib.leg_fraction = 0.58;
  s->main.image_z0 = -0.5;
  s->jib.image_z0 = -0.2;
  s->build();
  s->foot.main_foot_vortex_factor = 0.8;
  s->foot.jib_foot_vortex_factor = 0.95;
  return s;
}

// The coupled solve's first guess of the four distributions from the onsets.
inline WorkInducedVelocity first_guess(const Sails& s) {
  WorkInducedVelocity g;
  for (int i = 1; i <= 31; ++i) {
    g.wi_main(i) = 0.4 * s.coefs.main_onset_w(i);
    g.wi_jib(i) = 2.0 * s.coefs.jib_onset_w(i) - 0.3 * s.jib.speed;
    g.ui_main(i) = 0.05 * s.coefs.main_onset_w(i);
    g.ui_jib(i) = 0.15 * s.jib.speed;
  }
  return g;
}

}  // namespace brevanto::elliptic_test_sails
