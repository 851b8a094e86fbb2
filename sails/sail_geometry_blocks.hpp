// The blocks the sail geometry reads and writes, gathered so that the clew
// solve and the two station builders take them as two arguments.
//
// SailSetup: set-up data, read only.  SailGeometry: the working blocks the
// sail geometry writes, and the sailing state it reads from them (V_boat and
// Z_trim of BoatState).  sail_setup_of and sail_geometry_of take them from
// the run object's two groups.
#pragma once

#include "state/boat_state.hpp"
#include "state/heeled_rig_geometry.hpp"
#include "state/jib_shape_constants.hpp"
#include "state/jib_shape_state.hpp"
#include "state/jib_strip_state.hpp"
#include "state/main_strip_state.hpp"
#include "state/mast_data.hpp"
#include "state/physical_constants.hpp"
#include "state/rig_geometry.hpp"
#include "state/rig_trim_state.hpp"
#include "state/run_state.hpp"
#include "state/sail_foot_vortex.hpp"
#include "state/sail_stations.hpp"
#include "state/sail_strip_camber.hpp"
#include "state/sail_strip_coefs.hpp"
#include "state/sail_trim_geometry.hpp"
#include "state/sheet_solve_state.hpp"
#include "state/shroud_line.hpp"
#include "state/strip_vortex_geometry.hpp"
#include "state/upright_hull.hpp"
#include "state/wind_profile.hpp"
#include "state/wind_profile_state.hpp"

namespace brevanto {

struct SailSetup {
  const PhysicalConstants& constants;
  const RigGeometry& rig;
  const JibShapeConstants& jib_shape;
  const SailStations& stations;
  const WindProfile& wind_profile;
  const MastData& mast;
  const ShroudLine& shroud;
  const UprightHull& hull;
};

struct SailGeometry {
  SailTrimGeometry& trim;
  SheetSolveState& sheet;
  RigTrimState& rig;
  JibShapeState& jib_shape;
  WindProfileState& wind_profile;
  HeeledRigGeometry& heeled_rig;
  BoatState& boat;
  MainStripState& main;
  JibStripState& jib;
  SailStripCoefs& coefs;
  SailStripCamber& camber;
  SailFootVortex& foot;
  StripVortexGeometry& vortex;
};

inline SailSetup sail_setup_of(const SetupData& s) {
  return SailSetup{s.constants, s.rig, s.jib_shape, s.sail_stations, s.wind_profile, s.mast, s.shroud, s.upright_hull};
}

inline SailGeometry sail_geometry_of(WorkingData& w) {
  return SailGeometry{w.sail_trim,  w.sheet_solve, w.rig,         w.jib_shape,   w.wind_profile,
                      w.heeled_rig, w.boat,        w.main_strips, w.jib_strips,  w.strip_coefs,
                      w.strip_camber, w.foot_vortex, w.vortex_geometry};
}

}  // namespace brevanto
