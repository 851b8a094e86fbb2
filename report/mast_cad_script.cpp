/*
 * Draws the mast, rigging lines, deck outline and headsail sheet in one script, as surroundings
 * for the sails. The set-up supplies all of it except the two ends of the sheet, which come from
 * the evaluated state. The mast has to come first, because its extrusion acts on everything
 * selected at that moment.
 */
#include "report/mast_cad_script.hpp"

#include "sails/deck_outline_search.hpp"

namespace brevanto {

namespace {

constexpr int kDeckIntervals = 20;

void write_mast(const SailSetup& s, CadScript& script) {
  const double bt = s.rig.boom_above_tack;
  const double d = s.mast.DMAST1;
  script.commands({cad::kEllipse, cad::kDiameter});
  script.point(Vec3{0.0, 0.0, -bt});
  script.point(Vec3{-d, 0.0, -bt});
  script.point(Vec3{-0.5 * d, 0.25 * d, -bt});
  script.command(cad::kEnter);
  // Selects by "all", not by name: curves written before this point would be extruded along with
  // the ellipse.
  script.commands({cad::kSelectAll, cad::kExtrudeCurve});
  script.value(s.rig.LMAST);
  script.command(cad::kEnter);
}

void write_rigging(const SailSetup& s, CadScript& script) {
  const MastData& m = s.mast;
  // Without spreaders there is no tip for the lines to meet, so the shroud lines are dropped too.
  if (m.spreader_station <= 0) return;
  const double bt = s.rig.boom_above_tack;
  const Vec3 tip{0.5 * (m.spreader_clear_x + m.spreader_tip_x), m.spreader_tip_y, m.spreader_height};
  const ShroudLine& sh = s.shroud;
  // shroud_enable is both the switch and the y of the shroud's deck end, so changing its value
  // also moves that end.
  if (sh.shroud_enable > 0.0) {
    const Vec3 upper{sh.shroud_upper_x, sh.shroud_upper_y, sh.shroud_base_height};
    script.line(Vec3{sh.shroud_lower_x, sh.shroud_enable, -bt}, upper);
    script.line(upper, tip);
  }
  const double d = m.spreader_diameter;
  script.line(tip, Vec3{-0.5 * d, 0.25 * d, s.rig.SAILI - bt});
}

void write_deck(const SailSetup& s, CadScript& script) {
  const UprightHull& h = s.hull;
  const double bt = s.rig.boom_above_tack;
  RangeArray<Vec3, 0, kDeckIntervals> lee;
  RangeArray<Vec3, 0, kDeckIntervals> windward;
  for (int j = 0; j <= kDeckIntervals; ++j) {
    // Twenty intervals give 21 points, both ends included: with x_stem = -3 and hull_length = 10,
    // j = 5 lies at -0.5.
    const double x = h.x_stem + j * h.hull_length / kDeckIntervals;
    const double y = deck_half_breadth(h, x);
    lee[j] = Vec3{x, y, -bt};
    windward[j] = Vec3{x, -y, -bt};
  }
  script.curve({lee.data(), lee.count});
  script.line(lee[kDeckIntervals], windward[kDeckIntervals]);
  script.curve({windward.data(), windward.count});
}

}  // namespace

void write_mast_script(textio::Units& units, const textio::FixedText<3>& case_id,
                       const textio::FixedText<70>& case_title, const SailSetup& setup, const SailDrawingState& state) {
  CadScript script(units, kMastScriptUnit, "MAST_", case_id);
  script.header("Mast", case_title, false);
  write_mast(setup, script);
  write_rigging(setup, script);
  write_deck(setup, script);
  const SailTrimGeometry& t = state.trim;
  script.line(Vec3{state.rig.jib_car_x, state.rig.jib_car_y, -setup.rig.boom_above_tack},
              Vec3{t.jib_clew_a, t.jib_clew_b, t.jib_foot_term});
  script.commands({cad::kZoom, cad::kExtents, cad::kEcho, cad::kRedrawOn, cad::kSelectNone});
}

}  // namespace brevanto
