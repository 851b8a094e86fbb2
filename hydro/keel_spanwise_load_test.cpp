// Keel lifting line under the heeled hull: elliptic load on a flat wall,
// induced-drag factor, span efficiency, hull upwash, sweep, the choice of the
// section ellipse and the rejection of undefined sections.
#include "hydro/keel_spanwise_load.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>

#include "hydro/keel_load_cases.hpp"
#include "testing/allocation_counter.hpp"

namespace brevanto {
namespace {

using keel_load_cases::folded_grid;
using keel_load_cases::HeeledCase;
using keel_load_cases::kPi;

// Upright keel under a section that is a very flat half-ellipse (b = 1e-5 a):
// the mapping is the identity to within 1e-5 and the wall a plain mirror.
// The root thickness is chosen so that the section induces no upwash.
struct FlatWallCase {
  BoatAttitude att;
  KeelData keel;
  KeelState keel_state;
  KeelStripGrid grid = folded_grid();
  FoilStripData foils;
  KeelHullGeometry hull;
  KeelStripFactors out;

  FlatWallCase(double span, double root_chord, bool elliptic) {
    const double a = 0.05;
    const double b = 1e-5 * a;
    hull.keel_hull_geom(5) = b;  // keel point depth below the waterline at z = 0
    hull.keel_hull_geom(6) = 0.5 * kPi * a * b;
    hull.keel_hull_geom(10) = b;
    keel_state.keel_span = span;
    keel_state.keel_aspect_multiplier = 2.0;  // keel and its mirror image
    double area = 0.0;
    for (int k = 1; k <= 8; ++k) {
      keel.keel_chord(k) = elliptic ? root_chord * grid.strip_eta(k) : root_chord;
      foils.keel_re_factor(k) = 0.95;
    }
    area = elliptic ? 0.25 * kPi * span * root_chord : span * root_chord;
    keel.keel_mean_chord = area / span;
    keel.keel_tc(1) = 0.5 * kPi * a / root_chord;
  }

  // Full-wing aspect ratio of keel and mirror image.
  double aspect() const { return 2.0 * keel_state.keel_span / keel.keel_mean_chord; }

  KeelLoadStatus run(double sweep = 0.0) {
    double cos_sweep = 0.0;
    return compute_keel_spanwise_load(kPi, sweep, cos_sweep, att, keel, keel_state, grid, foils, hull, out);
  }
};

// Span integral over the strips: integral of f d(eta) from root to tip, with
// eta = sin t and the trapezoidal rule in t (the tip carries no load).
template <class F>
double span_integral(const KeelStripGrid& g, F f) {
  double s = 0.0;
  for (int k = 1; k <= 8; ++k) s += g.strip_weight(k) * f(k);
  return s * kPi / 16.0;
}

TEST(KeelSpanwiseLoadGrid, FoldedMulthoppMatrixIsExactForTheEllipticLoad) {
  // Gamma = sin(theta) gives the constant downwash 1/2 at every station.
  const KeelStripGrid g = folded_grid();
  EXPECT_DOUBLE_EQ(g.strip_matrix(1, 1), 4.0);
  for (int i = 1; i <= 8; ++i) {
    double w = 0.0;
    for (int j = 1; j <= 8; ++j) w += g.strip_matrix(i, j) * g.strip_eta(j);
    EXPECT_NEAR(w, 0.5, 1e-12) << "station " << i;
  }
  // The fold reproduces the start-up table entry by entry: root column
  // -(1/16)/e_i^2, other columns -(1/16) s_j [1/(e_j - e_i)^2 + 1/(e_j + e_i)^2],
  // diagonal 4/s_i, zero where i - j is even (e_k = sin(k pi/16), s_k = cos(k pi/16)).
  struct Entry {
    int i, j;
    double value;
  };
  const Entry entries[] = {
      {1, 2, -3.221161511352569},  {2, 1, -1.6421338980680116}, {2, 3, -1.8137960381816611},
      {3, 2, -1.9255156038220125}, {5, 8, -0.1670723254750107}, {8, 7, -7.3925607408196825},
      {8, 8, 20.503323581932044},  {3, 1, 0.0},                  {6, 8, 0.0},
  };
  for (const Entry& e : entries) {
    EXPECT_NEAR(g.strip_matrix(e.i, e.j), e.value, 1e-13 * std::fabs(e.value)) << e.i << "," << e.j;
  }
}

TEST(KeelSpanwiseLoad, EllipticKeelOnFlatWallHasEllipticLoadAndConstantDownwash) {
  double previous_cl = 0.0;
  for (const double aspect_span : {0.5, 1.5, 4.0}) {
    FlatWallCase c(aspect_span, 0.6, true);
    ASSERT_EQ(c.run(), KeelLoadStatus::ok);
    const double cl = c.out.strip_cl_keel(1);
    const double ai = c.out.strip_induced_keel(1);
    for (int k = 1; k <= 8; ++k) {
      EXPECT_NEAR(c.out.strip_cl_keel(k), cl, 2e-4 * cl) << "strip " << k;
      EXPECT_NEAR(c.out.strip_induced_keel(k), ai, 2e-4 * ai) << "strip " << k;
      // No hull upwash: the section is a flat wall.
      EXPECT_NEAR(c.out.strip_stretch(k), 1.0, 1e-9);
      EXPECT_NEAR(c.out.strip_cl_hull(k), 0.0, 1e-9);
      EXPECT_NEAR(c.out.strip_induced_hull(k), 0.0, 1e-9);
      EXPECT_NEAR(c.out.strip_angle_factor(k), 1.0, 1e-9);
    }
    // Induced angle of the elliptic load: CL/(pi AR); induced drag factor 1.
    EXPECT_NEAR(ai / cl, 1.0 / (kPi * c.aspect()), 2e-4 / (kPi * c.aspect())) << "span " << aspect_span;
    // Lift below the section slope 2 pi kappa and rising with aspect ratio.
    EXPECT_LT(cl, 2.0 * kPi * 0.95);
    EXPECT_GT(cl, previous_cl);
    previous_cl = cl;
  }
}

TEST(KeelSpanwiseLoad, SpanEfficiencyIsOneForEllipticAndBelowOneForRectangularKeel) {
  struct Row {
    bool elliptic;
    double lo, hi;
  };
  for (const Row r : {Row{true, 0.999, 1.001}, Row{false, 0.85, 0.99}}) {
    FlatWallCase c(1.5, 0.6, r.elliptic);
    ASSERT_EQ(c.run(), KeelLoadStatus::ok);
    const auto& f = c.out;
    const double area = span_integral(c.grid, [&](int k) { return c.keel.keel_chord(k); });
    const double lift = span_integral(c.grid, [&](int k) { return f.strip_cl_keel(k) * c.keel.keel_chord(k); }) / area;
    const double drag =
        span_integral(c.grid, [&](int k) { return f.strip_cl_keel(k) * f.strip_induced_keel(k) * c.keel.keel_chord(k); }) /
        area;
    const double e = lift * lift / (kPi * c.aspect() * drag);
    EXPECT_GT(e, r.lo) << (r.elliptic ? "elliptic" : "rectangular");
    EXPECT_LT(e, r.hi) << (r.elliptic ? "elliptic" : "rectangular");
  }
}

TEST(KeelSpanwiseLoad, SweepBackMovesTheLoadOutboard) {
  FlatWallCase c(1.5, 0.6, true);
  ASSERT_EQ(c.run(0.019), KeelLoadStatus::ok);
  const KeelStripFactors unswept = c.out;
  ASSERT_EQ(c.run(0.5), KeelLoadStatus::ok);
  EXPECT_NEAR(unswept.strip_cl_keel(8) / unswept.strip_cl_keel(1), 1.0, 2e-4);
  EXPECT_GT(c.out.strip_cl_keel(8) / c.out.strip_cl_keel(1), 1.05);
  // Just below 0.02 rad the unswept slope holds: same load as no sweep at all.
  ASSERT_EQ(c.run(0.0), KeelLoadStatus::ok);
  for (int k = 1; k <= 8; ++k) EXPECT_DOUBLE_EQ(c.out.strip_cl_keel(k), unswept.strip_cl_keel(k));
}

// Section lift slope a and lifting-line factor m of a fin strip on a wall:
// the swept form with the root-to-tip parameter tau (sweep >= 0.02 rad) or
// the unswept form.
struct StripSlope {
  double a, m;
};
StripSlope strip_slope(double kappa, double aspect, double sweep, double tau) {
  if (sweep < 0.02) {
    const double G = std::pow(std::pow(2.0 * kappa / aspect, 2) + 1.0, 0.25);
    const double u = 1.0 - 0.5 / G;
    return {4.0 * kPi * kappa * u / (1.0 - kPi * u / std::tan(kPi * u)), 2.0 * u};
  }
  const double g = std::pow(std::pow(2.0 * std::cos(sweep) * kappa / aspect, 2) + 1.0, 0.25);
  const double se = sweep / g;
  const double ce = std::cos(se);
  const double e = 0.25 / (1.0 + 2.0 * std::fabs(se) / kPi);
  const double G = std::pow(std::pow(2.0 * kappa * ce / aspect, 2) + 1.0, e);
  const double u1 = 0.5 * (1.0 - 2.0 * tau * se / kPi);
  const double u2 = 1.0 - 0.5 * (1.0 + 2.0 * tau * se / kPi) / G;
  const double cot1 = 1.0 / std::tan(kPi * u1);
  const double cot2 = 1.0 / std::tan(kPi * u2);
  return {(2.0 * kPi * kappa * ce / std::sin(kPi * u1)) * 2.0 * u2 / (1.0 - (cot2 - cot1) * kPi * u2), 2.0 - 1.0 / G};
}

TEST(KeelSpanwiseLoad, SectionSlopeOfEachStripFollowsItsPlaceBetweenRootAndTip) {
  // With the stations decoupled (influence matrix cut to its diagonal) each
  // strip obeys CL = a (1 - m alpha_i / R) on its own, so its section slope a
  // follows from its lift and induced angle.  On the flat wall the mapped
  // span is the keel span; the keel tapers linearly to half its root chord.
  struct Row {
    const char* name;
    double sweep;
  };
  for (const Row r : {Row{"swept back", 0.5}, Row{"slightly swept", 0.02}, Row{"unswept", 0.019}}) {
    FlatWallCase c(1.5, 0.6, false);
    for (int i = 1; i <= 8; ++i) {
      c.keel.keel_chord(i) = 0.6 * (1.0 - 0.5 * c.grid.strip_theta(i));
      for (int j = 1; j <= 8; ++j) {
        if (i != j) c.grid.strip_matrix(i, j) = 0.0;
      }
    }
    c.keel.keel_mean_chord = 0.45;
    ASSERT_EQ(c.run(r.sweep), KeelLoadStatus::ok) << r.name;
    const double span = c.keel_state.keel_span;
    for (int k = 1; k <= 8; ++k) {
      const double chord = c.keel.keel_chord(k);
      const double x = span * c.grid.strip_theta(k);
      const double P = 2.0 * kPi * x / chord;
      const double Q = 2.0 * kPi * (span - x) / chord;
      const double tau = k == 1 ? 1.0 : std::sqrt(P * P + 1.0) - std::sqrt(Q * Q + 1.0) + Q - P;
      const StripSlope expected = strip_slope(0.95, c.aspect(), r.sweep, tau);
      const double a = c.out.strip_cl_keel(k) / (1.0 - expected.m * c.out.strip_induced_keel(k) / c.out.strip_angle_factor(k));
      EXPECT_NEAR(a, expected.a, 1e-4 * expected.a) << r.name << ", strip " << k;
    }
  }
}


TEST(KeelSpanwiseLoad, HeeledHullRaisesTheFlowNearTheRoot) {
  HeeledCase c;
  const long before = testing::heap_allocations();
  ASSERT_EQ(c.run(0.1), KeelLoadStatus::ok);
  EXPECT_EQ(testing::heap_allocations(), before);
  const auto& f = c.out;
  EXPECT_DOUBLE_EQ(c.cos_sweep, std::cos(0.1));
  EXPECT_DOUBLE_EQ(c.hull.keel_hull_geom(7), c.d_keel());
  EXPECT_EQ(c.hull.keel_hull_geom(8), 1.5);
  EXPECT_DOUBLE_EQ(f.strip_angle_factor(1), 1.0 / std::cos(0.35));
  // The section's cross-flow upwash is strongest at the root and fades along
  // the span; it adds lift in the sense of the hull's flow angle.
  for (int k = 1; k <= 8; ++k) {
    EXPECT_GT(f.strip_stretch(k), 1.0) << k;
    if (k > 1) {
      EXPECT_LT(f.strip_stretch(k), f.strip_stretch(k - 1)) << k;
    }
    EXPECT_GT(f.strip_cl_hull(k), 0.0) << k;
    EXPECT_GT(f.strip_cl_keel(k), 0.0) << k;
    EXPECT_LT(f.strip_cl_keel(k), 2.0 * kPi) << k;
    EXPECT_GT(f.strip_induced_keel(k), 0.0) << k;
  }
}

TEST(KeelSpanwiseLoad, HullTermOfTheUpwashSystemIsDividedByOneAndAHalf) {
  // With the root station decoupled from the others its two lifting-line
  // equations read, K being the influence term of the station,
  //   1/CL1 - 1/a = K               (unit keel angle)
  //   (s - 1)/CL2 - 1/a = 1.5 K     (hull upwash, section term divided by 1.5)
  // and the induced angles I1 = (1 - CL1/a) R/m, I2 = (s - 1 - CL2/a) R/m give
  // the root section slope a = (I2 CL1 - I1 CL2)/(I2 - I1 (s - 1)).
  for (const double sweep : {0.0, 0.1}) {
    HeeledCase c;
    for (int j = 2; j <= 8; ++j) c.grid.strip_matrix(1, j) = 0.0;
    ASSERT_EQ(c.run(sweep), KeelLoadStatus::ok);
    const auto& f = c.out;
    const double s1 = f.strip_stretch(1) - 1.0;
    const double cl1 = f.strip_cl_keel(1), cl2 = f.strip_cl_hull(1);
    const double i1 = f.strip_induced_keel(1), i2 = f.strip_induced_hull(1);
    ASSERT_GT(s1, 0.05);
    // The two systems differ only through the factor 1.5.
    ASSERT_GT(std::fabs(i2 - i1 * s1), 1e-3 * std::fabs(i2));
    const double a = (i2 * cl1 - i1 * cl2) / (i2 - i1 * s1);
    EXPECT_NEAR((s1 / cl2 - 1.0 / a) / (1.0 / cl1 - 1.0 / a), 1.5, 1e-9) << "sweep " << sweep;
    EXPECT_EQ(c.hull.keel_hull_geom(8), 1.5);
  }
}

TEST(KeelSpanwiseLoad, HeeledStripsFollowTheScaleAndRotationOfTheSectionMapping) {
  // Without root thickness the strip's upwash factor is the real part of
  // dzeta/dw of the map zeta = (a w - b sqrt(w^2 - a^2 + b^2))/(a - b), the
  // root of the branch with a non-negative imaginary part, and rho is minus
  // the ratio of its imaginary to its real part (at the root the strip leaves
  // the section square, 1/cos(phi)).  The derivative is taken here by central
  // differences at the physical keel points.
  HeeledCase c;
  c.keel.keel_tc(1) = 0.0;
  ASSERT_EQ(c.run(), KeelLoadStatus::ok);
  const auto& g = c.hull.keel_hull_geom;
  const double phi = c.att.Phi, sp = std::sin(phi), cp = std::cos(phi);
  const double zw = g(1) * sp + g(3) * cp;
  const double d_low = g(9) * sp + g(10) * cp - zw;
  const double a = 2.0 * g(6) / (kPi * d_low), b = d_low;
  ASSERT_GE(g(5) * cp - zw, 0.2 * d_low);  // the ordinary ellipse
  // Root: the point of the ellipse whose normal runs along the keel.
  const double z_c = b * b / std::sqrt(std::pow(a * std::tan(phi), 2) + b * b);
  const double y_0 = -a * a * std::tan(phi) * z_c / (b * b);
  auto zeta = [&](std::complex<double> w) {
    std::complex<double> S = std::sqrt(w * w - (a * a - b * b));
    if (S.imag() < 0.0) S = -S;
    return (a * w - b * S) / (a - b);
  };
  for (int k = 1; k <= 8; ++k) {
    const double eta = c.grid.strip_theta(k);
    const std::complex<double> w(y_0 - c.keel_state.keel_span * sp * eta, z_c + c.keel_state.keel_span * cp * eta);
    const double h = 1e-6;
    const std::complex<double> d = (zeta(w + h) - zeta(w - h)) / (2.0 * h);
    const double rho = -d.imag() / d.real();
    const double angle_factor = k == 1 ? 1.0 / cp : std::cos(phi - rho) / std::cos(rho);
    // Exact at the root; outboard the natural spline from the mapped stations
    // back to the strips rounds off the sharp change next to the root.
    const double tol = k == 1 ? 1e-6 : (k <= 3 ? 3e-3 : 3e-4);
    EXPECT_NEAR(c.out.strip_stretch(k), d.real(), tol) << "strip " << k;
    EXPECT_NEAR(c.out.strip_angle_factor(k), angle_factor, tol) << "strip " << k;
  }
}

TEST(KeelSpanwiseLoad, NearlyCircularSectionGivesTheCylinderCrossFlowUpwash) {
  // Upright thin keel under a nearly circular section of radius R: the
  // cross-flow past a circle speeds up along the keel by 1 + R^2/r^2, r the
  // distance from the centre on the waterline.
  const double R = 0.4;
  HeeledCase c(0.0);
  auto& g = c.hull.keel_hull_geom;
  g(1) = R;
  g(3) = 0.0;
  g(5) = R;
  g(6) = 0.5 * kPi * R * R * (1.0 + 1e-4);
  g(10) = R;
  c.keel.keel_tc(1) = 0.0;
  ASSERT_EQ(c.run(0.0), KeelLoadStatus::ok);
  for (int k = 1; k <= 8; ++k) {
    const double r = R + c.keel_state.keel_span * c.grid.strip_theta(k);
    const double upwash = R * R / (r * r);
    // Exact at the root; outboard the natural spline through the eight
    // mapped stations flattens the sharp 1/r^2 curvature near the root.
    const double tol = k == 1 ? 1e-3 : (k <= 3 ? 0.08 : 0.02);
    EXPECT_NEAR(c.out.strip_stretch(k) - 1.0, upwash, tol * upwash) << "strip " << k;
  }
}

TEST(KeelSpanwiseLoad, SectionEllipseFollowsTheHeelAndDepthOfTheSection) {
  // keel_mapped_radius = (a + b)/root chord shows the ellipse chosen.
  struct Row {
    const char* name;
    double phi;
    double windward_y;  // (2)
    double keel_z;      // (5)
    double area;        // (6)
  };
  const Row rows[] = {
      {"nearly upright: depth of the keel point", 0.01, -1.2, 0.5, 0.9},
      {"windward end on the lee half: flat ellipse", 0.35, 0.1, 0.5, 0.9},
      {"keel point far above the lowest point", 0.35, -1.2, 0.25, 0.9},
      {"keel point above the water: height held at 0.001 a", 0.35, -1.2, 0.1, 0.9},
      {"ordinary heeled section", 0.35, -1.2, 0.5, 0.9},
  };
  for (const Row& r : rows) {
    HeeledCase c(r.phi);
    auto& g = c.hull.keel_hull_geom;
    g(2) = r.windward_y;
    g(5) = r.keel_z;
    g(6) = r.area;
    ASSERT_EQ(c.run(), KeelLoadStatus::ok) << r.name;
    const double sp = std::sin(r.phi), cp = std::cos(r.phi);
    const double zw = g(1) * sp + g(3) * cp;
    const double d_low = g(9) * sp + g(10) * cp - zw;
    const double d_keel = g(5) * cp - zw;
    double a = 2.0 * r.area / (kPi * d_low), b = d_low;
    if (r.phi <= 0.01) {
      a = 2.0 * r.area / (kPi * d_keel);
      b = d_keel;
    } else if (r.windward_y > 0.0) {
      b = 0.001 * a;
    } else if (d_keel < 0.2 * d_low) {
      b = std::fmax(5.0 * d_keel, 0.001 * a);
    }
    EXPECT_NEAR(c.out.keel_mapped_radius, (a + b) / 1.2, 1e-12) << r.name;
    EXPECT_NEAR(g(7), std::fmax(d_keel, 0.0), 1e-15) << r.name;
  }
}

// Upright keel under a section of depth b = 0.6 whose area makes the
// lateral semi-axis a = b + d.  At the root, w = i b, the map's local scale is
// 1 + F b/a with F = 1 - 2 t_1 c_1/(pi a), whatever the sign of d; for a
// circle (d = 0) the keel hangs in the cross-flow past a cylinder.  Across
// a = b every strip value runs on without a step: a difference of one ulp or
// of 4.5e-14 in the semi-axes moves none by more than a few parts in 1e13.
TEST(KeelSpanwiseLoad, RoundSectionIsContinuousThroughEqualSemiAxes) {
  const double b = 0.6;
  const double ulp = std::nextafter(b, 1.0) - b;
  struct Row {
    const char* name;
    double d;    // a - b
    double tol;  // largest relative departure from the circle's strip values
  };
  const Row rows[] = {
      {"round", 0.0, 0.0},
      {"one ulp wider", ulp, 1e-13},
      {"one ulp narrower", -ulp, 1e-13},
      {"4.5e-14 wider", 4.5e-14, 1e-12},
      {"4.5e-14 narrower", -4.5e-14, 1e-12},
      {"1e-3 wider", 1e-3, 5e-3},
      {"1e-3 narrower", -1e-3, 5e-3},
  };
  KeelStripFactors round{};
  for (const Row& r : rows) {
    HeeledCase c(0.0);
    auto& g = c.hull.keel_hull_geom;
    g(1) = 1.0;
    g(3) = 0.0;
    g(5) = b;
    // The area whose semi-axis 2 area/(pi b) comes out as b + d (exactly for
    // d = 0 and one ulp).
    double area = 0.5 * kPi * (b + r.d) * b;
    for (int i = 0; i < 8 && 2.0 * area / (kPi * b) != b + r.d; ++i) {
      area = std::nextafter(area, 2.0 * area / (kPi * b) < b + r.d ? 1.0 : 0.0);
    }
    const double a = 2.0 * area / (kPi * b);
    if (std::fabs(r.d) <= ulp) {
      ASSERT_EQ(a - b, r.d) << r.name;
    }
    g(6) = area;
    if (c.run(0.0) != KeelLoadStatus::ok) {
      ADD_FAILURE() << r.name << ": no solution";
      continue;
    }
    const double F = 1.0 - 2.0 * c.keel.keel_tc(1) * c.keel.keel_chord(1) / (kPi * a);
    EXPECT_NEAR(c.out.strip_stretch(1), 1.0 + F * b / a, 1e-14) << r.name;
    EXPECT_EQ(c.out.keel_mapped_radius, (a + b) / c.keel.keel_chord(1)) << r.name;
    if (r.d == 0.0) {
      round = c.out;
      continue;
    }
    auto near_round = [&](const char* what, const RangeArray<double, 1, 8>& v, const RangeArray<double, 1, 8>& v0) {
      for (int k = 1; k <= 8; ++k) {
        EXPECT_NEAR(v(k), v0(k), r.tol * std::fabs(v0(k)) + 1e-300) << r.name << ", " << what << " strip " << k;
      }
    };
    near_round("stretch", c.out.strip_stretch, round.strip_stretch);
    near_round("hull lift", c.out.strip_cl_hull, round.strip_cl_hull);
    near_round("keel lift", c.out.strip_cl_keel, round.strip_cl_keel);
    near_round("induced by the keel angle", c.out.strip_induced_keel, round.strip_induced_keel);
    near_round("induced by the hull", c.out.strip_induced_hull, round.strip_induced_hull);
  }
}

TEST(KeelSpanwiseLoad, UndefinedSectionOrPlanformLeavesTheFactorsUnchanged) {
  struct Row {
    const char* name;
    double phi;
    void (*spoil)(HeeledCase&);
  };
  const Row rows[] = {
      {"upright keel point at the waterline", 0.0, [](HeeledCase& c) { c.hull.keel_hull_geom(5) = c.hull.keel_hull_geom(3); }},
      {"no immersed area", 0.35, [](HeeledCase& c) { c.hull.keel_hull_geom(6) = 0.0; }},
      {"deepest point above the water", 0.35, [](HeeledCase& c) { c.hull.keel_hull_geom(10) = -0.5; }},
      {"no effective span", 0.35, [](HeeledCase& c) { c.keel_state.keel_aspect_multiplier = 0.0; }},
      {"no mean chord", 0.35, [](HeeledCase& c) { c.keel.keel_mean_chord = 0.0; }},
      {"keel of zero span", 0.35, [](HeeledCase& c) { c.keel_state.keel_span = 0.0; }},
      {"zero chord", 0.35, [](HeeledCase& c) { c.keel.keel_chord(5) = -0.5; }},
  };
  for (const Row& r : rows) {
    HeeledCase c(r.phi);
    for (int k = 1; k <= 8; ++k) c.out.strip_cl_keel(k) = 42.0;
    c.out.keel_mapped_radius = 42.0;
    r.spoil(c);
    EXPECT_EQ(c.run(0.3), KeelLoadStatus::degenerate_geometry) << r.name;
    EXPECT_DOUBLE_EQ(c.cos_sweep, std::cos(0.3)) << r.name;
    EXPECT_EQ(c.hull.keel_hull_geom(7), std::fmax(c.d_keel(), 0.0)) << r.name;
    EXPECT_EQ(c.hull.keel_hull_geom(8), -7.0) << r.name;
    EXPECT_EQ(c.out.keel_mapped_radius, 42.0) << r.name;
    for (int k = 1; k <= 8; ++k) EXPECT_EQ(c.out.strip_cl_keel(k), 42.0) << r.name;
  }
}

TEST(KeelSpanwiseLoad, SingularLiftingLineSystemLeavesTheFactorsUnchanged) {
  // Station 3 is cut off from the others and its section term 2 b_e/(m a c s)
  // is made tiny: with b_e = 1.5e-300, a = 2 pi kappa and m = 1, a chord of
  // 1e9 flushes it to zero in both systems; a chord of 1.8e7 keeps it
  // (2.8e-308) in the keel-angle system, but divided by 1.5 it is flushed in
  // the hull-upwash system.
  struct Row {
    const char* name;
    double chord;
    double hull_term_factor;  // keel_hull_geom(8) afterwards
  };
  const Row rows[] = {{"keel-angle system", 1e9, -7.0}, {"hull-upwash system", 1.8e7, 1.5}};
  for (const Row& r : rows) {
    FlatWallCase c(1.5, r.chord, false);
    c.keel_state.keel_aspect_multiplier = 1e-300;
    c.keel.keel_mean_chord = 1e-306;
    for (int j = 1; j <= 8; ++j) {
      if (j == 3) continue;
      c.grid.strip_matrix(3, j) = 0.0;
      c.grid.strip_matrix(j, 3) = 0.0;
    }
    c.grid.strip_matrix(3, 3) = 0.0;
    c.hull.keel_hull_geom(8) = -7.0;
    for (int k = 1; k <= 8; ++k) {
      c.out.strip_induced_keel(k) = 42.0;
      c.out.strip_cl_keel(k) = 42.0;
    }
    EXPECT_EQ(c.run(), KeelLoadStatus::zero_row) << r.name;
    EXPECT_EQ(c.hull.keel_hull_geom(8), r.hull_term_factor) << r.name;
    EXPECT_DOUBLE_EQ(c.hull.keel_hull_geom(7), c.hull.keel_hull_geom(5)) << r.name;
    for (int k = 1; k <= 8; ++k) {
      EXPECT_EQ(c.out.strip_induced_keel(k), 42.0) << r.name;
      EXPECT_EQ(c.out.strip_cl_keel(k), 42.0) << r.name;
    }
  }
}

}  // namespace
}  // namespace brevanto
