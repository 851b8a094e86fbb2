// Test helpers of the report.
//
// ReportBlocks: the run's set-up and working blocks on the heap (the polar
// tables make the set-up large).  set_linear_wind: a true wind that grows
// linearly with height, V(h) = v0 + slope h, as a 17-point profile from 0 to
// 80 m (a rational spline through points on a line is that line).
// set_linear_sails: two sails whose strip values are straight lines over the
// height (see there), so that every extrapolated row and every point of the
// circulation curves is known in closed form.
//
// ReportFiles: a scratch working folder with a BRV folder, the unit table on
// it with the three report files open, and their content once closed.
// lines_of: the records of a file's content.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "numerics/rational_spline.hpp"
#include "report/report_header.hpp"
#include "state/run_state.hpp"
#include "testing/temp_folder.hpp"
#include "textio/units.hpp"

namespace brevanto::testing {

struct ReportBlocks {
  std::unique_ptr<SetupData> setup = std::make_unique<SetupData>();
  std::unique_ptr<WorkingData> work = std::make_unique<WorkingData>();
  std::unique_ptr<Progress> progress = std::make_unique<Progress>();

  void set_linear_wind(double v0, double slope) {
    WindProfile& wp = setup->wind_profile;
    RangeArray<double, 1, 17> v{};
    for (int k = 1; k <= 17; ++k) {
      wp.wind_profile_z(k) = 5.0 * (k - 1);
      v(k) = v0 + slope * wp.wind_profile_z(k);
    }
    ASSERT_EQ(setup_rational_spline(17, wp.wind_profile_z.data(), v.data(), wp.wind_profile_coef.data(),
                                    wp.wind_profile_tension.data()),
              SplineStatus::ok);
  }

  // Mainsail: hoisted luff P = 16 m, strips at z(i) = 0.5 (32 - i) (15.5 at
  // the head strip down to 0.5), angle of attack 2 + 0.25 z degrees, strip
  // coefficients 0.6 + 0.06 i and 0.024 + 0.0012 i over a mast ratio of 0.2
  // (so 0.5 + 0.05 i and 0.02 + 0.001 i without the mast), circulation
  // 0.5 (16 - z) (0.25 i) with a foot factor that continues the line to
  // 8 at the boom, camber 0.1, chord 4.5 - 0.25 z, head 0.05 m wide, leech
  // angle 0.0001 z^2 + 0.01 z + 0.05 rad.
  // Headsail: tack 1.5 m below the boom, head at 11.4 m (12.9 m above the
  // tack), strips at z(i) = 0.4 (31 - i) - 1 (11 down to -1), angle of attack
  // 3 - 0.5 z, coefficients 0.8 + 0.01 i and 0.03, circulation 0.3 (11.4 - z)
  // continued to 3.87 at the tack, camber 0.08, chord 0.3 (11.4 - z), leech
  // angle 0.02 h + 0.1 rad at h above the tack, clew at strip 25.
  void set_linear_sails() {
    SetupData& s = *setup;
    WorkingData& w = *work;
    s.rig.main_luff_reefed = 16.0;
    s.rig.main_head_width = 0.05;
    s.rig.boom_above_tack = 1.5;
    s.rig.jib_tack_z = -1.5;
    s.rig.jib_head_z = 11.4;
    s.rig.jib_luff_height = 12.9;
    for (int i = 1; i <= 31; ++i) {
      const double zm = 0.5 * (32 - i);
      s.sail_stations.main_z(i) = zm;
      w.sail_strip_forces.main_alpha_deg(i) = 2.0 + 0.25 * zm;
      w.sail_strip_forces.main_force_x(i) = 0.6 + 0.06 * i;
      w.sail_strip_forces.main_cd(i) = 0.024 + 0.0012 * i;
      w.strip_coefs.main_mast_chord_ratio(i) = 0.2;
      w.strip_flow.main_circ(i) = 0.5 * (16.0 - zm);
      w.strip_camber.main_strip_camber(i) = 0.1;
      w.strip_coefs.main_chord(i) = 4.5 - 0.25 * zm;
      const double zj = 0.4 * (31 - i) - 1.0;
      s.sail_stations.jib_z(i) = zj;
      w.sail_strip_forces.jib_alpha_deg(i) = 3.0 - 0.5 * zj;
      w.sail_strip_forces.jib_force_x(i) = 0.8 + 0.01 * i;
      w.sail_strip_forces.jib_cd(i) = 0.03;
      w.strip_flow.jib_circ(i) = 0.3 * (11.4 - zj);
      w.strip_camber.jib_strip_camber(i) = 0.08;
      w.strip_coefs.jib_chord(i) = 0.3 * (11.4 - zj);
    }
    w.foot_vortex.main_foot_vortex_factor = 8.0 / w.strip_flow.main_circ(31);
    w.foot_vortex.jib_foot_vortex_factor = 3.87 / w.strip_flow.jib_circ(31);
    w.sail_trim.main_twist_law = {0.0001, 0.01, 0.05};
    w.sail_trim.jib_twist_law = {0.0, 0.02, 0.1};
    w.rig.jib_clew_station = 25;
    // Station angles k pi/32 of the combined table's heights.
    for (int k = 0; k <= 32; ++k) s.station_trig.station_cos(k) = std::cos(k * s.constants.pi / 32.0);
    s.station_trig.station_cos(16) = 0.0;
    s.station_trig.station_cos(32) = -1.0;
  }
};

inline std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The three report files of case EX1 in a scratch working folder.
class ReportFiles {
 public:
  ReportFiles() {
    folder_.write("BRV/.keep", "");
    units_ = std::make_unique<textio::Units>(in_, console_, folder_.path());
    open_report_files(*units_, "EX1");
  }
  textio::Units& units() { return *units_; }
  // Closes the files and returns the content of BRV/<name>_EX1.TXT.
  std::string read(const std::string& name) {
    units_->close(kCoefficientFileUnit);
    units_->close(kReportFileUnit);
    units_->close(kInducedVelocityFileUnit);
    return folder_.read("BRV/" + name + "_EX1.TXT");
  }
  std::string console() const { return console_.str(); }

 private:
  TempFolder folder_;
  std::istringstream in_;
  std::ostringstream console_;
  std::unique_ptr<textio::Units> units_;
};

}  // namespace brevanto::testing
