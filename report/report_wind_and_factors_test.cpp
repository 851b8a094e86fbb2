// The report body of a boat heeled 30 degrees at 8 degrees of leeway in a
// wind that grows with height: the apparent wind angle is that at the
// sails' centre of effort above the water, and every heel and leeway factor
// of the equilibrium and drag lines moves the printed digits.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "report/report_body.hpp"
#include "report/report_test_blocks.hpp"

namespace brevanto {
namespace {

constexpr double kDeg = 3.141592653589793 / 180.0;

// True wind 3 m/s at the water growing by 0.12 m/s per metre, at 40
// degrees; the boom 1.6 m above the water, the centre of effort 6.5 m and
// the mast-top windage 13 m above the boom; the boat at 3 m/s, 30 degrees of
// heel, 8 of leeway.  Forces: hull 300 N drag and 600 N side force with
// 200 N of it viscous; keel 150 N and 5000 N, rudder 50 N and 800 N, bulb
// 400 N of drag; 0.05 m of sinkage along the heeled mast.
testing::ReportBlocks heeled_state() {
  testing::ReportBlocks b;
  b.set_linear_sails();
  b.set_linear_wind(3.0, 0.12);
  SetupData& s = *b.setup;
  WorkingData& w = *b.work;
  s.wind_profile.true_wind_speed = 3.0;
  s.wind_profile.sin_twa = std::sin(40.0 * kDeg);
  s.wind_profile.cos_twa = std::cos(40.0 * kDeg);
  s.wind_profile.ce_height = 6.5;
  s.rig.mast_top_z = 13.0;
  s.rig.foretriangle_base = 3.0;
  s.rig.jib_lp = 4.5;
  s.bulb.bulb_present = true;
  s.bulb.bulb_volume = 0.1;
  w.wind.twa_rad = 40.0 * kDeg;
  w.heeled_rig.rig_base_height = 1.6;
  w.attitude.Phi = 30.0 * kDeg;
  w.attitude.Delta = 8.0 * kDeg;
  set_attitude_trigonometry(w.attitude);
  w.boat.V_boat = 3.0;
  w.boat.boat_vx = 3.0 * std::cos(8.0 * kDeg);
  w.boat.boat_vy = 3.0 * std::sin(8.0 * kDeg);
  w.boat.Z_trim = -0.05;
  w.heeled_hull.hull_drag = 300.0;
  w.heeled_hull.hull_side_force = 600.0;
  w.heeled_hull.r_viscous_cb = 200.0;
  w.keel.keel_drag = 150.0;
  w.keel.keel_side_force = 5000.0;
  w.rudder.rudder_drag = 50.0;
  w.rudder.rudder_side_force = 800.0;
  w.bulb.bulb_drag = 400.0;
  b.progress->best_flow.found = true;
  b.progress->trims = TrimVector{0.05, 0.2, 0.1, 0.25, 0.05};
  return b;
}

// Each line worked out by hand; the figure after "against" is what the line
// would show with the factor named left out or the height taken elsewhere.
TEST(ReportBodyHeeledInAWindGradient, ApparentWindAngleAndDragComponents) {
  testing::ReportBlocks b = heeled_state();
  std::vector<std::string> lines;
  {
    testing::ReportFiles files;
    write_report(files.units(), *b.setup, *b.work, *b.progress, ReportArguments{0, 1.0, "INPUT\\BRV_EX1_IN.TXT"});
    lines = testing::lines_of(files.read("OUT"));
  }
  struct Row {
    const char* why;
    const char* line;
  };
  const Row rows[] = {
      // True wind 3 + 0.12 (1.6 + 6.5) cos 30 = 3.8418 m/s at the centre of
      // effort; atan2(Vw sin 40 - 3 sin 8, Vw cos 40 + 3 cos 8).  Against
      // 21.135 at the mast top, 18.580 without the boom's height above the
      // water, 19.552 without the heel's cosine.
      {"apparent wind angle at the centre of effort", " AWA         =     19.135 deg."},
      // 0.05 cos 30 = 0.0433, against 0.050.
      {"sinkage along the heeled mast", " sinkage     =      0.043  m  "},
      // 300 cos 8 + 600 sin 8 - 200, against 183.5 without cos 8.
      {"induced resistance of the canoe body", " Rinduced cb =      180.6  N  "},
      // (150 + 50) cos 8 + (5000 cos 30 + 800) sin 8, against 1005.3 without
      // cos 30 and 914.0 without cos 8.
      {"appendage resistance", " R append    =      912.0  N  "},
      // 400 cos 8 = 396.11, against 400.0.
      {"bulb resistance", " R bulb      =      396.1  N  "},
      // 3 m/s in knots times cos(40 + 8).
      {"velocity made good", " VMG         =      3.902 kts."},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.why);
    const std::string label = std::string(r.line).substr(0, 14);
    const std::string* found = nullptr;
    for (const std::string& l : lines) {
      if (l.compare(0, 14, label) == 0) found = &l;
    }
    ASSERT_NE(found, nullptr) << label;
    EXPECT_EQ(*found, r.line);
  }
  const double vw = 3.0 + 0.12 * 8.1 * std::cos(30.0 * kDeg);
  EXPECT_NEAR(b.work->wind.AWA,
              std::atan2(vw * std::sin(40.0 * kDeg) - 3.0 * std::sin(8.0 * kDeg),
                         vw * std::cos(40.0 * kDeg) + 3.0 * std::cos(8.0 * kDeg)),
              1e-14);  // and kept in the run state
}

}  // namespace
}  // namespace brevanto
