// SailStripForces: the strip results of the last sail-force pass, per strip
// of each sail (1 at the head, 31 at the foot), for the report and the
// sail-coefficient table.
//   main_alpha_deg, jib_alpha_deg   local angle of attack, degrees;
//   main_force_x, jib_force_x       strip force coefficient A normal to the
//                                   local apparent wind;
//   main_cd, jib_cd                 the section drag coefficient while the
//                                   pass runs, the strip force coefficient B
//                                   along the wind (drag, induced drag
//                                   included) once it is done.
// Rewritten by every sail-force pass.
#pragma once

#include "state/strip_arrays.hpp"

namespace brevanto {

struct SailStripForces {
  StripArray main_alpha_deg{};
  StripArray jib_alpha_deg{};
  StripArray main_force_x{};
  StripArray jib_force_x{};
  StripArray main_cd{};
  StripArray jib_cd{};
};

}  // namespace brevanto
