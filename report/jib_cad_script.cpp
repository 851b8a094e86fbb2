#include "report/jib_cad_script.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include "numerics/brent.hpp"
#include "numerics/least_squares.hpp"
#include "sails/jib_stations.hpp"

namespace brevanto {

namespace {

constexpr double kLeechTolerance = 1e-5;
constexpr double kSkipSpacingFraction = 0.2;      // partial sections start this far below the clew section
constexpr double kNetworkToleranceFactor = 1e-7;  // of LMAST
constexpr int kNoCut = 22;                        // cut index of a section with every row written
constexpr int kMaxPartial = kSailStrips - 1;

SectionProfile jib_section_profile(const RigGeometry& rig, int s) {
  if (rig.jib_profile != 1) return parabolic_section_profile();
  if (s >= 26) return {&kSectionShapeTables.shape_stations, kSectionShapeTables.jib_export_profiles.column(32 - s)};
  return naca_section_profile();
}

Vec3 jib_luff_point(const SailStations& st, int s) { return {st.jib_luff_x[s], 0.0, st.jib_z[s]}; }
Vec3 leech_point(const SailTrimGeometry& t) { return {t.jib_leech_point(1), t.jib_leech_point(2), t.jib_leech_point(3)}; }
Vec3 plane_normal(const SailTrimGeometry& t) {
  return {t.jib_station_plane(1), t.jib_station_plane(2), t.jib_station_plane(3)};
}

// What the phases of one drawing share.
struct JibDrawing {
  const SailSetup& s;
  const SailDrawingState& st;
  CadScript& script;
  int c = 0;                 // clew station
  bool has_upper = false;    // the section of station c - 1 was drawn
  SectionPoints upper{};     // U
  SectionPoints clew{};      // R
  double zr = 0.0;           // luff height of the clew section
  double clew_depth = 0.0;   // kc: camber depth of the clew station
};

// Station plane of station s and the leech point in it (left in the working
// point); the leech height in z.  False when the search fails.
bool find_station_leech(JibDrawing& d, int s, double& z) {
  const RigGeometry& rig = d.s.rig;
  SailTrimGeometry& t = d.st.trim;
  const StripVector3& w = d.st.jib.jib_wind_dir;
  set_jib_station_plane(Vec3{w.x[s], w.y[s], w.z[s]}, rig.forestay_slope, t);
  double xd = 0.0;
  return find_jib_leech_point(rig, d.st.rig, t, d.s.stations.jib_z[s], d.s.stations.jib_luff_x[s], kLeechTolerance,
                              d.s.constants.eps, z, xd) == SearchStatus::ok;
}

double station_depth(const JibDrawing& d, int s) { return d.st.coefs.jib_chord[s] * d.st.camber.jib_strip_camber[s]; }

// Sections of stations 1..c.
void write_station_sections(JibDrawing& d) {
  const RigGeometry& rig = d.s.rig;
  SailTrimGeometry& t = d.st.trim;
  SectionPoints points;
  for (int s = 1; s <= d.c; ++s) {
    double z = 0.0;
    if (!find_station_leech(d, s, z)) continue;
    const Vec3 luff = jib_luff_point(d.s.stations, s);
    if (z <= rig.lp_luff_z) (void)eval_jib_camber_point(rig, t, s, luff.z, luff.x);
    const SectionFrame frame = make_section_frame(luff, leech_point(t), plane_normal(t));
    build_section(frame, station_depth(d, s), jib_section_profile(rig, s), points);
    d.script.curve(all_points(points));
    if (s == d.c - 1) {
      d.upper = points;
      d.has_upper = true;
    }
  }
}

// The foot section of a clew at the lowest station, in station 31's plane.
void write_foot_section(JibDrawing& d) {
  const RigGeometry& rig = d.s.rig;
  const SailTrimGeometry& t = d.st.trim;
  const SectionFrame frame = make_section_frame(Vec3{rig.jib_tack_x, 0.0, rig.jib_tack_z},
                                                Vec3{t.jib_clew_a, t.jib_clew_b, t.jib_foot_term}, plane_normal(t));
  SectionPoints points;
  build_section(frame, station_depth(d, kSailStrips), jib_section_profile(rig, kSailStrips), points);
  d.script.curve(all_points(points));
}

// The clew section above the foot station; false when its height is not found.
bool write_clew_section(JibDrawing& d) {
  const RigGeometry& rig = d.s.rig;
  const SailStations& st = d.s.stations;
  SailTrimGeometry& t = d.st.trim;
  const auto forestay_x = [&](double z) { return (z + rig.boom_above_tack) / rig.forestay_slope + rig.jib_tack_x; };
  const auto distance = [&](double z) {
    double xl = 0.0;
    return eval_jib_leech_distance(rig, d.st.rig, t, z, forestay_x(z), rig.lp_luff_z, xl);
  };
  const int c = d.c;
  double zr = 0.0;
  if (find_jib_section_root(st.jib_z[c], st.jib_z[kSailStrips], kLeechTolerance, d.s.constants.eps, distance, zr) !=
      SearchStatus::ok) {
    return false;
  }
  const int nearer = zr - st.jib_z[c + 1] < st.jib_z[c] - zr ? c + 1 : c;
  const SectionFrame frame = make_section_frame(Vec3{forestay_x(zr), 0.0, zr}, leech_point(t), plane_normal(t));
  d.zr = zr;
  d.clew_depth = station_depth(d, c);
  build_section(frame, d.clew_depth, jib_section_profile(rig, nearer), d.clew);
  d.script.curve(all_points(d.clew));
  return true;
}

// Partial sections below the clew section: their end points on the foot
// (F), luff points and the first cut row.
struct PartialSections {
  int count = 0;
  RangeArray<Vec3, 1, kMaxPartial> foot{};
  RangeArray<Vec3, 1, kMaxPartial> luff{};
  int first_cut = kNoCut;
};

// Station s cut where its uncut chord meets the foot line.
void write_partial_section(JibDrawing& d, int s, PartialSections& ps) {
  const RigGeometry& rig = d.s.rig;
  SailTrimGeometry& t = d.st.trim;
  const Vec3 luff = jib_luff_point(d.s.stations, s);
  const SectionFrame frame = make_section_frame(luff, leech_point(t), plane_normal(t));
  const double cut_t = eval_jib_camber_point(rig, t, s, luff.z, luff.x);
  const SectionProfile profile = jib_section_profile(rig, s);
  const double kc = d.clew_depth;

  d.script.command(cad::kInterpCurve);
  int cut = kNoCut;
  for (int i = 1; i <= 21; ++i) {
    if (profile.s(i) > cut_t) {
      cut = i;
      break;
    }
    d.script.point(section_point(frame, kc, profile.s(i), profile.f(i)));
  }
  // Depth at the cut on the line through the two nearest rows.
  const int a = cut >= 3 ? cut - 2 : cut;
  const int b = a + 1;
  const double fa = kc * profile.f(a);
  const double fb = kc * profile.f(b);
  const double depth = fa + (fb - fa) * (cut_t - profile.s(a)) / (profile.s(b) - profile.s(a));
  const Vec3 end = frame.luff + cut_t * frame.chord + depth * frame.normal;
  d.script.point(end);
  d.script.command(cad::kEnter);

  ++ps.count;
  ps.foot[ps.count] = end;
  ps.luff[ps.count] = luff;
  if (ps.first_cut == kNoCut) ps.first_cut = cut;
}

PartialSections write_partial_sections(JibDrawing& d) {
  const SailStations& st = d.s.stations;
  const double spacing = st.jib_z[30] - st.jib_z[31];
  PartialSections ps;
  for (int s = d.c + 1; s <= kSailStrips; ++s) {
    if (d.zr - st.jib_z[s] < kSkipSpacingFraction * spacing) continue;
    double z = 0.0;
    if (!find_station_leech(d, s, z)) continue;
    write_partial_section(d, s, ps);
  }
  return ps;
}

// Foot polynomial a0 + a1 x + a2 x^2 + a3 x^3 in the x-z plane through the
// clew, the partial sections' end points and the tack.
std::array<double, 5> fit_foot(const JibDrawing& d, const PartialSections& ps) {
  const RigGeometry& rig = d.s.rig;
  const SailTrimGeometry& t = d.st.trim;
  std::array<double, kMaxPartial + 2> x{};
  std::array<double, kMaxPartial + 2> z{};
  const int n = ps.count + 2;
  x[0] = t.jib_clew_a;
  z[0] = t.jib_foot_term;
  for (int k = 1; k <= ps.count; ++k) {
    x[k] = ps.foot[k].x;
    z[k] = ps.foot[k].z;
  }
  x[n - 1] = rig.jib_tack_x;
  z[n - 1] = -rig.boom_above_tack;
  std::array<double, 5> a{};
  fit_polynomial_least_squares(std::min(ps.count + 1, 3), n, x.data(), z.data(), a.data());
  return a;
}

// From the tack through the end points (bottom to top) and the crossings of
// the lines joining U and R row by row, to the clew.
void write_foot_curve(JibDrawing& d, const PartialSections& ps) {
  const RigGeometry& rig = d.s.rig;
  const SailTrimGeometry& t = d.st.trim;
  const std::array<double, 5> a = fit_foot(d, ps);
  d.script.command(cad::kInterpCurve);
  d.script.point(Vec3{rig.jib_tack_x, 0.0, -rig.boom_above_tack});
  for (int k = ps.count; k >= 1; --k) d.script.point(ps.foot[k]);
  for (int k = ps.first_cut + 1; d.has_upper && k <= 20; k += 2) {
    const Vec3& U = d.upper[k];
    const Vec3& R = d.clew[k];
    const double m = (R.z - U.z) / (R.x - U.x);
    double x = 0.0;
    if (find_cubic_root(ps.foot[1].x, t.jib_clew_a, a[3], a[2], a[1], a[0] - U.z + m * U.x, m, kLeechTolerance,
                        d.s.constants.eps, x) != SearchStatus::ok) {
      continue;
    }
    d.script.point(Vec3{x, U.y + (R.y - U.y) * (x - U.x) / (R.x - U.x), U.z + m * (x - U.x)});
  }
  d.script.point(Vec3{t.jib_clew_a, t.jib_clew_b, t.jib_foot_term});
  d.script.command(cad::kEnter);
}

void write_network_surface(JibDrawing& d) {
  CadScript& script = d.script;
  script.commands({cad::kNoEcho, cad::kSelectAll});
  script.curve(all_points(d.clew));
  const PartialSections ps = write_partial_sections(d);
  if (ps.count == 0) {
    script.commands({cad::kEcho, cad::kRedrawOn, cad::kSelectNone});
    return;
  }
  write_foot_curve(d, ps);

  const Vec3 tack{d.s.rig.jib_tack_x, 0.0, -d.s.rig.boom_above_tack};
  script.command(cad::kInterpCurve);
  script.point(d.clew[1]);
  for (int k = 1; k <= ps.count; ++k) script.point(ps.luff[k]);
  script.point(tack);
  script.command(cad::kEnter);

  const double tolerance = kNetworkToleranceFactor * d.s.rig.LMAST;
  script.commands({cad::kInvert, cad::kNetworkSurface, cad::kPickA, cad::kPickB, cad::kPickC, cad::kPickD});
  script.option(cad::kEdgeTolerance, tolerance);
  script.option(cad::kInteriorTolerance, tolerance);
  script.commands({cad::kEnter, cad::kEcho, cad::kRedrawOn, cad::kSelectNone});
}

}  // namespace

void write_jib_script(textio::Units& units, const textio::FixedText<3>& case_id,
                      const textio::FixedText<70>& case_title, const SailSetup& setup, const SailDrawingState& state) {
  CadScript script(units, kJibScriptUnit, "JIB_", case_id);
  script.header("Headsail", case_title, false);
  JibDrawing d{setup, state, script};
  d.c = state.rig.jib_clew_station;
  write_station_sections(d);
  bool clew_section_above_foot = false;
  if (d.c == kSailStrips) {
    write_foot_section(d);
  } else {
    clew_section_above_foot = write_clew_section(d);
  }
  script.commands({cad::kZoom, cad::kExtents, cad::kSelectNone, cad::kEcho, cad::kSelectAll, cad::kLoft, cad::kEnter});
  if (clew_section_above_foot) {
    write_network_surface(d);
  } else {
    script.commands({cad::kRedrawOn, cad::kSelectNone});
  }
}

}  // namespace brevanto
