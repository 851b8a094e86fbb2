// Helpers of the hull tests: a scratch working folder, a unit table whose
// console is captured, every block the hull processing touches, the example
// yacht's case values, and an analytic hull written as an offsets file.
#pragma once

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "hull/hull_setup.hpp"
#include "testing/example_case.hpp"
#include "testing/temp_folder.hpp"
#include "textio/units.hpp"

namespace brevanto::hull_test {

namespace fs = std::filesystem;

// A fresh working folder with an OFFSETS subfolder, removed at the end.
struct ScratchFolder : brevanto::testing::TempFolder {
  ScratchFolder() { fs::create_directories(path() / "OFFSETS"); }
};

// Console input empty, console output captured.
struct Session {
  std::istringstream in;
  std::ostringstream out;
  textio::Units units;
  explicit Session(const fs::path& folder) : units(in, out, folder) {}
  std::string console() const { return out.str(); }
};

struct HullBlocks {
  HullOffsets offsets;
  HullSections sections;
  UprightHull upright;
  RigGeometry rig;
  KeelData keel;
  RudderData rudder;
  CaseOptions options;
  BulbData bulb;
  MastData mast;
  KeelStripGrid strips;
  PhysicalConstants constants;

  HullSetup setup() {
    return HullSetup{offsets, sections, upright, rig, keel, rudder, options, bulb, mast, strips, constants};
  }
};

// Blocks with the keel strip weights (cos(k pi/16), the root strip half) and
// a neutral case: offsets in metres, axes as given, no appendage volume.
inline std::unique_ptr<HullBlocks> make_blocks() {
  auto b = std::make_unique<HullBlocks>();
  for (int i = 1; i <= 8; ++i) {
    b->strips.strip_weight[i] = i == 1 ? 0.5 : std::cos((i - 1) * b->constants.pi / 16.0);
  }
  b->options.SCALE = 1.0;
  b->options.FORMAT = 3;
  b->options.XAXIS = true;
  b->options.ZAXIS = true;
  b->rudder.NRUDER = 1;
  b->rudder.rudder_chord_root = 0.3;
  b->rudder.rudder_chord_tip = 0.2;
  b->rudder.rudder_value3 = 0.6;
  b->keel.keel_chord.fill(0.8);
  return b;
}

// The example yacht's case values (case file EX1 and its appendage file) as
// the case reader leaves them, for the offsets layout `format` (1 with both
// axes flipped and the datum 1.70 m above the baseline, as in case EX3).
inline void set_example_case(HullBlocks& b, int format) {
  const bool flipped = format == 1;
  b.options.FORMAT = format;
  b.options.XAXIS = !flipped;
  b.options.ZAXIS = !flipped;
  b.options.SCALE = 1.0;
  b.upright.z_ref = flipped ? -1.22 : 0.48;
  b.rig.x_reference = flipped ? -3.8 : 6.8;
  b.keel.keel_x_input = flipped ? -5.3 : 5.3;
  b.rudder.rudder_x = flipped ? -9.15 : 1.45;
  b.rig.HTACK = 1.135;
  b.rig.HBOOM = 2.03;
  b.mast.DMAST1 = 0.17;
  const double t = 15.0;  // sea water at 15 deg C
  const double rho = ((5.097018e-05 * t - 0.007119095) * t - 0.04255668) * t + 1027.957;
  b.upright.VOLUME = 5590.0 / rho;
  b.keel.keel_value1 = 0.49;
  b.keel.keel_value2 = 0.7;
  b.keel.keel_depth = 1.2;
  const double chord[8] = {1.05, 0.982, 0.916, 0.856, 0.803, 0.759, 0.727, 0.707};
  const double tc[8] = {0.14, 0.1341, 0.1285, 0.1233, 0.1188, 0.1151, 0.1123, 0.1106};
  for (int k = 1; k <= 8; ++k) {
    b.keel.keel_chord[k] = chord[k - 1];
    b.keel.keel_tc[k] = tc[k - 1];
  }
  // Bulb 1.9 m long, 0.44 by 0.32 m.
  const double d = 0.32;
  const double delta = 0.12;
  b.bulb.bulb_present = true;
  b.bulb.bulb_length = 1.9;
  b.bulb.bulb_volume = 1.9 * d * (0.6851 * delta + 0.25 * 0.55079 * b.constants.pi * d);
  b.rudder.NRUDER = 1;
  b.rudder.DYRUD = 0.0;
  b.rudder.rudder_value3 = 1.45;
  b.rudder.rudder_value4 = 0.2;
  b.rudder.rudder_chord_root = 0.42;
  b.rudder.rudder_chord_tip = 0.27;
  b.rudder.rudder_tc_root = 0.12;
  b.rudder.rudder_tc_tip = 0.11;
  b.rudder.rudder_section_factor = 0.685;
  b.rudder.rudder_cos_cant = 1.0;
}

struct OffsetStation {
  double x = 0.0;
  std::vector<std::pair<double, double>> points;  // (half-breadth, height)
};

// The three offsets layouts.
inline std::string write_format3(const std::vector<OffsetStation>& list) {
  std::ostringstream f;
  f.precision(12);
  f << "hull offsets\n*****\nstations, then x n and n lines y z\n" << list.size() << "\n";
  for (const auto& st : list) {
    f << st.x << " " << st.points.size() << "\n";
    for (const auto& [y, z] : st.points) f << y << " " << z << "\n";
  }
  return f.str();
}

inline std::string write_format2(const std::vector<OffsetStation>& list) {
  std::ostringstream f;
  int s = 0;
  for (const auto& st : list) {
    char line[64];
    std::snprintf(line, sizeof line, "STATION :%10.4f  m\n", st.x);
    f << line << "         Y (m)       Z (m)\n    ----------  ----------\n";
    for (const auto& [y, z] : st.points) {
      std::snprintf(line, sizeof line, "%14.6f%12.6f\n", y, z);
      f << line;
    }
    f << "END OF STATION " << ++s << "\n\n";
  }
  return f.str();
}

inline std::string write_format1(const std::vector<OffsetStation>& list) {
  std::ostringstream f;
  f.precision(12);
  for (const auto& st : list) {
    for (const auto& [y, z] : st.points) f << st.x << " " << y << " " << z << "\n";
  }
  return f.str();
}

// An analytic canoe body, heights z above the design waterline.  At station
// x the keel point lies at k(x) = -T0 (1 - (x/Lh)^2) (rising above the
// waterline beyond |x| = Lh), the section widens as a parabola
//   y(z) = b(x) (1 - ((zs - z)/D)^2),  D = zs - k(x),
// up to the knuckle level zs, where it turns vertical with continuous slope
// and runs up to the sheer zd; b(x) = B/2 (1 - 0.8 (x/xb)^2).  The hull runs
// from an immersed transom at xt to a bow overhang at xb.
struct AnalyticHull {
  double T0 = 0.5;
  double Lh = 5.0;
  double zs = 0.15;
  double zd = 0.9;
  double B = 1.6;
  double xt = -4.5;
  double xb = 5.5;

  double keel(double x) const { return -T0 * (1.0 - (x / Lh) * (x / Lh)); }
  double half_beam(double x) const { return 0.5 * B * (1.0 - 0.8 * (x / xb) * (x / xb)); }
  double half_breadth(double x, double z) const {
    if (z >= zs) return half_beam(x);
    const double u = (zs - z) / (zs - keel(x));
    return half_beam(x) * (1.0 - u * u);
  }
  // Closed-form area of the whole section below the waterline at height w.
  double area(double x, double w) const {
    const double k = keel(x);
    if (w <= k) return 0.0;
    const double b = half_beam(x);
    const double dd = zs - k;
    if (w >= zs) return 2.0 * b * (2.0 * dd / 3.0 + (w - zs));
    const double uw = (zs - w) / dd;
    return 2.0 * b * dd * ((1.0 - uw) - (1.0 - uw * uw * uw) / 3.0);
  }
  // Volume below the waterline at height w: composite Simpson over the
  // wetted length of the closed-form area (smooth there; 20000 panels).
  double volume(double w) const {
    double x_end = xb;  // forward end: keel point at height w
    if (w < 0.0 && -w < T0) x_end = Lh * std::sqrt(1.0 + w / T0);
    else if (w >= 0.0) x_end = std::min(xb, Lh * std::sqrt(1.0 + w / T0));
    const int n = 20000;
    const double h = (x_end - xt) / n;
    double s = area(xt, w) + area(x_end, w);
    for (int i = 1; i < n; ++i) s += (i % 2 ? 4.0 : 2.0) * area(xt + i * h, w);
    return s * h / 3.0;
  }

  // `count` stations evenly from xt to xb, each with 16 points on the
  // parabola from the keel to the knuckle and 8 more up the vertical side.
  std::vector<OffsetStation> stations(int count) const {
    std::vector<OffsetStation> list;
    for (int s = 0; s < count; ++s) {
      OffsetStation st;
      st.x = xt + (xb - xt) * s / (count - 1);
      const double k = keel(st.x);
      for (int p = 0; p < 16; ++p) {
        const double z = k + (zs - k) * p / 15.0;
        st.points.emplace_back(half_breadth(st.x, z), z);
      }
      for (int p = 1; p <= 8; ++p) st.points.emplace_back(half_beam(st.x), zs + (zd - zs) * p / 8.0);
      list.push_back(st);
    }
    return list;
  }
  std::string format3(int count) const { return write_format3(stations(count)); }
};

}  // namespace brevanto::hull_test
