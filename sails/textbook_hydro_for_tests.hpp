// Textbook hydrodynamics of a fin-keel yacht for the tests and benchmarks of
// the coupled solve, independent of the program's own force assembly:
//  - friction by the ITTC-57 line, Re on 0.7 LWL, form factor 1.1, on the
//    canoe body's wetted surface plus both sides of keel and rudder;
//  - residuary resistance W 0.0025 (Fn/0.3)^6, the steep rise of a
//    displacement hull towards Fn 0.45;
//  - side force of keel and rudder q A CL_alpha leeway with Helmbold's lift
//    slope at the effective aspect ratio 2 b^2/A (the hull as end plate), and
//    its induced drag F^2/(q pi 2 b^2);
//  - righting moment W GM sin(heel) + crew moment cos(heel);
//  - buoyancy of the displaced volume less the waterplane (0.7 LWL BWL)
//    times the sinkage, the centre of buoyancy moved by GM_L trim.
// It writes the blocks the coupled residual and the trim objective read.
#pragma once

#include <cmath>

#include "sails/coupled_residual.hpp"
#include "state/run_state.hpp"

namespace brevanto::testing {

class TextbookHydro final : public HydroForceAssembly {
 public:
  bool fail = false;  // every evaluation fails
  int calls = 0;

  bool evaluate(const SetupData& s, WorkingData& w) override {
    ++calls;
    BoatAttitude& a = w.attitude;
    set_attitude_trigonometry(a);
    if (fail) return false;
    const PhysicalConstants& pc = s.constants;
    const UprightHull& h = s.upright_hull;
    const double v = w.boat.V_boat;
    const double q = 0.5 * pc.rho_water * v * v;
    const double weight = h.boat_weight;
    w.boat.froude_number = v / std::sqrt(pc.gravity * h.lwl);

    const double keel_area = s.keel.keel_lateral_area;
    const double rudder_area = s.rudder.rudder_span * 0.5 * (s.rudder.rudder_chord_root + s.rudder.rudder_chord_tip);
    const double span = s.keel.keel_span_geom;
    const double aspect = 2.0 * span * span / keel_area;
    const double slope = 2.0 * pc.pi * aspect / (2.0 + std::sqrt(aspect * aspect + 4.0));
    const double side = q * (keel_area + rudder_area) * slope * a.Delta;

    const double re = v * 0.7 * h.lwl / pc.nu_water;
    const double cf = 0.075 / ((std::log10(re) - 2.0) * (std::log10(re) - 2.0));
    const double wetted = h.wetted_surface + 2.0 * (keel_area + rudder_area);
    const double friction = 1.1 * q * wetted * cf;
    const double residuary = weight * 0.0025 * std::pow(w.boat.froude_number / 0.3, 6);
    const double induced = side * side / (q * pc.pi * 2.0 * span * span);

    HydroForces& f = w.hydro_forces;
    f.hydro_resistance = friction + residuary + induced;
    f.hydro_side_force = side;
    f.hydro_vertical = 0.0;
    f.righting_moment = weight * s.loading.metacentric_height * a.sin_heel + s.loading.crew_moment * a.cos_heel;
    w.keel.keel_heel_moment = side * (h.tc + 0.45 * span);
    w.rudder.rudder_heel_moment = 0.0;
    w.heeled_hull.hull_heel_moment = 0.0;

    const double volume = weight / (pc.rho_water * pc.gravity);
    const double waterplane = 0.7 * h.lwl * h.bwl;
    const double gm_long = 0.04 * h.lwl * h.lwl * h.lwl * h.bwl / volume;
    w.heeled_hull.total_volume = volume - waterplane * w.boat.Z_trim;
    w.heeled_hull.total_lcb = w.pitch.lcg + gm_long * w.boat.P_trim;
    w.pitch.hull_lift = 0.0;
    w.pitch.pitch_moment = 0.0;
    return true;
  }
};

}  // namespace brevanto::testing
