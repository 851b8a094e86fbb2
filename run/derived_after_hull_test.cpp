#include "run/derived_after_hull.hpp"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "testing/temp_folder.hpp"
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

// The mast and the boom end on a deck outline of known shape (sail frame, x
// aft of the mast's aft face): widest, 1.5 m, at x = 1; aft of it the
// parabola 1.5 - 0.375 (x - 1)^2, which has no breadth from x = 3 on; the
// transom at x = 2.5, so the deck outline runs on 0.5 m beyond it.
struct RigOverDeck {
  const char* name;
  double boom_length;
  double DMAST1;
  double transom;     // sail-frame x of the transom
  double stem;        // sail-frame x of the stem
  bool forward_line;  // deck half-breadth 0.5 (x - 6) forward of x = 10 instead
  const char* refusal;  // console lines after the case file's line 86, or "" when accepted
};

TEST(DerivedAfterHull, MastAndBoomEndPlacedOnTheDeckOutline) {
  const char* where = " INPUT\\BRV_TST_IN.TXT, line 86: item 42 (x_reference)\n";
  const RigOverDeck cases[] = {
      {"boom end 0.4 m beyond the transom, over the parabola", 2.9, 0.17, 2.5, -3.0, false, ""},
      {"boom end on the transom", 2.5, 0.17, 2.5, -3.0, false, ""},
      {"boom end where the parabola reaches no breadth", 3.0, 0.2, 2.5, -3.0, false,
       " puts the boom end 0.5 m aft of the transom, where the deck has no breadth\n"
       " boom end: DMAST1 (item 33) + hoisted foot (E, item 28) = 3.2 m aft of the mast\n"},
      {"boom end beyond it", 4.0, 0.17, 2.5, -3.0, false,
       " puts the boom end 1.5 m aft of the transom, where the deck has no breadth\n"
       " boom end: DMAST1 (item 33) + hoisted foot (E, item 28) = 4.17 m aft of the mast\n"},
      {"mast ahead of the stem: the boom end too", 4.45, 0.17, 20.0, 6.0, true,
       " puts the boom end 1.55 m forward of the stem, where the deck has no breadth\n"
       " boom end: DMAST1 (item 33) + hoisted foot (E, item 28) = 4.62 m aft of the mast\n"},
      {"mast front face 0.1 m ahead of the stem, boom end over the deck", 2.0, 0.2, 2.5, -0.1, false,
       " puts the mast 0.1 m forward of the stem\n"},
      {"mast front face on the stem", 2.0, 0.2, 2.5, -0.2, false, ""},
      {"mast's aft face 0.3 m aft of the transom", 2.0, 0.17, -0.3, -3.0, false,
       " puts the mast's aft face 0.3 m aft of the transom\n"},
  };
  for (const RigOverDeck& c : cases) {
    SCOPED_TRACE(c.name);
    brevanto::testing::TempFolder folder;
    folder.write("INPUT/BRV_TST_IN.TXT", "");
    DerivedFixture f;
    textio::Units units(f.in, f.console, folder.path());
    units.open_input(2, "INPUT\\BRV_TST_IN.TXT");
    f.hull.x_deck_beam = c.forward_line ? 10.0 : 1.0;
    f.hull.deck_cubic(3) = 0.5;
    f.hull.deck_cubic(4) = -3.0;
    f.hull.deck_parabola(1) = -0.375;
    f.hull.deck_parabola(2) = 0.75;
    f.hull.deck_parabola(3) = 1.125;
    f.hull.x_stem = c.stem;
    RigGeometry rig;
    rig.rig_origin_x = 1.25;
    rig.boom_length = c.boom_length;
    f.sections.station_x(0) = rig.rig_origin_x - c.transom;
    MastData mast;
    mast.DMAST1 = c.DMAST1;
    if (*c.refusal == '\0') {
      EXPECT_NO_THROW(check_rig_over_deck(f.hull, f.sections, rig, mast, units));
      EXPECT_EQ(f.console.str(), "");
    } else {
      EXPECT_THROW(check_rig_over_deck(f.hull, f.sections, rig, mast, units), FatalError);
      EXPECT_EQ(f.console.str(), std::string(where) + c.refusal);
    }
  }
}

}  // namespace
}  // namespace brevanto
