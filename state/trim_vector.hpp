// TrimVector: the four sail-trim parameters and the lower limit of X3.
//
// Read from the case by read_case_file (100.0 marks "use the default");
// later written by the default-trim routines, the optimiser and the headsail
// clew solve (which may lower X4).
#pragma once

namespace brevanto {

struct TrimVector {
  double X1 = 0.0;      // main leech angle at the boom, rad
  double X2 = 0.0;      // main twist, rad
  double X3 = 0.0;      // headsail foot camber, fraction of the foot
  double X4 = 0.0;      // headsail twist, rad
  double x3_min = 0.0;  // lower limit of X3, fraction (at least 0.03)
};

}  // namespace brevanto
