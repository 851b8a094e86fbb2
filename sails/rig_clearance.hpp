// Rig clearance: does the standing rigging cut into the trimmed headsail?
// Both checks change neither the sail geometry nor the forces; they return
// true on a clash.
//
// Sail frame: x aft from the aft face of the mast, y to leeward, z up from
// the boom; the headsail tack lies at (jib_tack_x, 0, -boom_above_tack).
//
// check_shroud_clearance: the shroud runs straight from its deck end
// (shroud_lower_x, shroud_enable, -boom_above_tack) to its upper point
// (shroud_upper_x, shroud_upper_y, shroud_base_height).  In the side view
// (x, z) it crosses the straight headsail foot from the tack to the clew
// (jib_clew_a, jib_clew_b, jib_foot_term) at the fraction t of the foot.  A
// clash is a crossing on the foot itself (0 <= t <= 1) where the foot, seen
// from above, lies no further out than the shroud: yf <= ys, with ys the
// shroud's y there and yf = t (jib_clew_b + jib_camber_scale
// jib_clew_normal_y P(t)) the foot with its camber.  t P(t) is the camber
// line of the foot: the parabola 4t(1 - t) for a parabolic headsail
// (every jib_profile but 1) or a clew at station 31, else a quartic of the clew
// station (stations 26..30 and one for all others), each peaking at about 1,
// further aft the lower the clew.  A shroud the foot does not reach (a short
// jib whose clew lies forward of it, or a crossing ahead of the tack) never
// clashes; side views in which shroud and foot are parallel do not cross.
// Run only when shroud_enable > 0.
//
// foot_camber_quartic(clew_station, jib_profile, t) = P(t).
//
// check_spreader_clearance: the spreader tip stands at x = spreader_tip_x
// aft of the mast centre, y = spreader_tip_y out, z = spreader_height.  For
// the headsail stations from the head down to spreader_station: the station
// plane of the headsail builder (through the luff point, containing the
// apparent wind and the normal to wind and forestay; left in
// trim.jib_station_plane) and the leech point in it by the headsail's leech
// search (tolerance 1e-5; left in trim.jib_leech_point).  The check ends
// without a clash when a leech search fails or a leech lies below the LP
// height (the stations cut by the foot are never tested).  A station whose
// leech lies forward of the spreader tip is skipped.  Otherwise its camber
// line (the section table of the headsail's profile, depth
// trim.jib_camber_scale, normal to the chord in the station plane) is
// followed from the leech forward to where it passes spreader_clear_x (the
// tip less half the mast diameter there); a section that never does is
// skipped.  A clash is a section that there, at or below the spreaders,
// lies no more than 1 cm outside the tip (y - spreader_tip_y <= 0.01).
// Run only when spreader_station > 0.
#pragma once

#include "sails/sail_geometry_blocks.hpp"
#include "state/jib_strip_state.hpp"
#include "state/rig_geometry.hpp"
#include "state/rig_trim_state.hpp"
#include "state/sail_trim_geometry.hpp"
#include "state/shroud_line.hpp"

namespace brevanto {

bool check_shroud_clearance(const ShroudLine& shroud, const RigGeometry& rig, const SailTrimGeometry& trim,
                            const RigTrimState& rig_trim);

double foot_camber_quartic(int clew_station, int jib_profile, double t);

// How far outside the spreader tip a headsail section must pass, m.
inline constexpr double kSpreaderClearance = 0.01;

bool check_spreader_clearance(const SailSetup& setup, const JibStripState& jib, const RigTrimState& rig_trim,
                              SailTrimGeometry& trim);

}  // namespace brevanto
