// The hull's wetted sections in its own wave system, and the arc length along
// the equivalent body's meridian.
//
// Both routines run once per force evaluation, inside the equivalent-body
// flow (hydro/body_potential_flow.hpp), after the heeled hydrostatics have
// measured the hull at the same heel, sinkage and trim (lwl_heeled,
// x_fwd_heeled, x_aft_heeled, x_max_section of HeeledHull; froude_number of
// BoatState on that waterline length; the trigonometric values of the
// attitude current).
//
// compute_hull_wave_profile builds an empirical wave elevation zeta(x)
// (positive up) from the Froude number and the body's pressure measure p: a
// bow crest with a plateau and a decline forward of it, a trough, a straight
// rise towards the stern.  Every station is cut by the heeled waterline
// lowered or raised by the local elevation, z_w = Z_trim - (P_trim x +
// zeta(x))/cos(heel) on the centreline, rising to lee; the cut follows the
// same eight cases as the flat-water section cut (hull/section_cuts.hpp).
// The ends of the wetted length come from the keel depth below the local
// surface (forward, a five-station spline through the zero) and from the
// section areas (aft, a five-station spline of area^0.75 through zero); very
// thin end sections are dropped.  Stations whose cut is wet but empty
// between the two dry runs get a minimal section (area e = 1e-8 bwl tc,
// width 10e, girth 20e) so the wetted run has no hole.
//
// Results in HullWaveProfile; on ok: x_wave_aft < x_max_section <
// x_wave_fwd, i_wave_aft <= the station at or aft of x_wave_aft, i_wave_fwd
// <= last_station + 1, n_wave_points = i_wave_fwd - i_wave_aft + 1, and every
// station strictly between i_wave_aft and i_wave_fwd has a positive width,
// girth and area.  Failures:
//   bow_end_not_forward (5)  x_wave_fwd <= x_max_section;
//   stern_end_not_aft (6)    x_wave_aft >= x_max_section;
// n_wave_points then keeps its previous value, the rest is rewritten.  A
// five-station end spline that cannot be set up falls back to a linear zero
// or to a station position without a status.  Nothing allocates.
//
// prepare_station_spline measures the meridian of the equivalent body, whose
// local radius is 2 area/girth of each wetted section (0 at the forward end
// and where the girth is 0), from the forward end aft, into
// HeeledHull::meridian_length (0 forward of the end), and sets up the
// natural rational spline of it over x_work(i_wave_aft .. i_wave_fwd): the
// station positions with the two ends replaced by x_wave_aft and
// x_wave_fwd.  Entries below i_wave_aft are left as they were.  Returns the
// set-up's status (abscissae not increasing, tensions not settled).
#pragma once

#include "numerics/index_array.hpp"
#include "numerics/rational_spline.hpp"
#include "state/boat_attitude.hpp"
#include "state/boat_state.hpp"
#include "state/heeled_hull.hpp"
#include "state/hull_sections.hpp"
#include "state/hull_wave_profile.hpp"
#include "state/upright_hull.hpp"

namespace brevanto {

enum class [[nodiscard]] WaveProfileStatus : int {
  ok = 0,
  bow_end_not_forward = 5,  // the forward end of the wetted length is not forward of the largest section
  stern_end_not_aft = 6,    // the aft end is not aft of the largest section
};

// Wave elevation along the hull for one Froude number and pressure measure.
struct HullWaveElevation {
  double A1 = 0.0, A2 = 0.0, A3 = 0.0;  // bow crest, trough depth, stern rise (m, >= 0)
  double x_c1 = 0.0;   // bow crest
  double x_m = 0.0;    // end of the crest plateau
  double x_t1 = 0.0;   // trough
  double x_t2 = 0.0;   // aft end of the trough (bow curve meets the stern line)
  double x_c2 = 0.0;   // start of the stern rise
  double c0 = 0.0, c1 = 0.0, c2 = 0.0;  // bow curve c2 x^2 + c1 x + c0, zeta(x_t1) = -A2
  double m = 0.0;      // slope of the stern line
  double x_A = 0.0;    // aft end of the heeled waterline (the stern line is A3 there)

  // zeta(x), m, positive up.
  double elevation(double x) const;
  // The bow branch alone (bow curve, plateau, decline), whatever x is.
  double bow_elevation(double x) const;
};

// The elevation for Froude number fn, pressure measure p (>= 0), heeled
// waterline length L and its ends x_fwd, x_aft.
HullWaveElevation make_hull_wave_elevation(double fn, double p, double L, double x_fwd, double x_aft);

WaveProfileStatus compute_hull_wave_profile(double p, const HullSections& hs, const UprightHull& upright,
                                            const BoatAttitude& att, const BoatState& boat, const HeeledHull& hh,
                                            HullWaveProfile& wp);

// The caller's spline storage for the arc length over the wetted stations:
// at most 54 points (i_wave_fwd may be 53).
using StationArcX = RangeArray<double, 0, 53>;
using StationArcCoef = RangeArray2<double, 1, 4, 1, 53>;
using StationArcTension = RangeArray<double, 1, 53>;

SplineStatus prepare_station_spline(const HullSections& hs, const HullWaveProfile& wp, StationArcX& x_work,
                                    StationArcCoef& coef, StationArcTension& tension, HeeledHull& hh);

}  // namespace brevanto
