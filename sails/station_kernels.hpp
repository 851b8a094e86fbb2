// Pieces the two sail station builders share: the apparent wind at a height
// of the heeled rig, the mirror image in the reflecting plane, the deck
// end-plate factor of a sail's foot, the slot factor from the other sail's
// reference line, and the sweep correction of a strip's lift.
//
// Sail frame: x aft, y to leeward, z up from the boom.  Pure functions of
// their arguments; nothing allocates.
#pragma once

#include <cmath>

#include "state/boat_attitude.hpp"
#include "state/boat_state.hpp"
#include "state/strip_arrays.hpp"
#include "state/wind_profile.hpp"

namespace brevanto {

struct Vec3 {
  double x = 0.0, y = 0.0, z = 0.0;
};

inline Vec3 operator-(const Vec3& a, const Vec3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline Vec3 operator+(const Vec3& a, const Vec3& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline Vec3 operator*(double s, const Vec3& a) { return {s * a.x, s * a.y, s * a.z}; }
inline double dot(const Vec3& a, const Vec3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline Vec3 cross(const Vec3& a, const Vec3& b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline double norm(const Vec3& a) { return std::sqrt(dot(a, a)); }

// Apparent wind at a sail-frame height: the true wind of the profile at the
// height above the water (rig_base_height + z) cos(heel), plus the wind of
// the boat's motion.  ux, uy are the horizontal components (along and
// across the boat), speed = |(ux, uy)|, dir the unit vector in the heeled
// sail frame (ux/V, cos(heel) uy/V, sin(heel) uy/V).
struct ApparentWind {
  double ux = 0.0;
  double uy = 0.0;
  double speed = 0.0;
  Vec3 dir;
};
ApparentWind apparent_wind_at(const WindProfile& wind, const BoatAttitude& attitude, const BoatState& boat,
                              double rig_base_height, double z, int& interval);

// Image of a sail point (y, z) in the mirror plane: (y cos a + z sin a + dy,
// y sin a - z cos a - dz).
struct MirrorPlane {
  double sin_a = 0.0, cos_a = 1.0, dy = 0.0, dz = 0.0;
  void image(double y, double z, double& yi, double& zi) const {
    yi = y * cos_a + z * sin_a + dy;
    zi = y * sin_a - z * cos_a - dz;
  }
};

// End-plate factor k of a foot gap g under a span b, r = g/(b + g):
// 1/(8.0639 r + 1) below r = 0.092174, 1 - 0.5/sqrt(0.35 log10(r)^2 + 1)
// above (k = 1 for a sealed foot, 0.5 at r = 1).
double end_plate_factor(double r);

// Slot factor term of a control point C with chord c against the other
// sail's reference line from A to H: the foot point F of C on the line;
// false (no slot effect) when F lies above `top_z` (headsail line) or below
// `bottom_z` (mainsail line); otherwise e = max(|F - C|/c, 0.5) and the
// factor's shape e - sqrt(e^2 - 0.25).
bool slot_shape(const Vec3& c_point, double chord, const Vec3& a, const Vec3& h, double line_sq, double top_z,
                double bottom_z, double& shape);

// Sweep correction of one strip: sweep angle lambda, effective aspect ratio,
// the blend arguments t1 (distance from the foot) and t2 (from the head) in
// chords times 2 pi, and the constant of the load-position exponent (1.79
// for the mainsail).  Stores the six sweep terms of strip i and returns the
// lift factor and the trailing factor.
struct SweepFactors {
  double lift = 0.0;
  double trailing = 0.0;
};
SweepFactors sweep_correction(double lambda, double aspect_ratio, double t1, double t2, double load_constant,
                              double pi, StripSweepTerms& terms, int i);

// Sine of the angle between a chord d of length c and the unit wind w:
// sqrt(|1 - cos^2|), cos = d.w/c.
inline double incidence_sine(double cos_alpha) { return std::sqrt(std::fabs(1.0 - cos_alpha * cos_alpha)); }

// The incidence of strip i and the wind's components along (U) and normal
// to (W) its chord at wind speed V; the running largest magnitudes of the
// onsets follow.
struct StripOnsets {
  StripArray& incidence_cos;
  StripArray& incidence_sin;
  StripArray& onset_u;
  StripArray& onset_w;
  double& onset_u_max;
  double& onset_w_max;
  void store(int i, double speed, double cos_a, double sin_a) const {
    incidence_cos[i] = cos_a;
    incidence_sin[i] = sin_a;
    onset_u[i] = speed * cos_a;
    onset_w[i] = speed * sin_a;
    onset_u_max = std::fmax(onset_u_max, std::fabs(onset_u[i]));
    onset_w_max = std::fmax(onset_w_max, std::fabs(onset_w[i]));
  }
};

inline double clamp_unit(double v) { return v < -1.0 ? -1.0 : (v > 1.0 ? 1.0 : v); }

}  // namespace brevanto
