// LoadingCondition: displacement and crew weight.
//
// read_case_file writes displacement, crew_on_rail and weight_no_crew; the
// main program writes metacentric_height and crew_moment, the upright
// hydrostatics crew_lever.
#pragma once

namespace brevanto {

struct LoadingCondition {
  double metacentric_height = 0.0;  // GM, m
  double displacement = 0.0;        // kg
  double crew_on_rail = 0.0;        // crew weight on the rail, N
  double crew_lever = 0.0;          // m
  double crew_moment = 0.0;         // N m
  double weight_no_crew = 0.0;      // boat weight without the crew on the rail, N
};

}  // namespace brevanto
