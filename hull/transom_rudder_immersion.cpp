#include "hull/transom_rudder_immersion.hpp"

#include <algorithm>
#include <cmath>

#include "hull/section_cuts.hpp"

namespace brevanto {

namespace {

// Immersed volume of a blade tapering linearly over the immersed span h from
// chord c_a and thickness ratio t_a to the tip's c_t, t_t; k is the section
// area factor (area = k chord^2 t/c).  The exact integral of k c^2 t over the
// span, the same rule as the whole blade's volume of the upright hull, so the
// volume runs on without a jump as the blade's root goes under.
double tapered_volume(double h, double k, double c_a, double t_a, double c_t, double t_t) {
  return (h * k / 12.0) *
         (c_a * c_a * (3.0 * t_a + t_t) + 2.0 * c_a * c_t * (t_a + t_t) + c_t * c_t * (t_a + 3.0 * t_t));
}

// Distance of the area centroid of the tapered span from its c_a end.
double tapered_centroid(double h, double c_a, double c_t) { return (h / 3.0) * (c_a + 2.0 * c_t) / (c_a + c_t); }

}  // namespace

void compute_transom_immersion(const HullSections& hs, const UprightHull& up, const BoatAttitude& att,
                               const BoatState& state, HeeledHull& hh) {
  if (!(hh.aw_heeled > 0.0) || !(hh.ax_heeled > 0.0)) {
    hh.transom_immersion = 0.0;
    return;
  }
  const double L0 = state.Z_trim - 1.6 * state.froude_number * hh.volume_heeled / hh.aw_heeled -
                    state.P_trim * hs.station_x(0) / att.cos_heel;
  const SectionCut cut = cut_heeled_section(hs, att, up.half_bwl, L0, 0, true);
  hh.transom_immersion = std::max(cut.area, 0.0) / hh.ax_heeled;
}

void compute_single_rudder_immersion(const HullSections& hs, const UprightHull& up, const KeelData& keel,
                                     const FoilStripData& foil, const RudderData& r, const BoatAttitude& att,
                                     const BoatState& state, KeelState& ks, FoilStripState& fs, RudderState& rs,
                                     double& h_cp, double delta) {
  const double c_r = r.rudder_chord_root;
  const double c_t = r.rudder_chord_tip;
  const double L_r = state.Z_trim - state.P_trim * r.rudder_x_mid / att.cos_heel;
  ks.keel_waterline_z = state.Z_trim - state.P_trim * keel.keel_x_mid / att.cos_heel;

  rs.rudder_chord_wl = c_r;
  rs.rudder_span_wet = r.rudder_tip_depth - L_r;
  fs.rudder_wake_span = std::min(0.8 * (foil.keel_tip_depth - ks.keel_waterline_z), rs.rudder_span_wet);
  rs.rudder_root_gap = rs.rudder_span_wet - r.rudder_value3;

  if (rs.rudder_root_gap > 0.0) {
    // Root submerged: the whole blade and the wedge under the hull are wet.
    rs.rudder_aspect = r.rudder_value3 * r.rudder_value3 / r.rudder_lateral_area;
    rs.rudder_area = r.rudder_lateral_area - r.rudder_root_length * delta;
    rs.rudder_volume = r.rudder_full_volume + r.rudder_wedge_volume;
    h_cp = r.rudder_area_centroid + rs.rudder_span_wet - r.rudder_span_le;
    rs.rudder_cp_depth = r.rudder_area_centroid;
    // Hull section over the blade, between the stations at its root edges.
    const int ste = r.rudder_station_te;
    const int sle = r.rudder_station_le;
    const double a_te = cut_heeled_section(hs, att, up.half_bwl, L_r, ste).area;
    const double a_le = cut_heeled_section(hs, att, up.half_bwl, L_r, sle).area;
    const double x_te = hs.station_x(ste);
    const double x_le = hs.station_x(sle);
    rs.rudder_hull_area = x_le == x_te ? a_te : a_te + (a_le - a_te) * (r.rudder_x_mid - x_te) / (x_le - x_te);
  } else if (r.rudder_span_le < rs.rudder_span_wet && r.rudder_wedge_dz > 0.0) {
    // Root dry, only the wedge under the sloping hull bottom partly out.
    const double q = (r.rudder_value3 - rs.rudder_span_wet) / r.rudder_wedge_dz;
    const double A0 = r.rudder_lateral_area - c_r * 0.5 * rs.rudder_root_gap * rs.rudder_root_gap / r.rudder_wedge_dz;
    rs.rudder_aspect = rs.rudder_span_wet * rs.rudder_span_wet / A0;
    rs.rudder_area = A0 - c_r * delta;
    rs.rudder_volume = (1.0 - q * q) * r.rudder_wedge_volume + r.rudder_full_volume;
    h_cp = r.rudder_area_centroid + rs.rudder_span_wet - r.rudder_span_le;
    rs.rudder_cp_depth = r.rudder_area_centroid;
    rs.rudder_hull_area = 0.0;
  } else if (rs.rudder_span_wet > 0.0) {
    // Root dry, the blade pierces the surface below its root.
    const double h = rs.rudder_span_wet;
    const double frac = h / r.rudder_span_le;
    const double c_w = c_t + (c_r - c_t) * frac;
    const double t_w = r.rudder_tc_tip + (r.rudder_tc_root - r.rudder_tc_tip) * frac;
    rs.rudder_chord_wl = c_w;
    const double A0 = (c_t + c_w) * 0.5 * h;
    rs.rudder_aspect = h * h / A0;
    rs.rudder_area = A0 - delta * c_w;
    rs.rudder_volume = tapered_volume(h, r.rudder_section_factor, c_w, t_w, c_t, r.rudder_tc_tip);
    const double centroid = tapered_centroid(h, c_w, c_t);
    h_cp = centroid;
    rs.rudder_cp_depth = (r.rudder_span_le - h) + centroid;
    rs.rudder_hull_area = 0.0;
  } else {
    // Blade out of the water.
    rs.rudder_chord_wl = 0.0;
    rs.rudder_area = 0.0;
    rs.rudder_volume = 0.0;
    rs.rudder_aspect = 1.0;
    rs.rudder_hull_area = 0.0;
  }
}

void compute_twin_rudder_immersion(const KeelData& keel, const FoilStripData& foil, const RudderData& r,
                                   const BoatAttitude& att, const BoatState& state, KeelState& ks,
                                   FoilStripState& fs, RudderState& rs, TwinRudder& tw, double delta) {
  const double c_r = r.rudder_chord_root;
  const double c_t = r.rudder_chord_tip;
  const double span = r.rudder_span;
  const double z0 = r.rudder_root_depth;
  const double th = att.tan_heel;
  const double tc = r.rudder_tan_cant;
  const double L_r = state.Z_trim - state.P_trim * r.rudder_x_mid / att.cos_heel;
  ks.keel_waterline_z = state.Z_trim - state.P_trim * keel.keel_x_mid / att.cos_heel;
  fs.rudder_wake_span = 0.8 * (foil.keel_tip_depth - ks.keel_waterline_z) * r.rudder_cos_cant;
  // The chord at the waterline of the blade measured last that pierces the
  // surface; the root chord while no blade pierces it (0 once both are dry).
  rs.rudder_chord_wl = c_r;

  // Windward blade first, then the lee blade.
  for (int b : {2, 1}) {
    double denom = 0.0;
    double numer = 0.0;
    if (b == 2) {
      denom = 1.0 - tc * th;
      numer = L_r + (r.DYRUD - z0 * tc) * th;
    } else {
      denom = 1.0 + tc * th;
      numer = L_r + (z0 * tc - r.DYRUD) * th;
    }
    // Signed distance along the axis from the root to the water surface.
    double e = span;  // an axis that never reaches the surface from below: blade dry
    if (denom > 0.0) {
      const double dz = numer / denom - z0;
      const double along = std::sqrt(dz * dz + (dz * tc) * (dz * tc));
      e = dz >= 0.0 ? along : -along;
    }
    tw.twin_span(b) = span - e;
    if (e >= 0.0) {
      const double h = tw.twin_span(b);
      if (h <= 0.0) {
        tw.twin_chord_wl(b) = 0.0;
        tw.twin_area(b) = 0.0;
        tw.twin_volume(b) = 0.0;
        tw.twin_aspect(b) = 1.0;
        tw.twin_cp_y(b) = r.DYRUD;
        // A dry blade carries no force; its lever and centre-of-pressure
        // distances are 0, so the block holds nothing of an earlier attitude.
        tw.twin_heel_lever(b) = 0.0;
        tw.twin_cp_span(b) = 0.0;
        tw.twin_cp_offset(b) = 0.0;
      } else {
        const double c_w = c_t + (c_r - c_t) * h / span;
        const double t_w = r.rudder_tc_tip + (r.rudder_tc_root - r.rudder_tc_tip) * h / span;
        rs.rudder_chord_wl = c_w;
        tw.twin_volume(b) = tapered_volume(h, r.rudder_section_factor, c_w, t_w, c_t, r.rudder_tc_tip);
        const double s = std::max(h - delta, 0.0);
        tw.twin_area(b) = (2.0 * c_t + (c_r - c_t) * s / span) * 0.5 * s;
        tw.twin_cp_span(b) = tapered_centroid(h, c_w, c_t);
        tw.twin_aspect(b) = 2.0 * h / (c_t + c_w);
        tw.twin_heel_lever(b) = r.rudder_root_offset + e + tw.twin_cp_span(b);
        tw.twin_cp_offset(b) = tw.twin_cp_span(b) + e;
        tw.twin_cp_y(b) = (e + tw.twin_cp_span(b)) * r.rudder_sin_cant * r.rudder_cos_sweep + r.DYRUD;
        tw.twin_chord_wl(b) = c_w;
      }
    } else {
      // Blade fully under water.
      tw.twin_cp_span(b) = r.rudder_area_centroid - e;
      tw.twin_heel_lever(b) = r.rudder_area_centroid + r.rudder_root_offset;
      tw.twin_area(b) = (2.0 * c_t + (c_r - c_t) * (span - delta) / span) * 0.5 * (span - delta);
      tw.twin_cp_y(b) = r.rudder_area_centroid * r.rudder_sin_cant * r.rudder_cos_sweep + r.DYRUD;
      tw.twin_chord_wl(b) = c_r;
      tw.twin_volume(b) = r.rudder_full_volume;
      tw.twin_aspect(b) = 2.0 * span / (c_r + c_t);
      tw.twin_cp_offset(b) = r.rudder_area_centroid;
    }
  }
  fs.rudder_wake_span = std::min(fs.rudder_wake_span, tw.twin_span(1));
  if (tw.twin_chord_wl(1) == 0.0 && tw.twin_chord_wl(2) == 0.0) rs.rudder_chord_wl = 0.0;
}

}  // namespace brevanto
