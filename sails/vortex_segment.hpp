// Velocity induced by one straight vortex segment (Biot-Savart law).
//
// compute_segment_velocity(px, py, pz, ax, ay, az, bx, by, bz, vx, vy, vz)
// writes the velocity at the field point P that a straight vortex segment
// from A to B of unit strength induces, times pi: with r1 = P - A,
// r2 = P - B, r0 = B - A and c = r1 x r2,
//     v = (r0.r1/|r1| - r0.r2/|r2|) / (4 |c|^2) * c,
// so that a strength G and the factor 1/pi applied by the caller give the
// usual G/(4 pi) law.  The orientation A -> B sets the sign of the strength
// (right-hand rule about the segment).
//
// Near the segment the law is cut off: when |r1| < 1e-6 or |r2| < 1e-6 (m),
// or |c|^2 < 1e-6 (m^4, the squared length, not the length; this removes
// every point on the segment's line and its extension and every segment of
// zero length) the result is exactly (0, 0, 0).  The cut-off is absolute: a
// model-scale segment loses its velocity further out than a full-scale one.
//
// The kernel is branch-free and divides only by safe values, so that loops
// over contiguous arrays of segments vectorise and never raise a
// floating-point trap on the cut-off points.  Allocates nothing.
#pragma once

#include <cmath>

namespace brevanto {

inline constexpr double kSegmentEndCutoff = 1e-6;    // |r1|, |r2| below this give zero, m
inline constexpr double kSegmentCrossCutoff = 1e-6;  // |r1 x r2|^2 below this gives zero, m^4

inline void compute_segment_velocity(double px, double py, double pz, double ax, double ay, double az, double bx,
                                     double by, double bz, double& vx, double& vy, double& vz) {
  const double r1x = px - ax, r1y = py - ay, r1z = pz - az;
  const double r2x = px - bx, r2y = py - by, r2z = pz - bz;
  const double r0x = bx - ax, r0y = by - ay, r0z = bz - az;
  const double cx = r1y * r2z - r1z * r2y;
  const double cy = r1z * r2x - r1x * r2z;
  const double cz = r1x * r2y - r1y * r2x;
  const double c2 = cx * cx + cy * cy + cz * cz;
  const double n1 = std::sqrt(r1x * r1x + r1y * r1y + r1z * r1z);
  const double n2 = std::sqrt(r2x * r2x + r2y * r2y + r2z * r2z);
  // Safe denominators on the cut-off branches, whose result is then replaced
  // by 0 (selects rather than branches, each on its own comparison).
  const double d1 = n1 < kSegmentEndCutoff ? 1.0 : n1;
  const double d2 = n2 < kSegmentEndCutoff ? 1.0 : n2;
  const double dc = c2 < kSegmentCrossCutoff ? 1.0 : c2;
  double g = ((r0x * r1x + r0y * r1y + r0z * r1z) / d1 - (r0x * r2x + r0y * r2y + r0z * r2z) / d2) / (4.0 * dc);
  g = n1 < kSegmentEndCutoff ? 0.0 : g;
  g = n2 < kSegmentEndCutoff ? 0.0 : g;
  g = c2 < kSegmentCrossCutoff ? 0.0 : g;
  vx = g * cx;
  vy = g * cy;
  vz = g * cz;
}

}  // namespace brevanto
