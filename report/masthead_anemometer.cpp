/*
 * Computes the reading of a masthead instrument: the free stream at the mast top plus the velocity
 * the sails' wake induces at the instrument, turned into knots and degrees.
 */
#include "report/masthead_anemometer.hpp"

#include <cmath>

#include "sails/induced_velocities.hpp"
#include "sails/station_kernels.hpp"
#include "state/run_state.hpp"

namespace brevanto {

MastheadPoint masthead_anemometer_point(const SetupData& setup) {
  const RigGeometry& rig = setup.rig;
  return MastheadPoint{-0.5 * setup.mast.DMAST2 - setup.anemometer.anemometer_forward,
                       rig.LMAST - rig.boom_above_tack + setup.anemometer.anemometer_above_top};
}

MastheadWind compute_masthead_wind(const SetupData& setup, const WorkingData& work) {
  const MastheadPoint q = masthead_anemometer_point(setup);
  const StripFlow& flow = work.strip_flow;
  double vy = 0.0, vx = 0.0;
  // The lateral component vy is passed before vx. Both are doubles, so a swap would compile and go
  // unnoticed.
  sum_wake_velocity_at_point(setup.constants.pi, flow.main_shed, flow.main_circ, flow.jib_shed, flow.jib_circ,
                             work.vortex_geometry, vy, vx, q.px, q.pz);
  int interval = 8;
  const ApparentWind free = apparent_wind_at(setup.wind_profile, work.attitude, work.boat,
                                             work.heeled_rig.rig_base_height, setup.rig.mast_top_z, interval);
  const double ux = free.ux + vx;
  // Heel scales the free stream alone: free.uy = 2.0, cos_heel = 0.5 and vy = 0.3 give 1.3, not
  // 1.15.
  const double uy = free.uy * work.attitude.cos_heel + vy;
  return MastheadWind{std::sqrt(ux * ux + uy * uy) * setup.constants.knots_per_mps,
                      std::atan2(uy, ux) / setup.constants.deg_to_rad};
}

}  // namespace brevanto
