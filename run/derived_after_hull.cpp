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

// A length in three figures, as the refusals give distances.
std::string three_figures(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.3g", value);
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
    refuse_input_value(units, file, case_item_line(42), what,
                       "puts the mast's aft face " + three_figures(-transom) + " m aft of the transom");
  }
  if (!(deck_half_breadth(hull, boom_end) > 0.0)) {
    const std::string where = boom_end > transom ? three_figures(boom_end - transom) + " m aft of the transom"
                              : boom_end < stem  ? three_figures(stem - boom_end) + " m forward of the stem"
                                                 : std::string("over the deck");
    refuse_input_value(units, file, case_item_line(42), what,
                       "puts the boom end " + where + ", where the deck has no breadth",
                       "boom end: DMAST1 (item 33) + hoisted foot (E, item 28) = " +
                           three_figures(mast.DMAST1 + boom_end) + " m aft of the mast");
  }
  const double mast_front = -mast.DMAST1;
  if (mast_front < stem) {
    refuse_input_value(units, file, case_item_line(42), what,
                       "puts the mast " + three_figures(stem - mast_front) + " m forward of the stem");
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
