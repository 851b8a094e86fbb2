// Equivalent-body potential flow: the source model against the classical
// surface speeds of prolate spheroids, the chart radius against the chart's
// own nodes and the continuity of its radius law, the parabola vertex
// against a known parabola, and the whole body flow of the example yacht.
#include <gtest/gtest.h>

#include <cmath>

#include "hydro/body_potential_flow.hpp"
#include "hydro/hull_flow_test_fixture.hpp"
#include "numerics/rational_spline.hpp"
#include "state/body_shape_chart.hpp"

namespace brevanto {
namespace {

constexpr double kPi = 3.141592653589793;

// Largest surface speed on a prolate spheroid of length/diameter ratio
// lambda in a stream along its axis: 2/(2 - alpha0) with alpha0 =
// 2 (1 - e^2)/e^3 (artanh(e) - e), e the eccentricity.
double spheroid_peak(double lambda) {
  const double e = std::sqrt(1.0 - 1.0 / (lambda * lambda));
  const double alpha0 = 2.0 * (1.0 - e * e) / (e * e * e) * (std::atanh(e) - e);
  return 2.0 / (2.0 - alpha0);
}

// A spheroid of unit length on s = -1 .. 0 as the body spline, its tail
// closed onto a thread of radius 1e-4 of the largest radius.
BodyOfRevolution spheroid_body(double lambda) {
  BodyOfRevolution b;
  const double r_max = 0.5 / lambda;
  b.n = kBodyPoints;
  for (int p = 1; p <= b.n; ++p) {
    const double a = kPi * (p - 1) / (b.n - 1);
    b.s[p] = -0.5 - 0.5 * std::cos(a);
    b.T[p] = r_max * std::sin(a);
  }
  b.s[1] = -1.0;
  b.s[b.n] = 0.0;
  b.T[1] = 0.0;
  b.tail_radius = 1e-4 * r_max;
  b.T[b.n] = b.tail_radius;
  EXPECT_EQ(setup_rational_spline(b.n, b.s.data(), b.T.data(), b.coef.data(), b.tension.data()), SplineStatus::ok);
  return b;
}

struct SpheroidFlow {
  BodyCollocation col;
  RangeArray<double, 0, 80> u{};
  int passes = 0;
  BodyFlowStatus status = BodyFlowStatus::ok;
};

SpheroidFlow spheroid_flow(double lambda) {
  SpheroidFlow f;
  place_collocation_points(spheroid_body(lambda), f.col);
  f.status = solve_surface_speeds(f.col, f.u, f.passes);
  return f;
}

// The classical values to four decimals, and the closed form behind them;
// on the slender spheroids the series converges and gives their peak speed
// to within 0.1 %.
TEST(BodySourceModel, ProlateSpheroidsReachTheirClassicalPeakSpeed) {
  struct Case {
    double lambda, classical;
  };
  const Case classical[] = {{2.0, 1.2100}, {4.0, 1.0816}, {6.0, 1.0452}, {10.0, 1.0207}};
  for (const Case& c : classical) EXPECT_NEAR(spheroid_peak(c.lambda), c.classical, 5e-5) << "L/D " << c.lambda;
  for (double lambda : {6.0, 10.0}) {
    SCOPED_TRACE(::testing::Message() << "L/D " << lambda);
    const SpheroidFlow f = spheroid_flow(lambda);
    ASSERT_EQ(f.status, BodyFlowStatus::ok);
    // The peak over the fore and middle body (the blunt closure onto the
    // thread at the tail, which no equivalent body has, leaves a local bump
    // at the last few points).
    double peak = 0.0;
    int k = 0;
    for (int i = 1; i <= 30; ++i) {
      if (f.u[i] > peak) {
        peak = f.u[i];
        k = i;
      }
    }
    double xv = 0.0, yv = 0.0;
    fit_parabola_vertex(f.col.s[k - 1], f.col.s[k], f.col.s[k + 1], f.u[k - 1], f.u[k], f.u[k + 1], xv, yv);
    EXPECT_NEAR(yv, spheroid_peak(lambda), 1e-3 * spheroid_peak(lambda)) << "passes " << f.passes;
    EXPECT_NEAR(xv, -0.5, 0.05);
    // Far down the wake the stream is undisturbed.
    EXPECT_NEAR(f.u[80], 1.0, 1e-6);
  }
}

// On a spheroid the disturbance potential is linear in x along the surface,
// so the surface speed is the peak speed times the cosine of the meridian's
// slope: u = u_max / sqrt(1 + r'(x)^2), r = b sqrt(1 - x^2/a^2).  Over 0.2 to
// 0.8 of the length the series follows that distribution point by point
// (on bodies of L/D 8 and 10 it falls by 0.4 % and 0.3 % towards the ends of
// that stretch), not just at its peak.
TEST(BodySourceModel, ProlateSpheroidSurfaceSpeedsFollowTheClosedForm) {
  for (double lambda : {8.0, 10.0}) {
    SCOPED_TRACE(::testing::Message() << "L/D " << lambda);
    const SpheroidFlow f = spheroid_flow(lambda);
    ASSERT_EQ(f.status, BodyFlowStatus::ok);
    const double a = 0.5;
    const double b = 0.5 / lambda;
    int points = 0;
    for (int k = 1; k <= 40; ++k) {
      const double x = f.col.s[k] + 0.5;  // from the middle of the body
      if (std::fabs(x) > 0.3) continue;
      const double slope = -(b / a) * (x / a) / std::sqrt(1.0 - (x / a) * (x / a));
      const double exact = spheroid_peak(lambda) / std::sqrt(1.0 + slope * slope);
      EXPECT_NEAR(f.u[k], exact, 1e-4) << "point " << k << " at x/L " << x + 0.5;
      ++points;
    }
    EXPECT_GE(points, 15);
  }
}

// On blunt bodies the series cannot converge, and says so.  Its pass
// multiplies the source strengths by a factor that tends to 1 for a wave
// from one collocation point to the next wherever the body's radius exceeds
// a few point spacings: over the rounded forebody of a spheroid that factor
// exceeds 1 below L/D 3.96 (the series diverges) and stays above 0.997 up
// to L/D 5 (it decays too slowly for 1999 passes).  The tail's closure and
// the wake's radius play no part in it.  On this 40-point collocation,
// convergence ends between L/D 5.1 and 5.0.  Just above that end the series
// meets its tolerance with the slow wave not yet gone from the forebody: the
// peak is 16 % high at L/D 5.1 and within 0.1 % only from about L/D 5.9.
// Yachts' equivalent bodies, with their fine bows, converge within about a
// hundred passes down to L/D 4.7.
TEST(BodySourceModel, SeriesOnBluntSpheroidsIsReportedAsNotConverged) {
  for (double lambda : {2.0, 4.0, 5.0}) {
    SCOPED_TRACE(::testing::Message() << "L/D " << lambda);
    const SpheroidFlow f = spheroid_flow(lambda);
    EXPECT_EQ(f.status, BodyFlowStatus::series_not_converged);
    EXPECT_EQ(f.passes, 1999);
  }
  EXPECT_EQ(spheroid_flow(5.1).status, BodyFlowStatus::ok);
}

TEST(BodySourceModel, ParabolaVertexOfAKnownParabola) {
  auto y = [](double x) { return -2.0 * (x - 0.3) * (x - 0.3) + 1.5; };
  double xv = 0.0, yv = 0.0;
  fit_parabola_vertex(-0.4, 0.1, 0.25, y(-0.4), y(0.1), y(0.25), xv, yv);
  EXPECT_NEAR(xv, 0.3, 1e-14);
  EXPECT_NEAR(yv, 1.5, 1e-14);
}

// The peak speed is the vertex of the parabola through the largest speed of
// points 10..38 and its neighbours; in line, or falling from before the
// window on, the largest point's own speed stands (a vertex far off would be
// an unbounded regressor).
TEST(BodySourceModel, PeakSpeedFromTheParabolaVertexOrTheNode) {
  BodyCollocation col;
  for (int k = 0; k <= 80; ++k) col.s[k] = -1.0 + k / 40.0;
  RangeArray<double, 0, 80> u{};
  auto fill = [&](auto f) {
    for (int k = 0; k <= 80; ++k) u[k] = f(col.s[k]);
  };
  fill([](double s) { return 1.1 - 3.0 * (s + 0.4123) * (s + 0.4123); });
  EXPECT_NEAR(estimate_peak_speed(col, u), 1.1, 1e-12);
  fill([](double) { return 1.05; });  // level: points in line
  EXPECT_EQ(estimate_peak_speed(col, u), 1.05);
  fill([](double s) { return 1.0 - 0.5 * s - 0.02 * (s + 1.0) * (s + 1.0); });  // falls from the nose on
  EXPECT_EQ(estimate_peak_speed(col, u), u[10]);
}

// At a chart node the bilinear reading is the node's value, whichever
// semi-axis is passed first; the radius law is continuous where its two
// polynomials meet; a ratio beyond the chart either skips it (the smaller
// semi-axis) or is continued from the edge cell and clamped.
TEST(BodyChartRadius, ReadsTheChartAtItsNodesAndJoinsItsRadiusLaw) {
  const auto& c = kBodyShapeChart.c;
  const double ell = 2.0;
  for (auto [i, j] : {std::pair{1, 1}, std::pair{5, 4}, std::pair{13, 10}, std::pair{20, 18}}) {
    double p = (i + 3) * 0.025 * ell;
    double q = (j + 1) * 0.02 * ell;
    double t = 0.0;
    const double r = interpolate_table_21x19(false, ell, q, p, 0.81, t);  // the smaller passed first
    EXPECT_GT(q, p);  // swapped in place
    EXPECT_NEAR(t, c(i, j), 1e-12) << i << " " << j;
    EXPECT_GT(r, 0.0);
  }
  // Radius law F(t) ell sqrt(g): its two polynomials meet at t = 0.03948,
  // where F is 0.1.  On the chart row r2 = 0.04, t runs linearly from
  // c(10, 1) to c(11, 1) as r1 goes from 0.325 to 0.35.
  auto radius_at_t = [&](double t_target) {
    const double r1 = 0.325 + 0.025 * (t_target - c(10, 1)) / (c(11, 1) - c(10, 1));
    double p = r1 * ell, q = 0.04 * ell, t = 0.0;
    const double r = interpolate_table_21x19(false, ell, p, q, 1.0, t);
    EXPECT_NEAR(t, t_target, 1e-12);
    return r;
  };
  EXPECT_NEAR(radius_at_t(0.03948 - 1e-9), 0.1 * ell, 1e-6 * ell);
  EXPECT_NEAR(radius_at_t(0.03948 + 1e-9), 0.1 * ell, 1e-6 * ell);
  double p = 0.1 * ell, q = 0.04 * ell, t = 0.0;
  const double r_node = interpolate_table_21x19(false, ell, p, q, 1.0, t);
  EXPECT_NEAR(t, 0.0189852853, 1e-12);
  double p4 = 0.1 * ell, q4 = 0.04 * ell, t4 = 0.0;
  EXPECT_NEAR(interpolate_table_21x19(false, ell, p4, q4, 4.0, t4), 2.0 * r_node, 1e-14);  // sqrt(g)
  // Skipping: a larger ratio above 0.6 returns the smaller semi-axis.
  double ps = 0.61 * ell, qs = 0.1 * ell, ts = -1.0;
  EXPECT_EQ(interpolate_table_21x19(true, ell, ps, qs, 1.0, ts), 0.1 * ell);
  // Far beyond the chart the value is clamped to 0.6666.
  double pf = 5.0 * ell, qf = 3.0 * ell, tf = 0.0;
  (void)interpolate_table_21x19(false, ell, pf, qf, 1.0, tf);
  EXPECT_EQ(tf, 0.6666);
}

// The body flow of the example yacht, measured heeled, sunk and trimmed.
class ExampleBodyFlow : public hull_flow_test::ExampleYachtTest {
 protected:
  using Result = hull_flow_test::ExampleState;
  static Result flow(double deg, double fn, double Z = 0.0, double P = 0.0) {
    Result r;
    EXPECT_TRUE(yacht_->measure(deg, fn, Z, P, r));
    EXPECT_EQ(yacht_->body_flow(r), BodyFlowStatus::ok);
    return r;
  }
};

// A wetted run of four station intervals cannot close its tail onto the
// wake: a status of its own, nothing written.
TEST_F(ExampleBodyFlow, WettedLengthTooShortForTheTailFails) {
  Result r;
  ASSERT_TRUE(yacht_->measure(20.0, 0.35, 0.0, 0.0, r));
  r.hh.i_first = r.hh.n_wet - 4;
  r.hh.max_section_radius = -1.0;
  r.pitch.body_speed_peak = -1.0;
  EXPECT_EQ(yacht_->body_flow(r), BodyFlowStatus::wetted_length_too_short);
  EXPECT_EQ(r.hh.max_section_radius, -1.0);
  EXPECT_EQ(r.pitch.body_speed_peak, -1.0);
  r.hh.i_first = r.hh.n_wet - 5;
  EXPECT_NE(yacht_->body_flow(r), BodyFlowStatus::wetted_length_too_short);
}

TEST_F(ExampleBodyFlow, GivesAConsistentBodyAtACloseHauledState) {
  const Result r = flow(20.0, 0.35, 0.01, 0.003);
  const HeeledHull& hh = r.hh;
  // The chart radius of the largest section is near the radius of the half
  // circle of its area.
  const double r_circle = std::sqrt(2.0 * hh.ax_heeled / kPi);
  EXPECT_NEAR(hh.max_section_radius, r_circle, 0.3 * r_circle);
  EXPECT_GT(r.pitch.body_speed_peak, 1.0);
  EXPECT_LT(r.pitch.body_speed_peak, 1.2);
  EXPECT_GT(r.pitch.body_speed_004, 0.0);
  EXPECT_GT(r.pitch.body_speed_025, r.pitch.body_speed_004);
  EXPECT_GT(r.cp_squared, 0.0);
  // Wetted length under the wave profile around the largest section.
  EXPECT_LT(r.wave.x_wave_aft, hh.x_max_section);
  EXPECT_GT(r.wave.x_wave_fwd, hh.x_max_section);
  EXPECT_EQ(r.wave.n_wave_points, r.wave.i_wave_fwd - r.wave.i_wave_aft + 1);
  // Arc length: 0 at the forward end, growing aft by at least the station
  // spacing; the boundary layer starts dx aft of the forward end.
  EXPECT_EQ(hh.meridian_length[r.wave.i_wave_fwd], 0.0);
  for (int j = r.wave.i_wave_aft; j < r.wave.i_wave_fwd - 1; ++j) {
    EXPECT_GE(hh.meridian_length[j] - hh.meridian_length[j + 1], yacht_->hs().station_x[j + 1] -
                                                                       yacht_->hs().station_x[j] - 1e-12);
  }
  EXPECT_NEAR(hh.bl_start_arc, yacht_->dx(), 0.2 * yacht_->dx());
  // Knots of both splines strictly increasing from 0.
  EXPECT_EQ(r.bl.bl_x_table[1], 0.0);
  for (int i = 1; i < 41; ++i) EXPECT_LT(r.bl.bl_x_table[i], r.bl.bl_x_table[i + 1]) << i;
  const int n_radius = hh.n_wet - hh.i_first + 1;
  EXPECT_EQ(r.bl.radius_arc[1], 0.0);
  for (int i = 1; i < n_radius; ++i) EXPECT_LT(r.bl.radius_arc[i], r.bl.radius_arc[i + 1]) << i;
  EXPECT_EQ(r.bl.radius_arc[n_radius], hh.meridian_length[r.wave.i_wave_aft]);
}

// The equivalent body of the example yacht written out in the test from the
// radius of each wetted station, T = (R + Delta(Y, delta))/Lb: R the chart
// radius of the station's ellipse, Y = 2 area/girth, delta the displacement
// thickness L Cf xi P(xi)/k_delta of the ITTC-57 line at half the waterline
// length, grown by Delta(Y, d) = sqrt(Y^2 + 2 d (d/2 + W_m)) - Y; the tail
// closed onto sqrt(R_t^2 + 2 t_e (t_e/2 + W_m))/Lb.  The source flow about
// that body has the peak speed and squared-pressure integral the body flow
// reports.  Without the displacement thickness, or with the polynomial's
// constant term slipped, the peak moves by far more than the tolerance.
struct BodyTableTerms {
  bool displacement = true;  // add the displacement thickness
  double p0 = 0.033;         // constant term of P(xi)
};

BodyOfRevolution example_body(const HeeledHull& hh, const HullSections& hs, double re_per_m, double pi,
                              BodyTableTerms terms = {}) {
  const double L = hh.lwl_heeled;
  const double e = hh.entrance_length;
  const double A_x = hh.ax_heeled;
  const double x1 = hs.station_x[hh.i_first + 1];
  const double Lb = std::fabs(x1 - hh.x_fwd_heeled - 0.1 * L);
  auto body_s = [&](double x) { return (x1 - x) / Lb - 0.1 * L / Lb; };
  auto chart = [&](double b, double A, bool allow_skip) {
    const double kappa = std::min(pi * b * b / (8.0 * A), 100.0);
    const double a1 = std::sqrt(2.0 * A_x / (pi * kappa));
    double p = std::max(a1, kappa * a1);
    double q = std::min(a1, kappa * a1);
    double t = 0.0;
    return interpolate_table_21x19(allow_skip, e, p, q, A / A_x, t);
  };
  const double cf = 0.075 / std::pow(std::log10(0.5 * L * re_per_m) - 2.0, 2);
  const int im = hh.i_max_section;
  const double w_m = 2.0 * hh.station_area[im] / hh.station_girth[im];
  const double k_delta = 1.0 + 1.5 * std::pow(2.0 * w_m / L, 1.5);
  auto delta = [&](double x) {
    const double xi = (hh.x_fwd_heeled - x) / L;
    const double poly = 9.43324 * std::pow(xi, 5) - 19.35327 * std::pow(xi, 4) + 17.04293 * std::pow(xi, 3) -
                        8.743 * xi * xi + 2.81344 * xi + terms.p0;
    return L * cf * xi * poly / k_delta;
  };
  auto grow = [&](double Y, double d) { return std::sqrt(Y * Y + 2.0 * d * (0.5 * d + w_m)) - Y; };

  BodyOfRevolution b;
  const int N = hh.n_wet - hh.i_first + 3;
  b.n = N;
  b.s[1] = -1.0;
  b.T[1] = 0.0;
  for (int p = 2; p <= N - 3; ++p) {
    const int j = hh.n_wet - p + 1;
    const double x = hs.station_x[j];
    const double R = chart(hh.station_beam[j], hh.station_area[j], j > hh.i_first + 2);
    const double Y = 2.0 * hh.station_area[j] / hh.station_girth[j];
    b.s[p] = body_s(x);
    b.T[p] = (R + (terms.displacement ? grow(Y, delta(x)) : 0.0)) / Lb;
  }
  const double R_t = hh.station_area[0] > 0.0 ? chart(hh.station_beam[0], hh.station_area[0], true) : 0.0;
  const double t_e = 1.2263 * L * cf / k_delta;
  b.s[N - 2] = -0.075 * L / Lb;
  b.s[N - 1] = -0.025 * L / Lb;
  b.s[N] = 0.0;
  b.T[N] = std::sqrt(R_t * R_t + 2.0 * t_e * (0.5 * t_e + w_m)) / Lb;
  b.tail_radius = b.T[N];
  // The bow point on the line from the nose through the next one when far
  // off it; the stern faired onto the tail radius.
  const double on_line = b.T[3] * (1.0 + b.s[2]) / (1.0 + b.s[3]);
  if (std::fabs(b.T[2] - on_line) > 0.1 * b.T[3]) b.T[2] = on_line;
  b.T[N - 1] = b.T[N];
  double s5[5], t5[5], coef[20], tens[5];
  const int pick[5] = {N - 7, N - 6, N - 5, N - 1, N};
  for (int i = 0; i < 5; ++i) {
    s5[i] = b.s[pick[i]];
    t5[i] = b.T[pick[i]];
  }
  EXPECT_EQ(setup_rational_spline(5, s5, t5, coef, tens), SplineStatus::ok);
  int idx = 1;
  for (int p = N - 4; p <= N - 2; ++p) b.T[p] = eval_rational_spline(5, s5, coef, tens, b.s[p], idx);
  EXPECT_EQ(setup_rational_spline(N, b.s.data(), b.T.data(), b.coef.data(), b.tension.data()), SplineStatus::ok);
  return b;
}

struct BodySpeeds {
  double peak = 0.0;
  double cp_squared = 0.0;
};

BodySpeeds speeds_about(const BodyOfRevolution& body, double L) {
  BodyCollocation col;
  place_collocation_points(body, col);
  RangeArray<double, 0, 80> u{};
  int passes = 0;
  EXPECT_EQ(solve_surface_speeds(col, u, passes), BodyFlowStatus::ok);
  BodySpeeds out;
  out.peak = estimate_peak_speed(col, u);
  // The squared-pressure integral is taken after one smoothing sweep when
  // the speeds fall steeply near the nose; the example's do not.
  for (int k = 1; k <= 19; ++k) EXPECT_LE(u[k], 1.01 * u[k + 1]) << k;
  for (int k = 1; k <= 40; ++k) {
    const double v = u[k] * u[k] - 1.0;
    out.cp_squared += L * v * v * (col.s[k + 1] - col.s[k - 1]) * col.r[k];
  }
  return out;
}

TEST_F(ExampleBodyFlow, BodyRadiiAreTheChartRadiiGrownByTheDisplacementThickness) {
  for (double deg : {0.0, 20.0}) {
    SCOPED_TRACE(::testing::Message() << "heel " << deg);
    const Result r = flow(deg, 0.35, 0.01, 0.003);
    const double pi = yacht_->pc().pi;
    const double L = r.hh.lwl_heeled;
    const BodySpeeds want = speeds_about(example_body(r.hh, yacht_->hs(), yacht_->re_per_m(), pi), L);
    EXPECT_NEAR(r.pitch.body_speed_peak, want.peak, 1e-10);
    EXPECT_NEAR(r.cp_squared, want.cp_squared, 1e-10 * want.cp_squared);
    const BodySpeeds bare = speeds_about(example_body(r.hh, yacht_->hs(), yacht_->re_per_m(), pi, {false, 0.033}), L);
    const BodySpeeds slipped = speeds_about(example_body(r.hh, yacht_->hs(), yacht_->re_per_m(), pi, {true, 0.33}), L);
    EXPECT_GT(std::fabs(bare.peak - want.peak), 1e-6);
    EXPECT_GT(std::fabs(slipped.peak - want.peak), 1e-6);
  }
}

}  // namespace
}  // namespace brevanto
