#include "run/appendage_file.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "run/foil_range_check.hpp"
#include "run/item_lines.hpp"
#include "textio/fatal_error.hpp"
#include "textio/free_form.hpp"
#include "textio/plain_name.hpp"

namespace brevanto {

namespace {

inline constexpr int kUnit = 3;

[[noreturn]] void fail(textio::Units& units, std::string_view text) {
  textio::write_list(units, textio::kConsoleOutput, text);
  throw FatalError::fatal_path(std::string(text));
}

void warn_reduced_accuracy(textio::Units& units, const char* text) {
  textio::write_list(units, textio::kConsoleOutput, text);
  textio::write_list(units, kFoilWarningUnit, text);
}

void require_positive(const ItemLineReader& in, long line, const std::string& what, double value) {
  if (!(value > 0.0)) in.refuse(line, what, "must be greater than 0");
}

}  // namespace

void read_appendage_file(textio::Units& units, const textio::FixedText<12>& name, double appendage_scale,
                         const PhysicalConstants& pc, AppendageBlocks& b) {
  KeelData& keel = b.keel;
  RudderData& rudder = b.rudder;
  BulbData& bulb = b.bulb;
  const double scale = appendage_scale;

  // 1. The file; an empty or missing one is refused.
  textio::require_plain_name(units, name.view(), "appendage file name");
  const std::string file = "APPEND\\" + std::string(name.trimmed());
  units.open_input(kUnit, file);
  if (textio::read_list_or_eof(units, kUnit) == textio::ReadStatus::end_of_file) {
    fail(units, "Input file for appendages does not exist");
  }
  ItemLineReader in(units, kUnit, file);

  // 2. Keel.
  in.skip_line();
  in.read_item("keel centre of gravity", keel.keel_value1);
  keel.keel_value1 *= scale;
  in.skip_line();
  in.read_item("keel section-area factor", keel.keel_value2);
  const long keel_factor_line = in.line();
  in.skip_line();
  in.read_item("keel depth", keel.keel_depth);
  keel.keel_depth *= scale;
  const long keel_depth_line = in.line();
  in.skip_line();
  double keel_sweep_deg = 0.0;
  in.read_item("keel sweep", keel_sweep_deg);
  in.skip_line();
  long chord_line[9] = {};
  for (int k = 1; k <= 8; ++k) {
    in.read_item("keel station " + std::to_string(k) + " (chord, t/c)", keel.keel_chord(k),
                 keel.keel_tc(k));
    keel.keel_chord(k) *= scale;
    chord_line[k] = in.line();
  }
  in.skip_line();
  in.read_item("KSTYPE", keel.KSTYPE);

  // 3. Keel section family.
  if (keel.KSTYPE != 0 && keel.KSTYPE != 63 && keel.KSTYPE != 64) {
    textio::write_list(units, textio::kConsoleOutput, "KSTYPE =", keel.KSTYPE, " for keel not allowed");
    throw FatalError::fatal_path("KSTYPE");
  }
  // Keel sizes that the keel model divides by or takes roots of.
  require_positive(in, keel_factor_line, "keel section-area factor", keel.keel_value2);
  require_positive(in, keel_depth_line, "keel depth", keel.keel_depth);
  for (int k = 1; k <= 8; ++k) {
    require_positive(in, chord_line[k], "keel station " + std::to_string(k) + " chord", keel.keel_chord(k));
  }

  // 4. Keel section range.
  if (check_foil_section_range(units, keel.KSTYPE, keel.keel_tc(4), keel_sweep_deg) != FoilRangeResult::inside) {
    warn_reduced_accuracy(units, "reduced accuracy for lift and drag of keel");
  }
  keel.keel_sweep = keel_sweep_deg;

  // 5. Bulb and rudder.
  bulb.bulb_present = true;
  in.skip_line();
  in.read_item("bulb length", bulb.bulb_length);
  in.skip_line();
  in.read_item("bulb first cross dimension", bulb.bulb_dim1);
  const long bulb_dim1_line = in.line();
  in.skip_line();
  in.read_item("bulb second cross dimension", bulb.bulb_dim2);
  if (bulb.bulb_length <= 0.0) bulb.bulb_present = false;
  // A bulb of negative thickness would give a negative volume and a negative
  // diameter-to-length ratio, which the bulb drag raises to the power 1.5.
  if (bulb.bulb_present) {
    if (bulb.bulb_dim1 < 0.0) in.refuse(bulb_dim1_line, "bulb first cross dimension", "must not be negative");
    if (bulb.bulb_dim2 < 0.0) in.refuse(in.line(), "bulb second cross dimension", "must not be negative");
  }
  in.skip_line();
  in.skip_line();
  in.read_item("DYRUD", rudder.DYRUD);
  rudder.NRUDER = rudder.DYRUD == 0.0 ? 1 : 2;
  in.skip_line();
  double cant_deg = 0.0;
  in.read_item("rudder cant angle", cant_deg);
  in.skip_line();
  in.read_item("rudder span", rudder.rudder_value3);
  rudder.rudder_value3 *= scale;
  const long span_line = in.line();
  in.skip_line();
  in.read_item("rudder centre of gravity", rudder.rudder_value4);
  rudder.rudder_value4 *= scale;
  in.skip_line();
  double rudder_sweep_deg = 0.0;
  in.read_item("rudder sweep", rudder_sweep_deg);
  in.skip_line();
  in.read_item("rudder root chord", rudder.rudder_chord_root);
  rudder.rudder_chord_root *= scale;
  const long root_line = in.line();
  in.skip_line();
  in.read_item("rudder tip chord", rudder.rudder_chord_tip);
  rudder.rudder_chord_tip *= scale;
  const long tip_line = in.line();
  in.skip_line();
  in.read_item("rudder root thickness ratio", rudder.rudder_tc_root);
  in.skip_line();
  in.read_item("rudder tip thickness ratio", rudder.rudder_tc_tip);
  in.skip_line();
  in.read_item("rudder section-area factor", rudder.rudder_section_factor);
  const long rudder_factor_line = in.line();
  in.skip_line();
  in.read_item("RSTYPE", keel.RSTYPE);

  // 6. Rudder section family.
  if (keel.RSTYPE != 0 && keel.RSTYPE != 63 && keel.RSTYPE != 64) {
    textio::write_list(units, textio::kConsoleOutput, "RSTYPE =", keel.RSTYPE, "for rudder not allowed");
    throw FatalError::fatal_path("RSTYPE");
  }
  require_positive(in, span_line, "rudder span", rudder.rudder_value3);
  require_positive(in, root_line, "rudder root chord", rudder.rudder_chord_root);
  require_positive(in, tip_line, "rudder tip chord", rudder.rudder_chord_tip);
  require_positive(in, rudder_factor_line, "rudder section-area factor", rudder.rudder_section_factor);

  // 7. Rudder section range.
  if (check_foil_section_range(units, keel.RSTYPE, rudder.rudder_tc_root, rudder_sweep_deg) !=
      FoilRangeResult::inside) {
    warn_reduced_accuracy(units, "reduced accuracy for lift and drag of rudder");
  }

  // 8. Sweeps in radians, mean rudder thickness.
  keel.keel_sweep = keel.keel_sweep / 180.0 * pc.pi;
  const double s = rudder_sweep_deg / 180.0 * pc.pi;
  rudder.rudder_sin_sweep = std::sin(s);
  rudder.rudder_cos_sweep = std::cos(s);
  rudder.rudder_tan_sweep = std::sin(s) / std::cos(s);
  rudder.rudder_tc_mean = (rudder.rudder_tc_root + rudder.rudder_tc_tip) / 2.0;

  // 9. Cant of twin rudders.
  rudder.rudder_cant = cant_deg * pc.deg_to_rad;
  rudder.rudder_sin_cant = std::sin(rudder.rudder_cant);
  rudder.rudder_cos_cant = std::cos(rudder.rudder_cant);
  rudder.rudder_tan_cant = rudder.rudder_sin_cant / rudder.rudder_cos_cant;

  // 10. Bulb of length L with the smaller cross dimension d and the other
  // d + delta.
  if (bulb.bulb_present) {
    const double d = std::min(bulb.bulb_dim1, bulb.bulb_dim2);
    const double delta = std::max(bulb.bulb_dim1, bulb.bulb_dim2) - d;
    const double L = bulb.bulb_length;
    bulb.bulb_volume = L * d * (0.6851 * delta + 0.25 * 0.55079 * pc.pi * d);
    bulb.bulb_wetted_area = 0.5 * std::sqrt(L * L + d * d) * (2.0247 * delta + 1.37185 * pc.pi * d);
    bulb.bulb_d_over_l = d / L;
  } else {
    bulb.bulb_dim1 = 0.0;
    bulb.bulb_dim2 = 0.0;
    bulb.bulb_volume = 0.0;
    bulb.bulb_wetted_area = 0.0;
  }
}

}  // namespace brevanto
