// The processed hull from whole offsets files: the example yacht in its three
// layouts, and an analytic hull against its closed-form section areas.
#include <gtest/gtest.h>

#include <cmath>

#include "hull/hull_test_support.hpp"
#include "hull/offsets_reader.hpp"
#include "hull/volume_matching.hpp"

namespace brevanto {
namespace {

using hull_test::HullBlocks;
using hull_test::ScratchFolder;
using hull_test::Session;

const char* kExampleFolder = "../examples/yacht-ex1/OFFSETS/";

// Reads example case EXn (n = 1, 2, 3: layouts 2, 3, 1) into fresh blocks.
std::unique_ptr<HullBlocks> process_example(int n, std::string* console = nullptr) {
  const int format = n == 1 ? 2 : n == 2 ? 3 : 1;
  const std::string id = "EX" + std::to_string(n);
  ScratchFolder folder("example" + id);
  hull_test::fs::copy_file(std::string(kExampleFolder) + "OFFS_" + id + ".TXT",
                           folder.path / "OFFSETS" / ("OFFS_" + id + ".TXT"));
  auto b = hull_test::make_blocks();
  hull_test::set_example_case(*b, format);
  Session session(folder.path);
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

}  // namespace
}  // namespace brevanto
