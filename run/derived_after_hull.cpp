#include "run/derived_after_hull.hpp"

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

// The case file's line of item 42, the mast position (item k stands on
// line 2k + 2).
constexpr long kMastPositionLine = 2 * 42 + 2;

std::string metres(const char* format, double value) {
  char text[120];
  std::snprintf(text, sizeof text, format, value);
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
                         const MastData& mast, textio::Units& units) {
  // Sail frame: x aft from the mast's aft face.
  const double transom = rig.rig_origin_x - sections.station_x(0);
  const double stem = hull.x_stem;
  const double boom_end = rig.boom_length;
  const std::string file = units.file_name(kCaseFileUnit);
  const char* what = "item 42 (x_reference)";

  if (!(transom > 0.0)) {
    refuse_input_value(units, file, kMastPositionLine, what,
                       metres("puts the mast's aft face %.3g m aft of the transom", -transom));
  }
  if (!(deck_half_breadth(hull, boom_end) > 0.0)) {
    const std::string where = boom_end > transom ? metres("%.3g m aft of the transom", boom_end - transom)
                              : boom_end < stem  ? metres("%.3g m forward of the stem", stem - boom_end)
                                                 : std::string("over the deck");
    refuse_input_value(units, file, kMastPositionLine, what,
                       "puts the boom end " + where + ", where the deck has no breadth",
                       metres("boom end: DMAST1 (item 33) + hoisted foot (E, item 28) = %.3g m aft of the mast",
                              mast.DMAST1 + boom_end));
  }
  const double mast_front = -mast.DMAST1;
  if (mast_front < stem) {
    refuse_input_value(units, file, kMastPositionLine, what,
                       metres("puts the mast %.3g m forward of the stem", stem - mast_front));
  }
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
