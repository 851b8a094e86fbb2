// RigGeometry: rig and sail dimensions of the case and the quantities derived
// from them once per run.
//
// Sail frame: x grows aft, y is lateral, z is up; z = 0 is the boom (the
// mainsail foot), the jib tack lies at z = -boom_above_tack and
// x = -(foretriangle_base + DMAST1).  Lengths in m, angles in rad, areas in m^2.
//
// Filled by read_case_file and the derived rig quantities.  Later writers:
// the appendage placement raises HTACK and HBOOM by the upright waterline
// depth and sets rig_origin_x and mast_station; the upright hydrostatics
// derive the jib car when the sheeting angle is not given.  The headsail
// foot, clew and sheet lead of each trim are RigTrimState; jib_car_x and
// jib_car_y here are the set-up sheet lead, its start value.
#pragma once

namespace brevanto {

struct RigGeometry {
  double SAILI = 0.0;              // foretriangle height I
  double jib_luff_height = 0.0;    // jl: jib head above the tack
  double foretriangle_base = 0.0;  // J
  double jib_lp = 0.0;             // LP, perpendicular from the clew to the luff
  double main_luff = 0.0;          // P
  double main_foot = 0.0;          // E
  double HTACK = 0.0;              // jib tack (deck) height above the offsets reference plane
  double jib_clew_height = 0.0;    // hc: clew above the tack
  double HBOOM = 0.0;              // boom height above the offsets reference plane
  double boom_above_tack = 0.0;    // HBOOM - HTACK
  double jib_area = 0.0;
  double AMAIN = 0.0;              // full mainsail area as read; hoisted area after the chord-law fit
  double LMAST = 0.0;              // mast length above the tack level
  double rigging_windage_area = 0.0;
  double chord_law_b = 0.0;        // B of c(z) = sqrt(A*(B - z)) + C (hoisted sail)
  double chord_law_c = 0.0;        // C
  double chord_law_a = 0.0;        // A
  double main_head_width = 0.0;    // h
  double main_chord_excess = 0.0;  // E - h while fitting, boom_length - h after
  double chord_law_offset = 0.0;   // u = B of the full sail minus P
  double jib_head_z = 0.0;
  double lp_luff_z = 0.0;
  double jib_tack_z = 0.0;
  double lp_luff_height = 0.0;     // height above the tack where the LP line meets the luff
  double jib_tack_x = 0.0;
  double lp_luff_x = 0.0;
  double jib_head_x = 0.0;
  double forestay_cos = 0.0;       // I / forestay length
  double forestay_sin = 0.0;       // J / forestay length
  double forestay_slope = 0.0;     // I / J
  double mast_top_length = 0.0;    // mast above the higher sail head
  double mast_top_z = 0.0;         // height of the middle of that piece
  double jib_sheeting_angle = 0.0; // rad, or 100.0 while the angle is derived from the jib car
  double jib_sheeting_slope = 0.0; // tan(jib_sheeting_angle) for a given angle
  double main_taper_factor = 0.0;  // 2h / (h + boom_length)
  double x_reference = 0.0;        // hull x of the mast
  double forestay_x_at_046 = 0.0;  // forestay x at 0.46 jl
  double forestay_z_at_046 = 0.0;  // 0.46 jl
  double main_luff_reefed = 0.0;   // Pr: hoisted luff, head height above the boom
  double boom_length = 0.0;        // foot chord of the hoisted mainsail
  double jib_car_x = 0.0;
  double jib_car_y = 0.0;
  double main_twist_bulge = 0.0;   // rad
  double jib_twist_bulge = 0.0;    // rad (four times the case value)
  double rig_origin_x = 0.0;       // hull x of the sail-frame origin
  double jib_sheeting_ref_z = 0.0; // R = 0.68 lp_luff_height + 0.32 hc - bat
  int jib_profile = 0;             // 1 NACA-type headsail sections, else parabolic
  int CAMDIS = 0;                  // headsail camber-over-height law, 1..4
  int mast_station = 0;            // processed hull station nearest the mast
  bool sheet_angle_derived = false;  // sheeting angle given as 100.0: derived from the jib car
};

}  // namespace brevanto
