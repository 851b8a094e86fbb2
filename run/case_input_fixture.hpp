// Test fixture of the case input: the blocks the reader writes, a scratch
// working folder holding a copy of the bundled example (INPUT, APPEND,
// OFFSETS, BRV), and a run of the case reader that captures the console, the
// way the run ended and the side files fort.11 and fort.12.
#pragma once

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "run/case_file.hpp"
#include "run/program_frame.hpp"
#include "run/run_sequence.hpp"
#include "testing/example_case.hpp"
#include "testing/temp_folder.hpp"
#include "textio/fatal_error.hpp"
#include "textio/units.hpp"

namespace brevanto::testing {

struct CaseBlocks {
  StationTrig station_trig;
  PhysicalConstants constants;
  CaseOptions options;
  TrimVector trims;
  AnemometerPoint anemometer;
  LoadingCondition loading;
  RigGeometry rig;
  JibShapeConstants jib_shape;
  SailStations stations;
  MastData mast;
  ShroudLine shroud;
  WindProfile wind;
  WindState wind_state;
  UprightHull upright;
  HeeledHull heeled;
  WaveAddedResistance waves;
  BoundaryLayer boundary_layer;
  FoilStripData foil_strips;
  KeelData keel;
  RudderData rudder;
  BulbData bulb;

  CaseBlocks() {
    // The start-up station angles k*pi/32.
    const double h = 0.03125 * constants.pi;
    for (int k = 0; k <= 32; ++k) station_trig.station_cos(k) = std::cos(k * h);
    station_trig.station_cos(0) = 1.0;
    station_trig.station_cos(16) = 0.0;
    station_trig.station_cos(32) = -1.0;
    for (int k = 1; k <= 31; ++k) station_trig.station_sin(k) = std::sin(k * h);
    for (int k = 1; k <= 32; ++k) station_trig.station_mid_cos(k) = std::cos(k * h - 0.5 * h);
  }

  CaseInputBlocks refs() {
    return CaseInputBlocks{station_trig, constants, options,  trims,     anemometer,     loading,     rig,
                           jib_shape,    stations,  mast,     shroud,    wind,           wind_state,  upright,
                           heeled,       waves,     boundary_layer, foil_strips, keel, rudder, bulb};
  }
};

inline std::vector<std::string> read_lines(const std::filesystem::path& p) {
  std::vector<std::string> lines;
  std::ifstream in(p);
  std::string line;
  while (std::getline(in, line)) lines.push_back(line);
  return lines;
}

inline std::string read_file(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

inline void write_lines(const std::filesystem::path& p, const std::vector<std::string>& lines) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  for (const std::string& l : lines) out << l << '\n';
}

// A fresh working folder with the example case EX1 (and EX2, EX3).
class ExampleFolder {
 public:
  ExampleFolder() {
    namespace fs = std::filesystem;
    const fs::path example = example_case_folder();
    for (const char* sub : {"INPUT", "APPEND", "OFFSETS"}) {
      fs::copy(example / sub, dir_ / sub, fs::copy_options::recursive);
    }
    fs::create_directories(dir_ / "BRV");
  }

  const std::filesystem::path& dir() const { return dir_; }
  std::filesystem::path case_file(const std::string& id = "EX1") const {
    return dir_ / "INPUT" / ("BRV_" + id + "_IN.TXT");
  }
  std::filesystem::path appendage_file() const { return dir_ / "APPEND" / "EX1_APP.TXT"; }

  // Replaces line `line` (from 1) of a file.
  static void set_line(const std::filesystem::path& p, int line, const std::string& text) {
    std::vector<std::string> lines = read_lines(p);
    lines.at(static_cast<std::size_t>(line - 1)) = text;
    write_lines(p, lines);
  }
  // Keeps the first `count` lines of a file.
  static void keep_lines(const std::filesystem::path& p, int count) {
    std::vector<std::string> lines = read_lines(p);
    lines.resize(static_cast<std::size_t>(count));
    write_lines(p, lines);
  }

 private:
  TempFolder folder_;
  const std::filesystem::path& dir_ = folder_.path();
};

enum class Ending { regular, fatal_path, input_abort };

struct CaseRun {
  Ending ending = Ending::regular;
  std::string console;        // everything written to the console
  std::string abort_message;  // what() of an input abort
  std::string fort11;
  std::string fort12;
  CaseFileResult result;
};

// Reads case `id` in the folder as the run does; on the fatal path the
// program frame's fatal-path lines follow, as in the program.
inline CaseRun run_case_input(const ExampleFolder& folder, CaseBlocks& blocks, const std::string& id = "EX1") {
  CaseRun run;
  std::istringstream console_in;
  std::ostringstream console_out;
  {
    textio::Units units(console_in, console_out, folder.dir());
    CaseInputBlocks refs = blocks.refs();
    try {
      open_and_read_case_file(units, id, refs, run.result);
    } catch (const FatalError& e) {
      if (e.kind() == FatalError::Kind::fatal_path) {
        run.ending = Ending::fatal_path;
        take_fatal_path(units);
      } else {
        run.ending = Ending::input_abort;
        run.abort_message = e.what();
      }
    }
  }
  run.console = console_out.str();
  run.fort11 = read_file(folder.dir() / "fort.11");
  run.fort12 = read_file(folder.dir() / "fort.12");
  return run;
}

// Runs the run sequence on `ctx` as the program does: true when it ended on
// the fatal path, whose lines then follow as in the program; any other
// failure propagates.
inline bool run_sequence_as_program(RunContext& ctx) {
  try {
    run_sequence(ctx);
  } catch (const FatalError& e) {
    if (e.kind() != FatalError::Kind::fatal_path) throw;
    take_fatal_path(ctx.units);
    return true;
  }
  return false;
}

}  // namespace brevanto::testing
