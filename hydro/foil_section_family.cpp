/*
 * Wraps the three drag fits in one argument order and pairs each with its lift slope fit in a
 * constant descriptor, handed out by reference.
 */
#include "hydro/foil_section_family.hpp"

#include "hydro/foil_lift_slope.hpp"
#include "hydro/foil_section_drag.hpp"

namespace brevanto {

namespace {

double drag_type64(double re, double cl2, double tc, double alpha_deg) {
  double cd = 0.0;
  eval_section_drag_type64(re, cl2, cd, tc, alpha_deg);
  return cd;
}

double drag_type63(double re, double cl2, double tc, double alpha_deg) {
  double cd = 0.0;
  eval_section_drag_type63(re, cl2, cd, tc, alpha_deg);
  return cd;
}

// This fit takes thickness, angle and CL^2 in another order; as all are doubles, swapped arguments
// would still compile.
double drag_type0(double re, double cl2, double tc, double alpha_deg) {
  double cd = 0.0;
  eval_section_drag_type0(re, tc, alpha_deg, cl2, cd);
  return cd;
}

constexpr FoilSectionFamily kFamily64{64, eval_lift_slope_factor_type64, drag_type64};
constexpr FoilSectionFamily kFamily63{63, eval_lift_slope_factor_type63, drag_type63};
constexpr FoilSectionFamily kFamily0{0, eval_lift_slope_factor_type0, drag_type0};

}  // namespace

const FoilSectionFamily& foil_section_family(int section_code) {
  switch (section_code) {
    case 64:
      return kFamily64;
    case 63:
      return kFamily63;
    default:
      // An unlisted code, say 5, yields a descriptor whose code member reads 0.
      return kFamily0;
  }
}

}  // namespace brevanto
