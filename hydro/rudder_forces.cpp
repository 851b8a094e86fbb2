/*
 * Turns the sailing state and rudder geometry into forces and moments, for a centreline rudder or
 * for one canted blade at a time. Both entry points fill a Blade, then take the downwash, the
 * chord Froude number and the effective aspect ratio from it, average the inflow over the span,
 * and pass the resulting angle of attack to blade_forces before resolving the result into boat
 * axes. Results of the centreline rudder go into the shared RudderState, those of a canted blade
 * into the caller's struct. The centreline path reads rudder_root_gap, which the twin path
 * overwrites, and it adds to hull_side_force, so the caller must set both beforehand.
 */
#include "hydro/rudder_forces.hpp"

#include <algorithm>
#include <cmath>

namespace brevanto {

namespace {

// The blade as the flow meets it.
struct Blade {
  double chord_wl = 0.0;  // chord at the waterline
  double area = 0.0;      // immersed area outside the hull boundary layer
  double aspect = 0.0;    // geometric aspect ratio
  double gap = 0.0;       // submergence of the root; <= 0 when dry
  double psi = 1.0;       // cosine of the blade's heel
  double x_cp = 0.0;      // x of the centre of pressure
  double y_cp = 0.0;      // signed lateral distance of the centre of pressure
};

// Angles that the inflow averaging subtracts from the undisturbed angle over the parts of the span
// lying in each wake.
struct Downwash {
  double hull = 0.0;  // epsilon_h, of the heeled hull
  double keel = 0.0;  // epsilon_k, of the keel
};

// The keel- and hull-wake quantities of one regime.
struct WakeRegime {
  // p_h and p_k are the blade's lateral offsets from the hull and keel wakes, f_h and f_k the
  // downwash factors at zero offset, and c a common multiplier.
  double p_h, p_k, f_h, f_k, c;
};

double blend(double near, double far, double j) { return near + j * (far - near); }

// x decreases aft, so d_k and d_h are positive for a blade behind the keel and the hull's largest
// section. The regime tests and the divisions below rely on that.
Downwash keel_and_hull_downwash(const RudderForceBlocks& b, double beta0, const Blade& blade) {
  const BoatAttitude& att = b.attitude;
  const KeelDownwash& kd = b.downwash;
  const double span = b.keel_state.keel_span;
  const double d_k = b.keel_state.keel_x_cp - blade.x_cp;
  const double d_h = b.hull.x_max_section - blade.x_cp;
  // E shrinks as the keel load grows: a span of 1.5 and a coefficient of 0.02 give 0.84 / 0.0628 =
  // 13.4 m. For an unloaded keel lwl stands in to avoid dividing by zero; the keel's downwash is
  // then 0 anyway, but the regime still shapes the hull's.
  const double E = kd.keel_lift_coef == 0.0
                       ? b.upright.lwl
                       : std::fabs(0.56 * span / (kd.keel_lift_coef * b.constants.pi));
  const double e_k = std::exp(-2.9285 / kd.keel_aspect_factor);
  const double c_k = b.keel.keel_chord(1);
  const double Y = blade.y_cp;
  const double depth_term = 0.5 * kd.keel_root_depth / d_h;
  const double span_term = 0.5 * span / d_k;

  // The wake centre is displaced in proportion to the distance behind its source and to the
  // downwash angle there.
  auto near = [&] {
    return WakeRegime{std::fabs(Y + (att.Delta - 0.405 * kd.hull_downwash_angle) * d_h),
                      std::fabs(Y + (beta0 - 0.405 * kd.keel_lift_coef) * d_k), depth_term + 1.6, span_term + 1.4,
                      0.7};
  };
  // Here the displacement starts one root chord behind the source and is damped by e_k, which
  // depends on the keel's aspect factor.
  auto far = [&] {
    return WakeRegime{std::fabs(Y + att.sin_leeway * 0.788 * e_k * (d_h - c_k)),
                      std::fabs(Y + 0.788 * e_k * beta0 * (d_k - c_k)), depth_term + 2.0, span_term + 1.7, 0.53};
  };
  WakeRegime w;
  if (E <= 0.8 * d_k) {
    w = near();
  } else if (E >= 1.2 * d_k) {
    w = far();
  } else {
    const WakeRegime n = near();
    const WakeRegime f = far();
    // j runs from 0 at E = 0.8 d_k to 1 at 1.2 d_k and is 0.5 at E = d_k. Each quantity therefore
    // meets its neighbouring law at both ends, and the forces do not jump.
    const double j = (E - 0.8 * d_k) / (0.4 * d_k);
    w = WakeRegime{blend(n.p_h, f.p_h, j), blend(n.p_k, f.p_k, j), blend(n.f_h, f.f_h, j), blend(n.f_k, f.f_k, j),
                   blend(n.c, f.c, j)};
  }

  Downwash dw;
  // The root depth is a divisor below, so a dry keel root leaves the hull's downwash at 0.
  if (kd.keel_root_depth > 0.0) {
    dw.hull = std::max(w.f_h - (0.906 * w.f_h - 0.555) * w.p_h / kd.keel_root_depth, 0.0) * kd.hull_downwash_angle *
              att.cos_heel * w.c;
  }
  // The downwash falls linearly with the lateral offset and is cut at 0, so that a blade far
  // outside the wake does not see it reversed. With f_k = 1.525 the cut comes at p_k = 1.84 spans.
  // The sign comes from keel_lift_coef, outside the max.
  dw.keel = std::max(w.f_k - (0.906 * w.f_k - 0.555) * w.p_k / span, 0.0) * kd.keel_lift_coef * w.c;
  return dw;
}

// Chord Froude number of the blade.
double chord_froude(const RudderForceBlocks& b, const Blade& blade) {
  // Needs a nonzero chord; both callers return before this for a dry blade.
  return b.boat.V_boat / std::sqrt(b.constants.gravity * blade.chord_wl);
}

// Gap factor a, relative gap o and effective aspect ratio.
struct Aspect {
  // The defaults describe a dry root: full gap factor and no relative gap.
  double a = 1.0;
  double o = 0.0;
  double effective = 0.0;
};

Aspect effective_aspect(const RudderForceBlocks& b, const Blade& blade, double f_c) {
  // Below 0.4 the surface acts as a mirror and doubles the aspect ratio. The sine law also gives
  // 1.1 + 0.9 = 2 at 0.4, so the two join, and it falls towards 0.9 at speed (1.29 at 0.8). The
  // branch also keeps f_c = 0 out of the division.
  double f_s = 2.0;
  if (f_c >= 0.4) {
    const double s = std::sin(0.2 * b.constants.pi / f_c);
    f_s = 1.1 * s * s * s + 0.9;
  }
  Aspect as;
  if (blade.gap <= 0.0) {
    as.effective = f_s * blade.aspect;
    return as;
  }
  const double o = blade.gap * blade.psi / blade.chord_wl;
  as.o = o;
  // At o = 0 this is 1, matching the dry root. At o = 0.1 it is 0.40, and with f_s = 0.9 the
  // aspect ratio is multiplied by 0.9 * 0.40 + 2 * 0.60 = 1.56. The max holds it at 0 for wide
  // gaps, where the cubic would go negative and the multiplier settles at 2.
  as.a = std::max(0.5 * std::exp(-16.0 * o) + 0.5 - ((5.113 * o - 5.672) * o + 2.504) * o, 0.0);
  as.effective = (f_s * as.a + 2.0 * (1.0 - as.a)) * blade.aspect;
  return as;
}

// Lift, drag and wave drag of the blade at the angle of attack alpha, with
// the force components rotated by the inflow angle (cos_b, sin_b).
struct BladeForces {
  double cl = 0.0;
  double along = 0.0;   // X, along the boat's x axis
  double normal = 0.0;  // N, normal to it in the plane of the blade
  double wave = 0.0;    // D_w, near-surface wave drag
};

// Both laws give about 1.677 at the switch, so the lift stays continuous in the aspect ratio.
double crossflow_drag_coefficient(double ar_e) {
  if (ar_e > 1.478662) return 5.1905 * std::exp(-0.7639 * ar_e);
  return (1.1035 - 0.6723 * ar_e) * ar_e + 1.5157;
}

BladeForces blade_forces(const FoilSectionFamily& family, const RudderForceBlocks& b, const Blade& blade,
                         const Aspect& as, double f_c, double alpha, double cos_b, double sin_b) {
  const RudderData& r = b.rudder;
  const double pi = b.constants.pi;
  const double q = b.hull.q_water;
  const double ar_e = as.effective;
  const double abs_alpha = std::fabs(alpha);

  const double re = (blade.chord_wl + r.rudder_chord_tip) * b.hull.re_per_m * 0.5;
  const double a0 = b.foils.rudder_slope_factor * family.lift_slope_factor(b.foils.rudder_slope_factor, re, abs_alpha);
  const double cos_sweep = r.rudder_cos_sweep;
  // With a0 = 1 and no sweep this is 2 pi A / (2 + sqrt(A^2 + 4)), about 3.88 per radian for A =
  // 4.
  const double slope = 2.0 * pi * a0 * ar_e /
                       (2.0 * a0 + std::sqrt(ar_e * ar_e / (cos_sweep * cos_sweep) + 4.0 * a0 * a0));
  BladeForces out;
  // Using |alpha| in the cross-flow term keeps the lift odd in alpha, so port and starboard angles
  // give equal and opposite forces.
  double cl = (crossflow_drag_coefficient(ar_e) * abs_alpha + slope) * alpha;
  double cd = 0.0;
  // The attached-flow lift decides on stall and is then discarded. At alpha = 0.3 the replacements
  // are cl = 0.65 and cd = 0.18, and the section fit is not consulted.
  if (std::fabs(cl) > b.foils.rudder_cl_limit) {
    const double s = std::sin(alpha);
    cl = 2.3 * s * std::cos(alpha);
    cd = 2.1 * s * s;
  } else {
    // The family expects the squared lift coefficient and the angle in degrees.
    cd = family.section_drag(re, cl * cl, r.rudder_tc_mean, 180.0 * abs_alpha / pi);
  }
  out.cl = cl;
  const double lift = q * blade.area * cl;
  const double drag = q * blade.area * cd + cl * lift / (pi * ar_e);
  // Lift is normal to the inflow and drag along it; this rotates both by the inflow angle onto the
  // boat's axis.
  out.along = cos_b * drag - sin_b * lift;
  out.normal = lift * cos_b + drag * sin_b;

  // Wave drag of a foil close to the surface.
  const double ar_c = blade.aspect * blade.psi;
  const double amp = (2.205 * r.rudder_tc_root / blade.psi) * (1.0 - std::exp(-ar_c / 0.32)) * as.a;
  const double f_h = 0.53 * as.o + 0.555 - 0.065 * std::exp(-ar_c / 0.54);
  const double n = std::max(4.77 - 0.2 * ar_c, 4.0);
  // Keeping f_m above half of f_h holds the sine's argument below pi for every f_c above f_m. The
  // base of pow thus stays positive, which matters because n need not be an integer. Below f_m the
  // coefficient drops linearly to 0 at rest, and both branches agree at f_m.
  const double f_m = std::max(0.38, 0.5 * f_h + b.constants.eps);
  const double c_w = f_c > f_m ? amp * std::pow(std::sin(0.5 * pi * f_h / f_c), n)
                               : (f_c / f_m) * amp * std::pow(std::sin(0.5 * pi * f_h / f_m), n);
  out.wave = c_w * q * blade.chord_wl * blade.chord_wl * r.rudder_tc_root / blade.psi * r.rudder_section_factor;
  return out;
}

// End-plate factor of the hull over a submerged root at gap g for a blade of
// span l, r_e the half-width of the half-ellipse of depth g with the hull
// section's area:
//   (r_e/(r_e - g)) ((g + l)/l - (g/r_e) sqrt((r_e/l)^2 + 1 + 2 g/l)),
// whose bracket vanishes with r_e - g.  The difference of the two terms is
// their difference of squares, (1 + 2g/l)(r_e - g)(r_e + g)/r_e^2, over their
// sum, so that
//   factor = (1 + 2g/l)(r_e + g) / (r_e (g + l)/l + g sqrt((r_e/l)^2 + 1 + 2g/l)),
// the same value without the cancellation, finite for every r_e >= 0.
double hull_end_plate_factor(double r_e, double g, double l) {
  // Limits: a very large r_e gives 1, a full wall, and r_e = 0 gives sqrt(1 + 2g/l), for instance
  // 1.095 at g/l = 0.1. g must be positive if r_e can be 0.
  const double root = std::sqrt((r_e / l) * (r_e / l) + 1.0 + 2.0 * g / l);
  return (1.0 + 2.0 * g / l) * (r_e + g) / (r_e * (g + l) / l + g * root);
}

// Inflow angle of the centreline rudder and the carry-over angle of the hull
// above a submerged root.
void centreline_inflow(const RudderForceBlocks& b, const Blade& blade, double beta0, const Downwash& dw, double delta,
                       double& beta, double& alpha_carry) {
  const RudderData& r = b.rudder;
  const RudderState& rs = b.rudder_state;
  const BoatAttitude& att = b.attitude;
  const double w = b.foil_state.rudder_wake_span;
  const double D = 0.79 * b.layers.hull_depth;
  const double s = rs.rudder_span_wet;
  const double g = blade.gap;
  alpha_carry = 0.0;
  if (g <= 0.0) {
    // Free flow, keel wake and hull wake weigh in by their share of the wet span, and the shares
    // add up to 1. With s = 1.6, w = 0.8 and D = 0.474 they are 0.5, 0.204 and 0.296.
    beta = (1.0 - w / s) * beta0 + ((w - D) / s) * (beta0 - dw.keel) + (D / s) * (beta0 - dw.hull);
  } else {
    // Only the span outside the hull's boundary layer counts. The weights again sum to 1 provided
    // the wet span is the rudder span plus the gap.
    const double S = r.rudder_span - delta;
    double carry = 0.0;
    // The hull wake ends inside the gap and boundary layer, so no part of the blade lies in it and
    // only the rudder angle is carried over.
    if (D - g <= delta) {
      beta = ((s - w) / S) * beta0 + ((w - g - delta) / S) * (beta0 - dw.keel);
    } else {
      beta = ((s - w) / S) * beta0 + ((w - D) / S) * (beta0 - dw.keel) + ((D - g - delta) / S) * (beta0 - dw.hull);
      carry = beta0 - dw.hull;
    }
    // From the half-ellipse area pi r_e g / 2; an area of pi g^2 / 2 gives r_e = g, which doubles
    // carry below. The branch guarantees g > 0.
    const double r_e = 2.0 * rs.rudder_hull_area / g / b.constants.pi;
    beta *= hull_end_plate_factor(r_e, g, r.rudder_span) * att.cos_heel;
    if (r_e > 0.0) alpha_carry = carry * (g / r_e + 1.0) * att.cos_heel + r.rudder_angle;
  }
  beta -= 0.4 * b.hull.heeled_flow_angle;
}

}  // namespace

void compute_single_rudder_forces(const FoilSectionFamily& family, double h_cp, double delta,
                                  const RudderForceBlocks& b) {
  const RudderData& r = b.rudder;
  RudderState& rs = b.rudder_state;
  const BoatAttitude& att = b.attitude;
  // A zero chord marks a dry rudder. Returning here clears earlier results, leaves hull_side_force
  // alone and protects the divisions by the chord.
  if (rs.rudder_chord_wl == 0.0) {
    rs.rudder_drag = 0.0;
    rs.rudder_side_force = 0.0;
    rs.rudder_vertical_force = 0.0;
    rs.rudder_pitch_moment = 0.0;
    rs.rudder_heel_moment = 0.0;
    rs.rudder_normal_force = 0.0;
    return;
  }
  const double pitch = b.forces.pitch_angle;
  const double beta0 = att.Delta * att.cos_heel + pitch * att.sin_heel;

  Blade blade;
  blade.chord_wl = rs.rudder_chord_wl;
  blade.area = rs.rudder_area;
  blade.aspect = rs.rudder_aspect;
  blade.gap = rs.rudder_root_gap;
  blade.psi = att.cos_heel;
  blade.x_cp = r.rudder_x_le - 0.25 * r.rudder_chord_root - r.rudder_tan_sweep * rs.rudder_cp_depth;

  const Downwash dw = keel_and_hull_downwash(b, beta0, blade);
  const double f_c = chord_froude(b, blade);
  const Aspect as = effective_aspect(b, blade, f_c);
  double beta = 0.0;
  double alpha_carry = 0.0;
  centreline_inflow(b, blade, beta0, dw, delta, beta, alpha_carry);
  const double alpha = r.rudder_angle + beta;
  // The cosine and sine of beta are passed as short series, good for small angles: beta = 0.1
  // gives 0.995 and 0.09983.
  const BladeForces f =
      blade_forces(family, b, blade, as, f_c, alpha, 1.0 - beta * beta / 2.0, beta - beta * beta * beta / 6.0);

  const double q = b.hull.q_water;
  // The guard avoids 0/0; at zero angle of attack nothing is then carried over to the hull.
  const double lift_slope = alpha == 0.0 ? 0.0 : f.cl / alpha;
  const double gap = std::max(blade.gap, 0.0);
  b.hull.hull_side_force += lift_slope * alpha_carry * q * 0.25 * gap * blade.chord_wl;
  rs.rudder_pitch_moment = h_cp * f.along * att.cos_heel - f.normal * att.sin_heel * (blade.x_cp - b.pitch.lcg);
  // The wave drag acts along the course, so leeway splits it between the normal force and the
  // drag. The pitch moment above uses the normal force without it.
  const double normal = f.wave * att.sin_leeway + f.normal;
  rs.rudder_heel_moment = 0.4 * r.rudder_tip_depth * normal;
  rs.rudder_side_force = att.cos_heel * normal;
  rs.rudder_vertical_force = att.sin_heel * normal;
  rs.rudder_normal_force = normal;
  rs.rudder_drag = f.along + att.cos_leeway * f.wave;
}

void compute_single_rudder_forces(double h_cp, double delta, const RudderForceBlocks& b) {
  compute_single_rudder_forces(foil_section_family(b.keel.RSTYPE), h_cp, delta, b);
}

void compute_twin_rudder_forces(const FoilSectionFamily& family, const TwinRudder& twin, int blade_no,
                                const RudderForceBlocks& b, TwinBladeForces& out) {
  const RudderData& r = b.rudder;
  RudderState& rs = b.rudder_state;
  const BoatAttitude& att = b.attitude;
  out = TwinBladeForces{};
  const double side = blade_no == 1 ? 1.0 : -1.0;
  const double span = twin.twin_span(blade_no);
  // Stored before the dry check, so even a dry blade updates the shared gap; after both calls the
  // value of the last blade remains. A negative gap means the root is above the water.
  rs.rudder_root_gap = span - r.rudder_span;
  if (twin.twin_chord_wl(blade_no) == 0.0) return;

  const double pitch = b.forces.pitch_angle;
  // Each blade has its own heel: at Phi = 0.2 and a cant of 0.2, blade 1 stands vertical and blade
  // 2 leans 0.4.
  const double heel = att.Phi - side * r.rudder_cant;
  const double cos_h = std::cos(heel);
  const double sin_h = std::sin(heel);
  const double beta0 = att.Delta * att.cos_heel + pitch * att.sin_heel;
  // The blade's own heel sets its inflow, while beta0 with the boat's heel locates the wakes.
  const double beta0_blade = pitch * sin_h + att.Delta * cos_h;

  Blade blade;
  blade.chord_wl = twin.twin_chord_wl(blade_no);
  blade.area = twin.twin_area(blade_no);
  blade.aspect = twin.twin_aspect(blade_no);
  blade.gap = rs.rudder_root_gap;
  blade.psi = cos_h;
  blade.x_cp = r.rudder_x_le - 0.25 * r.rudder_chord_root - r.rudder_sin_sweep * twin.twin_cp_offset(blade_no);
  blade.y_cp = side * twin.twin_cp_y(blade_no);

  const Downwash dw = keel_and_hull_downwash(b, beta0, blade);
  const double f_c = chord_froude(b, blade);
  const Aspect as = effective_aspect(b, blade, f_c);

  const double w = b.foil_state.rudder_wake_span;
  const double D = 0.79 * b.layers.hull_depth * r.rudder_cos_cant;
  // The same three-part average as for a dry centreline root, with the downwash angles projected
  // by the cant. No end-plate or carry-over term enters here.
  const double beta = (1.0 - w / span) * beta0_blade + ((w - D) / span) * (beta0_blade - dw.keel * r.rudder_cos_cant) +
                      (D / span) * (beta0_blade - dw.hull * r.rudder_cos_cant);
  const double alpha = r.rudder_angle + beta;
  const BladeForces f = blade_forces(family, b, blade, as, f_c, alpha, std::cos(beta), std::sin(beta));

  out.pitch = twin.twin_cp_span(blade_no) * cos_h * f.along - (blade.x_cp - b.pitch.lcg) * sin_h * f.normal;
  out.heel = f.normal * twin.twin_heel_lever(blade_no);
  out.side = cos_h * f.normal + f.wave * att.sin_leeway;
  out.vert = sin_h * f.normal;
  out.drag = f.along + att.cos_leeway * f.wave;
}

void compute_twin_rudder_forces(const TwinRudder& twin, int blade, const RudderForceBlocks& b, TwinBladeForces& out) {
  compute_twin_rudder_forces(foil_section_family(b.keel.RSTYPE), twin, blade, b, out);
}

double rudder_volume_depth(const RudderData& rudder, const RudderState& rudder_state, const TwinRudder& twin) {
  if (rudder.NRUDER == 1) return 0.5 * rudder_state.rudder_span_wet;
  const double volume = twin.twin_volume(1) + twin.twin_volume(2);
  // Written as a negation so that a NaN volume also returns 0 instead of reaching the division.
  if (!(volume > 0.0)) return 0.0;
  // Volumes 0.02 and 0.01 with spans 1.0 and 0.7 give 0.027 / 0.03 = 0.9, hence a depth of 0.45
  // times the cosine of the cant.
  const double moment = twin.twin_volume(1) * twin.twin_span(1) + twin.twin_volume(2) * twin.twin_span(2);
  return 0.5 * moment * rudder.rudder_cos_cant / volume;
}

}  // namespace brevanto
