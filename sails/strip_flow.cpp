/*
 * Supplies the section-lift law built on the polars and runs the strip-flow templates with it. The
 * residual and the sweep each wrap the model in a PolarSectionLift, which the templates call back
 * strip by strip for a lift coefficient. The mainsail has separate laws for the two, while the
 * headsail shares one. The solve feeds the residual to the quasi-Newton solver, with flow as the
 * scratch that every evaluation overwrites.
 */
#include "sails/strip_flow.hpp"

#include "sails/polar_lookup.hpp"
#include "sails/strip_flow_kernel.hpp"
#include "state/run_state.hpp"

namespace brevanto {

double PolarSectionLift::main_high_angle_lift(int i, const StripLocalFlow& f) const {
  const double ratio = model.coefs.main_mast_chord_ratio(i);
  if (ratio > 0.5) return ratio * eval_high_angle_coefficients(f.alpha_deg + model.coefs.main_polar_angle(i)).c1;
  // A reversed strip arrives with 90 degrees and a zero cosine, so this branch gives it no lift,
  // while the large-mast branch above still can.
  return (1.0 + ratio) * flat_plate_lift(f, model.constants.pi);
}

double PolarSectionLift::main_lift(int i, const StripLocalFlow& f) const {
  const SailStripCoefs& c = model.coefs;
  const SailPolars& p = model.polars;
  // Negative angles also take this path; unlike the headsail, the mainsail has no cut-off at zero.
  if (f.alpha_deg <= 20.0) {
    return lookup_polar_a(f.alpha_deg, c.main_reynolds(i), c.main_polar_angle(i), c.main_mast_chord_ratio(i), p.a,
                          p.a_coef);
  }
  const double high = main_high_angle_lift(i, f);
  if (f.alpha_deg > 25.0) return high;
  // The blend starts from the polar held at 20 degrees, not at the current angle, so the curve has
  // no jump: 22.5 degrees weighs both sides by half, and 25 gives exactly the high-angle value.
  const double at_20 =
      lookup_polar_a(20.0, c.main_reynolds(i), c.main_polar_angle(i), c.main_mast_chord_ratio(i), p.a, p.a_coef);
  return blend(at_20, high, (f.alpha_deg - 20.0) / 5.0);
}

double PolarSectionLift::main_sweep_lift(int i, const StripLocalFlow& f) const {
  const SailStripCoefs& c = model.coefs;
  // Capping the angle keeps the sweep on the polar for stalled strips too; a reversed strip at 90
  // degrees reads the value at 20.
  return lookup_polar_a(std::fmin(f.alpha_deg, 20.0), c.main_reynolds(i), c.main_polar_angle(i),
                        c.main_mast_chord_ratio(i), model.polars.a, model.polars.a_coef);
}

double PolarSectionLift::jib_section_lift(int i, double alpha) const {
  const double camber = model.camber.jib_strip_camber(i);
  const double re = model.coefs.jib_reynolds(i);
  const SailPolars& p = model.polars;
  // The look-ups are wrapped in lambdas so that a strip evaluates just the families its case
  // names.
  auto b = [&] { return lookup_polar_b(alpha, camber, re, p.a, p.b); };
  auto c = [&] { return lookup_polar_c(alpha, camber, re, p.a, p.c); };
  auto d = [&] { return lookup_polar_d(alpha, camber, re, p.a, p.d); };
  // Family C over most of the luff, through D to B at the foot.
  switch (i) {
    case 26: return (2.0 * c() + d()) / 3.0;
    case 27: return (c() + 2.0 * d()) / 3.0;
    case 28: return d();
    case 29: return (b() + 2.0 * d()) / 3.0;
    case 30: return (2.0 * b() + d()) / 3.0;
    case 31: return b();
    default: return c();
  }
}

double PolarSectionLift::jib_lift(int i, const StripLocalFlow& f) const {
  const double alpha = f.alpha_deg;
  // The angle comes from the normal component, so this also catches reversed strips with a
  // negative one; the sign of reversed flow otherwise enters through the speed, not the
  // coefficient.
  if (alpha < 0.0) return 0.0;
  const double flat = flat_plate_lift(f, model.constants.pi);
  if (model.jib_profile == 1) {
    if (alpha <= 20.0) return jib_section_lift(i, alpha);
    // At 21.5 degrees the weight is 0.5, half the section's value at 20 and half the flat plate at
    // the present angle.
    if (alpha <= 23.0) return blend(jib_section_lift(i, 20.0), flat, (alpha - 20.0) / 3.0);
    return flat;
  }
  const SailPolars& p = model.polars;
  const double camber = model.camber.jib_strip_camber(i);
  const double re = model.coefs.jib_reynolds(i);
  if (alpha <= 23.0) return lookup_polar_b(alpha, camber, re, p.a, p.b);
  if (alpha <= 25.0) return blend(lookup_polar_b(23.0, camber, re, p.a, p.b), flat, (alpha - 23.0) / 2.0);
  return flat;
}

StripFlowModel make_strip_flow_model(const SetupData& setup, const WorkingData& work) {
  // The model holds references into setup and work, so both must outlive it and later changes to
  // them show through; jib_profile alone is copied.
  return {setup.constants,
          {setup.polar_a, setup.polar_a_coef, setup.polar_b, setup.polar_c, setup.polar_d},
          setup.rig.jib_profile,
          work.strip_coefs,
          work.strip_camber,
          work.foot_vortex,
          work.influence_matrices};
}

void compute_strip_flow_residual(const StripFlowModel& model, RangeSpan<const double> wm, RangeSpan<const double> wj,
                                 RangeSpan<const double> um, RangeSpan<const double> uj, RangeSpan<double> r,
                                 StripFlow& flow) {
  strip_flow_residual(PolarSectionLift{model}, model, wm, wj, um, uj, r, flow);
}

void sweep_strip_flow(const StripFlowModel& model, WorkInducedVelocity& induced, FlowState& state, StripFlow& flow) {
  strip_flow_sweep(PolarSectionLift{model}, model, induced, state, flow);
}

SolveStatus solve_strip_flow(const StripFlowModel& model, double step, FlowState& state, StripFlow& flow,
                             BroydenWorkspace<kStripFlowUnknowns>& workspace) {
  // The offsets 0, 31, 62 and 93 must match the block order the residual and the sweep use for the
  // state: mainsail W, headsail W, mainsail U, headsail U.
  auto residual = [&](const double* x, double* r) {
    compute_strip_flow_residual(model, RangeSpan<const double>(x, 31), RangeSpan<const double>(x + 31, 31),
                                RangeSpan<const double>(x + 62, 31), RangeSpan<const double>(x + 93, 31),
                                RangeSpan<double>(r, kStripFlowUnknowns), flow);
  };
  return solve_strip_flow_system(state.x.data(), step, residual, workspace);
}

}  // namespace brevanto
