#include "sails/jib_clew_solve.hpp"

#include <algorithm>
#include <cmath>

#include "numerics/brent.hpp"
#include "sails/deck_outline_search.hpp"

namespace brevanto {
namespace {

constexpr double kFootAngleMax = 1.4;      // upper end of the foot-angle bracket, rad
constexpr double kJibHeadAngleMax = 1.6;   // largest headsail leech angle at the head, rad
constexpr double kMainHeadAngleMax = 1.56; // largest mainsail leech angle at the head, rad
constexpr double kRefFraction = 0.33;      // reference points at 0.33 of the LP line and the boom

double clamp_unit(double v) { return std::clamp(v, -1.0, 1.0); }

// Step 2: the camber law of CAMDIS scaled by the foot camber depth f.
void set_camber_law(const RigGeometry& rig, const JibShapeConstants& k, double f, SailTrimGeometry& trim,
                    JibShapeState& shape) {
  auto& c = trim.jib_camber_law;
  const double zr = rig.jib_sheeting_ref_z;
  const double zh = rig.jib_head_z;
  double a3 = 0.0, a2 = 0.0, a1 = 0.0, a0 = 0.0;
  switch (rig.CAMDIS) {
    case 1:
      a1 = -f / k.camber_span;
      a0 = f * k.camber_head_ratio;
      break;
    case 2:
      a2 = -f / k.camber_span_sq;
      a1 = -2.0 * a2 * zr;
      a0 = -(a2 * zh + a1) * zh;
      break;
    case 3: {
      const double z29 = k.camber_lower_z;
      const double z69 = k.camber_upper_z;
      a3 = f / k.camber_cubic_norm;
      a2 = -3.0 * a3 * z69;
      a1 = -(3.0 * a3 * z29 + 2.0 * a2) * z29;
      a0 = f - ((a3 * zr + a2) * zr + a1) * zr;
      break;
    }
    default:  // 4; the case reader admits 1..4 only
      a3 = f / k.camber_half_span_cubed;
      a2 = k.camber_mid_term * a3;
      a1 = -(3.0 * a3 * zr + 2.0 * a2) * zr;
      a0 = (2.0 * a3 * zh + a2) * zh * zh;
      break;
  }
  c(1) = a3;
  c(2) = a2;
  c(3) = a1;
  c(4) = a0;
  if (rig.CAMDIS == 3) {
    shape.jib_camber_upper = eval_jib_camber_law(c, k.camber_upper_z);
    shape.jib_camber_upper_slope = shape.jib_camber_upper / k.camber_upper_gap;
  }
}

// Step 3: the sheeting residual at foot angle phi; leaves the clew and the
// car of this trial in the blocks.
double sheeting_residual(double phi, const SailSetup& s, SailGeometry& g) {
  const RigGeometry& rig = s.rig;
  const double L = g.rig.jib_foot_chord;
  const double cos_phi = std::cos(phi);
  const double x = rig.lp_luff_x + rig.forestay_cos * L * cos_phi;
  const double zc = rig.lp_luff_height - rig.forestay_sin * L * cos_phi;
  const double y = L * std::sin(phi);
  g.trim.jib_clew_a = x;
  g.sheet.jib_clew_z_tack = zc;
  g.trim.jib_clew_b = y;
  g.trim.jib_foot_cos = cos_phi;

  // The car in the centreplane: the line from the forestay point at 0.46 of
  // the luff through the clew, down to the tack.
  const double xp = rig.forestay_x_at_046;
  const double zp = rig.forestay_z_at_046;
  const double car_x = (xp * zc - x * zp) / (zc - zp);
  g.rig.jib_car_x = car_x;
  const double l = std::sqrt(zp * zp + (car_x - xp) * (car_x - xp));
  const double lc = zc * l / zp;
  const double section = std::sqrt(y * y + (l - lc) * (l - lc));
  const double psi = std::asin(clamp_unit(y / section));

  // Trailing-edge exit angle of the section from the forestay point to the clew.
  const bool parabolic = rig.jib_profile != 1;
  const double h = parabolic ? 0.5 * (zp + zc) : 0.68 * zp + 0.32 * zc;
  const double r = eval_jib_camber_law(g.trim.jib_camber_law, h - rig.boom_above_tack) / section;
  const double exit = parabolic ? std::atan(4.0 * r) : r * (1.94005 - 0.56339 * r);
  const double car_y = lc * std::tan(psi - exit) + y;
  g.rig.jib_car_y = car_y;
  if (!rig.sheet_angle_derived) return car_y / (car_x - rig.jib_tack_x) - rig.jib_sheeting_slope;
  return car_y - deck_cubic_value(s.hull, car_x);
}

// Step 4: the headsail leech-angle law; lowers X4 when the head angle
// would pass its limit.
void set_jib_twist_law(const RigGeometry& rig, double phi, double eps, TrimVector& trims, SailTrimGeometry& trim) {
  const double Lj = rig.jib_luff_height;
  const double hl = rig.lp_luff_height;
  const double bulge = rig.jib_twist_bulge;
  const double a = bulge / (Lj * Lj);
  auto fill = [&](double x4) {
    const double b = (x4 - bulge) / Lj;
    trim.jib_twist_law(1) = a;
    trim.jib_twist_law(2) = b;
    trim.jib_twist_law(3) = phi - (a * hl + b) * hl;
  };
  fill(trims.X4);
  if (trim.jib_twist_law(3) + trims.X4 > kJibHeadAngleMax) {
    trims.X4 = (a * hl * hl + kJibHeadAngleMax - bulge * hl / Lj - phi) / (1.0 - hl / Lj) - eps;
    fill(trims.X4);
  }
}

// Step 5: reference line of the headsail, the foot against the deck edge,
// the foot direction and the mid-foot terms.
void set_jib_foot_terms(const SailSetup& s, double phi, SailGeometry& g) {
  const RigGeometry& rig = s.rig;
  const UprightHull& hull = s.hull;
  g.trim.jib_foot_term = g.sheet.jib_clew_z_tack - rig.boom_above_tack;
  const double dx = g.trim.jib_clew_a - rig.jib_tack_x;
  g.rig.jib_foot_dx = dx;

  const double reach = std::cos(phi) * kRefFraction * rig.jib_lp;
  auto& ref = g.sheet.jib_ref_point;
  ref(1) = rig.lp_luff_x + rig.forestay_cos * reach;
  ref(2) = std::sin(phi) * kRefFraction * rig.jib_lp;
  ref(3) = rig.lp_luff_z - rig.forestay_sin * reach;
  g.sheet.jib_ref_line_dx = rig.jib_head_x - ref(1);
  g.sheet.jib_ref_line_dz = rig.jib_head_z - ref(3);
  g.sheet.jib_ref_line_sq = g.sheet.jib_ref_line_dx * g.sheet.jib_ref_line_dx + ref(2) * ref(2) +
                            g.sheet.jib_ref_line_dz * g.sheet.jib_ref_line_dz;

  g.sheet.jib_midfoot_deck_y = deck_half_breadth(hull, 0.5 * (rig.jib_tack_x + g.trim.jib_clew_a));

  // Where the plan-view foot line from the tack to the clew leaves the deck.
  const double q = g.trim.jib_clew_b / dx;
  const double xr = find_deck_cubic_root(hull, hull.deck_cubic(3) - q, hull.deck_cubic(4) + q * rig.jib_tack_x,
                                         rig.jib_tack_x, g.trim.jib_clew_a);
  g.sheet.jib_foot_outboard = xr < g.trim.jib_clew_a ? std::sqrt((g.trim.jib_clew_a - xr) / dx) : 0.0;

  const double norm = std::sqrt(q * q + 1.0);
  g.jib.jib_foot_dir_y = q / norm;
  g.jib.jib_foot_dir_x = 1.0 / norm;
  g.jib.jib_midfoot_depth = rig.boom_above_tack - 0.5 * g.sheet.jib_clew_z_tack;
  g.sheet.jib_midfoot_y = 0.5 * g.trim.jib_clew_b + 0.13 * dx * g.trim.jib_foot_cos;
}

// Step 6: the mainsail leech-angle law and the boom end against the deck.
void set_main_terms(const SailSetup& s, const TrimVector& trims, SailGeometry& g) {
  const RigGeometry& rig = s.rig;
  SailTrimGeometry& t = g.trim;
  const double Lm = rig.main_luff_reefed;
  const double x1 = trims.X1;
  const double head = std::min(x1 + trims.X2, kMainHeadAngleMax);
  const double mid = std::max(0.5 * (x1 + head) - rig.main_twist_bulge, x1);
  t.main_head_angle = head;
  t.main_twist_law(3) = x1;
  t.main_twist_law(2) = (4.0 * mid - 3.0 * x1 - head) / Lm;
  t.main_twist_law(1) = ((head - x1) / Lm - t.main_twist_law(2)) / Lm;
  t.sin_x1 = std::sin(x1);
  t.cos_x1 = std::cos(x1);
  t.sin_main_head = std::sin(head);
  t.cos_main_head = std::cos(head);

  const double E = rig.boom_length;
  const double boom_y = E * t.sin_x1;
  const double yd = deck_half_breadth(s.hull, E * t.cos_x1);
  g.sheet.main_foot_outboard = boom_y > yd ? std::sqrt(1.0 - yd / boom_y) : 0.0;
  g.sheet.main_ref_point(1) = kRefFraction * E * t.cos_x1;
  g.sheet.main_ref_point(2) = kRefFraction * E * t.sin_x1;
  g.sheet.main_ref_line_sq = g.sheet.main_ref_point(1) * g.sheet.main_ref_point(1) +
                             g.sheet.main_ref_point(2) * g.sheet.main_ref_point(2) + Lm * Lm;
}

}  // namespace

double jib_foot_chord_factor(int jib_profile, double x3) {
  const double p = jib_profile == 1 ? 0.00279547 + (3.74701 - 4.58442 * x3) * x3
                                    : -0.00766827 + (2.88399 - 1.95732 * x3) * x3;
  return 1.0 / (1.0 + x3 * p);
}

ClewStatus solve_jib_clew_position(const SailSetup& s, TrimVector& trims, SailGeometry& g) {
  const RigGeometry& rig = s.rig;
  const double eps = s.constants.eps;
  g.rig.jib_foot_chord = rig.jib_lp * jib_foot_chord_factor(rig.jib_profile, trims.X3);
  g.trim.jib_foot_camber = trims.X3 * g.rig.jib_foot_chord;
  g.trim.jib_camber_scale = g.trim.jib_foot_camber;
  set_camber_law(rig, s.jib_shape, g.trim.jib_foot_camber, g.trim, g.jib_shape);

  const auto residual = [&](double phi) { return sheeting_residual(phi, s, g); };
  const double phi_a = 0.5 * rig.jib_sheeting_angle;
  const double fa = residual(phi_a);
  const double fb = residual(kFootAngleMax);
  double phi = kFootAngleMax;
  const BrentRule rule{5e-7, eps, 0.0, 100};
  switch (brent_search(phi_a, fa, kFootAngleMax, fb, residual, rule, phi)) {
    case BrentOutcome::not_bracketed:
      return ClewStatus::not_bracketed;
    case BrentOutcome::iteration_limit:
      return ClewStatus::not_converged;
    case BrentOutcome::converged:
      break;
  }
  (void)residual(phi);  // the clew, jib_foot_cos and the car of the root

  set_jib_twist_law(rig, phi, eps, trims, g.trim);
  set_jib_foot_terms(s, phi, g);
  set_main_terms(s, trims, g);
  return ClewStatus::ok;
}

}  // namespace brevanto
