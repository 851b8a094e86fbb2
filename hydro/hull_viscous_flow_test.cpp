// The hull's flow on the example yacht as the force evaluation runs it:
// wave profile and wetted sections, body flow and boundary layer over the
// sailing range, the same evaluation repeated after a different one, and
// the storage of one evaluation.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "hydro/hull_flow_test_fixture.hpp"
#include "testing/allocation_counter.hpp"

namespace brevanto {
namespace {

using ExampleHullFlow = hull_flow_test::ExampleYachtTest;

// Froude number 0.1 to 0.6 in steps of 0.025 at heel 0 to 30 degrees: every
// evaluation succeeds (with the floating-point traps armed), the wetted
// sections are positive between the ends, and from one step to the next
// the viscous drag coefficient moves by less than 6 %, the body speeds by
// less than 1 %, the ends of the wetted length by less than a station
// spacing.
TEST_F(ExampleHullFlow, SweepOverSpeedAndHeelIsFiniteAndSmooth) {
  const HullSections& hs = yacht_->hs();
  const double spacing = (hs.station_x[hs.last_station] - hs.station_x[0]) / hs.last_station;
  BulirschStoerState steps;
  for (double deg : {0.0, 10.0, 20.0, 30.0}) {
    hull_flow_test::ExampleState prev;
    double prev_c = 0.0;
    for (int i = 0; i <= 20; ++i) {
      const double fn = 0.1 + 0.025 * i;
      SCOPED_TRACE(::testing::Message() << "heel " << deg << " Fn " << fn);
      hull_flow_test::ExampleState e;
      ASSERT_TRUE(yacht_->measure(deg, fn, 0.0, 0.0, e));
      ASSERT_EQ(yacht_->body_flow(e), BodyFlowStatus::ok);
      ASSERT_EQ(yacht_->boundary_layer(e, steps), MarchStatus::ok);
      for (int j = e.wave.i_wave_aft + 1; j < e.wave.i_wave_fwd; ++j) {
        EXPECT_GT(e.wave.wave_area[j], 0.0) << j;
        EXPECT_GT(e.wave.wave_girth[j], 0.0) << j;
        EXPECT_GT(e.wave.wave_width[j], 0.0) << j;
        EXPECT_TRUE(std::isfinite(e.hh.bl_theta[j]) && e.hh.bl_theta[j] > 0.0) << j;
      }
      const double c = e.hh.r_viscous_cb / (0.5 * yacht_->pc().rho_water * e.boat.V_boat * e.boat.V_boat);
      EXPECT_TRUE(std::isfinite(c) && c > 0.0);
      EXPECT_TRUE(std::isfinite(e.cp_squared));
      if (i > 0) {
        EXPECT_NEAR(c, prev_c, 0.06 * prev_c);
        EXPECT_NEAR(e.pitch.body_speed_peak, prev.pitch.body_speed_peak, 0.01);
        EXPECT_NEAR(e.pitch.body_speed_004, prev.pitch.body_speed_004, 0.01);
        EXPECT_NEAR(e.pitch.body_speed_025, prev.pitch.body_speed_025, 0.01);
        EXPECT_NEAR(e.wave.x_wave_fwd, prev.wave.x_wave_fwd, spacing);
        EXPECT_NEAR(e.wave.x_wave_aft, prev.wave.x_wave_aft, spacing);
      }
      prev = e;
      prev_c = c;
    }
  }
}

// The same sailing state evaluated again after another one gives the same
// bits in everything the hull flow writes, and allocates nothing.
TEST_F(ExampleHullFlow, RepeatedEvaluationIsBitIdenticalAndAllocatesNothing) {
  BulirschStoerState steps;
  hull_flow_test::ExampleState first;
  ASSERT_TRUE(yacht_->measure(20.0, 0.35, 0.01, 0.003, first));
  ASSERT_EQ(yacht_->body_flow(first), BodyFlowStatus::ok);
  ASSERT_EQ(yacht_->boundary_layer(first, steps), MarchStatus::ok);

  hull_flow_test::ExampleState other;
  ASSERT_TRUE(yacht_->measure(28.0, 0.55, -0.02, -0.004, other));
  ASSERT_EQ(yacht_->body_flow(other), BodyFlowStatus::ok);
  ASSERT_EQ(yacht_->boundary_layer(other, steps), MarchStatus::ok);

  // The working blocks as the other evaluation left them, re-measured.
  hull_flow_test::ExampleState again = other;
  ASSERT_TRUE(yacht_->measure(20.0, 0.35, 0.01, 0.003, again));
  const long before = testing::heap_allocations();
  ASSERT_EQ(yacht_->body_flow(again), BodyFlowStatus::ok);
  ASSERT_EQ(yacht_->boundary_layer(again, steps), MarchStatus::ok);
  EXPECT_EQ(testing::heap_allocations(), before);

  // Field by field (the blocks have padding), each compared bit for bit.
  auto same = [](const auto& a, const auto& b) { return std::memcmp(&a, &b, sizeof a) == 0; };
  const HullWaveProfile& w1 = first.wave;
  const HullWaveProfile& w2 = again.wave;
  EXPECT_TRUE(same(w1.wave_width, w2.wave_width) && same(w1.wave_girth, w2.wave_girth) &&
              same(w1.wave_area, w2.wave_area) && same(w1.x_wave_fwd, w2.x_wave_fwd) &&
              same(w1.x_wave_aft, w2.x_wave_aft) && w1.i_wave_fwd == w2.i_wave_fwd &&
              w1.i_wave_aft == w2.i_wave_aft && w1.n_wave_points == w2.n_wave_points);
  const BoundaryLayerState& b1 = first.bl;
  const BoundaryLayerState& b2 = again.bl;
  EXPECT_TRUE(same(b1.bl_x_table, b2.bl_x_table) && same(b1.speed_coef, b2.speed_coef) &&
              same(b1.speed_tension, b2.speed_tension) && same(b1.radius_arc, b2.radius_arc) &&
              same(b1.radius_coef, b2.radius_coef) && same(b1.radius_tension, b2.radius_tension) &&
              b1.bl_start_station == b2.bl_start_station);
  EXPECT_TRUE(same(b1.shape_factor_h12, b2.shape_factor_h12) && same(b1.cf_laminar, b2.cf_laminar) &&
              same(b1.cf_turbulent, b2.cf_turbulent) && same(b1.cf_current, b2.cf_current) &&
              same(b1.step_ratio, b2.step_ratio) && same(b1.stern_shape_factor, b2.stern_shape_factor));
  EXPECT_TRUE(same(first.pitch.body_speed_peak, again.pitch.body_speed_peak) &&
              same(first.pitch.body_speed_004, again.pitch.body_speed_004) &&
              same(first.pitch.body_speed_025, again.pitch.body_speed_025) &&
              same(first.cp_squared, again.cp_squared));
  const HeeledHull& h1 = first.hh;
  const HeeledHull& h2 = again.hh;
  EXPECT_TRUE(same(h1.meridian_length, h2.meridian_length) && same(h1.max_section_radius, h2.max_section_radius) &&
              same(h1.bow_radius_slope, h2.bow_radius_slope) && same(h1.bl_start_arc, h2.bl_start_arc) &&
              same(h1.r_viscous_cb, h2.r_viscous_cb) && same(h1.bl_theta, h2.bl_theta) &&
              same(h1.bl_shape_factor, h2.bl_shape_factor));
  EXPECT_TRUE(same(first.boat.hull_form_factor, again.boat.hull_form_factor));
}

}  // namespace
}  // namespace brevanto
