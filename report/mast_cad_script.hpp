// The mast, rigging lines, deck outline and headsail sheet as a command
// script of the CAD modeller, BRV\MAST_###.TXT (records and conventions in
// cad_script_common.hpp), the context of the two sail scripts.  Nothing in a
// run calls it.  Let bt = boom_above_tack: the deck lies at z = -bt.
//
// write_mast_script(units, case_id, case_title, setup, state), in order:
//  1. Header, the title comment before the product comment.
//  2. Mast section: "_Ellipse  ", "_Diameter ", the aft face (0, 0, -bt),
//     the front face (-DMAST1, 0, -bt) and (-DMAST1/2, DMAST1/4, -bt), "_Enter".
//  3. "_SelAll", "_ExtrudeCrv  ", LMAST as a single value, "_Enter".
//  4. With spreaders (spreader_station > 0), spreader tip
//     T = ((spreader_clear_x + spreader_tip_x)/2, spreader_tip_y,
//     spreader_height): with a shroud (shroud_enable > 0) the lines from the
//     shroud's deck end (shroud_lower_x, shroud_enable, -bt) to
//     S = (shroud_upper_x, shroud_upper_y, shroud_base_height) and from S
//     to T; then the line from T to the side of the mast at the foretriangle
//     height, (-d/2, d/4, SAILI - bt), d the mast diameter at the spreaders.
//  5. Deck edge to leeward, a curve of 21 points from the stem aft,
//     x_j = x_stem + j hull_length/20, y_j the deck half-breadth; the transom
//     line from (x_20, y_20) to (x_20, -y_20); the windward edge (x_j, -y_j),
//     again from the stem aft.
//  6. The headsail sheet from the car (jib_car_x, jib_car_y, -bt) of the
//     evaluation to the clew.
//  7. " _Zoom", "_Extents  ", "_Echo ", "_SetRedrawOn ", "_SelNone  ".
// 75 records without rigging lines, 79 with the spreader line only, 87 with
// all three.  Changes no shared value.
#pragma once

#include "report/cad_script_common.hpp"

namespace brevanto {

void write_mast_script(textio::Units& units, const textio::FixedText<3>& case_id,
                       const textio::FixedText<70>& case_title, const SailSetup& setup, const SailDrawingState& state);

}  // namespace brevanto
