// Residuary resistance against towing-tank measurements of systematic-series
// yacht hulls (the measurements are kept beside this test, in
// systematic_series/).  The hulls' lines are not published: a parametric hull
// with each one's form ratios is read from offsets and processed like any
// other hull.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "hull/parametric_test_hull.hpp"

namespace brevanto {
namespace {

using parametric_hull::HullRatios;

struct Measurement {
  double froude;
  double rr_per_weight;  // residuary resistance over displacement weight
};

struct SeriesHull {
  int number = 0;
  HullRatios ratios{};
  std::vector<Measurement> points;
};

// The measurements by hull, in the file's order.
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
    if (hulls.empty() || hulls.back().number != number) hulls.push_back(SeriesHull{number, r, {}});
    hulls.back().points.push_back(m);
  }
  return hulls;
}

// The processed parametric hulls carry the form ratios they were drawn for.
TEST(SystematicSeriesHulls, ParametricHullsHaveTheMeasuredHullsRatios) {
  const std::vector<SeriesHull> series = read_series();
  ASSERT_EQ(series.size(), 5u);
  for (const SeriesHull& s : series) {
    SCOPED_TRACE(::testing::Message() << "hull " << s.number);
    EXPECT_EQ(s.points.size(), 14u);
    const parametric_hull::ProcessedHull p = parametric_hull::process_to_ratios(s.ratios, 10.0);
    ASSERT_TRUE(p.ok) << p.console;
    const HullRatios got = parametric_hull::measured_ratios(*p.b);
    EXPECT_NEAR(got.lcb_pct, s.ratios.lcb_pct, 0.1);
    EXPECT_NEAR(got.cp, s.ratios.cp, 5e-4);
    EXPECT_NEAR(got.l_over_vol13, s.ratios.l_over_vol13, 1e-3 * s.ratios.l_over_vol13);
    EXPECT_NEAR(got.b_over_t, s.ratios.b_over_t, 1e-3 * s.ratios.b_over_t);
    EXPECT_NEAR(got.l_over_b, s.ratios.l_over_b, 1e-3 * s.ratios.l_over_b);
  }
}

}  // namespace
}  // namespace brevanto
