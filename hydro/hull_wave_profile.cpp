#include "hydro/hull_wave_profile.hpp"

#include <algorithm>
#include <cmath>

#include "hull/section_cuts.hpp"

namespace brevanto {

namespace {

// Amplitude lines of crest, trough and stern rise: each is one straight line
// in Fn up to its switch point and another (in Fn limited to 0.61) above it;
// the switch points are where the two lines meet.
double crest_coefficient(double fn, double fc) { return fn <= 0.45115 ? 0.1967 * fn + 0.007 : -0.0899 * fc + 0.1363; }
double trough_coefficient(double fn, double fc) {
  return fn <= 0.451145 ? 3.1514 * fn - 0.9079 : 0.0985 * fc + 0.4694;
}
double stern_coefficient(double fn, double fc) {
  return fn <= 0.451041 ? 0.9763 * fn - 0.1671 : 0.2369 * fc + 0.1664;
}

// Bow curve between trough and crest: a parabola with its vertex at the
// trough up to Fn 0.3, the straight line from trough to crest at Fn 0.45, a
// parabola with its vertex at the crest from Fn 0.6, blended linearly in Fn
// between.  The vertex terms are written with S/D^2 directly, so a trough or
// crest at x = 0 needs no division by its position; the blend weights are
// exactly 1 at Fn 0.45 and 0.6, so the straight line has c2 = 0.
void set_bow_curve(HullWaveElevation& e, double fn) {
  const double S = e.A1 + e.A2;
  const double D = e.x_c1 - e.x_t1;
  if (S == 0.0 || D <= 0.0) {
    e.c1 = 0.0;
    e.c2 = 0.0;
  } else {
    const double r = S / D;
    const double k = S / (D * D);
    if (fn <= 0.45) {
      const double q = -2.0 * k * e.x_t1;
      const double w = (std::max(fn, 0.3) - 0.3) / (0.45 - 0.3);
      e.c1 = q + w * (r - q);
      e.c2 = k - w * k;
    } else {
      const double q = 2.0 * k * e.x_c1;
      const double w = (std::min(fn, 0.6) - 0.45) / (0.6 - 0.45);
      e.c1 = r + w * (q - r);
      e.c2 = -w * k;
    }
  }
  e.c0 = -e.x_t1 * e.x_t1 * e.c2 - e.A2 - e.x_t1 * e.c1;
}

// Aft end of the trough: the aft (smaller) root of bow curve minus stern
// line, c2 x^2 + (c1 - m) x + (c0 - d0) = 0, taken in the form that loses
// no digits when c2 is small; the trough itself when they do not meet, when
// the trough lies forward of the stern rise's start, or when the bow curve
// is a straight line (c2 = 0).
double trough_end(const HullWaveElevation& e) {
  if (e.x_t1 > e.x_c2 || e.c2 == 0.0) return e.x_t1;
  const double a = e.c2;
  const double b = e.c1 - e.m;
  const double c = e.c0 - (e.A3 - e.m * e.x_A);
  const double disc = b * b - 4.0 * a * c;
  if (disc < 0.0) return e.x_t1;
  const double q = -0.5 * (b + std::copysign(std::sqrt(disc), b));
  const double r1 = q / a;
  return q == 0.0 ? r1 : std::min(r1, c / q);
}

// Contour values at a crossing and the minimal section that fills a hole.
struct StationCut {
  double width = 0.0, girth = 0.0, area = 0.0;
  bool dry = true;
};

// Cut of station j by the local waterline at centreline depth z_w: a station
// is dry when its keel point is at or above the surface and the heeled lee
// side does not dip in either.
StationCut cut_station(const HullSections& hs, const UprightHull& upright, const BoatAttitude& att, double z_w,
                       int j) {
  StationCut out;
  if (z_w >= hs.point_z(1, j)) {
    if (att.tan_heel == 0.0) return out;
    if (find_waterline_crossings(hs, att.tan_heel, z_w, j).seg_in == kNoCrossing) return out;
  }
  const SectionCut s = cut_heeled_section(hs, att, upright.half_bwl, z_w, j);
  out.width = s.beam;
  out.girth = s.girth;
  out.area = s.area;
  out.dry = false;
  return out;
}

void clear_station(HullWaveProfile& wp, int j) {
  wp.wave_width[j] = 0.0;
  wp.wave_girth[j] = 0.0;
  wp.wave_area[j] = 0.0;
}

// Phase 1: cut every station under the wave profile and find the dry runs
// at both ends (i_wave_aft: last station of the dry run from station 0, -1
// when station 0 is wet; i_wave_fwd: first dry station forward of the
// wetted run, last_station + 1 when there is none).
void cut_all_stations(const HullSections& hs, const UprightHull& upright, const BoatAttitude& att,
                      const BoatState& boat, const HullWaveElevation& ev, HullWaveProfile& wp) {
  const int last = hs.last_station;
  const double tiny = 1e-8 * upright.bwl * upright.tc;
  wp.i_wave_aft = -1;
  wp.i_wave_fwd = last + 1;
  for (int j = 0; j <= 52; ++j) clear_station(wp, j);
  for (int j = 0; j <= last; ++j) {
    if (j == last && upright.vertical_stem) {
      if (wp.i_wave_fwd == last + 1) wp.i_wave_fwd = last;
      continue;
    }
    const double x = hs.station_x[j];
    const double z_w = boat.Z_trim - (boat.P_trim * x + ev.elevation(x)) / att.cos_heel;
    const StationCut cut = cut_station(hs, upright, att, z_w, j);
    if (cut.dry) {
      if (j == wp.i_wave_aft + 1) {
        wp.i_wave_aft = j;
      } else if (wp.i_wave_fwd == last + 1) {
        wp.i_wave_fwd = j;
      }
      continue;
    }
    wp.wave_width[j] = cut.width;
    wp.wave_girth[j] = cut.girth;
    wp.wave_area[j] = cut.area;
    if ((cut.width <= 0.0 || cut.area <= tiny) && j > wp.i_wave_aft && j < wp.i_wave_fwd) {
      wp.wave_area[j] = tiny;
      wp.wave_width[j] = 10.0 * tiny;
      wp.wave_girth[j] = 20.0 * tiny;
    }
  }
}

double section_radius(const HullWaveProfile& wp, int k) {
  return wp.wave_girth[k] == 0.0 ? 0.0 : 2.0 * wp.wave_area[k] / wp.wave_girth[k];
}

// Phase 2: the forward end, from the keel depth below the local surface
// (bow branch of the elevation) through the zero.
void find_forward_end(const HullSections& hs, const UprightHull& upright, const BoatAttitude& att,
                      const BoatState& boat, const HullWaveElevation& ev, HullWaveProfile& wp) {
  const int last = hs.last_station;
  auto x_of = [&](int k) { return hs.station_x[k]; };
  auto depth = [&](int k) {
    return hs.keel_line_z[k] - boat.Z_trim + (boat.P_trim * x_of(k) + ev.bow_elevation(x_of(k))) / att.cos_heel;
  };
  int fwd = wp.i_wave_fwd;
  // Five stations around the end, kept inside the hull.
  const int n = std::min(5, last + 1);
  int k0 = fwd > last - 2 ? last - 4 : fwd - 2;
  k0 = std::clamp(k0, 0, std::max(0, last - 4));
  // Bracket of the linear zero: the end station and the one aft of it, or
  // the two most forward stations when the bow station itself is wet.
  const int b1 = std::min(fwd, last);
  const int b0 = std::max(b1 - 1, 0);
  const double fallback_x = x_of(b1);
  auto linear_zero = [&]() {
    const double h0 = depth(b0);
    const double h1 = depth(b1);
    if (h0 == h1) return fallback_x;
    return x_of(b0) + (x_of(b1) - x_of(b0)) * h0 / (h0 - h1);
  };
  RangeArray<double, 1, 5> h{};
  RangeArray<double, 1, 5> xs{};
  for (int i = 1; i <= n; ++i) {
    const int k = k0 + n - i;  // most forward first
    h[i] = depth(k);
    xs[i] = x_of(k);
  }
  RangeArray<double, 1, 20> coef{};
  RangeArray<double, 1, 5> tens{};
  double x_end = 0.0;
  if (setup_rational_spline_ends(n, 0.0, -1.0, h.data(), xs.data(), coef.data(), tens.data()) == SplineStatus::ok) {
    int idx = 3;
    x_end = eval_rational_spline(n, h.data(), coef.data(), tens.data(), 0.0, idx);
    if (fwd <= last && fwd >= 1 && (x_end < x_of(fwd - 1) || x_end > x_of(fwd))) x_end = linear_zero();
  } else {
    x_end = h[1] * h[n] < 0.0 ? linear_zero() : fallback_x;
  }
  x_end = fwd <= last ? std::min(x_end, x_of(fwd)) : std::min(x_end, 2.0 * x_of(last) - x_of(last - 1));
  if (fwd >= 1 && x_end <= x_of(fwd - 1)) {
    --fwd;
    x_end = x_of(fwd);
    clear_station(wp, fwd);
  }
  // Thin bow: a last wetted station very close to the end whose radius is
  // far above the line from the station behind it to the end is dropped.
  if (fwd >= 2 && x_end - x_of(fwd - 1) <= 0.003 * upright.lwl &&
      section_radius(wp, fwd - 1) >
          3.0 * section_radius(wp, fwd - 2) * (x_end - x_of(fwd - 1)) / (x_end - x_of(fwd - 2))) {
    --fwd;
    clear_station(wp, fwd);
  }
  wp.i_wave_fwd = fwd;
  wp.x_wave_fwd = x_end;
}

// Phase 3: the aft end, from the section areas (area^0.75, nearly linear in
// x where a section fills from nothing) through zero.
void find_aft_end(const HullSections& hs, const UprightHull& upright, const BoatAttitude& att,
                  HullWaveProfile& wp) {
  const int last = hs.last_station;
  auto x_of = [&](int k) { return hs.station_x[k]; };
  int s = wp.i_wave_aft;
  double x_end = 0.0;
  if (s < 0) {
    s = 0;
    x_end = x_of(0);
  } else if (s > 20 || att.Phi == 0.0 || s >= last) {
    x_end = s >= last ? x_of(s) : 0.5 * (x_of(s) + x_of(s + 1));
  } else {
    const int n = std::min(5, last - s);
    RangeArray<double, 1, 5> k{};
    RangeArray<double, 1, 5> xs{};
    for (int i = 1; i <= n; ++i) {
      k[i] = std::pow(wp.wave_area[s + i], 0.75);
      xs[i] = x_of(s + i);
    }
    RangeArray<double, 1, 20> coef{};
    RangeArray<double, 1, 5> tens{};
    if (setup_rational_spline_ends(n, -1.0, -1.0, k.data(), xs.data(), coef.data(), tens.data()) ==
        SplineStatus::ok) {
      int idx = 3;
      x_end = eval_rational_spline(n, k.data(), coef.data(), tens.data(), 0.0, idx);
      if ((x_end < x_of(s) || x_end > x_of(s + 1)) && n >= 2) {
        x_end = xs[1] - k[1] * (xs[2] - xs[1]) / (k[2] - k[1]);
      }
    } else {
      x_end = x_of(s);
    }
  }
  x_end = std::max(x_end, x_of(s));
  if (s < last && x_end >= x_of(s + 1)) {
    ++s;
    x_end = x_of(s);
    clear_station(wp, s);
  }
  // Thin stern: a first wetted station very close to the end where the
  // width curve bends the other way than further forward is dropped.  The
  // slopes are compared by their difference: a parallel-sided run has g2 = 0.
  if (s + 3 <= last && x_of(s + 1) - x_end <= 0.003 * upright.lwl) {
    const auto& w = wp.wave_width;
    const double g1 = (w[s + 1] - w[s]) / (x_of(s + 1) - x_end);
    const double g2 = (w[s + 2] - w[s + 1]) / (x_of(s + 2) - x_of(s + 1));
    const double g3 = (w[s + 3] - w[s + 2]) / (x_of(s + 3) - x_of(s + 2));
    const double k1 = 2.0 * (g2 - g1) / (x_of(s + 2) - x_end);
    const double k2 = 2.0 * (g3 - g2) / (x_of(s + 3) - x_of(s + 1));
    if (std::fabs(g1 - g2) > 0.5 * std::fabs(g2) && k1 * k2 < 0.0) {
      ++s;
      clear_station(wp, s);
    }
  }
  wp.i_wave_aft = s;
  wp.x_wave_aft = x_end;
}

}  // namespace

HullWaveElevation make_hull_wave_elevation(double fn, double p, double L, double x_fwd, double x_aft) {
  HullWaveElevation e;
  const double fc = std::min(fn, 0.61);
  e.A1 = std::max(0.0, 0.2 * L * crest_coefficient(fn, fc) * std::pow(p, 0.35));
  e.A2 = std::max(0.0, 0.5 * L * trough_coefficient(fn, fc) * std::pow(p, 1.38));
  e.A3 = std::max(0.0, L * stern_coefficient(fn, fc) * std::pow(p, 1.07));
  e.x_c1 = x_fwd - 0.22 * L * fc;
  e.x_m = 0.5 * (x_fwd + e.x_c1);
  e.x_t1 = std::min(x_fwd - (3.3452 * fc - 0.3725) * L * std::pow(p, 0.28), e.x_c1 - e.A1);
  e.x_c2 = x_fwd - std::min((2.7377 * fc - 2.5087) * fc + 1.2538, 0.8) * L;
  e.x_A = x_aft;
  set_bow_curve(e, fn);
  e.m = (e.A2 + e.A3) / (x_aft - e.x_c2);
  e.x_t2 = trough_end(e);
  return e;
}

double HullWaveElevation::bow_elevation(double x) const {
  if (x < x_c1) return (c2 * x + c1) * x + c0;
  if (x < x_m) return A1;
  return A1 - 0.2 * (x - x_m);
}

double HullWaveElevation::elevation(double x) const {
  if (x > x_t1 && x > x_t2) return bow_elevation(x);
  if (x <= x_c2) return A3 + m * (x - x_A);
  return -A2;
}

WaveProfileStatus compute_hull_wave_profile(double p, const HullSections& hs, const UprightHull& upright,
                                            const BoatAttitude& att, const BoatState& boat, const HeeledHull& hh,
                                            HullWaveProfile& wp) {
  const HullWaveElevation ev =
      make_hull_wave_elevation(boat.froude_number, p, hh.lwl_heeled, hh.x_fwd_heeled, hh.x_aft_heeled);
  cut_all_stations(hs, upright, att, boat, ev, wp);
  find_forward_end(hs, upright, att, boat, ev, wp);
  if (wp.x_wave_fwd <= hh.x_max_section) return WaveProfileStatus::bow_end_not_forward;
  find_aft_end(hs, upright, att, wp);
  if (wp.x_wave_aft >= hh.x_max_section) return WaveProfileStatus::stern_end_not_aft;
  wp.n_wave_points = wp.i_wave_fwd - wp.i_wave_aft + 1;
  return WaveProfileStatus::ok;
}

SplineStatus prepare_station_spline(const HullSections& hs, const HullWaveProfile& wp, StationArcX& x_work,
                                    StationArcCoef& coef, StationArcTension& tension, HeeledHull& hh) {
  const int e = wp.i_wave_fwd;
  const int s = wp.i_wave_aft;
  auto& arc = hh.meridian_length;
  for (int j = e + 1; j <= 53; ++j) {
    x_work[j] = j <= 52 ? hs.station_x[j] : 0.0;
    arc[j] = 0.0;
  }
  // Abscissae of the wetted run, the two ends at the ends of the wetted length.
  for (int j = s; j < e; ++j) x_work[j] = hs.station_x[j];
  x_work[s] = wp.x_wave_aft;
  x_work[e] = wp.x_wave_fwd;
  arc[e] = 0.0;
  auto radius = [&](int j) { return j == e ? 0.0 : section_radius(wp, j); };
  for (int m = e; m >= s + 1; --m) {
    const double dr = radius(m) - radius(m - 1);
    const double dx = x_work[m] - x_work[m - 1];
    arc[m - 1] = arc[m] + std::sqrt(dr * dr + dx * dx);
  }
  return setup_rational_spline(wp.n_wave_points, &x_work[s], &arc[s], coef.data(), tension.data());
}

}  // namespace brevanto
