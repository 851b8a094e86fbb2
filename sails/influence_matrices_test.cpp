// Influence matrices and induced-velocity sums of the two sails: elliptic
// loading with its mirror image, the bound line seen from the other sail,
// the mast-axis velocity of a single large horseshoe, the own bound line's
// image on raked sails in a heeled mirror, the layout of the matrices and
// the linearity of the sums.
#include "sails/influence_matrices.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "sails/elliptic_test_sails.hpp"
#include "sails/induced_velocities.hpp"
#include "sails/station_kernels.hpp"
#include "sails/vortex_segment.hpp"
#include "testing/allocation_counter.hpp"

namespace brevanto {
namespace {

using elliptic_test_sails::kPi;
using elliptic_test_sails::Sails;
using elliptic_test_sails::SailSpec;

// Velocity of a straight vortex line of strength G from A to B at P, by the
// textbook form G/(4 pi h) (cos t1 - cos t2) about the direction (B - A) x (P - A).
struct Vec {
  double x, y, z;
};
Vec line_velocity(double g, const Vec& a, const Vec& b, const Vec& p) {
  const Vec d{b.x - a.x, b.y - a.y, b.z - a.z};
  const Vec r1{p.x - a.x, p.y - a.y, p.z - a.z};
  const Vec r2{p.x - b.x, p.y - b.y, p.z - b.z};
  const Vec n{d.y * r1.z - d.z * r1.y, d.z * r1.x - d.x * r1.z, d.x * r1.y - d.y * r1.x};
  const double len = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
  const double nn = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
  const double h = nn / len;
  const double cos1 = (d.x * r1.x + d.y * r1.y + d.z * r1.z) / (len * std::sqrt(r1.x * r1.x + r1.y * r1.y + r1.z * r1.z));
  const double cos2 = (d.x * r2.x + d.y * r2.y + d.z * r2.z) / (len * std::sqrt(r2.x * r2.x + r2.y * r2.y + r2.z * r2.z));
  const double m = g / (4.0 * kPi * h) * (cos1 - cos2) / nn;
  return {m * n.x, m * n.y, m * n.z};
}

// Elliptic circulation G0 sqrt(1 - (z/L)^2) of the mainsail and its image
// form an elliptically loaded wing of span 2L: its downwash is G0/(4L),
// uniform along the span, and there is no chordwise velocity.
TEST(InfluenceMatrices, EllipticLoadWithItsMirrorImageGivesUniformDownwash) {
  auto s = elliptic_test_sails::separate_sails(0.0);
  const double g0 = 7.0;
  StripFlow f;
  for (int i = 1; i <= 31; ++i) {
    const double r = elliptic_test_sails::station_z(s->main, i) / s->main.luff;
    f.main_circ(i) = g0 * std::sqrt(1.0 - r * r);
    f.main_shed(i) = f.main_circ(i) - f.main_circ(i - 1);
  }
  f.main_shed(32) = 0.0;  // sealed foot
  StripArray w_main, u_main, w_jib, u_jib;
  compute_all_induced_velocities(kPi, f.main_shed, f.main_circ, f.jib_shed, f.jib_circ, s->matrices, s->coefs, w_main,
                                 u_main, w_jib, u_jib);
  const double expected = g0 / (4.0 * s->main.luff);
  for (int i = 1; i <= 31; ++i) {
    EXPECT_NEAR(w_main(i), expected, 0.005 * expected) << "strip " << i;
    EXPECT_NEAR(u_main(i), 0.0, 1e-12) << "strip " << i;
  }
  // The load of the mainsail reaches the headsail 1 km away only faintly.
  for (int i = 1; i <= 31; ++i) EXPECT_LT(std::fabs(w_jib(i)), 1e-4 * expected);
}

// With constant circulation the headsail's bound segments form one straight
// vortex line from P(1) to P(32): the slot velocity at a mainsail control
// point is that line's velocity along the mainsail chord (no image).
TEST(InducedVelocities, BoundLineOfTheOtherSailAlongTheChord) {
  auto s = std::make_unique<Sails>();
  s->main.beta = 0.1;
  s->jib.beta = 0.1;
  s->jib.x0 = -2.0;
  s->jib.y0 = -0.4;
  s->build();
  // Turn the mainsail chord so that both velocity components count.
  SailVortexLines& m = s->geometry.strip_geometry_main;
  for (int i = 1; i <= 31; ++i) {
    m.u_dir_x(i) = std::cos(0.3);
    m.u_dir_y(i) = std::sin(0.3);
  }
  build_influence_matrices(s->geometry, s->matrices);
  CirculationArray jib_circ;
  jib_circ.fill(2.5);
  jib_circ(0) = 1e6;  // never read
  const SailVortexLines& j = s->geometry.strip_geometry_jib;
  for (int i : {1, 12, 31}) {
    double v = 0.0;
    sum_jib_bound_velocity_at_main(i, kPi, jib_circ, s->matrices, v);
    const Vec line = line_velocity(2.5, {j.bound_x(1), j.bound_y(1), j.bound_z(1)},
                                   {j.bound_x(32), j.bound_y(32), j.bound_z(32)},
                                   {m.control_x(i), m.control_y(i), m.control_z(i)});
    const double expected = line.x * m.u_dir_x(i) + line.y * m.u_dir_y(i);
    EXPECT_NEAR(v, expected, 1e-12 * std::fabs(expected) + 1e-15) << i;
  }
  // And the other way round: the mainsail's bound line seen along the
  // headsail's chord (here the mainsail has zero circulation).
  double v = 1.0;
  sum_main_bound_velocity_at_jib(5, kPi, CirculationArray{}, s->matrices, v);
  EXPECT_EQ(v, 0.0);
}

// A mainsail of uniform circulation G sheds only at the head (G) and at the
// foot (-G, foot-vortex factor 0): with its image it is a pair of large
// horseshoes.  At a point of the mast axis the sum equals the textbook
// velocity of the head leg, the straight bound line, the foot leg and the
// three images (run backwards); the headsail carries nothing.
TEST(InducedVelocities, MastAxisVelocityOfAUniformlyLoadedSail) {
  auto s = std::make_unique<Sails>();
  s->main.x0 = 0.8;
  s->main.beta = 0.2;
  s->main.image_z0 = -1.2;
  s->jib.y0 = 1000.0;
  s->build();
  const double g = 3.0;
  ShedArray shed{};
  CirculationArray circ{};
  for (int i = 1; i <= 31; ++i) circ(i) = g;
  shed(1) = g;
  shed(32) = -g;
  const SailVortexLines& m = s->geometry.strip_geometry_main;
  const Vec head{m.bound_x(1), m.bound_y(1), m.bound_z(1)}, foot{m.bound_x(32), m.bound_y(32), m.bound_z(32)};
  const Vec head_far{m.far_x(1), m.far_y(1), m.far_z(1)}, foot_far{m.far_x(32), m.far_y(32), m.far_z(32)};
  auto image = [&](const Vec& p) { return Vec{p.x, p.y, 2.0 * s->main.image_z0 - p.z}; };
  for (double h : {-0.6, 4.0, 11.0}) {
    const Vec q{0.0, 0.0, h};
    Vec sum{0, 0, 0};
    auto add = [&](const Vec& v) { sum = {sum.x + v.x, sum.y + v.y, sum.z + v.z}; };
    add(line_velocity(g, head_far, head, q));
    add(line_velocity(g, head, foot, q));
    add(line_velocity(g, foot, foot_far, q));
    add(line_velocity(-g, image(head_far), image(head), q));
    add(line_velocity(-g, image(head), image(foot), q));
    add(line_velocity(-g, image(foot), image(foot_far), q));
    double vy = 0.0, vx = 0.0;
    sum_wake_velocity_at_height(kPi, shed, circ, ShedArray{}, CirculationArray{}, s->geometry, vy, vx, h);
    EXPECT_NEAR(vy, sum.y, 1e-9 * std::fabs(sum.y)) << h;
    EXPECT_NEAR(vx, sum.x, 1e-9 * std::fabs(sum.x) + 1e-12) << h;
  }
}

// Entries are the kernel sums of the stated segments, bit for bit (the
// build is compiled for vectorised loops, the kernel here is not): trailing
// legs F -> R minus their images, bound segments of the other sail P(j) ->
// P(j+1) plus their images run backwards, and of the sail's own line the
// reversed images alone.
TEST(InfluenceMatrices, EntriesAreTheKernelSumsOfTheSegmentsBitForBit) {
  auto s = elliptic_test_sails::overlapping_sails(0.15);
  s->main.image_z0 = -0.7;
  s->build();
  const SailVortexLines& m = s->geometry.strip_geometry_main;
  const SailVortexLines& j = s->geometry.strip_geometry_jib;
  auto k = [](const SailVortexLines& c, int i, double ax, double ay, double az, double bx, double by, double bz) {
    Vec v{};
    compute_segment_velocity(c.control_x(i), c.control_y(i), c.control_z(i), ax, ay, az, bx, by, bz, v.x, v.y, v.z);
    return v;
  };
  auto w_of = [](const SailVortexLines& c, int i, const Vec& v) {
    return v.x * c.w_dir_x(i) + v.y * c.w_dir_y(i) + v.z * c.w_dir_z(i);
  };
  auto u_of = [](const SailVortexLines& c, int i, const Vec& v) {
    return v.x * c.u_dir_x(i) + v.y * c.u_dir_y(i) + v.z * c.u_dir_z(i);
  };
  for (int i : {1, 16, 31}) {
    for (int c : {1, 20, 31}) {
      // Mainsail point, headsail trailing leg c.
      const Vec real = k(m, i, j.far_x(c), j.far_y(c), j.far_z(c), j.end_x(c), j.end_y(c), j.end_z(c));
      const Vec img =
          k(m, i, j.far_x(c), j.far_image_y(c), j.far_image_z(c), j.end_x(c), j.end_image_y(c), j.end_image_z(c));
      const Vec leg{real.x - img.x, real.y - img.y, real.z - img.z};
      EXPECT_EQ(s->matrices.main_from_jib_trailing_w(i, c), w_of(m, i, leg));
      EXPECT_EQ(s->matrices.main_from_jib_trailing_u(i, c), u_of(m, i, leg));
      // Headsail point, mainsail bound segment c.
      const Vec bound = k(j, i, m.bound_x(c), m.bound_y(c), m.bound_z(c), m.bound_x(c + 1), m.bound_y(c + 1),
                          m.bound_z(c + 1));
      const Vec back = k(j, i, m.bound_x(c + 1), m.bound_image_y(c + 1), m.bound_image_z(c + 1), m.bound_x(c),
                         m.bound_image_y(c), m.bound_image_z(c));
      const Vec both{bound.x + back.x, bound.y + back.y, bound.z + back.z};
      EXPECT_EQ(s->matrices.jib_from_main_bound_w(i, c), w_of(j, i, both));
      EXPECT_EQ(s->matrices.jib_from_main_bound_u(i, c), u_of(j, i, both));
      // Mainsail point, its own bound segment c: the reversed image only.
      const Vec own = k(m, i, m.bound_x(c + 1), m.bound_image_y(c + 1), m.bound_image_z(c + 1), m.bound_x(c),
                        m.bound_image_y(c), m.bound_image_z(c));
      EXPECT_EQ(s->matrices.main_from_main_bound_w(i, c), w_of(m, i, own));
      EXPECT_EQ(s->matrices.main_from_main_bound_u(i, c), u_of(m, i, own));
    }
  }
}

// A sail's own bound line acts on its control points through its image
// alone, run from P'(j+1) to P'(j).  With a straight vertical luff over a
// level mirror the images lie on the control points' line and every such
// entry is 0; here both sails are raked (the bound line leans aft, or
// forward, with height) and mirrored in a heeled plane, the mirror line
// through (y, z) = (0, -H) at half the mirror angle, as a heeled boat with
// its feet outboard has it.  The images are set by the station builders'
// mirror; the expected entries reflect the bound points independently and
// take the textbook law of the reversed image segment.
TEST(InfluenceMatrices, OwnBoundLineActsThroughItsReversedImageOnARakedHeeledSail) {
  auto s = elliptic_test_sails::overlapping_sails(0.15);
  const double a = 0.6;  // mirror angle, twice the heel
  struct Own {
    SailVortexLines& v;
    double rake;  // dx/dz of the bound line
    double H;     // depth of the mirror line below the boom
    const InfluenceMatrix& w;
    const InfluenceMatrix& u;
  } sails[] = {
      {s->geometry.strip_geometry_main, 0.25, 0.9, s->matrices.main_from_main_bound_w,
       s->matrices.main_from_main_bound_u},
      {s->geometry.strip_geometry_jib, -0.4, 0.5, s->matrices.jib_from_jib_bound_w, s->matrices.jib_from_jib_bound_u},
  };
  for (Own& o : sails) {
    const MirrorPlane mirror{std::sin(a), std::cos(a), o.H * std::sin(a), o.H * (1.0 + std::cos(a))};
    SailVortexLines& v = o.v;
    for (int k = 1; k <= 32; ++k) {
      v.bound_x(k) += o.rake * v.bound_z(k);
      v.end_x(k) += o.rake * v.end_z(k);
      v.far_x(k) += o.rake * v.end_z(k);
      mirror.image(v.bound_y(k), v.bound_z(k), v.bound_image_y(k), v.bound_image_z(k));
      mirror.image(v.end_y(k), v.end_z(k), v.end_image_y(k), v.end_image_z(k));
      mirror.image(v.far_y(k), v.far_z(k), v.far_image_y(k), v.far_image_z(k));
    }
    for (int i = 1; i <= 31; ++i) v.control_x(i) += o.rake * v.control_z(i);
  }
  build_influence_matrices(s->geometry, s->matrices);

  for (const Own& o : sails) {
    SCOPED_TRACE(o.rake);
    const SailVortexLines& v = o.v;
    // Reflection in the line through (0, -H) along (cos a/2, sin a/2).
    const double ly = std::cos(0.5 * a), lz = std::sin(0.5 * a);
    const auto image = [&](int k) {
      const double qy = v.bound_y(k), qz = v.bound_z(k) + o.H;
      const double along = qy * ly + qz * lz;
      return Vec{v.bound_x(k), 2.0 * along * ly - qy, 2.0 * along * lz - qz - o.H};
    };
    double largest = 0.0;
    for (int i = 1; i <= 31; ++i) {
      const Vec c{v.control_x(i), v.control_y(i), v.control_z(i)};
      for (int j = 1; j <= 31; ++j) {
        const Vec vel = line_velocity(kPi, image(j + 1), image(j), c);  // pi: the entries carry no 1/pi
        const double w = vel.x * v.w_dir_x(i) + vel.y * v.w_dir_y(i) + vel.z * v.w_dir_z(i);
        const double u = vel.x * v.u_dir_x(i) + vel.y * v.u_dir_y(i) + vel.z * v.u_dir_z(i);
        EXPECT_NEAR(o.w(i, j), w, 1e-10 * std::fabs(w) + 1e-15) << i << " " << j;
        EXPECT_NEAR(o.u(i, j), u, 1e-10 * std::fabs(u) + 1e-15) << i << " " << j;
        largest = std::fmax(largest, std::fabs(w));
      }
    }
    EXPECT_GT(largest, 1e-3);  // the entries are not the zeros of an unraked sail
  }
}

// A headsail laid exactly over the mainsail: every mainsail control point
// lies on the line of the headsail's bound segments, and one, moved onto a
// bound point, at the end of two bound segments and of a trailing leg.  The
// build (compiled for vectorised loops, with the floating-point traps on)
// must cut those segments off to exactly zero without dividing by the zero
// lengths, so the mainsail sees the headsail's vortices as its own: the
// cross matrices equal the own ones (whose bound lines hold the images
// alone; here those too lie on the control points' line).
TEST(InfluenceMatrices, ControlPointsOnTheOtherSailsVortexLinesSeeNothingOfThem) {
  auto s = std::make_unique<Sails>();
  s->main.beta = s->jib.beta = 0.12;
  s->main.image_z0 = s->jib.image_z0 = -0.6;
  s->build();
  SailVortexLines& m = s->geometry.strip_geometry_main;
  const SailVortexLines& j = s->geometry.strip_geometry_jib;
  m.control_z(7) = j.bound_z(9);
  build_influence_matrices(s->geometry, s->matrices);
  const InfluenceMatrices& a = s->matrices;
  for (int c = 1; c <= 32; ++c) {
    for (int i = 1; i <= 31; ++i) {
      ASSERT_EQ(a.main_from_jib_trailing_w(i, c), a.main_from_main_trailing_w(i, c)) << i << " " << c;
      ASSERT_EQ(a.main_from_jib_trailing_u(i, c), a.main_from_main_trailing_u(i, c)) << i << " " << c;
      if (c == 32) continue;
      ASSERT_EQ(a.main_from_jib_bound_w(i, c), a.main_from_main_bound_w(i, c)) << i << " " << c;
      ASSERT_EQ(a.main_from_jib_bound_u(i, c), a.main_from_main_bound_u(i, c)) << i << " " << c;
    }
  }
  EXPECT_NE(a.main_from_main_trailing_w(7, 10), 0.0);  // the neighbouring leg is still seen
}

// Column 32 of the eight bound matrices is never written by a build and
// never read by the sums.
TEST(InfluenceMatrices, BoundColumn32IsNeitherWrittenNorRead) {
  auto s = elliptic_test_sails::separate_sails(0.1);
  InfluenceMatrix* bound[] = {&s->matrices.main_from_main_bound_w, &s->matrices.main_from_main_bound_u,
                              &s->matrices.main_from_jib_bound_w,  &s->matrices.main_from_jib_bound_u,
                              &s->matrices.jib_from_main_bound_w,  &s->matrices.jib_from_main_bound_u,
                              &s->matrices.jib_from_jib_bound_w,   &s->matrices.jib_from_jib_bound_u};
  for (InfluenceMatrix* b : bound) {
    for (int i = 1; i <= 31; ++i) (*b)(i, 32) = 0.0;
  }
  ShedArray ms, js;
  CirculationArray mg, jg;
  for (int k = 1; k <= 31; ++k) {
    mg(k) = 1.0 + 0.1 * k;
    jg(k) = 2.0 - 0.05 * k;
  }
  for (int k = 1; k <= 32; ++k) {
    ms(k) = 0.3 - 0.02 * k;
    js(k) = 0.01 * k;
  }
  StripArray w0, u0, w1, u1, jw0, ju0, jw1, ju1;
  compute_all_induced_velocities(kPi, ms, mg, js, jg, s->matrices, s->coefs, w0, u0, jw0, ju0);
  double share_w0 = 0.0, share_u0 = 0.0;
  compute_jib_strip_induced_velocity(7, kPi, ms, mg, s->matrices, s->coefs, share_w0, share_u0);
  for (InfluenceMatrix* b : bound) {
    for (int i = 1; i <= 31; ++i) (*b)(i, 32) = 123.0;
  }
  build_influence_matrices(s->geometry, s->matrices);
  compute_all_induced_velocities(kPi, ms, mg, js, jg, s->matrices, s->coefs, w1, u1, jw1, ju1);
  for (InfluenceMatrix* b : bound) {
    for (int i = 1; i <= 31; ++i) EXPECT_EQ((*b)(i, 32), 123.0);
  }
  EXPECT_EQ(w0, w1);
  EXPECT_EQ(u0, u1);
  EXPECT_EQ(jw0, jw1);
  EXPECT_EQ(ju0, ju1);
  double share_w1 = 0.0, share_u1 = 0.0;
  compute_jib_strip_induced_velocity(7, kPi, ms, mg, s->matrices, s->coefs, share_w1, share_u1);
  EXPECT_EQ(share_w0, share_w1);
  EXPECT_EQ(share_u0, share_u1);
}

// Moving the headsail far away leaves the mainsail's own matrices as they
// were, the headsail's own ones too (up to the rounding of the moved
// coordinates), and makes the eight cross matrices vanish.
TEST(InfluenceMatrices, CrossTermsVanishWithDistanceOwnTermsStay) {
  auto near = elliptic_test_sails::overlapping_sails(0.15);
  auto far = std::make_unique<Sails>(*near);
  far->jib.y0 = -1e6;
  far->jib.x0 = -1e6;
  far->build();
  const InfluenceMatrices& a = near->matrices;
  const InfluenceMatrices& b = far->matrices;
  EXPECT_EQ(a.main_from_main_trailing_w, b.main_from_main_trailing_w);
  EXPECT_EQ(a.main_from_main_bound_u, b.main_from_main_bound_u);
  for (int j = 1; j <= 31; ++j) {
    for (int i = 1; i <= 31; ++i) {
      EXPECT_NEAR(a.jib_from_jib_trailing_w(i, j), b.jib_from_jib_trailing_w(i, j), 1e-8);
      EXPECT_NEAR(a.jib_from_jib_bound_w(i, j), b.jib_from_jib_bound_w(i, j), 1e-8);
    }
  }
  const InfluenceMatrix* cross_near[] = {&a.main_from_jib_trailing_w, &a.main_from_jib_bound_w,
                                         &a.jib_from_main_trailing_w, &a.jib_from_main_bound_w};
  const InfluenceMatrix* cross_far[] = {&b.main_from_jib_trailing_w, &b.main_from_jib_bound_w,
                                        &b.jib_from_main_trailing_w, &b.jib_from_main_bound_w};
  for (int n = 0; n < 4; ++n) {
    double near_max = 0.0, far_max = 0.0;
    for (int j = 1; j <= 31; ++j) {
      for (int i = 1; i <= 31; ++i) {
        near_max = std::fmax(near_max, std::fabs((*cross_near[n])(i, j)));
        far_max = std::fmax(far_max, std::fabs((*cross_far[n])(i, j)));
      }
    }
    EXPECT_GT(near_max, 1e-3) << n;
    EXPECT_LT(far_max, 1e-9) << n;
  }
}

// The sums are linear in the strengths, element 0 of a circulation array is
// never read, the whole-distribution routine gives the per-strip values bit
// for bit, and the other sail's share is the difference between both sails
// and the sail alone.
TEST(InducedVelocities, LinearInTheStrengthsAndSplitIntoTheSailsShares) {
  auto s = elliptic_test_sails::overlapping_sails(0.12);
  for (int i = 1; i <= 31; ++i) {
    s->coefs.main_trailing_factor(i) = (1.0 + 0.02 * i) / kPi;
    s->coefs.jib_trailing_factor(i) = (1.9 - 0.02 * i) / kPi;
  }
  ShedArray ms, js;
  CirculationArray mg, jg;
  for (int k = 1; k <= 31; ++k) {
    mg(k) = std::sin(0.1 * k);
    jg(k) = 1.0 + 0.03 * k;
  }
  for (int k = 1; k <= 32; ++k) {
    ms(k) = 0.2 - 0.01 * k;
    js(k) = 0.05 * std::cos(0.2 * k);
  }
  mg(0) = jg(0) = 0.0;
  StripArray w, u, jw, ju;
  compute_all_induced_velocities(kPi, ms, mg, js, jg, s->matrices, s->coefs, w, u, jw, ju);

  // Per strip, with element 0 set to something large.
  CirculationArray mg0 = mg, jg0 = jg;
  mg0(0) = 1e6;
  jg0(0) = -1e6;
  StripArray pw, pu, pjw, pju;
  for (int i = 1; i <= 31; ++i) {
    compute_main_induced_velocities(i, kPi, ms, mg0, js, jg0, s->matrices, s->coefs, pw, pu);
    compute_jib_induced_velocities(i, kPi, ms, mg0, js, jg0, s->matrices, s->coefs, pjw, pju);
  }
  EXPECT_EQ(pw, w);
  EXPECT_EQ(pu, u);
  EXPECT_EQ(pjw, jw);
  EXPECT_EQ(pju, ju);

  // Doubling every strength doubles every output; zero gives zero.
  ShedArray ms2 = ms, js2 = js, zero_shed{};
  CirculationArray mg2 = mg, jg2 = jg, zero_circ{};
  for (double& v : ms2) v *= 2.0;
  for (double& v : js2) v *= 2.0;
  for (double& v : mg2) v *= 2.0;
  for (double& v : jg2) v *= 2.0;
  StripArray w2, u2, jw2, ju2;
  compute_all_induced_velocities(kPi, ms2, mg2, js2, jg2, s->matrices, s->coefs, w2, u2, jw2, ju2);
  StripArray wz, uz, jwz, juz;
  compute_all_induced_velocities(kPi, zero_shed, zero_circ, zero_shed, zero_circ, s->matrices, s->coefs, wz, uz, jwz,
                                 juz);
  for (int i = 1; i <= 31; ++i) {
    EXPECT_EQ(w2(i), 2.0 * w(i));
    EXPECT_EQ(ju2(i), 2.0 * ju(i));
    EXPECT_EQ(wz(i), 0.0);
    EXPECT_EQ(juz(i), 0.0);
  }

  // Other-sail shares: both sails = the sail alone + the other's share.
  StripArray w_alone, u_alone, jw_alone, ju_alone, dummy_w, dummy_u;
  compute_all_induced_velocities(kPi, ms, mg, zero_shed, zero_circ, s->matrices, s->coefs, w_alone, u_alone, dummy_w,
                                 dummy_u);
  compute_all_induced_velocities(kPi, zero_shed, zero_circ, js, jg, s->matrices, s->coefs, dummy_w, dummy_u, jw_alone,
                                 ju_alone);
  for (int i = 1; i <= 31; ++i) {
    double mw = 0.0, mu = 0.0, jsw = 0.0, jsu = 0.0;
    compute_main_strip_induced_velocity(i, kPi, js, jg0, s->matrices, s->coefs, mw, mu);
    compute_jib_strip_induced_velocity(i, kPi, ms, mg0, s->matrices, s->coefs, jsw, jsu);
    EXPECT_NEAR(w_alone(i) + mw, w(i), 1e-13) << i;
    EXPECT_NEAR(u_alone(i) + mu, u(i), 1e-13) << i;
    EXPECT_NEAR(jw_alone(i) + jsw, jw(i), 1e-13) << i;
    EXPECT_NEAR(ju_alone(i) + jsu, ju(i), 1e-13) << i;
  }
}

TEST(InfluenceMatrices, BuildAndSumsAllocateNothing) {
  auto s = elliptic_test_sails::separate_sails(0.1);
  StripFlow f;
  StripArray w, u, jw, ju;
  double v = 0.0, vx = 0.0;
  const long before = testing::heap_allocations();
  build_influence_matrices(s->geometry, s->matrices);
  compute_all_induced_velocities(kPi, f.main_shed, f.main_circ, f.jib_shed, f.jib_circ, s->matrices, s->coefs, w, u,
                                 jw, ju);
  sum_wake_velocity_at_height(kPi, f.main_shed, f.main_circ, f.jib_shed, f.jib_circ, s->geometry, v, vx, 3.0);
  sum_main_bound_velocity_at_jib(3, kPi, f.main_circ, s->matrices, v);
  EXPECT_EQ(testing::heap_allocations(), before);
}

}  // namespace
}  // namespace brevanto
