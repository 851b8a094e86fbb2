/*
 * Opens the run's three output files and puts the opening lines on the report. The opening call
 * has to come first, because the header is written to a unit it connects. That unit is left open
 * afterwards, so later output continues below the header.
 */
#include "report/report_header.hpp"

#include <string>

#include "textio/fixed_field.hpp"
#include "textio/free_form.hpp"

namespace brevanto {

void open_report_files(textio::Units& units, const textio::FixedText<3>& case_id) {
  const std::string id(case_id.view());
  units.open_output(kCoefficientFileUnit, "BRV\\Coeff_" + id + ".TXT");
  units.open_output(kReportFileUnit, "BRV\\OUT_" + id + ".TXT");
  units.open_output(kInducedVelocityFileUnit, "BRV\\Vi_" + id + ".TXT");
}

void write_report_header(textio::Units& units, const textio::FixedText<3>& case_id,
                         const textio::FixedText<70>& case_title, const textio::FixedText<12>& appendage_file,
                         const UprightHull& hull, const HullSections& sections) {
  const int out = kReportFileUnit;
  textio::write_list(units, out, "All results calculated with Brevanto 2.5");
  textio::write_list(units, out, "Method and validation of the program are described in its documentation");
  // The slash produces the empty record before the title. A70 starts in column 1 and pads with
  // blanks, whereas list output begins in column 2.
  textio::write_fixed(units, out, "(/,A70)", case_title);
  textio::write_list(units, out);
  textio::write_list(units, out, "Hull geometry defined in: OFFSETS/OFFS_" + std::string(case_id.view()) + ".txt");
  textio::write_list(units, out, "Appendages defined in: APPEND/" + std::string(appendage_file.view()));

  // A waterline much shorter than the hull usually means the offsets scale
  // does not fit the displacement.
  const double span = sections.station_x(sections.last_station) - sections.station_x(0);
  // The span is tested first, so a single station, with span 0, never reaches the division.
  if (span > 0.0 && hull.lwl / span < 0.5) {
    const double percent = 100.0 * hull.lwl / span;
    for (int unit : {textio::kConsoleOutput, out}) {
      // A25 and A20 are each one wider than their text, which supplies the blank in column 2's
      // usual place and the one before the percent sign.
      textio::write_fixed(units, unit, "(A25,F6.1,A20)", "Length of waterline only", percent, "% of length of hull");
      textio::write_list(units, unit, "SCALE might not match the prescribed VOLUME");
    }
  }
}

}  // namespace brevanto
