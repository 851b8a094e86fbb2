// WindProfileState: the apparent-wind terms the sail geometry derives from
// the wind profile for the sailing state being evaluated; the profile itself
// is WindProfile.
//  - j_ref: the reference induced-velocity scale, 0.06 of the mainsail's
//    apparent wind at station 15 (m/s), set by the mainsail stations.
//  - jib_shadow_station: the first headsail station, counted from the head,
//    whose onset the deck's wind shadow reduces (32 when none is), set by the
//    headsail stations.
#pragma once

namespace brevanto {

struct WindProfileState {
  double j_ref = 0.0;
  int jib_shadow_station = 0;
};

}  // namespace brevanto
