// The report's output files and the first lines of the report.
//
// open_report_files: opens, in this order, the sail-coefficient table
// BRV\Coeff_###.TXT on unit 14, the report BRV\OUT_###.TXT on unit 12 and the
// induced-velocity table BRV\Vi_###.TXT on unit 13 (### the case identifier
// as typed), each created or emptied.  A file that cannot be created (no BRV
// folder) ends the run through the text layer (FatalError::input_abort).
//
// write_report_header: writes on the report unit the product line, the line
// that says where the program is described, an empty line, the case title
// in columns 1-70, an empty line, and the names of the hull offsets file and
// the appendage file.  When the upright waterline is shorter than half the
// length spanned by the processed stations, the two lines
//   " Length of waterline only" + percentage (F6.1) + " % of length of hull"
//   " SCALE might not match the prescribed VOLUME"
// go to the console and then to the report; the run goes on.  A station span
// that is not positive gives no warning.  Nothing else is returned.
#pragma once

#include "state/hull_sections.hpp"
#include "state/upright_hull.hpp"
#include "textio/fixed_text.hpp"
#include "textio/units.hpp"

namespace brevanto {

inline constexpr int kReportFileUnit = 12;
inline constexpr int kInducedVelocityFileUnit = 13;
inline constexpr int kCoefficientFileUnit = 14;

void open_report_files(textio::Units& units, const textio::FixedText<3>& case_id);

void write_report_header(textio::Units& units, const textio::FixedText<3>& case_id,
                         const textio::FixedText<70>& case_title, const textio::FixedText<12>& appendage_file,
                         const UprightHull& hull, const HullSections& sections);

}  // namespace brevanto
