#include "sails/influence_matrices.hpp"

#include "sails/vortex_segment.hpp"

namespace brevanto {
namespace {

constexpr int kPoints = 31;

// Endpoints of a vortex segment and of its mirror image.
struct SegmentPair {
  double ax, ay, az, bx, by, bz;            // real segment A -> B
  double iax, iay, iaz, ibx, iby, ibz;      // image A' -> B'
};

// Column of the W and U matrices for one segment pair at the 31 control
// points of `points`: V = K(A->B) - K(A'->B') (the real segment left out when
// with_real is false), projected on each point's W and U directions; when
// real_u_col is given, also K(A->B) alone projected on the U direction.
template <bool with_real>
void fill_column(const SailVortexLines& points, const SegmentPair& s, double* __restrict w_col,
                 double* __restrict u_col, double* __restrict real_u_col = nullptr) {
  const double* __restrict cx = points.control_x.data();
  const double* __restrict cy = points.control_y.data();
  const double* __restrict cz = points.control_z.data();
  const double* __restrict nx = points.w_dir_x.data();
  const double* __restrict ny = points.w_dir_y.data();
  const double* __restrict nz = points.w_dir_z.data();
  const double* __restrict tx = points.u_dir_x.data();
  const double* __restrict ty = points.u_dir_y.data();
  const double* __restrict tz = points.u_dir_z.data();
  const double ax = s.ax, ay = s.ay, az = s.az, bx = s.bx, by = s.by, bz = s.bz;
  const double iax = s.iax, iay = s.iay, iaz = s.iaz, ibx = s.ibx, iby = s.iby, ibz = s.ibz;
  for (int i = 0; i < kPoints; ++i) {
    double vx = 0.0, vy = 0.0, vz = 0.0;
    compute_segment_velocity(cx[i], cy[i], cz[i], iax, iay, iaz, ibx, iby, ibz, vx, vy, vz);
    if constexpr (with_real) {
      double rx = 0.0, ry = 0.0, rz = 0.0;
      compute_segment_velocity(cx[i], cy[i], cz[i], ax, ay, az, bx, by, bz, rx, ry, rz);
      if (real_u_col != nullptr) real_u_col[i] = rx * tx[i] + ry * ty[i] + rz * tz[i];
      vx = rx - vx;
      vy = ry - vy;
      vz = rz - vz;
    } else {
      vx = -vx;
      vy = -vy;
      vz = -vz;
    }
    w_col[i] = vx * nx[i] + vy * ny[i] + vz * nz[i];
    u_col[i] = vx * tx[i] + vy * ty[i] + vz * tz[i];
  }
}

// Trailing leg j of `legs`, F(j) -> R(j), and its image.
SegmentPair trailing_leg(const SailVortexLines& legs, int j) {
  return {legs.far_x(j),  legs.far_y(j),       legs.far_z(j),       legs.end_x(j), legs.end_y(j),
          legs.end_z(j),  legs.far_x(j),       legs.far_image_y(j), legs.far_image_z(j),
          legs.end_x(j),  legs.end_image_y(j), legs.end_image_z(j)};
}

// Bound segment j of `legs`, P(j) -> P(j+1), and its image.
SegmentPair bound_segment(const SailVortexLines& legs, int j) {
  return {legs.bound_x(j),       legs.bound_y(j),           legs.bound_z(j),
          legs.bound_x(j + 1),   legs.bound_y(j + 1),       legs.bound_z(j + 1),
          legs.bound_x(j),       legs.bound_image_y(j),     legs.bound_image_z(j),
          legs.bound_x(j + 1),   legs.bound_image_y(j + 1), legs.bound_image_z(j + 1)};
}

// The four matrices of the control points of `points` from the vortex
// elements of `vortices`; of the other sail also the real bound line's U
// matrix (bound_line_u).
void fill_pair(const SailVortexLines& points, const SailVortexLines& vortices, bool own_sail,
               InfluenceMatrix& trailing_w, InfluenceMatrix& trailing_u, InfluenceMatrix& bound_w,
               InfluenceMatrix& bound_u, InfluenceMatrix* bound_line_u) {
  for (int j = 1; j <= 32; ++j) {
    fill_column<true>(points, trailing_leg(vortices, j), trailing_w.column(j), trailing_u.column(j));
  }
  for (int j = 1; j <= 31; ++j) {
    const SegmentPair s = bound_segment(vortices, j);
    if (own_sail) {
      fill_column<false>(points, s, bound_w.column(j), bound_u.column(j));
    } else {
      fill_column<true>(points, s, bound_w.column(j), bound_u.column(j), bound_line_u->column(j));
    }
  }
}

}  // namespace

void build_influence_matrices(const StripVortexGeometry& geometry, InfluenceMatrices& m) {
  const SailVortexLines& main = geometry.strip_geometry_main;
  const SailVortexLines& jib = geometry.strip_geometry_jib;
  fill_pair(main, main, true, m.main_from_main_trailing_w, m.main_from_main_trailing_u, m.main_from_main_bound_w,
            m.main_from_main_bound_u, nullptr);
  fill_pair(main, jib, false, m.main_from_jib_trailing_w, m.main_from_jib_trailing_u, m.main_from_jib_bound_w,
            m.main_from_jib_bound_u, &m.main_from_jib_bound_line_u);
  fill_pair(jib, main, false, m.jib_from_main_trailing_w, m.jib_from_main_trailing_u, m.jib_from_main_bound_w,
            m.jib_from_main_bound_u, &m.jib_from_main_bound_line_u);
  fill_pair(jib, jib, true, m.jib_from_jib_trailing_w, m.jib_from_jib_trailing_u, m.jib_from_jib_bound_w,
            m.jib_from_jib_bound_u, nullptr);
}

}  // namespace brevanto
