// Potential flow about the hull's equivalent body of revolution.
//
// compute_body_potential_flow runs once per force evaluation, after the
// heeled hydrostatics have measured the hull at the trial heel, sinkage and
// trim (returned ok: station beams, girths and areas, n_wet, i_first,
// i_max_section, the waterline ends, lwl_heeled, bwl_heeled, ax_heeled,
// x_max_section and entrance_length of HeeledHull belong to this attitude,
// with n_wet - i_first >= 2) and the force assembly has set the attitude's
// trigonometric values and the Froude number.  It
//  1. turns each wetted station into the radius of a body of revolution
//     (the section's ellipse read off the body-shape chart, plus the
//     displacement thickness of a turbulent boundary layer by the ITTC-57
//     line), on the body abscissa s = -1 at the bow to s = 0 at 0.1 lwl
//     aft of the first wetted station, and closes the tail onto a constant
//     radius: the wake behind it is a semi-infinite cylinder;
//  2. solves the flow of an axial source distribution in a uniform stream on
//     the 40-point Gauss-Legendre collocation of body and wake by a Neumann
//     series with the paraboloid through each point as comparison body,
//     giving the surface-speed ratios u/U;
//  3. forms the peak speed, the pressure measures, the hull wave profile and
//     the arc length along the meridian (hydro/hull_wave_profile.hpp), maps
//     the body onto the wetted length under the wave profile and sets up the
//     splines the boundary-layer march reads: surface speed and equivalent
//     radius over arc length.
// It writes HeeledHull (max_section_radius, bow_radius_slope, bl_start_arc,
// meridian_length), PitchBalance (body_speed_peak, body_speed_004,
// body_speed_025), HullWaveProfile, BoundaryLayerState (bl_x_table, the speed
// and radius splines, bl_start_station) and cp_squared = lwl_heeled times the
// body integral of (u^2 - 1)^2 r ds.  Nothing else is read or written; the
// result depends only on its inputs.
//
// Statuses, returned as soon as a step fails (the outputs of the steps
// before keep their new values):
//   spline_abscissae (1)        a spline set-up found its abscissae not
//                               increasing, or two stations map onto the
//                               same arc length;
//   spline_tensions (3)         a spline's tensions did not settle;
//   bow_end_not_forward (5),
//   stern_end_not_aft (6)       from the wave profile;
//   series_not_converged (8)    the Neumann series missed 2e-5 in 1999 passes;
//   wetted_length_too_short (9) fewer than five station intervals between
//                               i_first and n_wet, too few to close the tail
//                               (nothing written).
// Nothing is allocated; the 80 x 80 kernel lives on the stack.
#pragma once

#include "numerics/index_array.hpp"
#include "state/boat_attitude.hpp"
#include "state/boat_state.hpp"
#include "state/boundary_layer.hpp"
#include "state/heeled_hull.hpp"
#include "state/hull_sections.hpp"
#include "state/hull_wave_profile.hpp"
#include "state/physical_constants.hpp"
#include "state/pitch_balance.hpp"
#include "state/upright_hull.hpp"

namespace brevanto {

enum class [[nodiscard]] BodyFlowStatus : int {
  ok = 0,
  spline_abscissae = 1,
  spline_tensions = 3,
  bow_end_not_forward = 5,
  stern_end_not_aft = 6,
  series_not_converged = 8,
  wetted_length_too_short = 9,
};

// re_per_m: Reynolds number per metre; dx: the force assembly's step
// (3 * 0.0025 lwl), which places the start of the boundary layer dx aft of
// the forward end of the wetted length.  hh is read (the immersed hull) and
// written (the fields named above).
BodyFlowStatus compute_body_potential_flow(double re_per_m, double dx, const HullSections& hs,
                                           const UprightHull& upright, const BoatAttitude& att,
                                           const BoatState& boat, const PhysicalConstants& pc, HeeledHull& hh,
                                           HullWaveProfile& wave, BoundaryLayerState& bl, PitchBalance& pitch,
                                           double& cp_squared);

// Radius of the body of revolution that stands for an elliptic section of
// semi-axes p and q (swapped in place first when q > p), from the body-shape
// chart at the ratios p/ell and q/ell, times sqrt(g) (g: the section's area
// ratio).  Beyond the chart the edge cell is continued linearly; the chart
// value t is kept in [0, 0.6666].  With allow_skip a larger ratio above 0.6
// returns q without reading the chart.
double interpolate_table_21x19(bool allow_skip, double ell, double& p, double& q, double g, double& t);

// Vertex (xv, yv) of the parabola through three points of distinct x.
void fit_parabola_vertex(double x1, double x2, double x3, double y1, double y2, double y3, double& xv, double& yv);

// ---- The source model on its own, for a body given as a spline. ----

inline constexpr int kBodyPoints = 56;  // body-table points at most

// A body of revolution of unit length: radius T(s) on s = -1 (nose) .. 0,
// as a rational spline over n points (s(1) = -1, T(1) = 0), followed by a
// cylinder of radius T_N to s = infinity.
struct BodyOfRevolution {
  int n = 0;
  RangeArray<double, 1, kBodyPoints> s{};
  RangeArray<double, 1, kBodyPoints> T{};
  RangeArray2<double, 1, 4, 1, kBodyPoints> coef{};
  RangeArray<double, 1, kBodyPoints> tension{};
  double tail_radius = 0.0;  // T_N > 0
};

// Collocation points 1..40 on the body, 41..80 in the wake; point 0 is the
// nose (s = -1).
struct BodyCollocation {
  RangeArray<double, 0, 80> s{};      // abscissa; s(0) = -1 at the nose
  RangeArray<double, 1, 80> r{};      // radius
  RangeArray<double, 1, 80> rho{};    // radius squared
  RangeArray<double, 1, 80> c{};      // 1/sqrt(1 + r'^2)
  RangeArray<double, 1, 80> omega{};  // quadrature factor
};

void place_collocation_points(const BodyOfRevolution& body, BodyCollocation& col);

// Surface-speed ratios u(0..80) (u(0) = 0 at the nose) of the Neumann
// series; passes receives the number of passes run.  Returns ok or
// series_not_converged.
BodyFlowStatus solve_surface_speeds(const BodyCollocation& col, RangeArray<double, 0, 80>& u, int& passes);

// Peak surface speed: the first largest speed at points 10..38 and the
// vertex of the parabola through it and its two neighbours.  Where that
// parabola has no maximum between the neighbours (points in line, or the
// peak lies before the window, which then starts on a falling slope), the
// point's own speed.
double estimate_peak_speed(const BodyCollocation& col, const RangeArray<double, 0, 80>& u);

}  // namespace brevanto
