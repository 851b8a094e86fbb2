// UprightHull: upright hydrostatics and form ratios of the hull.
//
// Case part, written by read_case_file: z_ref, lcg_shift_pct, zcg, VOLUME,
// boat_weight.  The hull subsystem adds the hydrostatic fields; the main
// program sets half_bwl.
#pragma once

#include "numerics/index_array.hpp"

namespace brevanto {

struct UprightHull {
  double z_ref = 0.0;          // height subtracted from every offsets z, m (sign per ZAXIS)
  double lcg_shift_pct = 0.0;  // shift of the centre of gravity, percent of the hull length
  double zcg = 0.0;            // height of the centre of gravity, m
  double VOLUME = 0.0;         // displacement volume to match, m^3
  double boat_weight = 0.0;    // displacement times gravity, N
  double half_bwl = 0.0;       // half the upright waterline beam, m

  // Upright hydrostatics (canoe_volume by the volume matching, z_keel_deep and
  // x_keel_deep by the processed hull; the rest by the upright hydrostatics).
  double canoe_volume = 0.0;    // canoe-body volume below the upright waterline, m^3
  double lwl = 0.0;             // upright waterline length, m
  double bwl = 0.0;             // upright waterline breadth at x = 0, m
  double tc = 0.0;              // canoe-body draft: keel-line depth at x = 0, m
  double z_keel_deep = 0.0;     // depth of the deepest keel-line point, m
  double x_keel_deep = 0.0;     // its x, m
  double drag_lever = 0.0;      // depth of the centroid of the upright wetted surface, m
  double lcb_canoe = 0.0;       // x of the centre of the canoe-body volume, m
  double wetted_surface = 0.0;  // upright wetted surface of the canoe body, m^2
  double deck_half_beam = 0.0;  // largest deck half-breadth, m
  double x_deck_beam = 0.0;     // sail-frame x of the largest deck half-breadth, m
  int station_stride = 0;       // last_station/10 + 2 (main program)
  double hull_length = 0.0;     // x of the stem minus x of station 0, m
  // Deck half-breadth in the sail-frame x (u): a u^3 + b u^2 + c u + d forward
  // of x_deck_beam, e u^2 + f u + g from x_deck_beam aft.
  RangeArray<double, 1, 4> deck_cubic{};
  RangeArray<double, 1, 3> deck_parabola{};
  double x_stem = 0.0;          // sail-frame x of the stem, m
  double cg_lever = 0.0;        // z_keel_deep - zcg (main program), m
  bool vertical_stem = false;   // foremost station has no breadth at points 101 and 151
};

}  // namespace brevanto
