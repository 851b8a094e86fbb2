/*
 * Turns a measured hull state into a dynamic pitch angle and a residuary resistance. Each
 * regression first writes its speed-independent hull ratios into a caller-owned regressor vector,
 * then evaluates single Froude bands from that vector and the coefficient tables, and interpolates
 * between the bands. The band functions overwrite a few entries of the same vector, so a fill must
 * come before them and one vector must not be shared between concurrent calls. Pitch comes first
 * for a given state, because the resistance takes the angle as one of its regressors.
 */
#include "hydro/hull_regressions.hpp"

#include <cmath>

#include "state/hull_regression_tables.hpp"

namespace brevanto {

namespace {

double squared(double v) { return v * v; }

// (20 Fn - 16)(B15 - B14) + B15: the slope of the last band interval, per
// 0.05 of Froude number.
double extrapolate_pitch(double froude, double b14, double b15) { return (20.0 * froude - 16.0) * (b15 - b14) + b15; }

// Half that slope: (R15 - R14) per 0.1 of Froude number.
double extrapolate_resistance(double froude, double r14, double r15) {
  // At Fn 0.8 the first term vanishes and the result meets r15. With r14 = 10 and r15 = 12, Fn 0.9
  // gives 0.1 * 10 * 2 + 12 = 14, where the pitch form would give 16.
  return (froude - 0.8) * 10.0 * (r15 - r14) + r15;
}

constexpr FroudeBandRule kPitchRule{false, &extrapolate_pitch};
constexpr FroudeBandRule kResistanceRule{true, &extrapolate_resistance};

// Reference area of resistance band b as numerator over denominator: the
// wave-making volume per unit length, except band 6 (the waterplane area over
// the slenderness lwl / cbrt(volume), entry 5) and bands 10 to 15 (the
// displaced volume per unit length).
void reference_area(int b, const HeeledHull& hh, const ResistanceRegressors& r, double& numerator,
                    double& denominator) {
  // Entry 5 must already be filled here, or band 6 divides by zero. For wave volume 6.3, displaced
  // volume 8.1, waterplane 21.5 and length 10, the area is 0.63 in bands 1 to 5 and 7 to 9, about
  // 4.32 in band 6 and 0.81 from band 10 up.
  if (b == 6) {
    numerator = hh.aw_heeled;
    denominator = r.resist_terms[5];
  } else if (b >= 10) {
    numerator = hh.volume_heeled;
    denominator = hh.lwl_heeled;
  } else {
    numerator = hh.wave_volume;
    denominator = hh.lwl_heeled;
  }
}

}  // namespace

const FroudeBandRule& pitch_band_rule() { return kPitchRule; }
const FroudeBandRule& resistance_band_rule() { return kResistanceRule; }

void fill_pitch_terms(const HeeledHull& hh, const HullLayers& layers, const PitchBalance& balance,
                      const KeelState& keel, const BoatAttitude& att, PitchRegressors& regressors) {
  auto& t = regressors.pitch_terms;
  // Clears what an earlier state left behind; entry 39 stays zero until eval_pitch_band sets it.
  t.fill(0.0);
  t[2] = hh.bwl_entrance_ratio;
  t[3] = hh.tc_entrance_ratio;
  t[4] = hh.entrance_wp_slenderness;
  t[6] = hh.cwp_entrance;
  t[7] = hh.cvp_entrance;
  t[8] = hh.ax_entrance_slenderness;
  t[9] = hh.bow_radius_slope;
  t[10] = squared(balance.body_speed_004);
  t[11] = layers.bow_flare_mean;
  t[12] = hh.cp_run;
  t[15] = hh.run_wp_slenderness;
  t[16] = hh.run_slenderness;
  t[17] = hh.cwp_run;
  t[20] = hh.aft_depth_slope;
  t[22] = layers.run_half_angle;
  t[25] = hh.bwl_tc_heeled;
  t[26] = hh.lcf_fraction - 0.5;
  t[30] = squared(balance.body_speed_peak);
  // The 2/3 power turns a volume into an area, so the ratio has no unit: 4.4^(2/3) / 11.6 is about
  // 0.23.
  t[31] = std::pow(hh.entrance_volume, 2.0 / 3.0) / hh.entrance_wp_area;
  t[32] = std::pow(hh.run_volume, 2.0 / 3.0) / hh.run_wp_area;
  t[33] = hh.aft_depth_secant;
  t[34] = hh.transom_slope_term;
  t[35] = hh.transom_immersion;
  t[36] = hh.entrance_ratio;
  t[37] = hh.wave_volume / hh.lwl_heeled / hh.aw_heeled;
  t[38] = hh.transom_decay;
  // Entry 40 has a coefficient in bands 12 to 15 but stands for no hull
  // quantity the regression names: it stays zero, so those four terms add
  // nothing.
  t[40] = 0.0;
  t[41] = att.Delta;
  // Squaring drops the sign of the flow angle; 0.047 / 0.57 gives about 0.0068.
  t[42] = squared(hh.heeled_flow_angle / hh.bwl_entrance_ratio);
  t[43] = std::sqrt(keel.appendage_wave_area / hh.wave_volume) * hh.lwl_heeled;
  t[44] = hh.transom_factor;  // only the source of entry 39
}

double eval_pitch_band(int b, PitchRegressors& regressors) {
  auto& t = regressors.pitch_terms;
  const double fb = band_froude_number(b);
  // Uses the band's own Froude number, not the boat's, since speed enters later through the
  // interpolation. It is rebuilt from entry 44 on each call, so bands can be evaluated in any
  // order.
  t[39] = t[44] / (fb * fb);
  const HullRegressionTables& tables = hull_regression_tables;
  return eval_band_value(tables.pitch_coef.column(b), tables.pitch_index.column(b), t);
}

double compute_dynamic_pitch_angle(const HeeledHull& hh, const HullLayers& layers, const PitchBalance& balance,
                                   const KeelState& keel, const BoatAttitude& att, const BoatState& state,
                                   PitchRegressors& regressors) {
  fill_pitch_terms(hh, layers, balance, keel, att, regressors);
  // The vector is captured by reference, so after the return entry 39 belongs to the last band
  // evaluated.
  return interpolate_froude_bands(state.froude_number, kPitchRule,
                                  [&regressors](int b) { return eval_pitch_band(b, regressors); });
}

double dynamic_pitch_in_force_evaluation(const HeeledHull& hh, const HullLayers& layers, const PitchBalance& balance,
                                         const KeelState& keel, const BoatAttitude& att, const BoatState& state,
                                         PitchRegressors& regressors) {
  if (state.froude_number <= 0.1) return 0.0;
  return compute_dynamic_pitch_angle(hh, layers, balance, keel, att, state, regressors);
}

void fill_resist_terms(const HeeledHull& hh, const HullLayers& layers, const PitchBalance& balance, double pitch,
                       ResistanceRegressors& regressors) {
  auto& t = regressors.resist_terms;
  const double lwl = hh.lwl_heeled;
  t.fill(0.0);  // entries 14, 21, 25 and 34 stand for nothing and stay zero
  // Prismatic coefficient: 8.1 / (1.45 * 10) is about 0.56.
  t[1] = hh.volume_heeled / (hh.ax_heeled * lwl);
  t[2] = hh.bwl_heeled / lwl;
  t[3] = hh.tc_heeled / lwl;
  t[4] = std::sqrt(hh.aw_heeled) / lwl;
  // Also the denominator of the band 6 reference area.
  t[5] = lwl / std::cbrt(hh.volume_heeled);
  t[6] = hh.aw_heeled / (hh.bwl_heeled * lwl);
  t[7] = hh.volume_heeled / (hh.aw_heeled * hh.tc_heeled);
  t[8] = std::sqrt(hh.ax_heeled) / lwl;
  t[9] = hh.bow_radius_slope;
  t[10] = squared(balance.body_speed_004);
  t[11] = layers.bow_flare_mean;
  t[12] = hh.aft_depth_slope;
  t[13] = layers.transom_width_ratio;
  t[15] = hh.cm;
  t[16] = squared(layers.mid_flare_ratio);
  t[17] = hh.bwl_tc_heeled;
  t[18] = hh.lcf_fraction - 0.5;
  t[19] = hh.lcb_fraction - 0.5;
  t[20] = squared(balance.body_speed_025);
  t[22] = squared(balance.body_speed_peak);
  t[23] = std::pow(hh.volume_heeled, 2.0 / 3.0) / hh.aw_heeled;
  t[24] = hh.aft_depth_secant;
  t[26] = hh.entrance_ratio;
  // A negative immersion counts as zero here, whereas the pitch regression takes it with its sign
  // in entry 35.
  t[27] = hh.transom_immersion < 0.0 ? 0.0 : hh.transom_immersion;
  // Reads entry 12, so it must stay after the line that sets it: 0.9 / 10 * 0.19 = 0.0171.
  t[28] = (hh.transom_length / lwl) * t[12];
  t[30] = balance.body_wave_ratio;
  t[31] = layers.bow_flare_lee;
  // Falls from 1 at zero transom length; 0.9 on a 10 m waterline gives exp(-1.8), about 0.165.
  t[32] = 1.0 / std::exp(20.0 * hh.transom_length / lwl);
  t[33] = pitch;
  t[35] = squared(hh.heeled_flow_angle / hh.bwl_entrance_ratio);
}

double eval_resistance_band(int b, const HeeledHull& hh, const KeelState& keel, ResistanceRegressors& regressors) {
  auto& t = regressors.resist_terms;
  const double fb = band_froude_number(b);
  const double transom_factor = hh.transom_length / hh.lwl_heeled + 1.0;
  t[29] = transom_factor / (fb * fb);
  double numerator = 0.0;
  double denominator = 0.0;
  reference_area(b, hh, regressors, numerator, denominator);
  const double area = numerator / denominator;
  // Appendage area relative to this band's reference area, so it changes with the band: 0.21 /
  // 0.63 = 0.33 in band 5, but 0.21 / 0.81 = 0.26 in band 10.
  t[36] = keel.appendage_wave_area / area;
  t[37] = keel.keel_chord_ratio * t[36];
  // Entry 37 was just rewritten from entry 36, so repeated calls do not compound this division. In
  // band 13, 0.87 * 0.259 / 1.09 is about 0.207.
  if (b >= 13) t[37] /= transom_factor;
  const HullRegressionTables& tables = hull_regression_tables;
  const double value = eval_band_value(tables.resist_coef.column(b), tables.resist_index.column(b), t);
  const double r = numerator * value / denominator;
  // Clamping each band before interpolation keeps a negative band from pulling down its neighbour.
  // The comparison also turns a NaN into 0.
  return r > 0.0 ? r : 0.0;
}

double compute_residuary_resistance(const HeeledHull& hh, const HullLayers& layers, const PitchBalance& balance,
                                    const KeelState& keel, const BoatState& state, double pitch,
                                    ResistanceRegressors& regressors) {
  fill_resist_terms(hh, layers, balance, pitch, regressors);
  const double r = interpolate_froude_bands(
      state.froude_number, kResistanceRule,
      [&hh, &keel, &regressors](int b) { return eval_resistance_band(b, hh, keel, regressors); });
  // The interpolated value is an area, which q_water turns into a force. It can still be negative
  // above Fn 0.8 when band 15 lies below band 14: 4 and 2 give 3 * (2 - 4) + 2 = -4 at Fn 1.1.
  return r * hh.q_water;
}

}  // namespace brevanto
