#include "run/derived_after_hull.hpp"

#include <gtest/gtest.h>

#include <algorithm>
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

// The mast and the boom end on a hull of known deck outline, in metres with
// x forward from the transom: widest, 1.5, at x = 2, the stem at x = 8.  In
// the sail frame (x aft of the mast's aft face, s ahead of the transom) the
// outline aft of the widest point is the parabola 1.5 - (0.25/s) (x - x_m)^2
// (its curvature falls as the mast moves forward), forward of it the
// straight line from the stem to the widest point.  DMAST1 is 0.2.  With a
// boom of 2.5 m the half-breadth under its end, 1.5 - (0.25/s)(4.5 - s)^2,
// is zero at s = 1.5: the mast's front face at x = 1.7 (item 42 in metres),
// the boom end then 1 m beyond the transom.  The front face on the stem is
// item 42 at 8.  The room is shown to the first millimetre clear inside
// each limit: 1.701 to 7.999.
struct RigOverDeck {
  const char* name;
  double x_reference;   // m, the hull's own sign
  double boom_length;   // hoisted foot
  double main_hoist;    // fraction of P (E 3 m when reefed, else E = boom)
  double scale;         // SCALE; the file's value is x_reference / SCALE,
  bool xaxis;           // negated when XAXIS is false
  bool closed_forward;  // the outline forward of the widest point at -0.1
  const char* refusal;  // console lines after the case file's line 86, or "" when accepted
};

// check_rig_over_deck on the hull above, its foremost station at
// `foremost` (8: on the stem, as a bow that closes at the deck): the console
// after the case file's line, "" when the position is accepted.
std::string refusal_on_deck(const RigOverDeck& c, double foremost = 8.0) {
  brevanto::testing::TempFolder folder;
  folder.write("INPUT/BRV_TST_IN.TXT", "");
  DerivedFixture f;
  textio::Units units(f.in, f.console, folder.path());
  units.open_input(2, "INPUT\\BRV_TST_IN.TXT");
  MastData mast;
  mast.DMAST1 = 0.2;
  RigGeometry rig;
  rig.x_reference = c.x_reference;
  rig.rig_origin_x = c.x_reference - mast.DMAST1;  // x0 = 0: hull x from the transom
  rig.boom_length = c.boom_length;
  rig.main_luff = 10.0;
  rig.main_luff_reefed = c.main_hoist * rig.main_luff;
  rig.main_foot = c.main_hoist < 1.0 ? 3.0 : c.boom_length;
  CaseOptions options;
  options.SCALE = c.scale;
  options.XAXIS = c.xaxis;
  f.sections.station_x(0) = 0.0;
  f.sections.station_x(f.sections.last_station) = foremost;
  const double s = rig.rig_origin_x;  // the mast's aft face ahead of the transom
  const double widest = 1.5;
  const double x_m = s - 2.0;
  f.hull.x_deck_beam = x_m;
  f.hull.x_stem = (c.x_reference - 8.0) - mast.DMAST1;
  f.hull.deck_parabola(1) = -0.25 / s;
  f.hull.deck_parabola(2) = 0.5 / s * x_m;
  f.hull.deck_parabola(3) = -0.25 / s * x_m * x_m + widest;
  const double rise = widest / (x_m - f.hull.x_stem);
  f.hull.deck_cubic(3) = c.closed_forward ? 0.0 : rise;
  f.hull.deck_cubic(4) = c.closed_forward ? -0.1 : -rise * f.hull.x_stem;
  const std::string where = " INPUT\\BRV_TST_IN.TXT, line 86: item 42 (x_reference)\n";
  try {
    check_rig_over_deck(f.hull, f.sections, rig, mast, options, units);
    EXPECT_EQ(f.console.str(), "");
    return "";
  } catch (const FatalError&) {
    const std::string console = f.console.str();
    EXPECT_EQ(console.rfind(where, 0), 0u) << console;
    return console.substr(std::min(where.size(), console.size()));
  }
}

TEST(DerivedAfterHull, MastAndBoomEndPlacedOnTheDeckOutline) {
  const RigOverDeck cases[] = {
      {"boom end 0.5 m beyond the transom, over the parabola", 2.2, 2.5, 1.0, 1.0, true, false, ""},
      {"just forward of the limit", 1.7001, 2.5, 1.0, 1.0, true, false, ""},
      {"just aft of the limit", 1.6999, 2.5, 1.0, 1.0, true, false,
       " must lie between 1.701 and 7.999 offsets units\n"
       " puts the boom end 1 m aft of the transom, where the deck has no breadth\n"
       " boom end 2.7 m aft of the mast: DMAST1 0.2 m (item 33) + E 2.5 m (item 28)\n"},
      {"boom end 1.5 m beyond the transom", 1.2, 2.5, 1.0, 1.0, true, false,
       " must lie between 1.701 and 7.999 offsets units\n"
       " puts the boom end 1.5 m aft of the transom, where the deck has no breadth\n"
       " boom end 2.7 m aft of the mast: DMAST1 0.2 m (item 33) + E 2.5 m (item 28)\n"},
      {"reefed main: the hoisted foot and E named", 1.2, 2.5, 0.825, 1.0, true, false,
       " must lie between 1.701 and 7.999 offsets units\n"
       " puts the boom end 1.5 m aft of the transom, where the deck has no breadth\n"
       " boom end 2.7 m aft of the mast: DMAST1 0.2 m (item 33) + foot 2.5 m\n"
       " foot: E 3 m (item 28), reefed by a hoist of 82.5 % of P (item 27)\n"},
      {"offsets in millimetres, x positive aft: the room in the file's sign", 1.2, 2.5, 1.0, 0.001, false, false,
       " must lie between -7999 and -1701 offsets units\n"
       " puts the boom end 1.5 m aft of the transom, where the deck has no breadth\n"
       " boom end 2.7 m aft of the mast: DMAST1 0.2 m (item 33) + E 2.5 m (item 28)\n"},
      {"short boom, mast far aft: the parabola closes forward of the transom", 0.7, 0.34, 1.0, 1.0, true, false,
       " must lie between 0.741 and 7.999 offsets units\n"
       " puts the boom end 0.16 m forward of the transom, outside the deck outline\n"
       " boom end 0.54 m aft of the mast: DMAST1 0.2 m (item 33) + E 0.34 m (item 28)\n"},
      // A boom of 12.2 m: deck under its end from s = (34.4 - sqrt(376.8))/2
      // = 7.4943, the front face at 7.6943.
      {"long boom: room only just aft of the stem", 1.2, 12.2, 1.0, 1.0, true, false,
       " must lie between 7.695 and 7.999 offsets units\n"
       " puts the boom end 11.2 m aft of the transom, where the deck has no breadth\n"
       " boom end 12.4 m aft of the mast: DMAST1 0.2 m (item 33) + E 12.2 m (item 28)\n"},
      {"boom too long for any mast position", 1.2, 20.0, 1.0, 1.0, true, false,
       " cannot put deck under the boom end with the mast aft of the stem\n"
       " puts the boom end 19 m aft of the transom, where the deck has no breadth\n"
       " boom end 20.2 m aft of the mast: DMAST1 0.2 m (item 33) + E 20 m (item 28)\n"},
      {"mast inside its room, outline closed forward of the widest point", 7.0, 2.5, 1.0, 1.0, true, true,
       " puts the boom end 4.3 m forward of the transom, outside the deck outline\n"
       " boom end 2.7 m aft of the mast: DMAST1 0.2 m (item 33) + E 2.5 m (item 28)\n"},
      {"mast's front face on the stem", 8.0, 2.5, 1.0, 1.0, true, false, ""},
      {"mast's front face 0.1 m ahead of the stem", 8.1, 2.5, 1.0, 1.0, true, false,
       " must lie between 1.701 and 7.999 offsets units\n"
       " puts the mast 0.1 m forward of the stem\n"},
      {"mast 12 m ahead of the stem: named before its boom end", 20.0, 2.5, 1.0, 1.0, true, false,
       " must lie between 1.701 and 7.999 offsets units\n"
       " puts the mast 12 m forward of the stem\n"},
      {"mast's aft face 0.3 m aft of the transom", -0.1, 2.5, 1.0, 1.0, true, false,
       " must lie between 1.701 and 7.999 offsets units\n"
       " puts the mast's aft face 0.3 m aft of the transom\n"},
  };
  for (const RigOverDeck& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(refusal_on_deck(c), c.refusal);
  }
}

// The stem 0.5 m ahead of the foremost station (at 7.5, a bow station with
// breadth at the deck): a mast between them still sails, but the room shown
// ends at the foremost station, in either sign of the file's x.  A boom
// whose end has deck under it only with the mast's front face at 7.695 or
// farther forward has no room over the stations.
TEST(DerivedAfterHull, MastRoomShownEndsAtTheForemostStation) {
  const RigOverDeck cases[] = {
      {"mast between the foremost station and the stem", 7.8, 2.5, 1.0, 1.0, true, false, ""},
      {"mast's front face 0.1 m ahead of the stem", 8.1, 2.5, 1.0, 1.0, true, false,
       " must lie between 1.701 and 7.499 offsets units\n"
       " puts the mast 0.1 m forward of the stem\n"},
      {"offsets in millimetres, x positive aft", 8.1, 2.5, 1.0, 0.001, false, false,
       " must lie between -7499 and -1701 offsets units\n"
       " puts the mast 0.1 m forward of the stem\n"},
      {"boom with deck under its end only ahead of the foremost station", 1.2, 12.2, 1.0, 1.0, true, false,
       " cannot put deck under the boom end with the mast aft of the foremost station\n"
       " puts the boom end 11.2 m aft of the transom, where the deck has no breadth\n"
       " boom end 12.4 m aft of the mast: DMAST1 0.2 m (item 33) + E 12.2 m (item 28)\n"},
  };
  for (const RigOverDeck& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(refusal_on_deck(c, 7.5), c.refusal);
  }
}

}  // namespace
}  // namespace brevanto
