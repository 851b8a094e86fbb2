/*
 * Computes the loads of a keel with its bulb or bare tip, and the lift passed on to the hull, by
 * summing eight spanwise strips. compute_keel_forces runs the helpers in a fixed order; the aspect
 * and inflow steps can end the run with a failure status, the later ones cannot. Inflow angles,
 * end-plate factor and strip sums travel between helpers as small local structs, while results go
 * into the blocks of KeelForceBlocks. Those blocks also link the steps: the aspect multiplier set
 * first is read by the end-plate and hull steps, and the keel pitch moment set with the totals is
 * adjusted afterwards for a bare tip.
 */
#include "hydro/keel_forces.hpp"

#include <algorithm>
#include <cmath>

#include "hydro/keel_spanwise_load.hpp"
#include "numerics/cubic_spline.hpp"
#include "textio/free_form.hpp"

namespace brevanto {

namespace {

// Below this magnitude of keel angle or hull flow angle the keel carries no
// lift and its spanwise load is not solved.
constexpr double kUnloadedAngle = 1e-5;
constexpr double kHullTermFactor = 1.5;

// How the keel meets the flow.
struct KeelInflow {
  // While false, the strip factors must not be read, since the spanwise load that goes with this
  // inflow was not solved.
  bool loaded = false;
  double beta = 0.0;       // hull flow angle
  double a_p = 0.0;        // keel angle
  double cos_sweep = 1.0;  // of the pitch-corrected sweep
};

// End-plate factor of a thickened tip or a bulb and the tip ratio r.
struct EndPlate {
  double E = 1.0;
  double r = 0.0;
};

// Strip sums over the span, with the root strip's values that the keel
// totals and the hull carry-over use again.
struct StripSums {
  double drag = 0.0;
  double side = 0.0;
  double drag_moment = 0.0;  // sum of span fraction times drag
  double side_moment = 0.0;
  double induced = 0.0;      // weighted sum of the strips' induced angles
  double cl_root = 0.0;
  double side_root = 0.0;
  double sin_root = 0.0;     // alpha - alpha^3/6 of the root strip
  double cos_root = 1.0;     // 1 - alpha^2/2 of the root strip
};

// About 0.197. Times the span it turns a weighted strip sum into a span integral; without the span
// it gives a span average, as used for the induced angle.
double span_weight(double pi) { return 0.0625 * 1.0032 * pi; }

KeelForceStatus set_aspect(const KeelForceBlocks& b, textio::Units& units, double& A) {
  KeelState& ks = b.keel_state;
  // The regression is evaluated at the nearer bound outside this range. For fn = 0.35 and tc/lwl =
  // 0.1 the multiplier comes to 2 (1.6595 - 0.6831 - 0.0122), about 1.93.
  const double fn = std::clamp(b.boat.froude_number, 0.15, 0.45);
  ks.keel_aspect_multiplier =
      2.0 * (1.6595 - 1.9516 * fn + 10.0 * ((13.856 * fn - 3.7601) * fn - 0.3935) * b.hull.tc_heeled / b.hull.lwl_heeled);
  A = ks.keel_aspect_multiplier * ks.keel_span / b.keel.keel_mean_chord;
  b.downwash.keel_aspect_factor = A;
  if (A == 0.0) textio::write_list(units, textio::kConsoleOutput, A, ks.keel_span);
  // The negated comparisons reject NaN as well as zero and negative values. end_plate divides by A
  // and by multiplier times span, so it relies on this check.
  if (!(A > 0.0) || !(ks.keel_span > 0.0)) return KeelForceStatus::no_effective_span;
  return KeelForceStatus::ok;
}

KeelForceStatus set_inflow(const KeelForceBlocks& b, KeelInflow& in) {
  const BoatAttitude& att = b.attitude;
  const double pitch = b.forces.pitch_angle;
  in.beta = att.Delta + b.hull.heeled_flow_angle;
  in.a_p = pitch * att.tan_heel + att.Delta;
  // Both angles must pass: a_p = 0.05 with beta = 0.000005 still counts as unloaded, and both are
  // then cleared so that later terms in either angle vanish.
  in.loaded = std::fabs(in.a_p) > kUnloadedAngle && std::fabs(in.beta) > kUnloadedAngle;
  if (!in.loaded) {
    in.a_p = 0.0;
    in.beta = 0.0;
    // The spanwise solver is not called on this path, so the entry gets a fixed value here.
    b.hull_geom.keel_hull_geom(8) = kHullTermFactor;
    return KeelForceStatus::ok;
  }
  const double sweep = b.keel.keel_angle - pitch * att.cos_heel;
  switch (compute_keel_spanwise_load(b.constants.pi, sweep, in.cos_sweep, att, b.keel, b.keel_state, b.grid, b.foils,
                                     b.hull_geom, b.factors)) {
    case KeelLoadStatus::ok:
      return KeelForceStatus::ok;
    case KeelLoadStatus::zero_row:
      return KeelForceStatus::singular_load;
    case KeelLoadStatus::degenerate_geometry:
      break;
  }
  return KeelForceStatus::undefined_section;
}

EndPlate end_plate(const KeelForceBlocks& b, const KeelInflow& in, double A, textio::Units& units) {
  EndPlate ep;
  if (!in.loaded) return ep;
  const KeelData& keel = b.keel;
  // Only a tip thicker than strip 6 acts as an end plate. Chord 1.0 at ratio 0.15 against 1.2 at
  // 0.12 gives 0.15 - 0.144 = 0.006; a thinner tip gives 0.
  double e = std::max(keel.keel_chord(8) * keel.keel_tc(8) - keel.keel_chord(6) * keel.keel_tc(6), 0.0);
  if (b.bulb.bulb_present) e = std::max(e, b.bulb.bulb_dim1);
  const KeelState& ks = b.keel_state;
  const double r = e / (ks.keel_aspect_multiplier * ks.keel_span) +
                   0.5 * (std::fabs(in.a_p) * keel.keel_chord(8) / keel.keel_mean_chord) / A;
  const double g = (((1.5171 * r - 3.5239) * r + 3.3463) * r - 1.9266) * r + 1.0;
  // A zero g does no harm to the quotient below: its denominator becomes hypot(0, 1) = 1.
  if (g == 0.0) textio::write_list(units, textio::kConsoleOutput, g, r);
  const double w = 2.0 * b.foils.keel_lift_factor * in.cos_sweep / A;
  // E is 1 when r = 0, because g is then 1. For r = 0.1, g is about 0.837, and with w = 0.5 this
  // gives 1.618 / 1.503, so E is about 1.077.
  ep.E = (w + std::hypot(w, 1.0)) / (w * g + std::hypot(w * g, 1.0));
  ep.r = r;
  return ep;
}

// Works in two modes. With a loaded keel, each strip's angles and lift are a part proportional to
// a_p plus a part proportional to beta. Unloaded, they stay zero and no strip factor is read, but
// the section drag is still evaluated, so the keel keeps its drag.
StripSums integrate_strips(const FoilSectionFamily& family, const KeelForceBlocks& b, const KeelInflow& in,
                           const EndPlate& ep) {
  const KeelData& keel = b.keel;
  const KeelStripGrid& grid = b.grid;
  const KeelStripFactors& f = b.factors;
  const FoilStripData& foils = b.foils;
  const double pi = b.constants.pi;
  const double a_p = in.a_p;
  const double beta = in.beta;
  StripSums sum;
  for (int k = 8; k >= 1; --k) {
    const double chord = keel.keel_chord(k);
    double alpha = 0.0;    // effective angle of attack
    double c0 = 0.0;       // lifting-line lift coefficient
    double induced = 0.0;  // induced angle
    if (in.loaded) {
      induced = f.strip_induced_keel(k) * a_p + f.strip_induced_hull(k) * beta;
      alpha = f.strip_angle_factor(k) * (a_p + (f.strip_stretch(k) - 1.0) * beta) - induced;
      c0 = f.strip_cl_keel(k) * a_p + f.strip_cl_hull(k) * beta;
    }
    const double re = b.hull.re_per_m * chord;
    const double lift_factor = family.lift_slope_factor(foils.keel_re_factor(k), re, std::fabs(alpha));
    double cl = lift_factor * c0;
    // r is 0 for an unloaded keel, and also when the tip neither thickens nor carries angle, so
    // the spline is evaluated only where there is an end-plate effect.
    if (ep.r > 0.0) {
      const double C = eval_cubic_spline(5, grid.span_correction_x.data(), grid.span_correction.column(k),
                                         grid.span_correction_d2.column(k), ep.r);
      cl += (keel.keel_mean_chord / chord) * (ep.E * C - (4.0 / pi) * grid.strip_eta(k)) * lift_factor * c0;
    }
    double cd = 0.0;
    if (std::fabs(cl) <= foils.keel_cl_max(k)) {
      cd = family.section_drag(re, cl * cl, keel.keel_tc(k), std::fabs(alpha) * (180.0 / pi));
    } else {  // stalled: coefficients of the keel angle
      // Series forms of sine and cosine. For a_p = 0.3, sig = 0.2955 and gam = 0.955, giving cd of
      // about 0.183 and cl of about 0.649; cl takes the sign of a_p.
      const double sig = a_p - a_p * a_p * a_p / 6.0;
      const double gam = 1.0 - a_p * a_p / 2.0;
      cd = 2.1 * sig * sig;
      cl = 2.3 * gam * sig;
    }
    // Turns lift and drag through the effective angle, also for a stalled strip. The lift term can
    // outweigh cd, so a strip's drag may be negative.
    const double sig_k = alpha - alpha * alpha * alpha / 6.0;
    const double gam_k = 1.0 - alpha * alpha / 2.0;
    const double drag = cd * gam_k - cl * sig_k;
    const double side = cd * sig_k + cl * gam_k;
    const double w = chord * grid.strip_weight(k);
    sum.drag += drag * w;
    sum.side += side * w;
    sum.drag_moment += grid.strip_theta(k) * w * drag;
    sum.side_moment += grid.strip_theta(k) * w * side;
    // Weighted without the chord, unlike the forces, because this sum becomes an average angle
    // over the span and not a load.
    sum.induced += induced * grid.strip_weight(k);
    if (k == 1) {
      sum.cl_root = cl;
      sum.side_root = side;
      sum.sin_root = sig_k;
      sum.cos_root = gam_k;
    }
  }
  return sum;
}

// Depth fraction of a strip sum's centre, held to [0, 0.8]; a sum of exactly
// zero has no centre and is taken at mid-span.
double centre_fraction(double moment, double total) {
  if (total == 0.0) return 0.5;
  // Strips of opposite sign can nearly cancel in the total and throw the quotient far off the
  // keel: a moment of -0.1 over a total of 0.05 gives -2, which is held to 0.
  return std::clamp(moment / total, 0.0, 0.8);
}

// The centre-of-pressure depth must be set before keel_x_cp and the heel moment, which read it
// back from the keel state.
void set_keel_totals(const KeelForceBlocks& b, const KeelInflow& in, const StripSums& sum, double u, double s) {
  const KeelData& keel = b.keel;
  KeelState& ks = b.keel_state;
  const double q = b.hull.q_water;
  const double span = ks.keel_span;
  const double F = span_weight(b.constants.pi);
  const double c1 = keel.keel_chord(1);
  const double z_drag = centre_fraction(sum.drag_moment, sum.drag) * span;
  ks.keel_cp_depth = in.loaded ? centre_fraction(sum.side_moment, sum.side) * span : 0.5 * span;
  b.downwash.keel_lift_coef = F * sum.induced;
  // Quarter-chord point of the root, shifted by the sweep at the centre's depth: 5.0 - 0.25 * 2.0
  // - 1.0 * 0.3 = 4.2.
  ks.keel_x_cp = keel.keel_x_le - 0.25 * c1 - ks.keel_cp_depth * keel.keel_tan_sweep;
  const double junction = s > 0.0 ? 0.95 * q * c1 * (keel.keel_tc(1) + b.hull.heeled_flow_angle) * u * u * s : 0.0;
  // Takes away the root strip's side force over the height s, the part of the span displaced by
  // the hull boundary layer.
  ks.keel_side_force = q * (span * F * sum.side - sum.side_root * c1 * s);
  ks.keel_drag = q * span * F * sum.drag + junction;
  ks.keel_vertical_force = b.attitude.sin_heel * ks.keel_side_force;
  ks.keel_pitch_moment = ks.keel_drag * b.attitude.cos_heel * (b.upright.z_keel_deep - ks.keel_waterline_z + z_drag) -
                         ks.keel_vertical_force * (ks.keel_x_cp - b.pitch.lcg);
  ks.keel_heel_moment = ks.keel_side_force * (ks.keel_cp_depth + b.upright.z_keel_deep);
}

// Friction coefficient of the bulb at its length Reynolds number.
double bulb_friction(double re) {
  // The laws almost meet at the limits: about 0.00286 against 0.00288 at 215000, and 0.00221
  // against 0.00225 at 8e7. Each limit belongs to the law below it.
  if (re <= 215000.0) return 1.328 / std::sqrt(re);
  if (re <= 8e7) return 0.00714 / std::pow(re, 0.15) + 0.001745;
  return 0.549 / std::pow(std::log10(re) + 0.09, 2.6457);
}

// Both branches write all four bulb_state fields, so switching between bulb and bare tip leaves no
// values from an earlier call.
void set_bulb_and_tip(const KeelForceBlocks& b) {
  const BulbData& bulb = b.bulb;
  const KeelData& keel = b.keel;
  BulbState& bs = b.bulb_state;
  KeelState& ks = b.keel_state;
  const BoatAttitude& att = b.attitude;
  const double q = b.hull.q_water;
  if (bulb.bulb_present) {
    const double rho = bulb.bulb_d_over_l;
    const double cf = bulb_friction(b.hull.re_per_m * bulb.bulb_length);
    // The bracket is a form factor on flat-plate friction; a ratio of 0.2 gives 1 + 0.134 + 0.056
    // = 1.19.
    bs.bulb_drag = bulb.bulb_wetted_area * q * (1.0 + 1.5 * std::pow(rho, 1.5) + 7.0 * rho * rho * rho) * cf;
    bs.bulb_pitch_moment = bs.bulb_drag * (bulb.bulb_depth - ks.keel_waterline_z) * att.cos_heel;
    bs.tip_crossflow_force = 0.0;
    bs.tip_crossflow_vertical = 0.0;
    return;
  }
  const double cross = att.sin_leeway * att.sin_heel;
  const double c8 = keel.keel_chord(8);
  bs.tip_crossflow_force = q * cross * cross * keel.keel_tc(8) * keel.keel_value2 * c8 * c8;
  bs.tip_crossflow_vertical = bs.tip_crossflow_force * att.cos_heel;
  bs.bulb_drag = 0.0;
  bs.bulb_pitch_moment = 0.0;
  // Adjusts the moment in place, so set_keel_totals must have assigned it earlier in the same
  // call; otherwise the tip term would pile up from call to call.
  ks.keel_pitch_moment -= bs.tip_crossflow_vertical * (keel.keel_x_mid - b.pitch.lcg);
}

void set_hull_carry_over(const KeelForceBlocks& b, const KeelInflow& in, const StripSums& sum, double a) {
  const KeelData& keel = b.keel;
  const double multiplier = b.keel_state.keel_aspect_multiplier;
  const BoatAttitude& att = b.attitude;
  const BoatState& boat = b.boat;
  const KeelStripFactors& f = b.factors;
  HeeledHull& hh = b.hull;
  const double pi = b.constants.pi;
  const double q = hh.q_water;
  const double beta = in.beta;
  const double c1 = keel.keel_chord(1);

  // Root lift coefficient carried onto the hull.
  double c_r = 0.0;
  // The divisions by hull geometry entry 8 and the root stretch are made only for a loaded keel;
  // otherwise c_r and the root lift coefficient are 0.
  if (in.loaded) {
    const double t = 2.0 *
                     (beta * f.strip_induced_hull(1) / b.hull_geom.keel_hull_geom(8) +
                      in.a_p * f.strip_induced_keel(1)) /
                     f.strip_stretch(1);
    const double rt = 4.0 * f.keel_mapped_radius * t;
    const double t_reduced = std::fabs(rt) > std::fabs(sum.cl_root) ? 0.0 : sum.cl_root - rt;
    // Moves the root lift a fraction pi/4 of the way to its reduced value. With cl_root = 0.4 and
    // rt = 0.1 the result is about 0.321; with rt = 0.5 the reduced value is 0 and about 0.086
    // remains.
    c_r = sum.cl_root + (pi / 4.0) * (t_reduced - sum.cl_root);
  }
  b.foil_state.keel_root_cl = 0.5 * multiplier * c_r;

  const double H = b.foil_state.keel_root_cl * q * c1 * b.hull_geom.keel_hull_geom(7);
  const double f_h = att.Phi < 0.35 ? 0.5 : 1.0;
  // A root above the water gives depth 0, and with it G = 0, so that share of the carry-over
  // disappears.
  const double root_depth =
      std::max(keel.keel_z_le - boat.Z_trim + boat.P_trim * keel.keel_x_le / att.cos_heel, 0.0) * att.cos_heel;
  b.downwash.keel_root_depth = root_depth;
  const double G =
      0.5 * q * pi * root_depth * root_depth * multiplier * b.foils.keel_case_param * beta;
  // A negative pitch angle gives no hull lift and no drag from it.
  const double a_plus = std::max(a, 0.0);
  b.pitch.hull_lift = q * hh.aw_heeled * a_plus * a_plus;
  b.downwash.hull_downwash_angle = att.Delta * f_h;

  const double sd = att.sin_leeway;
  const double cd = att.cos_leeway;
  const double r_viscous_cb = hh.r_viscous_cb;
  const double sig1 = sum.sin_root;
  const double gam1 = sum.cos_root;
  // G is resolved with the leeway angle and H with the root strip's angle; the terms with f_h add
  // the downwash contribution, halved below Phi = 0.35.
  hh.hull_drag = cd * att.Delta * f_h * G - sd * G + (gam1 * sig1 * H * f_h - sig1 * H) + b.pitch.hull_lift * a_plus +
                 r_viscous_cb;
  // The product of |beta| and beta grows with the square of the angle yet keeps its sign, so the
  // force changes side with the flow.
  hh.hull_side_force = sd * att.Delta * f_h * G + q * hh.lateral_area * b.foils.keel_case_param * std::fabs(beta) * beta +
                       cd * G + (sig1 * sig1 * H * f_h + gam1 * H) - r_viscous_cb * hh.heeled_flow_angle;
  hh.hull_heel_moment = 0.4 * b.upright.z_keel_deep * hh.hull_side_force * att.cos_heel;
}

}  // namespace

KeelForceStatus compute_keel_forces(const FoilSectionFamily& family, double u, double s, double a,
                                    const KeelForceBlocks& b, textio::Units& units) {
  double A = 0.0;
  // Must come first: the multiplier it stores is read from the keel state by end_plate and
  // set_hull_carry_over.
  if (const KeelForceStatus st = set_aspect(b, units, A); st != KeelForceStatus::ok) return st;
  KeelInflow in;
  if (const KeelForceStatus st = set_inflow(b, in); st != KeelForceStatus::ok) return st;
  const EndPlate ep = end_plate(b, in, A, units);
  const StripSums sum = integrate_strips(family, b, in, ep);
  set_keel_totals(b, in, sum, u, s);
  set_bulb_and_tip(b);
  set_hull_carry_over(b, in, sum, a);
  return KeelForceStatus::ok;
}

KeelForceStatus compute_keel_forces(double u, double s, double a, const KeelForceBlocks& b, textio::Units& units) {
  return compute_keel_forces(foil_section_family(b.keel.KSTYPE), u, s, a, b, units);
}

}  // namespace brevanto
