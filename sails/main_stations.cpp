/*
 * Finds, for a given heel and speed, where the mainsail's chord lies at each strip, and from it
 * the strip's wind, geometry and vortex line points. Each chord runs from the luff to the leech
 * point that a root search finds in the local station plane; plane and trial point are kept in the
 * shared trim geometry, so every search overwrites them. The wind pass must come first, because
 * the station pass reads and partly reduces its speeds. Stations run from the foot up, since the
 * foot gives the aspect ratio that all sweep corrections use. The boundary pass then repeats plane
 * and search with its own winds.
 */
#include "sails/main_stations.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "sails/deck_outline_search.hpp"
#include "sails/station_kernels.hpp"

namespace brevanto {
namespace {

constexpr int kWindStartInterval = 8;
constexpr double kBoundFraction = 0.33;   // bound and control points at 0.33 of the chord
constexpr double kFarDistance = 1000.0;   // far ends of the trailing legs, in boom lengths
constexpr double kShadowFactor = 0.1;     // wind left to a station in the deck's shadow
constexpr double kMinLength = 1e-4;       // stands in for a chord of exactly zero, m

// Step 1: rig base height, mirror plane and boat velocity.
void set_rig_base_and_mirror(const SailSetup& s, const BoatAttitude& att, SailGeometry& g) {
  const RigGeometry& rig = s.rig;
  HeeledRigGeometry& h = g.heeled_rig;
  const double bt = rig.boom_above_tack;
  const double sm = g.sheet.main_foot_outboard;
  const double sj = g.sheet.jib_foot_outboard;
  h.rig_base_height = rig.HBOOM + g.boat.Z_trim;
  // The deck edge's rise at this heel can exceed the rig base height, and the larger one counts.
  // Each sail's height goes from bt with its foot inboard (0) to h0 fully outboard (1). With both
  // feet at 0 the angle is 0, so dy = 0 and dz = 2 bt. Both sails share the angle of the foot
  // further outboard but keep their own offsets.
  const double h0 = std::max(h.rig_base_height, s.hull.deck_half_beam * att.tan_heel + bt);
  const double hm = bt + (h0 - bt) * sm;
  const double hj = bt + (h0 - bt) * sj;
  const double a = 2.0 * att.Phi * std::max(sm, sj);
  h.mirror_sin = std::sin(a);
  h.mirror_cos = std::cos(a);
  h.main_mirror_dy = hm * h.mirror_sin;
  h.main_mirror_dz = hm * (1.0 + h.mirror_cos);
  h.jib_mirror_dy = hj * h.mirror_sin;
  h.jib_mirror_dz = hj * (1.0 + h.mirror_cos);
  g.boat.boat_vx = g.boat.V_boat * att.cos_leeway;
  g.boat.boat_vy = g.boat.V_boat * att.sin_leeway;
}

// Step 2: the apparent wind at every station; keeps uy/ux for the shadow.
void set_station_winds(const SailSetup& s, const BoatAttitude& att, SailGeometry& g, StripArray& uy_over_ux) {
  MainStripState& m = g.main;
  int interval = kWindStartInterval;
  for (int i = 1; i <= kSailStrips; ++i) {
    const ApparentWind a =
        apparent_wind_at(s.wind_profile, att, g.boat, g.heeled_rig.rig_base_height, s.stations.main_z[i], interval);
    m.main_wind_speed[i] = a.speed;
    m.main_wind_dir.x[i] = a.dir.x;
    m.main_wind_dir.y[i] = a.dir.y;
    m.main_wind_dir.z[i] = a.dir.z;
    const double h = std::hypot(a.dir.x, a.dir.y);
    // The wind's x-y part after a quarter turn, scaled to unit length: (0.6, 0.8) gives (-0.8,
    // 0.6). The wind must have an x or y part, or h is 0.
    m.main_cross_dir.x[i] = -a.dir.y / h;
    m.main_cross_dir.y[i] = a.dir.x / h;
    uy_over_ux[i] = a.uy / a.ux;
  }
  // Taken before the deck's shadow reduces any speed, so j_ref rests on the full wind of station
  // 15.
  g.wind_profile.j_ref = std::fabs(0.06 * m.main_wind_speed[15]);
}

// Leech point of the station plane at height z, or the fallback point.  The
// bracket reaches from the station by the rise of the boom's length at the
// heel, E tan(heel).
Vec3 find_leech(const SailSetup& s, bool positive_bracket, const BoatAttitude& att, double z, double tol,
                SailTrimGeometry& t) {
  const RigGeometry& rig = s.rig;
  const double Lm = rig.main_luff_reefed;
  const double E = rig.boom_length;
  const double rise = E * att.tan_heel;
  // The first end lies 0.001 Lm on the far side of the station, so the bracket keeps a width when
  // the rise is 0 at zero heel. With Lm = 12, E = 4, tan(heel) = 0.5 and z = 3 it runs from 2.988
  // to 5. At negative heel the rise is negative and the second end lies below z. Both ends stay
  // within the luff, 0 to Lm.
  const double za = positive_bracket ? std::max(z - 0.001 * Lm, 0.0) : std::min(z + 0.001 * Lm, Lm);
  const double zb = positive_bracket ? std::min(z + rise, Lm) : std::max(z + rise, 0.0);
  if (find_main_leech_point(rig, t, z, za, zb, tol, s.constants.eps) != SearchStatus::ok) {
    // The fallback point is only returned; trim.main_leech_point is not set to it, so callers must
    // use the returned value.
    if (att.Phi <= 0.0) return {E * t.cos_x1, E * t.sin_x1, 0.0};
    const double hw = rig.main_head_width;
    return {hw * t.cos_main_head, hw * t.sin_main_head, Lm};
  }
  return {t.main_leech_point(1), t.main_leech_point(2), t.main_leech_point(3)};
}

// Step 3.4: is the station's mid-chord point in the wind shadow of the deck?
bool in_deck_shadow(const SailSetup& s, const BoatAttitude& att, const Vec3& mid, double uy_over_ux) {
  const double bt = s.rig.boom_above_tack;
  const double x = find_deck_intersection(s.hull, att, bt, s.rig.boom_length, mid.x, mid.y, mid.z, uy_over_ux);
  const double yd = deck_half_breadth(s.hull, x);
  // Both sides are heights after turning by the heel: the deck edge against the mid-chord point.
  // With yd = 1.5, heel 30 degrees, mid.y = 1 and mid.z + bt = 1 it is 0.75 > 0.366, so the point
  // is in shadow. Upright the left side is 0, and no point above the deck level is shadowed.
  return yd * att.sin_heel > (mid.z + bt) * att.cos_heel - mid.y * att.sin_heel;
}

// Step 3.8: the deck end plate at the foot station.
void set_foot_end_plate(const SailSetup& s, const Vec3& leech, double z, SailGeometry& g) {
  const RigGeometry& rig = s.rig;
  const double beam = s.hull.deck_half_beam;
  double gap = rig.boom_above_tack;
  // Outboard of the deck edge the gap is the mean of both heights, weighted by the breadth over
  // water and over deck. For leech.y = 2, beam 1.5, HBOOM 1.8 and boom_above_tack 0.8 it is (0.9 +
  // 1.2) / 2 = 1.05. At leech.y = beam it equals boom_above_tack, so there is no jump.
  if (leech.y > beam) gap = ((leech.y - beam) * rig.HBOOM + beam * rig.boom_above_tack) / leech.y;
  const Vec3 d{leech.x, leech.y, leech.z - z};
  const Vec3 to_head{0.0, 0.0, rig.main_luff_reefed - z};
  // Perpendicular distance of the luff's head from the foot chord's line; for a level chord this
  // is main_luff_reefed - z.
  const double span = norm(cross(to_head, d)) / norm(d);
  const double k = end_plate_factor(gap / (span + gap));
  // k = 1 gives a gap term of 0 and a vortex factor of 1, k = 0.5 gives 1 and 0. The root needs k
  // to be at least 0.5.
  g.foot.main_foot_gap_term = 2.0 - 2.0 * k;
  g.foot.main_foot_vortex_factor = std::sqrt(2.0 * k - 1.0);
  g.main.main_aspect_ratio = 2.0 * k * span * span / rig.AMAIN;
}

// Steps 3.5 to 3.13 for station i with leech point L: everything but the
// plane, the search and the shadow.
void set_station_strip(const SailSetup& s, int i, const Vec3& L, SailGeometry& g) {
  const RigGeometry& rig = s.rig;
  const double pi = s.constants.pi;
  const double z = s.stations.main_z[i];
  MainStripState& m = g.main;
  SailStripCoefs& k = g.coefs;
  SailVortexLines& v = g.vortex.strip_geometry_main;
  const double dz = L.z - z;
  double c = std::sqrt(L.x * L.x + L.y * L.y + dz * dz);
  // With a zero chord the components are zero too, so the directions below become zero vectors
  // instead of NaN.
  if (c == 0.0) c = kMinLength;
  double h = std::hypot(L.x, L.y);
  if (h == 0.0) h = kMinLength;
  k.main_chord[i] = c;
  // W is the chord's x-y part after a quarter turn, so it is divided by h, while U follows the
  // inclined chord and is divided by c.
  v.w_dir_x[i] = L.y / h;
  v.w_dir_y[i] = -L.x / h;
  v.w_dir_z[i] = 0.0;
  v.u_dir_x[i] = L.x / c;
  v.u_dir_y[i] = L.y / c;
  v.u_dir_z[i] = dz / c;

  // build_stations must have stored this station's control point before the call.
  const Vec3 control{v.control_x[i], v.control_y[i], v.control_z[i]};
  const SheetSolveState& sh = g.sheet;
  const Vec3 ref{sh.jib_ref_point(1), sh.jib_ref_point(2), sh.jib_ref_point(3)};
  const Vec3 head{rig.jib_head_x, 0.0, rig.jib_head_z};
  double shape = 0.0;
  const bool slot = slot_shape(control, c, ref, head, sh.jib_ref_line_sq, rig.jib_head_z,
                               -std::numeric_limits<double>::infinity(), shape);
  m.main_slot_factor[i] = slot ? 7.0 * shape : 0.0;
  // The strip height is vertical, so it goes with the horizontal chord length h, not with c.
  m.main_strip_area[i] = s.stations.main_strip_dz[i] * h;
  // Has to come before the sweep correction below, which reads the aspect ratio set here, at this
  // station and at those above.
  if (i == kSailStrips) set_foot_end_plate(s, L, z, g);
  k.main_mast_chord_ratio[i] = s.mast.mast_diameter[i] / c;

  const Vec3 w{m.main_wind_dir.x[i], m.main_wind_dir.y[i], m.main_wind_dir.z[i]};
  const double cos_a = (L.x * w.x + L.y * w.y + dz * w.z) / c;
  double sin_a = incidence_sine(cos_a);
  // The cosine alone does not tell on which side of the chord the wind lies. With w.x >= 0 the
  // sine turns negative when the wind's y part is below that of the unit chord: chord (0.8, 0.6,
  // 0) and wind (1, 0, 0) give 0 < 0.6, hence a negative incidence.
  if (w.x >= 0.0 && c * w.y - L.y < 0.0) sin_a = -sin_a;
  // Includes the shadow reduction, so onsets and Reynolds number both drop in the deck's lee.
  const double speed = m.main_wind_speed[i];
  const StripOnsets onsets{m.main_incidence_cos, m.main_incidence_sin, k.main_onset_u,
                           k.main_onset_w,          k.main_onset_u_max,     k.main_onset_w_max};
  onsets.store(i, speed, cos_a, sin_a);

  const auto& n = g.trim.main_station_plane;
  // Cosine between the chord and (-n3, 0, n1), the line in which the station plane cuts the plane
  // y = 0. For a level plane and L = (3, 4, z), c = 5 gives 0.6, or 53.1 degrees. The clamp keeps
  // rounding from pushing acos out of its range.
  const double in_plane = (dz * n(1) - L.x * n(3)) / (std::hypot(n(1), n(3)) * c);
  k.main_polar_angle[i] = std::acos(clamp_unit(in_plane)) / s.constants.deg_to_rad;
  k.main_reynolds[i] = c * speed / s.constants.nu_air;

  // Sweep: chord inclination less the slope of the mid-chord line.
  const double A = rig.chord_law_a;
  const double zm = 0.5 * (L.z + z);
  // Half the chord law has the slope -A / (4 sqrt(A (B - z))), taken here at the mid-chord height
  // zm, which must stay below B. With A = 4, B = 13 and zm = 4 the root is 6 and the slope 0.167,
  // or 9.5 degrees.
  const double lambda = std::asin(clamp_unit(dz / c)) - std::atan(0.25 * A / std::sqrt(A * (rig.chord_law_b - zm)));
  const double t1 = 2.0 * pi * z / c;
  const double t2 = 2.0 * pi * (rig.main_luff_reefed - z) / c;
  const SweepFactors f = sweep_correction(lambda, m.main_aspect_ratio, t1, t2, 1.79, pi, m.main_sweep_terms, i);
  k.main_lift_factor[i] = f.lift;
  k.main_trailing_factor[i] = f.trailing;
}

// Step 3: the stations from the foot up.
void build_stations(const SailSetup& s, const BoatAttitude& att, const StripArray& uy_over_ux, SailGeometry& g) {
  SailVortexLines& v = g.vortex.strip_geometry_main;
  g.coefs.main_onset_u_max = 0.0;
  g.coefs.main_onset_w_max = 0.0;
  bool clear_found = false;
  for (int i = kSailStrips; i >= 1; --i) {
    const double z = s.stations.main_z[i];
    const Vec3 w{g.main.main_wind_dir.x[i], g.main.main_wind_dir.y[i], g.main.main_wind_dir.z[i]};
    // Must precede the search, which measures distances from this plane; set_station_strip reads
    // it again for the polar angle.
    set_main_station_plane(w, g.trim);
    const Vec3 L = find_leech(s, att.Phi >= 0.0, att, z, 1e-5, g.trim);
    const double dz = L.z - z;
    v.control_x[i] = kBoundFraction * L.x;
    v.control_y[i] = kBoundFraction * L.y;
    v.control_z[i] = z + kBoundFraction * dz;
    // The test ends for good at the first clear station, so a higher one is never reduced. The
    // speed must change before set_station_strip uses it.
    if (!clear_found) {
      if (in_deck_shadow(s, att, Vec3{0.5 * L.x, 0.5 * L.y, z + 0.5 * dz}, uy_over_ux[i])) {
        g.main.main_wind_speed[i] *= kShadowFactor;
      } else {
        clear_found = true;
      }
    }
    set_station_strip(s, i, L, g);
  }
  // One control point more than there are stations: the foot station's x and y, brought down to z
  // = 0.
  v.control_x[32] = v.control_x[31];
  v.control_y[32] = v.control_y[31];
  v.control_z[32] = 0.0;
}

// Step 4: far ends, bound points and sail ends at the boundaries, and their images.
void build_boundaries(double frac, const SailSetup& s, const BoatAttitude& att, SailGeometry& g) {
  const RigGeometry& rig = s.rig;
  const HeeledRigGeometry& hr = g.heeled_rig;
  const MirrorPlane mirror{hr.mirror_sin, hr.mirror_cos, hr.main_mirror_dy, hr.main_mirror_dz};
  SailVortexLines& v = g.vortex.strip_geometry_main;
  const double far = kFarDistance * rig.boom_length;
  int interval = kWindStartInterval;
  for (int k = kSailBoundaries; k >= 1; --k) {
    const double z = s.stations.main_mid_z[k];
    // Only the direction is used, so the deck's shadow has no effect on the trailing legs.
    const ApparentWind a = apparent_wind_at(s.wind_profile, att, g.boat, hr.rig_base_height, z, interval);
    v.far_x[k] = far * a.dir.x;
    v.far_y[k] = far * a.dir.y;
    v.far_z[k] = z + far * a.dir.z;
    // The mirror changes y and z only; a point and its image share the same x.
    mirror.image(v.far_y[k], v.far_z[k], v.far_image_y[k], v.far_image_z[k]);
    set_main_station_plane(a.dir, g.trim);
    // Upright the bracket of positive heel, as at the stations: the bracket
    // of negative heel holds no sign change at zero heel.
    const Vec3 L = find_leech(s, att.Phi >= 0.0, att, z, 1e-4, g.trim);
    const double dz = L.z - z;
    v.bound_x[k] = kBoundFraction * L.x;
    v.bound_y[k] = kBoundFraction * L.y;
    v.bound_z[k] = z + kBoundFraction * dz;
    mirror.image(v.bound_y[k], v.bound_z[k], v.bound_image_y[k], v.bound_image_z[k]);
    // With frac = 0.33 the sail end falls on the bound point.
    v.end_x[k] = frac * L.x;
    v.end_y[k] = frac * L.y;
    v.end_z[k] = z + frac * dz;
    mirror.image(v.end_y[k], v.end_z[k], v.end_image_y[k], v.end_image_z[k]);
  }
}

}  // namespace

// Not a unit vector: for a unit wind its length is the wind's horizontal part. (0.8, 0, 0.6) gives
// (0.48, 0, -0.64), of length 0.8, so distances measured with it are scaled by that factor.
void set_main_station_plane(const Vec3& w, SailTrimGeometry& trim) {
  trim.main_station_plane(1) = w.x * w.z;
  trim.main_station_plane(2) = w.y * w.z;
  trim.main_station_plane(3) = -(w.x * w.x + w.y * w.y);
}

double eval_main_leech_distance(const RigGeometry& rig, SailTrimGeometry& trim, double zs, double z) {
  // Chord law; at the head of a sail fitted at its largest area the root
  // argument can fall below zero by a rounding step.
  const double chord = std::sqrt(std::max(rig.chord_law_a * (rig.chord_law_b - z), 0.0)) + rig.chord_law_c;
  const auto& law = trim.main_twist_law;
  // Leech angle from the x axis in radians, quadratic in height. As n(3) is negative, a point
  // straight above the plane has a negative distance.
  const double theta = (law(1) * z + law(2)) * z + law(3);
  trim.main_leech_point(1) = chord * std::cos(theta);
  trim.main_leech_point(2) = chord * std::sin(theta);
  trim.main_leech_point(3) = z;
  const auto& n = trim.main_station_plane;
  return n(1) * trim.main_leech_point(1) + n(2) * trim.main_leech_point(2) + n(3) * (z - zs);
}

SearchStatus find_main_leech_point(const RigGeometry& rig, SailTrimGeometry& trim, double zs, double za, double zb,
                                   double tol, double eps) {
  const auto dist = [&](double z) { return eval_main_leech_distance(rig, trim, zs, z); };
  const double a = za;
  // The small widening keeps a root lying exactly at zb inside the bracket.
  const double b = zb + eps;
  const double fa = dist(a);
  const double fb = dist(b);
  double z = b;
  const BrentRule rule{0.5 * tol, eps, 0.0, 100};
  const BrentOutcome outcome = brent_search(a, fa, b, fb, dist, rule, z);
  return detail::search_status(outcome, SearchStatus::not_bracketed, z, dist);
}

// The order is fixed: the winds need the rig base height, the stations need the winds and their
// uy/ux, and the boundaries need the mirror plane.
void build_main_stations(double frac, const SailSetup& s, const BoatAttitude& attitude, SailGeometry& g) {
  set_rig_base_and_mirror(s, attitude, g);
  StripArray uy_over_ux;
  set_station_winds(s, attitude, g, uy_over_ux);
  build_stations(s, attitude, uy_over_ux, g);
  build_boundaries(frac, s, attitude, g);
}

}  // namespace brevanto
