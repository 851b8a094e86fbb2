// HeeledHull: the immersed hull at the current attitude.
//
// Case part: PIPA (written by read_case_file) and re_per_m (the Reynolds
// number per metre at the starting speed, set once by the main program).
// The hull subsystem adds the immersed-form fields.
//
// Attitude part, written by compute_heeled_hydrostatics for the heel, sinkage
// and trim evaluated last (transom_immersion by compute_transom_immersion,
// wave_volume by the heeled layers, bow_radius_slope by the equivalent-body
// flow, q_water, total_volume and total_lcb by the force assembly, the hull
// forces by the keel and rudder force models).
// Frame of the processed hull: x forward from the largest upright section,
// y half-breadth positive to lee, z depth positive down.  Lengths in m, areas
// in m^2, volumes in m^3.
#pragma once

#include "numerics/index_array.hpp"

namespace brevanto {

struct HeeledHull {
  double PIPA = 0.0;      // propeller drag area, case value times 0.81
  double re_per_m = 0.0;  // starting boat speed over nu_water, 1/m

  // Immersed form at the current attitude.
  double lwl_heeled = 0.0;     // x_fwd_heeled - x_aft_heeled
  double bwl_heeled = 0.0;     // waterline breadth (along the heeled surface) at x_max_section
  double tc_heeled = 0.0;      // hull depth below the heeled surface at x_max_section
  double cm = 0.0;             // ax_heeled / (bwl_heeled tc_heeled)
  double lcb_fraction = 0.0;   // (x_fwd_heeled - lcb_heeled) / lwl_heeled
  double lcf_fraction = 0.0;   // (x_fwd_heeled - lcf_heeled) / lwl_heeled
  double transom_factor = 0.0; // 1 + transom_length / lwl_heeled
  double aw_heeled = 0.0;      // waterplane area (integral of the waterline breadth)
  double ax_heeled = 0.0;      // largest immersed section area
  double x_fwd_heeled = 0.0;   // forward end of the heeled waterline
  double x_aft_heeled = 0.0;   // aft end of the heeled waterline
  double lcb_heeled = 0.0;     // x of the centre of buoyancy of the canoe body
  double volume_heeled = 0.0;  // immersed canoe-body volume
  double run_slenderness = 0.0;  // run_length / cbrt(run_volume)
  double entrance_volume = 0.0;  // volume_heeled - run_volume
  // Hull forces of the keel model (carried-over keel lift, dynamic lift and
  // viscous drag); the centreline rudder adds its carry-over side force.
  double hull_drag = 0.0;         // N, along the hull's centreline
  double hull_side_force = 0.0;   // N
  double hull_heel_moment = 0.0;  // N m
  RangeArray<double, 0, 52> station_beam{};   // waterline breadth of each station
  RangeArray<double, 0, 52> station_girth{};  // wetted girth of each station
  RangeArray<double, 0, 52> station_area{};   // immersed area of each station
  int n_wet = 0;               // first dry station forward of the wetted ones (last_station + 1 when none)
  int i_first = 0;             // last dry station aft of the wetted ones; 0 when station 0 is wet
  int i_max_section = 0;       // station of the largest immersed section
  double x_max_section = 0.0;  // x of the peak of the section-area curve
  double lcf_heeled = 0.0;     // x of the centre of flotation
  double lateral_area = 0.0;   // integral of the hull depth below the heeled surface
  double aft_depth_slope = 0.0;  // slope of the hull-depth curve at the aft waterline end
  double transom_length = 0.0;   // x_aft_heeled - station_x(0) when station 0 is dry, else 0
  double entrance_ratio = 0.0;   // hull depth 0.07 lwl_heeled behind the bow end over 0.07 lwl_heeled
  double rm_volume = 0.0;        // integral of the stations' first moments of immersed area
  double cp_run = 0.0;           // run_volume / (ax_heeled run_length)
  double bwl_entrance_ratio = 0.0;  // bwl_heeled / entrance_length
  double tc_entrance_ratio = 0.0;   // tc_heeled / entrance_length
  double bwl_tc_heeled = 0.0;       // bwl_heeled / tc_heeled
  double entrance_length = 0.0;     // x_fwd_heeled - x_max_section
  double run_length = 0.0;          // x_max_section - x_aft_heeled
  double cwp_entrance = 0.0;        // entrance_wp_area / (bwl_heeled entrance_length)
  double cwp_run = 0.0;             // run_wp_area / (bwl_heeled run_length)
  double cvp_entrance = 0.0;        // entrance_volume / (entrance_wp_area tc_heeled)
  double entrance_wp_slenderness = 0.0;  // sqrt(entrance_wp_area) / entrance_length
  double run_wp_slenderness = 0.0;       // sqrt(run_wp_area) / run_length
  double ax_entrance_slenderness = 0.0;  // sqrt(ax_heeled) / entrance_length
  double transom_decay = 0.0;       // exp(-20 transom_length / lwl_heeled)
  double transom_slope_term = 0.0;  // (transom_length / lwl_heeled) aft_depth_slope
  double run_volume = 0.0;          // volume aft of x_max_section
  double entrance_wp_area = 0.0;    // aw_heeled - run_wp_area
  double run_wp_area = 0.0;         // waterplane area aft of x_max_section
  double aft_depth_secant = 0.0;    // (d(1) - d(0)) / (station_x(1) - station_x(0))
  double heeled_flow_angle = 0.0;   // lateral offset angle of the heeled waterline over the entrance, rad
  double transom_immersion = 0.0;   // immersed transom area under the stern wave over ax_heeled
  double bow_depth_near = 0.0;      // hull depth dx behind the forward waterline end
  double bow_beam_near = 0.0;       // waterline breadth dx behind the forward waterline end
  double wave_volume = 0.0;         // immersed volume weighted by the wave decay exp(-g z / V^2) over the layers

  // Equivalent body of revolution and its boundary layer (hydro/body_potential_flow.hpp,
  // hydro/boundary_layer_march.hpp).  Index 53 of meridian_length holds the
  // forward end of the wetted length when the bow station itself is wet.
  RangeArray<double, 0, 53> meridian_length{};  // arc length along the body's meridian from the forward end
  double max_section_radius = 0.0;  // chart radius of the largest section
  double bow_radius_slope = 0.0;    // chart radius 0.1 lwl_heeled aft of the bow over 0.1 lwl_heeled, >= 0
  double bl_start_arc = 0.0;        // arc length where the boundary layer starts (dx aft of x_wave_fwd)
  double r_viscous_cb = 0.0;        // viscous resistance of the canoe body, N
  RangeArray<double, 0, 52> bl_theta{};         // momentum thickness at each station of the march
  RangeArray<double, 0, 52> bl_shape_factor{};  // shape factor there; theta times it is the displacement thickness
  double q_water = 0.0;             // dynamic pressure 0.5 rho_water V_boat^2, N/m^2
  // Hull, keel, rudders and bulb together, from the force assembly.
  double total_volume = 0.0;        // m^3
  double total_lcb = 0.0;           // x of its centre, m
};

}  // namespace brevanto
