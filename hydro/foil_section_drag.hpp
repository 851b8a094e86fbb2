// Two-dimensional profile drag of keel and rudder sections, one fit per
// section family (appendage-file section code KSTYPE or RSTYPE):
//   code 64 -> eval_section_drag_type64 (reference thickness 0.1306)
//   code 63 -> eval_section_drag_type63 (reference thickness 0.15)
//   any other code -> eval_section_drag_type0 (reference thickness 0.12)
//
// Inputs: re, the section Reynolds number (chord times the Reynolds number
// per metre); cl2, the square of the section lift coefficient; tc, the
// thickness ratio as a fraction; alpha_deg, the absolute angle of attack in
// degrees.  Output: cd, the profile drag coefficient.  Note the argument order
// of the code-0 fit: thickness second, angle third, CL^2 fourth, cd last.
//
// Each family is a set of polynomial fits in CL^2 at fixed Reynolds numbers,
// interpolated linearly in log10 Re, plus a thickness correction from
// FoilDragThicknessTables at the pass angle; each pass is floored at zero.  Above 10
// degrees the fit is entered at 10 degrees with CL^2 scaled by (10/alpha)^2,
// again at 9 degrees with a further factor 0.81, and the drag is extrapolated
// linearly in CL^2 from those two points, held at zero where that
// extrapolation would go below it.
//
// Reynolds numbers outside the fitted range (1.6e5 or, for code 0, 1.2e5 up
// to 7e7) are not extrapolated: the end fits, end table rows and the
// zero-lift curve at the end of the range are used; a Reynolds number of zero
// or less counts as below the range.  Nothing is rejected or reported; the
// functions keep no state and allocate nothing.
#pragma once

namespace brevanto {

void eval_section_drag_type64(double re, double cl2, double& cd, double tc, double alpha_deg);
void eval_section_drag_type63(double re, double cl2, double& cd, double tc, double alpha_deg);
void eval_section_drag_type0(double re, double tc, double alpha_deg, double cl2, double& cd);

}  // namespace brevanto
