// The blocks that reading the offsets and processing the hull touch, gathered
// so that the start-up call passes them as one argument.
//
// Written: the raw offsets, the processed hull, the hull's upright fields
// (z_keel_deep, x_keel_deep, canoe_volume), the rig's HTACK, HBOOM,
// x_reference (scaled), rig_origin_x and mast_station, the keel and rudder
// placement fields.  Read only: the case options, bulb, mast diameters, keel
// strip weights and the physical constants.
#pragma once

#include "state/bulb_data.hpp"
#include "state/case_options.hpp"
#include "state/hull_offsets.hpp"
#include "state/hull_sections.hpp"
#include "state/keel_data.hpp"
#include "state/keel_strip_grid.hpp"
#include "state/mast_data.hpp"
#include "state/physical_constants.hpp"
#include "state/rig_geometry.hpp"
#include "state/rudder_data.hpp"
#include "state/upright_hull.hpp"

namespace brevanto {

struct HullSetup {
  HullOffsets& offsets;
  HullSections& sections;
  UprightHull& upright;
  RigGeometry& rig;
  KeelData& keel;
  RudderData& rudder;
  const CaseOptions& options;
  const BulbData& bulb;
  const MastData& mast;
  const KeelStripGrid& strips;
  const PhysicalConstants& constants;
};

}  // namespace brevanto
