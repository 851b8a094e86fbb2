// Heeled hydrostatics of the example yacht against an independent measure:
// its processed sections lofted in straight lines from station to station
// and clipped, as closed polygons, by the heeled, sunk and trimmed water
// plane.
#include <gtest/gtest.h>

#include <cmath>

#include "testing/allocation_counter.hpp"
#include "hull/heeled_hydrostatics.hpp"
#include "hull/immersed_section_oracle.hpp"
#include "hull/section_cuts.hpp"

namespace brevanto {
namespace {

struct Attitude {
  BoatAttitude att;
  BoatState state;
};

Attitude attitude(double deg, double Z, double P) {
  Attitude a;
  a.att = immersed_test::heeled(deg);
  a.state.Z_trim = Z;
  a.state.P_trim = P;
  return a;
}

class ExampleHeeledHull : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { example_ = new immersed_test::ExampleHull(immersed_test::load_example_hull()); }
  static void TearDownTestSuite() {
    delete example_;
    example_ = nullptr;
  }
  void SetUp() override { ASSERT_TRUE(example_->ok); }

  const HullSections& hs() const { return example_->b->sections; }
  const UprightHull& upright() const { return example_->b->upright; }
  HeeledStatus measure(const Attitude& a, double dx = 0.0) {
    auto& b = *example_->b;
    return compute_heeled_hydrostatics(b.sections, b.upright, b.keel, a.att, a.state, b.constants, dx, hh, keel,
                                       geom, hull_depth);
  }
  // The station interval [x(k), x(k+1)] that holds x.
  int interval_of(double x) const {
    int k = 0;
    while (k < hs().last_station - 1 && hs().station_x(k + 1) < x) ++k;
    return k;
  }

  static immersed_test::ExampleHull* example_;
  HeeledHull hh;
  KeelState keel;
  KeelHullGeometry geom;
  double hull_depth = 0.0;
};

immersed_test::ExampleHull* ExampleHeeledHull::example_ = nullptr;

// Heel 0-40 degrees, sinkage -5..+5 cm, trim -0.01..+0.01 rad.  The two
// measures differ only in how they pass between stations 0.42 m apart
// (rational splines of the section quantities against straight lofting of
// the contours), which bounds the tolerances: volume, waterplane, largest
// section and righting moment within 0.6 %, centres within 1 cm (buoyancy)
// and 5 cm (flotation), beam within 1 %.  Where the waterline leaves the
// hull between two stations neither measure knows the true end; both must
// find it in the same station interval.
TEST_F(ExampleHeeledHull, AgreesWithTheClippedLoftOverHeelSinkageAndTrim) {
  for (double deg : {0.0, 10.0, 20.0, 30.0, 40.0}) {
    for (double Z : {-0.05, 0.0, 0.05}) {
      for (double P : {-0.01, 0.0, 0.01}) {
        SCOPED_TRACE(::testing::Message() << "heel " << deg << " sinkage " << Z << " trim " << P);
        const Attitude a = attitude(deg, Z, P);
        ASSERT_EQ(measure(a), HeeledStatus::ok);
        const auto ref = immersed_test::loft_and_clip(hs(), a.att.Phi, Z, P);
        EXPECT_NEAR(hh.volume_heeled, ref.volume, 0.006 * ref.volume);
        EXPECT_NEAR(hh.lcb_heeled, ref.lcb, 0.01);
        EXPECT_NEAR(hh.aw_heeled, ref.aw, 0.006 * ref.aw);
        EXPECT_NEAR(hh.lcf_heeled, ref.lcf, 0.05);
        EXPECT_NEAR(hh.rm_volume, ref.rm, 0.006 * ref.rm + 1e-3);
        EXPECT_NEAR(hh.ax_heeled, ref.ax, 0.006 * ref.ax);
        EXPECT_NEAR(hh.bwl_heeled, ref.bwl, 0.01 * ref.bwl);
        EXPECT_EQ(interval_of(hh.x_fwd_heeled), interval_of(ref.x_fwd));
        EXPECT_EQ(interval_of(hh.x_aft_heeled), interval_of(ref.x_aft));
        EXPECT_DOUBLE_EQ(hh.lwl_heeled, hh.x_fwd_heeled - hh.x_aft_heeled);
        // The immersed hull leans to lee as it heels.
        if (deg > 0.0) {
          EXPECT_GT(hh.heeled_flow_angle, 0.0);
          EXPECT_GT(hh.rm_volume, 0.0);
        }
      }
    }
  }
}

TEST_F(ExampleHeeledHull, UprightReproducesTheUprightHydrostatics) {
  ASSERT_EQ(measure(attitude(0, 0, 0)), HeeledStatus::ok);
  const UprightHull& u = upright();
  EXPECT_NEAR(hh.volume_heeled, u.canoe_volume, 5e-4 * u.canoe_volume);
  EXPECT_NEAR(hh.lcb_heeled, u.lcb_canoe, 2e-3);
  EXPECT_NEAR(hh.x_fwd_heeled, hs().x_wl_fwd, 1e-3);
  EXPECT_NEAR(hh.bwl_heeled, u.bwl, 1e-3 * u.bwl);
  EXPECT_NEAR(hh.tc_heeled, u.tc, 1e-3);
  EXPECT_NEAR(hull_depth, u.z_keel_deep, 1e-12);
  // Upright the aft end is taken halfway between the last dry and the first
  // wet station, the immersed form is symmetric and meets the flow straight.
  EXPECT_DOUBLE_EQ(hh.x_aft_heeled, 0.5 * (hs().station_x(hh.i_first) + hs().station_x(hh.i_first + 1)));
  EXPECT_EQ(hh.rm_volume, 0.0);
  EXPECT_EQ(hh.heeled_flow_angle, 0.0);
  EXPECT_DOUBLE_EQ(geom.keel_hull_geom(1), -geom.keel_hull_geom(2));
}

TEST_F(ExampleHeeledHull, KeelSectionChordLiesOnTheHeeledSurface) {
  const Attitude a = attitude(25, 0.02, 0.005);
  ASSERT_EQ(measure(a), HeeledStatus::ok);
  const int k = example_->b->keel.keel_station;
  const double L = a.state.Z_trim - a.state.P_trim * hs().station_x(k) / a.att.cos_heel;
  EXPECT_NEAR(geom.keel_hull_geom(3), L - a.att.tan_heel * geom.keel_hull_geom(1), 1e-12);
  EXPECT_NEAR(geom.keel_hull_geom(4), L - a.att.tan_heel * geom.keel_hull_geom(2), 1e-12);
  EXPECT_GT(geom.keel_hull_geom(1), 0.0);
  EXPECT_LT(geom.keel_hull_geom(2), 0.0);
  EXPECT_EQ(geom.keel_hull_geom(6), hh.station_area(k));
  // The deepest point of the heeled section lies on the lee side, and no
  // point of any station is deeper below the surface.
  EXPECT_GT(geom.keel_hull_geom(9), 0.0);
  const double deepest = geom.keel_hull_geom(9) * a.att.sin_heel + (geom.keel_hull_geom(10) - L) * a.att.cos_heel;
  EXPECT_LE(deepest, hull_depth);
}

// Sunk 0.2 m the transom (keel point 0.12 m above the upright waterline)
// is immersed: the waterline starts at station 0, there is no transom
// overhang, and station 0's section opens the longitudinal tables.
TEST_F(ExampleHeeledHull, ImmersedTransomStartsTheWaterlineAtStationZero) {
  const Attitude a = attitude(20, -0.2, 0.0);
  ASSERT_EQ(measure(a), HeeledStatus::ok);
  EXPECT_EQ(hh.i_first, 0);
  EXPECT_EQ(hh.x_aft_heeled, hs().station_x(0));
  EXPECT_GT(hh.station_area(0), 0.0);
  EXPECT_EQ(hh.transom_length, 0.0);
  EXPECT_EQ(hh.transom_decay, 1.0);
  EXPECT_EQ(hh.transom_factor, 1.0);
  const auto ref = immersed_test::loft_and_clip(hs(), a.att.Phi, a.state.Z_trim, a.state.P_trim);
  EXPECT_NEAR(hh.volume_heeled, ref.volume, 0.006 * ref.volume);
  EXPECT_NEAR(hh.lcb_heeled, ref.lcb, 0.01);
}

// Sunk far enough for the keel line to stay under water up to the bow
// station, the waterline ends forward of that station and the station
// keeps its immersed section.
TEST_F(ExampleHeeledHull, WetBowStationStaysInTheWaterline) {
  const int last = hs().last_station;
  for (double Z : {-0.62, -0.7, -0.8}) {
    SCOPED_TRACE(::testing::Message() << "sinkage " << Z);
    const Attitude a = attitude(10, Z, 0.0);
    ASSERT_EQ(measure(a), HeeledStatus::ok);
    ASSERT_GT(cut_heeled_section(hs(), a.att, upright().half_bwl, Z, last).area, 0.0);
    EXPECT_EQ(hh.n_wet, last + 1);
    EXPECT_GT(hh.station_area(last), 0.0);
    EXPECT_GT(hh.x_fwd_heeled, hs().station_x(last));
  }
}

TEST_F(ExampleHeeledHull, BowValuesJustBehindTheForwardEnd) {
  const Attitude a = attitude(15, 0.0, 0.0);
  const double dx = 3 * 0.0025 * upright().lwl;
  ASSERT_EQ(measure(a, dx), HeeledStatus::ok);
  const double xq = hh.x_fwd_heeled - dx;
  // Between the forward end (zero) and the last wet station.
  const int n = hh.n_wet;
  EXPECT_GT(hh.bow_beam_near, 0.0);
  EXPECT_LT(hh.bow_beam_near, hh.station_beam(n - 1));
  EXPECT_GT(xq, hs().station_x(n - 1));
}

TEST_F(ExampleHeeledHull, MeasuresWithoutHeapAllocation) {
  const Attitude a = attitude(20, 0.02, 0.004);
  const long before = testing::heap_allocations();
  const HeeledStatus st = measure(a, 0.07);
  EXPECT_EQ(testing::heap_allocations(), before);
  EXPECT_EQ(st, HeeledStatus::ok);
}

TEST_F(ExampleHeeledHull, HullThatCannotBeMeasuredReportsANearlyEmptyHull) {
  struct Case {
    const char* what;
    double deg, Z, P;
  };
  const Case cases[] = {
      {"water 3 m below the upright waterline", 10, 3.0, 0.0},
      {"only the bow in the water", 0, 2.5, 0.5},
      {"only the stern in the water", 0, 2.5, -0.5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(measure(attitude(c.deg, c.Z, c.P)), HeeledStatus::not_measurable);
    EXPECT_DOUBLE_EQ(hh.volume_heeled, 1e-9 * upright().canoe_volume);
  }
}

// A keel placed on a station that the waterline leaves dry (here station 1
// of the stern overhang, dry upright) cannot be measured.
TEST_F(ExampleHeeledHull, KeelOutsideTheWettedRunCannotBeMeasured) {
  KeelData& keel = example_->b->keel;
  const int placed = keel.keel_station;
  keel.keel_station = 1;
  const HeeledStatus st = measure(attitude(0, 0.0, 0.0));
  keel.keel_station = placed;
  EXPECT_EQ(st, HeeledStatus::not_measurable);
  EXPECT_DOUBLE_EQ(hh.volume_heeled, 1e-9 * upright().canoe_volume);
}

}  // namespace
}  // namespace brevanto
