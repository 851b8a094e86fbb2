#include "sails/polar_tables.hpp"

#include <cstdio>

#include "numerics/rational_spline.hpp"
#include "textio/fatal_error.hpp"

namespace brevanto {
namespace {

struct PolarARecord {
  int i, j, k;  // Reynolds, chord-angle and mast-ratio node
  double shift, scale;
  double angle[kPolarANodes];
  double lift[kPolarANodes];
  double drag[kPolarANodes];
  double camber[kPolarANodes];
};

struct PolarHeadsailRecord {
  int b, a;  // camber node, Reynolds node
  double zero_lift;
  double angle0[kPolarHeadsailNodes];
  double angle[kPolarHeadsailNodes];
  double lift[kPolarHeadsailNodes];
  double drag[kPolarHeadsailNodes];
};

#include "sails/polar_data.inc"

static_assert(sizeof(kPolarARecords) / sizeof(kPolarARecords[0]) == kPolarACurves);
static_assert(sizeof(kPolarBRecords) / sizeof(kPolarBRecords[0]) == kPolarBCurves);
static_assert(sizeof(kPolarCRecords) / sizeof(kPolarCRecords[0]) == kPolarCCurves);
static_assert(sizeof(kPolarDRecords) / sizeof(kPolarDRecords[0]) == kPolarDCurves);

template <class Table>
void put_curve(Table& table, int curve, const double (&values)[kPolarHeadsailNodes]) {
  for (int n = 1; n <= kPolarHeadsailNodes; ++n) table(n, curve) = values[n - 1];
}

}  // namespace

void load_builtin_polar_tables(PolarFamilyA& a, PolarFamilyB& b, PolarFamilyC& c, PolarFamilyD& d) {
  // Reynolds numbers 70000, 200000, 400000, 1e6, 3e6, 9e6 as decimal logarithms.
  const double log10_re[kPolarAReynoldsNodes] = {4.84509804, 5.3010299957, 5.6020599913,
                                                 6.0,        6.4771212547, 6.9542425094};
  for (int i = 1; i <= kPolarAReynoldsNodes; ++i) a.polar_log10_re(i) = log10_re[i - 1];
  const double mast_ratio[kPolarAMastNodes] = {0.027, 0.06, 0.1, 0.2, 0.5};
  for (int k = 1; k <= kPolarAMastNodes; ++k) a.polar_a_p4(k) = mast_ratio[k - 1];

  for (const PolarARecord& r : kPolarARecords) {
    const int curve = polar_a_curve(r.i, r.j, r.k);
    a.polar_a_band1(curve) = r.shift;
    a.polar_a_band2(curve) = r.scale;
    for (int n = 1; n <= kPolarANodes; ++n) {
      a.polar_a_angle(n, curve) = r.angle[n - 1];
      a.polar_a_lift(n, curve) = r.lift[n - 1];
      a.polar_a_drag(n, curve) = r.drag[n - 1];
      a.polar_a_aux(n, curve) = r.camber[n - 1];
    }
  }
  for (const PolarHeadsailRecord& r : kPolarBRecords) {
    const int curve = polar_b_curve(r.b, r.a);
    b.polar_b_zero_lift(r.b, r.a) = r.zero_lift;
    put_curve(b.polar_b_angle0, curve, r.angle0);
    put_curve(b.polar_b_angle, curve, r.angle);
    put_curve(b.polar_b_lift, curve, r.lift);
    put_curve(b.polar_b_drag, curve, r.drag);
  }
  for (const PolarHeadsailRecord& r : kPolarCRecords) {
    const int curve = polar_c_curve(r.b, r.a);
    c.polar_c_zero_lift(r.b, r.a) = r.zero_lift;
    put_curve(c.polar_c_angle0, curve, r.angle0);
    put_curve(c.polar_c_angle, curve, r.angle);
    put_curve(c.polar_c_lift, curve, r.lift);
    put_curve(c.polar_c_drag, curve, r.drag);
  }
  for (const PolarHeadsailRecord& r : kPolarDRecords) {
    const int curve = polar_d_curve(r.b, r.a);
    d.polar_d_zero_lift(r.b, r.a) = r.zero_lift;
    put_curve(d.polar_d_angle0, curve, r.angle0);
    put_curve(d.polar_d_angle, curve, r.angle);
    put_curve(d.polar_d_lift, curve, r.lift);
    put_curve(d.polar_d_drag, curve, r.drag);
  }
}

namespace {

// One curve's set-up; a failure names the curve and ends the run.
template <int N, int Curves>
void setup_curve(const double* x, const double* y, PolarSplineSet<N, Curves>& set, int curve, const char* family,
                 const char* grid_point, const char* what) {
  const SplineStatus st = setup_rational_spline(N, x, y, set.coef.column(curve), set.tens.column(curve));
  if (st != SplineStatus::ok) {
    char msg[256];
    std::snprintf(msg, sizeof msg,
                  "built-in sail polar family %s, %s: the spline set-up of the %s curve failed with status %d",
                  family, grid_point, what, static_cast<int>(st));
    throw FatalError::input_abort(msg);
  }
}

}  // namespace

void setup_polar_splines(const PolarFamilyA& a, PolarFamilyACoef& coef, PolarFamilyB& b, PolarFamilyC& c,
                         PolarFamilyD& d) {
  char where[96];
  for (int i = 1; i <= kPolarAReynoldsNodes; ++i) {
    for (int j = 1; j <= kPolarAChordNodes; ++j) {
      for (int k = 1; k <= kPolarAMastNodes; ++k) {
        const int n = polar_a_curve(i, j, k);
        std::snprintf(where, sizeof where, "Reynolds node %d, chord-angle node %d, mast-ratio node %d", i, j, k);
        const double* x = a.polar_a_angle.column(n);
        setup_curve(x, a.polar_a_lift.column(n), coef.lift, n, "A", where, "(angle, lift)");
        setup_curve(x, a.polar_a_drag.column(n), coef.drag, n, "A", where, "(angle, drag)");
      }
    }
  }
  for (int r = 1; r <= kPolarBReynolds; ++r) {
    for (int cb = 1; cb <= kPolarBCambers; ++cb) {
      const int n = polar_b_curve(cb, r);
      std::snprintf(where, sizeof where, "camber node %d, Reynolds node %d", cb, r);
      auto& s = b.polar_b_splines;
      setup_curve(b.polar_b_angle.column(n), b.polar_b_lift.column(n), s.lift, n, "B", where,
                  "(geometric angle, lift)");
      setup_curve(b.polar_b_angle.column(n), b.polar_b_drag.column(n), s.drag, n, "B", where,
                  "(geometric angle, drag)");
      setup_curve(b.polar_b_angle0.column(n), b.polar_b_lift.column(n), s.lift_above_zero, n, "B", where,
                  "(angle above zero lift, lift)");
      setup_curve(b.polar_b_angle0.column(n), b.polar_b_drag.column(n), s.drag_above_zero, n, "B", where,
                  "(angle above zero lift, drag)");
    }
  }
  for (int r = 1; r <= kPolarCReynolds; ++r) {
    for (int cb = 1; cb <= kPolarCCambers; ++cb) {
      const int n = polar_c_curve(cb, r);
      std::snprintf(where, sizeof where, "camber node %d, Reynolds node %d", cb, r);
      auto& s = c.polar_c_splines;
      setup_curve(c.polar_c_angle.column(n), c.polar_c_lift.column(n), s.lift, n, "C", where,
                  "(geometric angle, lift)");
      setup_curve(c.polar_c_angle.column(n), c.polar_c_drag.column(n), s.drag, n, "C", where,
                  "(geometric angle, drag)");
      setup_curve(c.polar_c_angle0.column(n), c.polar_c_lift.column(n), s.lift_above_zero, n, "C", where,
                  "(angle above zero lift, lift)");
    }
  }
  for (int r = 1; r <= kPolarDReynolds; ++r) {
    for (int cb = 1; cb <= kPolarDCambers; ++cb) {
      const int n = polar_d_curve(cb, r);
      std::snprintf(where, sizeof where, "camber node %d, Reynolds node %d", cb, r);
      auto& s = d.polar_d_splines;
      setup_curve(d.polar_d_angle.column(n), d.polar_d_lift.column(n), s.lift, n, "D", where,
                  "(geometric angle, lift)");
      setup_curve(d.polar_d_angle.column(n), d.polar_d_drag.column(n), s.drag, n, "D", where,
                  "(geometric angle, drag)");
      setup_curve(d.polar_d_angle0.column(n), d.polar_d_lift.column(n), s.lift_above_zero, n, "D", where,
                  "(angle above zero lift, lift)");
      setup_curve(d.polar_d_angle0.column(n), d.polar_d_drag.column(n), s.drag_above_zero, n, "D", where,
                  "(angle above zero lift, drag)");
    }
  }
}

}  // namespace brevanto
