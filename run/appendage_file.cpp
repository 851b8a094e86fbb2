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

// Physical ranges of the appendage values as the file gives them (lengths
// before the appendage scale), wide enough for any keel and rudder; a value
// outside is refused as it is read (the section families excepted, which
// have their own messages).
struct Range {
  double lo, hi;
  const char* unit;
};
constexpr Range kLength{0.01, 50.0, "m"};          // depths, spans, chords
constexpr Range kPosition{-50.0, 50.0, "m"};       // centres of gravity, offsets
constexpr Range kAngle{-90.0, 90.0, "degrees"};    // sweeps (60 and more: warning) and cant
constexpr Range kThickness{0.01, 0.5, ""};         // thickness ratios
constexpr Range kAreaFactor{0.1, 2.0, ""};         // section area over chord^2 t/c
constexpr Range kBulbDimension{0.0, 20.0, "m"};
constexpr double kMagnitude = 1e6;

template <class... Values>
void read_in_range(ItemLineReader& in, const std::string& what, const Range& r, Values&... values) {
  in.read_item(what, values...);
  (in.require_range(in.line(), what, values, r.lo, r.hi, r.unit), ...);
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
  read_in_range(in, "keel centre of gravity", kPosition, keel.keel_value1);
  keel.keel_value1 *= scale;
  in.skip_line();
  read_in_range(in, "keel section-area factor", kAreaFactor, keel.keel_value2);
  in.skip_line();
  read_in_range(in, "keel depth", kLength, keel.keel_depth);
  keel.keel_depth *= scale;
  in.skip_line();
  double keel_sweep_deg = 0.0;
  read_in_range(in, "keel sweep", kAngle, keel_sweep_deg);
  in.skip_line();
  for (int k = 1; k <= 8; ++k) {
    const std::string station = "keel station " + std::to_string(k);
    in.read_item(station + " (chord, t/c)", keel.keel_chord(k), keel.keel_tc(k));
    in.require_range(in.line(), station + " chord", keel.keel_chord(k), kLength.lo, kLength.hi, kLength.unit);
    in.require_range(in.line(), station + " t/c", keel.keel_tc(k), kThickness.lo, kThickness.hi, kThickness.unit);
    keel.keel_chord(k) *= scale;
  }
  in.skip_line();
  in.read_item("KSTYPE", keel.KSTYPE);

  // 3. Keel section family.
  if (keel.KSTYPE != 0 && keel.KSTYPE != 63 && keel.KSTYPE != 64) {
    textio::write_list(units, textio::kConsoleOutput, "KSTYPE =", keel.KSTYPE, " for keel not allowed");
    throw FatalError::fatal_path("KSTYPE");
  }

  // 4. Keel section range.
  if (check_foil_section_range(units, keel.KSTYPE, keel.keel_tc(4), keel_sweep_deg) != FoilRangeResult::inside) {
    warn_reduced_accuracy(units, "reduced accuracy for lift and drag of keel");
  }
  keel.keel_sweep = keel_sweep_deg;

  // 5. Bulb and rudder.
  bulb.bulb_present = true;
  // A length of 0 or less means no bulb; a present bulb's length is a length
  // and its cross dimensions are not negative (a negative one would give a
  // negative volume and a negative diameter-to-length ratio, which the bulb
  // drag raises to the power 1.5).  Without a bulb only their magnitude is
  // limited.
  in.skip_line();
  read_in_range(in, "bulb length", Range{-kMagnitude, kLength.hi, "m"}, bulb.bulb_length);
  const long bulb_length_line = in.line();
  if (bulb.bulb_length <= 0.0) bulb.bulb_present = false;
  const Range dimension = bulb.bulb_present ? kBulbDimension : Range{-kMagnitude, kMagnitude, "m"};
  if (bulb.bulb_present) in.require_range(bulb_length_line, "bulb length", bulb.bulb_length, kLength.lo, kLength.hi, kLength.unit);
  in.skip_line();
  read_in_range(in, "bulb first cross dimension", dimension, bulb.bulb_dim1);
  in.skip_line();
  read_in_range(in, "bulb second cross dimension", dimension, bulb.bulb_dim2);
  in.skip_line();
  in.skip_line();
  read_in_range(in, "DYRUD", kPosition, rudder.DYRUD);
  rudder.NRUDER = rudder.DYRUD == 0.0 ? 1 : 2;
  in.skip_line();
  double cant_deg = 0.0;
  read_in_range(in, "rudder cant angle", kAngle, cant_deg);
  in.skip_line();
  read_in_range(in, "rudder span", kLength, rudder.rudder_value3);
  rudder.rudder_value3 *= scale;
  in.skip_line();
  read_in_range(in, "rudder centre of gravity", kPosition, rudder.rudder_value4);
  rudder.rudder_value4 *= scale;
  in.skip_line();
  double rudder_sweep_deg = 0.0;
  read_in_range(in, "rudder sweep", kAngle, rudder_sweep_deg);
  in.skip_line();
  read_in_range(in, "rudder root chord", kLength, rudder.rudder_chord_root);
  rudder.rudder_chord_root *= scale;
  in.skip_line();
  read_in_range(in, "rudder tip chord", kLength, rudder.rudder_chord_tip);
  rudder.rudder_chord_tip *= scale;
  in.skip_line();
  read_in_range(in, "rudder root thickness ratio", kThickness, rudder.rudder_tc_root);
  in.skip_line();
  read_in_range(in, "rudder tip thickness ratio", kThickness, rudder.rudder_tc_tip);
  in.skip_line();
  read_in_range(in, "rudder section-area factor", kAreaFactor, rudder.rudder_section_factor);
  in.skip_line();
  in.read_item("RSTYPE", keel.RSTYPE);

  // 6. Rudder section family.
  if (keel.RSTYPE != 0 && keel.RSTYPE != 63 && keel.RSTYPE != 64) {
    textio::write_list(units, textio::kConsoleOutput, "RSTYPE =", keel.RSTYPE, "for rudder not allowed");
    throw FatalError::fatal_path("RSTYPE");
  }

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
