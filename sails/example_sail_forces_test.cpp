// Sail forces of the example yacht at its starting state, close-hauled: the
// run is taken through its start-up (case, hull, upright hydrostatics,
// starting state and default trims); at its first trim evaluation both sails
// are built for the force pass, solved alone for their induced velocities
// and their forces computed.  Then the same with the true wind and the boat
// speed scaled by k, so that the apparent wind keeps its direction and
// grows k times everywhere.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "numerics/rational_spline.hpp"
#include "sails/example_sail_state_for_tests.hpp"
#include "sails/sail_forces.hpp"
#include "testing/allocation_counter.hpp"

namespace brevanto {
namespace {

struct ForceResult {
  bool solved = false;
  double awa_deg = 0.0;  // apparent wind angle at the sails' centre of effort
  // Lift and drag of both sails' strips (across and along each strip's
  // apparent wind) over the dynamic pressure of the apparent wind times the
  // area, summed over the strips: the coefficients of a wind-tunnel balance.
  double cl = 0.0, cd = 0.0;
  SailForces forces;
};

// Both sails solved alone in the force pass's geometry, then the force pass,
// with true wind and boat speed k times those of the run's starting state.
ForceResult forces_at(const RunState& start, double k) {
  auto run = std::make_unique<RunState>(start);
  RunState& s = *run;
  for (double& c : s.setup.wind_profile.wind_profile_coef.data_) c *= k;  // the value is linear in them
  s.work.boat.V_boat *= k;
  ForceResult out;
  if (!testing::solve_example_sails_alone(s)) return out;
  if (compute_sail_forces(s.setup, s.work, s.progress.flow_control) != SailForceStatus::ok) return out;
  out.solved = true;
  out.forces = s.work.sail_forces;

  const StripFlow& f = s.work.strip_flow;
  const SailStripForces& sf = s.work.sail_strip_forces;
  const MainStripState& ms = s.work.main_strips;
  const JibStripState& js = s.work.jib_strips;
  double q_onset = 0.0, lift = 0.0, drag = 0.0;
  for (int i = 1; i <= 31; ++i) {
    const double qm = f.main_local_speed(i) * f.main_local_speed(i) * ms.main_strip_area(i);
    const double qj = f.jib_local_speed(i) * f.jib_local_speed(i) * js.jib_strip_area(i);
    q_onset += ms.main_wind_speed(i) * ms.main_wind_speed(i) * ms.main_strip_area(i) +
               js.jib_wind_speed(i) * js.jib_wind_speed(i) * js.jib_strip_area(i);
    lift += qm * sf.main_force_x(i) + qj * sf.jib_force_x(i);
    drag += qm * sf.main_cd(i) + qj * sf.jib_cd(i);
  }
  out.cl = lift / q_onset;
  out.cd = drag / q_onset;
  const WindProfile& wp = s.setup.wind_profile;
  int interval = 8;
  const double ce = (wp.ce_height + s.work.heeled_rig.rig_base_height) * s.work.attitude.cos_heel;
  const double vt = eval_rational_spline(17, wp.wind_profile_z.data(), wp.wind_profile_coef.data(),
                                         wp.wind_profile_tension.data(), ce, interval);
  out.awa_deg = std::atan2(vt * wp.sin_twa - s.work.boat.boat_vy, vt * wp.cos_twa + s.work.boat.boat_vx) /
                s.setup.constants.deg_to_rad;
  return out;
}

// The forces at each k, from the example's first trim evaluation.
std::vector<ForceResult> example_forces(std::initializer_list<double> ks) {
  std::vector<ForceResult> results;
  const bool ran = testing::at_example_first_evaluation([&](RunState& s) {
    for (double k : ks) results.push_back(forces_at(s, k));
  });
  EXPECT_TRUE(ran) << "the run ended on the fatal path";
  return results;
}

// Close-hauled, the sails' combined lift and drag coefficients lie in the
// bands of a sloop rig (lift 1.1 to 1.6; drag 0.1 to 0.35 with the induced
// drag), the drive force points forward, and all forces grow with the
// square of the wind: the heeling moment k^2 times at k times the wind,
// within the small change of the section polars with Reynolds number.
TEST(ExampleSailForces, CloseHauledCoefficientsDriveAndSquareLawOfTheWind) {
  const std::vector<ForceResult> r = example_forces({1.0, 0.8, 1.25});
  ASSERT_EQ(r.size(), 3u);
  for (const ForceResult& x : r) ASSERT_TRUE(x.solved);
  const ForceResult& base = r[0];
  EXPECT_GE(base.awa_deg, 25.0);
  EXPECT_LE(base.awa_deg, 35.0);
  EXPECT_GE(base.cl, 1.1);
  EXPECT_LE(base.cl, 1.6);
  EXPECT_GE(base.cd, 0.1);
  EXPECT_LE(base.cd, 0.35);
  EXPECT_LT(base.forces.Fx_aero, 0.0);  // drive is -Fx_aero
  EXPECT_GT(base.forces.FS_aero, 0.0);
  EXPECT_GT(base.forces.aero_heeling_moment, 0.0);
  for (int n : {1, 2}) {
    const double k = n == 1 ? 0.8 : 1.25;
    const double ratio = r[n].forces.aero_heeling_moment / base.forces.aero_heeling_moment;
    EXPECT_NEAR(ratio / (k * k), 1.0, 0.01) << "k = " << k;
    std::printf("k %g: heeling moment %.5f k^2, drive %.5f k^2\n", k, ratio / (k * k),
                r[n].forces.Fx_aero / base.forces.Fx_aero / (k * k));
  }
  std::printf("AWA %.2f deg, CL %.4f, CD %.4f, drive %.1f N, side %.1f N, heeling moment %.1f N m\n", base.awa_deg,
              base.cl, base.cd, -base.forces.Fx_aero, base.forces.FS_aero, base.forces.aero_heeling_moment);
}

// One evaluation (both sails built, matrices, force pass) allocates nothing,
// and a second evaluation of the same state repeats every force bit for bit.
TEST(ExampleSailForces, OneEvaluationAllocatesNothingAndRepeats) {
  bool done = false;
  const bool ran = testing::at_example_first_evaluation([&](RunState& s) {
    ASSERT_TRUE(testing::solve_example_sails_alone(s));
    const long before = testing::heap_allocations();
    ASSERT_EQ(compute_sail_forces(s.setup, s.work, s.progress.flow_control), SailForceStatus::ok);
    EXPECT_EQ(testing::heap_allocations(), before);
    const SailForces first = s.work.sail_forces;
    const StripFlow flow = s.work.strip_flow;
    ASSERT_EQ(compute_sail_forces(s.setup, s.work, s.progress.flow_control), SailForceStatus::ok);
    EXPECT_EQ(std::memcmp(&first, &s.work.sail_forces, sizeof first), 0);
    EXPECT_EQ(std::memcmp(&flow, &s.work.strip_flow, sizeof flow), 0);
    EXPECT_EQ(s.progress.flow_control.strip_count, s.work.rig.jib_clew_station);
    done = true;
  });
  EXPECT_TRUE(ran && done);
}

}  // namespace
}  // namespace brevanto
