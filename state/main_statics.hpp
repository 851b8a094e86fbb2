// MainStatics: the two status values the main program hands to its callees.
#pragma once

namespace brevanto {

struct MainStatics {
  int wave_file_error = 0;  // 0: wave-response tables read and integrated
  int Ispike = 0;           // spike count of the last flow solution
};

}  // namespace brevanto
