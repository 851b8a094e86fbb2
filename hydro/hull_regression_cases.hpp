// Inputs of the hull regressions shared by their tests and their benchmark:
// a 10 m waterline hull at Fn 0.35, every field the regressions read
// set to a distinct, plausible value.
#pragma once

#include <cmath>

#include "hydro/hull_regressions.hpp"

namespace brevanto::regression_cases {

// Constructing one fills the hull, layer, balance, keel and boat structures, so a test or
// benchmark can hand them straight to the regression functions. Several values depend on each
// other and agree to rounding, so change them together.
struct RegressionInputs {
  HeeledHull hh;
  HullLayers layers;
  PitchBalance balance;
  KeelState keel;
  BoatAttitude att;
  BoatState state;
  RegressionInputs() {
    hh.lwl_heeled = 10.0;
    hh.bwl_heeled = 3.0;
    hh.tc_heeled = 0.62;
    hh.volume_heeled = 8.1;
    hh.ax_heeled = 1.45;
    hh.aw_heeled = 21.5;
    hh.cm = 0.78;
    hh.lcb_fraction = 0.54;
    hh.lcf_fraction = 0.56;
    hh.transom_length = 0.9;
    // With a transom length of 0.9 on the 10 m waterline, the factor is 1 + 0.9 / 10 = 1.09 and
    // the decay below is exp(-20 * 0.9 / 10) = exp(-1.8).
    hh.transom_factor = 1.09;
    hh.transom_decay = std::exp(-1.8);
    hh.transom_slope_term = 0.0171;
    hh.transom_immersion = 0.031;
    hh.run_slenderness = 2.74;
    // Entrance and run add up to the whole hull: 4.4 + 3.7 = 8.1 in volume, and 11.6 + 9.9 = 21.5
    // in waterplane area below.
    hh.entrance_volume = 4.4;
    hh.run_volume = 3.7;
    hh.entrance_wp_area = 11.6;
    hh.run_wp_area = 9.9;
    hh.aft_depth_slope = 0.19;
    hh.aft_depth_secant = 0.23;
    hh.entrance_ratio = 0.41;
    hh.cp_run = 0.52;
    hh.bwl_entrance_ratio = 0.57;
    hh.tc_entrance_ratio = 0.118;
    hh.bwl_tc_heeled = 4.84;
    hh.cwp_entrance = 0.73;
    hh.cwp_run = 0.69;
    hh.cvp_entrance = 0.61;
    hh.entrance_wp_slenderness = 0.65;
    hh.run_wp_slenderness = 0.66;
    hh.ax_entrance_slenderness = 0.229;
    hh.heeled_flow_angle = 0.047;
    hh.wave_volume = 6.3;
    hh.bow_radius_slope = 0.37;
    hh.q_water = 4600.0;
    layers.mid_flare_ratio = 1.07;
    layers.bow_flare_mean = 0.29;
    layers.bow_flare_lee = 0.44;
    layers.transom_width_ratio = 2.6;
    layers.run_half_angle = 0.083;
    balance.body_speed_004 = 0.81;
    balance.body_speed_025 = 1.04;
    balance.body_speed_peak = 1.07;
    balance.body_wave_ratio = 0.013;
    keel.appendage_wave_area = 0.21;
    keel.keel_chord_ratio = 0.87;
    att.Delta = 0.05;
    // Above 0.1, so dynamic_pitch_in_force_evaluation runs the regression instead of returning 0.
    state.froude_number = 0.35;
  }
};

}  // namespace brevanto::regression_cases
