// FoilStripState: the keel and rudder strip terms that change with the
// sailing state; the per-run strip factors are FoilStripData.
//  - rudder_wake_span: the part of the rudder span inside the keel and hull
//    wake (m), set by the rudder immersion, read by the rudder force model.
//  - keel_root_cl: the root lift coefficient the keel carries over onto the
//    hull, rewritten and read by the keel force model (the foil strip table
//    calls it keel_tip_term).
#pragma once

namespace brevanto {

struct FoilStripState {
  double rudder_wake_span = 0.0;
  double keel_root_cl = 0.0;
};

}  // namespace brevanto
