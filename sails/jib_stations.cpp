/*
 * Turns the solved clew and trim laws into the headsail's strip geometry: the wind at each
 * station, chord, incidence, camber, sweep factors and the vortex lines with their mirror images.
 * build_jib_stations runs the phases in a fixed order, and each reads what earlier ones left in
 * SailGeometry or StationWork, so the order cannot be changed freely. The leech search shares
 * state through SailTrimGeometry: the station plane must be set first, the search leaves its
 * result in jib_leech_point, and the foot cut overwrites that point using jib_camber_scale from an
 * earlier station. The clew solve must have filled the trim, sheet and rig data beforehand.
 */
#include "sails/jib_stations.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "sails/deck_outline_search.hpp"
#include "sails/jib_clew_solve.hpp"
#include "sails/station_kernels.hpp"

namespace brevanto {
namespace {

constexpr int kWindStartInterval = 8;
// Chord fraction, counted from the luff, shared by the strips' control points and the boundaries'
// bound points so that both lie on the same line along the sail.
constexpr double kBoundFraction = 0.33;
constexpr double kFarDistance = 1000.0;  // far ends of the trailing legs, in foretriangle bases
constexpr int kLowestShadowStation = 16;
// Left in jib_shadow_station when no station is shadowed; otherwise that field ends as the
// smallest shadowed index, the highest such station.
constexpr int kNoShadow = 32;

// Camber lines of the foot cut of NACA-type sections, stations 1..25 and 26..30:
// y(t) = t (c1 + t (c2 + t (c3 + t (c4 + t (c5 + t c6))))).
constexpr double kCutCamber[6][6] = {
    {9.8386, -40.40281, 94.00726, -133.619, 100.0526, -29.88114},
    {9.032619, -34.96433, 79.64584, -113.0115, 84.54352, -25.25001},
    {8.154819, -29.2322, 64.60222, -91.43437, 68.30853, -20.40208},
    {7.230972, -23.35311, 49.25045, -69.42314, 51.75002, -15.45751},
    {6.251772, -17.2938, 33.51709, -46.87386, 34.79034, -10.39312},
    {5.074181, -9.13187, 8.797137, -6.753321, 2.015717, 0.0},
};

Vec3 luff_point(double xs, double zs) { return {xs, 0.0, zs}; }
Vec3 leech_point(const SailTrimGeometry& t) { return {t.jib_leech_point(1), t.jib_leech_point(2), t.jib_leech_point(3)}; }
// Not of unit length: users must divide by the norm of whatever they build from it.
Vec3 plane_normal(const SailTrimGeometry& t) {
  return {t.jib_station_plane(1), t.jib_station_plane(2), t.jib_station_plane(3)};
}

// Values of one station of the station loop that later phases read.
struct StationWork {
  // Filled by set_station_winds and read by set_deck_shadow.
  StripArray uy_over_ux{};
  // In radians; filled station by station in set_station_strip and read by set_sweep once the
  // camber is final.
  StripArray sweep_angle{};
};

// Foot gap and topside windage areas.
struct FootAndTopsides {
  double gap = 0.0;
  double frontal = 0.0;
  double lateral = 0.0;
};

FootAndTopsides set_prologue(const SailSetup& s, const BoatAttitude& att, SailGeometry& g) {
  const double freeboard = g.heeled_rig.rig_base_height - s.rig.boom_above_tack;
  g.jib.jib_deck_edge_height = freeboard - g.sheet.jib_midfoot_deck_y * att.tan_heel;
  const double outboard = g.sheet.jib_foot_outboard;
  FootAndTopsides f;
  // The outboard share is the square root of the outboard fraction of the foot, so squaring it
  // makes the deck edge height count linearly: with half the foot outboard, half the height is
  // added. The floor at zero keeps gap / (span + gap) from going negative in set_foot_end_plate.
  f.gap = std::max(0.33 * g.sheet.jib_clew_z_tack + g.jib.jib_deck_edge_height * outboard * outboard, 0.0);
  const double beam = s.hull.deck_half_beam;
  f.frontal = freeboard * 2.0 * beam;
  // Upright this is freeboard times length. Heel adds the deck's projection, taken as half an
  // ellipse of the hull's length and twice the half beam: pi/4 times half beam times length.
  f.lateral = (freeboard * att.cos_heel + beam * 0.25 * s.constants.pi * att.sin_heel) * s.hull.hull_length;
  return f;
}

// Step 2: the wind at every station and the topside windage.
void set_station_winds(const SailSetup& s, const BoatAttitude& att, const FootAndTopsides& f, SailGeometry& g,
                       StationWork& work) {
  JibStripState& j = g.jib;
  const double I = s.rig.SAILI;
  const double J = s.rig.foretriangle_base;
  int interval = kWindStartInterval;
  ApparentWind a;
  for (int i = 1; i <= kSailStrips; ++i) {
    a = apparent_wind_at(s.wind_profile, att, g.boat, g.heeled_rig.rig_base_height, s.stations.jib_z[i], interval);
    j.jib_wind_speed[i] = a.speed;
    j.jib_wind_dir.x[i] = a.dir.x;
    j.jib_wind_dir.y[i] = a.dir.y;
    j.jib_wind_dir.z[i] = a.dir.z;
    // Cross product of the direction (J, 0, I) with the wind direction, hence square to both.
    const Vec3 pn{-I * a.dir.y, I * a.dir.x - J * a.dir.z, J * a.dir.y};
    const double len = norm(pn);
    j.jib_plane_normal.x[i] = pn.x / len;
    j.jib_plane_normal.y[i] = pn.y / len;
    j.jib_plane_normal.z[i] = pn.z / len;
    work.uy_over_ux[i] = a.uy / a.ux;
  }
  const double rho = s.constants.rho_air;
  // After the loop, a still holds the wind of the lowest station, and that wind loads the
  // topsides. This is why it is declared outside the loop.
  g.boat.hull_windage_front = 0.5 * rho * f.frontal * a.ux * a.ux;
  g.boat.hull_windage_side = 0.5 * rho * f.lateral * a.uy * a.uy;
}

// Leech point of the station (or boundary) at luff point (xs, zs), cut by
// the foot line below the LP height.  `cut_below` true cuts at zr <= LP
// height, false only strictly below.  Returns the leech height zr, whether
// the point was cut, and whether the search found it (a fallback point is
// never cut).
struct LeechResult {
  Vec3 point;
  // Height on the forestay from which the chord is laid out, not the z of the leech point itself;
  // that makes it comparable with the LP point, which also lies on the forestay.
  double zr = 0.0;
  bool cut = false;
  bool found = true;
};

LeechResult leech_with_foot_cut(const SailSetup& s, const RigTrimState& rt, const Vec3& fallback, double xs,
                                double zs, int camber_line, bool cut_at_lp, SailTrimGeometry& t) {
  LeechResult r;
  double d = 0.0;
  const SearchStatus status = find_jib_leech_point(s.rig, rt, t, zs, xs, 1e-5, s.constants.eps, r.zr, d);
  if (status != SearchStatus::ok) {
    r.found = false;
    r.point = fallback;
    // With the head's height the station counts as lying above the LP point when its camber is
    // taken, and it stays uncut.
    if (status == SearchStatus::not_bracketed) r.zr = s.rig.jib_head_z;
    return r;
  }
  const double lp_z = s.rig.lp_luff_z;
  // The two callers differ only for a height exactly at the LP point: stations count it as cut,
  // boundaries do not.
  r.cut = cut_at_lp ? r.zr <= lp_z : r.zr < lp_z;
  // Replaces the leech point in t by the point on the foot. The offset is scaled by
  // jib_camber_scale, which build_stations leaves from the last uncut station, so boundaries can
  // only be built after the stations.
  if (r.cut) (void)eval_jib_camber_point(s.rig, t, camber_line, zs, xs);
  r.point = leech_point(t);
  return r;
}

// Step 4.13: camber ratio of a station the foot does not cut.
double station_camber(const SailSetup& s, const SailGeometry& g, int i, double zr, double zs, double chord) {
  const RigGeometry& rig = s.rig;
  const bool parabolic = rig.jib_profile != 1;
  // Height at which the camber law is read, between luff zs and leech zr. Parabolic sections, and
  // station 31 of the others, use the middle.
  double hc = 0.5 * (zr + zs);
  if (!parabolic && i <= 25) hc = 0.32 * zr + 0.68 * zs;
  if (!parabolic && i >= 26 && i <= 30) {
    // The luff weight slides from 0.65 at station 26 to 0.53 at station 30. At station 28 it is
    // 0.59, so zs = 10 and zr = 8 give 5.9 + 3.28 = 9.18.
    const double w = 0.65 - 0.03 * (i - 26);
    hc = w * zs + (1.0 - w) * zr;
  }
  double depth = 0.0;
  if (rig.CAMDIS == 3) {
    const double z69 = s.jib_shape.camber_upper_z;
    // The cubic holds only below z69; above it the straight line carries the camber down to zero
    // at the head.
    depth = hc < z69 ? eval_jib_camber_law(g.trim.jib_camber_law, hc)
                     : g.jib_shape.jib_camber_upper - (hc - z69) * g.jib_shape.jib_camber_upper_slope;
  } else {
    depth = hc >= rig.lp_luff_z ? eval_jib_camber_law(g.trim.jib_camber_law, hc) : g.trim.jib_foot_camber;
  }
  // Depth becomes a ratio of the chord, with a cap by section family: 0.5 on a chord of 2 gives
  // 0.25, which is kept for parabolic sections and cut to 0.18 for profile 1.
  return std::min(depth / chord, parabolic ? 0.36 : 0.18);
}

// Step 4.9: the end plate at the foot station, chord line through S along d.
void set_foot_end_plate(const SailSetup& s, double gap, const Vec3& S, const Vec3& d, SailGeometry& g) {
  const Vec3 head{s.rig.jib_head_x, 0.0, s.rig.jib_head_z};
  // Distance of the head from the chord line, measured square to that line.
  const double span = norm(cross(head - S, d)) / norm(d);
  // With k = 1 the aspect ratio is 2 span^2 / area, the gap term 0 and the vortex factor 1; with k
  // = 0.5 they are span^2 / area, 1 and 0. A k below 0.5 would leave the square root without a
  // real value.
  const double k = end_plate_factor(gap / (span + gap));
  g.rig.jib_aspect_ratio = 2.0 * k * span * span / s.rig.jib_area;
  g.foot.jib_foot_gap_term = 2.0 - 2.0 * k;
  g.foot.jib_foot_vortex_factor = std::sqrt(2.0 * k - 1.0);
}

// Steps 4.4 to 4.12 for station i with luff point S and leech (or foot) point L.
void set_station_strip(const SailSetup& s, int i, const Vec3& S, const LeechResult& L, double gap, SailGeometry& g,
                       StationWork& work) {
  const RigGeometry& rig = s.rig;
  JibStripState& j = g.jib;
  SailStripCoefs& k = g.coefs;
  SailVortexLines& v = g.vortex.strip_geometry_jib;
  const Vec3 d = L.point - S;
  const double c = norm(d);
  k.jib_chord[i] = c;
  // Each uncut station past the tenth overwrites this value, so the last one remains; without
  // shrouds it keeps the zero set in build_stations. It needs the plane of this very station still
  // in g.trim.
  if (!L.cut && s.shroud.shroud_enable > 0.0 && i > 10) {
    const Vec3 nd = cross(plane_normal(g.trim), d);
    g.rig.jib_clew_normal_y = nd.y / norm(nd);
  }
  v.control_x[i] = S.x + kBoundFraction * d.x;
  v.control_y[i] = kBoundFraction * d.y;
  v.control_z[i] = S.z + kBoundFraction * d.z;
  const double sl = rig.forestay_slope;
  // Vector from the tack to the leech point crossed with the forestay direction (1, 0, slope), so
  // it is square to the plane through both. The tack lies at z = -boom_above_tack, hence the added
  // height.
  const Vec3 wn{sl * L.point.y, L.point.z + rig.boom_above_tack - sl * (L.point.x - rig.jib_tack_x), -L.point.y};
  const double wn_len = norm(wn);
  v.w_dir_x[i] = wn.x / wn_len;
  v.w_dir_y[i] = wn.y / wn_len;
  v.w_dir_z[i] = wn.z / wn_len;
  v.u_dir_x[i] = d.x / c;
  v.u_dir_y[i] = d.y / c;
  v.u_dir_z[i] = d.z / c;

  const Vec3 control{v.control_x[i], v.control_y[i], v.control_z[i]};
  const Vec3 main_head{0.0, 0.0, rig.main_luff_reefed};
  const Vec3 main_ref{g.sheet.main_ref_point(1), g.sheet.main_ref_point(2), 0.0};
  double shape = 0.0;
  const bool slot = slot_shape(control, c, main_head, main_ref, g.sheet.main_ref_line_sq,
                               std::numeric_limits<double>::infinity(), 0.0, shape);
  j.jib_slot_factor[i] = slot ? shape : 0.0;
  // Area of the parallelogram spanned by the station's step along the luff and its chord.
  j.jib_strip_area[i] = norm(cross(Vec3{s.stations.jib_strip_dx[i], 0.0, s.stations.jib_strip_dz[i]}, d));
  if (i == kSailStrips) set_foot_end_plate(s, gap, S, d, g);

  const Vec3 w{j.jib_wind_dir.x[i], j.jib_wind_dir.y[i], j.jib_wind_dir.z[i]};
  const double cos_a = dot(d, w) / c;
  double sin_a = incidence_sine(cos_a);
  // Incidence is negative when the wind direction points less sideways than the chord. For c = 2,
  // d.y = 0.6 and w.y = 0.2 the test value is 0.4 - 0.6, so the sign flips.
  if (c * w.y - d.y < 0.0) sin_a = -sin_a;
  const double speed = j.jib_wind_speed[i];
  const StripOnsets onsets{j.jib_incidence_cos, j.jib_incidence_sin, k.jib_onset_u,
                           k.jib_onset_w,          k.jib_onset_u_max,     k.jib_onset_w_max};
  onsets.store(i, speed, cos_a, sin_a);
  k.jib_reynolds[i] = c * speed / s.constants.nu_air;

  // The line runs from mid-chord to the mast at the headsail's head height. The sweep is zero when
  // the chord is square to it, and the clamp keeps rounding from leaving the domain of asin.
  const Vec3 to_head = Vec3{-s.mast.DMAST1, 0.0, rig.jib_head_z} - (S + 0.5 * d);
  work.sweep_angle[i] = std::asin(clamp_unit(dot(d, to_head) / (c * norm(to_head))));
}

// Step 4: the stations from the head down.
JibStationStatus build_stations(const SailSetup& s, const BoatAttitude& att, double gap, SailGeometry& g,
                                StationWork& work) {
  const RigGeometry& rig = s.rig;
  // The maxima start at zero on every call, so those of an earlier trim do not carry over.
  g.coefs.jib_onset_u_max = 0.0;
  g.coefs.jib_onset_w_max = 0.0;
  // If no station turns out to be cut, the clew station stays the lowest one and the loop over cut
  // stations in set_cut_and_head_camber is empty.
  g.rig.jib_clew_station = kSailStrips;
  g.rig.jib_clew_normal_y = 0.0;
  bool clew_found = false;
  for (int i = 1; i <= kSailStrips; ++i) {
    const Vec3 S = luff_point(s.stations.jib_luff_x[i], s.stations.jib_z[i]);
    const Vec3 w{g.jib.jib_wind_dir.x[i], g.jib.jib_wind_dir.y[i], g.jib.jib_wind_dir.z[i]};
    set_jib_station_plane(w, rig.forestay_slope, g.trim);
    const Vec3 fallback = att.Phi < 0.0 ? Vec3{S.x, 0.0, rig.jib_tack_z} : Vec3{-s.mast.DMAST1, 0.0, rig.jib_head_z};
    const LeechResult L = leech_with_foot_cut(s, g.rig, fallback, S.x, S.z, i, true, g.trim);
    // An uncut first station guarantees that the clew station is at least 1 and that
    // jib_camber_scale has been set here before any cut station uses it.
    if (i == 1 && (!L.found || L.cut)) return JibStationStatus::head_station_failed;
    set_station_strip(s, i, S, L, gap, g, work);
    if (L.cut && !clew_found) {
      // The last station before the first cut one: if station 27 is the first cut, the clew
      // station is 26, whose camber and chord are known.
      g.rig.jib_clew_station = i - 1;
      clew_found = true;
    }
    if (!L.cut) {
      const double c = g.coefs.jib_chord[i];
      g.camber.jib_strip_camber[i] = station_camber(s, g, i, L.zr, S.z, c);
      // Stored as a length, after the cap, for the foot cut of the stations and boundaries that
      // follow.
      g.trim.jib_camber_scale = g.camber.jib_strip_camber[i] * c;
    }
  }
  return JibStationStatus::ok;
}

// Steps 5 and 6: camber of the cut stations from the clew station's, then
// the smoothing at the head.
void set_cut_and_head_camber(const SailSetup& s, SailGeometry& g) {
  auto& cam = g.camber.jib_strip_camber;
  const int clew = g.rig.jib_clew_station;
  // Read before the smoothing below, which changes stations 1 to 3.
  const double gamma = cam[clew];
  for (int i = clew + 1; i <= kSailStrips; ++i) {
    cam[i] = jib_cut_station_camber(s.rig.jib_profile, i, g.coefs.jib_chord[i] / g.coefs.jib_chord[clew], gamma);
  }
  if (s.rig.CAMDIS != 4) {
    // The order matters: 2 needs the old 3, 1 needs the new 2, and 3 is blended last. Ratios of
    // 0.09 at station 3 and 0.12 at station 4 give 0.05, then 0.01, then (0.27 + 0.05) / 4 = 0.08.
    cam[2] = cam[3] - cam[4] / 3.0;
    cam[1] = cam[2] - cam[4] / 3.0;
    cam[3] = (3.0 * cam[3] + cam[2]) / 4.0;
  }
}

// Step 7: the deck's wind shadow on the lowest stations.
void set_deck_shadow(const SailSetup& s, const BoatAttitude& att, const StationWork& work, SailGeometry& g) {
  const double bt = s.rig.boom_above_tack;
  const SailVortexLines& v = g.vortex.strip_geometry_jib;
  g.wind_profile.jib_shadow_station = kNoShadow;
  // Goes up from the foot and stops at the first station clear of the shadow, so the shadowed
  // stations form one unbroken run from the foot.
  for (int i = kSailStrips; i >= kLowestShadowStation; --i) {
    const double x = find_deck_intersection(s.hull, att, bt, s.rig.boom_length, v.control_x[i], v.control_y[i],
                                            v.control_z[i], work.uy_over_ux[i]);
    const double yd = deck_half_breadth(s.hull, x);
    // No deck at that x means no shadow, and the test also protects the division below.
    if (yd <= 0.0) return;
    // Compares the control point's height in the heeled frame, as a fraction of the half breadth,
    // with the heel's sine less 0.06. A sine of 0.5 and a fraction of 0.4 give a depth of 0.04,
    // leaving 0.2 of the speed; from a depth of 0.045 on, the floor of 0.1 holds.
    const double depth = (att.sin_heel - 0.06) - ((bt + v.control_z[i]) * att.cos_heel - att.sin_heel * v.control_y[i]) / yd;
    if (depth <= 0.0) return;
    const double speed = g.jib.jib_wind_speed[i] * std::max(1.0 - 20.0 * depth, 0.1);
    g.jib.jib_wind_speed[i] = speed;
    // Everything derived from the speed in set_station_strip is renewed here, while the incidence
    // stays as it was.
    g.coefs.jib_reynolds[i] = g.coefs.jib_chord[i] * speed / s.constants.nu_air;
    g.coefs.jib_onset_u[i] = speed * g.jib.jib_incidence_cos[i];
    g.coefs.jib_onset_w[i] = speed * g.jib.jib_incidence_sin[i];
    g.wind_profile.jib_shadow_station = i;
  }
}

// Step 8: the sweep correction with the smoothed camber.
void set_sweep(const SailSetup& s, const StationWork& work, SailGeometry& g) {
  const RigGeometry& rig = s.rig;
  const double pi = s.constants.pi;
  for (int i = 1; i <= kSailStrips; ++i) {
    const double c = g.coefs.jib_chord[i];
    const double z = s.stations.jib_z[i];
    // Distances to the tack and to the head, measured in local chords and scaled by 2 pi.
    const double t1 = 2.0 * pi * (z - rig.jib_tack_z) / c;
    const double t2 = 2.0 * pi * (rig.jib_head_z - z) / c;
    // For parabolic sections the value falls with camber: a ratio of 0.1 gives 2.19219 - 0.767204
    // = 1.424986.
    const double load = rig.jib_profile == 1 ? 2.2 : 2.19219 - 7.67204 * g.camber.jib_strip_camber[i];
    const SweepFactors f =
        sweep_correction(work.sweep_angle[i], g.rig.jib_aspect_ratio, t1, t2, load, pi, g.jib.jib_sweep_terms, i);
    g.coefs.jib_lift_factor[i] = f.lift;
    g.coefs.jib_trailing_factor[i] = f.trailing;
  }
}

// Steps 9 and 10: the foot end of the control line, and the vortex lines at
// the boundaries with their images.
void build_boundaries(double frac, const SailSetup& s, const BoatAttitude& att, SailGeometry& g) {
  const RigGeometry& rig = s.rig;
  const HeeledRigGeometry& hr = g.heeled_rig;
  const MirrorPlane mirror{hr.mirror_sin, hr.mirror_cos, hr.jib_mirror_dy, hr.jib_mirror_dz};
  SailVortexLines& v = g.vortex.strip_geometry_jib;
  // Entry 32 closes the control line at the tack.
  v.control_x[32] = rig.jib_tack_x;
  v.control_y[32] = 0.0;
  v.control_z[32] = rig.jib_tack_z;
  const double far = kFarDistance * rig.foretriangle_base;
  const Vec3 fallback = att.Phi <= 0.0 ? Vec3{s.stations.jib_luff_x[31], 0.0, rig.jib_tack_z}
                                       : Vec3{-s.mast.DMAST1, 0.0, rig.jib_head_z};
  int interval = kWindStartInterval;
  for (int k = 1; k <= kSailBoundaries; ++k) {
    const Vec3 S = luff_point(s.stations.jib_mid_x[k], s.stations.jib_mid_z[k]);
    const ApparentWind a = apparent_wind_at(s.wind_profile, att, g.boat, hr.rig_base_height, S.z, interval);
    set_jib_station_plane(a.dir, rig.forestay_slope, g.trim);
    const LeechResult L = leech_with_foot_cut(s, g.rig, fallback, S.x, S.z, k, false, g.trim);
    const Vec3 d = L.point - S;
    const Vec3 P = S + kBoundFraction * d;
    // frac places the end of the bound part along the chord, 0 at the luff and 1 at the leech or
    // foot point. The far point is laid off downwind from P, not from R.
    const Vec3 R = S + frac * d;
    const Vec3 F = P + far * a.dir;
    v.bound_x[k] = P.x;
    v.bound_y[k] = P.y;
    v.bound_z[k] = P.z;
    v.end_x[k] = R.x;
    v.end_y[k] = R.y;
    v.end_z[k] = R.z;
    v.far_x[k] = F.x;
    v.far_y[k] = F.y;
    v.far_z[k] = F.z;
    // Only y and z are mirrored, as the plane runs parallel to the x axis; the images share the x
    // of their originals.
    mirror.image(P.y, P.z, v.bound_image_y[k], v.bound_image_z[k]);
    mirror.image(R.y, R.z, v.end_image_y[k], v.end_image_z[k]);
    mirror.image(F.y, F.z, v.far_image_y[k], v.far_image_z[k]);
  }
}

// Step 11: how close the foot lies to the deck.
void set_foot_seal(SailGeometry& g) {
  const SheetSolveState& sh = g.sheet;
  const double dy = sh.jib_midfoot_y - sh.jib_midfoot_deck_y;
  const double dz = 0.5 * sh.jib_clew_z_tack;
  // Nearness of the middle of the foot to the deck edge, in chords of the clew station. A distance
  // of 0.3 chords gives e = 0.7 and a seal of 0.76 * 0.5625 = 0.4275; far away 0.0019 remains, and
  // touching gives the cap of 0.76.
  const double e = std::max(1.0 - std::sqrt(dy * dy + dz * dz) / g.coefs.jib_chord[g.rig.jib_clew_station], 0.0);
  g.jib.jib_foot_seal = 0.76 * std::min((e + 0.05) * (e + 0.05), 1.0);
}

}  // namespace

// Scales the clew station's camber gamma by a fit in the chord ratio. All three fits are close to
// 1 at a ratio of 1, so the camber runs on nearly unbroken from the clew station.
double jib_cut_station_camber(int jib_profile, int i, double chord_ratio, double gamma) {
  const double rho = std::min(chord_ratio, 1.0);
  const double A = (1.4972 - 0.41762 * rho) * rho - 0.07958;
  const double B = (0.248812 * rho + 0.792803) * rho - 0.0394622;
  const double C = (1.00053 * rho - 0.000705222) * rho;
  const bool parabolic = jib_profile != 1;
  double fit = C;
  if (!parabolic) {
    // Stations up to 25 use A, 28 uses B and 31 uses C, with steps of a third between them. The
    // index must not exceed 31 here.
    const double fits[7] = {A, (2.0 * A + B) / 3.0, (A + 2.0 * B) / 3.0, B, (2.0 * B + C) / 3.0, (B + 2.0 * C) / 3.0, C};
    fit = fits[std::max(i, 25) - 25];
  }
  // The lower bound matters for very short chords, where A turns negative: at a ratio of 0 it is
  // -0.07958.
  return std::clamp(fit * gamma, 0.0, parabolic ? 0.36 : 0.18);
}

double jib_cut_camber_line(int jib_profile, int st, double t) {
  // The parabola peaks at 1 at mid-chord. Taking it from 31 on also keeps the row index below
  // within the table's six rows.
  if (jib_profile != 1 || st >= 31) return 4.0 * t * (1.0 - t);
  const double* c = kCutCamber[std::max(st, 25) - 25];
  return t * (c[0] + t * (c[1] + t * (c[2] + t * (c[3] + t * (c[4] + t * c[5])))));
}

// The normal is w x (f x w) with f = (1, 0, s) along the forestay, so the plane contains the wind
// and is square to the plane of wind and forestay. For w = (1, 0, 0) it becomes (0, 0, s), a
// horizontal cut.
void set_jib_station_plane(const Vec3& w, double s, SailTrimGeometry& t) {
  const double a = s * w.x - w.z;
  t.jib_station_plane(1) = w.y * w.y - a * w.z;
  t.jib_station_plane(2) = -(s * w.z + w.x) * w.y;
  t.jib_station_plane(3) = s * w.y * w.y + a * w.x;
}

// Lays a chord out from the forestay at height h, square to it and turned sideways by the twist
// law, and returns how far its end lies off the station plane. The value is signed and scaled by
// the normal's length, so only its zero and sign carry meaning. The end point stays in trim, the
// forestay x in xl.
double eval_jib_leech_distance(const RigGeometry& rig, const RigTrimState& rt, SailTrimGeometry& trim, double zs,
                               double xs, double h, double& xl) {
  const double above_tack = h + rig.boom_above_tack;
  xl = above_tack / rig.forestay_slope + rig.jib_tack_x;
  // Linear from the full foot chord at the LP height to zero at the head: half way between them it
  // is half the foot chord.
  const double chord = rt.jib_foot_chord * (rig.jib_head_z - h) / (rig.jib_head_z - rig.lp_luff_z);
  const auto& law = trim.jib_twist_law;
  const double theta = (law(1) * above_tack + law(2)) * above_tack + law(3);
  const double along = chord * std::cos(theta);
  trim.jib_leech_point(1) = xl + along * rig.forestay_cos;
  trim.jib_leech_point(2) = chord * std::sin(theta);
  trim.jib_leech_point(3) = h - along * rig.forestay_sin;
  const auto& n = trim.jib_station_plane;
  return n(1) * (trim.jib_leech_point(1) - xs) + n(2) * trim.jib_leech_point(2) + n(3) * (trim.jib_leech_point(3) - zs);
}

SearchStatus find_jib_leech_point(const RigGeometry& rig, const RigTrimState& rt, SailTrimGeometry& trim, double zs,
                                  double xs, double tol, double eps, double& z, double& d) {
  const auto dist = [&](double h) { return eval_jib_leech_distance(rig, rt, trim, zs, xs, h, d); };
  const double h1 = rig.jib_tack_z - rig.boom_above_tack;
  const double f1 = dist(h1);
  // Must come before dist(top), which would overwrite the leech point that f1 has just left in
  // trim.
  if (std::fabs(f1) < 2.0 * eps) {
    z = h1;
    return SearchStatus::ok;
  }
  const double top = rig.jib_head_z;
  const double ft = dist(top);
  const BrentRule rule{0.5 * tol, eps, 2.0 * eps, 100};
  BrentOutcome outcome = brent_search(h1, f1, top, ft, dist, rule, z);
  if (outcome == BrentOutcome::not_bracketed) {
    // Second attempt with the lower end moved down by another boom_above_tack, for stations whose
    // plane meets the leech line below the first bracket.
    const double h2 = rig.jib_tack_z - 2.0 * rig.boom_above_tack;
    outcome = brent_search(h2, dist(h2), top, ft, dist, rule, z);
  }
  // trim holds the leech point of whichever height dist saw last, which need not be z; hence dist
  // is handed on along with z.
  return detail::search_status(outcome, SearchStatus::not_bracketed, z, dist);
}

double eval_jib_camber_point(const RigGeometry& rig, SailTrimGeometry& trim, int st, double zl, double xl) {
  const Vec3 L = leech_point(trim);
  const double m1 = (L.z - zl) / (L.x - xl);
  const double m2 = (trim.jib_foot_term + rig.boom_above_tack) / (trim.jib_clew_a - rig.jib_tack_x);
  // Side-view crossing of the chord line, slope m1 through the luff point, with the foot line,
  // slope m2 through the tack at z = -boom_above_tack. Parallel lines have no crossing, so m1 and
  // m2 must differ.
  const double xc = (xl * m1 - rig.boom_above_tack - zl - rig.jib_tack_x * m2) / (m1 - m2);
  const double t = (xc - xl) / (L.x - xl);
  const Vec3 q{xc, t * L.y, zl + t * (L.z - zl)};
  // Square to the chord and within the station plane, the direction in which the camber is laid
  // off.
  const Vec3 nd = cross(plane_normal(trim), q - luff_point(xl, zl));
  const Vec3 moved = q + (jib_cut_camber_line(rig.jib_profile, st, t) * trim.jib_camber_scale / norm(nd)) * nd;
  // The uncut leech point is lost here, so a second call needs a fresh search first.
  trim.jib_leech_point(1) = moved.x;
  trim.jib_leech_point(2) = moved.y;
  trim.jib_leech_point(3) = moved.z;
  return t;
}

JibStationStatus build_jib_stations(double frac, const SailSetup& s, const BoatAttitude& attitude, SailGeometry& g) {
  const FootAndTopsides f = set_prologue(s, attitude, g);
  StationWork work;
  set_station_winds(s, attitude, f, g, work);
  // On this failure g already holds the new winds, topside windage and deck edge height, while the
  // later phases have not run.
  if (build_stations(s, attitude, f.gap, g, work) != JibStationStatus::ok) return JibStationStatus::head_station_failed;
  set_cut_and_head_camber(s, g);
  set_deck_shadow(s, attitude, work, g);
  set_sweep(s, work, g);
  build_boundaries(frac, s, attitude, g);
  set_foot_seal(g);
  return JibStationStatus::ok;
}

}  // namespace brevanto
