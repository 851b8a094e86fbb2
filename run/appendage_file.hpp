// The appendage file APPEND\<name>: keel, bulb and rudder.
//
// Layout (lines from 1; one ignored line between two values, except the
// eight keel-station lines, which follow one another, and the two ignored
// lines 27 and 28):
//   3 keel centre of gravity aft of the leading edge (scaled)   5 keel
//   section-area factor   7 keel depth (scaled)   9 keel sweep, deg
//   11..18 chord (scaled) and thickness ratio of keel stations 1..8, root first
//   20 KSTYPE   22 bulb length (0 or less: no bulb)   24, 26 bulb cross
//   dimensions   29 DYRUD (0: one centreline rudder)   31 rudder cant, deg
//   33 rudder span (scaled)   35 rudder centre of gravity (scaled)
//   37 rudder sweep, deg   39, 41 root and tip chord (scaled)
//   43, 45 root and tip thickness ratio   47 rudder section-area factor
//   49 RSTYPE
// "Scaled" lengths are multiplied by the case's appendage scale.
//
// read_appendage_file checks that the name is a plain file name, opens
// unit 3 on "APPEND\" + name, reads and validates the file, writes the
// foil-range warnings (console and fort.11) and derives the sweep and cant
// trigonometry and the bulb's volume and wetted area.  It returns normally on
// success; an input fault writes its console message and throws
// FatalError::fatal_path.  A value that cannot be read or a file shorter than
// 49 lines ends the run through the record layer (FatalError::input_abort).
#pragma once

#include "state/bulb_data.hpp"
#include "state/keel_data.hpp"
#include "state/physical_constants.hpp"
#include "state/rudder_data.hpp"
#include "textio/fixed_text.hpp"
#include "textio/units.hpp"

namespace brevanto {

struct AppendageBlocks {
  KeelData& keel;
  RudderData& rudder;
  BulbData& bulb;
};

void read_appendage_file(textio::Units& units, const textio::FixedText<12>& name, double appendage_scale,
                         const PhysicalConstants& pc, AppendageBlocks& blocks);

}  // namespace brevanto
