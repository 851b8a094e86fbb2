/*
 * Turns the onset flow and the working induced velocities at each sail strip into the forces and
 * moments of the whole rig. compute_sail_forces builds both sails and the influence matrices, then
 * runs compute_sail_strip_forces, whose phases must keep their order. A ForcePass carries
 * references to the set-up and the working state, so each strip phase leaves circulations and
 * coefficients in that state for the next one. The slot is settled in one exchange: the headsail
 * sees the mainsail's circulation before its slot gain, and the mainsail is then corrected with
 * the finished headsail. Strip sums are kept without rho/2 until the sail totals are formed, and
 * the totals are last turned from the heeled sail frame to horizontal and vertical.
 */
#include "sails/sail_forces.hpp"

#include <cmath>

#include "numerics/rational_spline.hpp"
#include "sails/induced_velocities.hpp"
#include "sails/influence_matrices.hpp"
#include "sails/jib_stations.hpp"
#include "sails/main_stations.hpp"
#include "sails/polar_lookup.hpp"
#include "sails/sail_strip_sections.hpp"
#include "sails/strip_flow_kernel.hpp"
#include "state/run_state.hpp"

namespace brevanto {

// Horner form of the cubic. At aspect ratio 4: 0.13002 - 0.029042 = 0.100978, times 4 less
// 0.00073703 is 0.403175, times 4 plus 1 gives 2.6127. The result divides the end-plate force, so
// it has to stay clear of zero.
double end_plate_fit(double aspect_ratio) {
  const double ar = std::fmin(aspect_ratio, kEndPlateFitPeakAspectRatio);
  return ((0.13002 - 0.0072605 * ar) * ar - 0.00073703) * ar + 1.0;
}

// lift_other and q_other both come without rho/2, which cancels in cl and is put back in the
// return value. The angle enters squared, so the sign of the lift is lost and the caller has to
// supply the direction. The aspect ratio is a divisor and must not be 0.
double end_plate_force(double lift_other, double q_other, double aspect_ratio, double gap_term, double rho_air,
                       double pi) {
  if (q_other == 0.0) return 0.0;  // a sail without area or flow
  const double cl = lift_other / q_other;
  // Effective angle in radians. For aspect ratio 4 and cl = 1: (sqrt(20) + 2) / (8 pi) = 6.472 /
  // 25.133 = 0.2575.
  const double alpha_e = (std::sqrt(aspect_ratio * aspect_ratio + 4.0) + 2.0) * cl / (2.0 * pi * aspect_ratio);
  return 0.5 * rho_air * q_other * alpha_e * alpha_e * pi * gap_term / end_plate_fit(aspect_ratio);
}

MastSectionWindage mast_section_windage(double ux, double uy, double rho_air, double deg_to_rad) {
  MastSectionWindage w;
  w.theta = std::atan2(uy, ux);
  w.q = 0.5 * rho_air * (ux * ux + uy * uy);
  // theta is kept in radians, while the coefficient look-up takes degrees.
  const HighAngleCoefficients c = eval_high_angle_coefficients(w.theta / deg_to_rad);
  // A wind exactly on the beam, ux = 0, falls on the reversed side.
  const double across = ux > 0.0 ? c.c1 : -c.c1;
  const double ct = std::cos(w.theta), st = std::sin(w.theta);
  w.fx = c.c2 * ct - across * st;
  w.fy = c.c2 * st + across * ct;
  return w;
}

namespace {

// What one pass reads and writes, and the per-strip values its phases hand
// on to each other.
struct ForcePass {
  // Both are references: the set-up and the working state must outlive the pass, and what a phase
  // writes to w is at once visible to the next.
  const SetupData& s;
  WorkingData& w;
  SailPolars polars;
  // Mainsail strips of phase 1, for the slot and wind-axis forces of phase 3.
  StripArray main_lift_g{}, main_e{}, main_sa{}, main_ca{};
};

// Phase 1: mainsail local flow, sections, lift factor and circulation.
void main_strip_sections(ForcePass& p) {
  const SetupData& s = p.s;
  WorkingData& w = p.w;
  SailStripCoefs& c = w.strip_coefs;
  const double pi = s.constants.pi, d2r = s.constants.deg_to_rad;
  // Element 0 is no strip. It must be 0 so that the first trailing leg, main_circ(1) -
  // main_circ(0), carries the whole circulation of strip 1.
  w.strip_flow.main_circ(0) = 0.0;
  for (int i = 1; i <= kSailStrips; ++i) {
    // The two induced components enter with opposite signs, ui added and wi subtracted. The
    // headsail strips and sum_sail_loads use the same convention, so a change of sign has to be
    // made in all three places.
    const double a = c.main_onset_u(i) + w.induced_velocity.ui_main(i);
    const double b = c.main_onset_w(i) - w.induced_velocity.wi_main(i);
    strip_flow_detail::check_strip_has_flow(a, b, "mainsail", i);
    const StripLocalFlow f = jib_strip_local_flow(a, b, d2r);
    w.strip_flow.main_local_speed(i) = f.speed;
    w.sail_strip_forces.main_alpha_deg(i) = f.alpha_deg;
    const double r = c.main_mast_chord_ratio(i);
    const MainSectionCoefficients sec = main_section_coefficients(f, c.main_reynolds(i), c.main_polar_angle(i), r,
                                                                  p.polars);
    // Only the section drag for now. Phase 3 adds the slot drag and then overwrites the element
    // with the along-wind coefficient, so its meaning depends on the phase.
    w.sail_strip_forces.main_cd(i) = sec.drag;
    w.strip_camber.main_strip_camber(i) = sec.camber;
    // The slope ratio takes the angle in radians, hence the conversion of alpha_deg, and the
    // camber that the section returned.
    const double ratio = main_lift_slope_ratio(sec.lift, f.alpha_deg * d2r, sec.camber, r, pi);
    const StripLiftFactor g = strip_lift_factor(ratio, w.main_strips.main_aspect_ratio, w.main_strips.main_sweep_terms,
                                                i, pi);
    c.main_lift_factor(i) = g.lift;
    c.main_trailing_factor(i) = g.e / pi;
    // Lift with the sweep factor applied, held in the pass because phase 3 still raises it before
    // the wind-axis forces are formed.
    p.main_lift_g(i) = sec.lift * g.lift;
    p.main_e(i) = g.e;
    p.main_sa(i) = f.sin_alpha;
    p.main_ca(i) = f.cos_alpha;
    // Circulation before the slot gain, which is what the headsail sees in phase 2. For a
    // corrected lift of 1.2, a chord of 2 and a speed of 8 it is 0.5 * 1.2 * 2 * 8 = 9.6.
    w.strip_flow.main_circ(i) = 0.5 * p.main_lift_g(i) * c.main_chord(i) * f.speed;
  }
}

// Phase 2: headsail strips with the slot's camber, their wind-axis forces
// and trailing legs.
void jib_strip_forces(ForcePass& p) {
  const SetupData& s = p.s;
  WorkingData& w = p.w;
  SailStripCoefs& c = w.strip_coefs;
  const JibStripState& js = w.jib_strips;
  StripFlow& flow = w.strip_flow;
  SailStripForces& out = w.sail_strip_forces;
  const double pi = s.constants.pi, d2r = s.constants.deg_to_rad;
  const int profile = s.rig.jib_profile;
  flow.jib_circ(0) = 0.0;
  for (int i = 1; i <= kSailStrips; ++i) {
    const double a = c.jib_onset_u(i) + w.induced_velocity.ui_jib(i);
    const double b = c.jib_onset_w(i) - w.induced_velocity.wi_jib(i);
    strip_flow_detail::check_strip_has_flow(a, b, "headsail", i);
    const StripLocalFlow f = jib_strip_local_flow(a, b, d2r);
    flow.jib_local_speed(i) = f.speed;
    out.jib_alpha_deg(i) = f.alpha_deg;
    double slot_camber = 0.0;
    // A zero slot factor leaves the camber as it is and skips both the sum over the mainsail's
    // bound line and the division by the wind speed.
    if (js.jib_slot_factor(i) != 0.0) {
      double v = 0.0;
      // Sums over the mainsail's bound line, so phase 1 must have finished all its strips, not
      // just strip i.
      sum_main_bound_velocity_at_jib(i, pi, flow.main_circ, w.influence_matrices, v);
      // The absolute value makes the direction of v irrelevant: a positive slot factor can only
      // lower the camber. With v = -0.8, wind speed 8 and factor 0.5 the change is -0.05, taking a
      // camber of 0.12 to 0.07.
      slot_camber = -std::fabs(v / js.jib_wind_speed(i)) * js.jib_slot_factor(i);
    }
    const double camber = w.strip_camber.jib_strip_camber(i);
    const SectionCoefficients sec =
        jib_section_coefficients(i, profile, f, camber + slot_camber, c.jib_reynolds(i), p.polars);
    // The look-up above used the camber lowered by the slot, but the slope ratio is given the
    // strip's own camber together with that lowered lift.
    const double ratio = jib_lift_slope_ratio(sec.lift, f.alpha_deg * d2r, camber, profile, pi);
    const StripLiftFactor g = strip_lift_factor(ratio, w.rig.jib_aspect_ratio, js.jib_sweep_terms, i, pi);
    c.jib_lift_factor(i) = g.lift;
    c.jib_trailing_factor(i) = g.e / pi;
    const double lift_g = sec.lift * g.lift;
    flow.jib_circ(i) = 0.5 * lift_g * c.jib_chord(i) * f.speed;
    const WindAxisCoefficients ab =
        wind_axis_coefficients(lift_g, sec.drag, g.e, js.jib_sweep_terms.blend_k(i), f.sin_alpha, f.cos_alpha,
                               js.jib_incidence_cos(i), js.jib_incidence_sin(i));
    // Despite the names, jib_force_x holds the coefficient A across the wind and jib_cd the
    // coefficient B along it, induced drag included. sum_sail_loads turns them into x, y and z.
    out.jib_force_x(i) = ab.a;
    out.jib_cd(i) = ab.b;
    flow.jib_shed(i) = flow.jib_circ(i) - flow.jib_circ(i - 1);
  }
  // Legs 1 to 31 add up to jib_circ(31), since jib_circ(0) is 0; with this foot leg the sum
  // becomes factor times jib_circ(31). For a circulation of 5 and a factor of 0.2 the leg is -4
  // and the sum 1; a factor of 1 leaves no foot leg. The fixed indices assume that strip 31 is the
  // last.
  flow.jib_shed(32) = (w.foot_vortex.jib_foot_vortex_factor - 1.0) * flow.jib_circ(31);
}

// Phase 3: the headsail's slot effect on the mainsail, then the mainsail's
// wind-axis forces and trailing legs.
void main_slot_and_strip_forces(ForcePass& p) {
  WorkingData& w = p.w;
  const SailStripCoefs& c = w.strip_coefs;
  const MainStripState& ms = w.main_strips;
  StripFlow& flow = w.strip_flow;
  SailStripForces& out = w.sail_strip_forces;
  for (int i = 1; i <= kSailStrips; ++i) {
    if (ms.main_slot_factor(i) != 0.0) {
      double v = 0.0;
      // Uses the headsail's final circulation, so phase 2 must be complete. The headsail is not
      // revisited after the mainsail's gain.
      sum_jib_bound_velocity_at_main(i, p.s.constants.pi, flow.jib_circ, w.influence_matrices, v);
      // With v = 0.4, wind speed 8 and slot factor 1, d is 0.05; a lift factor of 0.9 then adds
      // 0.045 to the lift, and the drag grows by 0.0535 * 0.05 = 0.0027.
      const double d = std::fabs(v / ms.main_wind_speed(i)) * ms.main_slot_factor(i);
      p.main_lift_g(i) += c.main_lift_factor(i) * d;
      out.main_cd(i) += 0.0535 * d;
      // The circulation has to follow the raised lift before the trailing leg below is taken.
      // Strip i - 1 was corrected one turn earlier, so the leg is the difference of two corrected
      // values.
      flow.main_circ(i) = 0.5 * p.main_lift_g(i) * c.main_chord(i) * flow.main_local_speed(i);
    }
    const WindAxisCoefficients ab =
        wind_axis_coefficients(p.main_lift_g(i), out.main_cd(i), p.main_e(i), ms.main_sweep_terms.blend_k(i),
                               p.main_sa(i), p.main_ca(i), ms.main_incidence_cos(i), ms.main_incidence_sin(i));
    out.main_force_x(i) = ab.a;
    // Replaces the section drag by the along-wind coefficient. Running this phase again without
    // phase 1 would take that value for a section drag and add the slot gain twice.
    out.main_cd(i) = ab.b;
    flow.main_shed(i) = flow.main_circ(i) - flow.main_circ(i - 1);
  }
  flow.main_shed(32) = (w.foot_vortex.main_foot_vortex_factor - 1.0) * flow.main_circ(31);
}

// One sail's strips for the sums of phase 4.  The mainsail's normal to the
// wind is horizontal: its z component is 0.
struct SailStripsView {
  // Holds references into the working state, so it must not outlive it. The members are filled by
  // position and many share one type: two swapped arrays would still compile.
  const StripVector3& wind_dir;
  const StripArray& normal_x;
  const StripArray& normal_y;
  const StripArray* normal_z;
  const StripArray& area;
  const StripArray& speed;
  const StripArray& force_a;
  const StripArray& force_b;
  const StripArray& incidence_cos;
  const StripArray& incidence_sin;
  const StripArray& onset_u;
  const StripArray& onset_w;
  const BoundaryArray& control_z;
};

struct SailLoads {
  // No sum here contains rho/2; whoever uses them has to apply it.
  double sx = 0.0, sy = 0.0, sz = 0.0;  // sum of F Q
  double mh = 0.0, mp = 0.0;            // sums of z Fy Q and z Fx Q
  double q_other = 0.0;                 // sum of V'^2 area in the other sail's flow alone
  double lift_other = 0.0;              // sum of Q times the force normal to that flow
};

// Phase 4 for one sail; (w_other, u_other) are the induced velocities of the
// other sail alone at each strip.
SailLoads sum_sail_loads(const SailStripsView& v, const StripArray& w_other, const StripArray& u_other) {
  SailLoads l;
  for (int i = 1; i <= kSailStrips; ++i) {
    // The speed is signed, but squaring removes the sign, so a reversed strip still has a positive
    // Q.
    const double q = v.speed(i) * v.speed(i) * v.area(i);
    const double a = v.force_a(i), b = v.force_b(i);
    const double nz = v.normal_z ? (*v.normal_z)(i) : 0.0;
    const double fx = b * v.wind_dir.x(i) + a * v.normal_x(i);
    const double fy = b * v.wind_dir.y(i) + a * v.normal_y(i);
    const double fz = b * v.wind_dir.z(i) + a * nz;
    l.sx += fx * q;
    l.sy += fy * q;
    l.sz += fz * q;
    l.mh += v.control_z(i) * fy * q;
    l.mp += v.control_z(i) * fx * q;
    // Flow at the strip from the onset and the other sail only, without the sail's own induced
    // velocity.
    const double cu = v.onset_u(i) + u_other(i), cw = v.onset_w(i) - w_other(i);
    const double s2 = cu * cu + cw * cw, m = std::sqrt(s2);
    // A strip with no such flow is given the chordwise direction, which avoids 0/0; it adds
    // nothing to q_other.
    const double sa = m == 0.0 ? 0.0 : cw / m, ca = m == 0.0 ? 1.0 : cu / m;
    const double cb = v.incidence_cos(i), sb = v.incidence_sin(i);
    l.q_other += s2 * v.area(i);
    // Turns A and B by the difference between the incidence angle and the angle of the other
    // sail's flow. For 10 and 6 degrees this gives cos 4 A + sin 4 B = 0.998 A + 0.070 B. The
    // weight q is that of the actual flow, while q_other uses the speed of the reduced one.
    l.lift_other += q * ((cb * ca + sb * sa) * a + (ca * sb - sa * cb) * b);
  }
  return l;
}

struct RigLoads {
  SailLoads main, jib;
  double foot_load = 0.0;  // headsail: sum Q A (1 - cos(i pi/32))
};

// Needs the strip results of phases 2 and 3 and changes nothing in the working state, so the sums
// can be formed again at any time after a pass.
RigLoads sum_rig_loads(const SetupData& s, const WorkingData& w) {
  const SailStripCoefs& c = w.strip_coefs;
  const StripFlow& flow = w.strip_flow;
  const SailStripForces& f = w.sail_strip_forces;
  const MainStripState& ms = w.main_strips;
  const JibStripState& js = w.jib_strips;
  const double pi = s.constants.pi;
  // Local arrays, so the working induced velocities stay untouched. Each sail is given the
  // trailing legs and bound circulation of the other one.
  StripArray w_main{}, u_main{}, w_jib{}, u_jib{};
  for (int i = 1; i <= kSailStrips; ++i) {
    compute_main_strip_induced_velocity(i, pi, flow.jib_shed, flow.jib_circ, w.influence_matrices, c, w_main(i),
                                        u_main(i));
    compute_jib_strip_induced_velocity(i, pi, flow.main_shed, flow.main_circ, w.influence_matrices, c, w_jib(i),
                                       u_jib(i));
  }
  const SailStripsView main{ms.main_wind_dir,      ms.main_cross_dir.x,     ms.main_cross_dir.y, nullptr,
                            ms.main_strip_area,    flow.main_local_speed,   f.main_force_x,      f.main_cd,
                            ms.main_incidence_cos, ms.main_incidence_sin,   c.main_onset_u,      c.main_onset_w,
                            w.vortex_geometry.strip_geometry_main.control_z};
  const SailStripsView jib{js.jib_wind_dir,       js.jib_plane_normal.x,  js.jib_plane_normal.y, &js.jib_plane_normal.z,
                           js.jib_strip_area,     flow.jib_local_speed,   f.jib_force_x,         f.jib_cd,
                           js.jib_incidence_cos,  js.jib_incidence_sin,   c.jib_onset_u,         c.jib_onset_w,
                           w.vortex_geometry.strip_geometry_jib.control_z};
  RigLoads l;
  l.main = sum_sail_loads(main, w_main, u_main);
  l.jib = sum_sail_loads(jib, w_jib, u_jib);
  for (int i = 1; i <= kSailStrips; ++i) {
    const double q = flow.jib_local_speed(i) * flow.jib_local_speed(i) * js.jib_strip_area(i);
    // The weight runs from nearly 0 at strip 1 through 1 at strip 16 to nearly 2 at strip 31, so
    // the strips next to the foot dominate. jib_force_x is the across-wind coefficient here.
    l.foot_load += q * f.jib_force_x(i) * (1.0 - s.station_trig.station_cos(i));
  }
  return l;
}

// Phase 5: the sails' forces with their foot end plates.
struct SailsTotal {
  double x = 0.0, y = 0.0;  // x and y force of the sails, N
  double z = 0.0;           // z force of the sails' strips, N
  double heel = 0.0;        // heeling moment about the boom, N m
  double pitch = 0.0;       // pitching moment term, N m
  double foot = 0.0;        // headsail foot force, N
};

// The end-plate forces I of both sails' feet.
struct EndPlates {
  double main = 0.0, jib = 0.0;
};

EndPlates end_plates(const SetupData& s, const WorkingData& w, const RigLoads& l) {
  const double pi = s.constants.pi;
  EndPlates e;
  e.main = end_plate_force(l.main.lift_other, l.main.q_other, w.main_strips.main_aspect_ratio,
                           w.foot_vortex.main_foot_gap_term, s.constants.rho_air, pi);
  e.jib = end_plate_force(l.jib.lift_other, l.jib.q_other, w.rig.jib_aspect_ratio, w.foot_vortex.jib_foot_gap_term,
                          s.constants.rho_air, pi);
  return e;
}

// Directions of the end-plate forces in the sail frame: the mainsail's
// normal to its foot between the boom and the head by the taper factor f,
// (-((1 - f) sin X1 + f sin head), (1 - f) cos X1 + f cos head); the
// headsail's normal to its foot in plan view, (-foot_dir_y, foot_dir_x).
struct EndPlateDirections {
  double main_x = 0.0, main_y = 0.0, jib_x = 0.0, jib_y = 0.0;
};

EndPlateDirections end_plate_directions(const SetupData& s, const WorkingData& w) {
  const SailTrimGeometry& t = w.sail_trim;
  const double f = s.rig.main_taper_factor;
  // The blend is not normalised. With f = 0.25, X1 = 20 and head = 30 degrees it gives (-0.3815,
  // 0.9213), of length 0.997; equal angles give exactly a unit vector.
  return {-((1.0 - f) * t.sin_x1 + f * t.sin_main_head), (1.0 - f) * t.cos_x1 + f * t.cos_main_head,
          -w.jib_strips.jib_foot_dir_y, w.jib_strips.jib_foot_dir_x};
}

SailsTotal sails_with_end_plates(const ForcePass& p, const RigLoads& l) {
  const SetupData& s = p.s;
  const WorkingData& w = p.w;
  const double half_rho = 0.5 * s.constants.rho_air;
  const EndPlates e = end_plates(s, w, l);
  const double i_main = e.main, i_jib = e.jib;
  const SailTrimGeometry& t = w.sail_trim;
  const JibStripState& js = w.jib_strips;
  const double f = s.rig.main_taper_factor;
  const EndPlateDirections d = end_plate_directions(s, w);
  SailsTotal out;
  out.x = half_rho * (l.main.sx + l.jib.sx) + d.main_x * i_main + d.jib_x * i_jib;
  out.y = half_rho * (l.main.sy + l.jib.sy) + d.main_y * i_main + d.jib_y * i_jib;
  // Moment about the boom. The headsail's plate force acts below it and so counts negative. Of the
  // mainsail's, the boom share 1 - f has no arm, and only the head share f acts, at the height
  // main_luff_reefed.
  out.heel = half_rho * (l.main.mh + l.jib.mh) - js.jib_midfoot_depth * js.jib_foot_dir_x * i_jib +
             f * t.cos_main_head * s.rig.main_luff_reefed * i_main;
  out.z = half_rho * (l.main.sz + l.jib.sz);
  // An aft force above the boom gives a negative pitching moment. The end plates add no term here;
  // their x force enters through sails.x in rig_totals.
  out.pitch = -half_rho * (l.main.mp + l.jib.mp);
  // A mean pressure, the weighted foot load over the sail area, acting on a strip of length
  // jib_foot_dx and height jib_deck_edge_height. At 50 Pa, 4 m by 1 m and a seal of 1 it is 200 N.
  // The headsail area must not be 0.
  out.foot = w.rig.jib_foot_dx * js.jib_deck_edge_height * js.jib_foot_seal * half_rho * l.foot_load /
             s.rig.jib_area;
  return out;
}

// Phase 6: windage of mast and rigging.
struct RigWindage {
  double fx1 = 0.0, fy1 = 0.0;  // upper mast
  double fx2 = 0.0, fy2 = 0.0;  // lower mast
  double fxr = 0.0, fyr = 0.0;  // rigging
  double h2 = 0.0;              // height of the lower mast's force
};

// h is measured along the mast from the boom, negative below it. The trailing legs of both sails
// must be final, so this can only follow phase 3.
MastSectionWindage mast_windage_at(const ForcePass& p, double h) {
  const SetupData& s = p.s;
  const WorkingData& w = p.w;
  const StripFlow& flow = w.strip_flow;
  double vy = 0.0, vx = 0.0;
  sum_wake_velocity_at_height(s.constants.pi, flow.main_shed, flow.main_circ, flow.jib_shed, flow.jib_circ,
                              w.vortex_geometry, vy, vx, h);
  const WindProfile& wp = s.wind_profile;
  int interval = 8;
  // The wind profile is read at the vertical height: for h = 15, a base height of 2 and 20 degrees
  // of heel, 17 * 0.940 = 15.97.
  const double vt = eval_rational_spline(17, wp.wind_profile_z.data(), wp.wind_profile_coef.data(),
                                         wp.wind_profile_tension.data(),
                                         (h + w.heeled_rig.rig_base_height) * w.attitude.cos_heel, interval);
  const double ux = vt * wp.cos_twa + w.boat.boat_vx + vx;
  // Heel shortens only the athwartships wind, so ux has no cosine. The induced vy is added after
  // the scaling and is not reduced by it.
  const double uy = (vt * wp.sin_twa - w.boat.boat_vy) * w.attitude.cos_heel + vy;
  return mast_section_windage(ux, uy, s.constants.rho_air, s.constants.deg_to_rad);
}

RigWindage rig_windage(const ForcePass& p) {
  const RigGeometry& rig = p.s.rig;
  const MastData& mast = p.s.mast;
  RigWindage r;
  // The middle of the lower mast, as a height from the boom: 1.6 m between tack and boom gives
  // -0.8.
  r.h2 = -0.5 * rig.boom_above_tack;
  const MastSectionWindage upper = mast_windage_at(p, rig.mast_top_z);
  const MastSectionWindage lower = mast_windage_at(p, r.h2);
  const double k1 = rig.mast_top_length * mast.DMAST2 * upper.q;
  const double k2 = rig.boom_above_tack * mast.DMAST1 * lower.q;
  r.fx1 = k1 * upper.fx;
  r.fy1 = k1 * upper.fy;
  r.fx2 = k2 * lower.fx;
  r.fy2 = k2 * lower.fy;
  // The two pressures are added, not averaged, so 0.55 times their sum equals 1.1 times their
  // mean. With 60 and 30 Pa on 2 m2 the force is 0.55 * 2 * 90 = 99 N.
  const double fr = 0.55 * rig.rigging_windage_area * (upper.q + lower.q);
  const double mean = 0.5 * (upper.theta + lower.theta);
  r.fxr = fr * std::cos(mean);
  r.fyr = fr * std::sin(mean);
  return r;
}

// Phase 7: totals of sails, topsides, mast and rigging.  Heeling arms are
// taken from the waterline (the sail frame's origin at HBOOM), pitching arms
// from the water at the rig base.
void rig_totals(const ForcePass& p, const SailsTotal& sails, const RigWindage& r) {
  const SetupData& s = p.s;
  WorkingData& w = p.w;
  const RigGeometry& rig = s.rig;
  const double cos_h = w.attitude.cos_heel, sin_h = w.attitude.sin_heel;
  const double hull_side = 0.78 * w.boat.hull_windage_side;
  // Side forces in the heeled sail frame, normal to the mast. The hull's share stays apart because
  // it acts horizontally and is resolved differently in each total below.
  const double side = sails.foot + sails.y + r.fy1 + r.fyr + r.fy2;
  const double mast_rig_z = w.wind.mast_windage_height;
  const double base = w.heeled_rig.rig_base_height;
  SailForces& f = w.sail_forces;
  f.foot_force = sails.foot;
  f.hull_drag_term = 0.2 * w.boat.hull_windage_front;
  f.sails_x_force = sails.x;
  f.Fx_aero = sails.x + f.hull_drag_term + r.fx1 + r.fxr + r.fx2;
  // Sum normal to the mast, with the hull's side force resolved into that direction; FS_aero below
  // is the sum turned into the horizontal. At 20 degrees of heel with side 1000, hull_side 50 and
  // sails.z 100, this gives 1047, FS_aero 1024 and the vertical force -248.
  f.aero_side_force_horizontal = hull_side * cos_h + side;
  f.aero_vertical_force = sails.z * cos_h - sin_h * side;
  f.FS_aero = sails.z * sin_h + hull_side + cos_h * side;
  // sails.heel is taken about the boom, so HBOOM * sails.y moves it to the waterline; the mast and
  // rigging heights are shifted by HBOOM likewise. Hull side and foot force act at half the deck
  // edge height.
  f.aero_heeling_moment = 0.5 * w.jib_strips.jib_deck_edge_height * (cos_h * hull_side + sails.foot) +
                          rig.HBOOM * sails.y + (rig.mast_top_z + rig.HBOOM) * r.fy1 +
                          (mast_rig_z + rig.HBOOM) * r.fyr + (r.h2 + rig.HBOOM) * r.fy2 + sails.heel;
  if (f.aero_heeling_moment == 0.0) f.aero_heeling_moment = 100.0 * s.constants.eps;
  // Every arm grows by the rig base height, as sails.pitch and the mast heights count from the
  // boom. The hull drag is part of Fx_aero but has no term here.
  f.aero_pitching_moment = sails.pitch - sails.x * base - (rig.mast_top_z + base) * r.fx1 -
                           (mast_rig_z + base) * r.fxr - (r.h2 + base) * r.fx2;
}

}  // namespace

SailForceStatus compute_sail_forces(const SetupData& setup, WorkingData& work, FlowControl& control) {
  const SailSetup sail_setup = sail_setup_of(setup);
  SailGeometry g = sail_geometry_of(work);
  build_main_stations(kForcePassChordFraction, sail_setup, work.attitude, g);
  // On failure the mainsail's stations have already been rebuilt, while the strip count, the
  // matrices and sail_forces keep their earlier values. The caller must not use those forces for
  // the new state.
  if (build_jib_stations(kForcePassChordFraction, sail_setup, work.attitude, g) != JibStationStatus::ok) {
    return SailForceStatus::sail_not_built;
  }
  control.strip_count = work.rig.jib_clew_station;
  // Must follow both station builds, which set the vortex lines, and precede the pass, whose slot
  // and load sums read the matrices.
  build_influence_matrices(work.vortex_geometry, work.influence_matrices);
  compute_sail_strip_forces(setup, work);
  return SailForceStatus::ok;
}

// Can be repeated on an unchanged state: phase 1 sets the mainsail's drag, lift and circulation
// afresh before phase 3 adds to them. The induced velocities are taken as given and not solved
// here.
void compute_sail_strip_forces(const SetupData& setup, WorkingData& work) {
  ForcePass p{setup, work, {setup.polar_a, setup.polar_a_coef, setup.polar_b, setup.polar_c, setup.polar_d}};
  main_strip_sections(p);
  jib_strip_forces(p);
  main_slot_and_strip_forces(p);
  const RigLoads loads = sum_rig_loads(setup, work);
  const SailsTotal sails = sails_with_end_plates(p, loads);
  const RigWindage windage = rig_windage(p);
  rig_totals(p, sails, windage);
}

// Forms the phase 4 sums again, because the pass does not store them per sail. Called before a
// pass, it would add up strip values of another state.
void sum_sail_strip_forces(const SetupData& setup, const WorkingData& work, double& main_x, double& main_y,
                           double& jib_x, double& jib_y) {
  const RigLoads loads = sum_rig_loads(setup, work);
  const EndPlates e = end_plates(setup, work, loads);
  const EndPlateDirections d = end_plate_directions(setup, work);
  const double half_rho = 0.5 * setup.constants.rho_air;
  main_x = half_rho * loads.main.sx + d.main_x * e.main;
  main_y = half_rho * loads.main.sy + d.main_y * e.main;
  jib_x = half_rho * loads.jib.sx + d.jib_x * e.jib;
  jib_y = half_rho * loads.jib.sy + d.jib_y * e.jib;
}

}  // namespace brevanto
