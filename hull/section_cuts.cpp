#include "hull/section_cuts.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace brevanto {

namespace {

// Contour values at a point of segment k of station s.
struct ContourPoint {
  double y, z, a, g;
};

inline ContourPoint at(const HullSections& hs, int s, int k, double f) {
  const int i = k + 1;
  const int j = k + 2;
  return {hs.point_y(i, s) + f * (hs.point_y(j, s) - hs.point_y(i, s)),
          hs.point_z(i, s) + f * (hs.point_z(j, s) - hs.point_z(i, s)),
          hs.cum_area(i, s) + f * (hs.cum_area(j, s) - hs.cum_area(i, s)),
          hs.cum_girth(i, s) + f * (hs.cum_girth(j, s) - hs.cum_girth(i, s))};
}

// Where segment k crosses the lee-side line z = level - t y, from the point
// depths below the line at both ends (0 on a segment parallel to the line).
inline double crossing_fraction(double f1, double f2) { return f1 == f2 ? 0.0 : f1 / (f1 - f2); }

// First moment of a closed polygon, about the earth-vertical through the
// station's origin, walked point by point: shoelace sums, the moment being
// (cos My - sin Mz) / 6 for a counter-clockwise polygon.
class PolygonMoment {
 public:
  PolygonMoment(double y, double z) : y_first_(y), z_first_(z), y0_(y), z0_(z) {}
  void edge_to(double y1, double z1) {
    const double w = y0_ * z1 - y1 * z0_;
    area2_ += w;
    my_ += (y0_ + y1) * w;
    mz_ += (z0_ + z1) * w;
    y0_ = y1;
    z0_ = z1;
  }
  double close(double c, double sn) {
    edge_to(y_first_, z_first_);
    const double m = (c * my_ - sn * mz_) / 6.0;
    return area2_ >= 0.0 ? m : -m;
  }

 private:
  double y_first_, z_first_;
  double y0_, z0_;
  double area2_ = 0.0;
  double my_ = 0.0;
  double mz_ = 0.0;
};

// The lens that the lee contour encloses below a line parallel to the water
// surface: the polygon from the entry I along the contour points to the
// exit O (or, with no exit, up to the sheer and along the deck to the
// line's deck crossing y_deck), closed by the line itself.
double lens_moment(const HullSections& hs, int s, const WaterlineCrossings& x, double y_deck, double c, double sn) {
  const ContourPoint pi = at(hs, s, x.seg_in, x.frac_in);
  PolygonMoment poly(pi.y, pi.z);
  const int last_point = x.seg_out == kNoCrossing ? 151 : x.seg_out + 1;
  for (int i = x.seg_in + 2; i <= last_point; ++i) poly.edge_to(hs.point_y(i, s), hs.point_z(i, s));
  if (x.seg_out != kNoCrossing) {
    const ContourPoint po = at(hs, s, x.seg_out, x.frac_out);
    poly.edge_to(po.y, po.z);
  } else {
    poly.edge_to(y_deck, hs.point_z(151, s));
  }
  return poly.close(c, sn);
}

// The windward part of the section above the line through the centreline
// point at depth lambda, parallel to the water surface, when that point lies
// above the deck (lambda <= sheer depth): the polygon from the line's cut of
// the windward contour up the contour to the sheer, along the deck to where
// the line meets the deck's level, and back along the line.  Empty when the
// line passes over the windward deck edge.
double deck_cap_moment(const HullSections& hs, int s, double lambda, double t, double c, double sn) {
  const double y_t = hs.point_y(151, s);
  const double z_t = hs.point_z(151, s);
  const double y_deck = (z_t - lambda) / t;  // windward, stored ordinate
  if (!(y_deck < y_t)) return 0.0;
  const ContourCut w = find_waterline_cut(hs, lambda, t, s);
  const ContourPoint pw = at(hs, s, w.seg, w.frac);
  PolygonMoment poly(-pw.y, pw.z);
  for (int i = w.seg + 2; i <= 151; ++i) poly.edge_to(-hs.point_y(i, s), hs.point_z(i, s));
  poly.edge_to(-y_deck, z_t);
  return poly.close(c, sn);
}

}  // namespace

namespace {

typedef double Pair __attribute__((vector_size(2 * sizeof(double))));

// First point i of from..151 of a contour (y, z; y[i - 1] is point i) whose
// depth below the lee-side line z = level - tan_heel y is positive (in_water)
// or negative (!in_water); 152 when there is none.  The depths are taken two
// points at a time on a pair of doubles, each with the same operations as one
// at a time, and the pair that holds the point found is read in order.
template <bool in_water>
int first_point_past(const double* y, const double* z, double level, double tan_heel, int from) {
  int i = from;
  for (; i + 1 <= 151; i += 2) {
    Pair zs;
    Pair ys;
    std::memcpy(&zs, z + i - 1, sizeof zs);
    std::memcpy(&ys, y + i - 1, sizeof ys);
    const Pair below = zs - level + tan_heel * ys;
    const auto past = in_water ? below > 0.0 : below < 0.0;
    if (past[0] != 0) return i;
    if (past[1] != 0) return i + 1;
  }
  if (i == 151) {
    const double below = z[150] - level + tan_heel * y[150];
    if (in_water ? below > 0.0 : below < 0.0) return 151;
  }
  return 152;
}

}  // namespace

WaterlineCrossings find_waterline_crossings(const HullSections& hs, double tan_heel, double level, int st) {
  WaterlineCrossings out;
  const double* y = hs.point_y.column(st);
  const double* z = hs.point_z.column(st);
  // Depth of contour point i below the line; positive in the water.
  auto below = [&](int i) { return z[i - 1] - level + tan_heel * y[i - 1]; };
  // The entry ends at the first point above the keel in the water, the exit
  // at the next point out of it.
  const int in = first_point_past<true>(y, z, level, tan_heel, 2);
  if (in > 151) return out;
  out.seg_in = in - 2;
  out.frac_in = crossing_fraction(below(in - 1), below(in));
  const int exit = first_point_past<false>(y, z, level, tan_heel, in + 1);
  if (exit > 151) return out;
  out.seg_out = exit - 2;
  out.frac_out = crossing_fraction(below(exit - 1), below(exit));
  return out;
}

ContourCut find_waterline_cut(const HullSections& hs, double z0, double slope, int st) {
  int lo = 0;
  int hi = 150;
  while (hi - lo > 1) {
    const int m = (lo + hi) / 2;
    const double y = hs.point_y(m + 1, st);
    const bool below_line = y <= 0.0 || slope * y <= hs.point_z(m + 1, st) - z0;
    if (below_line) {
      lo = m;
    } else {
      hi = m;
    }
  }
  const double y1 = hs.point_y(lo + 1, st);
  const double z1 = hs.point_z(lo + 1, st);
  const double y2 = hs.point_y(lo + 2, st);
  const double z2 = hs.point_z(lo + 2, st);
  const double num = slope * y1 + z0 - z1;
  const double den = (z2 - z1) - (y2 - y1) * slope;
  double f = den == 0.0 ? 0.0 : num / den;
  if (!(f >= 0.0)) f = 0.0;
  if (f > 1.0) f = 1.0;
  return {lo, f};
}

namespace {

// The section constants of station s: sheer point, its cumulative area and
// girth, keel depth, and the lee ordinate y_d at which the water surface of
// centreline depth L reaches the sheer depth.
struct SectionTop {
  double y_t, z_t, a_t, g_t, z_k, y_d;
};

SectionTop section_top(const HullSections& hs, double t, double half_bwl, double L, int s) {
  const double z_t = hs.point_z(151, s);
  return {hs.point_y(151, s), z_t, hs.cum_area(151, s), hs.cum_girth(151, s), hs.point_z(1, s),
          t == 0.0 ? 100.0 * half_bwl : (L - z_t) / t};
}

// The cut of a station whose keel point is under water.
SectionCut cut_keel_submerged(const HullSections& hs, const SectionTop& top, double t, double c, double L, int s,
                              bool transom_rule) {
  SectionCut r;
  const double y_t = top.y_t, z_t = top.z_t, a_t = top.a_t, g_t = top.g_t, y_d = top.y_d;
  const bool deck_reached = transom_rule ? y_d < y_t : std::fabs(y_d) < y_t;
  if (deck_reached || L < z_t) {
    if (z_t <= L || std::fabs(y_d) <= y_t) {
      // Lee deck edge under water, windward side cut.
      const ContourCut w = find_waterline_cut(hs, L, t, s);
      const ContourPoint pw = at(hs, s, w.seg, w.frac);
      r.y_W = -pw.y;
      r.z_W = pw.z;
      r.y_E = y_d;
      r.z_E = z_t;
      r.beam = (y_d - r.y_W) / c;
      r.girth = (g_t - y_d) + y_t + pw.g;
      if (z_t <= L) {
        r.area = ((z_t - L) * y_d - (r.z_W - L) * r.y_W) / 2.0 + a_t + pw.a;
      } else {
        // Water above the sheer on the centreline, windward sheer dry.
        r.area = a_t + pw.a - (r.z_W - z_t) * (y_d + r.y_W) / 2.0;
      }
    } else {
      // The whole sheer line under water.
      r.y_E = y_t;
      r.z_E = z_t;
      r.y_W = -y_t;
      r.z_W = z_t;
      r.beam = 2.0 * y_t;
      r.girth = 2.0 * g_t;
      r.area = 2.0 * a_t;
    }
  } else {
    // Both sheer points dry: the surface cuts both sides of the contour.
    const ContourCut w = find_waterline_cut(hs, L, t, s);
    const ContourCut e = find_waterline_cut(hs, L, -t, s);
    const ContourPoint pw = at(hs, s, w.seg, w.frac);
    const ContourPoint pe = at(hs, s, e.seg, e.frac);
    r.y_W = -pw.y;
    r.z_W = pw.z;
    r.y_E = pe.y;
    r.z_E = r.z_W - (r.y_E - r.y_W) * t;
    r.beam = (r.y_E - r.y_W) / c;
    r.girth = pe.g + pw.g;
    r.area = ((r.z_E - L) * r.y_E - (r.z_W - L) * r.y_W) / 2.0 + pe.a + pw.a;
  }
  return r;
}

// The cut of a station whose keel point is on or above the water surface:
// only a heeled bilge can dip in.
SectionCut cut_keel_dry(const HullSections& hs, const SectionTop& top, double t, double c, double L, int s) {
  SectionCut r;
  const double y_t = top.y_t, z_t = top.z_t, a_t = top.a_t, g_t = top.g_t, y_d = top.y_d;
  if (t == 0.0) return r;
  const WaterlineCrossings x = find_waterline_crossings(hs, t, L, s);
  if (x.seg_in == kNoCrossing) return r;
  const ContourPoint pi = at(hs, s, x.seg_in, x.frac_in);
  r.y_W = pi.y;
  r.z_W = pi.z;
  if (x.seg_out == kNoCrossing) {
    // Lee sheer under water.
    r.y_E = y_d;
    r.z_E = z_t;
    r.beam = (y_d - pi.y) / c;
    r.girth = g_t - pi.g + y_t - y_d;
    r.area = (a_t - pi.a) - (y_d + pi.y) * (pi.z - z_t) / 2.0;
  } else {
    const ContourPoint po = at(hs, s, x.seg_out, x.frac_out);
    r.y_E = po.y;
    r.z_E = pi.z - (po.y - pi.y) * t;
    r.beam = (po.y - pi.y) / c;
    r.girth = po.g - pi.g;
    r.area = (po.a - pi.a) - (pi.y + po.y) * (pi.z - r.z_E) / 2.0;
  }
  return r;
}

}  // namespace

SectionCut cut_heeled_section(const HullSections& hs, const BoatAttitude& att, double half_bwl, double L, int s,
                              bool transom_rule) {
  const double t = att.tan_heel;
  const SectionTop top = section_top(hs, t, half_bwl, L, s);
  return L < top.z_k ? cut_keel_submerged(hs, top, t, att.cos_heel, L, s, transom_rule)
                     : cut_keel_dry(hs, top, t, att.cos_heel, L, s);
}

void integrate_heeled_stations(const HullSections& hs, const BoatAttitude& att, double half_bwl, bool vertical_stem,
                               int i_first, const RangeArray<double, 0, 52>& level, RangeArray<double, 0, 52>& moment) {
  const double t = att.tan_heel;
  const double c = att.cos_heel;
  const double sn = att.sin_heel;
  for (int s = 0; s <= 52; ++s) moment(s) = 0.0;
  for (int s = 0; s <= hs.last_station; ++s) {
    if ((s == hs.last_station && vertical_stem) || s < i_first) continue;
    const double L = level(s);
    const double y_t = hs.point_y(151, s);
    const double z_t = hs.point_z(151, s);
    const double z_k = hs.point_z(1, s);
    // Water over the deck at the centreline (heeled): the strips end at the
    // sheer's level and the band from there up to the surface is measured
    // as a polygon on the windward half.
    const bool deck_awash = t != 0.0 && L < z_t;
    double sum = 0.0;
    for (int i = 1; i <= 151; ++i) {
      double zq = hs.point_z(i, s);
      if (i == 1 && L > zq) zq = L;
      const double y_dq = t == 0.0 ? 100.0 * half_bwl : (zq - z_t) / t;
      if (zq < z_k) {
        if (zq < L) break;
        double h = hs.half_dz(i, s);
        if (zq - h / 2.0 < L && !deck_awash) h = (zq - L) + h / 2.0;
        if (std::fabs(y_dq) < y_t || zq < z_t) {
          if (z_t <= zq || std::fabs(y_dq) <= y_t) {
            const ContourCut w = find_waterline_cut(hs, zq, t, s);
            const double y_a = -at(hs, s, w.seg, w.frac).y;
            sum += h * ((y_dq + y_a) / 2.0 / c - zq * sn) * (y_dq - y_a);
          }
        } else {
          const ContourCut w = find_waterline_cut(hs, zq, t, s);
          const ContourCut e = find_waterline_cut(hs, zq, -t, s);
          const double y_a = -at(hs, s, w.seg, w.frac).y;
          const double y_b = at(hs, s, e.seg, e.frac).y;
          sum += h * ((y_a + y_b) / 2.0 / c - zq * sn) * (y_b - y_a);
        }
      } else if (t != 0.0) {
        // Lens between the lee contour and the line through (0, zq).
        const WaterlineCrossings x = find_waterline_crossings(hs, t, zq, s);
        if (x.seg_in != kNoCrossing) sum += lens_moment(hs, s, x, y_dq, c, sn);
      }
    }
    if (deck_awash) sum += deck_cap_moment(hs, s, z_t, t, c, sn) - deck_cap_moment(hs, s, L, t, c, sn);
    moment(s) = sum;
  }
}

}  // namespace brevanto
