#include "hull/upright_hydrostatics.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "numerics/brent.hpp"
#include "numerics/least_squares.hpp"
#include "numerics/rational_spline.hpp"
#include "numerics/romberg.hpp"
#include "textio/free_form.hpp"

namespace brevanto {

namespace {

constexpr int kMaxRows = 53;

// One rational spline on at most 53 knots, stored zero-based for the toolkit.
struct StationSpline {
  int n = 0;
  std::array<double, kMaxRows> x{};
  std::array<double, kMaxRows> y{};
  std::array<double, 4 * kMaxRows> coef{};
  std::array<double, kMaxRows> tens{};

  UprightStatus set_up_natural() {
    return to_status(setup_rational_spline(n, x.data(), y.data(), coef.data(), tens.data()));
  }
  // End conditions M1 = M2 and Mn = M(n-1).
  UprightStatus set_up_equal_ends() {
    return to_status(setup_rational_spline_ends(n, -1.0, -1.0, x.data(), y.data(), coef.data(), tens.data()));
  }
  double value(double xq) const {
    int idx = n / 2;
    return eval_rational_spline(n, x.data(), coef.data(), tens.data(), xq, idx);
  }
  static UprightStatus to_status(SplineStatus s) {
    switch (s) {
      case SplineStatus::ok: return UprightStatus::ok;
      case SplineStatus::abscissae_not_increasing: return UprightStatus::spline_abscissae;
      default: return UprightStatus::spline_tensions;
    }
  }
};

// Romberg integral of a spline; a result whose residual relative error is at
// most 1e-6 is accepted.
UprightStatus integrate_spline(const StationSpline& sp, double a, double b, double fa, double fb, double& result) {
  double err = 0.0;
  if (integrate_romberg(a, b, fa, fb, sp.n, sp.x.data(), sp.coef.data(), sp.tens.data(), result, err) ==
          QuadratureStatus::ok ||
      err <= 1e-6) {
    return UprightStatus::ok;
  }
  return UprightStatus::integral_not_converged;
}

// Abscissa and value of the spline's extremum; false when the slope does not
// change sign over the knots or the search does not converge.
bool find_extremum(const StationSpline& sp, double tol, double eps, double& xr, double& yr) {
  return find_spline_extremum(sp.n, sp.x.data(), sp.coef.data(), sp.tens.data(), xr, yr, tol, eps) ==
         SearchStatus::ok;
}

// Where the contour of a station crosses the upright waterline (depth 0):
// the 1-based point j of the crossed segment j..j+1 and the fraction f along
// it, clipped to [0, 1].  A point counts as immersed by its depth alone, so a
// contour that runs up the centreline (a stem or a closed end station) is
// dry above the water.  A station lying wholly above the water gives j = 1,
// f = 0 (the keel point).  A segment with both ends on one side of the water
// surface (the search met no crossing: a station wholly dry, or shrunk to
// one point, or immersed to the sheer) is wholly dry (f = 0) or wholly
// immersed (f = 1).
void waterline_crossing(const HullSections& hs, int k, int& j, double& f) {
  int lo = 0;
  int hi = 150;
  while (hi - lo > 1) {
    const int m = (lo + hi) / 2;
    if (hs.point_z(m + 1, k) >= 0.0) {
      lo = m;
    } else {
      hi = m;
    }
  }
  j = lo + 1;
  const double z1 = hs.point_z(j, k);
  const double z2 = hs.point_z(j + 1, k);
  if (z1 < 0.0 && z2 < 0.0) {
    f = 0.0;
  } else if (z1 >= 0.0 && z2 >= 0.0) {
    f = 1.0;
  } else {
    f = std::min(std::max(-z1 / (z2 - z1), 0.0), 1.0);
  }
}

// First of ten consecutive stations around the largest section i, kept
// inside 0..last (fewer stations than ten: all of them).
void ten_station_window(int i, int last, int& first, int& count) {
  count = std::min(10, last + 1);
  first = std::min(std::max(i - 8, 0), last + 1 - count);
}

// One console line naming the quantity whose spline or integral failed and
// the stations it runs over (rows first..last, printed counted from 1 at
// the aftmost station, as the offsets messages count them).
UprightStatus say_failure(textio::Units& units, UprightStatus st, const char* quantity, int first, int last) {
  const std::string what = st == UprightStatus::integral_not_converged
                               ? std::string("upright hull: integral of ") + quantity + " not converged"
                               : std::string("upright hull: no spline fits ") + quantity;
  textio::write_list(units, textio::kConsoleOutput,
                     what + " (stations " + std::to_string(first + 1) + "-" + std::to_string(last + 1) +
                         " from aft)");
  return st;
}

// Two positions of the deck outline closer than a micrometre are one point.
bool nearly_equal(double a, double b) { return std::fabs(a - b) <= 1e-6; }

void report_degenerate_deck(textio::Units& units, const char* what) {
  textio::write_list(units, textio::kConsoleOutput, "Deck outline undefined: ", what);
  textio::write_list(units, textio::kConsoleOutput, "check the hull offsets and the mast position in the case file");
}


// The wetted stations i_first_wet..i_last_wet into sp, with the two end
// abscissae moved to the waterline ends.
template <class ValueOf>
void load_wetted(const HullSections& hs, StationSpline& sp, const ValueOf& value_of) {
  const int i0 = hs.i_first_wet;
  const int i1 = hs.i_last_wet;
  sp.n = i1 - i0 + 1;
  for (int k = i0; k <= i1; ++k) {
    sp.x[static_cast<std::size_t>(k - i0)] = hs.station_x(k);
    sp.y[static_cast<std::size_t>(k - i0)] = value_of(k);
  }
  sp.x[0] = hs.x_wl_aft;
  sp.x[static_cast<std::size_t>(sp.n - 1)] = hs.x_wl_fwd;
}

// Integral over the wetted waterline length of the natural spline of
// value_of, with end values 0; a failure is named with `quantity`.
template <class ValueOf>
UprightStatus integrate_wetted(const HullSections& hs, const ValueOf& value_of, const char* quantity,
                               textio::Units& units, double& result) {
  StationSpline sp;
  load_wetted(hs, sp, value_of);
  UprightStatus st = sp.set_up_natural();
  if (st == UprightStatus::ok) st = integrate_spline(sp, hs.x_wl_aft, hs.x_wl_fwd, 0.0, 0.0, result);
  if (st != UprightStatus::ok) return say_failure(units, st, quantity, hs.i_first_wet, hs.i_last_wet);
  return st;
}

// Per station, the values at the upright waterline.
struct WaterlineTables {
  std::array<double, kMaxRows> wl_beam{};      // waterline breadth
  std::array<double, kMaxRows> girth_wl{};     // wetted girth
  std::array<double, kMaxRows> depth_girth{};  // T: depth-weighted wetted girth
  std::array<double, kMaxRows> half_moment{};  // M: first moment of the half-section about the waterline
  std::array<double, kMaxRows> y_wl{};         // waterline half-breadth
};

// Stem x: the foremost station when it closes at the deck, otherwise where
// the least-squares cubic of the eight foremost deck half-breadths reaches
// zero breadth.  Then the keel line, the hull length and the vertical-stem
// warning.
double find_stem(const HullSections& hs, UprightHull& hull, textio::Units& units) {
  const int last = hs.last_station;
  double stem_x = hs.station_x(last);
  if (hs.point_y(151, last) != 0.0) {
    const int first = std::max(last - 7, 0);
    const int n = last - first + 1;
    double dy[8];
    double dx[8];
    for (int k = 0; k < n; ++k) {
      dy[k] = hs.point_y(151, first + k);
      dx[k] = hs.station_x(first + k);
    }
    double c[5];
    fit_polynomial_least_squares(3, n, dy, dx, c);
    stem_x = c[0];
  }
  hull.hull_length = stem_x - hs.station_x(0);
  // A bow station without breadth: vertical stem.
  if (hs.point_y(151, last) + hs.point_y(101, last) == 0.0) {
    textio::write_list(units, textio::kConsoleOutput, "Zero beam at first station, vertical stem assumed");
    textio::write_list(units, textio::kConsoleOutput);
    hull.vertical_stem = true;
  }
  return stem_x;
}

// Canoe-body draft: the keel line at the largest section (x = 0).
UprightStatus measure_draft(const HullSections& hs, UprightHull& hull, textio::Units& units) {
  StationSpline sp;
  sp.n = hs.last_station + 1;
  for (int k = 0; k <= hs.last_station; ++k) {
    sp.x[static_cast<std::size_t>(k)] = hs.station_x(k);
    sp.y[static_cast<std::size_t>(k)] = hs.keel_line_z(k);
  }
  const UprightStatus st = sp.set_up_natural();
  if (st != UprightStatus::ok) return say_failure(units, st, "keel depths", 0, hs.last_station);
  hull.tc = sp.value(0.0);
  return UprightStatus::ok;
}

// Keel planform quantities, the keel station and the keel tip's depth.
void measure_keel(const HullSections& hs, const UprightHull& hull, const KeelStripGrid& grid, const BulbData& bulb,
                  double pi, KeelData& keel, FoilStripData& foil) {
  double sum_c = 0.0;
  double sum_c2ts = 0.0;
  for (int k = 1; k <= 8; ++k) {
    const double c = keel.keel_chord(k);
    sum_c += grid.strip_weight(k) * c;
    sum_c2ts += grid.strip_weight(k) * c * c * keel.keel_tc(k) * grid.strip_theta(k);
  }
  keel.keel_tan_sweep = std::tan(keel.keel_sweep);
  const double depth8 = grid.strip_theta(8) * keel.keel_depth;
  // Sweep of the quarter-chord line between the root and the eighth strip.
  keel.keel_angle = std::atan2(keel.keel_tan_sweep * depth8 + 0.25 * (keel.keel_chord(8) - keel.keel_chord(1)), depth8);
  keel.keel_span_geom = keel.keel_depth + hull.z_keel_deep - keel.keel_z_te;
  keel.keel_lateral_area = (pi / 16.0) * keel.keel_depth * sum_c + keel.keel_fillet_area;
  keel.keel_mean_chord = keel.keel_depth > 0.0 ? keel.keel_lateral_area / keel.keel_depth : keel.keel_chord(1);
  const double fin_and_bulb = keel.keel_volume + bulb.bulb_volume;
  const double moment = (0.5 * bulb.bulb_dim2 + keel.keel_depth) * bulb.bulb_volume +
                        keel.keel_value2 * keel.keel_depth * (pi / 16.0) * keel.keel_depth * sum_c2ts;
  keel.keel_z_centroid = hull.z_keel_deep + (fin_and_bulb > 0.0 ? moment / fin_and_bulb : 0.0);
  keel.keel_x_mid = 0.5 * (keel.keel_x_le + keel.keel_x_te);
  keel.keel_station = 0;
  double best = hull.lwl;
  for (int k = 0; k <= hs.last_station; ++k) {
    const double dist = std::fabs(hs.station_x(k) - keel.keel_x_te);
    if (hs.station_x(k) >= keel.keel_x_te && dist < best) {
      keel.keel_station = k;
      best = dist;
    }
  }
  foil.keel_tip_depth = keel.keel_depth + hull.z_keel_deep;
}

// Rudder planform: lateral area, its centroid below the root, and the
// volume of a blade whose chord and thickness ratio vary linearly.
void measure_rudder(RudderData& rudder) {
  const double cr = rudder.rudder_chord_root;
  const double ct = rudder.rudder_chord_tip;
  const double tr = rudder.rudder_tc_root;
  const double tt = rudder.rudder_tc_tip;
  const double kr = rudder.rudder_section_factor;
  // Integral of kr c^2 t over the span h with c and t linear from tip to root.
  auto blade_volume = [&](double h) {
    return (h * kr / 12.0) * (cr * cr * (3.0 * tr + tt) + 2.0 * cr * ct * (tr + tt) + ct * ct * (tr + 3.0 * tt));
  };
  const double chord_sum = cr + ct;
  const double span = rudder.NRUDER == 2 ? rudder.rudder_span : rudder.rudder_span_le;
  if (rudder.NRUDER == 2) {
    rudder.rudder_lateral_area = 0.5 * chord_sum * span;
  } else {
    rudder.rudder_root_length = std::sqrt(std::max(cr * cr - rudder.rudder_wedge_dz * rudder.rudder_wedge_dz, 0.0));
    rudder.rudder_lateral_area = 0.5 * (chord_sum * span + cr * rudder.rudder_wedge_dz);
  }
  rudder.rudder_area_centroid = chord_sum > 0.0 ? (span / 3.0) * (cr + 2.0 * ct) / chord_sum : 0.0;
  rudder.rudder_full_volume = blade_volume(span);
}

// Per station: the running girth, depth-weighted girth and moment tables
// along the contour, the depth intervals, and their values at the waterline
// crossing.
void tabulate_stations(HullSections& hs, WaterlineTables& wt) {
  for (int k = 0; k <= hs.last_station; ++k) {
    const auto ks = static_cast<std::size_t>(k);
    double g_depth[152];
    hs.cum_girth(1, k) = 0.0;
    hs.cum_moment(1, k) = 0.0;
    g_depth[1] = 0.0;
    for (int i = 1; i <= 150; ++i) {
      const double yi = i == 1 ? 0.0 : hs.point_y(i, k);
      const double yn = hs.point_y(i + 1, k);
      const double zi = hs.point_z(i, k);
      const double zn = hs.point_z(i + 1, k);
      const double s = std::sqrt((zn - zi) * (zn - zi) + (yn - yi) * (yn - yi));
      hs.cum_girth(i + 1, k) = hs.cum_girth(i, k) + s;
      g_depth[i + 1] = g_depth[i] + s * 0.5 * (zi + zn);
      // Exact integral of y z dz over a straight segment.
      hs.cum_moment(i + 1, k) =
          hs.cum_moment(i, k) + (zi - zn) * (2.0 * yi * zi + yi * zn + yn * zi + 2.0 * yn * zn) / 6.0;
    }
    hs.half_dz(1, k) = 0.5 * (hs.point_z(1, k) - hs.point_z(2, k));
    for (int i = 2; i <= 150; ++i) hs.half_dz(i, k) = 0.5 * (hs.point_z(i - 1, k) - hs.point_z(i + 1, k));
    hs.half_dz(151, k) = 0.5 * (hs.point_z(150, k) - hs.point_z(151, k));

    int j = 1;
    double f = 0.0;
    waterline_crossing(hs, k, j, f);
    const double yj = j == 1 ? 0.0 : hs.point_y(j, k);
    wt.y_wl[ks] = yj + f * (hs.point_y(j + 1, k) - yj);
    wt.wl_beam[ks] = 2.0 * wt.y_wl[ks];
    wt.girth_wl[ks] = 2.0 * (hs.cum_girth(j, k) + f * (hs.cum_girth(j + 1, k) - hs.cum_girth(j, k)));
    wt.depth_girth[ks] = 2.0 * (g_depth[j] + f * f * (g_depth[j + 1] - g_depth[j]));
    wt.half_moment[ks] = hs.cum_moment(j, k) + f * (hs.cum_moment(j + 1, k) - hs.cum_moment(j, k));
  }
}

// Waterline breadth at the largest section, and the widest deck point (x,
// half-breadth) from the deck curve over the same ten stations; the largest
// section's deck point when the curve has no maximum there.
UprightStatus measure_beam(const HullSections& hs, const PhysicalConstants& pc, const WaterlineTables& wt,
                           UprightHull& hull, double& x_beam, double& y_beam, textio::Units& units) {
  int w_first = 0;
  int w_count = 0;
  ten_station_window(hs.i_max_area, hs.last_station, w_first, w_count);
  StationSpline sp;
  sp.n = w_count;
  for (int k = 0; k < w_count; ++k) {
    sp.x[static_cast<std::size_t>(k)] = hs.station_x(w_first + k);
    sp.y[static_cast<std::size_t>(k)] = wt.wl_beam[static_cast<std::size_t>(w_first + k)];
  }
  const int w_last = w_first + w_count - 1;
  UprightStatus st = sp.set_up_natural();
  if (st != UprightStatus::ok) return say_failure(units, st, "waterline breadths", w_first, w_last);
  hull.bwl = sp.value(0.0);
  for (int k = 0; k < w_count; ++k) sp.y[static_cast<std::size_t>(k)] = hs.point_y(151, w_first + k);
  if ((st = sp.set_up_natural()) != UprightStatus::ok) return say_failure(units, st, "deck breadths", w_first, w_last);
  if (!find_extremum(sp, 1e-5, pc.eps, x_beam, y_beam)) {
    x_beam = hs.station_x(hs.i_max_area);
    y_beam = hs.point_y(151, hs.i_max_area);
  }
  return UprightStatus::ok;
}

// Deck outline in the sail frame (u = rig_origin_x - x, positive aft): the
// cubic forward and the parabola aft of the widest point, the crew lever,
// and the jib car when the sheeting angle is derived from it.
UprightStatus outline_deck(const HullSections& hs, double stem_x, double x_beam, double y_beam, double pi,
                           UprightHull& hull, LoadingCondition& load, RigGeometry& rig, textio::Units& units) {
  const double big_y = y_beam;
  const double u_m = rig.rig_origin_x - x_beam;
  const double u_s = rig.rig_origin_x - stem_x;
  const double u_p = rig.rig_origin_x - hs.station_x(rig.mast_station);
  const double y_p = hs.point_y(151, rig.mast_station);
  const double u_0 = rig.rig_origin_x - hs.station_x(0);
  const double y_0 = hs.point_y(151, 0);
  const char* degenerate = nullptr;
  if (nearly_equal(u_s, u_m)) degenerate = "the widest deck point lies at the stem";
  else if (nearly_equal(u_p, u_m)) degenerate = "the mast station lies at the widest deck point";
  else if (nearly_equal(u_p, u_s)) degenerate = "the mast station lies at the stem";
  else if (nearly_equal(u_0, 0.0)) degenerate = "the aftmost station lies at the mast";
  else if (nearly_equal(u_0, u_m)) degenerate = "the widest deck point lies at the aftmost station";
  if (degenerate != nullptr) {
    report_degenerate_deck(units, degenerate);
    return UprightStatus::deck_outline_degenerate;
  }
  hull.deck_half_beam = big_y;
  hull.x_deck_beam = u_m;
  hull.x_stem = u_s;
  {
    // y = Y + beta v^2 + alpha v^3 with v = u - u_m (level at the widest
    // point), through zero breadth at the stem and the mast station's deck.
    const double vs = u_s - u_m;
    const double vp = u_p - u_m;
    const double det = vs * vs * vp * vp * (vp - vs);
    const double rs = -big_y;
    const double rp = y_p - big_y;
    const double beta = (rs * vp * vp * vp - rp * vs * vs * vs) / det;
    const double alpha = (vs * vs * rp - vp * vp * rs) / det;
    hull.deck_cubic(1) = alpha;
    hull.deck_cubic(2) = beta - 3.0 * alpha * u_m;
    hull.deck_cubic(3) = (3.0 * alpha * u_m - 2.0 * beta) * u_m;
    hull.deck_cubic(4) = (beta - alpha * u_m) * u_m * u_m + big_y;
  }
  {
    const double e = (big_y - y_0) / (2.0 * u_0 * (u_m - u_0));
    hull.deck_parabola(1) = e;
    hull.deck_parabola(2) = -2.0 * e * u_m;
    hull.deck_parabola(3) = e * u_m * u_m + big_y;
  }
  load.crew_lever = big_y - 0.3;
  if (!rig.sheet_angle_derived) return UprightStatus::ok;
  // Where the line from the forestay point at 0.46 of the luff through the
  // clew of a flat headsail meets the boom level.
  const double dz = rig.jib_clew_height - rig.forestay_z_at_046;
  if (nearly_equal(rig.jib_clew_height, rig.forestay_z_at_046)) {
    textio::write_list(units, textio::kConsoleOutput, "Jib car undefined: the clew lies at 0.46 of the luff height");
    textio::write_list(units, textio::kConsoleOutput, "give the sheeting angle in the case file");
    return UprightStatus::deck_outline_degenerate;
  }
  rig.jib_car_x = (rig.forestay_x_at_046 * rig.jib_clew_height -
                   (rig.forestay_cos * rig.jib_lp + rig.lp_luff_x) * rig.forestay_z_at_046) /
                  dz;
  const double u = rig.jib_car_x;
  rig.jib_car_y = ((hull.deck_cubic(1) * u + hull.deck_cubic(2)) * u + hull.deck_cubic(3)) * u + hull.deck_cubic(4);
  const double run = rig.jib_car_x - rig.jib_tack_x;
  rig.jib_sheeting_angle = run != 0.0 ? std::atan(rig.jib_car_y / run) : std::copysign(0.5 * pi, rig.jib_car_y);
  return UprightStatus::ok;
}

// Longitudinal centre of buoyancy of the canoe body, then of the whole boat
// (canoe body, keel, bulb and rudder together).
UprightStatus find_centre_of_buoyancy(const HullSections& hs, const KeelData& keel, const BulbData& bulb,
                                      const RudderData& rudder, UprightHull& hull, double& lcb,
                                      textio::Units& units) {
  auto area_moment = [&](int k) { return hs.section_area(k) * hs.station_x(k); };
  StationSpline sp;
  load_wetted(hs, sp, area_moment);
  UprightStatus st = sp.set_up_equal_ends();
  double integral = 0.0;
  if (st == UprightStatus::ok) {
    st = integrate_spline(sp, hs.x_wl_aft, hs.x_wl_fwd, area_moment(hs.i_first_wet), area_moment(hs.i_last_wet),
                          integral);
  }
  if (st != UprightStatus::ok) return say_failure(units, st, "area moments", hs.i_first_wet, hs.i_last_wet);
  hull.lcb_canoe = integral / hull.canoe_volume;
  lcb = (hull.lcb_canoe * hull.canoe_volume + (keel.keel_volume + bulb.bulb_volume) * keel.keel_x_cg +
         rudder.rudder_immersed_volume * rudder.rudder_x_cg) /
        hull.VOLUME;
  return UprightStatus::ok;
}

// Form ratios of the wave-response model.
void form_ratios(const HullSections& hs, const UprightHull& hull, WaveAddedResistance& waves) {
  waves.lwl_vol_ratio = hull.lwl / std::cbrt(hull.canoe_volume);
  waves.lwl_bwl_ratio = hull.bwl > 0.0 ? hull.lwl / hull.bwl : 0.0;
  waves.bwl_tc_ratio = hull.tc > 0.0 ? hull.bwl / hull.tc : 0.0;
  waves.kyy_ratio = hull.lwl > 0.0 ? waves.kyy / hull.lwl : 0.0;
  waves.cp_upright = hs.ax_upright * hull.lwl > 0.0 ? hull.canoe_volume / (hs.ax_upright * hull.lwl) : 0.0;
}

// Vertical centre of buoyancy and the transverse metacentre above the
// deepest keel-line point.
UprightStatus find_metacentre(const HullSections& hs, const UprightHull& hull, const WaterlineTables& wt,
                              double& km, textio::Units& units) {
  double s_m = 0.0;
  UprightStatus st = integrate_wetted(
      hs, [&](int k) { return wt.half_moment[static_cast<std::size_t>(k)]; }, "depth moments", units, s_m);
  if (st != UprightStatus::ok) return st;
  double s_i = 0.0;
  st = integrate_wetted(
      hs,
      [&](int k) {
        const double y = wt.y_wl[static_cast<std::size_t>(k)];
        return y * y * y;
      },
      "breadths cubed", units, s_i);
  if (st != UprightStatus::ok) return st;
  const double depth_cb = 2.0 * s_m / hull.canoe_volume;
  const double bm = (2.0 / 3.0) * s_i / hull.canoe_volume;
  km = bm + hull.z_keel_deep - depth_cb;
  return UprightStatus::ok;
}

// Length along the hull surface from the bow.
void measure_surface_length(HullSections& hs, const WaterlineTables& wt) {
  const int i0 = hs.i_first_wet;
  const int i1 = hs.i_last_wet;
  hs.surface_length(hs.last_station) = 0.0;
  for (int k = hs.last_station; k >= 1; --k) {
    const double dx = hs.station_x(k) - hs.station_x(k - 1);
    double dg = 0.0;
    if (k - 1 >= i0 && k - 1 < i1) {
      const double girths = wt.girth_wl[static_cast<std::size_t>(k)] + wt.girth_wl[static_cast<std::size_t>(k - 1)];
      if (girths > 0.0) dg = 2.0 * (hs.section_area(k) - hs.section_area(k - 1)) / girths;
    }
    hs.surface_length(k - 1) = hs.surface_length(k) + std::sqrt(dx * dx + dg * dg);
  }
}

// Wetted surface and the depth of its centroid.
UprightStatus measure_wetted_surface(const HullSections& hs, const WaterlineTables& wt, UprightHull& hull,
                                     textio::Units& units) {
  UprightStatus st = integrate_wetted(
      hs, [&](int k) { return wt.girth_wl[static_cast<std::size_t>(k)]; }, "wetted girths", units,
      hull.wetted_surface);
  if (st != UprightStatus::ok) return st;
  double t_int = 0.0;
  st = integrate_wetted(
      hs, [&](int k) { return wt.depth_girth[static_cast<std::size_t>(k)]; }, "girth moments", units, t_int);
  if (st != UprightStatus::ok) return st;
  hull.drag_lever = hull.wetted_surface > 0.0 ? t_int / hull.wetted_surface : 0.0;
  return UprightStatus::ok;
}

}  // namespace

UprightStatus compute_upright_hydrostatics(const PhysicalConstants& pc, const KeelStripGrid& grid,
                                           const BulbData& bulb, HullSections& hs, UprightHull& hull,
                                           KeelData& keel, RudderData& rudder, FoilStripData& foil,
                                           LoadingCondition& load, RigGeometry& rig, WaveAddedResistance& waves,
                                           UprightResults& out, textio::Units& units) {
  if (!(hull.canoe_volume > 0.0) || !(hull.VOLUME > 0.0)) {
    textio::write_list(units, textio::kConsoleOutput,
                       hull.canoe_volume > 0.0 ? "upright hull: the boat displaces no volume"
                                               : "upright hull: the canoe body displaces no volume");
    return UprightStatus::no_canoe_body;
  }
  hull.vertical_stem = false;
  hull.lwl = hs.x_wl_fwd - hs.x_wl_aft;
  for (int k = 0; k <= 52; ++k) hs.keel_line_z(k) = hs.point_z(1, k);
  const double stem_x = find_stem(hs, hull, units);
  UprightStatus st = UprightStatus::ok;
  if ((st = measure_draft(hs, hull, units)) != UprightStatus::ok) return st;
  measure_keel(hs, hull, grid, bulb, pc.pi, keel, foil);
  measure_rudder(rudder);

  WaterlineTables wt;
  tabulate_stations(hs, wt);
  double x_beam = 0.0;
  double y_beam = 0.0;
  if ((st = measure_beam(hs, pc, wt, hull, x_beam, y_beam, units)) != UprightStatus::ok) return st;
  if ((st = outline_deck(hs, stem_x, x_beam, y_beam, pc.pi, hull, load, rig, units)) != UprightStatus::ok) return st;
  if ((st = find_centre_of_buoyancy(hs, keel, bulb, rudder, hull, out.lcb, units)) != UprightStatus::ok) return st;
  form_ratios(hs, hull, waves);
  if ((st = find_metacentre(hs, hull, wt, out.km, units)) != UprightStatus::ok) return st;
  measure_surface_length(hs, wt);
  return measure_wetted_surface(hs, wt, hull, units);
}

}  // namespace brevanto
