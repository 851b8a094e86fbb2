// The processed hull from whole offsets files: the example yacht in its three
// layouts, and an analytic hull against its closed-form section areas.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <new>

#include "testing/allocation_counter.hpp"
#include "hull/hull_test_support.hpp"
#include "hull/offsets_reader.hpp"
#include "hull/volume_matching.hpp"

namespace brevanto {
namespace {

using hull_test::HullBlocks;
using hull_test::ScratchFolder;
using hull_test::Session;


// Reads example case EXn (n = 1, 2, 3: layouts 2, 3, 1) into fresh blocks;
// `lower_ref` moves the reference plane down by that much (z_ref and HTACK,
// both measured from it, change with it).
std::unique_ptr<HullBlocks> process_example(int n, std::string* console = nullptr, double lower_ref = 0.0) {
  const int format = n == 1 ? 2 : n == 2 ? 3 : 1;
  const std::string id = "EX" + std::to_string(n);
  ScratchFolder folder;
  hull_test::fs::copy_file(testing::example_case_folder() / "OFFSETS" / ("OFFS_" + id + ".TXT"),
                           folder.path() / "OFFSETS" / ("OFFS_" + id + ".TXT"));
  auto b = hull_test::make_blocks();
  hull_test::set_example_case(*b, format);
  b->upright.z_ref -= lower_ref;
  b->rig.HTACK += lower_ref;
  Session session(folder.path());
  HullSetup setup = b->setup();
  EXPECT_EQ(read_hull_offsets(session.units, id, setup), HullReadStatus::ok) << session.console();
  if (console) *console = session.console();
  return b;
}

TEST(ExampleHull, ThreeLayoutsGiveTheSameProcessedHull) {
  std::string console;
  const auto ex1 = process_example(1, &console);
  EXPECT_EQ(console, "");
  const auto ex2 = process_example(2);
  const auto ex3 = process_example(3);
  for (const HullBlocks* other : {ex2.get(), ex3.get()}) {
    ASSERT_EQ(other->sections.last_station, ex1->sections.last_station);
    double worst = 0.0;
    for (int k = 0; k <= 52; ++k) {
      worst = std::max(worst, std::fabs(other->sections.station_x[k] - ex1->sections.station_x[k]));
      for (int i = 1; i <= 151; ++i) {
        worst = std::max(worst, std::fabs(other->sections.point_y(i, k) - ex1->sections.point_y(i, k)));
        worst = std::max(worst, std::fabs(other->sections.point_z(i, k) - ex1->sections.point_z(i, k)));
      }
    }
    // The largest section is searched to 5e-6 m; everything else agrees to
    // rounding.
    EXPECT_LT(worst, 1e-5);
    EXPECT_NEAR(other->upright.canoe_volume, ex1->upright.canoe_volume, 1e-9);
    EXPECT_NEAR(other->rig.HTACK, ex1->rig.HTACK, 1e-9);
  }
}

// The reference plane is the designer's choice: put 0.3 m lower, 0.18 m above
// the keel bottom, it must give the same hull.  (The first trial waterlines
// of the sinkage search then lie in the last few centimetres above the keel,
// where the seven-station windows at the waterline ends reach past the
// deepest point of the keel line.)
TEST(ExampleHull, ReferencePlaneDoesNotChangeTheHull) {
  std::string console;
  const auto design = process_example(1);
  const auto low = process_example(1, &console, 0.3);
  EXPECT_EQ(console, "");
  EXPECT_NEAR(low->upright.canoe_volume, design->upright.canoe_volume, 1e-9);
  EXPECT_NEAR(low->rig.HTACK, design->rig.HTACK, 1e-9);
  double worst = 0.0;
  for (int k = 0; k <= 52; ++k) {
    worst = std::max(worst, std::fabs(low->sections.station_x[k] - design->sections.station_x[k]));
    for (int i = 1; i <= 151; ++i) {
      worst = std::max(worst, std::fabs(low->sections.point_z(i, k) - design->sections.point_z(i, k)));
    }
  }
  EXPECT_LT(worst, 1e-5);
}

TEST(ExampleHull, SinksToItsDesignWaterline) {
  const auto b = process_example(1);
  const HullSections& hs = b->sections;
  EXPECT_EQ(hs.last_station, 25);
  // HTACK is now measured from the matched waterline: its change is the
  // waterline's depth below the design waterline of the offsets.
  const double d = b->rig.HTACK - 1.135;
  EXPECT_NEAR(d, 0.0, 0.002);
  EXPECT_NEAR(b->rig.HBOOM - 2.03, d, 1e-12);
  // Canoe body + rudder + keel + bulb make up the prescribed volume.
  const double total = b->upright.canoe_volume + b->rudder.rudder_immersed_volume + b->keel.keel_volume +
                       b->bulb.bulb_volume;
  EXPECT_NEAR(total, b->upright.VOLUME, 1e-9);
  // Published figures of the example: canoe body 5.216 m^3, LWL 9.644 m,
  // draft 0.478 m (fine integration of the analytic design; 26 stations here).
  EXPECT_NEAR(b->upright.canoe_volume, 5.216, 0.01);
  EXPECT_NEAR(hs.x_wl_fwd - hs.x_wl_aft, 9.644, 0.02);
  EXPECT_NEAR(b->upright.z_keel_deep, 0.478, 0.005);
}

// The analytic hull sunk to the analytic volume at its design waterline.
struct AnalyticCase {
  hull_test::AnalyticHull shape;
  ScratchFolder folder;
  std::unique_ptr<HullBlocks> b = hull_test::make_blocks();
  std::string console;
  HullReadStatus status = HullReadStatus::failed;

  explicit AnalyticCase(double tack_above_sheer = 0.0) {
    folder.write("OFFSETS/OFFS_ANA.TXT", shape.format3(31));
    b->upright.VOLUME = shape.volume(0.0);
    b->rig.HTACK = shape.zd + tack_above_sheer;
    b->rudder.rudder_x = -4.0;
    b->keel.keel_x_input = 0.5;  // no fin, no fillet, no rudder volume
    Session session(folder.path());
    HullSetup setup = b->setup();
    status = read_hull_offsets(session.units, "ANA", setup);
    console = session.console();
  }
};

TEST(AnalyticHull, SectionAreasAndVolumeMatchTheClosedForm) {
  AnalyticCase a;
  ASSERT_EQ(a.status, HullReadStatus::ok) << a.console;
  const HullSections& hs = a.b->sections;
  ASSERT_EQ(hs.last_station, 30);
  // Depth of the matched waterline below the design waterline, and the
  // abscissa of the largest section in the offsets frame.
  const double d = a.b->rig.HTACK - a.shape.zd;
  const double x0 = a.shape.xt - hs.station_x[0];
  EXPECT_NEAR(d, 0.0, 1e-4);
  EXPECT_NEAR(x0, 0.0, 0.005);  // area(x) is even in x: largest at x = 0
  double worst = 0.0;
  for (int k = 0; k <= hs.last_station; ++k) {
    const double exact = a.shape.area(hs.station_x[k] + x0, -d);
    worst = std::max(worst, std::fabs(hs.section_area[k] - exact));
  }
  const double midship = a.shape.area(0.0, 0.0);
  EXPECT_LT(worst, 1e-4 * midship);
  EXPECT_NEAR(hs.ax_upright, midship, 2e-4 * midship);
  EXPECT_NEAR(a.b->upright.canoe_volume, a.shape.volume(-d), 1e-4 * a.shape.volume(0.0));
  // Immersed transom: the waterline starts at station 0; it ends where the
  // keel line rises through it.
  EXPECT_EQ(hs.i_first_wet, 0);
  EXPECT_EQ(hs.x_wl_aft, hs.station_x[0]);
  EXPECT_NEAR(hs.x_wl_fwd + x0, a.shape.Lh, 0.002);
  EXPECT_NEAR(a.b->upright.z_keel_deep, a.shape.T0 - d, 1e-4);
}

TEST(AnalyticHull, ProcessedSectionsRunFromKeelToSheer) {
  AnalyticCase a;
  ASSERT_EQ(a.status, HullReadStatus::ok) << a.console;
  const HullSections& hs = a.b->sections;
  const double d = a.b->rig.HTACK - a.shape.zd;
  const double x0 = a.shape.xt - hs.station_x[0];
  for (int k = 0; k <= hs.last_station; ++k) {
    const double x = hs.station_x[k] + x0;
    EXPECT_EQ(hs.point_y(1, k), 0.0);
    EXPECT_NEAR(hs.point_z(1, k), -a.shape.keel(x) - d, 1e-9);
    EXPECT_NEAR(hs.point_z(151, k), -a.shape.zd - d, 1e-9);
    EXPECT_NEAR(hs.point_y(151, k), a.shape.half_beam(x), 1e-9);
    for (int i = 2; i <= 151; ++i) ASSERT_LT(hs.point_z(i, k), hs.point_z(i - 1, k)) << k << " " << i;
    // Every resampled point lies on the analytic contour (the flat bottom of
    // the bow overhang, 4.5 cm deep over 16 points, is the worst at 2.4 mm).
    for (int i = 2; i <= 150; ++i) {
      const double z = -(hs.point_z(i, k) + d);
      ASSERT_NEAR(hs.point_y(i, k), a.shape.half_breadth(x, z), 3e-3) << k << " " << i;
    }
    // Points at equal girth along the contour.
    const double g1 = std::hypot(hs.point_y(2, k) - hs.point_y(1, k), hs.point_z(2, k) - hs.point_z(1, k));
    const double g2 = std::hypot(hs.point_y(76, k) - hs.point_y(75, k), hs.point_z(76, k) - hs.point_z(75, k));
    EXPECT_NEAR(g1, g2, 0.01 * g2);
  }
  // Fill rows: no breadth, at the top level, x 0.
  for (int k = hs.last_station + 1; k <= 52; ++k) {
    EXPECT_EQ(hs.station_x[k], 0.0);
    EXPECT_EQ(hs.point_y(75, k), 0.0);
    EXPECT_NEAR(hs.point_z(75, k), -a.shape.zd - d, 1e-12);
  }
  // After the shift the volume below depth 0 is the prescribed one.
  double v = -1.0;
  const long before = testing::heap_allocations();
  ASSERT_GT(before, 0);  // the count is live: reading the file allocated
  EXPECT_EQ(compute_displaced_volume(0.0, a.b->sections, a.b->upright, a.b->rudder, v), HullBuildStatus::ok);
  EXPECT_EQ(testing::heap_allocations(), before);
  EXPECT_NEAR(v, a.b->upright.VOLUME, 1e-9);
}

// Waterlines down to 2 cm above the keel bottom, where the wetted length is
// less than seven station spacings: the volume still follows the closed form.
TEST(AnalyticHull, VolumeBelowLowWaterlines) {
  AnalyticCase a;
  ASSERT_EQ(a.status, HullReadStatus::ok) << a.console;
  const double d = a.b->rig.HTACK - a.shape.zd;
  for (const double w : {-0.3, -0.4, -0.45, -0.48}) {
    double v = -1.0;
    ASSERT_EQ(compute_displaced_volume(-w - d, a.b->sections, a.b->upright, a.b->rudder, v), HullBuildStatus::ok)
        << w;
    EXPECT_NEAR(v, a.shape.volume(w), 0.01 * a.shape.volume(w)) << w;
  }
}

// A tack 5 cm above the bow's sheer: every section is carried up to the tack
// level along its top points, here straight up the vertical topsides.
TEST(AnalyticHull, SectionsRaisedToTheTackHeight) {
  AnalyticCase a(0.05);
  ASSERT_EQ(a.status, HullReadStatus::ok) << a.console;
  const HullSections& hs = a.b->sections;
  const double d = a.b->rig.HTACK - (a.shape.zd + 0.05);
  const double x0 = a.shape.xt - hs.station_x[0];
  for (int k = 0; k <= hs.last_station; ++k) {
    EXPECT_NEAR(hs.point_z(151, k), -(a.shape.zd + 0.05) - d, 1e-12);
    EXPECT_NEAR(hs.point_y(151, k), a.shape.half_beam(hs.station_x[k] + x0), 1e-9);
  }
}

// Stations of exactly 151 points that reach the top level are used point
// for point; shorter ones are resampled.
TEST(AnalyticHull, FullStationsAreTakenAsGiven) {
  const hull_test::AnalyticHull shape;
  auto list = shape.stations(31);
  for (auto& st : list) {
    st.points.clear();
    const double k = shape.keel(st.x);
    for (int p = 0; p < 120; ++p) {
      const double z = k + (shape.zs - k) * p / 119.0;
      st.points.emplace_back(shape.half_breadth(st.x, z), z);
    }
    for (int p = 1; p <= 31; ++p) st.points.emplace_back(shape.half_beam(st.x), shape.zs + (shape.zd - shape.zs) * p / 31.0);
  }
  ScratchFolder folder;
  folder.write("OFFSETS/OFFS_FUL.TXT", hull_test::write_format3(list));
  auto b = hull_test::make_blocks();
  b->upright.VOLUME = shape.volume(0.0);
  b->rig.HTACK = shape.zd;
  b->rudder.rudder_x = -4.0;
  Session session(folder.path());
  HullSetup setup = b->setup();
  ASSERT_EQ(read_hull_offsets(session.units, "FUL", setup), HullReadStatus::ok) << session.console();
  const double d = b->rig.HTACK - shape.zd;
  // (The bow station, only 4.5 cm deep, has points closer than the merge
  // tolerance and is resampled.)
  for (int k : {0, 10, 20}) {
    for (int i = 1; i <= 151; ++i) {
      EXPECT_NEAR(b->sections.point_y(i, k), list[k].points[i - 1].first, 1e-11);  // 12 digits in the file
      EXPECT_NEAR(b->sections.point_z(i, k), -list[k].points[i - 1].second - d, 1e-11);
    }
  }
}

}  // namespace
}  // namespace brevanto
