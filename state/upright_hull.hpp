// UprightHull: upright hydrostatics and form ratios of the hull.
//
// Case part, written by read_case_file: z_ref, lcg_shift_pct, zcg, VOLUME,
// boat_weight.  The hull subsystem adds the hydrostatic fields; the main
// program sets half_bwl.
#pragma once

namespace brevanto {

struct UprightHull {
  double z_ref = 0.0;          // height subtracted from every offsets z, m (sign per ZAXIS)
  double lcg_shift_pct = 0.0;  // shift of the centre of gravity, percent of the hull length
  double zcg = 0.0;            // height of the centre of gravity, m
  double VOLUME = 0.0;         // displacement volume to match, m^3
  double boat_weight = 0.0;    // displacement times gravity, N
  double half_bwl = 0.0;       // half the upright waterline beam, m
};

}  // namespace brevanto
