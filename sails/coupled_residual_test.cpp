// The five balances of the coupled residual, on the example yacht's loaded
// sails over a hull whose force assembly gives known forces and moments:
// each balance formed here from those terms and the sails' own forces, and
// an exact equilibrium, built from the sails' forces, at which all five
// vanish.
#include "sails/coupled_residual.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "sails/example_sail_state_for_tests.hpp"
#include "sails/sail_forces.hpp"
#include "state/run_state.hpp"

namespace brevanto {
namespace {

// What the hull's force assembly reports, N, N m, m^3, m.
struct HullTerms {
  double righting_moment, side_force, resistance, vertical;
  double keel_heel, rudder_heel, hull_heel;
  double volume, lcb_from_lcg, hull_lift, pitch_moment;
};

class KnownHydro final : public HydroForceAssembly {
 public:
  HullTerms t{};
  bool evaluate(const SetupData&, WorkingData& w) override {
    set_attitude_trigonometry(w.attitude);
    w.hydro_forces.righting_moment = t.righting_moment;
    w.hydro_forces.hydro_side_force = t.side_force;
    w.hydro_forces.hydro_resistance = t.resistance;
    w.hydro_forces.hydro_vertical = t.vertical;
    w.keel.keel_heel_moment = t.keel_heel;
    w.rudder.rudder_heel_moment = t.rudder_heel;
    w.heeled_hull.hull_heel_moment = t.hull_heel;
    w.heeled_hull.total_volume = t.volume;
    w.heeled_hull.total_lcb = w.pitch.lcg + t.lcb_from_lcg;
    w.pitch.hull_lift = t.hull_lift;
    w.pitch.pitch_moment = t.pitch_moment;
    return true;
  }
};

// The variables: the sails' induced velocities solved alone at the run's
// starting state, at a heel of `heel` rad.
FlowVector variables_at_heel(const RunState& s, double heel) {
  FlowVector x = s.work.flow.x;
  x[kHeelVariable] = heel / kHeelScale;
  x[kLeewayVariable] = s.work.attitude.Delta / kLeewayScale;
  x[kSpeedVariable] = s.work.boat.V_boat / kSpeedScale;
  x[kSinkageVariable] = s.work.boat.Z_trim / kSinkageScale;
  x[kTrimVariable] = s.work.boat.P_trim / kTrimScale;
  return x;
}

// The sails' own forces at the sailing state the residual left.
SailForces sails_alone(const RunState& s) {
  auto copy = std::make_unique<RunState>(s);
  EXPECT_EQ(compute_sail_forces(copy->setup, copy->work, copy->progress.flow_control), SailForceStatus::ok);
  return copy->work.sail_forces;
}

struct Residual {
  double r[kFlowVariables];
  double heeling_total, pitch_total;  // what the residual leaves in the blocks
};

Residual residual(RunState& s, KnownHydro& hydro, const FlowVector& x) {
  ForceReuse fresh;
  fresh.enabled = false;
  Residual out{};
  compute_coupled_residual(s.setup, s.work, s.progress.flow_control, hydro, s.progress.trims, fresh, x.data(), out.r);
  out.heeling_total = s.work.sail_forces.aero_heeling_moment;
  out.pitch_total = s.work.pitch.pitch_moment;
  return out;
}

// Two heels, hull terms of both signs: the heeling moment of sails, keel,
// rudders and hull against the righting moment; the side forces; the drive
// (the sails' x force is positive aft) against the resistance; buoyancy,
// hull lift and both vertical forces against the weight; the centres of
// buoyancy and gravity against the pitching moment of hull and sails, the
// sails' moment turned by cos(heel), over the buoyancy.
TEST(CoupledResidual, FiveBalancesFromTheHullTermsAndTheSailForces) {
  const bool ran = testing::at_example_first_evaluation([](RunState& start) {
    ASSERT_TRUE(testing::solve_example_sails_alone(start));
    struct Row {
      double heel;
      HullTerms t;
    };
    const Row rows[] = {
        {0.35, {21000.0, 2600.0, 900.0, -350.0, 3100.0, 420.0, -760.0, 5.2, -0.08, 640.0, -4200.0}},
        {0.12, {9000.0, 1500.0, 700.0, 120.0, 1400.0, -90.0, 2300.0, 5.6, 0.05, -210.0, 1800.0}},
    };
    for (const Row& row : rows) {
      SCOPED_TRACE(::testing::Message() << "heel " << row.heel);
      auto run = std::make_unique<RunState>(start);
      RunState& s = *run;
      KnownHydro hydro;
      hydro.t = row.t;
      const Residual res = residual(s, hydro, variables_at_heel(start, row.heel));
      const SailForces sails = sails_alone(s);
      const PhysicalConstants& pc = s.setup.constants;
      const HullTerms& t = row.t;

      const double heeling = t.keel_heel + t.rudder_heel + t.hull_heel + sails.aero_heeling_moment;
      const double pitch = t.pitch_moment + sails.aero_pitching_moment * std::cos(row.heel);
      const double buoyancy = t.volume * pc.rho_water * pc.gravity;
      const double expected[5] = {
          t.righting_moment / heeling - 1.0,
          sails.FS_aero / t.side_force - 1.0,
          sails.Fx_aero / t.resistance + 1.0,
          (buoyancy + t.hull_lift + sails.aero_vertical_force + t.vertical) / s.setup.upright_hull.boat_weight - 1.0,
          (t.lcb_from_lcg - pitch / buoyancy) * 10.0 / s.setup.upright_hull.lwl,
      };
      for (int k = 0; k < 5; ++k) {
        EXPECT_NEAR(res.r[kHeelVariable - 1 + k], expected[k], 1e-12 * (1.0 + std::fabs(expected[k])))
            << "balance " << kHeelVariable + k;
      }
      EXPECT_NEAR(res.heeling_total, heeling, 1e-12 * std::fabs(heeling));
      EXPECT_NEAR(res.pitch_total, pitch, 1e-12 * std::fabs(pitch));
    }
  });
  EXPECT_TRUE(ran);
}

// A hull that balances the sails exactly: righting moment equal to the
// total heeling moment, side force equal, resistance equal and opposite to
// the sails' x force, the displaced volume that carries the weight less the
// vertical forces, and the centre of buoyancy off the centre of gravity by
// the total pitching moment over the buoyancy.  All five balances vanish.
TEST(CoupledResidual, AnExactEquilibriumZeroesAllFiveBalances) {
  const bool ran = testing::at_example_first_evaluation([](RunState& start) {
    ASSERT_TRUE(testing::solve_example_sails_alone(start));
    const double heel = 0.3;
    const FlowVector x = variables_at_heel(start, heel);
    KnownHydro hydro;
    hydro.t = {1.0, 1.0, 1.0, 150.0, 2500.0, 300.0, -500.0, 5.0, 0.0, 400.0, -3000.0};
    {
      auto probe = std::make_unique<RunState>(start);
      (void)residual(*probe, hydro, x);
      const SailForces sails = sails_alone(*probe);
      const PhysicalConstants& pc = start.setup.constants;
      HullTerms& t = hydro.t;
      t.righting_moment = t.keel_heel + t.rudder_heel + t.hull_heel + sails.aero_heeling_moment;
      t.side_force = sails.FS_aero;
      t.resistance = -sails.Fx_aero;
      const double buoyancy = start.setup.upright_hull.boat_weight - t.hull_lift - sails.aero_vertical_force - t.vertical;
      t.volume = buoyancy / (pc.rho_water * pc.gravity);
      t.lcb_from_lcg = (t.pitch_moment + sails.aero_pitching_moment * std::cos(heel)) / buoyancy;
    }
    auto run = std::make_unique<RunState>(start);
    const Residual res = residual(*run, hydro, x);
    for (int k = kHeelVariable; k <= kTrimVariable; ++k) EXPECT_NEAR(res.r[k - 1], 0.0, 1e-12) << "balance " << k;
  });
  EXPECT_TRUE(ran);
}

}  // namespace
}  // namespace brevanto
