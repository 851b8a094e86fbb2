#include "hull/heeled_hydrostatics.hpp"

#include <algorithm>
#include <cmath>

#include "hull/section_cuts.hpp"
#include "numerics/brent.hpp"
#include "numerics/rational_spline.hpp"
#include "numerics/romberg.hpp"

namespace brevanto {

namespace {

constexpr int kMaxPoints = 54;  // longitudinal points: up to 53 stations plus the aft end

// One longitudinal table with its spline.
struct SplineTable {
  double y[kMaxPoints];
  double coef[4 * kMaxPoints];
  double tens[kMaxPoints];
};

// Working tables of one call, shared by the phases below.
struct HeeledWork {
  RangeArray<double, 0, 52> level{};   // waterline depth on the centreline
  RangeArray<double, 0, 52> depth{};   // hull depth below the heeled surface
  RangeArray<double, 0, 52> moment{};  // first moment of each station's immersed area
  // Longitudinal tables on N points: the aft end, the wetted stations, the
  // forward end.
  int N = 0;
  double X[kMaxPoints];
  SplineTable area, breadth, area_mom, breadth_mom, trans_mom, hdepth;
  double M_A = 0.0;  // first moment of the volume about x = 0
  double M_B = 0.0;  // first moment of the waterplane about x = 0

  double d(int s) const { return s <= 52 ? depth(s) : 0.0; }
};

HeeledStatus from_spline(SplineStatus s) {
  return s == SplineStatus::abscissae_not_increasing ? HeeledStatus::spline_abscissae
                                                     : HeeledStatus::spline_tensions;
}

// The wetted hull cannot be measured: an almost empty hull for a caller that
// does not look at the status.
HeeledStatus not_measurable(const UprightHull& up, HeeledHull& hh) {
  hh.volume_heeled = 1e-9 * up.canoe_volume;
  return HeeledStatus::not_measurable;
}

void dry_out(HeeledHull& hh, int s) {
  hh.station_beam(s) = 0.0;
  hh.station_girth(s) = 0.0;
  hh.station_area(s) = 0.0;
}

// Romberg integral of a table's spline; a miss of at most 1e-6 is accepted.
HeeledStatus integrate(int n, const double* x, const SplineTable& t, double a, double b, double fa, double fb,
                       double& out) {
  double err = 0.0;
  if (integrate_romberg(a, b, fa, fb, n, x, t.coef, t.tens, out, err) != QuadratureStatus::ok && err > 1e-6) {
    return HeeledStatus::integral_not_converged;
  }
  return HeeledStatus::ok;
}

// Abscissa of the zero of the line through (V1, X1) and (V2, X2); fallback
// when the two values coincide.
double linear_zero(double X1, double V1, double X2, double V2, double fallback) {
  if (V2 == V1) return fallback;
  return (X1 * V2 - X2 * V1) / (V2 - V1);
}

// Hull depth of station s below the heeled surface at centreline depth L
// (heeled): the greater of the deepest point's depth d_max and the keel
// point's depth along the hull's vertical; deep_y, deep_z give that point.
double station_depth(const HullSections& hs, const UprightHull& up, const BoatAttitude& att, double L, int s,
                     double& deep_y, double& deep_z, double& d_max) {
  d_max = -up.lwl;
  deep_y = hs.point_y(1, s);
  deep_z = hs.point_z(1, s);
  for (int i = 1; i <= 151; ++i) {
    const double Di = hs.point_y(i, s) * att.sin_heel + (hs.point_z(i, s) - L) * att.cos_heel;
    if (Di > d_max) {
      d_max = Di;
      deep_y = hs.point_y(i, s);
      deep_z = hs.point_z(i, s);
    }
  }
  return std::max(d_max, (hs.keel_line_z(s) - L) * att.cos_heel);
}

// Steps 1 to 3: every station cut by the heeled surface; the wetted run
// (i_first, n_wet), the largest section, the station tables, the hull depth
// and the section at the keel station.
HeeledStatus scan_stations(const HullSections& hs, const UprightHull& up, const KeelData& keel,
                           const BoatAttitude& att, const BoatState& state, HeeledHull& hh, KeelHullGeometry& geom,
                           double& hull_depth, HeeledWork& w) {
  const int last = hs.last_station;
  hh.i_first = -1;
  hh.i_max_section = -1;
  hh.n_wet = last + 1;
  hull_depth = 0.0;
  double a_max = 0.0;
  if (last < 0) return HeeledStatus::not_measurable;
  const bool upright = att.Phi == 0.0;

  double running_max = 0.0;
  for (int s = 0; s <= last; ++s) {
    w.level(s) = state.Z_trim - state.P_trim * hs.station_x(s) / att.cos_heel;
    if (s == last && up.vertical_stem) {
      dry_out(hh, s);
      w.depth(s) = 0.0;
      if (hh.n_wet == last + 1) hh.n_wet = s;
      continue;
    }
    const double L = w.level(s);
    const SectionCut cut = cut_heeled_section(hs, att, up.half_bwl, L, s);
    if (cut.area > a_max) {
      a_max = cut.area;
      hh.i_max_section = s;
    }
    if (cut.girth <= 0.0 || cut.beam <= 0.0 || cut.area <= 0.0) {
      if (s == hh.i_first + 1) {
        hh.i_first = s;
      } else if (hh.i_first < s && hh.n_wet == last + 1) {
        hh.n_wet = s;
      }
      dry_out(hh, s);
    } else {
      hh.station_beam(s) = cut.beam;
      hh.station_girth(s) = cut.girth;
      hh.station_area(s) = cut.area;
    }

    double deep_y = 0.0;
    double deep_z = hs.keel_line_z(s);
    if (upright) {
      w.depth(s) = hs.keel_line_z(s) - L;
      running_max = std::max(running_max, w.depth(s));
      hull_depth = std::max(up.z_keel_deep - L, running_max);
    } else {
      double d_max = 0.0;
      w.depth(s) = station_depth(hs, up, att, L, s, deep_y, deep_z, d_max);
      hull_depth = std::max(hull_depth, d_max);
    }

    if (s == keel.keel_station) {
      if (keel.keel_station >= hh.n_wet || keel.keel_station <= hh.i_first) return HeeledStatus::not_measurable;
      geom.keel_hull_geom(1) = cut.y_E;
      geom.keel_hull_geom(2) = cut.y_W;
      geom.keel_hull_geom(3) = cut.z_E;
      geom.keel_hull_geom(4) = cut.z_W;
      geom.keel_hull_geom(5) = hs.point_z(1, s);
      geom.keel_hull_geom(6) = cut.area;
      geom.keel_hull_geom(9) = deep_y;
      geom.keel_hull_geom(10) = deep_z;
    }
  }

  if (hh.i_max_section == -1) return HeeledStatus::not_measurable;
  for (int s = last + 1; s <= 52; ++s) {
    dry_out(hh, s);
    w.depth(s) = 0.0;
  }
  return HeeledStatus::ok;
}

// Step 5: the forward end of the heeled waterline, x_fwd_heeled; a forward
// station of almost no area leaves the wetted run.
void find_forward_end(const HullSections& hs, double a_min, HeeledHull& hh, const HeeledWork& w) {
  const int last = hs.last_station;
  auto x = [&](int s) { return hs.station_x(s); };
  auto A = [&](int s) { return hh.station_area(s); };
  const int n = hh.n_wet;
  double xf = 0.0;
  if (A(n - 1) <= a_min) {
    hh.n_wet = n - 1;
    xf = x(n - 1);
    dry_out(hh, n - 1);
  } else {
    double V[5];
    double X[5];
    int j = 1;
    if (w.d(n) * w.d(n - 1) <= 0.0) {
      // The keel line crosses the surface: x over hull depth.
      const int k = n > last - 2 ? last + 1 : n + 3;
      for (int p = 1; p <= 5; ++p) {
        V[p - 1] = w.d(k - p);
        X[p - 1] = x(k - p);
      }
      j = n > last - 2 ? last - n + 1 : 3;
    } else {
      // The stem rises clear: x over the root of the section area.
      for (int p = 1; p <= 5; ++p) {
        V[p - 1] = std::sqrt(A(n - p));
        X[p - 1] = x(n - p);
      }
    }
    const double stem_station = x(std::min(n, last));
    // Linear zero through points j and j+1 (only when both are in the table).
    auto chord_zero = [&]() {
      return j >= 1 ? linear_zero(X[j - 1], V[j - 1], X[j], V[j], stem_station) : stem_station;
    };
    double coef[20];
    double tens[5];
    if (setup_rational_spline_ends(5, 0.0, -1.0, V, X, coef, tens) != SplineStatus::ok) {
      xf = V[0] * V[4] >= 0.0 ? stem_station : chord_zero();
    } else {
      int idx = 3;
      xf = eval_rational_spline(5, V, coef, tens, 0.0, idx);
      if (n <= last && (xf < x(n - 1) || xf > x(n))) xf = chord_zero();
    }
    // Wet up to the bow station: the keel line is still under water there,
    // so the end lies forward of it.  The spline's backward extrapolation
    // (or its fallback) may put it at or aft of that station, which would
    // then drop the wet bow section; the straight line through the two
    // forward stations' depths continues the keel line instead.
    if (n > last && !(xf > x(last))) {
      const double x_line = linear_zero(X[0], V[0], X[1], V[1], x(last));
      if (x_line > x(last)) xf = x_line;
    }
  }
  xf = n <= last ? std::min(xf, x(n)) : std::min(xf, 2.0 * x(n - 1) - x(n - 2));
  if (x(hh.n_wet - 1) >= xf) {
    hh.n_wet -= 1;
    xf = x(hh.n_wet);
    dry_out(hh, hh.n_wet);
  }
  hh.x_fwd_heeled = xf;
}

// Step 6: the aft end of the heeled waterline, x_aft_heeled, and the
// waterline length.
void find_aft_end(const HullSections& hs, const BoatAttitude& att, double a_min, HeeledHull& hh) {
  auto x = [&](int s) { return hs.station_x(s); };
  auto A = [&](int s) { return hh.station_area(s); };
  const int i = hh.i_first;
  double xa = 0.0;
  if (A(i + 1) <= a_min) {
    hh.i_first = i + 1;
    xa = x(i + 1);
    dry_out(hh, i + 1);
  } else if (i < 0) {
    hh.i_first = 0;
    xa = x(0);
  } else if (i <= 20 && att.Phi != 0.0) {
    double V[5];
    double X[5];
    for (int p = 1; p <= 5; ++p) {
      V[p - 1] = std::pow(A(i + p), 0.67);
      X[p - 1] = x(i + p);
    }
    double coef[20];
    double tens[5];
    if (setup_rational_spline_ends(5, -1.0, -1.0, V, X, coef, tens) != SplineStatus::ok) {
      xa = V[0] * V[4] < 0.0 ? linear_zero(X[0], V[0], X[1], V[1], x(i)) : x(i);
    } else {
      int idx = 3;
      xa = eval_rational_spline(5, V, coef, tens, 0.0, idx);
      if (xa < x(i) || xa > x(i + 1)) xa = linear_zero(X[0], V[0], X[1], V[1], x(i));
    }
  } else {
    xa = 0.5 * (x(i) + x(i + 1));
  }
  hh.x_aft_heeled = std::max(xa, x(hh.i_first));
  hh.lwl_heeled = hh.x_fwd_heeled - hh.x_aft_heeled;
}

// Step 8: hull depth and waterline breadth dx behind the forward end, from
// the six foremost wetted stations and the end; the nearest station's
// values when a spline cannot be made.
void measure_bow(const HullSections& hs, double dx, HeeledHull& hh, const HeeledWork& w) {
  const int n = hh.n_wet;
  const double xq = hh.x_fwd_heeled - dx;
  double X[7];
  double Dv[7];
  double Bv[7];
  for (int p = 0; p < 6; ++p) {
    X[p] = hs.station_x(n - 6 + p);
    Dv[p] = w.d(n - 6 + p);
    Bv[p] = hh.station_beam(n - 6 + p);
  }
  X[6] = hh.x_fwd_heeled;
  Dv[6] = 0.0;
  Bv[6] = 0.0;
  int nearest = 0;
  for (int p = 1; p < 6; ++p) {
    if (std::fabs(X[p] - xq) < std::fabs(X[nearest] - xq)) nearest = p;
  }
  double coef[28];
  double tens[7];
  int idx = 2;
  hh.bow_depth_near = setup_rational_spline_ends(7, -1.0, -1.0, X, Dv, coef, tens) == SplineStatus::ok
                          ? eval_rational_spline(7, X, coef, tens, xq, idx)
                          : Dv[nearest];
  idx = 2;
  hh.bow_beam_near = setup_rational_spline_ends(7, -1.0, 0.0, X, Bv, coef, tens) == SplineStatus::ok
                         ? eval_rational_spline(7, X, coef, tens, xq, idx)
                         : Bv[nearest];
}

// Steps 9 and 10: the longitudinal tables (station 0's values at the aft
// end, zero at the forward end), their splines, and the volume, waterplane,
// their first moments and the righting-moment volume.
HeeledStatus integrate_tables(const HullSections& hs, const UprightHull& up, const BoatAttitude& att,
                              HeeledHull& hh, HeeledWork& w) {
  integrate_heeled_stations(hs, att, up.half_bwl, up.vertical_stem, hh.i_first, w.level, w.moment);
  auto x = [&](int s) { return hs.station_x(s); };
  auto A = [&](int s) { return hh.station_area(s); };
  const int N = w.N;
  w.X[0] = hh.x_aft_heeled;
  w.area.y[0] = A(0);
  w.breadth.y[0] = hh.station_beam(0);
  w.area_mom.y[0] = A(0) * x(0);
  w.breadth_mom.y[0] = hh.station_beam(0) * x(0);
  w.trans_mom.y[0] = w.moment(0);
  w.hdepth.y[0] = hh.x_aft_heeled == x(0) ? w.depth(0) : 0.0;
  for (int p = 1; p < N - 1; ++p) {
    const int s = hh.i_first + p;
    w.X[p] = x(s);
    w.area.y[p] = A(s);
    w.breadth.y[p] = hh.station_beam(s);
    w.area_mom.y[p] = A(s) * x(s);
    w.breadth_mom.y[p] = hh.station_beam(s) * x(s);
    w.trans_mom.y[p] = w.moment(s);
    w.hdepth.y[p] = w.depth(s);
  }
  w.X[N - 1] = hh.x_fwd_heeled;
  for (SplineTable* t : {&w.area, &w.breadth, &w.area_mom, &w.breadth_mom, &w.trans_mom, &w.hdepth}) {
    t->y[N - 1] = 0.0;
    const SplineStatus ss = setup_rational_spline_ends(N, -1.0, -1.0, w.X, t->y, t->coef, t->tens);
    if (ss != SplineStatus::ok) return from_spline(ss);
  }
  const double xa = hh.x_aft_heeled;
  const double xf = hh.x_fwd_heeled;
  HeeledStatus st = HeeledStatus::ok;
  if ((st = integrate(N, w.X, w.area, xa, xf, w.area.y[0], 0.0, hh.volume_heeled)) != HeeledStatus::ok) return st;
  if ((st = integrate(N, w.X, w.breadth, xa, xf, w.breadth.y[0], 0.0, hh.aw_heeled)) != HeeledStatus::ok) return st;
  if ((st = integrate(N, w.X, w.area_mom, xa, xf, w.area_mom.y[0], 0.0, w.M_A)) != HeeledStatus::ok) return st;
  if ((st = integrate(N, w.X, w.breadth_mom, xa, xf, w.breadth_mom.y[0], 0.0, w.M_B)) != HeeledStatus::ok) {
    return st;
  }
  return integrate(N, w.X, w.trans_mom, xa, xf, w.trans_mom.y[0], 0.0, hh.rm_volume);
}

// Step 11: the peak of the section-area curve on at most seven points around
// the largest station, the breadth and the hull depth there, the lateral
// area and the entrance depth ratio.
HeeledStatus measure_largest_section(const HullSections& hs, const PhysicalConstants& pc, HeeledHull& hh,
                                     const HeeledWork& w) {
  const int N = w.N;
  const int j = hh.i_max_section - hh.i_first + 1;
  const int lo = std::max(1, j - 3);
  const int hi = std::min(N, j + 3);
  const int wn = hi - lo + 1;
  SplineTable win;
  const double* wx = w.X + (lo - 1);
  SplineStatus ss = setup_rational_spline(wn, wx, w.area.y + (lo - 1), win.coef, win.tens);
  if (ss != SplineStatus::ok) return from_spline(ss);
  double xr = 0.0;
  double yr = 0.0;
  if (find_spline_extremum_heeled(wn, wx, win.coef, win.tens, xr, yr, 1e-5, pc.eps) == SearchStatus::ok) {
    hh.x_max_section = xr;
    hh.ax_heeled = yr;
  } else {
    hh.ax_heeled = hh.station_area(hh.i_max_section);
    hh.x_max_section = hs.station_x(hh.i_max_section);
  }
  ss = setup_rational_spline(wn, wx, w.breadth.y + (lo - 1), win.coef, win.tens);
  if (ss != SplineStatus::ok) return from_spline(ss);
  int idx = wn / 2;
  hh.bwl_heeled = eval_rational_spline(wn, wx, win.coef, win.tens, hh.x_max_section, idx);
  idx = N / 2;
  hh.tc_heeled = eval_rational_spline(N, w.X, w.hdepth.coef, w.hdepth.tens, hh.x_max_section, idx);
  const double xa = hh.x_aft_heeled;
  const double xf = hh.x_fwd_heeled;
  const HeeledStatus st = integrate(N, w.X, w.hdepth, xa, xf, w.hdepth.y[0], 0.0, hh.lateral_area);
  if (st != HeeledStatus::ok) return st;
  idx = N - 2;
  const double bow_reach = 0.07 * hh.lwl_heeled;
  const double bow_depth = eval_rational_spline(N, w.X, w.hdepth.coef, w.hdepth.tens, xf - bow_reach, idx);
  hh.entrance_ratio = bow_reach > 0.0 ? bow_depth / bow_reach : 0.0;
  return HeeledStatus::ok;
}

// Step 12: run and entrance, the form coefficients and the centres of
// buoyancy and flotation.  A form without length, draught, run or entrance
// cannot be measured.
HeeledStatus form_coefficients(const HullSections& hs, const UprightHull& up, HeeledHull& hh,
                               const HeeledWork& w) {
  const int N = w.N;
  const double xa = hh.x_aft_heeled;
  const double xf = hh.x_fwd_heeled;
  HeeledStatus st = HeeledStatus::ok;
  if ((st = integrate(N, w.X, w.area, xa, hh.x_max_section, w.area.y[0], hh.ax_heeled, hh.run_volume)) !=
      HeeledStatus::ok) {
    return st;
  }
  if ((st = integrate(N, w.X, w.breadth, xa, hh.x_max_section, w.breadth.y[0], hh.bwl_heeled, hh.run_wp_area)) !=
      HeeledStatus::ok) {
    return st;
  }
  const double beam_cm = hh.bwl_heeled <= 0.0 ? 2.0 * hs.point_y(151, hh.i_max_section) : hh.bwl_heeled;
  hh.run_length = hh.x_max_section - xa;
  hh.entrance_length = xf - hh.x_max_section;
  hh.entrance_volume = hh.volume_heeled - hh.run_volume;
  hh.entrance_wp_area = hh.aw_heeled - hh.run_wp_area;
  // Every ratio below needs a real length, draught, run and entrance.
  if (!(hh.lwl_heeled > 0.0 && hh.volume_heeled > 0.0 && hh.ax_heeled > 0.0 && beam_cm > 0.0 &&
        hh.bwl_heeled > 0.0 && hh.tc_heeled > 0.0 && hh.run_length > 0.0 && hh.entrance_length > 0.0 &&
        hh.run_volume > 0.0 && hh.run_wp_area > 0.0 && hh.entrance_wp_area > 0.0)) {
    return not_measurable(up, hh);
  }
  hh.cm = hh.ax_heeled / (beam_cm * hh.tc_heeled);
  hh.lcb_heeled = w.M_A / hh.volume_heeled;
  hh.lcb_fraction = (xf - hh.lcb_heeled) / hh.lwl_heeled;
  if (hh.aw_heeled <= 0.0) {
    hh.lcf_heeled = 0.0;
    hh.lcf_fraction = 0.0;
  } else {
    hh.lcf_heeled = w.M_B / hh.aw_heeled;
    hh.lcf_fraction = (xf - hh.lcf_heeled) / hh.lwl_heeled;
  }
  hh.bwl_tc_heeled = hh.bwl_heeled / hh.tc_heeled;
  hh.bwl_entrance_ratio = hh.bwl_heeled / hh.entrance_length;
  hh.cp_run = hh.run_volume / (hh.ax_heeled * hh.run_length);
  hh.tc_entrance_ratio = hh.tc_heeled / hh.entrance_length;
  hh.run_slenderness = hh.run_length / std::cbrt(hh.run_volume);
  hh.entrance_wp_slenderness = std::sqrt(hh.entrance_wp_area) / hh.entrance_length;
  hh.cwp_entrance = hh.entrance_wp_area / (hh.bwl_heeled * hh.entrance_length);
  hh.run_wp_slenderness = std::sqrt(hh.run_wp_area) / hh.run_length;
  hh.cwp_run = hh.run_wp_area / (hh.bwl_heeled * hh.run_length);
  hh.cvp_entrance = hh.entrance_volume / (hh.entrance_wp_area * hh.tc_heeled);
  hh.ax_entrance_slenderness = std::sqrt(hh.ax_heeled) / hh.entrance_length;
  return HeeledStatus::ok;
}

// Step 13: slope of the hull-depth curve at the aft waterline end and the
// transom terms.
void measure_stern(const HullSections& hs, HeeledHull& hh, const HeeledWork& w) {
  auto x = [&](int s) { return hs.station_x(s); };
  const double xa = hh.x_aft_heeled;
  hh.aft_depth_secant = (w.depth(1) - w.depth(0)) / (x(1) - x(0));
  hh.aft_depth_slope = hh.aft_depth_secant;
  if (xa >= x(0) + 0.01 * hh.lwl_heeled) {
    // Overhanging stern: slope of the depth curve over the last tenth.
    const int n = hh.n_wet;
    SplineTable aft;
    if (setup_rational_spline(n, hs.station_x.data(), w.depth.data(), aft.coef, aft.tens) == SplineStatus::ok) {
      const double xe = std::max(xa - 0.1 * hh.lwl_heeled, x(0));
      int idx = 2;
      hh.aft_depth_slope = -eval_rational_spline(n, hs.station_x.data(), aft.coef, aft.tens, xe, idx) / (xa - xe);
    }
  }
  hh.transom_length = hh.station_area(0) <= 0.0 ? xa - x(0) : 0.0;
  const double transom_ratio = hh.transom_length / hh.lwl_heeled;
  hh.transom_decay = 1.0 / std::exp(20.0 * transom_ratio);
  hh.transom_slope_term = transom_ratio * hh.aft_depth_slope;
  hh.transom_factor = 1.0 + transom_ratio;
}

// Step 14: the angle at which the heeled waterline meets the flow over the
// entrance, from the middle of the immersed chord of the largest section.
void measure_flow_angle(const HullSections& hs, const BoatAttitude& att, const BoatState& state, HeeledHull& hh,
                        const HeeledWork& w) {
  if (att.Phi == 0.0) {
    hh.heeled_flow_angle = 0.0;
    return;
  }
  const int s = hh.i_max_section;
  const double L = w.level(s);
  auto y_at = [&](int seg, double frac) {
    return hs.point_y(seg + 1, s) + frac * (hs.point_y(seg + 2, s) - hs.point_y(seg + 1, s));
  };
  double y1 = 0.0;
  double y2 = 0.0;
  if (L < hs.point_z(1, s)) {
    const ContourCut wc = find_waterline_cut(hs, L, att.tan_heel, s);
    const ContourCut ec = find_waterline_cut(hs, L, -att.tan_heel, s);
    y1 = -y_at(wc.seg, wc.frac);
    y2 = y_at(ec.seg, ec.frac);
  } else {
    const WaterlineCrossings c = find_waterline_crossings(hs, att.tan_heel, L, s);
    if (c.seg_in != kNoCrossing) {
      y1 = y_at(c.seg_in, c.frac_in);
      y2 = c.seg_out != kNoCrossing ? y_at(c.seg_out, c.frac_out) : (L - hs.point_z(151, s)) / att.tan_heel;
    }
  }
  hh.heeled_flow_angle =
      ((y1 + y2) / 2.0 / att.cos_heel - state.P_trim * att.sin_heel * hh.entrance_length) / hh.entrance_length;
}

// Step 15: the keel under the heeled hull.
void place_keel(const UprightHull& up, const KeelData& keel, const BoatAttitude& att, const BoatState& state,
                const HeeledHull& hh, KeelState& keel_state) {
  const double te_depth = (keel.keel_z_te - state.Z_trim) + state.P_trim * keel.keel_x_te / att.cos_heel;
  keel_state.keel_span = keel.keel_span_geom + std::min(te_depth, 0.0);
  keel_state.keel_z_top = (up.z_keel_deep - state.Z_trim) + state.P_trim * keel.keel_x_mid / att.cos_heel;
  keel_state.keel_chord_ratio = keel.keel_chord(1) / hh.lwl_heeled;
}

}  // namespace

HeeledStatus compute_heeled_hydrostatics(const HullSections& hs, const UprightHull& up, const KeelData& keel,
                                         const BoatAttitude& att, const BoatState& state,
                                         const PhysicalConstants& pc, double dx, HeeledHull& hh,
                                         KeelState& keel_state, KeelHullGeometry& geom, double& hull_depth) {
  HeeledWork w;
  if (scan_stations(hs, up, keel, att, state, hh, geom, hull_depth, w) != HeeledStatus::ok) {
    return not_measurable(up, hh);
  }
  // 4. A wetted run that reaches the middle of the hull.
  if (hh.n_wet < 20 || hh.i_first > 20) return not_measurable(up, hh);
  const double a_min = 1e-6 * up.bwl * up.tc;
  find_forward_end(hs, a_min, hh, w);
  find_aft_end(hs, att, a_min, hh);

  // 7. Enough longitudinal points?
  w.N = hh.n_wet - hh.i_first + 1;
  if (w.N <= up.station_stride || w.N > kMaxPoints || w.N < 4) return not_measurable(up, hh);
  if (hh.i_max_section == hh.n_wet) hh.i_max_section = hh.n_wet - 1;
  if (hh.i_max_section == hh.i_first) hh.i_max_section = hh.i_first + 1;

  if (dx != 0.0) measure_bow(hs, dx, hh, w);
  HeeledStatus st = HeeledStatus::ok;
  if ((st = integrate_tables(hs, up, att, hh, w)) != HeeledStatus::ok) return st;
  if ((st = measure_largest_section(hs, pc, hh, w)) != HeeledStatus::ok) return st;
  if ((st = form_coefficients(hs, up, hh, w)) != HeeledStatus::ok) return st;
  measure_stern(hs, hh, w);
  measure_flow_angle(hs, att, state, hh, w);
  place_keel(up, keel, att, state, hh, keel_state);
  return HeeledStatus::ok;
}

void copy_heeled_hydrostatics(const HeeledHull& hh, const KeelState& keel_state, const KeelHullGeometry& geom,
                              double hull_depth, HeeledHull& to, KeelState& keel_state_to, KeelHullGeometry& geom_to,
                              double& hull_depth_to) {
  // Stations, wetted run and waterline ends.
  to.station_beam = hh.station_beam;
  to.station_girth = hh.station_girth;
  to.station_area = hh.station_area;
  to.n_wet = hh.n_wet;
  to.i_first = hh.i_first;
  to.i_max_section = hh.i_max_section;
  to.x_fwd_heeled = hh.x_fwd_heeled;
  to.x_aft_heeled = hh.x_aft_heeled;
  to.lwl_heeled = hh.lwl_heeled;
  to.bow_depth_near = hh.bow_depth_near;
  to.bow_beam_near = hh.bow_beam_near;
  // Integrals and the largest section.
  to.volume_heeled = hh.volume_heeled;
  to.aw_heeled = hh.aw_heeled;
  to.rm_volume = hh.rm_volume;
  to.x_max_section = hh.x_max_section;
  to.ax_heeled = hh.ax_heeled;
  to.bwl_heeled = hh.bwl_heeled;
  to.tc_heeled = hh.tc_heeled;
  to.lateral_area = hh.lateral_area;
  to.entrance_ratio = hh.entrance_ratio;
  // Run, entrance and form coefficients.
  to.run_volume = hh.run_volume;
  to.run_wp_area = hh.run_wp_area;
  to.run_length = hh.run_length;
  to.entrance_length = hh.entrance_length;
  to.entrance_volume = hh.entrance_volume;
  to.entrance_wp_area = hh.entrance_wp_area;
  to.cm = hh.cm;
  to.lcb_heeled = hh.lcb_heeled;
  to.lcb_fraction = hh.lcb_fraction;
  to.lcf_heeled = hh.lcf_heeled;
  to.lcf_fraction = hh.lcf_fraction;
  to.bwl_tc_heeled = hh.bwl_tc_heeled;
  to.bwl_entrance_ratio = hh.bwl_entrance_ratio;
  to.cp_run = hh.cp_run;
  to.tc_entrance_ratio = hh.tc_entrance_ratio;
  to.run_slenderness = hh.run_slenderness;
  to.entrance_wp_slenderness = hh.entrance_wp_slenderness;
  to.cwp_entrance = hh.cwp_entrance;
  to.run_wp_slenderness = hh.run_wp_slenderness;
  to.cwp_run = hh.cwp_run;
  to.cvp_entrance = hh.cvp_entrance;
  to.ax_entrance_slenderness = hh.ax_entrance_slenderness;
  // Stern, transom and the flow angle.
  to.aft_depth_secant = hh.aft_depth_secant;
  to.aft_depth_slope = hh.aft_depth_slope;
  to.transom_length = hh.transom_length;
  to.transom_decay = hh.transom_decay;
  to.transom_slope_term = hh.transom_slope_term;
  to.transom_factor = hh.transom_factor;
  to.heeled_flow_angle = hh.heeled_flow_angle;
  // The section at the keel station and the keel under the hull.
  for (int i : {1, 2, 3, 4, 5, 6, 9, 10}) geom_to.keel_hull_geom(i) = geom.keel_hull_geom(i);
  keel_state_to.keel_span = keel_state.keel_span;
  keel_state_to.keel_z_top = keel_state.keel_z_top;
  keel_state_to.keel_chord_ratio = keel_state.keel_chord_ratio;
  hull_depth_to = hull_depth;
}

}  // namespace brevanto
