/*
 * Draws the mainsail as one curve per station, adds a foot curve and the boom line, then sends the
 * commands that loft what is selected. Each station's plane and leech point go into the shared
 * trim geometry and are read back from there, so a station must be solved and drawn before the
 * next is started. The last pass of the station loop leaves its leech point, normal and height for
 * the foot curve, which therefore has to be written after the sections.
 */
#include "report/main_cad_script.hpp"

#include <algorithm>
#include <cmath>

#include "sails/main_stations.hpp"

namespace brevanto {

namespace {

constexpr double kLeechTolerance = 1e-5;
constexpr double kFootCamberShare = 0.75;

// The lowest section, which the foot curve follows.
struct FootSection {
  Vec3 leech;
  Vec3 normal;
  double z = 0.0;
};

// Station plane and leech point of station i; the head leech when the
// search fails.
Vec3 main_leech_point(const SailSetup& s, const SailDrawingState& st, int i) {
  const RigGeometry& rig = s.rig;
  // A mutable reference out of a const state: the plane and the search result are stored in the
  // evaluation's own trim geometry.
  SailTrimGeometry& t = st.trim;
  const StripVector3& w = st.main.main_wind_dir;
  set_main_station_plane(Vec3{w.x[i], w.y[i], w.z[i]}, t);
  const double z = s.stations.main_z[i];
  const double Lm = rig.main_luff_reefed;
  // Keeps the bracket on the luff. With Lm = 15, a station at z = 0.01 would start at -0.005 and
  // is raised to 0.
  const double za = std::max(z - 0.001 * Lm, 0.0);
  const double zb = std::min(z + rig.boom_length * st.attitude.tan_heel, Lm);
  if (find_main_leech_point(rig, t, z, za, zb, kLeechTolerance, s.constants.eps) != SearchStatus::ok) {
    const double hw = rig.main_head_width;
    return {hw * std::cos(t.main_head_angle), hw * std::sin(t.main_head_angle), Lm};
  }
  return {t.main_leech_point(1), t.main_leech_point(2), t.main_leech_point(3)};
}

FootSection write_sections(const SailSetup& s, const SailDrawingState& st, CadScript& script) {
  const SectionProfile profile = naca_section_profile();
  FootSection foot;
  SectionPoints points;
  for (int i = 1; i <= kSailStrips; ++i) {
    const double z = s.stations.main_z[i];
    const Vec3 leech = main_leech_point(s, st, i);
    // Valid for station i because main_leech_point has just set it; earlier it still held the
    // previous station's plane.
    const auto& p = st.trim.main_station_plane;
    const SectionFrame frame = make_section_frame(Vec3{0.0, 0.0, z}, leech, Vec3{p(1), p(2), p(3)});
    build_section(frame, -st.coefs.main_chord[i] * st.camber.main_strip_camber[i], profile, points);
    script.curve(all_points(points));
    foot = FootSection{leech, frame.normal, z};
  }
  return foot;
}

void write_foot_and_boom(const SailSetup& s, const SailDrawingState& st, const FootSection& f, CadScript& script) {
  const double E = s.rig.boom_length;
  const double theta0 = st.trim.main_twist_law(3);
  const Vec3 boom_end{E * std::cos(theta0), E * std::sin(theta0), 0.0};
  // Negative like the section depths, so the foot bows to the same side as the section above it.
  const double kf = -kFootCamberShare * st.coefs.main_chord[kSailStrips] * st.camber.main_strip_camber[kSailStrips];
  const double dz = f.leech.z - f.z;
  const SectionProfile profile = naca_section_profile();
  SectionPoints points;
  for (int i = 1; i <= 21; ++i) {
    const double si = profile.s(i);
    // The boom lies at height 0, so halving gives the middle: with f.z = 0.2 and dz = 0.2, si =
    // 0.5 gives a height of 0.15.
    const Vec3 mid{0.5 * si * (f.leech.x + boom_end.x), 0.5 * si * (f.leech.y + boom_end.y), 0.5 * (f.z + si * dz)};
    points[i] = mid + (kf * profile.f(i)) * f.normal;
  }
  script.curve(all_points(points));
  script.line(Vec3{0.0, 0.0, 0.0}, boom_end);
}

}  // namespace

void write_main_script(textio::Units& units, const textio::FixedText<3>& case_id,
                       const textio::FixedText<70>& case_title, const SailSetup& setup, const SailDrawingState& state) {
  CadScript script(units, kMainScriptUnit, "MAIN_", case_id);
  script.header("Mainsail", case_title, true);
  const FootSection foot = write_sections(setup, state, script);
  write_foot_and_boom(setup, state, foot, script);
  script.commands({cad::kZoom, cad::kExtents, cad::kSelectNone, cad::kEcho, cad::kSelectAll, cad::kLoft, cad::kEnter,
                   cad::kRedrawOn, cad::kSelectNone});
}

}  // namespace brevanto
