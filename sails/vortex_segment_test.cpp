// Straight vortex segment: the closed-form law against the Biot-Savart
// integral, the cut-off near the segment and on its line, and the downwash of
// a horseshoe vortex.
#include "sails/vortex_segment.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <random>

namespace brevanto {
namespace {

constexpr double kPi = 3.141592653589793;

struct Vec {
  double x, y, z;
};

Vec kernel(const Vec& p, const Vec& a, const Vec& b) {
  Vec v{};
  compute_segment_velocity(p.x, p.y, p.z, a.x, a.y, a.z, b.x, b.y, b.z, v.x, v.y, v.z);
  return v;
}

// pi/(4 pi) times the Biot-Savart integral of dl x (P - X)/|P - X|^3 along
// the segment, by 5-point Gauss-Legendre on 400 panels.
Vec integrated(const Vec& p, const Vec& a, const Vec& b) {
  const std::array<double, 5> node = {0.0, -0.5384693101056831, 0.5384693101056831, -0.9061798459386640,
                                      0.9061798459386640};
  const std::array<double, 5> weight = {0.5688888888888889, 0.4786286704993665, 0.4786286704993665,
                                        0.2369268850562781, 0.2369268850562781};
  const Vec d{b.x - a.x, b.y - a.y, b.z - a.z};
  const int panels = 400;
  Vec sum{0, 0, 0};
  for (int k = 0; k < panels; ++k) {
    for (int q = 0; q < 5; ++q) {
      const double t = (k + 0.5 * (1.0 + node[q])) / panels;
      const Vec r{p.x - (a.x + t * d.x), p.y - (a.y + t * d.y), p.z - (a.z + t * d.z)};
      const double r3 = std::pow(r.x * r.x + r.y * r.y + r.z * r.z, 1.5);
      const double w = 0.5 * weight[q] / panels / r3;
      sum.x += w * (d.y * r.z - d.z * r.y);
      sum.y += w * (d.z * r.x - d.x * r.z);
      sum.z += w * (d.x * r.y - d.y * r.x);
    }
  }
  return {0.25 * sum.x, 0.25 * sum.y, 0.25 * sum.z};
}

double norm(const Vec& v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }

// Random segments of 0.5..5 m and field points at least 0.2 segment lengths
// from the segment's line: the closed form matches the integrated law, and
// reversing the segment reverses the velocity.
TEST(VortexSegment, MatchesTheIntegratedBiotSavartLawAtRandomPoints) {
  std::mt19937 gen(20240611);
  std::uniform_real_distribution<double> u(-3.0, 3.0);
  int tested = 0;
  while (tested < 200) {
    const Vec a{u(gen), u(gen), u(gen)};
    const Vec b{u(gen), u(gen), u(gen)};
    const Vec p{u(gen), u(gen), u(gen)};
    const Vec d{b.x - a.x, b.y - a.y, b.z - a.z};
    const double len = norm(d);
    const Vec ap{p.x - a.x, p.y - a.y, p.z - a.z};
    const double dist = norm({d.y * ap.z - d.z * ap.y, d.z * ap.x - d.x * ap.z, d.x * ap.y - d.y * ap.x}) / len;
    if (len < 0.5 || len > 5.0 || dist < 0.2 * len) continue;
    ++tested;
    const Vec v = kernel(p, a, b);
    const Vec ref = integrated(p, a, b);
    const double scale = norm(ref);
    EXPECT_NEAR(v.x, ref.x, 1e-9 * scale) << tested;
    EXPECT_NEAR(v.y, ref.y, 1e-9 * scale) << tested;
    EXPECT_NEAR(v.z, ref.z, 1e-9 * scale) << tested;
    const Vec back = kernel(p, b, a);
    EXPECT_EQ(back.x, -v.x);
    EXPECT_EQ(back.y, -v.y);
    EXPECT_EQ(back.z, -v.z);
  }
}

// Points on the segment, at its ends and on its line beyond either end give
// exactly zero, as does a segment of zero length.
TEST(VortexSegment, PointsOnTheSegmentsLineGiveExactlyZero) {
  std::mt19937 gen(7);
  std::uniform_real_distribution<double> u(-3.0, 3.0);
  std::uniform_real_distribution<double> along(-2.0, 3.0);
  for (int n = 0; n < 200; ++n) {
    const Vec a{u(gen), u(gen), u(gen)};
    const Vec b{u(gen), u(gen), u(gen)};
    const double t = n == 0 ? 0.0 : n == 1 ? 1.0 : along(gen);
    const Vec p{a.x + t * (b.x - a.x), a.y + t * (b.y - a.y), a.z + t * (b.z - a.z)};
    const Vec v = kernel(p, a, b);
    EXPECT_EQ(v.x, 0.0) << t;
    EXPECT_EQ(v.y, 0.0) << t;
    EXPECT_EQ(v.z, 0.0) << t;
  }
  const Vec a{1.0, 2.0, 3.0};
  const Vec v = kernel({0.0, 0.0, 0.0}, a, a);
  EXPECT_EQ(v.x, 0.0);
  EXPECT_EQ(v.y, 0.0);
  EXPECT_EQ(v.z, 0.0);
}

TEST(VortexSegment, UnitSegmentAtHalfHeightOneMetreAway) {
  const Vec v = kernel({1.0, 0.0, 0.5}, {0.0, 0.0, 0.0}, {0.0, 0.0, 1.0});
  EXPECT_EQ(v.x, 0.0);
  EXPECT_NEAR(v.y, std::sqrt(5.0) / 10.0, 1e-15);
  EXPECT_EQ(v.z, 0.0);
}

// The cut-off on |r1 x r2|^2 = (length * distance)^2 is absolute: 1 mm from
// a 1 m segment, but 0.1 m from a 1 cm model segment.  Just outside it the
// closed form holds: (cos t1 - cos t2)/(4 h) with both angles from the
// segment's middle.
TEST(VortexSegment, CrossProductCutoffIsAbsoluteInSquareMetres) {
  struct Case {
    double length, distance;
    bool zero;
  };
  for (const Case& c : {Case{1.0, 0.999e-3, true}, Case{1.0, 1.001e-3, false}, Case{0.01, 0.0999, true},
                        Case{0.01, 0.1001, false}}) {
    const Vec v = kernel({c.distance, 0.0, 0.5 * c.length}, {0.0, 0.0, 0.0}, {0.0, 0.0, c.length});
    const double half = 0.5 * c.length;
    const double expected = c.zero ? 0.0 : 2.0 * half / std::hypot(half, c.distance) / (4.0 * c.distance);
    EXPECT_NEAR(v.y, expected, 1e-9 * expected) << c.length << " " << c.distance;
    EXPECT_EQ(v.x, 0.0);
    EXPECT_EQ(v.z, 0.0);
  }
}

// Within 1e-6 m of either end of a long trailing leg the velocity is cut
// off even though |r1 x r2|^2 is well above its own limit there.
TEST(VortexSegment, EndPointCutoffOnALongLeg) {
  const Vec a{0.0, 0.0, 0.0}, b{2000.0, 0.0, 0.0};
  for (double off : {0.9e-6, 1.1e-6}) {
    const Vec near_a = kernel({0.0, off, 0.0}, a, b);
    const Vec near_b = kernel({2000.0, off, 0.0}, a, b);
    if (off < 1e-6) {
      EXPECT_EQ(near_a.z, 0.0);
      EXPECT_EQ(near_b.z, 0.0);
    } else {
      // A point beside an end sees half an infinite line: 1/(4 h).
      EXPECT_NEAR(near_a.z, 0.25 / off, 1e-9 / off);
      EXPECT_NEAR(near_b.z, 0.25 / off, 1e-9 / off);
    }
  }
}

// A horseshoe vortex of span 2s in a stream along +x: bound segment along +y
// at x = 0, trailing legs to x = 1e7.  Times 1/pi the kernel sums give
// G/(2 pi s) downwards at the middle of the bound vortex (two semi-infinite
// legs) and G/(4 pi)(2/(s - y) + 2/(s + y)) far downstream.
TEST(VortexSegment, HorseshoeDownwashAtTheBoundVortexAndFarDownstream) {
  const double s = 1.5, far = 1e7;
  auto horseshoe = [&](const Vec& p) {
    const Vec left{0.0, -s, 0.0}, right{0.0, s, 0.0};
    const Vec v1 = kernel(p, {far, -s, 0.0}, left);
    const Vec v2 = kernel(p, left, right);
    const Vec v3 = kernel(p, right, {far, s, 0.0});
    return Vec{(v1.x + v2.x + v3.x) / kPi, (v1.y + v2.y + v3.y) / kPi, (v1.z + v2.z + v3.z) / kPi};
  };
  const Vec at_bound = horseshoe({0.0, 0.0, 0.0});
  EXPECT_NEAR(at_bound.z, -1.0 / (2.0 * kPi * s), 1e-12);
  EXPECT_EQ(at_bound.x, 0.0);
  for (double y : {0.0, 0.5, -1.2}) {
    const Vec wake = horseshoe({1e4, y, 0.0});
    const double expected = -(1.0 / (s - y) + 1.0 / (s + y)) / (2.0 * kPi);
    EXPECT_NEAR(wake.z, expected, 1e-6 * std::fabs(expected)) << y;
  }
}

}  // namespace
}  // namespace brevanto
