#include "run/derived_after_hull.hpp"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "textio/fatal_error.hpp"

namespace brevanto {
namespace {

struct DerivedFixture {
  std::istringstream in;
  std::ostringstream console;
  textio::Units units{in, console};
  HullSections sections;
  KeelData keel;
  UprightHull hull;
  LoadingCondition load;
  BoatState boat;
  BulbData bulb;
  HeeledHull heeled;

  DerivedFixture() {
    sections.last_station = 25;
    keel.keel_depth = 1.5;
    hull.bwl = 2.96;
    hull.tc = 0.478;
    hull.z_keel_deep = 0.48;
    hull.zcg = 0.2;
    load.crew_lever = 1.3;
    load.crew_on_rail = 320.0 * 9.8055;
    bulb.bulb_dim2 = 0.4;
  }
};

TEST(DerivedAfterHull, ValuesFromTheUprightHull) {
  DerivedFixture f;
  set_values_after_upright_hydrostatics(2.5, f.sections, f.keel, f.hull, f.load, f.boat, f.bulb, f.units);
  EXPECT_DOUBLE_EQ(f.load.metacentric_height, 2.3);
  EXPECT_DOUBLE_EQ(f.hull.half_bwl, 1.48);
  EXPECT_DOUBLE_EQ(f.load.crew_moment, 1.3 * 320.0 * 9.8055);
  EXPECT_DOUBLE_EQ(f.boat.sinkage_bound, 20.0 * 0.478);
  EXPECT_DOUBLE_EQ(f.hull.cg_lever, 0.28);
  EXPECT_DOUBLE_EQ(f.bulb.bulb_depth, 1.5 + 0.48 + 0.2);
  EXPECT_EQ(f.hull.station_stride, 4);  // 25/10 + 2
  EXPECT_EQ(f.console.str(), "");
}

TEST(DerivedAfterHull, NegativeMetacentricHeightIsAnInputError) {
  DerivedFixture f;
  try {
    set_values_after_upright_hydrostatics(0.1, f.sections, f.keel, f.hull, f.load, f.boat, f.bulb, f.units);
    FAIL() << "a boat that capsizes upright was accepted";
  } catch (const FatalError& e) {
    EXPECT_EQ(e.kind(), FatalError::Kind::fatal_path);
  }
  EXPECT_EQ(f.console.str(),
            " Metacentric height GM =  -0.100 m: the centre of gravity lies above the metacentre\n"
            " check ZCG, the height of the centre of gravity, in the case file\n");

  DerivedFixture zero;  // exactly zero is stable enough to start (the heel estimate clamps)
  EXPECT_NO_THROW(
      set_values_after_upright_hydrostatics(0.2, zero.sections, zero.keel, zero.hull, zero.load, zero.boat, zero.bulb,
                                            zero.units));
}

TEST(DerivedAfterHull, PropellerAreaAgainstHalfTheMidshipRectangle) {
  DerivedFixture f;
  f.heeled.PIPA = 0.5 * 0.478 * 2.96;  // on the limit: accepted
  EXPECT_NO_THROW(check_propeller_area(f.heeled, f.hull, f.units));
  EXPECT_EQ(f.console.str(), "");
  f.heeled.PIPA *= 1.001;
  EXPECT_THROW(check_propeller_area(f.heeled, f.hull, f.units), FatalError);
  EXPECT_EQ(f.console.str(), " PIPA unrealistically large\n");
}

TEST(DerivedAfterHull, ReynoldsNumberPerMetreAndCentreOfGravity) {
  DerivedFixture f;
  PhysicalConstants pc;
  pc.nu_water = 1.19e-6;
  f.boat.V_boat = 3.0;
  f.hull.lcg_shift_pct = -2.0;
  f.hull.hull_length = 10.6;
  PitchBalance pitch;
  set_start_reynolds_and_lcg(pc, f.boat, f.hull, -0.35, f.heeled, pitch);
  EXPECT_DOUBLE_EQ(f.heeled.re_per_m, 3.0 / 1.19e-6);
  EXPECT_DOUBLE_EQ(pitch.lcg, -0.02 * 10.6 - 0.35);
}

TEST(DerivedAfterHull, EvaluationTableHeader) {
  DerivedFixture f;
  write_evaluation_header(f.units);
  const std::string line = "     X1        X2        X3        X4        Phi   Vboat(kt)   F-merit spikes\n";
  EXPECT_EQ(f.console.str(), line);
  EXPECT_EQ(line.size(), 78u);  // 77 columns and the line end
}

}  // namespace
}  // namespace brevanto
