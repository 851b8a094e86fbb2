// What the three CAD command-script writers (mainsail, mast, headsail)
// share: the file and record conventions of the scripts, the blocks they
// read, and the construction of a sail section.
//
// A script is a text file of the modeller's command words, options and point
// coordinates, one per record, in the order they would be typed at its
// command line.  Nothing in a run calls the writers; they draw the sails of
// the last completed trim evaluation.
//
// CadScript: opens BRV\<prefix><case id>.TXT on its unit (### as typed, an
// existing file replaced; no BRV folder ends the run through the text layer)
// and writes records exactly as long as their fields, blanks included:
//  - command(c): the literal right-justified in its field (only "_Zoom" is
//    shorter than its field of 6, so that record is " _Zoom"); commands(list)
//    one record each;
//  - point(p): (SP,E16.10,A1,SP,E16.10,A1,SP,E16.10), 50 characters, as
//    +.1500000000E+01,-.2500000000E+00,+.1050000000E+02;
//  - value(v): the first field of a point alone (16 characters);
//  - option(c, v): a two-character option and the value in F9.7;
//  - header(sail, title, product_first): "!", the product comment
//    ";<sail> created with Brevanto, see " and kProductHomeAddress, and the
//    title comment ";" + title in 70 columns (in that order when
//    product_first, else the title first), then ";", "_noEcho",
//    "_SetRedrawOff";
//  - curve(points): "_InterpCrv", the points, "_Enter";
//  - line(a, b): "_Lines", a, b, "_Enter".
// The file is closed by close() or when the CadScript goes.
//
// Section construction: with the luff point L, the end point E, the normal
// p of the station plane (any length), a camber depth k (m) and a profile of
// chordwise stations s_i with camber values f_i: the chord c = E - L, the
// unit normal n = p x c / |p x c|, and point i = L + s_i c + k f_i n,
// i = 1..21 (rows 1 and 21 are L and E).  The mainsail's camber lies on the
// -n side (a negative depth), the headsail's on the +n side; both are to
// leeward.
//
// Coordinates are the sail frame's, in metres: x aft from the aft face of
// the mast, y to leeward, z up from the boom; the deck at the tack lies at
// z = -boom_above_tack.
#pragma once

#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

#include "numerics/index_array.hpp"
#include "sails/sail_geometry_blocks.hpp"
#include "state/section_shape_tables.hpp"
#include "sails/station_kernels.hpp"
#include "state/boat_attitude.hpp"
#include "textio/fixed_text.hpp"
#include "textio/units.hpp"

namespace brevanto {

// The project's home address, named after the program in every script.
inline constexpr std::string_view kProductHomeAddress = "https://brevanto.org";

inline constexpr int kMainScriptUnit = 21;
inline constexpr int kMastScriptUnit = 22;
inline constexpr int kJibScriptUnit = 23;

// A command word (or option) of the modeller and the width of its field.
struct ScriptCommand {
  std::string_view literal;
  int width;
};

namespace cad {
inline constexpr ScriptCommand kBang{"!", 1};
inline constexpr ScriptCommand kComment{";", 1};
inline constexpr ScriptCommand kNoEcho{"_noEcho", 7};
inline constexpr ScriptCommand kRedrawOff{"_SetRedrawOff", 13};
inline constexpr ScriptCommand kInterpCurve{"_InterpCrv", 10};
inline constexpr ScriptCommand kEnter{"_Enter", 6};
inline constexpr ScriptCommand kZoom{"_Zoom", 6};
inline constexpr ScriptCommand kExtents{"_Extents  ", 10};
inline constexpr ScriptCommand kSelectNone{"_SelNone  ", 10};
inline constexpr ScriptCommand kEcho{"_Echo ", 6};
inline constexpr ScriptCommand kSelectAll{"_SelAll", 7};
inline constexpr ScriptCommand kLoft{"_Loft ", 6};
inline constexpr ScriptCommand kRedrawOn{"_SetRedrawOn ", 13};
inline constexpr ScriptCommand kLines{"_Lines", 6};
inline constexpr ScriptCommand kEllipse{"_Ellipse  ", 10};
inline constexpr ScriptCommand kDiameter{"_Diameter ", 10};
inline constexpr ScriptCommand kExtrudeCurve{"_ExtrudeCrv  ", 13};
inline constexpr ScriptCommand kInvert{"_Invert", 7};
inline constexpr ScriptCommand kNetworkSurface{"_-NetworkSrf ", 13};
inline constexpr ScriptCommand kPickA{"A=P", 3};
inline constexpr ScriptCommand kPickB{"B=P", 3};
inline constexpr ScriptCommand kPickC{"C=P", 3};
inline constexpr ScriptCommand kPickD{"D=P", 3};
inline constexpr ScriptCommand kEdgeTolerance{"E=", 2};
inline constexpr ScriptCommand kInteriorTolerance{"I=", 2};
}  // namespace cad

// What the drawings read of a completed trim evaluation, and the working
// point of the leech searches (station plane and leech point of
// SailTrimGeometry), which the sail drawings overwrite as the station
// builders do.
struct SailDrawingState {
  const BoatAttitude& attitude;
  const RigTrimState& rig;
  const MainStripState& main;
  const JibStripState& jib;
  const SailStripCoefs& coefs;
  const SailStripCamber& camber;
  SailTrimGeometry& trim;
};

inline SailDrawingState sail_drawing_state_of(WorkingData& w) {
  return SailDrawingState{w.attitude, w.rig, w.main_strips, w.jib_strips, w.strip_coefs, w.strip_camber, w.sail_trim};
}

class CadScript {
 public:
  CadScript(textio::Units& units, int unit, std::string_view prefix, const textio::FixedText<3>& case_id);
  ~CadScript();
  CadScript(const CadScript&) = delete;
  CadScript& operator=(const CadScript&) = delete;

  void command(const ScriptCommand& c);
  void commands(std::initializer_list<ScriptCommand> list);
  void point(const Vec3& p);
  void value(double v);
  void option(const ScriptCommand& c, double v);
  void header(std::string_view sail, const textio::FixedText<70>& title, bool product_first);
  void curve(std::span<const Vec3> points);
  void line(const Vec3& a, const Vec3& b);
  void close();

 private:
  textio::Units& units_;
  int unit_;
  bool open_ = true;
};

// A section's chordwise stations s_1..s_21 and camber line f_1..f_21.
struct SectionProfile {
  const RangeArray<double, 1, 21>* stations;
  const double* camber;  // 21 values, row 1 first
  double s(int i) const { return (*stations)[i]; }
  double f(int i) const {
    BREVANTO_INDEX_CHECK(i, 1, 21);
    return camber[i - 1];
  }
};

inline SectionProfile naca_section_profile() {
  return {&kSectionShapeTables.shape_stations, kSectionShapeTables.camber_profile.data()};
}
inline SectionProfile parabolic_section_profile() {
  return {&kSectionShapeTables.shape_stations_p, kSectionShapeTables.camber_parabola.data()};
}

using SectionPoints = RangeArray<Vec3, 1, 21>;

// Luff point, chord vector and unit normal of a section.
struct SectionFrame {
  Vec3 luff;
  Vec3 chord;
  Vec3 normal;
};

SectionFrame make_section_frame(const Vec3& luff, const Vec3& end, const Vec3& plane_normal);

inline Vec3 section_point(const SectionFrame& f, double depth, double s, double camber) {
  return f.luff + s * f.chord + (depth * camber) * f.normal;
}

void build_section(const SectionFrame& frame, double depth, const SectionProfile& profile, SectionPoints& points);

inline std::span<const Vec3> all_points(const SectionPoints& p) { return {p.data(), SectionPoints::count}; }

}  // namespace brevanto
