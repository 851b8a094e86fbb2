// The hull regressions on whole hulls, run after the immersed hull, the
// equivalent-body flow and the heeled layers as a force evaluation runs
// them: residuary resistance against towing-tank measurements of
// systematic-series yacht hulls (kept beside this test, in
// systematic_series/), and the example yacht's dynamic pitch angle.  The
// series hulls' lines are not published: a parametric hull with each one's
// form ratios is read from offsets and processed like any other hull.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "hull/heeled_hydrostatics.hpp"
#include "hull/immersed_section_oracle.hpp"
#include "hull/parametric_test_hull.hpp"
#include "hull/transom_rudder_immersion.hpp"
#include "hydro/body_potential_flow.hpp"
#include "hydro/heeled_layers.hpp"
#include "hydro/hull_regressions.hpp"
#include "hydro/hydro_force_phases.hpp"

namespace brevanto {
namespace {

using parametric_hull::HullRatios;

// The hull steps of one force evaluation at heel `deg`, leeway `leeway`,
// no sinkage or trim and Froude number fn on the heeled waterline, in the
// force assembly's order, up to the two regressions.  A bare hull has no
// appendage wave area.
struct Evaluation {
  BoatAttitude att;
  BoatState boat;
  HeeledHull hh;
  KeelState keel;
  KeelHullGeometry geom;
  HullLayers layers;
  HullWaveProfile wave;
  BoundaryLayerState bl;
  PitchBalance balance;
  PitchRegressors pitch_terms;
  ResistanceRegressors resist_terms;
  double pitch = 0.0;      // dynamic pitch angle, rad
  double residuary = 0.0;  // N
  double rr_per_weight = 0.0;
};

bool evaluate(const hull_test::HullBlocks& b, double deg, double leeway, double fn, bool bare, Evaluation& e) {
  const PhysicalConstants& pc = b.constants;
  e.att = immersed_test::heeled(deg);
  e.att.Delta = leeway;
  const double dx = b.upright.lwl * 0.0025 * 3.0;
  if (compute_heeled_hydrostatics(b.sections, b.upright, b.keel, e.att, e.boat, pc, dx, e.hh, e.keel, e.geom,
                                  e.layers.hull_depth) != HeeledStatus::ok) {
    return false;
  }
  e.boat.V_boat = fn * std::sqrt(pc.gravity * e.hh.lwl_heeled);
  e.boat.froude_number = e.boat.V_boat / std::sqrt(pc.gravity * e.hh.lwl_heeled);
  e.hh.q_water = pc.rho_water * 0.5 * e.boat.V_boat * e.boat.V_boat;
  double cp_squared = 0.0;
  if (compute_body_potential_flow(e.boat.V_boat / pc.nu_water, dx, b.sections, b.upright, e.att, e.boat, pc, e.hh,
                                  e.wave, e.bl, e.balance, cp_squared) != BodyFlowStatus::ok) {
    return false;
  }
  if (compute_heeled_layers(b.sections, b.upright, b.keel, b.bulb, b.strips, pc, e.att, e.boat, e.hh, e.keel,
                            e.layers) != LayersStatus::ok) {
    return false;
  }
  compute_transom_immersion(b.sections, b.upright, e.att, e.boat, e.hh);
  if (bare) {
    e.keel.appendage_wave_area = 0.0;
    e.keel.keel_chord_ratio = 0.0;
  }
  e.pitch = dynamic_pitch_in_force_evaluation(e.hh, e.layers, e.balance, e.keel, e.att, e.boat, e.pitch_terms);
  e.residuary = residuary_resistance_in_force_evaluation(e.hh, e.layers, e.keel, e.boat, cp_squared, e.pitch,
                                                         e.balance, e.resist_terms);
  e.rr_per_weight = e.residuary / (pc.rho_water * pc.gravity * e.hh.volume_heeled);
  return true;
}

struct Measurement {
  double froude;
  double rr_per_weight;  // residuary resistance over displacement weight
};

struct SeriesHull {
  int number = 0;
  HullRatios ratios{};
  std::vector<Measurement> points;
  parametric_hull::ProcessedHull hull;
};

// The measurements by hull, in the file's order, each with its parametric
// hull (10 m waterline, fresh water at the towing tank's temperature).
std::vector<SeriesHull> read_series() {
  std::ifstream in("systematic_series/residuary_resistance.csv");
  EXPECT_TRUE(in.good()) << "systematic_series/residuary_resistance.csv";
  std::vector<SeriesHull> hulls;
  std::string line;
  std::getline(in, line);  // header
  while (std::getline(in, line)) {
    std::istringstream row(line);
    char comma;
    int number;
    HullRatios r{};
    Measurement m{};
    row >> number >> comma >> r.lcb_pct >> comma >> r.cp >> comma >> r.l_over_vol13 >> comma >> r.b_over_t >> comma >>
        r.l_over_b >> comma >> m.froude >> comma >> m.rr_per_weight;
    if (!row) continue;
    m.rr_per_weight /= 1000.0;
    if (hulls.empty() || hulls.back().number != number) hulls.push_back(SeriesHull{number, r, {}, {}});
    hulls.back().points.push_back(m);
  }
  for (SeriesHull& s : hulls) {
    s.hull = parametric_hull::process_to_ratios(s.ratios, 10.0);
    if (!s.hull.ok) continue;
    s.hull.b->constants.rho_water = 999.1;
    s.hull.b->constants.nu_water = 1.14e-6;
  }
  return hulls;
}

class SystematicSeriesHulls : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { series_ = new std::vector<SeriesHull>(read_series()); }
  static void TearDownTestSuite() {
    delete series_;
    series_ = nullptr;
  }
  static std::vector<SeriesHull>* series_;
};
std::vector<SeriesHull>* SystematicSeriesHulls::series_ = nullptr;

// The processed parametric hulls carry the form ratios they were drawn for.
TEST_F(SystematicSeriesHulls, ParametricHullsHaveTheMeasuredHullsRatios) {
  ASSERT_EQ(series_->size(), 5u);
  for (const SeriesHull& s : *series_) {
    SCOPED_TRACE(::testing::Message() << "hull " << s.number);
    EXPECT_EQ(s.points.size(), 14u);
    ASSERT_TRUE(s.hull.ok) << s.hull.console;
    const HullRatios got = parametric_hull::measured_ratios(*s.hull.b);
    EXPECT_NEAR(got.lcb_pct, s.ratios.lcb_pct, 0.1);
    EXPECT_NEAR(got.cp, s.ratios.cp, 5e-4);
    EXPECT_NEAR(got.l_over_vol13, s.ratios.l_over_vol13, 1e-3 * s.ratios.l_over_vol13);
    EXPECT_NEAR(got.b_over_t, s.ratios.b_over_t, 1e-3 * s.ratios.b_over_t);
    EXPECT_NEAR(got.l_over_b, s.ratios.l_over_b, 1e-3 * s.ratios.l_over_b);
  }
}

// Upright and bare, at the measured Froude numbers, the predicted residuary
// resistance rises with speed as the measured one does, and over Fn 0.25 to
// 0.45 it shows the regression's own bias, as measured on a wider set of the
// series' hulls: the median prediction about 25 % below the tank (here held
// between 15 % and 35 % below), 79 % of the points within 35 % of it (here at
// least 65 %: 79 % less two standard deviations of a 45-point sample), and
// at Fn 0.375 and 0.40 no form below 0.53 of it, the least the wider set's
// far forms (centre of buoyancy 5 % aft, prismatic 0.53) reach there.  The
// tank figure is the total resistance less ITTC-57 friction without a form
// factor, so it also holds the hull's viscous form drag, which the program
// carries in its boundary-layer drag instead.  The resistance is the one the
// force assembly's hull-resistance phase forms.
TEST_F(SystematicSeriesHulls, ResiduaryResistanceRisesWithSpeedAndShowsTheRegressionsKnownBias) {
  std::printf("hull    Fn  measured  predicted  (Rr/weight x 1000)\n");
  std::vector<double> ratios;  // Fn 0.25 to 0.45
  for (const SeriesHull& s : *series_) {
    SCOPED_TRACE(::testing::Message() << "hull " << s.number);
    ASSERT_TRUE(s.hull.ok) << s.hull.console;
    double previous = -1.0;
    for (const Measurement& m : s.points) {
      SCOPED_TRACE(::testing::Message() << "Fn " << m.froude);
      auto e = std::make_unique<Evaluation>();
      ASSERT_TRUE(evaluate(*s.hull.b, 0.0, 0.0, m.froude, true, *e));
      std::printf("%4d  %.3f  %8.2f  %9.2f\n", s.number, m.froude, 1000.0 * m.rr_per_weight,
                  1000.0 * e->rr_per_weight);
      EXPECT_GT(e->rr_per_weight, previous);
      previous = e->rr_per_weight;
      const double ratio = e->rr_per_weight / m.rr_per_weight;
      if (m.froude >= 0.25 - 1e-9) ratios.push_back(ratio);
      if (m.froude >= 0.375 - 1e-9 && m.froude <= 0.4 + 1e-9) {
        EXPECT_GE(ratio, 0.53);
      }
    }
  }
  ASSERT_EQ(ratios.size(), 45u);
  std::sort(ratios.begin(), ratios.end());
  const double median = ratios[22];
  EXPECT_GT(median, 0.65);
  EXPECT_LT(median, 0.85);
  const auto within = std::count_if(ratios.begin(), ratios.end(), [](double r) { return std::fabs(r - 1.0) <= 0.35; });
  EXPECT_GE(static_cast<double>(within) / 45.0, 0.65);
}

// The example yacht with its keel and bulb, upright and heeled: the dynamic
// pitch angle hardly moves below hull speed (under 1 degree up to Fn 0.35),
// then the bow rises steadily with speed and the angle stays within a few
// degrees up to Fn 0.6 (4.7 degrees upright, 7.0 heeled 25 degrees).  A force
// evaluation at Fn 0.1 and below uses 0 without running the regression.
TEST(ExampleDynamicPitch, StaysWithinAFewDegreesAndIsZeroUpToFroudeNumberOneTenth) {
  immersed_test::ExampleHull ex = immersed_test::load_example_hull();
  ASSERT_TRUE(ex.ok);
  hull_test::HullBlocks& b = *ex.b;
  b.bulb.bulb_length = 1.9;
  b.constants.rho_water = 1025.9;
  b.constants.nu_water = 1.19e-6;
  constexpr double kDeg = 3.141592653589793 / 180.0;
  for (const auto& [deg, leeway] : {std::pair{0.0, 0.0}, std::pair{15.0, 0.05}, std::pair{25.0, 0.07}}) {
    double previous = 0.0;
    for (int i = 0; i <= 50; ++i) {
      const double fn = 0.1 + 0.01 * i;
      SCOPED_TRACE(::testing::Message() << "heel " << deg << " Fn " << fn);
      auto e = std::make_unique<Evaluation>();
      ASSERT_TRUE(evaluate(b, deg, leeway, fn, false, *e));
      EXPECT_LT(std::fabs(e->pitch), 8.0 * kDeg);
      if (fn <= 0.35 + 1e-9) {
        EXPECT_LT(std::fabs(e->pitch), 1.0 * kDeg);
      }
      if (fn >= 0.37 - 1e-9) {
        EXPECT_GT(e->pitch, previous);
      }
      previous = e->pitch;
      if (i == 0) {
        // At 0.1 on the dot (and below) the regression does not run.
        e->pitch_terms.pitch_terms.fill(7.0);
        e->boat.froude_number = 0.1;
        EXPECT_EQ(dynamic_pitch_in_force_evaluation(e->hh, e->layers, e->balance, e->keel, e->att, e->boat,
                                                    e->pitch_terms),
                  0.0);
        EXPECT_EQ(e->pitch_terms.pitch_terms[2], 7.0);
        e->boat.froude_number = std::nextafter(0.1, 1.0);
        EXPECT_NE(dynamic_pitch_in_force_evaluation(e->hh, e->layers, e->balance, e->keel, e->att, e->boat,
                                                    e->pitch_terms),
                  0.0);
        EXPECT_NE(e->pitch_terms.pitch_terms[2], 7.0);
      }
    }
  }
}

}  // namespace
}  // namespace brevanto
