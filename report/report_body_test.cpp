// The report body: every line of a hand-made final state in its fixed-field
// layout, and the lines that depend on the bulb, the sea state, the trim
// limit and the sheeting-angle input.
#include "report/report_body.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "report/report_test_blocks.hpp"

namespace brevanto {
namespace {

// Factor from degrees to radians: the state holds its angles in radians, while the report prints
// most of them in degrees.
constexpr double kDeg = 3.141592653589793 / 180.0;

// A final state with round values (the expected report below lists them):
// 5000 kg with four crew of 80 kg on the rail and a 0.1 m^3 lead bulb; the
// boat at 3 m/s, 20 degrees of heel and 3 of leeway in a true wind of
// 10 knots at 45 degrees, the same at every height; flat water.
testing::ReportBlocks final_state() {
  testing::ReportBlocks b;
  b.set_linear_sails();
  SetupData& s = *b.setup;
  WorkingData& w = *b.work;
  Progress& p = *b.progress;
  b.set_linear_wind(5.144, 0.0);
  // 5.144 m/s is the 10.0 knots of the report. The profile, its sine and cosine and the angle in
  // w.wind are separate fields, so a change of wind speed or direction has to be made in all of
  // them.
  s.wind_profile.true_wind_speed = 5.144;
  s.wind_profile.sin_twa = std::sin(45.0 * kDeg);
  s.wind_profile.cos_twa = std::cos(45.0 * kDeg);
  s.wind_profile.ce_height = 6.0;
  w.wind.twa_rad = 45.0 * kDeg;
  w.wind.turbulence = 0.25;
  s.waves.CLIMAT = 0;
  s.waves.wave_height = 1.25;
  s.waves.peak_period = 4.5;
  s.loading.displacement = 5000.0;
  // A weight in newtons, unlike the displacement above, which is a mass in kg and is printed as it
  // stands.
  s.loading.crew_on_rail = 4 * 80.0 * 9.8055;
  s.bulb.bulb_present = true;
  // The expected 1120 kg of lead is this volume times a density of 11200 kg/m^3.
  s.bulb.bulb_volume = 0.1;
  s.bulb.bulb_dim2 = 0.4;
  s.keel.keel_x_le = 0.8;
  s.keel.keel_depth = 1.5;
  s.upright_hull.lcg_shift_pct = 2.0;
  s.upright_hull.hull_length = 10.0;
  // A round weight that is not the 5000 kg displacement times 9.8055 (49027.5 N). With that
  // product the trimming moment would print as 9806 instead of 10000, so the expected line shows
  // which field it is drawn from.
  s.upright_hull.boat_weight = 50000.0;
  s.upright_hull.z_keel_deep = 0.5;
  s.rudder.rudder_angle = 2.0 * kDeg;
  s.rig.jib_profile = 1;
  // LP is printed as a percentage of the foretriangle base: 4.5 / 3.0 gives the expected 150.0 %.
  s.rig.jib_lp = 4.5;
  s.rig.foretriangle_base = 3.0;
  s.rig.CAMDIS = 2;
  // Printed as set. The car and tack positions given here would yield atan(0.85 / (-1.0 + 3.0)) =
  // 23.0 degrees, so the expected 10.0 cannot come from the derived angle.
  s.rig.jib_sheeting_angle = 10.0 * kDeg;
  s.rig.jib_tack_x = -3.0;
  s.rig.chord_law_a = 1.2345;
  s.rig.chord_law_b = 14.5;
  s.rig.chord_law_c = 0.15;
  s.rig.mast_top_z = 14.0;
  w.rig.jib_car_x = -1.0;
  w.rig.jib_car_y = 0.85;
  w.pitch.lcg = -0.4;
  w.heeled_hull.lwl_heeled = 9.5;
  w.heeled_hull.bwl_heeled = 2.75;
  w.heeled_hull.tc_heeled = 0.45;
  // Propeller resistance is this factor times q_water on the next line: 0.01 * 5000 = 50.0 N,
  // printed without turning it through the leeway.
  w.heeled_hull.PIPA = 0.01;
  w.heeled_hull.q_water = 5000.0;
  w.heeled_hull.r_viscous_cb = 150.0;
  w.heeled_hull.hull_drag = 180.0;
  w.heeled_hull.hull_side_force = 400.0;
  // Keel and rudder share the one line "R append": the drags 60 + 20 and both side forces enter
  // it. Only the keel's side force is reduced by the cosine of the heel, which gives 79.9 + 173.7
  // = 253.6 N.
  w.keel.keel_drag = 60.0;
  w.keel.keel_side_force = 3000.0;
  w.rudder.rudder_drag = 20.0;
  w.rudder.rudder_side_force = 500.0;
  w.bulb.bulb_drag = 30.0;
  w.hydro_forces.residuary_resistance = 120.0;
  w.hydro_forces.pitch_angle = 0.5 * kDeg;
  w.waves.added_resistance = 0.0;
  w.attitude.Phi = 20.0 * kDeg;
  // The sines and cosines are stored beside their angles and nothing here recomputes them, so each
  // pair must be set after its angle. A case that changes Phi or Delta alone would leave the state
  // inconsistent.
  w.attitude.cos_heel = std::cos(w.attitude.Phi);
  w.attitude.sin_heel = std::sin(w.attitude.Phi);
  w.attitude.Delta = 3.0 * kDeg;
  w.attitude.cos_leeway = std::cos(w.attitude.Delta);
  w.attitude.sin_leeway = std::sin(w.attitude.Delta);
  w.boat.V_boat = 3.0;
  w.boat.boat_vx = 3.0 * w.attitude.cos_leeway;
  w.boat.boat_vy = 3.0 * w.attitude.sin_leeway;
  // Negative when the boat sits deeper; the report turns the sign round, so that a draft increase
  // prints as positive.
  w.boat.Z_trim = -0.02;
  // Together with the 6 m height of the centre of effort this puts the wind for AWA at (1.8 + 6.0)
  // cos 20 = 7.33 m. The wind is the same at every height, so the expected angle does not depend
  // on that figure.
  w.heeled_rig.rig_base_height = 1.8;
  // The drive force is negative in the state and positive in the report. The two side forces below
  // differ on purpose-sized amounts, 2100.5 and 2200.125, so swapped "Fy aero" and "FS aero" lines
  // would fail the comparison.
  w.sail_forces.Fx_aero = -850.25;
  w.sail_forces.aero_side_force_horizontal = 2100.5;
  w.sail_forces.FS_aero = 2200.125;
  w.sail_forces.aero_heeling_moment = 15000.25;
  w.sail_forces.PENALTY = 0.0123;
  // The objective is minimised, so F_merit is its negative, 5.500. The state's own merit would be
  // 5.760, which keeps the two sources apart in the expected text.
  p.best_flow.best_objective = -5.5;
  p.best_flow.found = true;
  // The first four values are X1 to X4. The report gives them twice: 0.05, 0.2 and 0.25 rad become
  // 2.86, 11.46 and 14.32 degrees, and the fraction 0.1 becomes 10.00 %.
  p.trims = TrimVector{0.05, 0.2, 0.1, 0.25, 0.05};
  return b;
}

// Full text of the three output files after one call: the report, the induced-velocity table and
// the sail-coefficient table.
struct Written {
  std::string out, vi, coeff;
};

// Takes the blocks by non-const reference because write_report stores the apparent wind angle in
// the working data, which the first test reads back afterwards. The file name is passed with a
// backslash and is expected in the report with a forward slash.
Written write_final_state(testing::ReportBlocks& b) {
  testing::ReportFiles files;
  write_report(files.units(), *b.setup, *b.work, *b.progress, ReportArguments{3, 0.95, "INPUT\\BRV_EX1_IN.TXT"});
  // The texts are copied out here because the files object is local and ends with this function.
  return Written{files.read("OUT"), files.read("Vi"), files.read("Coeff")};
}

// The body, each value worked out from the state above: crew 3137.76 N over
// 9.8055 m/s^2; COG 0.8 - (-0.4); trimming moment 2 % of 10 m times 50 kN;
// draft 0.5 + 1.5 + 0.4; sinkage 0.02 cos 20; AWA atan2(5.144 sin 45 -
// 3 sin 3, 5.144 cos 45 + 3 cos 3) = 27.685; Rinduced 180 cos 3 + 400 sin 3
// - 150; R append 80 cos 3 + (3000 cos 20 + 500) sin 3; VMG 5.832 cos 48;
// the anemometer (no vortex strengths) the free stream with its lateral part
// times cos 20: (5.1369, 3.2405) m/s, 14.38 knots at 26.25 degrees.
const std::string kBody =
    " Input data in file : INPUT/BRV_EX1_IN.TXT\n"
    "\n"
    " hull properties in heeled attitude with sinkage and trim:\n"
    " displacement (kg)         =    5000.\n"
    " crew on rail (kg)         =     320.\n"
    " lead bulb    (kg)         =    1120.\n"
    " waterline length (m)      =    9.500\n"
    " beam in waterplane (m)    =    2.750\n"
    " draft of canoe body (m)   =    0.450\n"
    " COG aft of LE keel (m)    =    1.200\n"
    " trimming moment (Nm)      =   10000.\n"
    " in upright condition, flat water, zero speed:\n"
    " maximum draft (m)         =    2.400\n"
    "\n"
    " sea state:\n"
    " all wind angles are measured against the centerline\n"
    " V wind true =       10.0 kts.\n"
    " TWA         =       45.0 deg.\n"
    " flat water, no waves\n"
    " turbulence  =       0.25   % \n"
    "\n"
    " rig properties:\n"
    " main hoist  =       95.0   %.\n"
    " Jib profile =      NACA  \n"
    " LP Jib      =      150.0    %\n"
    " CAMDIS      =        2\n"
    " position of jib-car on deck:\n"
    " sheet. angl =       10.0 deg.\n"
    " to centerln =       0.85    m\n"
    "\n"
    " equilibrium of forces and moments achieved for:\n"
    " Fx aero     =    850.250  N  \n"
    " Fy aero     =   2100.500  N  \n"
    " FS aero     =   2200.125  N  \n"
    " heel.moment =   15000.25  Nm \n"
    " V boat      =      5.832 kts.\n"
    " AWA         =     27.685 deg.\n"
    " heel angle  =     20.000 deg.\n"
    " leeway      =      3.000 deg.\n"
    " rudder angl =        2.0 deg.\n"
    " sinkage     =      0.019  m  \n"
    " draft increase = +          \n"
    " pitch-angle =      0.500 deg.\n"
    " bow up = +                   \n"
    "\n"
    " drag components in the direction of travel:\n"
    " Rviscous cb =      150.0  N  \n"
    " Rinduced cb =       50.7  N  \n"
    " R append    =      253.6  N  \n"
    " R bulb      =       30.0  N  \n"
    " R residual  =      120.0  N  \n"
    " ad in waves =        0.0  N  \n"
    " R propeller =       50.0  N  \n"
    "\n"
    " VMG         =      3.902 kts.\n"
    "\n"
    " optimization of trim parameters:\n"
    " F_merit     =      5.500\n"
    " Ispike      =        3\n"
    " PENALTY     =   0.1230E-01\n"
    "\n"
    " Sail trim parameters in rad\n"
    "       X1 =     0.0500\n"
    "       X2 =     0.2000\n"
    "       X3 =     0.1000\n"
    "       X4 =     0.2500\n"
    "\n"
    " Sail trim parameters in deg.\n"
    " sheet.angl. main =    2.86 deg.\n"
    " twist main       =   11.46 deg.\n"
    " camber jib @clew =   10.00  %  \n"
    " twist jib        =   14.32 deg.\n"
    "\n"
    " shape of the mainsail: chord c can be calculated from:\n"
    " c = SQRT(A*(B-z))+C\n"
    " A =       1.23450\n"
    " B =      14.50000\n"
    " C =       0.15000\n"
    " z = height above boom in meters\n"
    "\n"
    " apparent wind, measured with anemometer at masttop\n"
    " components at right angle to the mast, angle against the centerline\n"
    " indicated windspeed  14.38  kts\n"
    " indicated direction  26.25  deg\n";

TEST(ReportBody, EveryLineOfTheFinalState) {
  testing::ReportBlocks b = final_state();
  const Written w = write_final_state(b);
  EXPECT_EQ(w.out, kBody);
  // Only the number of lines of the two tables is checked, which shows that they were written in
  // full length but says nothing about their values.
  EXPECT_EQ(testing::lines_of(w.vi).size(), 34u);
  EXPECT_EQ(testing::lines_of(w.coeff).size(), 111u);
  EXPECT_NEAR(b.work->wind.AWA, 27.685219501086163 * kDeg, 1e-14);  // kept in the run state
}

// Each case alters one aspect of the standard state and describes the effect as an edit of kBody.
// Comparing the whole body, and not just the edited lines, also catches a change that spills over
// into other lines.
TEST(ReportBody, LinesThatDependOnTheCase) {
  struct Case {
    const char* what;
    std::function<void(testing::ReportBlocks&)> change;
    std::vector<std::string> removed;   // lines of the standard body that go
    std::vector<std::string> added;     // lines that come, in this order
    // Looked up only when lines are added, so it may stay empty for a case that merely removes
    // some. It must not be one of the removed lines.
    std::string after;                  // ... right after this line
  };
  // A line listed as both removed and added is moved: turbulence follows the wave lines when there
  // is a spectrum. The limit cases rely on exact comparison, as 0.1 - 1e-15 is a different double
  // from 0.1 and brings no mark.
  const Case cases[] = {
      {"no bulb: no lead and no bulb drag; the draft without the bulb",
       [](testing::ReportBlocks& b) {
         // Both fields are cleared, so the draft loses its 0.4 m share and becomes 0.5 + 1.5 = 2.0
         // m.
         b.setup->bulb.bulb_present = false;
         b.setup->bulb.bulb_dim2 = 0.0;
       },
       {" lead bulb    (kg)         =    1120.", " R bulb      =       30.0  N  ",
        " maximum draft (m)         =    2.400"},
       {" maximum draft (m)         =    2.000"},
       " in upright condition, flat water, zero speed:"},
      {"JONSWAP spectrum", [](testing::ReportBlocks& b) { b.setup->waves.CLIMAT = 1; },
       {" flat water, no waves", " turbulence  =       0.25   % "},
       {" modified JONSWAP spectrum", " wave height =       1.25   m ", " peak period =       4.50   s ",
        " turbulence  =       0.25   % "},
       " TWA         =       45.0 deg."},
      {"Bretschneider spectrum", [](testing::ReportBlocks& b) { b.setup->waves.CLIMAT = 2; },
       {" flat water, no waves", " turbulence  =       0.25   % "},
       {" Bretschneider spectrum", " wave height =       1.25   m ", " peak period =       4.50   s ",
        " turbulence  =       0.25   % "},
       " TWA         =       45.0 deg."},
      {"another sea-state code: no sea-state lines", [](testing::ReportBlocks& b) { b.setup->waves.CLIMAT = 3; },
       {" flat water, no waves", " turbulence  =       0.25   % "}, {}, ""},
      {"X3 at its lower limit", [](testing::ReportBlocks& b) { b.progress->trims.x3_min = 0.1; },
       {"       X3 =     0.1000"}, {"       X3 =     0.1000 at lower limit"}, "       X2 =     0.2000"},
      {"X3 a hair above its lower limit", [](testing::ReportBlocks& b) { b.progress->trims.x3_min = 0.1 - 1e-15; },
       {}, {}, ""},
      {"sheeting angle from the jib car of the last trim: atan(1 / sqrt 3)",
       [](testing::ReportBlocks& b) {
         b.setup->rig.sheet_angle_derived = true;
         // 100 rad would print as 5729.6 degrees, so the set-up value cannot pass for the derived
         // one.
         b.setup->rig.jib_sheeting_angle = 100.0;
         // The tack is at -3.0, so the car lies sqrt 3 behind it and 1 m off the centreline: 30.0
         // degrees.
         b.work->rig.jib_car_x = -3.0 + std::sqrt(3.0);
         b.work->rig.jib_car_y = 1.0;
       },
       {" sheet. angl =       10.0 deg.", " to centerln =       0.85    m"},
       {" sheet. angl =       30.0 deg.", " to centerln =       1.00    m"}, " position of jib-car on deck:"},
      {"no evaluation qualified as the best: the F_merit of the state reported, never the start value",
       [](testing::ReportBlocks& b) {
         // Without a best evaluation the merit comes from the state itself, boat speed in knots
         // reduced by the penalty: 5.832 * (1 - 0.0123) = 5.760. The 1000 below would show up as
         // -1000 if it were used.
         b.progress->best_flow.found = false;
         b.progress->best_flow.best_objective = 1000.0;
       },
       {" F_merit     =      5.500"}, {" F_merit     =      5.760"}, " optimization of trim parameters:"},
      {"a sinkage that rounds to zero prints without a sign",
       [](testing::ReportBlocks& b) { b.work->boat.Z_trim = 4e-4; },
       {" sinkage     =      0.019  m  "}, {" sinkage     =      0.000  m  "}, " rudder angl =        2.0 deg."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> expected = testing::lines_of(kBody);
    for (const std::string& line : c.removed) {
      const auto at = std::find(expected.begin(), expected.end(), line);
      // Stops the test when a case names a line that kBody does not hold, for instance after the
      // standard text was edited without the table.
      ASSERT_NE(at, expected.end()) << line;
      expected.erase(at);
    }
    if (!c.added.empty()) {
      // Searched afresh after the removals, since erasing from a vector invalidates iterators to
      // the positions behind it.
      const auto at = std::find(expected.begin(), expected.end(), c.after);
      ASSERT_NE(at, expected.end()) << c.after;
      expected.insert(at + 1, c.added.begin(), c.added.end());
    }
    // A new state for each case, so no change carries over into the next one.
    testing::ReportBlocks b = final_state();
    c.change(b);
    EXPECT_EQ(testing::lines_of(write_final_state(b).out), expected);
  }
}

}  // namespace
}  // namespace brevanto
