// BoundaryLayerMemo: the last two boundary-layer marches of the coupled
// solves, each with everything the march reads from the working data, so that
// a march from the same inputs (the leeway column of a fresh Jacobian
// repeats the hull flow of the unperturbed state: leeway enters neither the
// heeled hull, nor its body flow, nor its boundary layer) is restored
// instead of run again.
//
// Written by the boundary-layer phase of the hydrodynamic force assembly
// (hydro/hydro_forces.cpp) only while `active`, which the coupled residual
// sets around its own assemblies when its force reuse is enabled.  Kept
// across solver entries: the march reads nothing else but set-up data,
// read-only after start-up, so a coupled solve that starts at the state the
// last one ended at restores that march too.
// Inputs are compared bit for bit: the heeled hull's fields the march
// reads, the wave profile, the boundary-layer tables of the body flow, boat
// speed, form factor, turbulence level, the step length and the
// integrator's starting state.  A restored march leaves the blocks exactly
// as the march would have: the boundary-layer tables, the heeled hull's arc
// lengths, momentum thicknesses, shape factors and viscous resistance, and
// the form factor.  Only successful marches are kept.
// The other hull-flow phases that read only set-up data and a few changing
// inputs keep their results beside the marches, under the same switch
// (state/hull_flow_memo.hpp).
#pragma once

#include "numerics/index_array.hpp"
#include "state/boundary_layer.hpp"
#include "state/bulirsch_stoer_state.hpp"
#include "state/hull_flow_memo.hpp"
#include "state/hull_wave_profile.hpp"

namespace brevanto {

// What one march reads besides the set-up data.
struct BoundaryLayerMarchInputs {
  double dx = 0.0;
  double V_boat = 0.0;
  double hull_form_factor = 0.0;
  double turbulence = 0.0;
  int n_wet = 0;
  int i_first = 0;
  int i_max_section = 0;
  int unused = 0;  // no padding: the inputs are compared byte for byte
  double bl_start_arc = 0.0;
  double bow_depth_near = 0.0;
  double bow_beam_near = 0.0;
  RangeArray<double, 0, 53> meridian_length{};
  HullWaveProfile wave{};
  BoundaryLayerState tables{};
  BulirschStoerState steps{};
};

// What one march writes into the working data.
struct BoundaryLayerMarchOutputs {
  BoundaryLayerState boundary_layer{};
  RangeArray<double, 0, 53> meridian_length{};
  RangeArray<double, 0, 52> bl_theta{};
  RangeArray<double, 0, 52> bl_shape_factor{};
  double r_viscous_cb = 0.0;
  double hull_form_factor = 0.0;
};

using KeptMarches = KeptPhaseResults<BoundaryLayerMarchInputs, BoundaryLayerMarchOutputs>;

struct BoundaryLayerMemo {
  bool active = false;
  KeptMarches marches{};     // hits: marches restored (for tests and benchmarks)
  HullFlowMemo hull_flow{};  // the other hull-flow phases, kept the same way
};

}  // namespace brevanto
