// The mainsail as a command script of the CAD modeller, BRV\MAIN_###.TXT
// (records and conventions in cad_script_common.hpp).  Nothing in a run
// calls it; it draws the mainsail of the last completed trim evaluation.
//
// write_main_script(units, case_id, case_title, setup, state), in order:
//  1. Header, the product comment before the title comment.
//  2. Sections of stations 1..31 (head to foot), each a curve of 21 points:
//     the station plane of the apparent wind at the station, normal
//     (w1 w3, w2 w3, -(w1^2 + w2^2)); the leech point in it by the chord law
//     under the trim's leech angle, searched in [max(z - 0.001 Pr, 0),
//     min(z + boom_length tan(heel), Pr)] (the bracket of a boat heeled to
//     leeward, whatever the heel; Pr the hoisted luff, tolerance 1e-5); when
//     the search fails, the head leech (h cos(theta_h), h sin(theta_h), Pr).
//     Section from the luff point (0, 0, z) to the leech point with the
//     depth -chord * camber ratio of the strip and the NACA-type profile.
//  3. Foot curve, half way between the lowest section's chord and the boom,
//     with three quarters of that section's camber depth along its normal:
//     point i = (s_i (L + B)/2 in x and y, (z31 + s_i (Lz - z31))/2 in z)
//     + k_f f_i n31, B the boom end (boom_length cos X1, boom_length sin X1,
//     0) at the trim's leech angle at the boom.
//  4. The boom, a line from (0, 0, 0) to B.
//  5. " _Zoom", "_Extents  ", "_SelNone  ", "_Echo ", "_SelAll", "_Loft ",
//     "_Enter", "_SetRedrawOn ", "_SelNone  ".
// 755 records.  Reads the rig, the stations and eps of the set-up; of the
// evaluation the heel, the mainsail winds, chords and camber ratios and the
// trim's leech-angle law and head angle.  Writes the leech-search working
// point (station plane and leech point of station 31 are left there).
#pragma once

#include "report/cad_script_common.hpp"

namespace brevanto {

void write_main_script(textio::Units& units, const textio::FixedText<3>& case_id,
                       const textio::FixedText<70>& case_title, const SailSetup& setup, const SailDrawingState& state);

}  // namespace brevanto
