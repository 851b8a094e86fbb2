// Integral boundary layer: the closures against their published anchor
// values (Blasius, Abu-Ghannam and Shaw at zero pressure gradient), the
// march along a long body of constant radius in a uniform stream against
// the Blasius growth and the ITTC-57 line, and the way transition and
// separation move with pressure gradient and speed.
#include <gtest/gtest.h>

#include <cmath>

#include "hydro/boundary_layer_march.hpp"
#include "numerics/rational_spline.hpp"

namespace brevanto {
namespace {

BoundaryLayer smooth_hull(double k = 0.0) {
  BoundaryLayer b;
  b.surface_roughness = k;
  b.surface_roughness_19 = 1.9 * k;
  b.ln_sqrt50 = 0.5 * std::log(50.0);
  b.ln14 = 4.595068832329332 - b.ln_sqrt50;
  return b;
}

// Blasius: H12 = 2.591, tau_w theta / (mu U) = 0.332 * 0.664 = 0.2205, at
// the energy shape factor 1.5726; laminar separation at H32 = 1.51509 with
// H12 = 4.02922, where the two branches of the closure also meet.
TEST(BoundaryLayerClosures, EpplerClosureHasTheBlasiusAndSeparationValues) {
  const EpplerClosure blasius = eval_eppler_closure(1.57258);
  EXPECT_NEAR(blasius.h12, 2.591, 1e-3);
  EXPECT_NEAR(blasius.friction, 0.332 * 0.664, 1e-3);
  const EpplerClosure below = eval_eppler_closure(1.57258 - 1e-12);
  EXPECT_NEAR(below.h12, blasius.h12, 1e-3);
  EXPECT_NEAR(below.friction, blasius.friction, 1e-3);
  EXPECT_EQ(eval_eppler_closure(1.51509).h12, 4.02922);
}

// Abu-Ghannam and Shaw at zero pressure gradient: Re_theta,t = 163 +
// exp(6.91 - Tu), here scaled by 0.85; roughness below 1 % of the
// displacement thickness changes nothing, above it lowers the threshold.
TEST(BoundaryLayerClosures, TransitionCriterionAtZeroGradientAndWithRoughness) {
  for (double tu : {0.05, 0.5, 1.0, 3.0}) {
    EXPECT_NEAR(eval_transition_criterion(tu, 0.0, 0.0, 1e-3), 0.85 * (163.0 + std::exp(6.91 - tu)), 1e-9) << tu;
    EXPECT_EQ(eval_transition_criterion(tu, 0.0, 0.01e-3, 1e-3), eval_transition_criterion(tu, 0.0, 0.0, 1e-3));
    EXPECT_LT(eval_transition_criterion(tu, 0.0, 0.5e-3, 1e-3), eval_transition_criterion(tu, 0.0, 0.0, 1e-3));
  }
  // A favourable gradient delays transition, an adverse one brings it on.
  EXPECT_GT(eval_transition_criterion(0.1, 0.05, 0.0, 1e-3), eval_transition_criterion(0.1, 0.0, 0.0, 1e-3));
  EXPECT_LT(eval_transition_criterion(0.1, -0.05, 0.0, 1e-3), eval_transition_criterion(0.1, 0.0, 0.0, 1e-3));
}

// The smooth friction law is continuous where its two branches meet; the
// rough-wall law enters only above the roughness Reynolds number 5 sqrt(2)
// (a smooth hull never takes the logarithm of its zero roughness) and takes
// over fully at 70 sqrt(2), continuously at both ends of the blend.
TEST(BoundaryLayerClosures, TurbulentFrictionBlendsSmoothIntoRough) {
  const BoundaryLayer smooth = smooth_hull(0.0);
  EXPECT_NEAR(eval_turbulent_friction(3255.8, 1e6, 0.0, 5.0, smooth),
              eval_turbulent_friction(3255.8 * (1 + 1e-12), 1e6, 0.0, 5.0, smooth), 1e-7);
  const double re = 2e4;
  const double cf_smooth = eval_turbulent_friction(re, 1e6, 0.0, 5.0, smooth);
  EXPECT_NEAR(cf_smooth, 2.0 / std::pow(2.60524 * std::log(re) + 4.01816, 2), 1e-15);
  // Re_k = (U/nu) k sqrt(Cf0): pick k for a given Re_k at U/nu = 1e6.
  auto cf_at = [&](double re_k) {
    const double k = re_k / (1e6 * std::sqrt(cf_smooth));
    return eval_turbulent_friction(re, 1e6, k, 5.0, smooth_hull(k));
  };
  const double cf_rough_end = std::pow(3.476 - 0.707 * std::log(98.995 / (1e6 * std::sqrt(cf_smooth)) / 5.0), -2.46);
  EXPECT_EQ(cf_at(7.0), cf_smooth);
  EXPECT_NEAR(cf_at(7.0711), cf_smooth, 1e-7);
  EXPECT_NEAR(cf_at(98.99), cf_rough_end, 1e-6);
  EXPECT_GT(cf_at(30.0), cf_smooth);
  EXPECT_GT(cf_at(200.0), cf_at(98.995));
}

// A long body of constant radius 50 m (no transverse curvature) and
// girth 1 m in a stream along it: a flat plate from x = 0 to its leading
// edge at x_wave_fwd, half the start step forward of station 19 (so the
// girth does not taper towards the bow), the surface-speed ratio 1 + dudx s
// at arc length s from the leading edge.  The layer starts as a wedge flow
// of no angle (the Blasius profile).
struct Plate {
  HullSections hs;
  UprightHull up;
  HullWaveProfile wave;
  BoundaryLayer setup = smooth_hull();
  PhysicalConstants pc;
  WindState wind;
  BoatState boat;
  HeeledHull hh;
  BoundaryLayerState bl;
  BulirschStoerState steps;
  double L = 10.0;
  double dx = 0.075;

  Plate(double V, double tu, double dudx = 0.0, int i_max = 10) {
    pc.rho_water = 1000.0;
    pc.nu_water = 1e-6;
    up.lwl = L;
    wind.turbulence = tu;
    boat.V_boat = V;
    boat.hull_form_factor = 1.0;
    hs.last_station = 20;
    for (int j = 0; j <= 20; ++j) {
      hs.station_x[j] = L * j / 20.0;
      wave.wave_girth[j] = 1.0;
      wave.wave_area[j] = 0.1;
      wave.wave_width[j] = 0.5;
    }
    const double x_fwd = hs.station_x[19] + 0.5 * dx;
    for (int j = 0; j <= 20; ++j) hh.meridian_length[j] = j == 20 ? 0.0 : x_fwd - hs.station_x[j];
    wave.wave_area[0] = 0.0;  // no transom
    wave.i_wave_aft = 0;
    wave.i_wave_fwd = 20;
    wave.x_wave_aft = 0.0;
    wave.x_wave_fwd = x_fwd;
    wave.n_wave_points = 21;
    hh.bl_start_arc = dx;
    hh.i_max_section = i_max;
    hh.bow_depth_near = 1.0;
    hh.bow_beam_near = 1e-9;
    hh.n_wet = 21;
    hh.i_first = 0;
    RangeArray<double, 1, 41> u{};
    for (int i = 1; i <= 41; ++i) {
      bl.bl_x_table[i] = i == 1 ? 0.0 : 1e-6 + 1.2 * L * (i - 2) / 39.0;
      u[i] = 1.0 + dudx * bl.bl_x_table[i];
    }
    EXPECT_EQ(setup_rational_spline(41, bl.bl_x_table.data(), u.data(), bl.speed_coef.data(), bl.speed_tension.data()),
              SplineStatus::ok);
    RangeArray<double, 1, 22> r{};
    for (int i = 1; i <= 22; ++i) {
      bl.radius_arc[i] = i == 1 ? 0.0 : 1e-6 + 1.2 * L * (i - 2) / 20.0;
      r[i] = 50.0;
    }
    EXPECT_EQ(setup_rational_spline(22, bl.radius_arc.data(), r.data(), bl.radius_coef.data(), bl.radius_tension.data()),
              SplineStatus::ok);
  }
  // The equivalent radius r(s) over arc length in place of the constant one.
  template <class Radius>
  void set_radius(Radius r_of) {
    RangeArray<double, 1, 22> r{};
    for (int i = 1; i <= 22; ++i) r[i] = r_of(bl.radius_arc[i]);
    EXPECT_EQ(setup_rational_spline(22, bl.radius_arc.data(), r.data(), bl.radius_coef.data(), bl.radius_tension.data()),
              SplineStatus::ok);
  }
  MarchStatus run() { return march_boundary_layer(dx, hs, up, wave, setup, pc, wind, boat, hh, bl, steps); }
  double length() const { return wave.x_wave_fwd; }
  // Friction coefficient on the wetted surface, length x 1 m.
  double cf_total() const {
    return hh.r_viscous_cb / boat.hull_form_factor / (0.5 * pc.rho_water * boat.V_boat * boat.V_boat * length());
  }
  // First station from the bow whose shape factor has fallen to turbulent
  // values, and the first where the turbulent layer has separated.
  int transition_station() const {
    for (int j = 19; j >= 0; --j) {
      if (hh.bl_shape_factor[j] < 2.2) return j;
    }
    return -1;
  }
  int turbulent_separation_station() const {
    for (int j = 19; j >= 0; --j) {
      if (hh.bl_shape_factor[j] == 4.0) return j;
    }
    return -1;
  }
};

TEST(BoundaryLayerMarch, LaminarLayerOnAFlatPlateGrowsLikeBlasius) {
  Plate p(0.1, 0.05);  // Re_L about 1e6, below transition at this turbulence
  ASSERT_EQ(p.run(), MarchStatus::ok);
  const double re_L = 0.1 * p.length() / 1e-6;
  for (int j = 0; j <= 19; ++j) {
    const double s = p.hh.meridian_length[j];
    EXPECT_NEAR(p.hh.bl_theta[j], 0.664 * std::sqrt(1e-6 * s / 0.1), 2e-3 * p.hh.bl_theta[j]) << j;
    EXPECT_NEAR(p.hh.bl_shape_factor[j], 2.591, 6e-3) << j;
  }
  // Friction 1.328 / sqrt(Re_L) (the start is the Blasius layer too).
  EXPECT_NEAR(p.cf_total(), 1.328 / std::sqrt(re_L), 3e-3 * 1.328 / std::sqrt(re_L));
  EXPECT_EQ(p.boat.hull_form_factor, 1.0);
  EXPECT_EQ(p.hh.bl_theta[20], 0.0);
}

// Tripped near the bow by a 5 % free-stream turbulence, the friction of the
// turbulent plate lies within 15 % under the ITTC-57 line (which carries an
// allowance over flat-plate friction) over Re 1e6 to 1e8, falling with Re.
TEST(BoundaryLayerMarch, TurbulentPlateFrictionFollowsTheItt57Line) {
  double previous = 1.0;
  for (double V : {0.1, 0.3, 1.0, 3.0, 10.0}) {
    Plate p(V, 5.0);
    ASSERT_EQ(p.run(), MarchStatus::ok);
    const double re = V * p.length() / 1e-6;
    const double ittc = 0.075 / std::pow(std::log10(re) - 2.0, 2);
    SCOPED_TRACE(::testing::Message() << "Re " << re);
    EXPECT_GT(p.cf_total(), 0.85 * ittc);
    EXPECT_LT(p.cf_total(), 1.0 * ittc);
    EXPECT_LT(p.cf_total(), previous);
    previous = p.cf_total();
  }
}

TEST(BoundaryLayerMarch, TransitionComesEarlierWithAdverseGradientAndSpeed) {
  int previous = -1;
  for (double dudx : {0.0, -0.01, -0.02, -0.04}) {
    Plate p(0.3, 0.1, dudx);
    ASSERT_EQ(p.run(), MarchStatus::ok);
    EXPECT_GT(p.transition_station(), previous) << dudx;
    previous = p.transition_station();
  }
  previous = -1;
  for (double V : {0.3, 0.6, 1.2}) {
    Plate p(V, 0.1, -0.01);
    ASSERT_EQ(p.run(), MarchStatus::ok);
    EXPECT_GT(p.transition_station(), previous) << V;
    previous = p.transition_station();
  }
}

// A steeper fall of the outer speed separates the turbulent layer earlier;
// separation stops the friction and raises the form factor by the base
// drag of the section there.
TEST(BoundaryLayerMarch, TurbulentSeparationComesEarlierWithAdverseGradient) {
  Plate attached(1.0, 0.1, -0.05);
  ASSERT_EQ(attached.run(), MarchStatus::ok);
  EXPECT_EQ(attached.turbulent_separation_station(), -1);
  EXPECT_EQ(attached.boat.hull_form_factor, 1.0);
  int previous = -1;
  for (double dudx : {-0.055, -0.065, -0.08}) {
    Plate p(1.0, 0.1, dudx);
    ASSERT_EQ(p.run(), MarchStatus::ok);
    const int sep = p.turbulent_separation_station();
    EXPECT_GT(sep, previous) << dudx;
    EXPECT_GT(p.boat.hull_form_factor, 1.0);
    // Aft of the separation nothing changes any more.
    for (int j = 0; j < sep; ++j) EXPECT_EQ(p.hh.bl_theta[j], p.hh.bl_theta[sep]);
    previous = sep;
  }
}

// Where the flow separates over a stretch of no wetted girth there is no
// section to take a base drag from: the form factor stays.
TEST(BoundaryLayerMarch, SeparationWhereTheGirthIsZeroAddsNoBaseDrag) {
  Plate p(1.0, 0.1, -0.08);
  for (int j = 0; j <= 8; ++j) p.wave.wave_girth[j] = 0.0;
  p.bl.bl_start_station = 20;  // a narrowing at the bow: no thick stern
  ASSERT_EQ(p.run(), MarchStatus::ok);
  EXPECT_GT(p.turbulent_separation_station(), 0);
  EXPECT_LT(p.turbulent_separation_station(), 8);
  EXPECT_EQ(p.boat.hull_form_factor, 1.0);
}

// Stations aft of the wetted length take the values of its aft end (the
// rudder's leading edge may lie there), stations forward of it zero,
// whatever an earlier evaluation left.
TEST(BoundaryLayerMarch, StationsOutsideTheMarchTakeValuesOfThisEvaluation) {
  Plate p(1.0, 0.1);
  p.wave.i_wave_aft = 4;
  p.wave.x_wave_aft = p.hs.station_x[4];
  p.hh.bl_theta.fill(-1.0);
  p.hh.bl_shape_factor.fill(-1.0);
  ASSERT_EQ(p.run(), MarchStatus::ok);
  ASSERT_GT(p.hh.bl_theta[4], 0.0);
  for (int j = 0; j < 4; ++j) {
    EXPECT_EQ(p.hh.bl_theta[j], p.hh.bl_theta[4]);
    EXPECT_EQ(p.hh.bl_shape_factor[j], p.hh.bl_shape_factor[4]);
  }
  for (int j = 20; j <= 52; ++j) EXPECT_EQ(p.hh.bl_theta[j], 0.0);
}

// Laminar separation ahead of the largest section forces transition (the
// layer carries on turbulent, its stations marked with the separation shape
// factor 4.02922); at or aft of it the flow separates for good.
TEST(BoundaryLayerMarch, LaminarSeparationReattachesOnlyAheadOfTheLargestSection) {
  Plate ahead(0.3, 0.1, -0.1, 0);  // every station lies forward of the largest section
  ASSERT_EQ(ahead.run(), MarchStatus::ok);
  Plate aft(0.3, 0.1, -0.1, 20);   // every station lies at or aft of it
  ASSERT_EQ(aft.run(), MarchStatus::ok);
  int forced = 0;
  for (int j = 0; j <= 19; ++j) forced += ahead.hh.bl_shape_factor[j] == 4.02922;
  EXPECT_GT(forced, 0);
  EXPECT_GT(ahead.cf_total(), aft.cf_total());  // turbulent friction goes on
  EXPECT_GT(aft.boat.hull_form_factor, 1.0);
  EXPECT_EQ(aft.hh.bl_shape_factor[0], 4.02922);
  EXPECT_GT(aft.hh.bl_theta[0], 0.0);
}

// The last sub-step reaches the aft end without integration; its friction
// is that of the layer's own regime, whatever an earlier evaluation left in
// the turbulent closure value.
TEST(BoundaryLayerMarch, LastSubStepUsesTheFrictionOfTheCurrentRegime) {
  Plate clean(0.1, 0.05);
  clean.bl.cf_turbulent = 0.0;
  ASSERT_EQ(clean.run(), MarchStatus::ok);
  Plate stale(0.1, 0.05);
  stale.bl.cf_turbulent = 1.0;  // left behind by an earlier evaluation
  stale.bl.cf_current = 0.5;
  stale.bl.shape_factor_h12 = 4.02922;
  ASSERT_EQ(stale.run(), MarchStatus::ok);
  EXPECT_EQ(stale.hh.r_viscous_cb, clean.hh.r_viscous_cb);
  for (int j = 0; j <= 20; ++j) EXPECT_EQ(stale.hh.bl_theta[j], clean.hh.bl_theta[j]);
}

// An immersed transom (the aft end at station 0 with area) adds the base
// drag of the half circle of its section at the local surface speed.
TEST(BoundaryLayerMarch, ImmersedTransomRaisesTheFormFactorByItsBaseDrag) {
  Plate p(1.0, 0.1);
  p.wave.wave_area[0] = 0.2;
  p.wave.wave_girth[0] = 1.0;
  ASSERT_EQ(p.run(), MarchStatus::ok);
  Plate plain(1.0, 0.1);
  ASSERT_EQ(plain.run(), MarchStatus::ok);
  const double F_v = plain.hh.r_viscous_cb;  // form factor 1
  ASSERT_EQ(plain.boat.hull_form_factor, 1.0);
  const double D_b = 0.5 * 1000.0 * 2.0 * 3.141592653589793 * 0.2 * 0.2 * 1.0;
  EXPECT_NEAR(p.boat.hull_form_factor, 1.0 + 0.029 * std::pow(D_b / F_v, 1.5), 1e-12);
  EXPECT_NEAR(p.hh.r_viscous_cb, p.boat.hull_form_factor * F_v, 1e-9 * F_v);
  // A form factor set above the base-drag factor stays.
  Plate high(1.0, 0.1);
  high.wave.wave_area[0] = 0.2;
  high.boat.hull_form_factor = 5.0;
  ASSERT_EQ(high.run(), MarchStatus::ok);
  EXPECT_EQ(high.boat.hull_form_factor, 5.0);
}

// Turbulent layer at constant outer speed on bodies whose radius grows or
// shrinks along them (r = r0 + c s): the momentum integral of the march's
// turbulent equation, d(r theta)/ds = r tau_w/(rho U^2), holds between every
// pair of stations aft of transition, its right-hand side integrated by
// Simpson's rule from the friction of the lag-entrainment closure at each
// station's momentum thickness and shape factor.  A layer that ignored the
// transverse curvature term, or took it with the wrong sign, would be off by
// c theta or 2 c theta, tens of per cent of the friction term on these bodies.
TEST(BoundaryLayerMarch, TurbulentLayerOnAConeKeepsTheMomentumIntegral) {
  struct Case {
    double r0, c;
  };
  for (const Case& cs : {Case{0.3, 0.05}, Case{0.8, -0.05}}) {
    SCOPED_TRACE(::testing::Message() << "r = " << cs.r0 << " + " << cs.c << " s");
    Plate p(10.0, 0.5);  // transition within 0.2 m of the bow; mode 5 below Tu 0.5 %
    p.set_radius([&](double s) { return cs.r0 + cs.c * s; });
    ASSERT_EQ(p.run(), MarchStatus::ok);
    const double V = p.boat.V_boat;
    auto r_times_friction = [&](int j) {
      const double theta = p.hh.bl_theta[j];
      const double H = p.hh.bl_shape_factor[j];
      const double cf0 = eval_turbulent_friction(V * theta / 1e-6, V / 1e-6, 0.0, p.hh.meridian_length[j], p.setup);
      const double a0 = 1.0 - 7.135 * std::sqrt(0.5 * cf0);
      const double tau = 0.5 * cf0 * (0.9 / (a0 * H - 0.4) - 0.5);
      return (cs.r0 + cs.c * p.hh.meridian_length[j]) * tau;
    };
    auto r_theta = [&](int j) { return (cs.r0 + cs.c * p.hh.meridian_length[j]) * p.hh.bl_theta[j]; };
    for (int j = 16; j >= 2; j -= 2) {  // stations j + 2, j + 1, j, 0.5 m apart
      ASSERT_LT(p.hh.bl_shape_factor[j + 2], 2.0) << "turbulent from station " << j + 2;
      const double h = p.hh.meridian_length[j] - p.hh.meridian_length[j + 1];
      const double integral = h / 3.0 * (r_times_friction(j + 2) + 4.0 * r_times_friction(j + 1) + r_times_friction(j));
      EXPECT_NEAR(r_theta(j) - r_theta(j + 2), integral, 2e-3 * integral) << "station " << j;
    }
  }
}

// A stretch of body with no positive radius makes every piece of the
// sub-step that reaches it fail: the march gives up with its status, and the
// viscous resistance and form factor of the last evaluation stand, as do the
// stations it had not reached.
TEST(BoundaryLayerMarch, SubStepFailingInEveryPieceLeavesTheViscousResultsUntouched) {
  Plate p(1.0, 0.1, 0.0, 0);
  p.set_radius([](double s) { return s > 2.5 && s < 4.5 ? -0.2 : 0.5; });
  p.hh.r_viscous_cb = 123.0;
  p.boat.hull_form_factor = 1.25;
  p.hh.bl_theta.fill(-1.0);
  EXPECT_EQ(p.run(), MarchStatus::substep_failed);
  EXPECT_EQ(p.hh.r_viscous_cb, 123.0);
  EXPECT_EQ(p.boat.hull_form_factor, 1.25);
  EXPECT_GT(p.hh.bl_theta[17], 0.0);  // marched before the stretch
  EXPECT_EQ(p.hh.bl_theta[5], -1.0);  // not reached
}

}  // namespace
}  // namespace brevanto
