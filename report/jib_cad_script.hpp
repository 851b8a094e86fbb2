// The headsail as a command script of the CAD modeller, BRV\JIB_###.TXT
// (records and conventions in cad_script_common.hpp).  Nothing in a run
// calls it; it draws the headsail of the last completed trim evaluation with
// the force model's station planes, leech search, foot cut, chords and
// camber ratios.  c = jib_clew_station, the last station the foot does not
// cut; xf(z) the forestay's x at sail-frame height z.
//
// Profile P(s) of station s: with NACA-type sections (jib_profile 1) the
// NACA stations with camber_profile for stations 1..25 and column 32 - s of
// jib_export_profiles for 26..31; otherwise the parabola on its stations.
//
// write_jib_script(units, case_id, case_title, setup, state), in order:
//  1. Header, the title comment before the product comment.
//  2. Sections of stations 1..c: the station plane of the apparent wind, the
//     leech point (tolerance 1e-5), replaced by the foot cut when its height
//     is at or below the LP height; the section from the luff point
//     (jib_luff_x, 0, jib_z) with the depth chord * camber ratio and P(s).
//     A station whose leech search fails is left out (no point of an
//     earlier search is drawn).  The section of station c - 1 is kept as the
//     upper section U.
//  3. Clew at the foot station (c = 31): the foot section from the tack to
//     the clew in station 31's plane, with station 31's depth and P(31).
//  4. Clew above it (c < 31): the height zr at which station c's plane,
//     moved to the forestay point (xf(zr), 0, zr), holds the leech point at
//     the LP height (the clew), searched from jib_z(c) down to jib_z(31);
//     when found, the clew section R from (xf(zr), 0, zr) to that point with
//     station c's depth and the profile of whichever of stations c and c + 1
//     lies nearer zr (c at equal distances).  Not found: no clew section.
//  5. " _Zoom", "_Extents  ", "_SelNone  ", "_Echo ", "_SelAll", "_Loft ",
//     "_Enter"; then, unless a clew section was drawn above the foot
//     station, "_SetRedrawOn ", "_SelNone  " and the end (751 records when
//     c = 31 and every search succeeds).
//  6. Network surface below a high clew: "_noEcho", "_SelAll", R again;
//     partial sections of the stations c + 1..31 that lie at least a fifth
//     of the lowest station spacing below zr (and whose leech search
//     succeeds): the rows of P(s) up to the chord fraction t where the
//     uncut chord meets the foot line, all with the clew station's depth,
//     and an end point F at t whose depth follows the line through the two
//     nearest rows; no partial section: "_Echo ", "_SetRedrawOn ",
//     "_SelNone  " and the end.  Otherwise the foot curve from the tack
//     through F bottom to top, the crossings of the lines joining rows
//     q + 1, q + 3, .. 19 or 20 of U and R with the least-squares foot
//     polynomial (degree min(p + 1, 3) through clew, F and tack; q the first
//     cut row), and the clew; the luff curve from R's luff point through the
//     partial sections' luff points to the tack; "_Invert",
//     "_-NetworkSrf ", "A=P".."D=P", "E=" and "I=" with 1e-7 LMAST (F9.7),
//     "_Enter", "_Echo ", "_SetRedrawOn ", "_SelNone  ".
// Reads the rig, stations and eps of the set-up; of the evaluation the
// headsail winds, chords and camber ratios, the clew station, foot chord,
// leech-angle law, clew and the camber depth handed on by the station
// builder.  Writes the leech-search working point.
#pragma once

#include "report/cad_script_common.hpp"

namespace brevanto {

void write_jib_script(textio::Units& units, const textio::FixedText<3>& case_id,
                      const textio::FixedText<70>& case_title, const SailSetup& setup, const SailDrawingState& state);

}  // namespace brevanto
