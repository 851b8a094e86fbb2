#include "hydro/heeled_layers.hpp"

#include <algorithm>
#include <cmath>

#include "hull/section_cuts.hpp"
#include "numerics/brent.hpp"
#include "numerics/rational_spline.hpp"
#include "numerics/romberg.hpp"

namespace brevanto {

namespace {

constexpr int kLayers = 40;
constexpr int kStations = 53;
// Below this boat speed g/V^2 and the stern-wave height no longer fit a
// double: the boat is taken to be at rest.
constexpr double kMinSpeed = 1e-100;

LayersStatus from_spline(SplineStatus s) {
  return s == SplineStatus::abscissae_not_increasing ? LayersStatus::spline_abscissae
                                                     : LayersStatus::spline_tensions;
}

// Decay exp(-kappa z) of the wave at depth z.  A point far above the surface
// (z < 0 at a tiny speed) is held at e^700 instead of overflowing.
double wave_decay(double kappa, double z) { return std::exp(std::min(-kappa * z, 700.0)); }

// Half-breadth of the contour of station s at a crossing (seg, frac).
double crossing_y(const HullSections& hs, int s, int seg, double frac) {
  const double y1 = hs.point_y(seg + 1, s);
  return y1 + frac * (hs.point_y(seg + 2, s) - y1);
}

// Full breadth of station s along the heeled cut lines through the centreline
// level z0: windward and lee half-breadths over cos(heel).
double cut_breadth(const HullSections& hs, const BoatAttitude& att, double z0, int s) {
  const ContourCut w = find_waterline_cut(hs, z0, att.tan_heel, s);
  const ContourCut l = find_waterline_cut(hs, z0, -att.tan_heel, s);
  return (crossing_y(hs, s, w.seg, w.frac) + crossing_y(hs, s, l.seg, l.frac)) / att.cos_heel;
}

// Breadth b of station s along the cut line of centreline level z0; false
// when the station is dry at that level.  With the keel point above the level
// only the lee bilge can dip under the line (never upright).
bool layer_breadth(const HullSections& hs, const BoatAttitude& att, double z0, int s, double& b) {
  if (z0 <= hs.point_z(1, s)) {
    b = cut_breadth(hs, att, z0, s);
    return true;
  }
  if (att.tan_heel == 0.0) return false;
  const WaterlineCrossings c = find_waterline_crossings(hs, att.tan_heel, z0, s);
  if (c.seg_in == kNoCrossing) return false;
  const double y_in = crossing_y(hs, s, c.seg_in, c.frac_in);
  // The lee line that never leaves the contour meets the deck at sheer depth.
  const double y_out = c.seg_out == kNoCrossing ? (z0 - hs.point_z(151, s)) / att.tan_heel
                                                : crossing_y(hs, s, c.seg_out, c.frac_out);
  b = (y_out - y_in) / att.cos_heel;
  return true;
}

// Value y at xq of the five-point spline through (xs, v) whose end second
// derivatives equal their neighbours'; false when the set-up fails.
bool five_point_value(const double* xs, const double* v, double xq, double& y) {
  double coef[20];
  double tens[5];
  if (setup_rational_spline_ends(5, -1.0, -1.0, xs, v, coef, tens) != SplineStatus::ok) return false;
  int idx = 3;
  y = eval_rational_spline(5, xs, coef, tens, xq, idx);
  return true;
}

// Forward end of a layer waterline (see find_waterline_end).
void find_forward_layer_end(const HullSections& hs, const UprightHull& up, const BoatAttitude& att,
                            const BoatState& state, const PhysicalConstants& pc, double z_layer, int& f,
                            int a, double& x_f, RangeArray<double, 0, 52>& b) {
  const int last = hs.last_station;
  auto x = [&](int s) { return hs.station_x(s); };
  // Slope of the breadth between stations p and q.
  auto slope = [&](int p, int q) { return (b(p) - b(q)) / (x(p) - x(q)); };

  // `found`: the end came from the keel profile's zero or the breadth
  // extrapolation, and is clipped and checked for a short end.
  bool found = false;
  if (f - a < 5) {
    x_f = 0.5 * (x(f - 1) + x(f));
  } else if (att.tan_heel == 0.0) {
    // Upright: the keel profile's height under the layer, positive where the
    // keel lies below it, on the five stations around f.
    auto h = [&](int s) { return hs.keel_line_z(s) - state.Z_trim + state.P_trim * x(s) - z_layer; };
    const int j = std::min(f + 3, last + 1);
    const int q = std::min(f + 1, last);
    if (h(f - 1) * h(q) > 0.0) {
      x_f = x(f);
    } else {
      double hv[5];
      for (int p = 0; p < 5; ++p) hv[p] = h(j - 5 + p);
      const double* hx = &hs.station_x(j - 5);
      double coef[20];
      double tens[5];
      double xr = 0.0;
      int idx = 3;
      if (setup_rational_spline_ends(5, -1.0, -1.0, hx, hv, coef, tens) == SplineStatus::ok &&
          find_spline_zero(x(f - 1), x(q), hx, coef, tens, xr, pc.eps, idx) == SearchStatus::ok) {
        x_f = xr;
        found = true;
      } else {
        x_f = 0.5 * (x(f - 1) + x(f));
      }
    }
  } else {
    // Heeled: continue the breadth curve to x(f); the end is the zero of the
    // straight line from the last wetted station to that value.  A curve that
    // arrives level (the same breadth at x(f)) gives no such zero; one that
    // rises puts the zero aft, where the clipping makes the last wetted
    // station the end.
    double y = 0.0;
    if (five_point_value(&hs.station_x(f - 5), &b(f - 5), x(f), y) && b(f - 1) != y) {
      x_f = (x(f) * b(f - 1) - y * x(f - 1)) / (b(f - 1) - y);
      found = true;
    } else {
      x_f = 0.5 * (x(f - 1) + x(f));
    }
  }
  if (!found) return;
  x_f = std::max(x_f, x(f - 1));
  if (f <= last) x_f = std::min(x_f, x(f));
  if (x_f == x(f - 1)) f -= 1;  // the last wetted station is the end and keeps its breadth
  // Short end: the last wetted station too close to the end, or close with
  // the breadth curvature changing sign there, gives way to the end point.
  const double g = x_f - x(f - 1);
  const double c1 = 2.0 * (slope(f - 3, f - 2) - slope(f - 2, f - 1)) / (x(f - 3) - x(f - 1));
  const double c2 = 2.0 * (slope(f - 2, f - 1) - b(f - 1) / (x(f - 1) - x_f)) / (x(f - 2) - x_f);
  if (g <= 0.001 * up.lwl || (g <= 0.003 * up.lwl && c1 * c2 < 0.0)) {
    f -= 1;
    b(f) = 0.0;
  }
}

// Aft end of a layer waterline whose forward end lies more than one station
// interval forward of a (see find_waterline_end).
void find_aft_layer_end(const HullSections& hs, const UprightHull& up, int& a, double& x_a,
                        RangeArray<double, 0, 52>& b) {
  const int last = hs.last_station;
  auto x = [&](int s) { return hs.station_x(s); };
  auto slope = [&](int p, int q) { return (b(p) - b(q)) / (x(p) - x(q)); };
  if (a == 0 && b(0) != 0.0) {
    x_a = x(0);  // the layer meets the transom
    return;
  }
  double y = 0.0;
  // The five stations forward of a must exist (a + 5 <= last_station).
  if (a + 5 > last || !five_point_value(&hs.station_x(a + 1), &b(a + 1), x(a), y) || b(a + 1) == y) {
    x_a = 0.5 * (x(a) + x(a + 1));
    return;
  }
  x_a = (x(a) * b(a + 1) - y * x(a + 1)) / (b(a + 1) - y);
  x_a = std::min(std::max(x_a, x(a)), x(a + 1));
  if (x_a == x(a + 1)) a += 1;
  const double g = x(a + 1) - x_a;
  const double c1 = 2.0 * (slope(a + 3, a + 2) - slope(a + 2, a + 1)) / (x(a + 3) - x(a + 1));
  const double c2 = 2.0 * (slope(a + 2, a + 1) - b(a + 1) / (x(a + 1) - x_a)) / (x(a + 2) - x_a);
  if (g <= 0.0005 * up.lwl || (g <= 0.003 * up.lwl && c1 * c2 < 0.0)) {
    a += 1;
    b(a) = 0.0;
  }
}

// The breadths of the layer at depth z below the heeled waterline, scanned
// from the bow aft; f the first dry station forward of the wetted run, a the
// first dry one aft of it (or the first wetted station).
void scan_layer(const HullSections& hs, const UprightHull& up, const BoatAttitude& att, const BoatState& state,
                const HeeledHull& hh, double z, int& f, int& a, RangeArray<double, 0, 52>& b) {
  const int last = hs.last_station;
  const int top = std::min(hh.n_wet, last);
  b.fill(0.0);
  f = top + 1;
  a = -1;
  for (int s = top; s >= hh.i_first; --s) {
    if (s == last && up.vertical_stem) {
      if (f == s + 1) f = s;
      continue;
    }
    const double z0 = state.Z_trim + z - state.P_trim * hs.station_x(s) / att.cos_heel;
    double bs = 0.0;
    if (layer_breadth(hs, att, z0, s, bs)) {
      b(s) = bs;
      continue;
    }
    if (f == s + 1) f = s;
    if (a < 0 && s + 2 <= f) a = s;
  }
  if (a < 0) {
    a = hh.i_first;
    if (hh.station_area(hh.i_first) == 0.0) b(a) = 0.0;
  }
  if (f == top + 1) {
    f = top;
    b(top) = 0.0;
  }
}

// Steps 2 to 5 for the layer at depth z: its breadths, waterline ends and
// waterplane area.
LayersStatus measure_layer(const HullSections& hs, const UprightHull& up, const BoatAttitude& att,
                           const BoatState& state, const PhysicalConstants& pc, const HeeledHull& hh, double z,
                           double& layer_area) {
  RangeArray<double, 0, 52> b{};
  int f = 0;
  int a = 0;
  scan_layer(hs, up, att, state, hh, z, f, a, b);
  if (f - a <= 1) {
    layer_area = 0.0;
    return LayersStatus::ok;
  }
  double x_f = 0.0;
  double x_a = 0.0;
  find_waterline_end(hs, up, att, state, pc, z, f, a, x_f, x_a, b);
  const int n = f - a + 1;
  if (n <= 2) {
    layer_area = 0.5 * b(f - 1) * (x_f - x_a);
    return LayersStatus::ok;
  }
  double xs[kStations];
  double coef[4 * kStations];
  double tens[kStations];
  xs[0] = x_a;
  for (int k = 1; k < n - 1; ++k) xs[k] = hs.station_x(a + k);
  xs[n - 1] = x_f;
  const double* ys = &b(a);
  const SplineStatus ss = setup_rational_spline(n, xs, ys, coef, tens);
  if (ss != SplineStatus::ok) return from_spline(ss);
  double area = 0.0;
  double err = 0.0;
  if (integrate_romberg(x_a, x_f, b(a), b(f), n, xs, coef, tens, area, err) != QuadratureStatus::ok && err > 1e-6) {
    return LayersStatus::integral_not_converged;
  }
  layer_area = area;
  return LayersStatus::ok;
}

// Step 7: the wave-weighted layer areas integrated over depth.
LayersStatus integrate_wave_volume(const BoatAttitude& att, const HullLayers& layers, double D,
                                   RangeArray<double, 1, kLayers + 1>& weight, double& wave_volume) {
  weight(kLayers + 1) = 0.0;
  double coef[4 * (kLayers + 1)];
  double tens[kLayers + 1];
  const double* zs = layers.layer_depth.data();
  const SplineStatus ss = setup_rational_spline(kLayers + 1, zs, weight.data(), coef, tens);
  if (ss != SplineStatus::ok) return from_spline(ss);
  double s = 0.0;
  double err = 0.0;
  if (integrate_romberg(0.0, D, weight(1), 0.0, kLayers + 1, zs, coef, tens, s, err) != QuadratureStatus::ok &&
      err > 1e-6) {
    return LayersStatus::integral_not_converged;
  }
  wave_volume = att.cos_heel * s;
  return LayersStatus::ok;
}

// Step 8: the appendage wave area: keel strips (the strip sum stands for the
// span integral), the fillet at the keel root and the bulb at its centre.
double measure_appendage_wave_area(const KeelData& keel, const BulbData& bulb, const KeelStripGrid& grid,
                                   double pi, double kc, const KeelState& keel_state) {
  double S = 0.0;
  for (int k = 8; k >= 1; --k) {
    S += wave_decay(kc, keel_state.keel_z_top + grid.strip_theta(k) * keel.keel_depth) * keel.keel_tc(k) *
         keel.keel_chord(k) * grid.strip_weight(k);
  }
  double area = (keel.keel_fillet_volume / keel.keel_chord(1)) * wave_decay(kc, keel_state.keel_z_top) +
                S * keel.keel_value2 * keel.keel_depth * (0.0625 * 1.0032 * pi);
  if (bulb.bulb_present) {
    area += (bulb.bulb_volume / bulb.bulb_length) *
            wave_decay(kc, keel_state.keel_z_top + keel.keel_depth + 0.5 * bulb.bulb_dim2);
  }
  return area;
}

// The heeled sections at a height above the waterline (below it when h < 0).
struct HeightCuts {
  const HullSections& hs;
  const BoatAttitude& att;
  const BoatState& state;
  // Centreline level of station s h above the heeled waterline.
  double level_at(int s, double h) const {
    return state.Z_trim - (state.P_trim * hs.station_x(s) + h) / att.cos_heel;
  }
  // Full breadth of station s h above the heeled waterline.
  double B(int s, double h) const { return cut_breadth(hs, att, level_at(s, h), s); }
};

// Flare at the largest section: breadth d above over breadth d below the
// waterline, interpolated to x_max_section.  A station with no breadth d
// below the waterline has no ratio; the other station's stands alone.
void measure_mid_flare(const HeightCuts& cut, const HeeledHull& hh, HullLayers& layers) {
  auto x = [&](int s) { return cut.hs.station_x(s); };
  const double d = 0.7 * hh.volume_heeled / hh.aw_heeled;
  const int m = hh.i_max_section;
  int n = hh.x_max_section > x(m) ? m + 1 : m - 1;
  if (n > cut.hs.last_station) n = m - 1;
  const double below_m = cut.B(m, -d);
  const double below_n = cut.B(n, -d);
  if (below_m > 0.0 && below_n > 0.0) {
    const double r_m = cut.B(m, d) / below_m;
    const double r_n = cut.B(n, d) / below_n;
    layers.mid_flare_ratio = r_m + (hh.x_max_section - x(m)) * (r_n - r_m) / (x(n) - x(m));
  } else if (below_m > 0.0) {
    layers.mid_flare_ratio = cut.B(m, d) / below_m;
  } else if (below_n > 0.0) {
    layers.mid_flare_ratio = cut.B(n, d) / below_n;
  } else {
    layers.mid_flare_ratio = 1.0;
  }
}

// Run half-angle and transom width ratio from the breadth at the aft
// waterline end h above the water, extrapolated from the last dry (or the
// transom) station and the one forward of it.
void measure_stern_breadth(const HeightCuts& cut, const HeeledHull& hh, double V, double gravity,
                           HullLayers& layers) {
  auto x = [&](int s) { return cut.hs.station_x(s); };
  const int e = hh.i_first;
  auto aft_breadth = [&](double h) {
    const double b0 = cut.B(e, h);
    const double b1 = cut.B(e + 1, h);
    return b0 + (hh.x_aft_heeled - x(e)) * (b1 - b0) / (x(e + 1) - x(e));
  };
  layers.run_half_angle =
      0.5 * (hh.bwl_heeled - aft_breadth(hh.tc_heeled / 3.0)) / (hh.x_max_section - hh.x_aft_heeled);
  const double h2 = std::min(0.25 * V * V / gravity, hh.volume_heeled / hh.aw_heeled);
  layers.transom_width_ratio = 0.5 * aft_breadth(h2) / h2;
}

// Mean and lee flare at the first crest of the bow wave, interpolated from
// the stations c - 1, c around it.
void measure_bow_flares(const HeightCuts& cut, const UprightHull& up, const HeeledHull& hh, double Fn,
                        HullLayers& layers) {
  const HullSections& hs = cut.hs;
  const int last = hs.last_station;
  auto x = [&](int s) { return hs.station_x(s); };
  // Fill rows beyond the last station read as x = 0.
  auto x_or_fill = [&](int s) { return s <= 52 ? x(s) : 0.0; };
  const double x_c = hh.x_fwd_heeled - (0.203 * Fn + 0.11) * Fn * hh.lwl_heeled;
  // The crest is looked for among the forward stations, from station 20 on;
  // a hull of fewer stations is searched whole, so that its fill rows (no
  // breadth, x = 0) never stand in for a station.
  const int m = x_or_fill(hh.n_wet) == 0.0 ? hh.n_wet - 1 : hh.n_wet;
  const int lowest = last >= 20 ? 20 : 1;
  int k = lowest - 1;
  for (int s = m; s >= lowest; --s) {
    if (x(s) < x_c) {
      k = s;
      break;
    }
  }
  const int c = std::max(x_or_fill(k + 1) == 0.0 ? k : k + 1, 1);
  const double h3 = 0.26 * std::cbrt(hh.volume_heeled);
  auto to_crest = [&](double v_c, double v_aft) { return v_c + (x_c - x(c)) * (v_aft - v_c) / (x(c - 1) - x(c)); };

  // Mean flare: gain of breadth h3 above the waterline (none where the keel
  // lies above that level).
  auto gain = [&](int s) {
    const double above = cut.level_at(s, h3) >= hs.point_z(1, s) ? hh.station_beam(s) : cut.B(s, h3);
    return above - hh.station_beam(s);
  };
  layers.bow_flare_mean = 0.5 * to_crest(gain(c), gain(c - 1)) / h3;

  // Lee flare: lee half-breadth at the waterline and h3 above it.  With the
  // keel point above the level the lee line may enter the bilge and leave
  // it, or reach the deck edge; a station it does not enter is dry there.
  const BoatAttitude& att = cut.att;
  auto lee_y = [&](int s, double h) {
    if (s == last && up.vertical_stem) return 0.0;
    const double z0 = cut.level_at(s, h);
    if (z0 < hs.point_z(1, s)) {
      const ContourCut l = find_waterline_cut(hs, z0, -att.tan_heel, s);
      return crossing_y(hs, s, l.seg, l.frac);
    }
    const WaterlineCrossings cr = find_waterline_crossings(hs, att.tan_heel, z0, s);
    if (cr.seg_in == kNoCrossing) return 0.0;
    if (cr.seg_out == kNoCrossing) return hs.point_y(151, s);
    return crossing_y(hs, s, cr.seg_out, cr.frac_out);
  };
  const double y_hi = to_crest(lee_y(c, h3), lee_y(c - 1, h3));
  const double y_wl = to_crest(lee_y(c, 0.0), lee_y(c - 1, 0.0));
  layers.bow_flare_lee = (y_hi - y_wl) / (h3 * att.cos_heel) + att.tan_heel;
}

}  // namespace

void find_waterline_end(const HullSections& hs, const UprightHull& up, const BoatAttitude& att,
                        const BoatState& state, const PhysicalConstants& pc, double z_layer, int& f, int& a,
                        double& x_f, double& x_a, RangeArray<double, 0, 52>& b) {
  find_forward_layer_end(hs, up, att, state, pc, z_layer, f, a, x_f, b);
  if (f - a <= 1) {
    x_a = hs.station_x(a);
    return;
  }
  find_aft_layer_end(hs, up, a, x_a, b);
}

LayersStatus measure_layer_areas(const HullSections& hs, const UprightHull& up, const PhysicalConstants& pc,
                                 const BoatAttitude& att, const BoatState& state, const HeeledHull& hh,
                                 HullLayers& layers) {
  if (!(std::fabs(state.V_boat) >= kMinSpeed)) return LayersStatus::speed_too_small;

  // 1. Layer depths down to the deepest point of the heeled hull.
  const double D = layers.hull_depth / att.cos_heel;
  layers.layer_depth(kLayers + 1) = D;
  layers.layer_area(kLayers + 1) = 0.0;
  const double dz = D / kLayers;

  // 2.-6. Each layer's waterplane area.
  for (int i = 1; i <= kLayers; ++i) {
    const double z = (i - 1) * dz;
    layers.layer_depth(i) = z;
    const LayersStatus st = measure_layer(hs, up, att, state, pc, hh, z, layers.layer_area(i));
    if (st != LayersStatus::ok) return st;
  }
  return LayersStatus::ok;
}

LayersStatus weigh_heeled_layers(const UprightHull& up, const KeelData& keel, const BulbData& bulb,
                                 const KeelStripGrid& grid, const PhysicalConstants& pc, const HullSections& hs,
                                 const BoatAttitude& att, BoatState& state, HeeledHull& hh, KeelState& keel_state,
                                 HullLayers& layers) {
  const double V = state.V_boat;
  if (!(std::fabs(V) >= kMinSpeed)) return LayersStatus::speed_too_small;
  const double kappa = pc.gravity / (V * V);

  // The layer areas weighted with the ship wave's decay at their tops.
  RangeArray<double, 1, kLayers + 1> weight{};
  for (int i = 1; i <= kLayers; ++i) weight(i) = wave_decay(kappa, layers.layer_depth(i)) * layers.layer_area(i);

  // 7., 8.  The pitch and resistance regressions divide by the wave-making
  // volume and take the root of the appendage wave area over it: a hull
  // with no wave-making volume at this attitude, or a keel fillet whose
  // negative area outweighs the fin and bulb, cannot be weighed.
  double wave_volume = 0.0;
  const LayersStatus st = integrate_wave_volume(att, layers, layers.layer_depth(kLayers + 1), weight, wave_volume);
  if (st != LayersStatus::ok) return st;
  if (!(wave_volume > 0.0)) return LayersStatus::no_wave_volume;
  const double appendage_area = measure_appendage_wave_area(keel, bulb, grid, pc.pi, kappa * att.cos_heel, keel_state);
  if (appendage_area < 0.0) return LayersStatus::negative_appendage_wave_area;
  hh.wave_volume = wave_volume;
  keel_state.appendage_wave_area = appendage_area;

  // 9. Shape parameters.
  const HeightCuts cut{hs, att, state};
  measure_mid_flare(cut, hh, layers);
  measure_stern_breadth(cut, hh, V, pc.gravity, layers);
  state.froude_number = V / std::sqrt(pc.gravity * hh.lwl_heeled);
  measure_bow_flares(cut, up, hh, state.froude_number, layers);
  return LayersStatus::ok;
}

LayersStatus compute_heeled_layers(const HullSections& hs, const UprightHull& up, const KeelData& keel,
                                   const BulbData& bulb, const KeelStripGrid& grid, const PhysicalConstants& pc,
                                   const BoatAttitude& att, BoatState& state, HeeledHull& hh, KeelState& keel_state,
                                   HullLayers& layers) {
  const LayersStatus st = measure_layer_areas(hs, up, pc, att, state, hh, layers);
  if (st != LayersStatus::ok) return st;
  return weigh_heeled_layers(up, keel, bulb, grid, pc, hs, att, state, hh, keel_state, layers);
}

}  // namespace brevanto
