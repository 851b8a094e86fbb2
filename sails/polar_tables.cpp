/*
 * Copies the compiled-in curves of four sail polar families into their node tables and then makes
 * the rational splines over them. The two entry points run in that order, because
 * setup_polar_splines reads the tables that load_builtin_polar_tables writes. Family A has loops
 * of its own, since its grid has three axes and one angle scale; B, C and D share templates for
 * two axes and two angle scales. Loading and set-up agree on a curve's column because both get it
 * from the same curve-number function of the family.
 */
#include "sails/polar_tables.hpp"

#include <cstddef>
#include <cstdio>

#include "numerics/rational_spline.hpp"
#include "textio/fatal_error.hpp"

namespace brevanto {
namespace {

// One family A curve. The node numbers count from 1, as polar_a_curve takes them, while the arrays
// count from 0. Shift and scale hold for the whole curve.
struct PolarARecord {
  int i, j, k;  // Reynolds, chord-angle and mast-ratio node
  double shift, scale;
  double angle[kPolarANodes];
  double lift[kPolarANodes];
  double drag[kPolarANodes];
  double camber[kPolarANodes];
};

// One curve of family B, C or D. The same lift and drag values stand against two angle scales,
// angle0 from zero lift and angle geometric. Both are stored, not derived, so a change to
// zero_lift or to one scale must be carried into the other; the tests hold angle to angle0 minus
// zero_lift.
struct PolarHeadsailRecord {
  int b, a;  // camber node, Reynolds node
  double zero_lift;
  double angle0[kPolarHeadsailNodes];
  double angle[kPolarHeadsailNodes];
  double lift[kPolarHeadsailNodes];
  double drag[kPolarHeadsailNodes];
};

#include "sails/polar_data.inc"

// A record too many or too few stops the build here. Each grid point also needs a record of its
// own: a repeated point would overwrite one column and leave another unfilled.
static_assert(sizeof(kPolarARecords) / sizeof(kPolarARecords[0]) == kPolarACurves);
static_assert(sizeof(kPolarBRecords) / sizeof(kPolarBRecords[0]) == kPolarBCurves);
static_assert(sizeof(kPolarCRecords) / sizeof(kPolarCRecords[0]) == kPolarCCurves);
static_assert(sizeof(kPolarDRecords) / sizeof(kPolarDRecords[0]) == kPolarDCurves);

// Tables count nodes from 1 and arrays from 0, hence n - 1. The array reference keeps the length
// in the type, so an array of another length does not compile.
template <class Table>
void put_curve(Table& table, int curve, const double (&values)[kPolarHeadsailNodes]) {
  for (int n = 1; n <= kPolarHeadsailNodes; ++n) table(n, curve) = values[n - 1];
}

// The records of one headsail family into its node tables and zero-lift
// table; curve_of gives the column of grid point (camber node, Reynolds node).
template <std::size_t Count, class Table, class ZeroLift>
void load_headsail_family(const PolarHeadsailRecord (&records)[Count], int (*curve_of)(int, int), Table& angle0,
                          Table& angle, Table& lift, Table& drag, ZeroLift& zero_lift) {
  for (const PolarHeadsailRecord& r : records) {
    // The column comes from the record's own node numbers, so the records may stand in any order.
    const int curve = curve_of(r.b, r.a);
    zero_lift(r.b, r.a) = r.zero_lift;
    put_curve(angle0, curve, r.angle0);
    put_curve(angle, curve, r.angle);
    put_curve(lift, curve, r.lift);
    put_curve(drag, curve, r.drag);
  }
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
    // The table names differ from the record's: shift goes to band1, scale to band2 and, further
    // down, camber to aux.
    a.polar_a_band1(curve) = r.shift;
    a.polar_a_band2(curve) = r.scale;
    for (int n = 1; n <= kPolarANodes; ++n) {
      a.polar_a_angle(n, curve) = r.angle[n - 1];
      a.polar_a_lift(n, curve) = r.lift[n - 1];
      a.polar_a_drag(n, curve) = r.drag[n - 1];
      a.polar_a_aux(n, curve) = r.camber[n - 1];
    }
  }
  load_headsail_family(kPolarBRecords, polar_b_curve, b.polar_b_angle0, b.polar_b_angle, b.polar_b_lift,
                       b.polar_b_drag, b.polar_b_zero_lift);
  load_headsail_family(kPolarCRecords, polar_c_curve, c.polar_c_angle0, c.polar_c_angle, c.polar_c_lift,
                       c.polar_c_drag, c.polar_c_zero_lift);
  load_headsail_family(kPolarDRecords, polar_d_curve, d.polar_d_angle0, d.polar_d_angle, d.polar_d_lift,
                       d.polar_d_drag, d.polar_d_zero_lift);
}

namespace {

// One curve's set-up; a failure names the curve and ends the run.
template <int N, int Curves>
void setup_curve(const double* x, const double* y, PolarSplineSet<N, Curves>& set, int curve, const char* family,
                 const char* grid_point, const char* what) {
  // N comes from the spline set, not from x and y, so both must point at N consecutive values. The
  // results go straight into this curve's columns of the set.
  const SplineStatus st = setup_rational_spline(N, x, y, set.coef.column(curve), set.tens.column(curve));
  if (st != SplineStatus::ok) {
    char msg[256];
    std::snprintf(msg, sizeof msg,
                  "built-in sail polar family %s, %s: the spline set-up of the %s curve failed with status %d",
                  family, grid_point, what, static_cast<int>(st));
    throw FatalError::input_abort(msg);
  }
}

// The set-ups of every curve of one headsail family, Reynolds node outer and
// camber node inner: lift and drag over the geometric angle, then lift and
// (where the family has that set) drag over the angle above zero lift.
template <class Table, class Set>
void setup_headsail_family(const char* family, int n_reynolds, int n_camber, int (*curve_of)(int, int),
                           const Table& angle, const Table& angle0, const Table& lift, const Table& drag,
                           Set& lift_geometric, Set& drag_geometric, Set& lift_above_zero, Set* drag_above_zero) {
  char where[96];
  for (int r = 1; r <= n_reynolds; ++r) {
    for (int cb = 1; cb <= n_camber; ++cb) {
      const int n = curve_of(cb, r);
      std::snprintf(where, sizeof where, "camber node %d, Reynolds node %d", cb, r);
      setup_curve(angle.column(n), lift.column(n), lift_geometric, n, family, where, "(geometric angle, lift)");
      setup_curve(angle.column(n), drag.column(n), drag_geometric, n, family, where, "(geometric angle, drag)");
      setup_curve(angle0.column(n), lift.column(n), lift_above_zero, n, family, where,
                  "(angle above zero lift, lift)");
      // Null means that the family has no such set; the other three are references because every
      // family has them.
      if (drag_above_zero != nullptr) {
        setup_curve(angle0.column(n), drag.column(n), *drag_above_zero, n, family, where,
                    "(angle above zero lift, drag)");
      }
    }
  }
}

}  // namespace

// Family A's splines go into a separate block, so its tables can be const; B, C and D hold their
// own. The first curve that fails throws, and the curves set up before it stay written.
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
  auto& sb = b.polar_b_splines;
  setup_headsail_family("B", kPolarBReynolds, kPolarBCambers, polar_b_curve, b.polar_b_angle, b.polar_b_angle0,
                        b.polar_b_lift, b.polar_b_drag, sb.lift, sb.drag, sb.lift_above_zero, &sb.drag_above_zero);
  auto& sc = c.polar_c_splines;
  // The null pointer needs its type spelled out: Set is also deduced from this argument, and a
  // bare nullptr would make that deduction fail.
  setup_headsail_family("C", kPolarCReynolds, kPolarCCambers, polar_c_curve, c.polar_c_angle, c.polar_c_angle0,
                        c.polar_c_lift, c.polar_c_drag, sc.lift, sc.drag, sc.lift_above_zero,
                        static_cast<PolarFamilyC::SplineSet*>(nullptr));  // no drag over the angle above zero lift
  auto& sd = d.polar_d_splines;
  setup_headsail_family("D", kPolarDReynolds, kPolarDCambers, polar_d_curve, d.polar_d_angle, d.polar_d_angle0,
                        d.polar_d_lift, d.polar_d_drag, sd.lift, sd.drag, sd.lift_above_zero, &sd.drag_above_zero);
}

}  // namespace brevanto
