// Upright hydrostatics of the example yacht against its published figures.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "hull/hull_test_support.hpp"
#include "hull/offsets_reader.hpp"
#include "hull/upright_hydrostatics.hpp"

namespace brevanto {
namespace {

using hull_test::HullBlocks;

TEST(ExampleUprightHull, AgreesWithThePublishedFigures) {
  hull_test::ScratchFolder folder;
  hull_test::fs::copy_file(testing::example_case_folder() / "OFFSETS" / "OFFS_EX1.TXT",
                           folder.path() / "OFFSETS" / "OFFS_EX1.TXT");
  auto b = hull_test::make_blocks();
  hull_test::set_example_case(*b, 2);
  hull_test::Session session(folder.path());
  HullSetup setup = b->setup();
  ASSERT_EQ(read_hull_offsets(session.units, "EX1", setup), HullReadStatus::ok) << session.console();
  for (int k = 1; k <= 8; ++k) b->strips.strip_theta(k) = std::sin((k - 1) * b->constants.pi / 16.0);

  FoilStripData foil;
  LoadingCondition load;
  WaveAddedResistance waves;
  waves.kyy = 2.35;
  UprightResults out;
  ASSERT_EQ(compute_upright_hydrostatics(b->constants, b->strips, b->bulb, b->sections, b->upright, b->keel,
                                         b->rudder, foil, load, b->rig, waves, out, session.units),
            UprightStatus::ok)
      << session.console();
  EXPECT_EQ(session.console(), "");

  // Published main figures of the analytic design (fine integration); the 26
  // processed stations differ slightly.
  const UprightHull& h = b->upright;
  EXPECT_NEAR(h.lwl, 9.644, 0.02);
  EXPECT_NEAR(h.bwl, 2.96, 0.005);
  EXPECT_NEAR(h.tc, 0.478, 0.002);
  EXPECT_NEAR(h.canoe_volume, 5.216, 0.01);
  EXPECT_NEAR(waves.cp_upright, 0.555, 0.005);
  // LCB 54.7 % of LWL aft of the forward waterline end.
  EXPECT_NEAR((b->sections.x_wl_fwd - h.lcb_canoe) / h.lwl, 0.547, 0.002);
  // GM about 2.17 m with the centre of gravity 0.30 m above the deepest keel point.
  EXPECT_NEAR(out.km - 0.3, 2.17, 0.02);
  EXPECT_NEAR(h.hull_length, 10.60, 0.03);
  EXPECT_GT(h.wetted_surface, 0.0);
  EXPECT_GT(h.drag_lever, 0.0);
  EXPECT_LT(h.drag_lever, h.tc);
}

}  // namespace
}  // namespace brevanto
