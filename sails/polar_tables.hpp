// The built-in sail-section polar tables.
//
// load_builtin_polar_tables copies the compiled-in curves (sails/polar_data.inc)
// into the node tables of the four family blocks, together with the axes of
// family A (polar_log10_re, polar_a_p4) and the angle shift and scale of each
// of its grid points.  It writes every node table, zero-lift table and axis
// of the blocks and leaves their spline sets untouched (setup_polar_splines
// makes those).  It cannot fail: the data are constant.
#pragma once

#include "state/polar_families.hpp"

namespace brevanto {

void load_builtin_polar_tables(PolarFamilyA& a, PolarFamilyB& b, PolarFamilyC& c, PolarFamilyD& d);

void setup_polar_splines(const PolarFamilyA& a, PolarFamilyACoef& coef, PolarFamilyB& b, PolarFamilyC& c,
                         PolarFamilyD& d);

}  // namespace brevanto
