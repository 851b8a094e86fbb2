// The case file INPUT\BRV_###_IN.TXT: wind and water, sea state, rig and sail
// dimensions, hull-file layout, scaling, displacement and crew, the appendage
// file name, rudder angle and starting trims.
//
// Layout: line 1 ignored, line 2 the title (first 70 characters), line 3
// ignored, item k (k = 1..62) the first value on line 2k + 2, every other
// line up to 126 ignored, nothing after line 126 read.
//
// read_case_file reads unit 2 (already open on the case file), converts every
// value to internal units, validates it, derives the rig, sail-station, wind,
// air and water quantities and then reads the appendage file on unit 3.
// It returns normally on success.  Every input fault writes its console
// message(s) and throws FatalError::fatal_path; the blocks then hold whatever
// was set before the fault (nothing is rolled back, the run ends).  A value
// that cannot be read as its type, or a file that ends before line 126, ends
// the run through the record layer (FatalError::input_abort naming the unit,
// the file and the line).  An item line that holds no value (blank, a slash
// or a null value) is refused with a message naming the item and the line,
// so that no later item is silently taken from the wrong line.
//
// open_and_read_case_file is the run's entry for the case input: it forms
// "INPUT\BRV_" + case id + "_IN.TXT", opens unit 2 on it and calls
// read_case_file.
#pragma once

#include <string_view>

#include "state/anemometer_point.hpp"
#include "state/boundary_layer.hpp"
#include "state/bulb_data.hpp"
#include "state/case_options.hpp"
#include "state/foil_strip_data.hpp"
#include "state/heeled_hull.hpp"
#include "state/jib_shape_constants.hpp"
#include "state/keel_data.hpp"
#include "state/loading_condition.hpp"
#include "state/mast_data.hpp"
#include "state/physical_constants.hpp"
#include "state/rig_geometry.hpp"
#include "state/rudder_data.hpp"
#include "state/sail_stations.hpp"
#include "state/shroud_line.hpp"
#include "state/station_trig.hpp"
#include "state/trim_vector.hpp"
#include "state/upright_hull.hpp"
#include "state/wave_added_resistance.hpp"
#include "state/wind_profile.hpp"
#include "state/wind_state.hpp"
#include "textio/fixed_text.hpp"
#include "textio/units.hpp"

namespace brevanto {

inline constexpr int kCaseFileUnit = 2;
inline constexpr int kAppendageFileUnit = 3;

// The line of the case file on which item k stands.
constexpr long case_item_line(int k) { return 2L * k + 2; }

// The blocks the case input reads (the start-up station tables) and writes,
// by reference into the run state.
struct CaseInputBlocks {
  const StationTrig& station_trig;
  PhysicalConstants& constants;
  CaseOptions& options;
  TrimVector& trims;
  AnemometerPoint& anemometer;
  LoadingCondition& loading;
  RigGeometry& rig;
  JibShapeConstants& jib_shape;
  SailStations& stations;
  MastData& mast;
  ShroudLine& shroud;
  WindProfile& wind;
  WindState& wind_state;
  UprightHull& upright;
  HeeledHull& heeled;
  WaveAddedResistance& waves;
  BoundaryLayer& boundary_layer;
  FoilStripData& foil_strips;
  KeelData& keel;
  RudderData& rudder;
  BulbData& bulb;
};

// What the case reader hands back to the run besides the blocks.
struct CaseFileResult {
  textio::FixedText<70> case_title;      // line 2, blank-padded
  textio::FixedText<12> appendage_file;  // item 51, blank-padded
  double main_hoist = 0.0;               // item 27 as a fraction of P
};

// case_file_name: the name unit 2 was opened on, for the messages.
void read_case_file(textio::Units& units, std::string_view case_file_name, CaseInputBlocks& blocks,
                    CaseFileResult& result);

void open_and_read_case_file(textio::Units& units, std::string_view case_id, CaseInputBlocks& blocks,
                             CaseFileResult& result);

}  // namespace brevanto
