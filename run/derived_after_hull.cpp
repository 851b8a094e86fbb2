#include "run/derived_after_hull.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "run/case_file.hpp"
#include "sails/deck_outline_search.hpp"
#include "textio/fatal_error.hpp"
#include "textio/fixed_field.hpp"
#include "textio/free_form.hpp"
#include "textio/input_refusal.hpp"

namespace brevanto {

namespace {

// A length in three figures, as the refusals give distances.
std::string three_figures(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.3g", value);
  return text;
}

// A length (not negative) to the millimetre, without trailing zeros: the
// figures of a sum rounded so that they add up as printed.
long millimetres(double metres) { return std::lround(metres * 1000.0); }

std::string to_the_millimetre(long mm) {
  std::string text = std::to_string(mm / 1000);
  if (mm % 1000 != 0) {
    char fraction[8];
    std::snprintf(fraction, sizeof fraction, ".%03ld", mm % 1000);
    text += fraction;
    while (text.back() == '0') text.pop_back();
  }
  return text;
}

// Where the mast's front face may stand, as shifts forward (m) of the mast
// as placed.  Aft: the boom end needs deck under it.  The deck parabola aft
// of the widest point, Y - e (x - x_m)^2 in the sail frame, keeps its widest
// point (Y, and x_m at d ahead of the transom) as the mast moves, but its
// curvature e = c/s falls as the distance s of the mast's aft face ahead of
// the transom grows (c = e s does not change).  With the boom end L aft of
// the mast the half-breadth under it is positive while c (L + d - s)^2 < Y s,
// that is for s above the smaller root
//   s_aft = c D^2 / (c D + Y/2 + (Y/2) sqrt(1 + 4 c D / Y)),  D = L + d;
// a deck that does not narrow aft of its widest point (c <= 0) asks only
// for s > 0, so the aft limit always stands ahead of the transom.  Forward:
// the front face at most at the stem, and no farther forward than the
// foremost station `bow` (sail frame), so that the room shown never reaches
// beyond the hull's ends (a stem extrapolated far ahead of a wide bow
// station, as with a reversed x axis, would otherwise set it).
struct MastRoom {
  bool any = false;         // some position puts deck under the boom end
  double aft_shift = 0.0;   // exclusive
  double stem_shift = 0.0;  // inclusive
  const char* forward_end = "the stem";
  bool holds(double shift) const { return any && shift > aft_shift && shift <= stem_shift; }
};

MastRoom mast_room(const UprightHull& hull, double transom, double bow, double boom_end, double mast_front) {
  MastRoom room;
  room.stem_shift = mast_front - hull.x_stem;
  if (bow > hull.x_stem) {
    room.stem_shift = mast_front - bow;
    room.forward_end = "the foremost station";
  }
  const double widest = deck_half_breadth(hull, hull.x_deck_beam);
  const double c = -hull.deck_parabola(1) * transom;
  const double D = boom_end + transom - hull.x_deck_beam;
  double s_aft = 0.0;
  if (c > 0.0) {
    if (!(widest > 0.0 && D > 0.0)) return room;
    const double half = 0.5 * widest;
    s_aft = c * D * D / (c * D + half + half * std::sqrt(1.0 + 4.0 * c * D / widest));
  }
  room.aft_shift = s_aft - transom;
  room.any = room.aft_shift < room.stem_shift;
  return room;
}

// A limit of item 42 in the file's own units and sign: the first millimetre
// (or unit, for units finer than that) inside it, so that the value shown
// is itself accepted.  `inward` is the sign, in the file's x, of the way
// into the room.
std::string item_42_limit(double value, int inward, double scale) {
  const int decimals = std::clamp(static_cast<int>(std::ceil(std::log10(scale / 0.001) - 1e-9)), 0, 9);
  const double step = std::pow(10.0, -decimals);
  const double steps = value / step;
  constexpr double kClear = 1e-6;  // of a step: clear of the rounding in the hull's own figures
  const double shown = (inward > 0 ? std::ceil(steps + kClear) : std::floor(steps - kClear)) * step + 0.0;
  char text[48];
  std::snprintf(text, sizeof text, "%.*f", decimals, shown);
  return text;
}

}  // namespace

void check_propeller_area(const HeeledHull& heeled, const UprightHull& hull, textio::Units& units) {
  if (heeled.PIPA > 0.5 * hull.tc * hull.bwl) {
    textio::write_list(units, textio::kConsoleOutput, "PIPA unrealistically large");
    throw FatalError::fatal_path("PIPA unrealistically large");
  }
}

void set_values_after_upright_hydrostatics(double km, const HullSections& sections, const KeelData& keel,
                                           UprightHull& hull, LoadingCondition& load, BoatState& boat,
                                           BulbData& bulb, textio::Units& units) {
  load.metacentric_height = km - hull.zcg;
  hull.half_bwl = 0.5 * hull.bwl;
  load.crew_moment = load.crew_lever * load.crew_on_rail;
  boat.sinkage_bound = 20.0 * hull.tc;
  hull.cg_lever = hull.z_keel_deep - hull.zcg;
  bulb.bulb_depth = keel.keel_depth + hull.z_keel_deep + 0.5 * bulb.bulb_dim2;
  hull.station_stride = sections.last_station / 10 + 2;

  if (load.metacentric_height < 0.0) {
    textio::write_fixed(units, textio::kConsoleOutput, "(A,F8.3,A)", " Metacentric height GM =", load.metacentric_height,
                        " m: the centre of gravity lies above the metacentre");
    textio::write_list(units, textio::kConsoleOutput, "check ZCG, the height of the centre of gravity, in the case file");
    throw FatalError::fatal_path("negative metacentric height");
  }
}

void check_rig_over_deck(const UprightHull& hull, const HullSections& sections, const RigGeometry& rig,
                         const MastData& mast, const CaseOptions& options, textio::Units& units) {
  // Sail frame: x aft from the mast's aft face; its front face at -DMAST1.
  const double transom = rig.rig_origin_x - sections.station_x(0);
  const double bow = rig.rig_origin_x - sections.station_x(sections.last_station);
  const double boom_end = rig.boom_length;
  const double mast_front = -mast.DMAST1;
  const MastRoom room = mast_room(hull, transom, bow, boom_end, mast_front);

  // Item 42's room: the file's x is the hull's x, negated when XAXIS is
  // false, over SCALE; the way into the room is forward from the aft limit
  // and aft from the stem.
  const int forward = options.XAXIS ? 1 : -1;
  auto in_file = [&](double shift) { return forward * (rig.x_reference + shift) / options.SCALE; };
  std::string range_or_none =
      std::string("cannot put deck under the boom end with the mast aft of ") + room.forward_end;
  if (room.any) {
    const std::string aft = item_42_limit(in_file(room.aft_shift), forward, options.SCALE);
    const std::string stem = item_42_limit(in_file(room.stem_shift), -forward, options.SCALE);
    range_or_none = "must lie between " + (forward > 0 ? aft : stem) + " and " + (forward > 0 ? stem : aft) +
                    " offsets units";
  }

  const std::string file = units.file_name(kCaseFileUnit);
  const long line = case_item_line(42);
  const char* what = "item 42 (x_reference)";
  if (!(transom > 0.0)) {
    refuse_input_value(units, file, line, what, range_or_none,
                       {"puts the mast's aft face " + three_figures(-transom) + " m aft of the transom"});
  }
  if (mast_front < hull.x_stem) {
    refuse_input_value(units, file, line, what, range_or_none,
                       {"puts the mast " + three_figures(hull.x_stem - mast_front) + " m forward of the stem"});
  }
  if (deck_half_breadth(hull, boom_end) > 0.0) return;

  // The boom end: DMAST1 and the foot of the hoisted mainsail, which is E
  // unless the main is reefed (the reefed sail keeps the upper part of the
  // full sail's planform, so its foot is shorter than E).
  const std::string cause = boom_end > transom ? "puts the boom end " + three_figures(boom_end - transom) +
                                                     " m aft of the transom, where the deck has no breadth"
                                               : "puts the boom end " + three_figures(transom - boom_end) +
                                                     " m forward of the transom, outside the deck outline";
  const long dmast1_mm = millimetres(mast.DMAST1);
  const long foot_mm = millimetres(boom_end);
  const bool reefed = rig.main_luff_reefed < rig.main_luff;
  const std::string boom = "boom end " + to_the_millimetre(dmast1_mm + foot_mm) + " m aft of the mast: DMAST1 " +
                           to_the_millimetre(dmast1_mm) + " m (item 33) + " + (reefed ? "foot " : "E ") +
                           to_the_millimetre(foot_mm) + (reefed ? " m" : " m (item 28)");
  std::string reef;
  if (reefed) {
    char hoist[24];
    std::snprintf(hoist, sizeof hoist, "%.6g", 100.0 * rig.main_luff_reefed / rig.main_luff);
    reef = "foot: E " + to_the_millimetre(millimetres(rig.main_foot)) + " m (item 28), reefed by a hoist of " +
           hoist + " % of P (item 27)";
  }
  if (room.holds(0.0)) refuse_input_value(units, file, line, what, cause, {boom, reef});
  refuse_input_value(units, file, line, what, range_or_none, {cause, boom, reef});
}

void set_start_reynolds_and_lcg(const PhysicalConstants& pc, const BoatState& boat, const UprightHull& hull,
                                double lcb, HeeledHull& heeled, PitchBalance& pitch) {
  heeled.re_per_m = boat.V_boat / pc.nu_water;
  pitch.lcg = 0.01 * hull.lcg_shift_pct * hull.hull_length + lcb;
}

void write_evaluation_header(textio::Units& units) {
  textio::write_fixed(units, textio::kConsoleOutput, "(7A10,A7)", "     X1   ", "     X2   ", "     X3   ",
                      "     X4   ", "   Phi  ", " Vboat(kt)", " F-merit", "spikes");
}

}  // namespace brevanto
