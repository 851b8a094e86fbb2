/*
 * Writes command-script records to a text unit and computes the points of a sail section. The
 * constructor opens the unit, and the record methods write to it in call order until it is closed.
 * For a section, make_section_frame comes first, and build_section then fills the points from that
 * frame.
 */
#include "report/cad_script_common.hpp"

#include <string>

#include "textio/fixed_field.hpp"

namespace brevanto {

namespace {
constexpr std::string_view kPointLayout = "(SP,E16.10,A1,SP,E16.10,A1,SP,E16.10)";
constexpr std::string_view kValueLayout = "(SP,E16.10)";
// F9.7 leaves one place before the decimal point, so a value of 10 or more does not fit.
constexpr std::string_view kOptionLayout = "(A2,F9.7)";
constexpr std::string_view kTitleLayout = "(A1,A70)";
}  // namespace

CadScript::CadScript(textio::Units& units, int unit, std::string_view prefix, const textio::FixedText<3>& case_id)
    : units_(units), unit_(unit) {
  units_.open_output(unit_, "BRV\\" + std::string(prefix) + std::string(case_id.view()) + ".TXT");
}

CadScript::~CadScript() { close(); }

void CadScript::close() {
  // The flag makes a second call do nothing, so the destructor does not close the unit again after
  // an explicit close().
  if (open_) units_.close(unit_);
  open_ = false;
}

void CadScript::command(const ScriptCommand& c) {
  textio::write_fixed(units_, unit_, "(A" + std::to_string(c.width) + ")", c.literal);
}

void CadScript::commands(std::initializer_list<ScriptCommand> list) {
  for (const ScriptCommand& c : list) command(c);
}

void CadScript::point(const Vec3& p) { textio::write_fixed(units_, unit_, kPointLayout, p.x, ",", p.y, ",", p.z); }

void CadScript::value(double v) { textio::write_fixed(units_, unit_, kValueLayout, v); }

void CadScript::option(const ScriptCommand& c, double v) {
  textio::write_fixed(units_, unit_, kOptionLayout, c.literal, v);
}

void CadScript::header(std::string_view sail, const textio::FixedText<70>& title, bool product_first) {
  std::string product = ";";
  product.append(sail).append(" created with Brevanto, see ").append(kProductHomeAddress);
  command(cad::kBang);
  if (product_first) units_.write_record(unit_, product);
  textio::write_fixed(units_, unit_, kTitleLayout, ";", title);
  if (!product_first) units_.write_record(unit_, product);
  command(cad::kComment);
  command(cad::kNoEcho);
  command(cad::kRedrawOff);
}

void CadScript::curve(std::span<const Vec3> points) {
  command(cad::kInterpCurve);
  for (const Vec3& p : points) point(p);
  command(cad::kEnter);
}

void CadScript::line(const Vec3& a, const Vec3& b) {
  command(cad::kLines);
  point(a);
  point(b);
  command(cad::kEnter);
}

SectionFrame make_section_frame(const Vec3& luff, const Vec3& end, const Vec3& plane_normal) {
  SectionFrame f;
  f.luff = luff;
  f.chord = end - luff;
  // The operand order sets the camber side: (0,0,7) x (2,0,0) = (0,14,0), scaled to +y. The two
  // vectors must be neither zero nor parallel, or there is no direction to scale.
  const Vec3 n = cross(plane_normal, f.chord);
  f.normal = (1.0 / norm(n)) * n;
  return f;
}

void build_section(const SectionFrame& frame, double depth, const SectionProfile& profile, SectionPoints& points) {
  // The chord keeps its full length, so s is a fraction of it: luff x = 1, chord 2 and s = 0.5
  // give x = 2.
  for (int i = 1; i <= 21; ++i) points[i] = section_point(frame, depth, profile.s(i), profile.f(i));
}

}  // namespace brevanto
