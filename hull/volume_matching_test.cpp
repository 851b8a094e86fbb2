// Appendage placement and the immersed rudder volume.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "hull/hull_test_support.hpp"
#include "hull/offsets_reader.hpp"
#include "hull/volume_matching.hpp"

namespace brevanto {
namespace {

using hull_test::AnalyticHull;
using hull_test::HullBlocks;

// Volume of a blade of span h whose section area is k c^2 t with chord and
// thickness ratio linear from the tip (ct, tt) over the span s to the root
// (cr, tr): Simpson's rule is exact for this cubic.
double blade_volume(double h, double s, double cr, double ct, double tr, double tt, double k) {
  auto area = [&](double e) {
    const double c = ct + (cr - ct) * e / s;
    const double t = tt + (tr - tt) * e / s;
    return k * c * c * t;
  };
  return h / 6.0 * (area(0.0) + 4.0 * area(0.5 * h) + area(h));
}

RudderData single_rudder() {
  RudderData r;
  r.NRUDER = 1;
  r.rudder_chord_root = 0.42;
  r.rudder_chord_tip = 0.27;
  r.rudder_tc_root = 0.12;
  r.rudder_tc_tip = 0.11;
  r.rudder_section_factor = 0.685;
  r.rudder_value3 = 1.45;   // span at the trailing edge
  r.rudder_span_le = 1.35;  // the hull bottom 0.1 m lower at the leading edge
  r.rudder_wedge_dz = 0.1;
  r.rudder_wedge_volume = 0.2 * 0.42 * 0.42 * 0.12 * 0.1;
  r.rudder_tip_depth = 1.9;
  return r;
}

TEST(RudderVolume, SingleBladeIsExactBelowTheHullAndGrowsSmoothlyIntoIt) {
  RudderData r = single_rudder();
  const double full = blade_volume(1.35, 1.35, 0.42, 0.27, 0.12, 0.11, 0.685);
  // Waterline below the tip, inside the blade, at the hull bottom, above it.
  compute_rudder_immersed_volume(2.0, r);
  EXPECT_EQ(r.rudder_immersed_volume, 0.0);
  compute_rudder_immersed_volume(1.9 - 0.6, r);
  EXPECT_NEAR(r.rudder_immersed_volume, blade_volume(0.6, 1.35, 0.42, 0.27, 0.12, 0.11, 0.685), 1e-15);
  EXPECT_NEAR(r.rudder_chord_wl, 0.27 + 0.15 * 0.6 / 1.35, 1e-15);
  compute_rudder_immersed_volume(1.9 - 1.45, r);
  EXPECT_NEAR(r.rudder_immersed_volume, full + r.rudder_wedge_volume, 1e-15);
  compute_rudder_immersed_volume(-1.0, r);
  EXPECT_NEAR(r.rudder_immersed_volume, full + r.rudder_wedge_volume, 1e-15);
  EXPECT_EQ(r.rudder_chord_wl, 0.42);
  // Through the wedge between the sloping bottom and the blade root the
  // volume keeps growing without a jump.
  double before = 0.0;
  for (int i = 0; i <= 2000; ++i) {
    compute_rudder_immersed_volume(2.0 - i * 1e-3, r);
    ASSERT_GE(r.rudder_immersed_volume, before);
    ASSERT_LT(r.rudder_immersed_volume - before, 1e-3 * 0.685 * 0.42 * 0.42 * 0.12 * 1.01);
    before = r.rudder_immersed_volume;
  }
}

TEST(RudderVolume, TwinBladesAlongTheCant) {
  RudderData r = single_rudder();
  r.NRUDER = 2;
  r.rudder_cos_cant = std::cos(0.2);
  r.rudder_span = 1.2;
  r.rudder_tip_depth = 1.5;  // along the blade
  // The waterline at depth 0.6 wets 1.5 - 0.6/cos of each blade.
  const double h = 1.5 - 0.6 / r.rudder_cos_cant;
  compute_rudder_immersed_volume(0.6, r);
  EXPECT_NEAR(r.rudder_immersed_volume, 2.0 * blade_volume(h, 1.2, 0.42, 0.27, 0.12, 0.11, 0.685), 1e-15);
  compute_rudder_immersed_volume(-0.5, r);
  EXPECT_NEAR(r.rudder_immersed_volume, 2.0 * blade_volume(1.2, 1.2, 0.42, 0.27, 0.12, 0.11, 0.685), 1e-15);
}

// Section areas of a parabola in x whose top lies at xm, on stations 0.5 m
// apart.  The spline through seven of them puts its top within a few mm; near
// the end of the window its natural end bends it by about a centimetre.
TEST(LargestSection, WindowStaysInsideTheStations) {
  auto hs = std::make_unique<HullSections>();
  auto offsets = std::make_unique<HullOffsets>();
  hs->last_station = 24;
  for (int k = 0; k <= hs->last_station; ++k) offsets->offset_station_x[k + 1] = 0.5 * k;
  const std::pair<double, double> tops[] = {{0.6, 0.02}, {11.4, 0.02}, {5.3, 0.005}};
  for (const auto& [xm, tol] : tops) {
    double largest = 0.0;
    for (int k = 0; k <= hs->last_station; ++k) {
      hs->station_x[k] = 0.5 * k;
      hs->section_area[k] = 2.0 - 0.01 * (0.5 * k - xm) * (0.5 * k - xm);
      if (hs->section_area[k] > largest) {
        largest = hs->section_area[k];
        hs->i_max_area = k;
      }
    }
    double x0 = -1.0;
    hull_test::ScratchFolder folder;
    hull_test::Session session(folder.path());
    ASSERT_EQ(find_largest_section(session.units, *offsets, true, *hs, 8.881784197001252e-16, x0),
              HullBuildStatus::ok)
        << xm;
    EXPECT_EQ(session.console(), "");
    EXPECT_NEAR(x0, xm, tol);
    EXPECT_NEAR(hs->ax_upright, 2.0, 1e-4);
  }
  // Areas growing over the whole window (rows 0..6): no largest section
  // inside it.  The end they grow towards is named as the offsets count
  // their stations, from 1 at the aftmost, at its x in the file's sign.
  struct Growth {
    double slope;
    bool xaxis;
    const char* line;
  };
  for (const Growth& g : {Growth{0.1, true, " largest section: the areas grow on towards station 7 from aft, x = 3\n"},
                          Growth{-0.1, true, " largest section: the areas grow on towards station 1 from aft, x = 0\n"},
                          Growth{0.1, false,
                                 " largest section: the areas grow on towards station 7 from aft, x = -3\n"}}) {
    for (int k = 0; k <= hs->last_station; ++k) hs->section_area[k] = 3.0 + g.slope * k;
    hs->i_max_area = 1;
    double x0 = 0.0;
    hull_test::ScratchFolder folder;
    hull_test::Session session(folder.path());
    EXPECT_EQ(find_largest_section(session.units, *offsets, g.xaxis, *hs, 8.881784197001252e-16, x0),
              HullBuildStatus::spline_or_bracket);
    EXPECT_EQ(session.console(), g.line);
  }
}

struct Placed {
  AnalyticHull shape;
  std::unique_ptr<HullBlocks> b = hull_test::make_blocks();
  HullReadStatus status = HullReadStatus::failed;
  std::string console;
  double d = 0.0;   // matched waterline below the design waterline
  double x0 = 0.0;  // largest section in the analytic frame

  template <class Adjust>
  explicit Placed(Adjust adjust) {
    hull_test::ScratchFolder folder;
    folder.write("OFFSETS/OFFS_ANA.TXT", shape.format3(31));
    b->upright.VOLUME = shape.volume(0.0);
    b->rig.HTACK = shape.zd;
    b->rudder.rudder_x = -3.0;
    adjust(*b);
    hull_test::Session session(folder.path());
    HullSetup setup = b->setup();
    status = read_hull_offsets(session.units, "ANA", setup);
    console = session.console();
    d = b->rig.HTACK - shape.zd;
    x0 = shape.xt - b->sections.station_x[0];
  }
};

TEST(AppendagePlacement, KeelFinVolumeIsChordSquaredTimesThicknessOverTheSpan) {
  // A fin of constant chord 0.8, thickness 12 %, section factor 0.7, 1.2 m
  // deep, at the deepest point of the keel line (no fillet there).
  Placed p([](HullBlocks& b) {
    b.keel.keel_chord.fill(0.8);
    b.keel.keel_tc.fill(0.12);
    b.keel.keel_depth = 1.2;
    b.keel.keel_value2 = 0.7;
    b.keel.keel_value1 = 0.3;
    b.keel.keel_x_input = 0.4;
  });
  ASSERT_EQ(p.status, HullReadStatus::ok) << p.console;
  const double fin = 1.2 * 0.7 * 0.8 * 0.8 * 0.12;
  const KeelData& k = p.b->keel;
  EXPECT_NEAR(k.keel_volume - k.keel_fillet_volume, fin, 0.005 * fin);
  // The root on the keel line, its edges and centre of gravity in the new frame.
  EXPECT_NEAR(k.keel_z_le, -p.shape.keel(0.4) - p.d, 1e-5);
  EXPECT_NEAR(k.keel_z_te, -p.shape.keel(-0.4) - p.d, 1e-5);
  EXPECT_NEAR(k.keel_x_le + p.x0, 0.4, 1e-12);
  EXPECT_NEAR(k.keel_x_te + p.x0, -0.4, 1e-12);
  EXPECT_NEAR(k.keel_x_cg + p.x0, 0.1, 1e-12);
  // The keel's volume is taken off the hull's: the hull floats higher, its
  // waterline lies deeper in the hull's depth coordinate.
  EXPECT_GT(p.d, 0.005);
  EXPECT_NEAR(p.b->upright.canoe_volume, p.b->upright.VOLUME - k.keel_volume, 1e-9);
}

TEST(AppendagePlacement, RudderMovedForwardOfTheTransomKeepsItsPlace) {
  Placed p([](HullBlocks& b) { b.rudder.rudder_x = -4.45; });
  ASSERT_EQ(p.status, HullReadStatus::ok) << p.console;
  const RudderData& r = p.b->rudder;
  const HullSections& hs = p.b->sections;
  EXPECT_EQ(r.rudder_x_te, hs.station_x[0]);
  EXPECT_NEAR(r.rudder_x_le, hs.station_x[0] + r.rudder_chord_root, 1e-12);
  EXPECT_EQ(r.rudder_station_te, 0);
  EXPECT_EQ(r.rudder_station_le, 1);
  // Hung on the transom, its tip 0.6 m below the hull bottom there.
  EXPECT_NEAR(r.rudder_tip_depth, -p.shape.keel(p.shape.xt) - p.d + 0.6, 1e-5);
}

TEST(AppendagePlacement, TwinRudderRootsOnTheHullAtTheirOffset) {
  Placed p([](HullBlocks& b) {
    b.rudder.NRUDER = 2;
    b.rudder.DYRUD = 0.3;
    b.rudder.rudder_cos_cant = std::cos(0.2);
    b.rudder.rudder_sin_cant = std::sin(0.2);
  });
  ASSERT_EQ(p.status, HullReadStatus::ok) << p.console;
  const RudderData& r = p.b->rudder;
  const HullSections& hs = p.b->sections;
  // Bracketing stations aft of the trailing edge and forward of the leading edge.
  EXPECT_LT(hs.station_x[r.rudder_station_te], r.rudder_x_te);
  EXPECT_GT(hs.station_x[r.rudder_station_le], r.rudder_x_le);
  EXPECT_EQ(r.rudder_station_le - r.rudder_station_te, 2);
  // Depth of the hull at half-breadth 0.3 on the analytic contour of the two
  // stations, interpolated to mid-chord.
  auto hull_depth = [&](int k) {
    const double x = hs.station_x[k] + p.x0;
    const double u = std::sqrt(1.0 - 0.3 / p.shape.half_beam(x));
    return -(p.shape.zs - u * (p.shape.zs - p.shape.keel(x))) - p.d;
  };
  const int le = r.rudder_station_le;
  const int te = r.rudder_station_te;
  const double expected = hull_depth(te) + (hull_depth(le) - hull_depth(te)) / (hs.station_x[le] - hs.station_x[te]) *
                                               (r.rudder_x_mid - hs.station_x[te]);
  EXPECT_NEAR(r.rudder_root_depth, expected, 2e-4);
  EXPECT_NEAR(r.rudder_root_offset, r.rudder_root_depth * std::cos(0.2) + 0.3 * std::sin(0.2), 1e-15);
  // Twin rudders outside every section stop the run.
  Placed wide([](HullBlocks& b) {
    b.rudder.NRUDER = 2;
    b.rudder.DYRUD = 0.81;
    b.rudder.rudder_cos_cant = 1.0;
  });
  EXPECT_EQ(wide.status, HullReadStatus::failed);
  EXPECT_EQ(wide.console, " Rudder beyond hull, DYRUD too large\n");
}

// Appendages the hull cannot carry: keel and bulb that would float the boat
// on their own, a rudder whose blade the sloping hull bottom reaches down to
// its tip (the hull's keel line falls 0.038 m over the 0.3 m root chord at
// x = -3; a rudder of 4.5 m root chord, moved forward off the transom,
// reaches from the transom's keel point, 0.095 m deep, to the deepest, 0.5
// m, below the tip of its 0.3 m span), twin blades the hull at their roots
// reaches.  Each stops the run with one line that gives the values in full,
// never as asterisks.  (A root chord longer than the hull is refused before
// the hull is built.)
TEST(AppendagePlacement, AppendagesTheHullCannotCarryAreRefused) {
  struct Case {
    const char* name;
    void (*adjust)(HullBlocks&);
    const char* starts;
    const char* ends;
  };
  const Case cases[] = {
      {"keel and bulb volume", [](HullBlocks& b) { b.bulb.bulb_volume = 2.0 * b.upright.VOLUME; },
       " keel and bulb volume ", " m3\n"},
      {"rudder span at the leading edge", [](HullBlocks& b) { b.rudder.rudder_value3 = 0.03; },
       " rudder span at the leading edge -0.00779563 m: the hull reaches the rudder tip\n", "\n"},
      {"rudder moved forward onto the deepest keel point",
       [](HullBlocks& b) {
         b.rudder.rudder_chord_root = 4.5;
         b.rudder.rudder_value3 = 0.3;
       },
       " TE rudder aft of transom, rudder moved forward\n rudder span at the leading edge -0.105",
       " m: the hull reaches the rudder tip\n"},
      {"twin rudder span", [](HullBlocks& b) {
         b.rudder.NRUDER = 2;
         b.rudder.DYRUD = 0.3;
         b.rudder.rudder_cos_cant = 1.0;
         b.rudder.rudder_value3 = 0.005;
       },
       " twin rudder span -", " m: the hull reaches the rudder tips\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Placed p(c.adjust);
    EXPECT_EQ(p.status, HullReadStatus::failed);
    const std::string ends = c.ends;
    EXPECT_EQ(p.console.rfind(c.starts, 0), 0u) << p.console;
    EXPECT_TRUE(p.console.size() > ends.size() &&
                p.console.compare(p.console.size() - ends.size(), ends.size(), ends) == 0)
        << p.console;
    EXPECT_EQ(p.console.find('*'), std::string::npos) << p.console;
  }
  // Keel and bulb of a million cubic metres against the hull's volume.
  Placed heavy([](HullBlocks& b) {
    b.keel.keel_x_input = 0.4;
    b.bulb.bulb_volume = 1e6;
  });
  char line[120];
  std::snprintf(line, sizeof line, " keel and bulb volume 1e+06 m3 not below VOLUME %.6g m3\n",
                AnalyticHull().volume(0.0));
  EXPECT_EQ(heavy.console, line);
}

}  // namespace
}  // namespace brevanto
