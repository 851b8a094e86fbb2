// AnemometerPoint: where the masthead anemometer sits, for the apparent wind
// the report shows.  Filled by read_case_file.
#pragma once

namespace brevanto {

struct AnemometerPoint {
  double anemometer_forward = 0.0;    // fore-and-aft offset from the mast, m
  double anemometer_above_top = 0.0;  // height above the mast top, m
};

}  // namespace brevanto
