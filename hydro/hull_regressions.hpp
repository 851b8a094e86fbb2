// The hull's two Froude-band regressions: the dynamic pitch angle and the
// residuary (wave-making) resistance of the canoe body at the current
// attitude and speed.
//
// Both read the immersed hull as the force evaluation has just measured it,
// for the same heel, sinkage, trim and speed: the heeled hydrostatics and the
// transom immersion (HeeledHull), the heeled layers (HullLayers, wave_volume,
// KeelState appendage_wave_area), the equivalent-body flow (bow_radius_slope;
// body_speed_004, body_speed_025 and body_speed_peak of PitchBalance), the
// KeelState keel_chord_ratio, and BoatState's froude_number.  The divisors are
// the waterline length, beam, draught, waterplane, largest section, entrance
// and run quantities and wave_volume of a hull the heeled hydrostatics and
// layers have measured without failure (all positive), and the band Froude
// numbers.  No status, no message, no allocation.  Nothing is carried from one
// call to the next: every entry a band reads is written by the same call.
//
// compute_dynamic_pitch_angle: fills pitch_terms (entry 44, the transom
// factor 1 + transom_length / lwl_heeled, first) and returns the dynamic
// pitch angle [rad] from the bands around froude_number (see froude_bands.hpp;
// no guard); above Fn 0.80 the angle continues the last band interval's slope,
// (20 Fn - 16)(B15 - B14) + B15.  A force evaluation runs it only above
// Fn 0.1 and uses 0 below (dynamic_pitch_in_force_evaluation).
//
// compute_residuary_resistance: fills resist_terms with `pitch`, the dynamic
// pitch angle the assembly uses (entry 33), and returns the residuary
// resistance [N]: each band's value times its reference area, clamped at
// zero, interpolated across the bands with the guard, times q_water; above
// Fn 0.80 with half the slope of the last band interval per unit Froude
// number, (Fn - 0.8) 10 (R15 - R14) + R15.  body_wave_ratio (PitchBalance)
// and q_water (HeeledHull) must be those of this state.  The caller clamps a
// negative result at zero and scales it by (Fn / 0.1)^3 below Fn 0.1.
//
// eval_pitch_band, eval_resistance_band: one band of each regression with the
// regressor vector of the last fill: they set the band's own entries (pitch:
// 39; resistance: 29, 36, 37) and return the band value (resistance: the
// reference area times the value, 0 where that is not positive).
#pragma once

#include "hydro/froude_bands.hpp"
#include "state/boat_attitude.hpp"
#include "state/boat_state.hpp"
#include "state/heeled_hull.hpp"
#include "state/hull_layers.hpp"
#include "state/keel_state.hpp"
#include "state/pitch_balance.hpp"
#include "state/pitch_regressors.hpp"
#include "state/resistance_regressors.hpp"

namespace brevanto {

double compute_dynamic_pitch_angle(const HeeledHull& hh, const HullLayers& layers, const PitchBalance& balance,
                                   const KeelState& keel, const BoatAttitude& att, const BoatState& state,
                                   PitchRegressors& regressors);

double compute_residuary_resistance(const HeeledHull& hh, const HullLayers& layers, const PitchBalance& balance,
                                    const KeelState& keel, const BoatState& state, double pitch,
                                    ResistanceRegressors& regressors);

// The dynamic pitch angle a force evaluation uses: the regression above
// Fn 0.1, 0 at and below it (the regression is then not run and the
// regressors keep their previous values).
double dynamic_pitch_in_force_evaluation(const HeeledHull& hh, const HullLayers& layers, const PitchBalance& balance,
                                         const KeelState& keel, const BoatAttitude& att, const BoatState& state,
                                         PitchRegressors& regressors);

// Band b = 1..15.
double eval_pitch_band(int b, PitchRegressors& regressors);
double eval_resistance_band(int b, const HeeledHull& hh, const KeelState& keel, ResistanceRegressors& regressors);

// How each regression treats the band windows: the pitch angle unguarded and
// extrapolated with the full slope of the last band interval, the residuary
// resistance guarded and extrapolated with half of it.
const FroudeBandRule& pitch_band_rule();
const FroudeBandRule& resistance_band_rule();

// The regressor vectors alone, as the two routines fill them before any band.
void fill_pitch_terms(const HeeledHull& hh, const HullLayers& layers, const PitchBalance& balance,
                      const KeelState& keel, const BoatAttitude& att, PitchRegressors& regressors);
void fill_resist_terms(const HeeledHull& hh, const HullLayers& layers, const PitchBalance& balance, double pitch,
                       ResistanceRegressors& regressors);

}  // namespace brevanto
