#include "hull/volume_matching.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "hull/section_cuts.hpp"
#include "numerics/brent.hpp"
#include "numerics/rational_spline.hpp"
#include "numerics/romberg.hpp"
#include "textio/free_form.hpp"

namespace brevanto {

namespace {

using textio::kConsoleOutput;

// A value of a cause line in six figures, whatever its size: a fixed field
// would print one too large for it as asterisks.
std::string six_figures(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.6g", value);
  return text;
}

HullBuildStatus from_spline(SplineStatus s) {
  switch (s) {
    case SplineStatus::ok: return HullBuildStatus::ok;
    case SplineStatus::abscissae_not_increasing: return HullBuildStatus::spline_or_bracket;
    default: return HullBuildStatus::search_limit;
  }
}

// x where the keel line of seven stations reaches depth d: a spline of
// station x over keel-point depth below the waterline, evaluated at depth 0.
// Outside [x_lo, x_hi] the straight line through the interval's two knots is
// used instead, then the result is clamped into [x_lo, x_hi].
//
// The spline needs keel depths that grow steadily through the window.  Where
// they do not (a waterline low enough that the window reaches past the
// deepest point of the keel line, or a keel line level over several
// stations) the end is taken on the straight keel line between the last wet
// station `inner` and the first dry one `outer`; a level keel there puts the
// end at the outer station when it is wet, at the inner one when it is dry.
HullBuildStatus waterline_end(const HullSections& hs, const int (&stations)[7], double d, double c1, double cn,
                              int inner, int outer, double& x_end) {
  const double x_lo = std::min(hs.station_x[inner], hs.station_x[outer]);
  const double x_hi = std::max(hs.station_x[inner], hs.station_x[outer]);
  double depth[7];
  double xs[7];
  double coef[4 * 7];
  double tens[7];
  for (int j = 0; j < 7; ++j) {
    depth[j] = hs.point_z(1, stations[j]) - d;
    xs[j] = hs.station_x[stations[j]];
  }
  const SplineStatus s = setup_rational_spline_ends(7, c1, cn, depth, xs, coef, tens);
  if (s == SplineStatus::abscissae_not_increasing) {
    const double d_in = hs.point_z(1, inner) - d;
    const double d_out = hs.point_z(1, outer) - d;
    const double x_in = hs.station_x[inner];
    const double x_out = hs.station_x[outer];
    if (d_in != d_out) {
      x_end = x_in + (0.0 - d_in) * (x_out - x_in) / (d_out - d_in);
    } else {
      x_end = d_out > 0.0 ? x_out : x_in;
    }
    x_end = std::clamp(x_end, x_lo, x_hi);
    return HullBuildStatus::ok;
  }
  if (s != SplineStatus::ok) return from_spline(s);
  int idx = 4;
  x_end = eval_rational_spline(7, depth, coef, tens, 0.0, idx);
  if (x_end < x_lo || x_end > x_hi) {
    const int i = idx - 1;  // zero-based first knot of the interval
    x_end = xs[i] + (0.0 - depth[i]) * (xs[i + 1] - xs[i]) / (depth[i + 1] - depth[i]);
  }
  x_end = std::clamp(x_end, x_lo, x_hi);
  return HullBuildStatus::ok;
}

}  // namespace

void compute_rudder_immersed_volume(double d, RudderData& r) {
  const double cr = r.rudder_chord_root;
  const double ct = r.rudder_chord_tip;
  const double tr = r.rudder_tc_root;
  const double tt = r.rudder_tc_tip;
  const double k = r.rudder_section_factor;
  double h = 0.0;
  double c = 0.0;
  double t = 0.0;
  double wedge = 0.0;
  double blades = 1.0;
  if (r.NRUDER == 2) {
    h = r.rudder_tip_depth - d / r.rudder_cos_cant;
    if (h < 0.0) {
      r.rudder_immersed_volume = 0.0;
      return;
    }
    if (h < r.rudder_span) {
      c = ct + (cr - ct) * h / r.rudder_span;
      t = tt + (tr - tt) * h / r.rudder_span;
    } else {
      c = cr;
      t = tr;
      h = r.rudder_span;
    }
    blades = 2.0;
  } else {
    h = r.rudder_tip_depth - d;
    if (h < 0.0) {
      r.rudder_immersed_volume = 0.0;
      return;
    }
    if (h < r.rudder_span_le) {
      c = ct + (cr - ct) * h / r.rudder_span_le;
      t = tt + (tr - tt) * h / r.rudder_span_le;
    } else if (h < r.rudder_value3) {
      c = cr;
      t = tr;
      const double q = (r.rudder_value3 - h) / r.rudder_wedge_dz;
      wedge = (1.0 - q * q) * r.rudder_wedge_volume;
      h = r.rudder_span_le;
    } else {
      c = cr;
      t = tr;
      wedge = r.rudder_wedge_volume;
      h = r.rudder_span_le;
    }
  }
  // Exact volume of a blade of span h whose chord and thickness ratio vary
  // linearly from (ct, tt) at the tip to (c, t) at the waterline:
  // h k/12 [c^2 (3t + tt) + 2 c ct (t + tt) + ct^2 (t + 3tt)].
  const double bracket = c * c * (3.0 * t + tt) + 2.0 * c * ct * (t + tt) + ct * ct * (t + 3.0 * tt);
  r.rudder_immersed_volume = wedge + blades * h * k / 12.0 * bracket;
  r.rudder_chord_wl = c;
}

namespace {

// The section areas under the horizontal waterline at depth d, the largest
// section and the wetted run (i_first_wet one station aft of the first wet
// one, i_last_wet the first dry one forward of the run).
void find_wetted_stations(double d, HullSections& hs) {
  const int last = hs.last_station;
  hs.i_max_area = 0;
  hs.i_first_wet = 0;
  hs.i_last_wet = last;
  double largest = 0.0;
  bool wet_seen = false;
  bool dry_after = false;
  for (int k = 0; k <= last; ++k) {
    // The horizontal waterline cuts the contour on the segment from point j
    // to point j+1, at the fraction f along it (a dry section: j = 1, f = 0).
    const ContourCut cut = find_waterline_cut(hs, d, 0.0, k);
    const int j = cut.seg + 1;
    const double f = cut.frac;
    const double area = 2.0 * (hs.cum_area(j, k) + f * (hs.cum_area(j + 1, k) - hs.cum_area(j, k)));
    hs.section_area[k] = area;
    if (area > largest) {
      largest = area;
      hs.i_max_area = k;
    }
    if (!wet_seen) {
      if (area > 0.0) {
        wet_seen = true;
        hs.i_first_wet = k;
      }
    } else if (!dry_after && area == 0.0) {
      dry_after = true;
      hs.i_last_wet = k;
    }
  }
  hs.i_first_wet = std::max(hs.i_first_wet - 1, 0);
}

// The forward end of the waterline from the keel line of the seven stations
// around the first dry one forward, the aft end likewise (an immersed transom
// gives station 0); the windows are kept inside the stations.
HullBuildStatus find_waterline_ends(double d, HullSections& hs) {
  const int last = hs.last_station;
  {
    int m = std::min(hs.i_last_wet + 3, last + 1);
    m = std::max(m, 7);
    const int stations[7] = {m - 1, m - 2, m - 3, m - 4, m - 5, m - 6, m - 7};
    const int lw = std::max(hs.i_last_wet, 1);
    double x_end = 0.0;
    const HullBuildStatus st = waterline_end(hs, stations, d, 0.0, -1.0, lw - 1, lw, x_end);
    if (st != HullBuildStatus::ok) return st;
    hs.x_wl_fwd = x_end;
    if (x_end == hs.station_x[lw - 1]) hs.i_last_wet = lw - 1;
  }
  {
    int j0 = std::max(hs.i_first_wet - 3, -1);
    j0 = std::min(j0, last - 7);
    const int stations[7] = {j0 + 1, j0 + 2, j0 + 3, j0 + 4, j0 + 5, j0 + 6, j0 + 7};
    const int fw = std::min(hs.i_first_wet, last - 1);
    double x_end = 0.0;
    const HullBuildStatus st = waterline_end(hs, stations, d, -1.0, -1.0, fw + 1, fw, x_end);
    if (st != HullBuildStatus::ok) return st;
    hs.x_wl_aft = x_end;
    if (x_end == hs.station_x[fw + 1]) hs.i_first_wet = fw + 1;
  }
  return HullBuildStatus::ok;
}

// Canoe-body volume: the section-area curve between the waterline ends (0
// with fewer than two wetted stations).
HullBuildStatus integrate_canoe_volume(const HullSections& hs, UprightHull& upright) {
  const int first = hs.i_first_wet;
  const int n = hs.i_last_wet - first + 1;
  upright.canoe_volume = 0.0;
  if (n < 2) return HullBuildStatus::ok;
  RangeArray<double, 1, 53> xs;
  RangeArray<double, 1, 53> as;
  RangeArray<double, 1, 4 * 53> coef;
  RangeArray<double, 1, 53> tens;
  for (int i = 1; i <= n; ++i) {
    xs[i] = hs.station_x[first + i - 1];
    as[i] = hs.section_area[first + i - 1];
  }
  xs[1] = hs.x_wl_aft;
  xs[n] = hs.x_wl_fwd;
  const SplineStatus s = setup_rational_spline_ends(n, -1.0, -1.0, xs.data(), as.data(), coef.data(), tens.data());
  if (s != SplineStatus::ok) return from_spline(s);
  double integral = 0.0;
  double err = 0.0;
  const QuadratureStatus q = integrate_romberg(hs.x_wl_aft, hs.x_wl_fwd, as[1], as[n], n, xs.data(), coef.data(),
                                               tens.data(), integral, err);
  if (q != QuadratureStatus::ok && err > 1e-6) return HullBuildStatus::quadrature;
  upright.canoe_volume = integral;
  return HullBuildStatus::ok;
}

}  // namespace

HullBuildStatus compute_displaced_volume(double d, HullSections& hs, UprightHull& upright, RudderData& rudder,
                                         double& volume) {
  volume = 0.0;
  find_wetted_stations(d, hs);
  HullBuildStatus st = find_waterline_ends(d, hs);
  if (st != HullBuildStatus::ok) return st;
  if ((st = integrate_canoe_volume(hs, upright)) != HullBuildStatus::ok) return st;
  compute_rudder_immersed_volume(d, rudder);
  volume = upright.canoe_volume + rudder.rudder_immersed_volume;
  return HullBuildStatus::ok;
}

HullBuildStatus find_section_height_at_offset(textio::Units& units, const HullSections& hs, int station,
                                              double offset, double& depth, double tol, double eps) {
  auto f = [&](double z) {
    // Half-breadth where the contour crosses depth z, linear along the segment.
    const ContourCut cut = find_waterline_cut(hs, z, 0.0, station);
    const int j = cut.seg + 1;
    const double y = hs.point_y(j, station) + cut.frac * (hs.point_y(j + 1, station) - hs.point_y(j, station));
    return offset - y;
  };
  const double a = hs.point_z(151, station);
  const double b = hs.point_z(1, station);
  const double fa = offset - hs.point_y(151, station);
  const double fb = offset;
  if ((fa > 0.0 && fb > 0.0) || (fa < 0.0 && fb < 0.0)) {
    textio::write_list(units, kConsoleOutput, "Rudder beyond hull, DYRUD too large");
    return HullBuildStatus::spline_or_bracket;
  }
  const BrentRule rule{0.5 * tol, eps, 0.0, 1000};
  double z = b;
  if (brent_search(a, fa, b, fb, f, rule, z) != BrentOutcome::converged) return HullBuildStatus::search_limit;
  depth = z;
  return HullBuildStatus::ok;
}

HullBuildStatus find_largest_section(textio::Units& units, const HullOffsets& offsets, bool xaxis, HullSections& hs,
                                     double eps, double& x0) {
  // Seven stations around the largest one, kept inside the stations.
  const int i = std::clamp(hs.i_max_area, 3, hs.last_station - 3);
  // The window named as the offsets count its stations, from 1 at the stern.
  auto say = [&](const char* what) {
    char text[96];
    std::snprintf(text, sizeof text, "largest section: %s stations %d to %d from aft", what, i - 2, i + 4);
    textio::write_list(units, kConsoleOutput, text);
  };
  double xs[7];
  double as[7];
  double coef[4 * 7];
  double tens[7];
  for (int j = 0; j < 7; ++j) {
    xs[j] = hs.station_x[i - 3 + j];
    as[j] = hs.section_area[i - 3 + j];
  }
  const SplineStatus s = setup_rational_spline(7, xs, as, coef, tens);
  if (s != SplineStatus::ok) {
    say("no spline fits the areas of");
    return from_spline(s);
  }
  int idx = 4;
  double value = 0.0;
  auto slope = [&](double x) {
    double dy = 0.0;
    eval_rational_spline_slope(7, xs, coef, tens, x, value, dy, idx);
    return dy;
  };
  const double fa = slope(xs[0]);
  const double fb = slope(xs[6]);
  if (fa * fb > 0.0) {
    // The areas grow on at both ends of the window: towards its foremost
    // station when they grow forward, else towards its aftmost.
    const int end = fa > 0.0 ? i + 3 : i - 3;
    textio::write_list(units, kConsoleOutput,
                       "largest section: the areas grow on towards " + describe_offsets_station(offsets, xaxis, end + 1));
    return HullBuildStatus::spline_or_bracket;
  }
  if (brent_search(xs[0], fa, xs[6], fb, slope, BrentRule{5e-6, eps, 0.0, 1000}, x0) != BrentOutcome::converged) {
    say("not found in 1000 steps over");
    return HullBuildStatus::search_limit;
  }
  (void)slope(x0);
  hs.ax_upright = value;
  return HullBuildStatus::ok;
}


namespace {

// Keel: root chord from the given leading edge aft; the fillet fills the
// hull bottom down to the level of the deepest keel-line point; the fin and
// fillet volume.
void place_keel(const KeelLineSpline& keel_line, HullSetup& hull) {
  KeelData& keel = hull.keel;
  const UprightHull& up = hull.upright;
  keel.keel_x_le = keel.keel_x_input;
  keel.keel_x_te = keel.keel_x_le - keel.keel_chord[1];
  keel.keel_z_le = keel_line.depth_at(keel.keel_x_le);
  keel.keel_z_te = keel_line.depth_at(keel.keel_x_te);
  const double z_deep = up.z_keel_deep;
  const double x_deep = up.x_keel_deep;
  keel.keel_fillet_area = 0.5 * ((z_deep - keel.keel_z_le) * (keel.keel_x_le - x_deep) +
                                 (z_deep - keel.keel_z_te) * (x_deep - keel.keel_x_te));
  keel.keel_fillet_volume = keel.keel_fillet_area * keel.keel_chord[1] * keel.keel_tc[1] * keel.keel_value2;
  double strip_sum = 0.0;
  for (int k = 1; k <= 8; ++k) {
    strip_sum += hull.strips.strip_weight[k] * keel.keel_chord[k] * keel.keel_chord[k] * keel.keel_tc[k];
  }
  const double pi = hull.constants.pi;
  keel.keel_volume = pi / 16.0 * keel.keel_depth * keel.keel_value2 * strip_sum + keel.keel_fillet_volume;
}

// The rudder's root edges on the stations: a trailing edge aft of station 0
// moves the rudder forward to it; the nearest station aft of the trailing
// edge and forward of the leading edge.
void place_rudder_root(textio::Units& units, const HullSections& hs, RudderData& rud) {
  const int last = hs.last_station;
  const double x_first = hs.station_x[0];
  const double x_last = hs.station_x[last];
  if (rud.rudder_x_te < x_first) {
    rud.rudder_x_te = x_first;
    rud.rudder_x_le = x_first + rud.rudder_chord_root;
    textio::write_list(units, kConsoleOutput, "TE rudder aft of transom, rudder moved forward");
  }
  double best_te = x_last - x_first;
  double best_le = best_te;
  rud.rudder_station_te = 0;
  rud.rudder_station_le = 0;
  for (int k = 0; k <= last; ++k) {
    const double x = hs.station_x[k];
    if (std::fabs(x - rud.rudder_x_te) < best_te && x < rud.rudder_x_te) {
      rud.rudder_station_te = k;
      best_te = std::fabs(x - rud.rudder_x_te);
    }
    if (std::fabs(x - rud.rudder_x_le) < best_le && x > rud.rudder_x_le) {
      rud.rudder_station_le = k;
      best_le = std::fabs(x - rud.rudder_x_le);
    }
  }
  if (rud.rudder_station_le < 1) {
    rud.rudder_station_le = 1;
    rud.rudder_station_te = 0;
  }
  rud.rudder_x_mid = 0.5 * (rud.rudder_x_le + rud.rudder_x_te);
}

// Depth of the twin rudder's root on station row k at the offset DYRUD; a
// search that does not settle is named with the station.
HullBuildStatus find_twin_root(textio::Units& units, const HullSetup& hull, int k, double& z) {
  const RudderData& rud = hull.rudder;
  const HullBuildStatus st =
      find_section_height_at_offset(units, hull.sections, k, rud.DYRUD, z, 1e-4, hull.constants.eps);
  if (st == HullBuildStatus::search_limit) {
    textio::write_list(units, kConsoleOutput,
                       "twin rudder root not found in 1000 steps on " +
                           describe_offsets_station(hull.offsets, hull.options.XAXIS, k + 1));
  }
  return st;
}

// Twin rudders: the blade roots on the hull at DYRUD, interpolated to
// mid-chord, and the blade span below them.
HullBuildStatus place_twin_rudders(textio::Units& units, HullSetup& hull) {
  const HullSections& hs = hull.sections;
  RudderData& rud = hull.rudder;
  double zl = 0.0;
  double zt = 0.0;
  HullBuildStatus st = find_twin_root(units, hull, rud.rudder_station_le, zl);
  if (st != HullBuildStatus::ok) return st;
  st = find_twin_root(units, hull, rud.rudder_station_te, zt);
  if (st != HullBuildStatus::ok) return st;
  const double x_le = hs.station_x[rud.rudder_station_le];
  const double x_te = hs.station_x[rud.rudder_station_te];
  const double q = (zl - zt) / (x_le - x_te) * (rud.rudder_x_mid - x_te);
  rud.rudder_root_depth = zt + q;
  rud.rudder_span = rud.rudder_value3 - q / rud.rudder_cos_cant;
  rud.rudder_tip_depth = rud.rudder_span + rud.rudder_root_depth / rud.rudder_cos_cant;
  if (!(rud.rudder_span > 0.0)) {
    // The hull at the blade roots reaches the tips: no blade to measure
    // (the immersion divides by the span).
    textio::write_list(units, kConsoleOutput,
                       "twin rudder span " + six_figures(rud.rudder_span) + " m: the hull reaches the rudder tips");
    return HullBuildStatus::spline_or_bracket;
  }
  return HullBuildStatus::ok;
}

// One centreline rudder: its tip below the keel line at the trailing edge,
// the span at the leading edge and the wedge between the sloping hull bottom
// and the blade root.
HullBuildStatus place_single_rudder(textio::Units& units, const KeelLineSpline& keel_line, RudderData& rud) {
  const double z_le = keel_line.depth_at(rud.rudder_x_le);
  const double z_te = keel_line.depth_at(rud.rudder_x_te);
  rud.rudder_tip_depth = rud.rudder_value3 + z_te;
  rud.rudder_span_le = rud.rudder_tip_depth - z_le;
  if (!(rud.rudder_span_le > 0.0)) {
    // The hull bottom at the leading edge reaches the tip: no blade, and a
    // lateral area that is not positive (the aspect ratio divides by it).
    textio::write_list(units, kConsoleOutput,
                       "rudder span at the leading edge " + six_figures(rud.rudder_span_le) +
                           " m: the hull reaches the rudder tip");
    return HullBuildStatus::spline_or_bracket;
  }
  rud.rudder_wedge_dz = rud.rudder_value3 - rud.rudder_span_le;
  rud.rudder_span = 0.5 * (rud.rudder_value3 + rud.rudder_span_le);
  rud.rudder_wedge_volume =
      0.2 * rud.rudder_chord_root * rud.rudder_chord_root * rud.rudder_tc_root * rud.rudder_wedge_dz;
  return HullBuildStatus::ok;
}

// Half-section areas below each contour point.
void fill_half_areas(HullSections& hs) {
  for (int k = 0; k <= hs.last_station; ++k) {
    hs.cum_area(1, k) = 0.0;
    for (int i = 1; i <= 150; ++i) {
      hs.cum_area(i + 1, k) = hs.cum_area(i, k) + 0.5 * (hs.point_y(i, k) + hs.point_y(i + 1, k)) *
                                                     (hs.point_z(i, k) - hs.point_z(i + 1, k));
    }
  }
}

HullBuildStatus say_unmatched(textio::Units& units, HullBuildStatus st) {
  textio::write_list(units, kConsoleOutput, "unable to match the prescribed VOLUME");
  textio::write_list(units, kConsoleOutput, "check SCALE for consistency");
  return st;
}

// Sinkage: the waterline depth d at which canoe body and immersed rudder
// displace `target`; the bracket from +-0.2 of the midship depth, the
// smaller side doubled up to five times, then Brent.  The blocks are left
// measured at d; a match without canoe-body volume counts as unmatched.
HullBuildStatus match_waterline(textio::Units& units, double target, double eps, HullSections& hs, UprightHull& up,
                                RudderData& rud, double& d) {
  HullBuildStatus failure = HullBuildStatus::ok;
  auto excess = [&](double depth) {
    if (failure != HullBuildStatus::ok) return 0.0;
    double v = 0.0;
    failure = compute_displaced_volume(depth, hs, up, rud, v);
    return failure == HullBuildStatus::ok ? v - target : 0.0;  // 0 ends a search at once
  };
  const int mid = hs.last_station / 2;
  const double a = std::fabs(hs.point_z(1, mid) - hs.point_z(101, mid));
  double b1 = -0.2 * a;
  double b2 = 0.2 * a;
  double f1 = 0.0;
  double f2 = 0.0;
  for (int attempt = 1;; ++attempt) {
    f1 = excess(b1);
    f2 = excess(b2);
    if (failure != HullBuildStatus::ok) return say_unmatched(units, failure);
    if (!((f1 > 0.0 && f2 > 0.0) || (f1 < 0.0 && f2 < 0.0))) break;
    if (attempt == 6) return say_unmatched(units, HullBuildStatus::no_volume_bracket);
    if (std::fabs(f1) < std::fabs(f2)) {
      b1 *= 2.0;
    } else {
      b2 *= 2.0;
    }
  }
  d = b2;
  const BrentOutcome found = brent_search(b1, f1, b2, f2, excess, BrentRule{5e-12, eps, 0.0, 1000}, d);
  if (failure != HullBuildStatus::ok) return say_unmatched(units, failure);
  if (found != BrentOutcome::converged) return say_unmatched(units, HullBuildStatus::search_limit);
  double v = 0.0;
  const HullBuildStatus st = compute_displaced_volume(d, hs, up, rud, v);
  if (st != HullBuildStatus::ok) return say_unmatched(units, st);
  if (!(up.canoe_volume > 0.0)) return say_unmatched(units, HullBuildStatus::no_volume_bracket);
  return HullBuildStatus::ok;
}

// New origin: x from the largest section x0, depth from the matched
// waterline d; the mast station, the sail-frame origin, and HTACK and HBOOM
// as heights above the waterline.
void move_origin(double d, double x0, HullSetup& hull) {
  HullSections& hs = hull.sections;
  KeelData& keel = hull.keel;
  RudderData& rud = hull.rudder;
  UprightHull& up = hull.upright;
  RigGeometry& rig = hull.rig;
  const int last = hs.last_station;
  double best = hs.station_x[last] - hs.station_x[0];
  rig.mast_station = 0;
  for (int k = 0; k <= last; ++k) {
    const double dist = std::fabs(hs.station_x[k] - rig.x_reference);
    if (dist < best) {
      best = dist;
      rig.mast_station = k;
    }
  }
  for (int k = 0; k <= 52; ++k) {
    hs.station_x[k] = k <= last ? hs.station_x[k] - x0 : 0.0;
    for (int p = 1; p <= 151; ++p) hs.point_z(p, k) -= d;
  }
  keel.keel_z_le -= d;
  keel.keel_z_te -= d;
  up.z_keel_deep -= d;
  rig.rig_origin_x = rig.x_reference - x0 - hull.mast.DMAST1;
  if (rud.NRUDER == 2) {
    rud.rudder_root_depth -= d;
    rud.rudder_root_offset = rud.rudder_root_depth * rud.rudder_cos_cant + rud.DYRUD * rud.rudder_sin_cant;
    rud.rudder_tip_depth -= d / rud.rudder_cos_cant;
  } else {
    rud.rudder_tip_depth -= d;
  }
  keel.keel_x_le -= x0;
  keel.keel_x_te -= x0;
  up.x_keel_deep -= x0;
  rud.rudder_x_le -= x0;
  rud.rudder_x_mid -= x0;
  hs.x_wl_fwd -= x0;
  hs.x_wl_aft -= x0;
  rig.HBOOM += d;
  rig.HTACK += d;
  rud.rudder_x_te = rud.rudder_x_le - rud.rudder_chord_root;
  keel.keel_x_cg = keel.keel_x_le - keel.keel_value1;
  rud.rudder_x_cg = rud.rudder_x_le - rud.rudder_value4;
}

}  // namespace

HullBuildStatus place_appendages_and_match_volume(textio::Units& units, HullSetup& hull,
                                                  const KeelLineSpline& keel_line) {
  KeelData& keel = hull.keel;
  RudderData& rud = hull.rudder;
  UprightHull& up = hull.upright;
  const double eps = hull.constants.eps;
  place_keel(keel_line, hull);
  rud.rudder_x_le = rud.rudder_x;
  rud.rudder_x_te = rud.rudder_x_le - rud.rudder_chord_root;
  const double target = up.VOLUME - keel.keel_volume - hull.bulb.bulb_volume;
  if (!(target > 0.0)) {
    // Keel and bulb alone would float the boat: no canoe body is left to
    // measure, and every later centre divides by its volume.
    textio::write_list(units, kConsoleOutput,
                       "keel and bulb volume " + six_figures(keel.keel_volume + hull.bulb.bulb_volume) +
                           " m3 not below VOLUME " + six_figures(up.VOLUME) + " m3");
    return HullBuildStatus::no_volume_bracket;
  }
  place_rudder_root(units, hull.sections, rud);
  HullBuildStatus st = rud.NRUDER == 2 ? place_twin_rudders(units, hull) : place_single_rudder(units, keel_line, rud);
  if (st != HullBuildStatus::ok) return st;
  fill_half_areas(hull.sections);
  double d = 0.0;
  if ((st = match_waterline(units, target, eps, hull.sections, up, rud, d)) != HullBuildStatus::ok) return st;
  double x0 = 0.0;
  if ((st = find_largest_section(units, hull.offsets, hull.options.XAXIS, hull.sections, eps, x0)) !=
      HullBuildStatus::ok) {
    return st;
  }
  move_origin(d, x0, hull);
  return HullBuildStatus::ok;
}

}  // namespace brevanto
