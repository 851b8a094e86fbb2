#include "sails/spike_repair.hpp"

#include <cmath>

namespace brevanto {

namespace {

// One distribution of the scan: y the values as solved (strips 1..length),
// z the repaired values (strips 1..31 of the block).  Strips from
// count_limit on are repaired but not counted.
struct Block {
  const double* y;  // y[k - 1] is strip k
  double* z;
  int length;
  int count_limit;
  double kink;   // 0.12 j_ref
  double spike;  // 0.5 j_ref
  double slope;  // j_ref: steepest regular slope between neighbours

  double Y(int k) const { return y[k - 1]; }
  double& Z(int k) const { return z[k - 1]; }
  double D(int k) const { return Y(k + 1) - Y(k); }
  bool regular(int k) const { return std::fabs(D(k) - D(k - 1)) < kink && std::fabs(D(k)) < slope; }
  bool counts(int j) const { return j < count_limit; }
};

// The strips above the first pair of equal slopes follow that slope; returns
// the first strip of the scan.
int extrapolate_head(const Block& b) {
  int first = 0;
  for (int i = 1; i <= b.length - 2; ++i) {
    if (std::fabs(b.D(i + 1) - b.D(i)) < b.kink) {
      first = i;
      break;
    }
  }
  if (first >= 2) {
    for (int k = first - 1; k >= 1; --k) b.Z(k) = b.Z(k + 1) - b.D(first);
  }
  return first >= 2 ? first + 2 : 3;
}

// Strips from..to on the straight line through (s, y(s)) and (e, y(e)).
void bridge(const Block& b, int s, int e, int from, int to) {
  for (int j = from; j <= to; ++j) b.Z(j) = b.Y(s) + (j - s) * (b.Y(e) - b.Y(s)) / (e - s);
}

// The irregular run s+1..e-1 between the anchors s and e: bridged, its
// spikes counted, and bridged again through its strip nearest the line when
// that one lies within the kink threshold.
int repair_run(const Block& b, int s, int e) {
  int count = 0;
  bridge(b, s, e, s + 1, e - 1);
  double nearest = b.kink;
  int keep = 0;
  for (int j = s + 1; j <= e - 1; ++j) {
    const double d = std::fabs(b.Z(j) - b.Y(j));
    if (d > b.spike && b.counts(j)) ++count;
    if (d < nearest) {
      nearest = d;
      keep = j;
    }
  }
  if (keep != 0) {
    bridge(b, s, keep, s + 1, keep - 1);
    b.Z(keep) = b.Y(keep);
    bridge(b, keep, e, keep + 1, e - 1);
  }
  return count;
}

// A run from s that reaches the foot continues the slope before it.
int continue_to_foot(const Block& b, int s) {
  int count = 0;
  for (int j = s + 1; j <= b.length; ++j) {
    b.Z(j) = b.Z(j - 1) + b.D(s - 1);
    if (std::fabs(b.Z(j) - b.Y(j)) > b.spike && b.counts(j)) ++count;
  }
  return count;
}

int repair_block(const Block& b) {
  int count = 0;
  int s = extrapolate_head(b);
  for (int k = s; k <= b.length - 1;) {
    if (b.regular(k)) {
      if (k - 2 > s) count += repair_run(b, s, k - 1);
      s = k + 1;
      ++k;
    } else if (k < b.length - 1) {
      ++k;
    } else {
      count += continue_to_foot(b, s);
      break;
    }
  }
  return count;
}

// Headsail strips below the clew fall linearly to zero at the foot.
void ramp_below_clew(const Block& b) {
  const int n = b.length;
  if (n >= kSailStrips) return;
  const double step = b.Z(n) / (kSailStrips - n);
  for (int j = n + 1; j <= kSailStrips; ++j) b.Z(j) = b.Z(j - 1) - step;
}

}  // namespace

int repair_spikes(const FlowVector& x, InducedVector& r, double j_ref, int jib_count_limit, int jib_length) {
  for (int i = 1; i <= kInducedVelocityVariables; ++i) r[i] = x[i];
  const double kink = 0.12 * j_ref;
  const double spike = 0.5 * j_ref;
  int count = 0;
  for (int offset : {kWiMainOffset, kUiMainOffset}) {
    const Block b{x.data() + offset, r.data() + offset, kSailStrips, kSailStrips + 1, kink, spike, j_ref};
    count += repair_block(b);
  }
  for (int offset : {kWiJibOffset, kUiJibOffset}) {
    const Block b{x.data() + offset, r.data() + offset, jib_length, jib_count_limit, kink, spike, j_ref};
    count += repair_block(b);
    ramp_below_clew(b);
  }
  return count;
}

Parabola fit_parabola_31(const StripArray& y) {
  double sy = 0.0, sxy = 0.0, sxxy = 0.0;
  for (int i = 1; i <= kSailStrips; ++i) {
    const double x = i;
    sy += y(i);
    sxy += x * y(i);
    sxxy += x * x * y(i);
  }
  // Moment sums of 1..31: sum i = 496, sum i^2 = 10416; centred: 2480
  // (i^2), 79360 (i^3), 2697744 (i^4); determinant 2480*2697744 - 79360^2.
  const double g = sxy - 496.0 * sy / 31.0;
  const double e = sxxy - 10416.0 * sy / 31.0;
  Parabola p;
  p.b = (2697744.0 * g - 79360.0 * e) / 392395520.0;
  p.a = (2480.0 * e - 79360.0 * g) / 392395520.0;
  p.c = (sy - 496.0 * p.b - 10416.0 * p.a) / 31.0;
  return p;
}

}  // namespace brevanto
