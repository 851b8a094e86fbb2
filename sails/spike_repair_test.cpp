#include "sails/spike_repair.hpp"

#include <gtest/gtest.h>

#include <string>

namespace brevanto {
namespace {

constexpr double kJRef = 1.0;  // thresholds: kink 0.12, spike 0.5, slope 1

// Every distribution a gentle straight line, each block its own.
FlowVector straight_lines() {
  FlowVector x{};
  for (int b = 0; b < 4; ++b) {
    for (int i = 1; i <= 31; ++i) x[31 * b + i] = 0.3 * b - 0.05 * i + 1.0;
  }
  for (int k = 125; k <= 129; ++k) x[k] = 7.0;
  return x;
}

TEST(SpikeRepair, StraightLinesComeBackUnchangedWithoutSpikes) {
  const FlowVector x = straight_lines();
  InducedVector r{};
  EXPECT_EQ(repair_spikes(x, r, kJRef, 32, 31), 0);
  for (int i = 1; i <= kInducedVelocityVariables; ++i) EXPECT_EQ(r[i], x[i]) << i;
}

// One outlier of size e at strip p of one block: where it ends up and
// whether it counts.  The line is exact, so a bridged strip lands on it.
TEST(SpikeRepair, SingleOutlierByPlaceAndSize) {
  struct Case {
    int offset;       // block
    int p;            // strip
    double e;         // offset from the line, in j_ref
    int count;        // spikes counted
    bool on_line;     // replaced by the line (else kept as it was)
  };
  const Case cases[] = {
      {kWiMainOffset, 10, 0.6, 1, true},   // bridged by its neighbours' mean and counted
      {kWiMainOffset, 4, -0.6, 1, true},   // first strip the scan reaches
      {kWiMainOffset, 28, 0.6, 1, true},   // last strip bridged between anchors
      {kUiMainOffset, 15, 0.3, 0, true},   // off by more than the kink: bridged, not a spike
      {kUiMainOffset, 15, 0.1, 0, false},  // within the kink threshold: stays
      {kWiJibOffset, 12, 0.6, 1, true},    // headsail blocks scanned alike
      {kUiJibOffset, 20, -0.7, 1, true},
      {kWiMainOffset, 3, 0.9, 0, true},    // head: extrapolated, never counted
      {kWiMainOffset, 1, 2.0, 0, true},    // a kink at the head strip itself
      {kUiMainOffset, 2, -2.0, 0, true},
      {kWiMainOffset, 30, 0.6, 1, true},   // foot: the slope before the run continued
      {kWiMainOffset, 31, 0.6, 1, true},
      {kUiMainOffset, 31, 0.4, 0, true},   // foot, under the spike threshold
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("block at " + std::to_string(c.offset) + ", strip " + std::to_string(c.p) + ", offset " +
                 std::to_string(c.e));
    const FlowVector line = straight_lines();
    FlowVector x = line;
    x[c.offset + c.p] += c.e;
    InducedVector r{};
    EXPECT_EQ(repair_spikes(x, r, kJRef, 32, 31), c.count);
    for (int i = 1; i <= kInducedVelocityVariables; ++i) {
      const double want = (i == c.offset + c.p && !c.on_line) ? x[i] : line[i];
      EXPECT_NEAR(r[i], want, 1e-12) << "element " << i;
    }
  }
}

// A run of three strips that spans 0.12..0.5 j_ref and one strip of it
// nearly on the line: the run is bridged again through that strip.
TEST(SpikeRepair, RunIsBridgedThroughItsStripNearestTheLine) {
  const FlowVector line = straight_lines();
  FlowVector x = line;
  x[kWiMainOffset + 10] += 0.45;
  x[kWiMainOffset + 11] += 0.05;  // kept: the nearest within 0.12
  x[kWiMainOffset + 12] += 0.40;
  InducedVector r{};
  EXPECT_EQ(repair_spikes(x, r, kJRef, 32, 31), 0);
  EXPECT_NEAR(r[kWiMainOffset + 11], x[kWiMainOffset + 11], 1e-15);
  // Strips 10 and 12 on the lines from the anchors 9 and 13 through strip 11.
  EXPECT_NEAR(r[kWiMainOffset + 10], 0.5 * (x[kWiMainOffset + 9] + x[kWiMainOffset + 11]), 1e-12);
  EXPECT_NEAR(r[kWiMainOffset + 12], 0.5 * (x[kWiMainOffset + 11] + x[kWiMainOffset + 13]), 1e-12);
}

// Headsail: below the clew (length 25) the strips fall linearly to zero at
// the foot whatever they held, and are never counted; from the count limit
// on a spike is repaired but not counted.
TEST(SpikeRepair, HeadsailClewRampAndShadowedStrips) {
  FlowVector x = straight_lines();
  for (int j = 26; j <= 31; ++j) x[kWiJibOffset + j] = (j % 2 == 0) ? 50.0 : -50.0;
  InducedVector r{};
  EXPECT_EQ(repair_spikes(x, r, kJRef, 32, 25), 0);
  const double z25 = x[kWiJibOffset + 25];
  for (int j = 26; j <= 31; ++j) EXPECT_NEAR(r[kWiJibOffset + j], z25 * (31 - j) / 6.0, 1e-12) << j;
  EXPECT_NEAR(r[kWiJibOffset + 31], 0.0, 1e-14);

  const struct {
    int strip;
    int count;
  } shadow[] = {{26, 1}, {27, 0}, {28, 0}};
  for (const auto& c : shadow) {
    FlowVector y = straight_lines();
    const double was = y[kUiJibOffset + c.strip];
    y[kUiJibOffset + c.strip] += 0.8;
    EXPECT_EQ(repair_spikes(y, r, kJRef, 27, 31), c.count) << "strip " << c.strip;
    EXPECT_NEAR(r[kUiJibOffset + c.strip], was, 1e-12) << "strip " << c.strip;
  }
}

// The counts of the four blocks add up; thresholds scale with j_ref.
TEST(SpikeRepair, CountsAddOverBlocksAndScaleWithReference) {
  FlowVector x = straight_lines();
  for (int offset : {kWiMainOffset, kWiJibOffset, kUiMainOffset, kUiJibOffset}) x[offset + 14] += 1.2;
  InducedVector r{};
  EXPECT_EQ(repair_spikes(x, r, 2.0, 32, 31), 4);  // 1.2 > 0.5 * 2
  EXPECT_EQ(repair_spikes(x, r, 3.0, 32, 31), 0);  // 1.2 < 0.5 * 3, still bridged
  EXPECT_NEAR(r[kUiJibOffset + 14], straight_lines()[kUiJibOffset + 14], 1e-12);
}

TEST(ParabolaFit, RecoversAnExactParabolaAndTheLeastSquaresLine) {
  StripArray y{};
  for (int i = 1; i <= 31; ++i) y(i) = 2.0 * i * i - 3.0 * i + 1.0;
  Parabola p = fit_parabola_31(y);
  EXPECT_NEAR(p.a, 2.0, 1e-12);
  EXPECT_NEAR(p.b, -3.0, 1e-10);
  EXPECT_NEAR(p.c, 1.0, 1e-9);

  // Any data: the residual of the least-squares parabola is orthogonal to
  // 1, i and i^2.
  for (int i = 1; i <= 31; ++i) y(i) = 0.5 * i + (i % 2 == 0 ? 1.0 : -1.0);
  p = fit_parabola_31(y);
  double r0 = 0.0, r1 = 0.0, r2 = 0.0;
  for (int i = 1; i <= 31; ++i) {
    const double res = y(i) - ((p.a * i + p.b) * i + p.c);
    r0 += res;
    r1 += res * i;
    r2 += res * i * i;
  }
  EXPECT_NEAR(r0, 0.0, 1e-9);
  EXPECT_NEAR(r1, 0.0, 1e-8);
  EXPECT_NEAR(r2, 0.0, 1e-6);
}

}  // namespace
}  // namespace brevanto
