// Tables built once at start-up from pi and the built-in data, before any
// case input is read.
//
// fill_station_tables(pi, trig, circ)
//   Fills StationTrig (sines and cosines of the station angles k*pi/32, the
//   mid-station cosines) and the mainsail starting circulation shape of
//   InitialCirculation (main_circ0, main_shed0).  The headsail arrays are
//   left as they are (the starting-state estimate fills them).  Cannot fail.
//
// init_polar_families(a, coef, b, c, d)
//   Copies the built-in sail-section polar tables into the four family blocks
//   and makes the splines of all their 671 curves (load_builtin_polar_tables
//   and setup_polar_splines, sails/polar_tables.hpp).  Throws FatalError when a
//   set-up fails, naming the family and the curve (a defect of the built-in
//   data; the run cannot go on).
//
// init_spanwise_correction_table(pi, grid)
//   Fills KeelStripGrid: the keel station positions and weights, the span
//   correction table with its natural-spline second derivatives, and the
//   lifting-line influence matrix of the eight keel stations.  Cannot fail.
#pragma once

#include "state/initial_circulation.hpp"
#include "state/keel_strip_grid.hpp"
#include "state/polar_families.hpp"
#include "state/station_trig.hpp"

namespace brevanto {

void fill_station_tables(double pi, StationTrig& trig, InitialCirculation& circ);

void init_polar_families(PolarFamilyA& a, PolarFamilyACoef& coef, PolarFamilyB& b, PolarFamilyC& c,
                         PolarFamilyD& d);

void init_spanwise_correction_table(double pi, KeelStripGrid& grid);

}  // namespace brevanto
