// Heeling and pitching moments of the loaded sails of the example yacht:
// both sails solved alone at the run's starting state with the boat sunk
// 4 cm (so that the rig base lies below the boom height), the windage of
// topsides, mast and rigging taken away, and the force pass run on the
// sails as built.  The moments are formed here from the strip results and
// the foot end plates and checked against the pass; then the sail frame is
// raised against the waterline and against the rig base, one at a time.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "sails/example_sail_state_for_tests.hpp"
#include "sails/induced_velocities.hpp"
#include "sails/sail_forces.hpp"
#include "state/run_state.hpp"

namespace brevanto {
namespace {

// The loaded sails without windage: the pass's totals are the sails' own
// forces and moments and the headsail foot force.
std::unique_ptr<RunState> loaded_sails_without_windage(const RunState& start) {
  auto run = std::make_unique<RunState>(start);
  RunState& s = *run;
  s.work.boat.Z_trim = -0.04;
  if (!testing::solve_example_sails_alone(s)) return nullptr;
  if (compute_sail_forces(s.setup, s.work, s.progress.flow_control) != SailForceStatus::ok) return nullptr;
  s.setup.mast.DMAST1 = s.setup.mast.DMAST2 = 0.0;
  s.setup.rig.rigging_windage_area = 0.0;
  s.work.boat.hull_windage_front = s.work.boat.hull_windage_side = 0.0;
  compute_sail_strip_forces(s.setup, s.work);
  return run;
}

// One sail's sums over its strips, Q = V^2 area: the moments about the boom
// of the strip forces F Q, sum z Fy Q and sum z Fx Q (z of the control
// points), and the lift and sum V'^2 area in the flow of the other sail
// alone, from which its foot end plate takes its angle.
struct SailSums {
  double mh = 0.0, mp = 0.0;
  double lift_other = 0.0, q_other = 0.0;
};

// The strip arrays of one sail; the mainsail's normal has no z part.
struct SailStrips {
  const StripVector3& wind_dir;
  const StripArray& normal_x;
  const StripArray& normal_y;
  const StripArray& area;
  const StripArray& speed;
  const StripArray& a;
  const StripArray& b;
  const StripArray& cb;
  const StripArray& sb;
  const StripArray& onset_u;
  const StripArray& onset_w;
  const RangeArray<double, 1, 32>& control_z;
};

SailSums sail_sums(const SailStrips& v, const StripArray& w_other, const StripArray& u_other) {
  SailSums s;
  for (int i = 1; i <= 31; ++i) {
    const double q = v.speed(i) * v.speed(i) * v.area(i);
    const double fx = v.b(i) * v.wind_dir.x(i) + v.a(i) * v.normal_x(i);
    const double fy = v.b(i) * v.wind_dir.y(i) + v.a(i) * v.normal_y(i);
    s.mh += v.control_z(i) * fy * q;
    s.mp += v.control_z(i) * fx * q;
    const double cu = v.onset_u(i) + u_other(i), cw = v.onset_w(i) - w_other(i);
    const double s2 = cu * cu + cw * cw, ca = cu / std::sqrt(s2), sa = cw / std::sqrt(s2);
    s.q_other += s2 * v.area(i);
    s.lift_other += q * ((v.cb(i) * ca + v.sb(i) * sa) * v.a(i) + (ca * v.sb(i) - sa * v.cb(i)) * v.b(i));
  }
  return s;
}

// Foot end-plate force: the other sail's lift coefficient over Helmbold's
// lift slope is the angle alpha_e, I = rho/2 Q' alpha_e^2 pi gap / D(AR).
double end_plate(const SailSums& s, double aspect_ratio, double gap, double rho_air, double pi) {
  const double slope = 2.0 * pi * aspect_ratio / (2.0 + std::sqrt(aspect_ratio * aspect_ratio + 4.0));
  const double alpha_e = s.lift_other / s.q_other / slope;
  return 0.5 * rho_air * s.q_other * alpha_e * alpha_e * pi * gap / end_plate_fit(aspect_ratio);
}

struct SailMoments {
  double heel = 0.0;   // about the waterline, N m
  double pitch = 0.0;  // about the water at the rig base, N m
  double end_plate_heel = 0.0;  // the end plates' share of heel, N m
};

// The sails' heeling and pitching moments from the strip results of the
// pass: the sails' side force Y_s at the boom height HBOOM, their x force
// X_s at the rig base, the strips' moments about the boom, and the end
// plates: the headsail's at the middle of its foot, the mainsail's along the
// reefed luff by the taper factor; the foot force at half the deck edge.
SailMoments sail_moments(const RunState& s) {
  const WorkingData& w = s.work;
  const RigGeometry& rig = s.setup.rig;
  const double pi = s.setup.constants.pi, rho = s.setup.constants.rho_air;
  const StripFlow& flow = w.strip_flow;
  StripArray w_main{}, u_main{}, w_jib{}, u_jib{};
  for (int i = 1; i <= 31; ++i) {
    compute_main_strip_induced_velocity(i, pi, flow.jib_shed, flow.jib_circ, w.influence_matrices, w.strip_coefs,
                                        w_main(i), u_main(i));
    compute_jib_strip_induced_velocity(i, pi, flow.main_shed, flow.main_circ, w.influence_matrices, w.strip_coefs,
                                       w_jib(i), u_jib(i));
  }
  const MainStripState& ms = w.main_strips;
  const JibStripState& js = w.jib_strips;
  const SailStripForces& f = w.sail_strip_forces;
  const SailSums m = sail_sums({ms.main_wind_dir, ms.main_cross_dir.x, ms.main_cross_dir.y, ms.main_strip_area,
                                flow.main_local_speed, f.main_force_x, f.main_cd, ms.main_incidence_cos,
                                ms.main_incidence_sin, w.strip_coefs.main_onset_u, w.strip_coefs.main_onset_w,
                                w.vortex_geometry.strip_geometry_main.control_z},
                               w_main, u_main);
  const SailSums j = sail_sums({js.jib_wind_dir, js.jib_plane_normal.x, js.jib_plane_normal.y, js.jib_strip_area,
                                flow.jib_local_speed, f.jib_force_x, f.jib_cd, js.jib_incidence_cos,
                                js.jib_incidence_sin, w.strip_coefs.jib_onset_u, w.strip_coefs.jib_onset_w,
                                w.vortex_geometry.strip_geometry_jib.control_z},
                               w_jib, u_jib);
  const double i_main = end_plate(m, ms.main_aspect_ratio, w.foot_vortex.main_foot_gap_term, rho, pi);
  const double i_jib = end_plate(j, w.rig.jib_aspect_ratio, w.foot_vortex.jib_foot_gap_term, rho, pi);

  // Without windage the pass's side force is the sails' and the foot
  // force, its x force the sails' alone.
  const double y_s = w.sail_forces.aero_side_force_horizontal - w.sail_forces.foot_force;
  const double x_s = w.sail_forces.sails_x_force;
  SailMoments out;
  out.end_plate_heel = -js.jib_midfoot_depth * js.jib_foot_dir_x * i_jib +
                       rig.main_taper_factor * w.sail_trim.cos_main_head * rig.main_luff_reefed * i_main;
  out.heel = 0.5 * js.jib_deck_edge_height * w.sail_forces.foot_force + rig.HBOOM * y_s +
             0.5 * rho * (m.mh + j.mh) + out.end_plate_heel;
  out.pitch = -0.5 * rho * (m.mp + j.mp) - x_s * w.heeled_rig.rig_base_height;
  return out;
}

TEST(SailForceArms, LoadedSailsMomentsFromTheirForcesAndArms) {
  const bool ran = testing::at_example_first_evaluation([](RunState& start) {
    const std::unique_ptr<RunState> run = loaded_sails_without_windage(start);
    ASSERT_TRUE(run);
    const RunState& s = *run;
    const SailForces& f = s.work.sail_forces;
    // The fixture: loaded sails, both end plates and the foot force at work,
    // the rig base 4 cm below the boom height.
    ASSERT_GT(f.aero_heeling_moment, 1000.0);
    ASSERT_GT(f.foot_force, 0.0);
    ASSERT_NEAR(s.work.heeled_rig.rig_base_height, s.setup.rig.HBOOM - 0.04, 1e-12);
    ASSERT_EQ(f.Fx_aero, f.sails_x_force);

    const SailMoments m = sail_moments(s);
    ASSERT_GT(std::fabs(m.end_plate_heel), 1e-3 * f.aero_heeling_moment);
    EXPECT_NEAR(f.aero_heeling_moment, m.heel, 1e-11 * std::fabs(m.heel));
    EXPECT_NEAR(f.aero_pitching_moment, m.pitch, 1e-11 * std::fabs(m.pitch));
  });
  EXPECT_TRUE(ran);
}

// Raising the sail frame d above the waterline (HBOOM) moves the heeling
// moment by d times the sails' side force and leaves the pitching moment;
// raising the rig base d above the water moves the pitching moment by
// -d times the sails' x force and leaves the heeling moment.  The foot
// force acts at half the deck edge, which neither moves.
TEST(SailForceArms, RaisedBoomOrRigBaseMovesOnlyItsMoment) {
  const bool ran = testing::at_example_first_evaluation([](RunState& start) {
    const std::unique_ptr<RunState> run = loaded_sails_without_windage(start);
    ASSERT_TRUE(run);
    const SailForces base = run->work.sail_forces;
    const double y_s = base.aero_side_force_horizontal - base.foot_force;
    const double x_s = base.sails_x_force;
    ASSERT_GT(std::fabs(y_s), 100.0);
    ASSERT_GT(std::fabs(x_s), 10.0);
    struct Row {
      const char* what;
      double boom_up, base_up;
      double heel_change, pitch_change;
    };
    const double d = 0.5;
    const Row rows[] = {{"boom raised", d, 0.0, d * y_s, 0.0}, {"rig base raised", 0.0, d, 0.0, -d * x_s}};
    for (const Row& row : rows) {
      SCOPED_TRACE(row.what);
      auto moved = std::make_unique<RunState>(*run);
      moved->setup.rig.HBOOM += row.boom_up;
      moved->work.heeled_rig.rig_base_height += row.base_up;
      compute_sail_strip_forces(moved->setup, moved->work);
      const SailForces& f = moved->work.sail_forces;
      const double tol = 1e-11 * std::fabs(base.aero_heeling_moment);
      EXPECT_NEAR(f.aero_heeling_moment - base.aero_heeling_moment, row.heel_change, tol);
      EXPECT_NEAR(f.aero_pitching_moment - base.aero_pitching_moment, row.pitch_change, tol);
      EXPECT_EQ(f.FS_aero, base.FS_aero);
      EXPECT_EQ(f.Fx_aero, base.Fx_aero);
    }
  });
  EXPECT_TRUE(ran);
}

}  // namespace
}  // namespace brevanto
