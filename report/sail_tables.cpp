/*
 * Turns the strip values of a flow solution into printed tables. For the coefficient tables,
 * main_table and jib_table gather one sail each into a SailTable and write_sail_table prints it,
 * so both sails share one layout; the combined table instead fits a CirculationCurve to each sail
 * and samples both at common heights. The writers only read the run state, whereas
 * rewrite_main_head_camber alters it and has to run before the coefficient tables if they are to
 * show the tapered cambers. Strips count from 1 at the head to 31 at the foot, and heights are
 * measured from the boom, negative below it.
 */
#include "report/sail_tables.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <span>

#include "numerics/rational_spline.hpp"
#include "report/report_header.hpp"
#include "sails/station_kernels.hpp"
#include "state/run_state.hpp"
#include "textio/fixed_field.hpp"
#include "textio/free_form.hpp"

namespace brevanto {

namespace {

constexpr int kStrips = 31;
constexpr int kCurveKnots = kStrips + 2;  // foot end, the strips, head
// Matched by exact equality, so it has to be the same double that the strips were given; a camber
// merely close to it ends the run of high-angle strips.
constexpr double kHighAngleCamber = 0.12;

// A table row of the eight sail-table columns: Z, Alfa_eff, CL, CD,
// Circulat., Camber, sheet.angl, chord.
using Row = std::array<double, 8>;

// With a note, values has to hold exactly eight numbers, because the A18 field comes ninth; the
// items array has no room for more than nine entries in all.
void write_row(textio::Units& units, std::span<const double> values, const char* note = nullptr) {
  std::array<textio::WriteItem, 9> items{0, 0, 0, 0, 0, 0, 0, 0, 0};
  std::size_t n = 0;
  for (double v : values) items[n++] = textio::WriteItem(v);
  if (note != nullptr) items[n++] = textio::WriteItem(note);
  const char* layout = note != nullptr ? "(8F13.4,A18)" : "(8F13.4)";
  textio::write_fixed_items(units, kCoefficientFileUnit, units.layout(layout), std::span(items.data(), n));
}

// The value at z of the straight line through (zm, vm) and (zn, vn).
double extrapolate(double vm, double vn, double zm, double zn, double z) {
  // The two heights must differ, or the slope divides by zero. Angles 5.875 at 15.5 m and 5.75 at
  // 15 m give 5.875 + 0.25 (16 - 15.5) = 6 at a 16 m head.
  return vm + (vm - vn) / (zm - zn) * (z - zm);
}

// Leech angle in degrees of a law (a, b, c): a h^2 + b h + c radians.
double leech_angle_deg(const RangeArray<double, 1, 3>& law, double h, double deg_to_rad) {
  // The law (0.0001, 0.01, 0.05) at h = 16 gives 0.0256 + 0.16 + 0.05 = 0.2356 rad, about 13.5
  // degrees.
  return ((law(1) * h + law(2)) * h + law(3)) / deg_to_rad;
}

// One sail's table: name, head row, strips 1..31, foot row, and the strip
// that carries the clew note (0: none).
struct SailTable {
  const char* name = "";
  Row head{};
  std::array<Row, kStrips> strips{};
  Row foot{};
  int clew_strip = 0;
};

void write_sail_table(textio::Units& units, const SailTable& t) {
  const int out = kCoefficientFileUnit;
  textio::write_fixed(units, out, "(9A13)", t.name);
  textio::write_fixed(units, out, "(9A13)", "Z ", "Alfa_eff", "CL ", "CD   ", "Circulat.", "Camber", "sheet.angl",
                      "chord");
  write_row(units, t.head);
  for (int i = 1; i <= kStrips; ++i) {
    // Strips count from 1, so a clew_strip of 0, or one beyond 31, marks no row.
    write_row(units, t.strips[i - 1], i == t.clew_strip ? "  position of clew" : nullptr);
  }
  write_row(units, t.foot);
  textio::write_list(units, out);
}

// The mainsail's coefficients carry the mast: divided by 1 + diameter/chord.
SailTable main_table(const SetupData& s, const WorkingData& w) {
  const RigGeometry& rig = s.rig;
  const StripArray& z = s.sail_stations.main_z;
  const SailStripForces& f = w.sail_strip_forces;
  const SailStripCoefs& c = w.strip_coefs;
  const StripArray& r = c.main_mast_chord_ratio;
  const double deg = s.constants.deg_to_rad;
  const auto& law = w.sail_trim.main_twist_law;
  const double P = rig.main_luff_reefed;
  SailTable t;
  t.name = "mainsail";
  const double head_alpha = extrapolate(f.main_alpha_deg(1), f.main_alpha_deg(2), z(1), z(2), P);
  // No strip lies at the head itself, so the coefficients are those of strip 1. A head of 0.08 m
  // or more loses its lift but keeps its drag; at 0.05 m, a force of 0.66 with a mast ratio of 0.2
  // prints as 0.66 / 1.2 = 0.55.
  t.head = {P,
            std::max(head_alpha, 0.0),
            rig.main_head_width < 0.08 ? f.main_force_x(1) / (1.0 + r(1)) : 0.0,
            f.main_cd(1) / (1.0 + r(1)),
            0.0,
            0.0,
            leech_angle_deg(law, P, deg),
            std::min(rig.main_head_width, c.main_chord(1))};
  for (int i = 1; i <= kStrips; ++i) {
    // The strip height goes into the leech law unchanged, as the mainsail's law counts from the
    // boom.
    t.strips[i - 1] = {z(i),
                       f.main_alpha_deg(i),
                       f.main_force_x(i) / (1.0 + r(i)),
                       f.main_cd(i) / (1.0 + r(i)),
                       w.strip_flow.main_circ(i),
                       w.strip_camber.main_strip_camber(i),
                       leech_angle_deg(law, z(i), deg),
                       c.main_chord(i)};
  }
  // The foot row stands at the boom, height 0: angle and chord are extended from strips 30 and 31,
  // while the coefficients are held at those of strip 31.
  t.foot = {0.0,
            extrapolate(f.main_alpha_deg(30), f.main_alpha_deg(31), z(30), z(31), 0.0),
            f.main_force_x(31) / (1.0 + r(31)),
            f.main_cd(31) / (1.0 + r(31)),
            w.strip_flow.main_circ(31) * w.foot_vortex.main_foot_vortex_factor,
            0.0,
            leech_angle_deg(law, 0.0, deg),
            extrapolate(c.main_chord(30), c.main_chord(31), z(30), z(31), 0.0)};
  return t;
}

// Differs from main_table in three ways: the coefficients are not divided by a mast factor, the
// head angle may print negative, and the leech law counts from the tack.
SailTable jib_table(const SetupData& s, const WorkingData& w) {
  const RigGeometry& rig = s.rig;
  const StripArray& z = s.sail_stations.jib_z;
  const SailStripForces& f = w.sail_strip_forces;
  const double deg = s.constants.deg_to_rad;
  const auto& law = w.sail_trim.jib_twist_law;
  SailTable t;
  t.name = "headsail";
  t.head = {rig.jib_head_z,
            extrapolate(f.jib_alpha_deg(1), f.jib_alpha_deg(2), z(1), z(2), rig.jib_head_z),
            f.jib_force_x(1),
            f.jib_cd(1),
            0.0,
            0.0,
            leech_angle_deg(law, rig.jib_luff_height, deg),
            0.0};
  for (int i = 1; i <= kStrips; ++i) {
    // Adding boom_above_tack turns a height over the boom into one over the tack: z = -1 with the
    // tack 1.5 m below the boom gives h = 0.5.
    t.strips[i - 1] = {z(i),
                       f.jib_alpha_deg(i),
                       f.jib_force_x(i),
                       f.jib_cd(i),
                       w.strip_flow.jib_circ(i),
                       w.strip_camber.jib_strip_camber(i),
                       leech_angle_deg(law, rig.boom_above_tack + z(i), deg),
                       w.strip_coefs.jib_chord(i)};
  }
  t.foot = {rig.jib_tack_z,
            extrapolate(f.jib_alpha_deg(30), f.jib_alpha_deg(31), z(30), z(31), rig.jib_tack_z),
            f.jib_force_x(31),
            f.jib_cd(31),
            w.strip_flow.jib_circ(31) * w.foot_vortex.jib_foot_vortex_factor,
            0.0,
            leech_angle_deg(law, 0.0, deg),
            0.0};
  t.clew_strip = w.rig.jib_clew_station;
  return t;
}

// A sail's circulation over the height, from its foot end (the foot strip's
// circulation continued by the foot vortex factor) up through the strips to
// nothing at the head.
class CirculationCurve {
 public:
  // Knot 0 is the foot end, knots 1 to 31 the strips and knot 32 the head. The fit happens once,
  // here, and its outcome is kept for spline_at to act on.
  CirculationCurve(double foot_z, double head_z, const StripArray& strip_z, const CirculationArray& circ,
                   double foot_factor) {
    z_[0] = foot_z;
    g_[0] = circ(kStrips) * foot_factor;
    // Strips run downwards from the head but the spline needs increasing heights, so they are
    // stored in reverse: strip 31 goes to knot 1 and strip 1 to knot 31.
    for (int i = kStrips; i >= 1; --i) {
      z_[kStrips + 1 - i] = strip_z(i);
      g_[kStrips + 1 - i] = circ(i);
    }
    z_[kCurveKnots - 1] = head_z;
    g_[kCurveKnots - 1] = 0.0;
    status_ = setup_rational_spline(kCurveKnots, z_.data(), g_.data(), coef_.data(), tens_.data());
  }

  // A failed fit does not stop the report: unsettled tensions fall back to straight lines, and
  // heights out of order yield 0.
  double spline_at(double z) {
    switch (status_) {
      case SplineStatus::ok:
        return eval_rational_spline(kCurveKnots, z_.data(), coef_.data(), tens_.data(), z, spline_interval_);
      case SplineStatus::tensions_not_settled:
        return lines_at(z);
      case SplineStatus::abscissae_not_increasing:
        break;
    }
    return 0.0;
  }
  double lines_at(double z) { return eval_linear_interpolant(kCurveKnots, z_.data(), g_.data(), z, line_interval_); }

 private:
  std::array<double, kCurveKnots> z_{};
  std::array<double, kCurveKnots> g_{};
  std::array<double, 4 * kCurveKnots> coef_{};
  std::array<double, kCurveKnots> tens_{};
  SplineStatus status_ = SplineStatus::ok;
  int spline_interval_ = 1;
  int line_interval_ = 1;
};

}  // namespace

void rewrite_main_head_camber(const RigGeometry& rig, const SailStations& stations, SailStripCamber& camber) {
  StripArray& c = camber.main_strip_camber;
  int j = 1;
  while (j <= 7 && c(j) == kHighAngleCamber) ++j;
  // Here j is the first strip not at 0.12, or 8 if there is none among the first seven; j = 1
  // means that there is nothing to taper.
  if (j < 2 || j > 7) return;
  const double P = rig.main_luff_reefed;
  const StripArray& z = stations.main_z;
  // Strip j itself is not overwritten, so each step scales from the same value. With P = 16,
  // strips at 15.5, 15 and 14.5 m and c(3) = 0.1, strip 2 gets 0.1 x 1 / 1.5 = 0.067 and strip 1
  // gets 0.033.
  for (int k = j - 1; k >= 1; --k) c(k) = c(j) * (P - z(k)) / (P - z(j));
}

// The flow variables lie in four consecutive blocks of 31, so strip 1 prints x(1), x(32), x(63)
// and x(94).
void write_induced_velocity_table(textio::Units& units, const FlowState& flow) {
  const int out = kInducedVelocityFileUnit;
  textio::write_fixed(units, out, "(4A17)", "sail head");
  textio::write_fixed(units, out, "(4A17)", "Wi-main ", "Wi-jib ", "Ui-main ", "Ui-jib ");
  for (int i = 1; i <= kStrips; ++i) {
    textio::write_fixed(units, out, "(4F17.9)", flow.x(i), flow.x(kStrips + i), flow.x(2 * kStrips + i),
                        flow.x(3 * kStrips + i));
  }
  textio::write_fixed(units, out, "(4A17)", "sail foot");
}

void write_sail_coefficient_tables(textio::Units& units, const SetupData& setup, const WorkingData& work) {
  write_sail_table(units, main_table(setup, work));
  write_sail_table(units, jib_table(setup, work));
  textio::write_list(units, kCoefficientFileUnit, "           Chord is in the plane of the streamlines !");
}

void write_combined_rig_table(textio::Units& units, const SetupData& setup, const WorkingData& work) {
  const int out = kCoefficientFileUnit;
  const RigGeometry& rig = setup.rig;
  const StationTrig& trig = setup.station_trig;
  const StripFlow& flow = work.strip_flow;
  const SailFootVortex& foot = work.foot_vortex;
  const StripArray& main_z = setup.sail_stations.main_z;
  const StripArray& jib_z = setup.sail_stations.jib_z;
  const double bat = rig.boom_above_tack;

  textio::write_fixed(units, out, "(9A13)");
  textio::write_fixed(units, out, "(9A13)", "Circulation ");
  textio::write_fixed(units, out, "(9A13)", "of both sails");
  textio::write_fixed(units, out, "(A13,T32,A16)", " combined    ", "apparent    wind");
  textio::write_fixed(units, out, "(9A13)", "Z ", "Circulation", "VAW (m/s)", "AWA (deg)");

  CirculationCurve main_curve(0.0, rig.main_luff_reefed, main_z, flow.main_circ, foot.main_foot_vortex_factor);
  CirculationCurve jib_curve(rig.jib_tack_z, rig.jib_head_z, jib_z, flow.jib_circ, foot.jib_foot_vortex_factor);
  // From the higher head down to the tack, so that a headsail reaching above
  // the mainsail's head keeps its load in the table.
  const double span = std::max(rig.main_luff_reefed, rig.jib_head_z) + bat;
  int wind_interval = 8;
  for (int k = 0; k <= 32; ++k) {
    // The cosine falls from 1 to -1, which crowds the rows towards both ends. With heads at 16 and
    // 11.4 m and the tack at -1.5 m the span is 17.5, so k = 0 gives 16, k = 16 gives 7.25 and k =
    // 32 gives -1.5.
    const double z = 0.5 * span * (1.0 + trig.station_cos(k)) - bat;
    double circulation = 0.0;
    // The tack row takes the foot value directly, since the test z > -bat below would shut it out;
    // row 0, at the higher head, stays at 0.
    if (k == 32) {
      circulation = flow.jib_circ(kStrips) * foot.jib_foot_vortex_factor;
    } else if (k > 0) {
      // The curve reaches up to the head, but rows above the top strip get nothing from it: with
      // that strip at 15.5 m, a row at 15.6 m adds 0.
      if (z > 0.0 && z <= main_z(1)) circulation += main_curve.spline_at(z);
      if (z > -bat && z <= jib_z(1)) circulation += z >= 0.0 ? jib_curve.spline_at(z) : jib_curve.lines_at(z);
    }
    const ApparentWind wind = apparent_wind_at(setup.wind_profile, work.attitude, work.boat,
                                               work.heeled_rig.rig_base_height, z, wind_interval);
    // atan2 keeps the quadrant, so a wind from abaft the beam, with ux negative, prints an angle
    // beyond 90 degrees.
    textio::write_fixed(units, out, "(8F13.4)", z, circulation, wind.speed,
                        std::atan2(wind.uy, wind.ux) / setup.constants.deg_to_rad);
  }
}

}  // namespace brevanto
