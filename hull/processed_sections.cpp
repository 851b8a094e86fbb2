#include "hull/processed_sections.hpp"

#include <cmath>
#include <string>

#include "hull/volume_matching.hpp"
#include "numerics/brent.hpp"
#include "numerics/rational_spline.hpp"
#include "textio/fixed_field.hpp"
#include "textio/free_form.hpp"

namespace brevanto {

namespace {

using textio::kConsoleOutput;
constexpr int kPoints = 151;

// Working copy of one offsets station, up to 400 points, 1-based.
using StationTable = RangeArray<double, 1, kMaxOffsetPoints>;

// A spline through n consecutive points of a station table, starting at
// point `first`, over the abscissa table `t`.
struct PieceSpline {
  int n = 0;
  const double* x = nullptr;
  RangeArray<double, 1, 4 * kMaxOffsetPoints> coef{};
  RangeArray<double, 1, kMaxOffsetPoints> tens{};

  HullBuildStatus setup(const StationTable& t, const StationTable& v, int first, int count) {
    n = count;
    x = &t[first];
    const SplineStatus s = setup_rational_spline(n, x, &v[first], coef.data(), tens.data());
    return s == SplineStatus::ok ? HullBuildStatus::ok
           : s == SplineStatus::abscissae_not_increasing ? HullBuildStatus::spline_or_bracket
                                                          : HullBuildStatus::search_limit;
  }
  double value(double q, int& idx) const { return eval_rational_spline(n, x, coef.data(), tens.data(), q, idx); }
  double slope(double q, int& idx) const {
    double y = 0.0;
    double dy = 0.0;
    eval_rational_spline_slope(n, x, coef.data(), tens.data(), q, y, dy, idx);
    return dy;
  }
};

// Keel point on the centreline: continue the section's slope dz/dR from its
// first point down to R = 0, unless that would rise above point 2; then the
// straight line through points 1 and 2 is continued to the centreline.  The
// offsets keep the completed point.
HullBuildStatus add_keel_point(HullOffsets& o, int m, StationTable& y, StationTable& z, StationTable& r) {
  if (r[1] == 0.0) return HullBuildStatus::ok;
  PieceSpline sz;
  const HullBuildStatus st = sz.setup(r, z, 1, 8);
  if (st != HullBuildStatus::ok) return st;
  int idx = 1;
  const double z0 = z[1] - r[1] * sz.slope(r[1], idx);
  if (z[2] > z0) {
    z[1] = z0;
  } else if (y[2] != y[1]) {
    z[1] = z[1] - (z[2] - z[1]) / (y[2] - y[1]) * y[1];
  }  // a vertical first segment: the keel point is taken straight inboard
  y[1] = 0.0;
  r[1] = 0.0;
  o.offset_y(1, m) = y[1];
  o.offset_z(1, m) = z[1];
  o.offset_r(1, m) = 0.0;
  return HullBuildStatus::ok;
}

// Extension to the highest offsets level along the last points: a station
// that ends lower gets a top point (replacing its last one when it already
// has 151); the offsets keep it.
HullBuildStatus extend_to_top(HullOffsets& o, int m, OffsetPointCounts& counts, int& n, StationTable& y,
                              StationTable& z, StationTable& r, bool& extended) {
  extended = false;
  if (!(z[n] < o.offset_z_max)) return HullBuildStatus::ok;
  PieceSpline sy, sz;
  const int first = n - 7;
  HullBuildStatus st = HullBuildStatus::ok;
  if ((st = sy.setup(r, y, first, 8)) != HullBuildStatus::ok) return st;
  if ((st = sz.setup(r, z, first, 8)) != HullBuildStatus::ok) return st;
  int iy = 8;
  int iz = 8;
  const double dy = sy.slope(r[n], iy);
  const double dz = sz.slope(r[n], iz);
  const double rise = o.offset_z_max - z[n];
  const double y_top = dz != 0.0 ? y[n] + rise * dy / dz : y[n];
  const double z_top = o.offset_z_max;
  const double r_top = std::sqrt((z_top - z[1]) * (z_top - z[1]) + y_top * y_top);
  if (n < kPoints) ++n;
  y[n] = y_top;
  z[n] = z_top;
  r[n] = r_top;
  o.offset_y(n, m) = y_top;
  o.offset_z(n, m) = z_top;
  o.offset_r(n, m) = r_top;
  counts[m] = n;
  extended = true;
  return HullBuildStatus::ok;
}

// Resampling of the n points of station row k at equal girth into 151
// points; the bow station (`bow`) is kept from bulging inside the straight
// lines between its input points; the two points below the top come from the
// last eight input points only.  Depths are negated.
HullBuildStatus resample_station(const StationTable& y, const StationTable& z, int n, bool bow, int k,
                                 HullSections& hs) {
  PieceSpline sy, sz;
  StationTable s;
  s[1] = 0.0;
  for (int j = 2; j <= n; ++j) {
    const double dz = z[j] - z[j - 1];
    const double dy = y[j] - y[j - 1];
    s[j] = s[j - 1] + std::sqrt(dz * dz + dy * dy);
  }
  const double girth = s[n];
  HullBuildStatus st = HullBuildStatus::ok;
  if ((st = sy.setup(s, y, 1, n)) != HullBuildStatus::ok) return st;
  if ((st = sz.setup(s, z, 1, n)) != HullBuildStatus::ok) return st;
  hs.point_y(1, k) = y[1];
  hs.point_z(1, k) = z[1];
  int iy = 1;
  int iz = 1;
  for (int i = 2; i <= kPoints - 1; ++i) {
    const double si = (i - 1) * girth / 150.0;
    hs.point_y(i, k) = sy.value(si, iy);
    hs.point_z(i, k) = sz.value(si, iz);
  }
  hs.point_y(kPoints, k) = y[n];
  hs.point_z(kPoints, k) = z[n];

  // The bow section often narrows to a stem: keep the spline from bulging
  // inside the straight lines between the input points, and off negative.
  if (bow) {
    int il = 1;
    for (int i = 2; i <= kPoints - 1; ++i) {
      const double si = (i - 1) * girth / 150.0;
      double lin = eval_linear_interpolant(n, &s[1], &y[1], si, il);
      if (lin < 0.0) lin = 0.0;
      if (hs.point_y(i, k) < lin) hs.point_y(i, k) = lin;
    }
  }

  // The two points below the top from the last eight input points only.
  if ((st = sy.setup(s, y, n - 7, 8)) != HullBuildStatus::ok) return st;
  if ((st = sz.setup(s, z, n - 7, 8)) != HullBuildStatus::ok) return st;
  iy = 1;
  iz = 1;
  for (int i = 149; i <= 150; ++i) {
    const double si = (i - 1) * girth / 150.0;
    hs.point_y(i, k) = sy.value(si, iy);
    hs.point_z(i, k) = sz.value(si, iz);
  }
  for (int i = 1; i <= kPoints; ++i) hs.point_z(i, k) = -hs.point_z(i, k);
  return HullBuildStatus::ok;
}

// Prints the station's name and what failed there, as one console line.
void say_station_fault(textio::Units& units, const HullOffsets& o, bool xaxis, int m, const std::string& what) {
  textio::write_list(units, kConsoleOutput, describe_offsets_station(o, xaxis, m) + ": " + what);
}

// Completes offsets station m (row m-1) at keel and top and resamples it to
// 151 points at equal girth into HullSections (heights negated, unscaled).
// A failure prints one line naming the station and the part that failed.
HullBuildStatus process_station(textio::Units& units, HullOffsets& o, HullSections& hs, int m, int nsta,
                                OffsetPointCounts& counts, bool xaxis) {
  int n = counts[m];
  if (n < 8) {
    textio::write_list(units, kConsoleOutput, "at least 8 points per section required");
    say_station_fault(units, o, xaxis, m,
                      n == 0 ? std::string("it has no points")
                             : "it has " + std::to_string(n) + (n == 1 ? " point" : " points"));
    return HullBuildStatus::too_few_points;
  }
  StationTable y, z, r;
  for (int p = 1; p <= n; ++p) {
    y[p] = o.offset_y(p, m);
    z[p] = o.offset_z(p, m);
    r[p] = o.offset_r(p, m);
  }
  HullBuildStatus st = add_keel_point(o, m, y, z, r);
  if (st != HullBuildStatus::ok) {
    say_station_fault(units, o, xaxis, m, "no spline fits its points at the keel");
    return st;
  }
  bool extended = false;
  if ((st = extend_to_top(o, m, counts, n, y, z, r, extended)) != HullBuildStatus::ok) {
    say_station_fault(units, o, xaxis, m, "no spline fits its points at the top");
    return st;
  }

  const int k = m - 1;
  hs.station_x[k] = o.offset_station_x[m];
  if (n == kPoints && !extended) {
    for (int i = 1; i <= kPoints; ++i) {
      hs.point_y(i, k) = y[i];
      hs.point_z(i, k) = -z[i];
    }
    return HullBuildStatus::ok;
  }
  if ((st = resample_station(y, z, n, m == nsta, k, hs)) != HullBuildStatus::ok) {
    say_station_fault(units, o, xaxis, m, "no spline fits its contour");
  }
  return st;
}

// Moves the top point of every station to depth -htack, its half-breadth from
// the parabola y(z) through the three top points.
void extend_to_htack(HullSections& hs, double htack) {
  const double zn = -htack;
  for (int k = 0; k <= hs.last_station; ++k) {
    const double z1 = hs.point_z(151, k), y1 = hs.point_y(151, k);
    const double z2 = hs.point_z(150, k), y2 = hs.point_y(150, k);
    const double z3 = hs.point_z(149, k), y3 = hs.point_y(149, k);
    const double a = ((y1 - y3) * (z1 - z2) - (y1 - y2) * (z1 - z3)) /
                     ((z1 - z2) * (z1 * z1 - z3 * z3) - (z1 * z1 - z2 * z2) * (z1 - z3));
    const double b = ((y1 - y3) - a * (z1 * z1 - z3 * z3)) / (z1 - z3);
    hs.point_y(151, k) = y1 + a * (zn * zn - z1 * z1) + b * (zn - z1);
    hs.point_z(151, k) = zn;
  }
}

}  // namespace

double KeelLineSpline::depth_at(double xq) const {
  int idx = n / 2;
  return eval_rational_spline(n, x.data(), coef.data(), tens.data(), xq, idx);
}


namespace {

// Steps 3 to 5: the sections to metres with depths strictly decreasing up
// each section, the fill rows at the top level with no breadth, and the
// case positions to metres.
void scale_sections(const HullOffsets& o, double scale, double eps, HullSetup& hull) {
  HullSections& hs = hull.sections;
  const int last = hs.last_station;
  for (int k = 0; k <= last; ++k) {
    hs.station_x[k] *= scale;
    for (int i = 1; i <= 151; ++i) {
      hs.point_y(i, k) *= scale;
      hs.point_z(i, k) *= scale;
    }
    for (int i = 2; i <= 151; ++i) {
      if (!(hs.point_z(i, k) < hs.point_z(i - 1, k))) hs.point_z(i, k) = hs.point_z(i - 1, k) - 100.0 * eps;
    }
  }
  for (int k = last + 1; k <= 52; ++k) {
    hs.station_x[k] = 0.0;
    for (int i = 1; i <= 151; ++i) {
      hs.point_y(i, k) = 0.0;
      hs.point_z(i, k) = -o.offset_z_max * scale;
    }
  }
  hull.keel.keel_x_input *= scale;
  hull.rudder.rudder_x *= scale;
  hull.rig.x_reference *= scale;
}

// Step 6: the bow top against the tack height.  A difference of 0.04 m as
// the designer wrote it passes: the heights carry the rounding of the
// reference-plane shift and the scaling, so the limit allows a nanometre.
void check_bow_height(textio::Units& units, double htack, HullSections& hs) {
  const double h_top = -hs.point_z(151, hs.last_station);
  if (!(std::fabs(htack - h_top) > 0.04 + 1e-9)) return;
  textio::write_list(units, kConsoleOutput);
  textio::write_fixed(units, kConsoleOutput, "(A23,F7.3,A12,F7.3)", " HTACK in offset-file =", h_top, "instead of",
                      htack);
  if (h_top < htack) {
    textio::write_list(units, kConsoleOutput, "sections extrapolated to level of HTACK");
    extend_to_htack(hs, htack);
  }
  textio::write_list(units, kConsoleOutput);
}

// A keel line whose slope keeps its sign has no deepest turn: deepening all
// the way forward it does not rise towards the foremost station, else
// towards the aftmost; that end is named.
void say_keel_line_without_turn(textio::Units& units, const HullSetup& hull, const KeelLineSpline& keel_line) {
  int idx = 1;
  double z = 0.0;
  double slope = 0.0;
  eval_rational_spline_slope(keel_line.n, keel_line.x.data(), keel_line.coef.data(), keel_line.tens.data(),
                             keel_line.x[keel_line.n], z, slope, idx);
  const int end = slope > 0.0 ? hull.sections.last_station + 1 : 1;
  textio::write_list(units, kConsoleOutput,
                     "the keel line does not rise towards " +
                         describe_offsets_station(hull.offsets, hull.options.XAXIS, end));
}

// Step 7: the keel line, its spline and its deepest point.  A failure
// prints one line naming the keel line and what failed: no spline, no
// deepest turn (naming the end station it does not rise towards), the
// search's 1000 steps.
HullBuildStatus find_keel_line(textio::Units& units, HullSetup& hull, KeelLineSpline& keel_line) {
  HullSections& hs = hull.sections;
  const int last = hs.last_station;
  for (int k = 0; k <= 52; ++k) hs.keel_line_z[k] = hs.point_z(1, k);
  keel_line.n = last + 1;
  for (int k = 0; k <= last; ++k) {
    keel_line.x[k + 1] = hs.station_x[k];
    keel_line.z[k + 1] = hs.keel_line_z[k];
  }
  const SplineStatus ks = setup_rational_spline(keel_line.n, keel_line.x.data(), keel_line.z.data(),
                                                keel_line.coef.data(), keel_line.tens.data());
  if (ks != SplineStatus::ok) {
    textio::write_list(units, kConsoleOutput, "the keel line: no spline fits the keel points of the stations");
    return ks == SplineStatus::abscissae_not_increasing ? HullBuildStatus::spline_or_bracket
                                                         : HullBuildStatus::search_limit;
  }
  double x_deep = 0.0;
  double z_deep = 0.0;
  const SearchStatus ds = find_spline_extremum_offsets(keel_line.n, keel_line.x.data(), keel_line.coef.data(),
                                                       keel_line.tens.data(), x_deep, z_deep, 1e-5,
                                                       hull.constants.eps);
  if (ds == SearchStatus::not_bracketed) {
    say_keel_line_without_turn(units, hull, keel_line);
    return HullBuildStatus::spline_or_bracket;
  }
  if (ds != SearchStatus::ok) {
    textio::write_list(units, kConsoleOutput, "the keel line: its deepest turn was not found in 1000 steps");
    return HullBuildStatus::search_limit;
  }
  hull.upright.x_keel_deep = x_deep;
  hull.upright.z_keel_deep = z_deep;
  return HullBuildStatus::ok;
}

}  // namespace

HullBuildStatus build_hull_sections(textio::Units& units, int nsta, OffsetPointCounts& counts, HullSetup& hull) {
  HullOffsets& o = hull.offsets;
  HullSections& hs = hull.sections;
  if (nsta < kMinHullStations) {
    textio::write_list(units, kConsoleOutput, nsta, "stations in offset-file, at least 21 required");
    return HullBuildStatus::too_few_stations;
  }

  // Step 1: heights from the reference plane.
  const double z_ref = hull.upright.z_ref;
  for (int m = 1; m <= nsta; ++m) {
    for (int p = 1; p <= counts[m]; ++p) o.offset_z(p, m) -= z_ref;
  }
  o.offset_z_max -= z_ref;
  hs.last_station = nsta - 1;

  // Step 2: each station completed and resampled.
  for (int m = 1; m <= nsta; ++m) {
    const HullBuildStatus st = process_station(units, o, hs, m, nsta, counts, hull.options.XAXIS);
    if (st != HullBuildStatus::ok) return st;
  }

  scale_sections(o, hull.options.SCALE, hull.constants.eps, hull);
  check_bow_height(units, hull.rig.HTACK, hs);
  KeelLineSpline keel_line;
  const HullBuildStatus st = find_keel_line(units, hull, keel_line);
  if (st != HullBuildStatus::ok) return st;
  return place_appendages_and_match_volume(units, hull, keel_line);
}

}  // namespace brevanto
