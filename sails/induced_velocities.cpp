/*
 * Turns the vortex strengths of both sails into induced velocities by weighted sums, using
 * prebuilt influence matrices at the control points and fresh kernel evaluations at free points of
 * the centre plane. Per-strip and whole-sail entry points share the same inputs: a set of matrices
 * chosen by receiving sail, and strengths viewed as plain arrays. The matrices must have been
 * built from the current geometry before the matrix-based routines are called, since nothing here
 * checks or rebuilds them. Shed and bound strengths are taken as given; no routine derives one
 * from the other, so the caller keeps them consistent. Nothing is stored between calls.
 */
#include "sails/induced_velocities.hpp"

#include "sails/vortex_segment.hpp"

namespace brevanto {
namespace {

// Serves both as the number of control points (rows) and as the number of bound segments
// (columns).
constexpr int kStrips = 31;
// Legs leave from strip boundaries, so there is one more than there are strips. Bound sums must
// stop at 31, because column 32 of a bound matrix is never filled.
constexpr int kLegs = 32;

// One row of a pair of matrix sums: sum_j [a(i,j) x(j) + b(i,j) y(j)] over
// j = 1..n, in the order of j.
double row_sum(int i, int n, const InfluenceMatrix& a, const double* x, const InfluenceMatrix& b, const double* y) {
  double sum = 0.0;
  // The matrices count from 1 and the pointers from 0, hence j - 1. Both products are added
  // together before they join the sum; column_sums groups them the same way, and splitting them in
  // one place only would change the rounding.
  for (int j = 1; j <= n; ++j) sum += a(i, j) * x[j - 1] + b(i, j) * y[j - 1];
  return sum;
}

// The same sums for all rows at once, column by column (each row's terms
// still in the order of j).
void column_sums(int n, const InfluenceMatrix& a, const double* x, const InfluenceMatrix& b, const double* y,
                 double* __restrict sum) {
  // Clearing here lets a caller reuse one buffer for several sums.
  for (int i = 0; i < kStrips; ++i) sum[i] = 0.0;
  for (int j = 1; j <= n; ++j) {
    // The restrict promise holds because sum is a local buffer of the caller and never part of a
    // matrix; it lets the inner loop run over contiguous columns without reloading.
    const double* __restrict ac = a.column(j);
    const double* __restrict bc = b.column(j);
    const double xj = x[j - 1], yj = y[j - 1];
    for (int i = 0; i < kStrips; ++i) sum[i] += ac[i] * xj + bc[i] * yj;
  }
}

// The matrices of the control points of one sail: W and U, trailing legs and
// bound segments, from the mainsail (first) and the headsail (second).
struct RowMatrices {
  // The order of the members matters: main_rows and jib_rows fill them by position, and all have
  // the same type, so a swap would compile silently. The references are valid only as long as the
  // InfluenceMatrices they came from.
  const InfluenceMatrix &tw_main, &tw_jib, &tu_main, &tu_jib, &bw_main, &bw_jib, &bu_main, &bu_jib;
};

RowMatrices main_rows(const InfluenceMatrices& m) {
  return {m.main_from_main_trailing_w, m.main_from_jib_trailing_w, m.main_from_main_trailing_u,
          m.main_from_jib_trailing_u,  m.main_from_main_bound_w,   m.main_from_jib_bound_w,
          m.main_from_main_bound_u,    m.main_from_jib_bound_u};
}

// The mainsail stays the first source here too, although the headsail is now the receiving sail,
// so that each matrix meets the strengths of its own source.
RowMatrices jib_rows(const InfluenceMatrices& m) {
  return {m.jib_from_main_trailing_w, m.jib_from_jib_trailing_w, m.jib_from_main_trailing_u,
          m.jib_from_jib_trailing_u,  m.jib_from_main_bound_w,   m.jib_from_jib_bound_w,
          m.jib_from_main_bound_u,    m.jib_from_jib_bound_u};
}

// Strengths as plain arrays from element 1 (shed 1..32, circulation 1..31).
struct Strengths {
  // Non-owning pointers into the caller's arrays, which must outlive this view.
  const double *ms, *mg, *js, *jg;
};

Strengths strengths(const ShedArray& main_shed, const CirculationArray& main_circ, const ShedArray& jib_shed,
                    const CirculationArray& jib_circ) {
  // Circulation arrays start at element 0, shed arrays at element 1, so only the former are
  // shifted. For j = 5, mg[4] is then main_circ(5) and ms[4] is main_shed(5).
  return {main_shed.data(), main_circ.data() + 1, jib_shed.data(), jib_circ.data() + 1};
}

void strip_velocities(int i, double pi, double trailing_factor, const RowMatrices& r, const Strengths& s, double& w,
                      double& u) {
  // The trailing factor already contains 1/pi, so this applies to the bound sums only. With K = 1
  // both parts get the same weight. Multiplying by the reciprocal, as sail_velocities does, keeps
  // the two routines equal to the last bit; a division could round differently.
  const double inv_pi = 1.0 / pi;
  w = trailing_factor * row_sum(i, kLegs, r.tw_main, s.ms, r.tw_jib, s.js) +
      inv_pi * row_sum(i, kStrips, r.bw_main, s.mg, r.bw_jib, s.jg);
  u = trailing_factor * row_sum(i, kLegs, r.tu_main, s.ms, r.tu_jib, s.js) +
      inv_pi * row_sum(i, kStrips, r.bu_main, s.mg, r.bu_jib, s.jg);
}

void sail_velocities(double pi, const StripArray& trailing_factor, const RowMatrices& r, const Strengths& s,
                     StripArray& w, StripArray& u) {
  const double inv_pi = 1.0 / pi;
  double trailing[kStrips], bound[kStrips];
  column_sums(kLegs, r.tw_main, s.ms, r.tw_jib, s.js, trailing);
  column_sums(kStrips, r.bw_main, s.mg, r.bw_jib, s.jg, bound);
  for (int i = 1; i <= kStrips; ++i) w(i) = trailing_factor(i) * trailing[i - 1] + inv_pi * bound[i - 1];
  // The buffers are overwritten for U, so w has to be complete before this point.
  column_sums(kLegs, r.tu_main, s.ms, r.tu_jib, s.js, trailing);
  column_sums(kStrips, r.bu_main, s.mg, r.bu_jib, s.jg, bound);
  for (int i = 1; i <= kStrips; ++i) u(i) = trailing_factor(i) * trailing[i - 1] + inv_pi * bound[i - 1];
}

// One sail's share at row i of the other sail's matrices.
void share_at_strip(int i, double pi, double trailing_factor, const InfluenceMatrix& tw, const InfluenceMatrix& tu,
                    const InfluenceMatrix& bw, const InfluenceMatrix& bu, const ShedArray& shed,
                    const CirculationArray& circ, double& w, double& u) {
  // Four separate sums over one source sail. The grouping differs from row_sum, so this share plus
  // the sail's own share matches the full velocity only to rounding.
  double tws = 0.0, tus = 0.0, bws = 0.0, bus = 0.0;
  for (int j = 1; j <= kLegs; ++j) {
    tws += tw(i, j) * shed(j);
    tus += tu(i, j) * shed(j);
  }
  for (int k = 1; k <= kStrips; ++k) {
    bws += bw(i, k) * circ(k);
    bus += bu(i, k) * circ(k);
  }
  const double inv_pi = 1.0 / pi;
  // The factor belongs to the receiving strip, not to the sail whose strengths are summed.
  w = trailing_factor * tws + inv_pi * bws;
  u = trailing_factor * tus + inv_pi * bus;
}

// (1/pi) sum_k G(k) K(P(k)->P(k+1)).t(i), the kernels of row i of the real
// bound line's U matrix.
double bound_line_velocity(int i, double pi, const InfluenceMatrix& line_u, const CirculationArray& circ) {
  double sum = 0.0;
  for (int k = 1; k <= kStrips; ++k) sum += circ(k) * line_u(i, k);
  return sum / pi;
}

// Adds the velocity at (px, 0, pz) of one sail's legs and bound line, each
// with its image, weighted by the strengths.
void add_wake_of_sail(double px, double pz, const SailVortexLines& s, const ShedArray& shed,
                      const CirculationArray& circ, double& sx, double& sy) {
  for (int j = 1; j <= kLegs; ++j) {
    double rx = 0.0, ry = 0.0, rz = 0.0, ix = 0.0, iy = 0.0, iz = 0.0;
    compute_segment_velocity(px, 0.0, pz, s.far_x(j), s.far_y(j), s.far_z(j), s.end_x(j), s.end_y(j), s.end_z(j), rx,
                             ry, rz);
    compute_segment_velocity(px, 0.0, pz, s.far_x(j), s.far_image_y(j), s.far_image_z(j), s.end_x(j),
                             s.end_image_y(j), s.end_image_z(j), ix, iy, iz);
    // The image leg is evaluated in the same direction as the real one, F' to R', so its opposite
    // circulation appears as a minus sign. The vertical components are dropped.
    sx += shed(j) * (rx - ix);
    sy += shed(j) * (ry - iy);
  }
  for (int k = 1; k <= kStrips; ++k) {
    double rx = 0.0, ry = 0.0, rz = 0.0, ix = 0.0, iy = 0.0, iz = 0.0;
    compute_segment_velocity(px, 0.0, pz, s.bound_x(k), s.bound_y(k), s.bound_z(k), s.bound_x(k + 1),
                             s.bound_y(k + 1), s.bound_z(k + 1), rx, ry, rz);
    // Here the endpoints are swapped instead, which already reverses the image; that is why it is
    // added below. Subtracting it as for the legs would reverse it twice.
    compute_segment_velocity(px, 0.0, pz, s.bound_x(k + 1), s.bound_image_y(k + 1), s.bound_image_z(k + 1),
                             s.bound_x(k), s.bound_image_y(k), s.bound_image_z(k), ix, iy, iz);
    sx += circ(k) * (rx + ix);
    sy += circ(k) * (ry + iy);
  }
}

}  // namespace

// Strip i must lie in 1..31. The other elements of w and u keep their values, so a caller can
// update one strip at a time.
void compute_main_induced_velocities(int i, double pi, const ShedArray& main_shed, const CirculationArray& main_circ,
                                     const ShedArray& jib_shed, const CirculationArray& jib_circ,
                                     const InfluenceMatrices& m, const SailStripCoefs& coefs, StripArray& w,
                                     StripArray& u) {
  strip_velocities(i, pi, coefs.main_trailing_factor(i), main_rows(m),
                   strengths(main_shed, main_circ, jib_shed, jib_circ), w(i), u(i));
}

void compute_jib_induced_velocities(int i, double pi, const ShedArray& main_shed, const CirculationArray& main_circ,
                                    const ShedArray& jib_shed, const CirculationArray& jib_circ,
                                    const InfluenceMatrices& m, const SailStripCoefs& coefs, StripArray& w,
                                    StripArray& u) {
  strip_velocities(i, pi, coefs.jib_trailing_factor(i), jib_rows(m),
                   strengths(main_shed, main_circ, jib_shed, jib_circ), w(i), u(i));
}

void compute_all_induced_velocities(double pi, const ShedArray& main_shed, const CirculationArray& main_circ,
                                    const ShedArray& jib_shed, const CirculationArray& jib_circ,
                                    const InfluenceMatrices& m, const SailStripCoefs& coefs, StripArray& w_main,
                                    StripArray& u_main, StripArray& w_jib, StripArray& u_jib) {
  const Strengths s = strengths(main_shed, main_circ, jib_shed, jib_circ);
  sail_velocities(pi, coefs.main_trailing_factor, main_rows(m), s, w_main, u_main);
  sail_velocities(pi, coefs.jib_trailing_factor, jib_rows(m), s, w_jib, u_jib);
}

// Overwrites w and u with the headsail's contribution alone; the mainsail's own part, including
// its image, has to be added by the caller if wanted.
void compute_main_strip_induced_velocity(int i, double pi, const ShedArray& jib_shed, const CirculationArray& jib_circ,
                                         const InfluenceMatrices& m, const SailStripCoefs& coefs, double& w,
                                         double& u) {
  share_at_strip(i, pi, coefs.main_trailing_factor(i), m.main_from_jib_trailing_w, m.main_from_jib_trailing_u,
                 m.main_from_jib_bound_w, m.main_from_jib_bound_u, jib_shed, jib_circ, w, u);
}

void compute_jib_strip_induced_velocity(int i, double pi, const ShedArray& main_shed,
                                        const CirculationArray& main_circ, const InfluenceMatrices& m,
                                        const SailStripCoefs& coefs, double& w, double& u) {
  share_at_strip(i, pi, coefs.jib_trailing_factor(i), m.jib_from_main_trailing_w, m.jib_from_main_trailing_u,
                 m.jib_from_main_bound_w, m.jib_from_main_bound_u, main_shed, main_circ, w, u);
}

void sum_jib_bound_velocity_at_main(int i, double pi, const CirculationArray& jib_circ, const InfluenceMatrices& m,
                                    double& v) {
  // Uses the matrix holding the real line only; main_from_jib_bound_u would bring in the image as
  // well.
  v = bound_line_velocity(i, pi, m.main_from_jib_bound_line_u, jib_circ);
}

void sum_main_bound_velocity_at_jib(int i, double pi, const CirculationArray& main_circ, const InfluenceMatrices& m,
                                    double& v) {
  v = bound_line_velocity(i, pi, m.jib_from_main_bound_line_u, main_circ);
}

void sum_wake_velocity_at_point(double pi, const ShedArray& main_shed, const CirculationArray& main_circ,
                                const ShedArray& jib_shed, const CirculationArray& jib_circ,
                                const StripVortexGeometry& geometry, double& vy, double& vx, double px, double pz) {
  // Both sails add into the same sums, which are scaled once at the end. Unlike the strip
  // routines, this applies no trailing factor, so legs and bound lines weigh equally.
  double sx = 0.0, sy = 0.0;
  add_wake_of_sail(px, pz, geometry.strip_geometry_main, main_shed, main_circ, sx, sy);
  add_wake_of_sail(px, pz, geometry.strip_geometry_jib, jib_shed, jib_circ, sx, sy);
  // The outputs come in the order vy, vx, the reverse of the sx, sy order of the helper.
  vy = sy / pi;
  vx = sx / pi;
}

void sum_wake_velocity_at_height(double pi, const ShedArray& main_shed, const CirculationArray& main_circ,
                                 const ShedArray& jib_shed, const CirculationArray& jib_circ,
                                 const StripVortexGeometry& geometry, double& vy, double& vx, double h) {
  // The mast axis is x = 0, and the height goes in as pz, the last argument.
  sum_wake_velocity_at_point(pi, main_shed, main_circ, jib_shed, jib_circ, geometry, vy, vx, 0.0, h);
}

}  // namespace brevanto
