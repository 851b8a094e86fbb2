// HullFlowMemo: the results of the hull-flow phases of the last force
// assemblies, each kept with the few inputs it reads besides the set-up
// data, so that a phase whose inputs are bit-identical to those of a kept
// result is restored instead of run again.
//
// A fresh Jacobian of the coupled solve evaluates the forces at the
// unperturbed state and at states with one of heel, leeway, speed, sinkage
// and trim stepped.  Leeway enters none of the hull-flow phases, and speed
// only those that read the wave profile: the leeway and speed columns
// measure the heeled hull and its layers at the unperturbed heel, sinkage
// and trim, and the leeway column also repeats the body flow.
//  - hydrostatics: the heeled hydrostatics, read from heel (its sine,
//    cosine and tangent), sinkage, trim and the step length;
//  - layer_areas: the areas and depths of the heeled layers, read from the
//    same attitude, the immersed hull's wetted run and its greatest depth;
//  - body_flow: the equivalent body's potential flow and the hull's wave
//    profile, read from the immersed hull measured at the same attitude and
//    step length (the heeled hydrostatics' inputs), the Froude number and
//    the Reynolds number per metre.
// Two entries each, the older replaced first: the heel column runs between
// the unperturbed state and the leeway and speed columns.
//
// Lives in the working data beside the kept boundary-layer marches and, like
// them, is written only while the coupled residual runs the assembly with
// its force reuse on (BoundaryLayerMemo::active); otherwise every phase runs.
// Kept across solver entries: the phases read nothing else but set-up data,
// read-only after start-up.  Inputs are compared byte for byte (the input
// blocks have no padding); only successful phases are kept.  Fixed storage,
// nothing allocated.
#pragma once

#include <cstring>
#include <type_traits>

#include "numerics/index_array.hpp"
#include "state/boundary_layer.hpp"
#include "state/heeled_hull.hpp"
#include "state/hull_layers.hpp"
#include "state/hull_wave_profile.hpp"
#include "state/keel_hull_geometry.hpp"
#include "state/keel_state.hpp"

namespace brevanto {

// The last two results of one phase with the inputs they came from.
template <class Inputs, class Results>
struct KeptPhaseResults {
  static_assert(std::is_trivially_copyable_v<Inputs> && std::is_trivially_copyable_v<Results>);
  struct Entry {
    bool used = false;
    Inputs in{};
    Results out{};
  };
  Entry entries[2]{};
  int next = 0;   // the entry the next kept result replaces
  int last = -1;  // the entry last restored from or kept into
  long hits = 0;  // results restored (for tests and benchmarks)

  // Whether results for bit-identical inputs are kept (not counted).
  bool holds(const Inputs& in) const { return index_of(in) >= 0; }
  // The results kept for bit-identical inputs (counted as restored), or null.
  const Results* find(const Inputs& in) {
    const int i = index_of(in);
    if (i < 0) return nullptr;
    ++hits;
    last = i;
    return &entries[i].out;
  }
  // The slot for the results of inputs `in`, replacing the older entry.
  Results& keep(const Inputs& in) {
    last = next;
    Entry& m = entries[next];
    next = 1 - next;
    m.used = true;
    std::memcpy(&m.in, &in, sizeof in);
    return m.out;
  }

 private:
  int index_of(const Inputs& in) const {
    for (int i = 0; i < 2; ++i) {
      if (entries[i].used && std::memcmp(&entries[i].in, &in, sizeof in) == 0) return i;
    }
    return -1;
  }
};

// Heel, sinkage and trim as the heeled hull is measured at them.
struct HullAttitudeInputs {
  double Phi = 0.0;
  double sin_heel = 0.0;
  double cos_heel = 0.0;
  double tan_heel = 0.0;
  double Z_trim = 0.0;
  double P_trim = 0.0;
};

struct HydrostaticsInputs {
  HullAttitudeInputs attitude{};
  double dx = 0.0;
};
static_assert(sizeof(HydrostaticsInputs) == 7 * sizeof(double));

// What the heeled hydrostatics write: the immersed-form fields of the heeled
// hull, the section at the keel station, the keel under the heeled hull and
// the hull's greatest depth (the blocks kept whole, copied both ways by
// copy_heeled_hydrostatics, hull/heeled_hydrostatics.hpp).
struct HydrostaticsResults {
  HeeledHull heeled_hull{};
  KeelState keel{};
  KeelHullGeometry keel_hull{};
  double hull_depth = 0.0;
};

struct LayerAreaInputs {
  HullAttitudeInputs attitude{};
  double hull_depth = 0.0;
  double first_station_area = 0.0;  // immersed area of station i_first
  int n_wet = 0;
  int i_first = 0;
};
static_assert(sizeof(LayerAreaInputs) == 8 * sizeof(double) + 2 * sizeof(int));

struct LayerAreaResults {
  RangeArray<double, 1, 53> layer_area{};
  RangeArray<double, 1, 53> layer_depth{};
};

struct BodyFlowInputs {
  HydrostaticsInputs hull{};
  double froude_number = 0.0;
  double re_per_m = 0.0;
};
static_assert(sizeof(BodyFlowInputs) == 9 * sizeof(double));

// What the body flow writes: the wave profile and the boundary-layer tables
// whole (the force assembly clears the tables first), the arc lengths along
// the meridian (cleared first too), the body's radii, the start of the
// boundary layer, its surface speeds for the pitch balance and the
// squared-pressure integral.
struct BodyFlowResults {
  HullWaveProfile wave{};
  BoundaryLayerState boundary_layer{};
  RangeArray<double, 0, 53> meridian_length{};
  double max_section_radius = 0.0;
  double bow_radius_slope = 0.0;
  double bl_start_arc = 0.0;
  double body_speed_peak = 0.0;
  double body_speed_004 = 0.0;
  double body_speed_025 = 0.0;
  double cp_squared = 0.0;
};

struct HullFlowMemo {
  KeptPhaseResults<HydrostaticsInputs, HydrostaticsResults> hydrostatics{};
  KeptPhaseResults<LayerAreaInputs, LayerAreaResults> layer_areas{};
  KeptPhaseResults<BodyFlowInputs, BodyFlowResults> body_flow{};
};

}  // namespace brevanto
