// CaseOptions: the case switches that describe the hull offsets file and the
// water.  Filled once by read_case_file, read-only afterwards.
#pragma once

namespace brevanto {

struct CaseOptions {
  double SCALE = 0.0;    // factor on every offsets length
  int water_kind = 0;    // 1 fresh water, 2 sea water
  int FORMAT = 0;        // layout of the offsets file, 1..3 (checked by the offsets reader)
  bool XAXIS = true;     // true: offsets x used with its sign; false: negated
  bool ZAXIS = true;     // true: offsets z used with its sign; false: negated
};

}  // namespace brevanto
