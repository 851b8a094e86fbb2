// One keel or rudder section family, seen through its two fits, so that the
// keel and rudder force models run one computation for every family.
//
// foil_section_family(code) gives the family of an appendage-file section
// code (KSTYPE, RSTYPE): 64 and 63 their own fits, any other code the code-0
// fits.  The descriptors are constant data; nothing is allocated.
//  - lift_slope_factor(s, re, alpha): (1 + k)/s, k the family's correction of
//    the section lift slope at the absolute angle alpha (rad) and the
//    Reynolds number re (foil_lift_slope.hpp).
//  - section_drag(re, cl2, tc, alpha_deg): the profile drag coefficient at
//    CL^2 = cl2, thickness ratio tc and the absolute angle in degrees
//    (foil_section_drag.hpp; one argument order for every family).
#pragma once

namespace brevanto {

struct FoilSectionFamily {
  int code;  // 0, 63 or 64
  double (*lift_slope_factor)(double s, double re, double alpha);
  double (*section_drag)(double re, double cl2, double tc, double alpha_deg);
};

const FoilSectionFamily& foil_section_family(int section_code);

}  // namespace brevanto
