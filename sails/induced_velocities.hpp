// Induced velocities of both sails' vortex systems.
//
// Strengths, per sail, as held in StripFlow or InitialCirculation:
//   shed(k), k = 1..32     strength of trailing leg k (boundary k; 32 at the foot);
//   circ(i), i = 0..31     bound circulation of strip i; element 0 is never read.
// Per strip i the trailing sums are weighted by the strip's trailing factor
// (main_trailing_factor(i) or jib_trailing_factor(i) of SailStripCoefs, K/pi
// with 1 <= K < 2) and the bound sums by 1/pi:
//   W_main(i) = tf(i) sum_{j=1..32} [MMtw(i,j) ms(j) + MJtw(i,j) js(j)]
//             + (1/pi) sum_{k=1..31} [MMbw(i,k) mG(k) + MJbw(i,k) jG(k)]
// with the influence matrices main_from_main_trailing_w (MMtw) and so on;
// U with the U matrices; the headsail likewise with its own matrices and
// jib_trailing_factor.  Results in m/s along the strip's W and U directions.
//
// compute_main_induced_velocities(i, ...), compute_jib_induced_velocities(i, ...)
//     write element i of w and u: both sails' share at strip i.
// compute_all_induced_velocities(...)
//     all 31 strips of both sails at once, bit for bit the values of the two
//     per-strip routines (the sums run in the same order).
// compute_main_strip_induced_velocity, compute_jib_strip_induced_velocity
//     only the other sail's share at strip i.
// sum_jib_bound_velocity_at_main(i, ...), sum_main_bound_velocity_at_jib(i, ...)
//     (1/pi) sum_k G(k) K(P(k)->P(k+1)).t(i): the U-direction velocity at
//     control point i that the other sail's real bound line induces (no
//     image), from the kernels kept in the influence matrices.
// sum_wake_velocity_at_height(...)
//     y and x components of the velocity of both sails' full vortex systems
//     (legs and bound lines with their images, no trailing factor) at the
//     point (0, 0, h) of the mast axis, times 1/pi;
// sum_wake_velocity_at_point(...)
//     the same at any point (px, 0, pz) of the boat's centre plane, such as
//     a masthead anemometer ahead of and above the mast top.
// All are pure functions of their arguments; they allocate nothing and
// return no status.
#pragma once

#include "state/influence_matrices.hpp"
#include "state/sail_strip_coefs.hpp"
#include "state/strip_flow.hpp"
#include "state/strip_vortex_geometry.hpp"

namespace brevanto {

void compute_main_induced_velocities(int i, double pi, const ShedArray& main_shed, const CirculationArray& main_circ,
                                     const ShedArray& jib_shed, const CirculationArray& jib_circ,
                                     const InfluenceMatrices& m, const SailStripCoefs& coefs, StripArray& w,
                                     StripArray& u);
void compute_jib_induced_velocities(int i, double pi, const ShedArray& main_shed, const CirculationArray& main_circ,
                                    const ShedArray& jib_shed, const CirculationArray& jib_circ,
                                    const InfluenceMatrices& m, const SailStripCoefs& coefs, StripArray& w,
                                    StripArray& u);

void compute_all_induced_velocities(double pi, const ShedArray& main_shed, const CirculationArray& main_circ,
                                    const ShedArray& jib_shed, const CirculationArray& jib_circ,
                                    const InfluenceMatrices& m, const SailStripCoefs& coefs, StripArray& w_main,
                                    StripArray& u_main, StripArray& w_jib, StripArray& u_jib);

void compute_main_strip_induced_velocity(int i, double pi, const ShedArray& jib_shed, const CirculationArray& jib_circ,
                                         const InfluenceMatrices& m, const SailStripCoefs& coefs, double& w,
                                         double& u);
void compute_jib_strip_induced_velocity(int i, double pi, const ShedArray& main_shed,
                                        const CirculationArray& main_circ, const InfluenceMatrices& m,
                                        const SailStripCoefs& coefs, double& w, double& u);

void sum_jib_bound_velocity_at_main(int i, double pi, const CirculationArray& jib_circ, const InfluenceMatrices& m,
                                    double& v);
void sum_main_bound_velocity_at_jib(int i, double pi, const CirculationArray& main_circ, const InfluenceMatrices& m,
                                    double& v);

void sum_wake_velocity_at_height(double pi, const ShedArray& main_shed, const CirculationArray& main_circ,
                                 const ShedArray& jib_shed, const CirculationArray& jib_circ,
                                 const StripVortexGeometry& geometry, double& vy, double& vx, double h);
void sum_wake_velocity_at_point(double pi, const ShedArray& main_shed, const CirculationArray& main_circ,
                                const ShedArray& jib_shed, const CirculationArray& jib_circ,
                                const StripVortexGeometry& geometry, double& vy, double& vx, double px, double pz);

}  // namespace brevanto
