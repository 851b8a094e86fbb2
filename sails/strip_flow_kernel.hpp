// The strip-flow chain of both sails, over a section-lift law given by the
// caller (sails/strip_flow.hpp gives the contract; compute_strip_flow_residual
// and sweep_strip_flow run it with the built-in polars).
//
// A section-lift law L provides, for strip i and its local flow f,
//   L.main_lift(i, f)         mainsail lift coefficient in the residual,
//   L.main_sweep_lift(i, f)   mainsail lift coefficient in the sweep,
//   L.jib_lift(i, f)          headsail lift coefficient (both).
#pragma once

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "sails/induced_velocities.hpp"
#include "sails/strip_flow.hpp"

namespace brevanto {

// Local flow of one strip: the speed V (signed as the sail's rule says), the
// sine and cosine of the angle of attack and the angle in degrees.
struct StripLocalFlow {
  double speed = 0.0;
  double sin_alpha = 0.0;
  double cos_alpha = 1.0;
  double alpha_deg = 0.0;
};

// Mainsail strip from a = onset_u + U, b = onset_w - W.
inline StripLocalFlow main_strip_local_flow(double a, double b, double deg_to_rad) {
  if (a < 0.0) return {b, 1.0, 0.0, 90.0};
  const double v = std::sqrt(a * a + b * b);
  if (v == 0.0) return {0.0, 0.0, 1.0, 0.0};
  const double s = std::fmin(1.0, std::fmax(-1.0, b / v));
  return {v, s, a / v, std::asin(s) / deg_to_rad};
}

// Headsail strip: the speed is negative for reversed chordwise flow.
inline StripLocalFlow jib_strip_local_flow(double a, double b, double deg_to_rad) {
  const double m = std::sqrt(a * a + b * b);
  if (m == 0.0) return {0.0, 0.0, 1.0, 0.0};
  const double v = a < 0.0 ? -m : m;
  const double s = std::fmin(1.0, std::fmax(-1.0, b / m));
  return {v, s, a / v, std::asin(s) / deg_to_rad};
}

// Flat-plate lift at the strip's own angle.
inline double flat_plate_lift(const StripLocalFlow& f, double pi) {
  return 5.23 * pi * f.sin_alpha * f.cos_alpha / (pi * f.sin_alpha + 4.0);
}

// Linear blend from x0 (t = 0) to x1 (t = 1), exact at both ends.
inline double blend(double x0, double x1, double t) { return (1.0 - t) * x0 + t * x1; }

// The section-lift law of the program, from the built-in polars.
struct PolarSectionLift {
  const StripFlowModel& model;

  double main_lift(int i, const StripLocalFlow& f) const;
  double main_sweep_lift(int i, const StripLocalFlow& f) const;
  double jib_lift(int i, const StripLocalFlow& f) const;
  // The mainsail's law above the stall range (closed form behind a large
  // mast, flat plate otherwise).
  double main_high_angle_lift(int i, const StripLocalFlow& f) const;
  // The headsail strip's section polar at alpha (degrees, not negative).
  double jib_section_lift(int i, double alpha) const;
};

namespace strip_flow_detail {

// Test builds stop at a strip with no flow at all; elsewhere the strip
// takes the defined zero-circulation result of the local-flow rules.
inline void check_strip_has_flow(double a, double b, const char* sail, int i) {
#if defined(BREVANTO_CHECKED_INDEX) && BREVANTO_CHECKED_INDEX
  if (a == 0.0 && b == 0.0) {
    std::fprintf(stderr, "%s strip %d has no local flow\n", sail, i);
    std::abort();
  }
#else
  (void)a;
  (void)b;
  (void)sail;
  (void)i;
#endif
}

// Trailing-leg strengths from the circulations: G(k) - G(k-1), and the foot
// legs (the headsail's not below zero).
inline void shed_from_circulation(const StripFlowModel& model, StripFlow& flow) {
  for (int k = 1; k <= kSailStrips; ++k) {
    flow.main_shed(k) = flow.main_circ(k) - flow.main_circ(k - 1);
    flow.jib_shed(k) = flow.jib_circ(k) - flow.jib_circ(k - 1);
  }
  flow.main_shed(32) = (model.foot.main_foot_vortex_factor - 1.0) * flow.main_circ(31);
  flow.jib_shed(32) = std::fmax(0.0, (model.foot.jib_foot_vortex_factor - 1.0) * flow.jib_circ(31));
}

// Recomputed induced velocities of both sails from the strengths in flow.
struct Recomputed {
  StripArray w_main, u_main, w_jib, u_jib;
};

inline void recompute(const StripFlowModel& model, const StripFlow& flow, Recomputed& out) {
  compute_all_induced_velocities(model.constants.pi, flow.main_shed, flow.main_circ, flow.jib_shed, flow.jib_circ,
                                 model.matrices, model.coefs, out.w_main, out.u_main, out.w_jib, out.u_jib);
}

// |v| above the limit becomes the limit with the sign of v.
inline double limit_to(double v, double limit) {
  if (std::fabs(v) > limit) return v < 0.0 ? -limit : limit;
  return v;
}

// (1, 2, 1)/4 over strips 2..30 of the original values; 1 and 31 kept.
inline void smooth_inner(StripArray& v) {
  const StripArray o = v;
  for (int k = 2; k <= 30; ++k) v(k) = (o(k - 1) + 2.0 * o(k) + o(k + 1)) / 4.0;
}

}  // namespace strip_flow_detail

template <class Lift>
void strip_flow_residual(const Lift& lift, const StripFlowModel& model, RangeSpan<const double> wm,
                         RangeSpan<const double> wj, RangeSpan<const double> um, RangeSpan<const double> uj,
                         RangeSpan<double> r, StripFlow& flow) {
  const SailStripCoefs& c = model.coefs;
  const double d2r = model.constants.deg_to_rad;
  flow.main_circ(0) = 0.0;
  flow.jib_circ(0) = 0.0;
  for (int i = 1; i <= kSailStrips; ++i) {
    const double a = c.main_onset_u(i) + um(i), b = c.main_onset_w(i) - wm(i);
    strip_flow_detail::check_strip_has_flow(a, b, "mainsail", i);
    const StripLocalFlow f = main_strip_local_flow(a, b, d2r);
    flow.main_circ(i) = lift.main_lift(i, f) * 0.5 * c.main_chord(i) * c.main_lift_factor(i) * f.speed;
  }
  for (int i = 1; i <= kSailStrips; ++i) {
    const double a = c.jib_onset_u(i) + uj(i), b = c.jib_onset_w(i) - wj(i);
    strip_flow_detail::check_strip_has_flow(a, b, "headsail", i);
    const StripLocalFlow f = jib_strip_local_flow(a, b, d2r);
    flow.jib_circ(i) = lift.jib_lift(i, f) * 0.5 * c.jib_chord(i) * c.jib_lift_factor(i) * f.speed;
  }
  strip_flow_detail::shed_from_circulation(model, flow);
  strip_flow_detail::Recomputed v;
  strip_flow_detail::recompute(model, flow, v);
  for (int i = 1; i <= kSailStrips; ++i) {
    r(i) = wm(i) - v.w_main(i);
    r(31 + i) = wj(i) - v.w_jib(i);
    r(62 + i) = um(i) - v.u_main(i);
    r(93 + i) = uj(i) - v.u_jib(i);
  }
}

template <class Lift>
void strip_flow_sweep(const Lift& lift, const StripFlowModel& model, WorkInducedVelocity& induced, FlowState& state,
                      StripFlow& flow) {
  const SailStripCoefs& c = model.coefs;
  const double d2r = model.constants.deg_to_rad;
  // Coefficients c = CL lift_factor of both sails at the working flow.
  StripArray cm, cj;
  for (int i = 1; i <= kSailStrips; ++i) {
    const double a = c.main_onset_u(i) + induced.ui_main(i), b = c.main_onset_w(i) - induced.wi_main(i);
    strip_flow_detail::check_strip_has_flow(a, b, "mainsail", i);
    const StripLocalFlow f = main_strip_local_flow(a, b, d2r);
    flow.main_local_speed(i) = f.speed;
    cm(i) = lift.main_sweep_lift(i, f) * c.main_lift_factor(i);
  }
  for (int i = 1; i <= kSailStrips; ++i) {
    const double a = c.jib_onset_u(i) + induced.ui_jib(i), b = c.jib_onset_w(i) - induced.wi_jib(i);
    strip_flow_detail::check_strip_has_flow(a, b, "headsail", i);
    const StripLocalFlow f = jib_strip_local_flow(a, b, d2r);
    flow.jib_local_speed(i) = f.speed;
    cj(i) = lift.jib_lift(i, f) * c.jib_lift_factor(i);
  }
  // Smoothed coefficients on strips 1..29 give the circulation there; the
  // two foot strips take fixed shares of strip 29's.
  flow.main_circ(0) = 0.0;
  flow.jib_circ(0) = 0.0;
  for (int i = 1; i <= 29; ++i) {
    const int below = i - 1 < 1 ? 1 : i - 1;
    const double cm_bar = (cm(below) + 2.0 * cm(i) + cm(i + 1)) / 4.0;
    const double cj_bar = (cj(below) + 2.0 * cj(i) + cj(i + 1)) / 4.0;
    flow.main_circ(i) = cm_bar * 0.5 * flow.main_local_speed(i) * c.main_chord(i);
    flow.jib_circ(i) = cj_bar * 0.5 * flow.jib_local_speed(i) * c.jib_chord(i);
  }
  flow.main_circ(30) = 0.67 * flow.main_circ(29);
  flow.main_circ(31) = 0.33 * flow.main_circ(29);
  flow.jib_circ(30) = 0.67 * flow.jib_circ(29);
  flow.jib_circ(31) = 0.33 * flow.jib_circ(29);
  strip_flow_detail::shed_from_circulation(model, flow);
  // The recomputed distributions, limited and smoothed, become the working
  // ones and the strip variables of the flow state.
  strip_flow_detail::Recomputed v;
  strip_flow_detail::recompute(model, flow, v);
  for (int i = 1; i <= kSailStrips; ++i) {
    v.w_main(i) = strip_flow_detail::limit_to(v.w_main(i), 2.0 * c.main_onset_w_max);
    v.w_jib(i) = strip_flow_detail::limit_to(v.w_jib(i), 2.0 * c.jib_onset_w_max);
    v.u_main(i) = strip_flow_detail::limit_to(v.u_main(i), 2.0 * c.main_onset_u_max);
    v.u_jib(i) = strip_flow_detail::limit_to(v.u_jib(i), 2.0 * c.jib_onset_u_max);
  }
  strip_flow_detail::smooth_inner(v.w_main);
  strip_flow_detail::smooth_inner(v.w_jib);
  strip_flow_detail::smooth_inner(v.u_main);
  strip_flow_detail::smooth_inner(v.u_jib);
  induced.wi_main = v.w_main;
  induced.wi_jib = v.w_jib;
  induced.ui_main = v.u_main;
  induced.ui_jib = v.u_jib;
  for (int i = 1; i <= kSailStrips; ++i) {
    state.x(i) = v.w_main(i);
    state.x(31 + i) = v.w_jib(i);
    state.x(62 + i) = v.u_main(i);
    state.x(93 + i) = v.u_jib(i);
  }
}

}  // namespace brevanto
