#include "run/run_sequence.hpp"

#include <string>

#include "hull/hull_setup.hpp"
#include "hull/offsets_reader.hpp"
#include "hull/section_shape_check.hpp"
#include "hull/upright_hydrostatics.hpp"
#include "hydro/foil_strip_factors.hpp"
#include "hydro/wave_added_resistance.hpp"
#include "report/report_body.hpp"
#include "report/report_header.hpp"
#include "run/derived_after_hull.hpp"
#include "run/program_frame.hpp"
#include "run/solve_dialogue.hpp"
#include "run/startup_tables.hpp"
#include "textio/fatal_error.hpp"

namespace brevanto {

namespace {

// Station tables, starting circulation, the splines of the four sail-section
// polar families and the keel strip grid: nothing but pi and built-in data.
void build_startup_tables(RunContext& ctx) {
  SetupData& s = ctx.state.setup;
  s.constants.pi = 3.141592653589793;
  fill_station_tables(s.constants.pi, s.station_trig, s.initial_circulation);
  init_polar_families(s.polar_a, s.polar_a_coef, s.polar_b, s.polar_c, s.polar_d);
  init_spanwise_correction_table(s.constants.pi, s.keel_strip_grid);
}

// INPUT\BRV_###_IN.TXT on unit 2, which names and opens the appendage file.
void read_case_input(RunContext& ctx) {
  SetupData& s = ctx.state.setup;
  WorkingData& w = ctx.state.work;
  CaseInputBlocks blocks{s.station_trig, s.constants, s.case_options, ctx.state.progress.trims,
                         s.anemometer,   s.loading,   s.rig,          s.jib_shape,
                         s.sail_stations, s.mast,     s.shroud,       s.wind_profile,
                         w.wind,         s.upright_hull, w.heeled_hull, s.waves,
                         s.boundary_layer, s.foil_strips, s.keel,     s.rudder,
                         s.bulb};
  open_and_read_case_file(ctx.units, ctx.case_id.view(), blocks, ctx.locals.case_file);
}

// OFFSETS\OFFS_###.TXT: raw points, cleaning, processed sections, volume
// match, keel and rudder placement; the warning for sections a heeled
// waterline meets more than twice on one side; then the trims as read are
// kept for the retry question.
void read_hull(RunContext& ctx) {
  SetupData& s = ctx.state.setup;
  HullSetup hull{s.hull_offsets, s.hull_sections, s.upright_hull, s.rig,  s.keel,           s.rudder,
                 s.case_options, s.bulb,          s.mast,         s.keel_strip_grid, s.constants};
  if (read_hull_offsets(ctx.units, ctx.case_id.view(), hull) != HullReadStatus::ok) {
    throw FatalError::fatal_path("hull offsets");
  }
  warn_multiply_crossed_stations(ctx.units, s.hull_sections, s.hull_offsets, s.case_options.XAXIS);
  ctx.locals.trims_as_read = ctx.state.progress.trims;
}

// Upright hydrostatics and form ratios, the propeller check, the values
// derived from the metacentre height and the canoe body, then the mast and
// boom placed on the deck outline.
void measure_upright_hull(RunContext& ctx) {
  SetupData& s = ctx.state.setup;
  WorkingData& w = ctx.state.work;
  UprightResults upright;
  if (compute_upright_hydrostatics(s.constants, s.keel_strip_grid, s.bulb, s.hull_sections, s.upright_hull,
                                   s.keel, s.rudder, s.foil_strips, s.loading, s.rig, s.waves, upright,
                                   ctx.units) != UprightStatus::ok) {
    throw FatalError::fatal_path("upright hydrostatics");
  }
  ctx.locals.lcb = upright.lcb;
  ctx.locals.km = upright.km;
  check_propeller_area(w.heeled_hull, s.upright_hull, ctx.units);
  set_values_after_upright_hydrostatics(upright.km, s.hull_sections, s.keel, s.upright_hull, s.loading, w.boat,
                                        s.bulb, ctx.units);
  check_rig_over_deck(s.upright_hull, s.hull_sections, s.rig, s.mast, s.case_options, ctx.units);
}

// BRV\Coeff_###, BRV\OUT_### and BRV\Vi_###, then the report's first lines.
void open_outputs(RunContext& ctx) {
  SetupData& s = ctx.state.setup;
  open_report_files(ctx.units, ctx.case_id);
  write_report_header(ctx.units, ctx.case_id, ctx.locals.case_file.case_title, ctx.locals.case_file.appendage_file,
                      s.upright_hull, s.hull_sections);
}

// Heel, leeway, speed, sinkage and trim to start from, default trims, then
// the Reynolds number per metre (fixed for the run) and the centre of gravity.
void estimate_starting_state(RunContext& ctx) {
  SetupData& s = ctx.state.setup;
  WorkingData& w = ctx.state.work;
  estimate_initial_state(s.constants, s.wind_profile, s.rig, s.sail_stations, s.upright_hull, s.loading,
                         w.attitude, w.boat, w.wind, s.mast, ctx.state.progress.trims, s.initial_circulation,
                         ctx.locals.start, ctx.units);
  set_start_reynolds_and_lcg(s.constants, w.boat, s.upright_hull, ctx.locals.lcb, w.heeled_hull, w.pitch);

  // What the estimate hands to the coupled solve: the scaled starting state
  // (induced velocities cleared), the height of the mast foot, the spike limit.
  Progress& p = ctx.state.progress;
  p.best_flow.x.fill(0.0);
  for (int i = kHeelVariable; i <= kTrimVariable; ++i) p.best_flow.x[i] = ctx.locals.start.scaled_state[i];
  w.heeled_rig.rig_base_height = ctx.locals.start.rig_base_height;
  p.flow_control.max_spikes = ctx.locals.start.max_spikes;
}

void setup_foils(RunContext& ctx) {
  SetupData& s = ctx.state.setup;
  setup_foil_strip_factors(s.keel, s.rudder, s.keel_strip_grid, ctx.state.work.heeled_hull.re_per_m, s.constants.pi,
                           s.foil_strips);
}

// Flat water: the fixed near-surface turbulence term.  A seaway: the
// wave-response tables and the added resistance at six Froude numbers.
void prepare_sea_state(RunContext& ctx) {
  SetupData& s = ctx.state.setup;
  if (s.waves.CLIMAT == 0) {
    s.waves.turbulence_const = kFlatWaterTurbulence;
    return;
  }
  const WaveResistanceStatus status =
      compute_wave_added_resistance(s.constants, s.upright_hull, s.wind_profile, s.waves, ctx.units);
  ctx.state.progress.statics.wave_file_error = static_cast<int>(status);
  if (status != WaveResistanceStatus::ok) throw FatalError::fatal_path("wave-response tables");
}

// The end of a regular run: the report and tables of the state the last
// evaluation left (none when no trim was evaluated), then the wait for Enter.
void finish_run(RunContext& ctx) {
  if (ctx.trim_objective) {
    const std::string case_file = "INPUT\\BRV_" + std::string(ctx.case_id.view()) + "_IN.TXT";
    const ReportArguments args{ctx.state.progress.statics.Ispike, ctx.locals.case_file.main_hoist, case_file};
    write_report(ctx.units, ctx.state.setup, ctx.state.work, ctx.state.progress, args);
  }
  end_regularly(ctx.units);
}

}  // namespace

void run_sequence(RunContext& ctx) {
  build_startup_tables(ctx);
  read_case_input(ctx);
  read_hull(ctx);
  measure_upright_hull(ctx);
  open_outputs(ctx);
  estimate_starting_state(ctx);
  setup_foils(ctx);
  prepare_sea_state(ctx);
  write_evaluation_header(ctx.units);
  if (ctx.trim_objective) {
    solve_starting_trims(ctx);
    run_optimisation_dialogue(ctx);
  }
  finish_run(ctx);
}

}  // namespace brevanto
