// Keel, bulb and rudder forces of the example yacht over the box of sailing
// states the coupled solve may try: heel, leeway, speed, sinkage and trim.
// The example is set up by the program's own start-up (case, appendage and
// offsets files, processed hull, strip factors); each state is measured by
// the heeled hydrostatics and the rudder immersion, then the keel and the
// rudder models run in the order of a force evaluation.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <sstream>
#include <vector>

#include "hull/heeled_hydrostatics.hpp"
#include "hull/transom_rudder_immersion.hpp"
#include "hydro/appendage_cases.hpp"
#include "hydro/keel_forces.hpp"
#include "hydro/rudder_forces.hpp"
#include "run/case_input_fixture.hpp"
#include "run/run_sequence.hpp"

namespace brevanto {
namespace {

// The example yacht after the start-up of a run.
std::unique_ptr<RunState> set_up_example() {
  testing::ExampleFolder folder;
  std::istringstream in;
  std::ostringstream out;
  auto state = std::make_unique<RunState>();
  textio::Units units(in, out, folder.dir());
  RunContext ctx{*state, units, textio::FixedText<3>("EX1")};
  run_sequence(ctx);
  return state;
}

const RunState& example() {
  static const std::unique_ptr<RunState> state = set_up_example();
  return *state;
}

struct SailingState {
  double heel, leeway, knots, sinkage, trim;
};

// Turbulent flat-plate displacement thickness 0.046 x Re_x^-0.2 at a
// distance x from the bow, m.
double plate_displacement(double x, double re_per_m) { return 0.046 * x * std::pow(re_per_m * x, -0.2); }

struct Evaluation {
  bool measured = false;  // the heeled hull could be measured
  KeelForceStatus keel_status = KeelForceStatus::ok;
  double keel_side = 0.0, keel_drag = 0.0, rudder_side = 0.0, rudder_drag = 0.0;
  double keel_flow_drag = 0.0;    // keel and bulb drag along the keel's inflow
  double rudder_resultant = 0.0;  // rudder force in the plane of the blade
  double root_gap = 0.0;           // submergence of the rudder root
};

// One evaluation of the appendage forces at a sailing state: heeled
// hydrostatics, Froude number and dynamic pressure, rudder immersion, keel and
// rudder forces.  The hull flow's inputs are stand-ins: surface speed 1.05 of
// the boat speed at the keel, flat-plate boundary layers, no dynamic pitch
// and no viscous drag of the canoe body.
Evaluation evaluate(const SailingState& s, RunState& run, textio::Units& units) {
  const SetupData& set = run.setup;
  WorkingData& w = run.work;
  const PhysicalConstants& pc = set.constants;
  BoatAttitude& att = w.attitude;
  att = appendage_cases::attitude(s.heel * pc.deg_to_rad, s.leeway * pc.deg_to_rad);
  BoatState& b = w.boat;
  b.V_boat = s.knots / pc.knots_per_mps;
  b.Z_trim = s.sinkage;
  b.P_trim = s.trim;
  Evaluation e;
  const double dx = set.upright_hull.lwl * 0.0025 * 3.0;
  if (compute_heeled_hydrostatics(set.hull_sections, set.upright_hull, set.keel, att, b, pc, dx, w.heeled_hull,
                                  w.keel, w.keel_hull, w.hull_layers.hull_depth) != HeeledStatus::ok) {
    return e;
  }
  e.measured = true;
  HeeledHull& hh = w.heeled_hull;
  b.froude_number = b.V_boat / std::sqrt(pc.gravity * hh.lwl_heeled);
  hh.q_water = pc.rho_water * 0.5 * b.V_boat * b.V_boat;
  hh.r_viscous_cb = 0.0;
  w.hydro_forces.pitch_angle = -b.P_trim;
  const KeelData& keel = set.keel;
  const RudderData& rudder = set.rudder;
  const double bow = hh.x_fwd_heeled;
  const double delta_k = plate_displacement(bow - keel.keel_x_le, hh.re_per_m);
  const double delta_r =
      std::min(plate_displacement(bow - rudder.rudder_x_le, hh.re_per_m), 0.5 * rudder.rudder_tip_depth);
  double h_cp = 0.0;
  compute_single_rudder_immersion(set.hull_sections, set.upright_hull, keel, set.foil_strips, rudder, att, b, w.keel,
                                  w.foil_strips, w.rudder, h_cp, delta_r);
  const KeelForceBlocks kb{pc,  set.keel_strip_grid, set.upright_hull, keel,          set.bulb,
                           set.foil_strips, att, b, w.hydro_forces, hh, w.keel,  w.bulb,  w.foil_strips,
                           w.keel_hull, w.keel_strip_factors, w.keel_downwash, w.pitch};
  e.keel_status = compute_keel_forces(1.05, delta_k, 0.0, kb, units);
  if (e.keel_status != KeelForceStatus::ok) return e;
  const RudderForceBlocks rb{pc,     set.upright_hull, keel,   rudder,          set.foil_strips, att,
                             b,      w.hydro_forces,   w.hull_layers, w.keel, w.keel_downwash, w.foil_strips,
                             w.pitch, hh,              w.rudder};
  compute_single_rudder_forces(h_cp, delta_r, rb);
  const KeelState& ks = w.keel;
  const RudderState& rs = w.rudder;
  e.keel_side = ks.keel_side_force;
  e.keel_drag = ks.keel_drag;
  e.rudder_side = rs.rudder_side_force;
  e.rudder_drag = rs.rudder_drag;
  const double keel_angle = w.hydro_forces.pitch_angle * att.tan_heel + att.Delta;
  e.keel_flow_drag =
      (ks.keel_drag + w.bulb.bulb_drag) * std::cos(keel_angle) + ks.keel_side_force * std::sin(keel_angle);
  e.rudder_resultant = std::hypot(rs.rudder_drag, rs.rudder_normal_force);
  e.root_gap = rs.rudder_root_gap;
  return e;
}

class AppendageSweep : public ::testing::Test {
 protected:
  AppendageSweep()
      : run_(std::make_unique<RunState>(example())), no_wave_(std::make_unique<RunState>(example())), units_(in_, out_) {
    no_wave_->setup.rudder.rudder_tc_root = 0.0;
  }
  Evaluation at(const SailingState& s) { return evaluate(s, *run_, units_); }
  // The same with a rudder that makes no near-surface waves.
  Evaluation without_rudder_waves(const SailingState& s) { return evaluate(s, *no_wave_, units_); }

  std::unique_ptr<RunState> run_;
  std::unique_ptr<RunState> no_wave_;
  std::istringstream in_;
  std::ostringstream out_;
  textio::Units units_;
};

TEST_F(AppendageSweep, SideForcesGrowWithLeewayAndDragsWithSpeedOverTheBox) {
  // Heel 0-40 degrees, leeway 0-8 degrees, 1-9 knots, sinkage and trim up to
  // the hull lifted or sunk by 0.3 m and trimmed by 0.02 rad either way.
  // The keel's drag along its inflow grows with speed, and so does the
  // rudder's force (its split into lift and drag follows an inflow angle the
  // downwash sets); the rudder's near-surface wave drag passes a hump and
  // falls with speed past it, so the rudder is checked without it.  At 40
  // degrees of heel the rudder sits near zero lift, where the keel's
  // downwash, which eases with the Froude number, can turn its lift over.
  int evaluated = 0;
  for (const double heel : {0.0, 10.0, 20.0, 30.0, 40.0}) {
    for (const double sinkage : {-0.3, 0.0, 0.3}) {
      for (const double trim : {-0.02, 0.0, 0.02}) {
        for (const double knots : {1.0, 3.0, 5.0, 7.0, 9.0}) {
          Evaluation last;
          for (int leeway = 0; leeway <= 8; ++leeway) {
            const Evaluation e = at({heel, static_cast<double>(leeway), knots, sinkage, trim});
            if (!e.measured) continue;
            ASSERT_EQ(e.keel_status, KeelForceStatus::ok) << heel << " " << leeway << " " << knots;
            ++evaluated;
            if (leeway > 0 && last.measured) {
              EXPECT_GT(e.keel_side, last.keel_side) << heel << " deg, " << leeway << " deg, " << knots << " kn";
              EXPECT_GT(e.rudder_side, last.rudder_side) << heel << " deg, " << leeway << " deg, " << knots << " kn";
            }
            last = e;
            if (knots > 1.0) {
              const SailingState slower{heel, static_cast<double>(leeway), knots - 2.0, sinkage, trim};
              EXPECT_GT(e.keel_flow_drag, at(slower).keel_flow_drag) << heel << " deg, " << leeway << " deg";
              const SailingState faster{heel, static_cast<double>(leeway), knots, sinkage, trim};
              if (heel <= 30.0) {
                EXPECT_GT(without_rudder_waves(faster).rudder_resultant, without_rudder_waves(slower).rudder_resultant)
                    << heel << " deg, " << leeway << " deg";
              }
            }
          }
        }
      }
    }
  }
  EXPECT_GT(evaluated, 1800);
}

// Largest step of a sequence against the steps beside it (or, at a turning
// point, where those vanish, the median step): a jump stands out as a step
// many times its neighbours.
double largest_jump(const std::vector<double>& v) {
  std::vector<double> steps;
  for (std::size_t i = 1; i < v.size(); ++i) steps.push_back(std::fabs(v[i] - v[i - 1]));
  std::vector<double> sorted = steps;
  std::nth_element(sorted.begin(), sorted.begin() + sorted.size() / 2, sorted.end());
  const double median = sorted[sorted.size() / 2];
  double worst = 0.0;
  for (std::size_t i = 1; i + 1 < steps.size(); ++i) {
    const double beside = std::max({steps[i - 1], steps[i + 1], median});
    worst = std::max(worst, steps[i] / (beside + 1e-12));
  }
  return worst;
}

TEST_F(AppendageSweep, ForcesChangeSmoothlyAlongEachAxisOfTheBox) {
  // 400 steps along leeway, speed and heel.  Two steps of the model are left
  // out: the rudder root crossing the water surface (the rudder's inflow law
  // changes and its force steps by about 2 %), and a heel of 0.35 rad, where
  // the hull's downwash doubles (the rudder force steps by some 15 %).
  struct Scan {
    const char* name;
    SailingState from, to;
  };
  const Scan scans[] = {
      {"leeway, upright", {0.0, 0.05, 6.0, 0.0, 0.0}, {0.0, 8.0, 6.0, 0.0, 0.0}},
      {"leeway, heeled", {25.0, 0.05, 6.0, 0.05, 0.01}, {25.0, 8.0, 6.0, 0.05, 0.01}},
      {"speed", {20.0, 4.0, 1.0, 0.0, 0.0}, {20.0, 4.0, 9.0, 0.0, 0.0}},
      {"heel below 0.35 rad", {0.0, 4.0, 6.0, -0.05, 0.0}, {20.0, 4.0, 6.0, -0.05, 0.0}},
      {"heel from 0.35 rad", {20.06, 4.0, 6.0, -0.05, 0.0}, {40.0, 4.0, 6.0, -0.05, 0.0}},
  };
  for (const Scan& scan : scans) {
    std::vector<double> keel, rudder, keel_drag, rudder_drag;
    double gap_sign = 0.0;
    for (int i = 0; i <= 400; ++i) {
      const double t = i / 400.0;
      auto mix = [t](double a, double b) { return a + t * (b - a); };
      const SailingState s{mix(scan.from.heel, scan.to.heel), mix(scan.from.leeway, scan.to.leeway),
                           mix(scan.from.knots, scan.to.knots), scan.from.sinkage, scan.from.trim};
      const Evaluation e = at(s);
      ASSERT_TRUE(e.measured) << scan.name;
      ASSERT_EQ(e.keel_status, KeelForceStatus::ok) << scan.name;
      if (i == 0) gap_sign = e.root_gap > 0.0 ? 1.0 : -1.0;
      ASSERT_EQ(e.root_gap > 0.0 ? 1.0 : -1.0, gap_sign) << scan.name;
      keel.push_back(e.keel_side);
      rudder.push_back(e.rudder_side);
      keel_drag.push_back(e.keel_drag);
      rudder_drag.push_back(e.rudder_drag);
    }
    EXPECT_LT(largest_jump(keel), 4.0) << scan.name;
    EXPECT_LT(largest_jump(rudder), 4.0) << scan.name;
    EXPECT_LT(largest_jump(keel_drag), 4.0) << scan.name;
    EXPECT_LT(largest_jump(rudder_drag), 4.0) << scan.name;
  }
}

TEST_F(AppendageSweep, CornersOfTheSolversBoxEvaluateOrFailWithAStatus) {
  // Upright to 46 degrees of heel, leeway either way, at rest and at 26
  // knots, the hull lifted or sunk by 0.76 m and trimmed by 0.05 rad: every
  // measurable state gives forces or one of the keel's failures, never a
  // trap or a number that is not finite.
  int measured = 0;
  for (const double heel : {0.0, 46.0}) {
    for (const double leeway : {-8.0, 0.0, 15.0}) {
      for (const double knots : {0.0, 26.0}) {
        for (const double sinkage : {-0.76, 0.76}) {
          for (const double trim : {-0.05, 0.05}) {
            const Evaluation e = at({heel, leeway, knots, sinkage, trim});
            if (!e.measured) continue;
            ++measured;
            if (e.keel_status != KeelForceStatus::ok) {
              EXPECT_TRUE(e.keel_status == KeelForceStatus::no_effective_span ||
                          e.keel_status == KeelForceStatus::undefined_section);
              continue;
            }
            for (const double f : {e.keel_side, e.keel_drag, e.rudder_side, e.rudder_drag}) {
              EXPECT_TRUE(std::isfinite(f)) << heel << " " << leeway << " " << knots << " " << sinkage;
            }
          }
        }
      }
    }
  }
  EXPECT_GT(measured, 0);
}

}  // namespace
}  // namespace brevanto
