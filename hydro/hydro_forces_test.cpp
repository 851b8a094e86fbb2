// The force assembly on the example yacht, set up by the program's own
// start-up: the upright statics against the displacement and the metacentric
// height, the upright resistance against an independent estimate (ITTC-57
// friction and the measured residuary resistance of the nearest
// systematic-series hull), a sweep over the solver's range of heel, leeway
// and speed, each failing phase, twin rudders, equal states evaluated after
// different ones, and the five totals recomputed from their component
// terms.  Two closed forms of the assembly's own terms
// (turbulence level, added resistance by Froude number) come first.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <type_traits>
#include <vector>

#include "hydro/hydro_force_phases.hpp"
#include "hydro/hydro_forces_cases.hpp"
#include "hydro/rudder_forces.hpp"
#include "testing/allocation_counter.hpp"

namespace brevanto {
namespace {

using namespace hydro_forces_cases;

constexpr double kPi = 3.141592653589793;

// Below 1 m/s the level falls as V^(-1/3) (both terms scale as V^(-2/3) under
// the root), above it as V^(-4/3) (divided by V); the two laws meet at 1 m/s.
TEST(TurbulenceLevel, ScalesWithSpeedOnBothSidesOfOneMetrePerSecond) {
  const double nu = 1.19e-6;
  const double c = 5.8053e-05;
  auto tu = [&](double v) { return turbulence_level(v, nu, c, kPi); };
  EXPECT_NEAR(tu(0.5) / tu(0.25), std::pow(2.0, -1.0 / 3.0), 1e-13);
  EXPECT_NEAR(tu(0.9) / tu(0.45), std::pow(2.0, -1.0 / 3.0), 1e-13);
  EXPECT_NEAR(tu(4.0) / tu(2.0), std::pow(2.0, -4.0 / 3.0), 1e-13);
  EXPECT_NEAR(tu(1.0) / tu(0.5), std::pow(2.0, -1.0 / 3.0), 1e-13);
  // The level itself at 1 m/s: 100 sqrt(c (pi/(1e6 nu))^(-2/3) |48^(-2/3) - 3.6^(-2/3)|).
  const double k = std::pow(kPi / (1e6 * nu), -2.0 / 3.0);
  EXPECT_NEAR(tu(1.0), 100.0 * std::sqrt(c * k * (std::pow(3.6, -2.0 / 3.0) - std::pow(48.0, -2.0 / 3.0))), 1e-12);
}

// Straight lines between the six values at Fn 0.20 .. 0.45, the end
// intervals continued, never below zero.
TEST(AddedResistance, InterpolatesByFroudeNumberAndContinuesTheEndIntervals) {
  RangeArray<double, 1, 6> r{{100.0, 150.0, 250.0, 400.0, 600.0, 900.0}};
  struct Case {
    double fn;
    double expected;
  };
  const Case cases[] = {
      {0.20, 100.0}, {0.25, 150.0}, {0.325, 325.0}, {0.45, 900.0},  // the table and a midpoint
      {0.10, 0.0},                                                  // 100 - 2 (150 - 100) = 0
      {0.15, 50.0},  {0.05, 0.0},                                   // below: the first interval, floored
      {0.50, 1200.0}, {0.60, 1800.0},                               // above: the last interval
  };
  for (const Case& c : cases) EXPECT_NEAR(added_resistance_at(r, c.fn), c.expected, 1e-9) << "Fn " << c.fn;
  RangeArray<double, 1, 6> low{{80.0, 70.0, 60.0, 60.0, 60.0, 60.0}};
  EXPECT_NEAR(added_resistance_at(low, 0.10), 100.0, 1e-9);  // 80 - 2 (70 - 80)
}

const RunState& example() {
  static const std::unique_ptr<RunState> state = example_after_startup();
  return *state;
}

struct Evaluation {
  HydroForceStatus status;
  std::unique_ptr<WorkingData> w;
};

// One force evaluation at state s, starting from the working data `from`
// (the example's after start-up by default).
Evaluation evaluate(const SailingState& s, const SetupData& setup = example().setup,
                    const WorkingData& from = example().work) {
  Console c;
  Evaluation e{{}, std::make_unique<WorkingData>(from)};
  set_sailing_state(s, *e.w);
  e.status = compute_hydro_forces(setup, *e.w, c.units);
  return e;
}

class HydroForcesExample : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_NE(&example(), nullptr); }
  static double sinkage() { return example().work.boat.Z_trim; }
  static double trim() { return example().work.boat.P_trim; }
};

// Floating upright at the design waterline, hull and appendages displace
// the case's displacement with their centre under the centre of gravity; at
// small heel the righting moment less the crew's is the weight times the
// metacentric height times sin(heel).
TEST_F(HydroForcesExample, UprightStaticsMatchDisplacementAndMetacentricHeight) {
  const SetupData& s = example().setup;
  const Evaluation up = evaluate({0.0, 0.0, 5.0, 0.0, 0.0});
  ASSERT_TRUE(up.status.ok());
  EXPECT_NEAR(up.w->heeled_hull.total_volume, s.upright_hull.VOLUME, 2e-4 * s.upright_hull.VOLUME);
  EXPECT_NEAR(up.w->heeled_hull.total_lcb, up.w->pitch.lcg, 2e-4 * s.upright_hull.lwl);
  EXPECT_NEAR(up.w->hydro_forces.righting_moment, s.loading.crew_moment, 1e-9 * s.loading.crew_moment);
  for (double deg : {1.0, 2.0, 3.0}) {
    const Evaluation e = evaluate({deg, 0.0, 5.0, 0.0, 0.0});
    ASSERT_TRUE(e.status.ok());
    const double phi = deg * kPi / 180.0;
    const double static_moment = s.loading.weight_no_crew * s.loading.metacentric_height * std::sin(phi);
    EXPECT_NEAR(e.w->hydro_forces.righting_moment - s.loading.crew_moment * std::cos(phi), static_moment,
                0.03 * static_moment)
        << deg << " degrees";
  }
}

// ---- The independent estimate of the upright resistance. ----

// Residuary resistance over displacement weight of one series hull by
// Froude number (towing tank, bare hull, upright).
struct SeriesHull {
  int number = 0;
  double cp = 0.0, l_over_vol13 = 0.0, b_over_t = 0.0, l_over_b = 0.0;
  std::vector<double> froude, rr_per_weight;

  double at(double fn) const {
    std::size_t i = 1;
    while (i + 1 < froude.size() && fn > froude[i]) ++i;
    const double t = (fn - froude[i - 1]) / (froude[i] - froude[i - 1]);
    return rr_per_weight[i - 1] + t * (rr_per_weight[i] - rr_per_weight[i - 1]);
  }
  // Root of the summed squared relative differences of the four form ratios.
  double distance(double cp_, double lv, double bt, double lb) const {
    auto d = [](double a, double b) { return (a - b) / b; };
    return std::sqrt(std::pow(d(cp_, cp), 2) + std::pow(d(lv, l_over_vol13), 2) + std::pow(d(bt, b_over_t), 2) +
                     std::pow(d(lb, l_over_b), 2));
  }
};

std::vector<SeriesHull> read_series() {
  std::ifstream in("systematic_series/residuary_resistance.csv");
  EXPECT_TRUE(in.good()) << "systematic_series/residuary_resistance.csv";
  std::vector<SeriesHull> hulls;
  std::string line;
  std::getline(in, line);
  while (std::getline(in, line)) {
    std::istringstream row(line);
    char comma;
    SeriesHull h;
    double lcb = 0.0, fn = 0.0, rr = 0.0;
    row >> h.number >> comma >> lcb >> comma >> h.cp >> comma >> h.l_over_vol13 >> comma >> h.b_over_t >> comma >>
        h.l_over_b >> comma >> fn >> comma >> rr;
    if (!row) continue;
    if (hulls.empty() || hulls.back().number != h.number) hulls.push_back(h);
    hulls.back().froude.push_back(fn);
    hulls.back().rr_per_weight.push_back(rr / 1000.0);
  }
  return hulls;
}

// ITTC-57 friction line.
double ittc57(double re) {
  const double l = std::log10(re) - 2.0;
  return 0.075 / (l * l);
}

// Hoerner's thickness form factors of a foil section and of a body of
// revolution.
double foil_form_factor(double tc) { return 1.0 + 2.0 * tc + 60.0 * std::pow(tc, 4); }
double body_form_factor(double d_over_l) { return 1.0 + 1.5 * std::pow(d_over_l, 1.5) + 7.0 * std::pow(d_over_l, 3); }

// Upright, without leeway, at the example's sinkage and trim, at 4, 6 and 7
// knots: the total resistance lies within 25 % of ITTC-57 friction on the
// wetted surfaces (canoe body with the form factor 1 + 7 (r/L_run)^3 on its
// waterline length; keel, rudder and bulb on their mean chords and length
// with Hoerner's form factors), plus the residuary resistance per weight of
// the measured series hull nearest in form ratios times the canoe body's
// weight, plus the propeller's drag area of the case.
TEST_F(HydroForcesExample, UprightResistanceLiesNearAnIndependentEstimate) {
  const SetupData& s = example().setup;
  const PhysicalConstants& pc = s.constants;
  const std::vector<SeriesHull> series = read_series();
  ASSERT_EQ(series.size(), 5u);
  const SeriesHull* nearest = &series[0];
  for (const SeriesHull& h : series) {
    const double d = h.distance(s.waves.cp_upright, s.waves.lwl_vol_ratio, s.waves.bwl_tc_ratio, s.waves.lwl_bwl_ratio);
    if (d < nearest->distance(s.waves.cp_upright, s.waves.lwl_vol_ratio, s.waves.bwl_tc_ratio,
                              s.waves.lwl_bwl_ratio)) {
      nearest = &h;
    }
  }
  const KeelData& keel = s.keel;
  const RudderData& rudder = s.rudder;
  const BulbData& bulb = s.bulb;
  double keel_tc = 0.0;
  for (int k = 1; k <= 8; ++k) keel_tc += keel.keel_tc(k) / 8.0;
  const double rudder_chord = 0.5 * (rudder.rudder_chord_root + rudder.rudder_chord_tip);

  std::ostringstream table;
  table << "  kn    Fn   friction(hull, appendages)  series " << nearest->number
        << " Rr  propeller  estimate  program  ratio\n";
  for (double knots : {4.0, 6.0, 7.0}) {
    const Evaluation e = evaluate({0.0, 0.0, knots, sinkage(), trim()});
    ASSERT_TRUE(e.status.ok()) << knots;
    const HeeledHull& hh = e.w->heeled_hull;
    const double v = e.w->boat.V_boat;
    const double q = 0.5 * pc.rho_water * v * v;
    const double r = hh.max_section_radius / hh.run_length;
    const double hull = ittc57(v * hh.lwl_heeled / pc.nu_water) * (1.0 + 7.0 * r * r * r) * q *
                        s.upright_hull.wetted_surface;
    const double fins =
        q * (ittc57(v * keel.keel_mean_chord / pc.nu_water) * foil_form_factor(keel_tc) * 2.0 *
                 keel.keel_lateral_area +
             ittc57(v * rudder_chord / pc.nu_water) * foil_form_factor(rudder.rudder_tc_mean) * 2.0 *
                 rudder.rudder_lateral_area +
             ittc57(v * bulb.bulb_length / pc.nu_water) * body_form_factor(bulb.bulb_d_over_l) *
                 bulb.bulb_wetted_area);
    const double fn = v / std::sqrt(pc.gravity * hh.lwl_heeled);
    const double residuary = nearest->at(fn) * pc.rho_water * pc.gravity * s.upright_hull.canoe_volume;
    const double propeller = hh.PIPA * q;
    const double estimate = hull + fins + residuary + propeller;
    const double program = e.w->hydro_forces.hydro_resistance;
    char row[160];
    std::snprintf(row, sizeof row, "%4.0f %6.3f %9.1f %9.1f %16.1f %10.1f %9.1f %8.1f %6.3f\n", knots, fn, hull, fins,
                  residuary, propeller, estimate, program, program / estimate);
    table << row;
    EXPECT_NEAR(program, estimate, 0.25 * estimate) << knots << " knots";
  }
  std::printf("%s", table.str().c_str());
}

// Heel 0-35 degrees, leeway 0-8 degrees, speed 1-9 knots at the example's
// sinkage and trim: every evaluation succeeds (the traps are armed); the
// side force grows with leeway, the resistance with speed, and the righting
// moment with heel up to its largest value.
TEST_F(HydroForcesExample, SweepOverHeelLeewayAndSpeed) {
  constexpr int kHeels = 8, kLeeways = 5, kSpeeds = 9;
  static double side[kHeels][kLeeways][kSpeeds], resistance[kHeels][kLeeways][kSpeeds],
      righting[kHeels][kLeeways][kSpeeds];
  auto w = std::make_unique<WorkingData>(example().work);
  Console c;
  for (int h = 0; h < kHeels; ++h) {
    for (int l = 0; l < kLeeways; ++l) {
      for (int v = 0; v < kSpeeds; ++v) {
        set_sailing_state({5.0 * h, 2.0 * l, 1.0 + v, sinkage(), trim()}, *w);
        const HydroForceStatus st = compute_hydro_forces(example().setup, *w, c.units);
        ASSERT_TRUE(st.ok()) << "heel " << 5 * h << " leeway " << 2 * l << " knots " << 1 + v << ": phase "
                             << static_cast<int>(st.phase) << " code " << st.code;
        side[h][l][v] = w->hydro_forces.hydro_side_force;
        resistance[h][l][v] = w->hydro_forces.hydro_resistance;
        righting[h][l][v] = w->hydro_forces.righting_moment;
      }
    }
  }
  for (int h = 0; h < kHeels; ++h) {
    for (int l = 0; l < kLeeways; ++l) {
      for (int v = 0; v < kSpeeds; ++v) {
        const std::string at = "heel " + std::to_string(5 * h) + " leeway " + std::to_string(2 * l) + " knots " +
                               std::to_string(1 + v);
        if (l > 0) {
          EXPECT_GT(side[h][l][v], side[h][l - 1][v]) << at;
        }
        if (v > 0) {
          EXPECT_GT(resistance[h][l][v], resistance[h][l][v - 1]) << at;
        }
      }
    }
  }
  for (int l = 0; l < kLeeways; ++l) {
    for (int v = 0; v < kSpeeds; ++v) {
      int peak = 0;
      for (int h = 1; h < kHeels; ++h) {
        if (righting[h][l][v] > righting[peak][l][v]) peak = h;
      }
      for (int h = 1; h < kHeels; ++h) {
        const std::string at = "heel " + std::to_string(5 * h) + " leeway " + std::to_string(2 * l) + " knots " +
                               std::to_string(1 + v);
        if (h <= peak) {
          EXPECT_GT(righting[h][l][v], righting[h - 1][l][v]) << at;
        } else {
          EXPECT_LE(righting[h][l][v], righting[h - 1][l][v]) << at;
        }
      }
    }
  }
}

// What an evaluation leaves for the equilibrium and the report: after a
// failure it must still be that of the last good state.
struct Totals {
  double values[14];
};

Totals totals_of(const WorkingData& w) {
  const HydroForces& f = w.hydro_forces;
  const RudderState& r = w.rudder;
  return Totals{{f.hydro_resistance, f.hydro_side_force, f.hydro_vertical, f.righting_moment, w.pitch.pitch_moment,
                 f.residuary_resistance, w.waves.added_resistance, w.pitch.body_wave_ratio, r.rudder_drag,
                 r.rudder_normal_force, r.rudder_side_force, r.rudder_vertical_force, r.rudder_pitch_moment,
                 r.rudder_heel_moment}};
}

bool same_bits(const Totals& a, const Totals& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Each failing phase ends the evaluation with the called routine's own
// code; the totals, the residuary and added resistance and the rudder
// forces (and before the keel, the pitch angle) keep the values of the good
// state evaluated before, while the heel's trigonometry (and, once the hull
// is measured, the Froude number) is that of the failed state.
TEST_F(HydroForcesExample, FailuresReturnAtOnceAndKeepThePreviousTotals) {
  struct Case {
    const char* what;
    SailingState state;
    HydroPhase phase;
    int code;
  };
  const Case cases[] = {
      {"hull lifted clear of the water", {0.0, 0.0, 6.0, 1.0, 0.0}, HydroPhase::heeled_hydrostatics, 5},
      {"body flow series does not converge", {20.0, 0.0, 0.01, -1.0, -0.1}, HydroPhase::body_flow, 8},
      {"layer spline tensions do not settle", {0.0, 5.0, 0.05, -0.6, -0.05}, HydroPhase::heeled_layers, 3},
      {"keel root out of the water", {89.0, 0.0, 0.01, 1.0, 0.1}, HydroPhase::keel, 41},
      {"no section at the keel", {60.0, 0.0, 0.01, -1.0, -0.1}, HydroPhase::keel, 42},
      {"boat at rest", {20.0, 3.0, 0.0, 0.0, 0.0}, HydroPhase::at_rest, 7},
  };
  const Evaluation good = evaluate({20.0, 4.0, 6.0, sinkage(), trim()});
  ASSERT_TRUE(good.status.ok());
  const Totals before = totals_of(*good.w);
  for (const Case& c : cases) {
    const Evaluation bad = evaluate(c.state, example().setup, *good.w);
    EXPECT_EQ(bad.status.phase, c.phase) << c.what;
    EXPECT_EQ(bad.status.code, c.code) << c.what;
    EXPECT_TRUE(same_bits(totals_of(*bad.w), before)) << c.what;
    if (c.phase != HydroPhase::keel) {
      EXPECT_EQ(bad.w->hydro_forces.pitch_angle, good.w->hydro_forces.pitch_angle) << c.what;
    }
    EXPECT_EQ(bad.w->attitude.sin_heel, std::sin(c.state.heel_deg * kPi / 180.0)) << c.what;
    if (c.phase > HydroPhase::heeled_hydrostatics) {
      EXPECT_NE(bad.w->boat.froude_number, good.w->boat.froude_number) << c.what;
    }
  }
  // A hull that cannot be measured leaves a token volume.
  const Evaluation dry = evaluate(cases[0].state);
  EXPECT_EQ(dry.w->heeled_hull.volume_heeled, 1e-9 * example().setup.upright_hull.canoe_volume);
}

// No sailing state of the example makes the boundary layer fail (40 000
// random states over heel 0-90 degrees, leeway -10-30 degrees, speed 0.001-30
// knots, sinkage and trim far beyond the solver's bounds: the march refines
// its steps until it gets through).  The one state it cannot march from is a
// surface speed that is not positive where the layer starts: fed the body
// flow's speeds reversed, the evaluation stops at the boundary layer with the
// march's own code 6, and the totals are still those of the good state.
TEST_F(HydroForcesExample, BoundaryLayerFailureReturnsTheMarchCodeAndKeepsThePreviousTotals) {
  const Evaluation good = evaluate({20.0, 4.0, 6.0, sinkage(), trim()});
  ASSERT_TRUE(good.status.ok());
  auto w = std::make_unique<WorkingData>(*good.w);
  set_sailing_state({10.0, 2.0, 5.0, sinkage(), trim()}, *w);
  Console c;
  HydroEvaluation e{example().setup, *w, c.units};
  HydroForceStatus st{};
  for (const HydroForcePhase& phase : hydro_force_phases()) {
    if (std::string(phase.name) == "boundary layer") {
      for (int i = 1; i <= 41; ++i) {
        for (int r = 1; r <= 4; ++r) w->boundary_layer.speed_coef(r, i) = -w->boundary_layer.speed_coef(r, i);
      }
    }
    st = phase.run(e);
    if (!st.ok()) break;
  }
  EXPECT_EQ(st.phase, HydroPhase::boundary_layer);
  EXPECT_EQ(st.code, 6);
  EXPECT_TRUE(same_bits(totals_of(*w), totals_of(*good.w)));
  EXPECT_EQ(w->heeled_hull.r_viscous_cb, good.w->heeled_hull.r_viscous_cb);
}

// In flat water the added resistance is zero whatever the table holds; in a
// seaway it is the table's value at the Froude number and enters the total
// resistance as it is.
TEST_F(HydroForcesExample, AddedResistanceOnlyInASeaway) {
  auto sea = std::make_unique<SetupData>(example().setup);
  for (int i = 1; i <= 6; ++i) sea->waves.raw_by_fn[i] = 100.0 * i;
  const SailingState state{15.0, 3.0, 6.0, sinkage(), trim()};
  const Evaluation flat = evaluate(state, *sea);
  ASSERT_TRUE(flat.status.ok());
  EXPECT_EQ(flat.w->waves.added_resistance, 0.0);
  sea->waves.CLIMAT = 2;
  const Evaluation waves = evaluate(state, *sea);
  ASSERT_TRUE(waves.status.ok());
  const double fn = waves.w->boat.froude_number;
  EXPECT_NEAR(waves.w->waves.added_resistance, 100.0 + 100.0 * (20.0 * fn - 4.0), 1e-9);
  EXPECT_NEAR(waves.w->hydro_forces.hydro_resistance - flat.w->hydro_forces.hydro_resistance,
              waves.w->waves.added_resistance, 1e-9);
}

// Two canted rudders: their immersed volumes are the rudder volume, and the
// righting moment takes it at the depth of its centre, half each blade's
// immersed length times the cosine of the cant, weighted with the blades'
// volumes.
TEST(HydroForcesTwinRudders, RuddersVolumeAndItsLeverInTheRightingMoment) {
  const std::unique_ptr<RunState> run =
      example_after_startup({appendage_line(29, "0.8"), appendage_line(31, "15.0")});
  ASSERT_TRUE(run);
  const SetupData& s = run->setup;
  ASSERT_EQ(s.rudder.NRUDER, 2);
  const Evaluation e = evaluate({20.0, 4.0, 6.0, run->work.boat.Z_trim, run->work.boat.P_trim}, s, run->work);
  ASSERT_TRUE(e.status.ok());
  const WorkingData& w = *e.w;
  const TwinRudder& t = w.twin_rudder;
  ASSERT_GT(t.twin_volume(1), 0.0);
  ASSERT_GT(t.twin_volume(2), 0.0);
  EXPECT_EQ(w.rudder.rudder_volume, t.twin_volume(1) + t.twin_volume(2));
  const double cant = 15.0 * kPi / 180.0;
  const double depth = 0.5 * std::cos(cant) * (t.twin_volume(1) * t.twin_span(1) + t.twin_volume(2) * t.twin_span(2)) /
                       w.rudder.rudder_volume;
  const double sin_heel = std::sin(20.0 * kPi / 180.0);
  const double rho_g = s.constants.rho_water * s.constants.gravity;
  const double without_rudders =
      (w.heeled_hull.rm_volume - (s.keel.keel_volume + s.bulb.bulb_volume) * s.keel.keel_z_centroid * sin_heel) *
          rho_g +
      s.upright_hull.cg_lever * sin_heel * s.loading.weight_no_crew + w.attitude.cos_heel * s.loading.crew_moment;
  EXPECT_NEAR(without_rudders - w.hydro_forces.righting_moment, rho_g * depth * w.rudder.rudder_volume * sin_heel,
              1e-9 * std::fabs(w.hydro_forces.righting_moment));
}

// Names the first working block whose bytes differ between a and b, or "".
std::string first_differing_block(const WorkingData& a, const WorkingData& b) {
#define BREVANTO_SAME_BLOCK(name) \
  if (std::memcmp(&a.name, &b.name, sizeof a.name) != 0) return #name;
  BREVANTO_SAME_BLOCK(attitude)
  BREVANTO_SAME_BLOCK(boat)
  BREVANTO_SAME_BLOCK(heeled_hull)
  BREVANTO_SAME_BLOCK(hull_wave_profile)
  BREVANTO_SAME_BLOCK(boundary_layer)
  BREVANTO_SAME_BLOCK(hull_layers)
  BREVANTO_SAME_BLOCK(keel_hull)
  BREVANTO_SAME_BLOCK(keel_strip_factors)
  BREVANTO_SAME_BLOCK(keel_downwash)
  BREVANTO_SAME_BLOCK(hydro_forces)
  BREVANTO_SAME_BLOCK(twin_rudder)
  BREVANTO_SAME_BLOCK(pitch)
  BREVANTO_SAME_BLOCK(pitch_regressors)
  BREVANTO_SAME_BLOCK(resistance_regressors)
  BREVANTO_SAME_BLOCK(wind)
  BREVANTO_SAME_BLOCK(keel)
  BREVANTO_SAME_BLOCK(rudder)
  BREVANTO_SAME_BLOCK(bulb)
  BREVANTO_SAME_BLOCK(foil_strips)
  BREVANTO_SAME_BLOCK(waves)
#undef BREVANTO_SAME_BLOCK
  return "";
}

// A slow upright state (no dynamic pitch below Fn 0.1, an unloaded keel)
// and a close-hauled one, evaluated in both orders from the same working
// data: each leaves the same bits in every block the evaluation writes,
// whichever ran before it, and the evaluation allocates nothing.
TEST_F(HydroForcesExample, EqualStatesGiveEqualBitsInEitherOrder) {
  static_assert(std::is_trivially_copyable_v<WorkingData>);
  const SailingState slow{0.0, 0.0, 1.5, 0.0, 0.0};
  const SailingState close_hauled{22.0, 4.0, 6.5, 0.03, 0.008};
  Console c;
  auto w = std::make_unique<WorkingData>();
  auto run = [&](const SailingState& s, WorkingData& kept) {
    set_sailing_state(s, *w);
    const long before = testing::heap_allocations();
    EXPECT_TRUE(compute_hydro_forces(example().setup, *w, c.units).ok());
    EXPECT_EQ(testing::heap_allocations(), before);
    std::memcpy(&kept, w.get(), sizeof kept);
  };
  auto slow_first = std::make_unique<WorkingData>();
  auto slow_second = std::make_unique<WorkingData>();
  auto close_first = std::make_unique<WorkingData>();
  auto close_second = std::make_unique<WorkingData>();
  std::memcpy(w.get(), &example().work, sizeof(WorkingData));
  run(slow, *slow_first);
  run(close_hauled, *close_second);
  std::memcpy(w.get(), &example().work, sizeof(WorkingData));
  run(close_hauled, *close_first);
  run(slow, *slow_second);
  ASSERT_LT(slow_first->boat.froude_number, 0.1);
  EXPECT_EQ(first_differing_block(*slow_first, *slow_second), "");
  EXPECT_EQ(first_differing_block(*close_first, *close_second), "");
}

// Two canted rudders of the example (0.8 m either side, 15 degrees of cant)
// in three states: both blades under water (upright), the windward blade
// piercing the surface (20 degrees) and the windward blade dry (50 degrees,
// the boat 0.1 m higher).  Each state evaluated after each of the three, and
// fresh from the start-up, leaves the same bits in every block.
TEST(HydroForcesTwinRudders, EqualStatesGiveEqualBitsWhateverWasEvaluatedBefore) {
  const std::unique_ptr<RunState> run =
      example_after_startup({appendage_line(29, "0.8"), appendage_line(31, "15.0")});
  ASSERT_TRUE(run);
  ASSERT_EQ(run->setup.rudder.NRUDER, 2);
  struct Case {
    const char* what;
    SailingState state;
  };
  const Case cases[] = {
      {"both blades under water", {0.0, 3.0, 6.0, 0.0, 0.0}},
      {"windward blade piercing the surface", {20.0, 4.0, 6.0, 0.0, 0.0}},
      {"windward blade dry", {50.0, 4.0, 6.0, 0.1, 0.0}},
  };
  const RudderData& r = run->setup.rudder;
  std::vector<std::unique_ptr<WorkingData>> fresh;
  for (const Case& c : cases) {
    Evaluation e = evaluate(c.state, run->setup, run->work);
    ASSERT_TRUE(e.status.ok()) << c.what;
    fresh.push_back(std::move(e.w));
  }
  // The three states are what they claim to be.
  const TwinRudder& upright = fresh[0]->twin_rudder;
  EXPECT_EQ(upright.twin_chord_wl(1), r.rudder_chord_root);
  EXPECT_EQ(upright.twin_chord_wl(2), r.rudder_chord_root);
  EXPECT_EQ(fresh[0]->rudder.rudder_chord_wl, r.rudder_chord_root);
  const TwinRudder& piercing = fresh[1]->twin_rudder;
  EXPECT_GT(piercing.twin_chord_wl(2), r.rudder_chord_tip);
  EXPECT_LT(piercing.twin_chord_wl(2), r.rudder_chord_root);
  EXPECT_EQ(fresh[1]->rudder.rudder_chord_wl, piercing.twin_chord_wl(2));
  EXPECT_EQ(fresh[2]->twin_rudder.twin_chord_wl(2), 0.0);
  EXPECT_GT(fresh[2]->twin_rudder.twin_chord_wl(1), 0.0);

  for (std::size_t before = 0; before < std::size(cases); ++before) {
    const Evaluation first = evaluate(cases[before].state, run->setup, run->work);
    ASSERT_TRUE(first.status.ok());
    for (std::size_t now = 0; now < std::size(cases); ++now) {
      const Evaluation second = evaluate(cases[now].state, run->setup, *first.w);
      ASSERT_TRUE(second.status.ok());
      EXPECT_EQ(first_differing_block(*second.w, *fresh[now]), "")
          << cases[now].what << " after " << cases[before].what;
    }
  }
}

// Heeled, the two canted blades of the example meet different flows; the
// rudder results of the evaluation are the lee blade's (entries 1, side +1)
// plus the windward blade's (entries 2, side -1), each evaluated again on the
// finished blocks.
TEST(HydroForcesTwinRudders, RudderResultsAreTheLeeBladePlusTheWindwardBlade) {
  const std::unique_ptr<RunState> run =
      example_after_startup({appendage_line(29, "0.8"), appendage_line(31, "15.0")});
  ASSERT_TRUE(run);
  const SetupData& s = run->setup;
  const Evaluation e = evaluate({20.0, 4.0, 6.0, 0.02, 0.008}, s, run->work);
  ASSERT_TRUE(e.status.ok());
  auto copy = std::make_unique<WorkingData>(*e.w);
  WorkingData& w = *copy;
  const RudderState totals = w.rudder;
  const RudderForceBlocks blocks{s.constants,  s.upright_hull,  s.keel,          s.rudder,      s.foil_strips,
                                 w.attitude,   w.boat,          w.hydro_forces,  w.hull_layers, w.keel,
                                 w.keel_downwash, w.foil_strips, w.pitch,        w.heeled_hull, w.rudder};
  TwinBladeForces lee, windward;
  compute_twin_rudder_forces(w.twin_rudder, 1, blocks, lee);
  compute_twin_rudder_forces(w.twin_rudder, 2, blocks, windward);
  ASSERT_GT(std::fabs(lee.side - windward.side), 0.01 * std::fabs(lee.side));
  EXPECT_EQ(totals.rudder_side_force, lee.side + windward.side);
  EXPECT_EQ(totals.rudder_drag, lee.drag + windward.drag);
  EXPECT_EQ(totals.rudder_vertical_force, lee.vert + windward.vert);
  EXPECT_EQ(totals.rudder_pitch_moment, lee.pitch + windward.pitch);
  EXPECT_EQ(totals.rudder_heel_moment, lee.heel + windward.heel);
  EXPECT_EQ(totals.rudder_root_gap, w.twin_rudder.twin_span(2) - s.rudder.rudder_span);  // left by the windward blade
}

// ---- The five totals recomputed from the component blocks. ----

// Each total as the sum of its terms, and the sum of the terms' sizes (the
// scale of the rounding in the sum).
struct Sum {
  double value = 0.0;
  double scale = 0.0;
  Sum& operator+=(double term) {
    value += term;
    scale += std::fabs(term);
    return *this;
  }
};

// Depth below the waterline at which the rudder volume acts on the
// righting moment: half the immersed span of a centreline rudder; for two
// blades half each blade's immersed length along its axis times the cosine
// of the cant, weighted with the blades' volumes.
double rudder_volume_lever(const SetupData& s, const WorkingData& w) {
  if (s.rudder.NRUDER == 1) return 0.5 * w.rudder.rudder_span_wet;
  const TwinRudder& t = w.twin_rudder;
  const double v = t.twin_volume(1) + t.twin_volume(2);
  return v > 0.0 ? 0.5 * std::cos(s.rudder.rudder_cant) * (t.twin_volume(1) * t.twin_span(1) +
                                                            t.twin_volume(2) * t.twin_span(2)) / v
                 : 0.0;
}

// The totals from the terms of hull, keel, bulb, rudders and weights.
void expect_totals_from_components(const SetupData& s, const WorkingData& w, const std::string& what) {
  const BoatAttitude& att = w.attitude;
  const HeeledHull& hh = w.heeled_hull;
  const KeelState& keel = w.keel;
  const BulbState& bulb = w.bulb;
  const RudderState& rud = w.rudder;
  const HydroForces& f = w.hydro_forces;
  const double rr = f.residuary_resistance;

  Sum resistance;
  resistance += rr;
  resistance += keel.keel_drag;
  resistance += rud.rudder_drag;
  resistance += bulb.bulb_drag;
  resistance += hh.hull_drag;
  resistance += hh.PIPA * hh.q_water;
  resistance += w.waves.added_resistance;

  Sum side;
  side += keel.keel_side_force * att.cos_heel;
  side += hh.hull_side_force;
  side += rud.rudder_side_force;
  side += bulb.tip_crossflow_force * att.sin_heel;

  Sum vertical;
  vertical += keel.keel_side_force * att.sin_heel;
  vertical += rud.rudder_vertical_force;
  vertical += -bulb.tip_crossflow_vertical;

  Sum pitch;
  pitch += (rr * att.cos_leeway + hh.hull_drag) * s.upright_hull.drag_lever;
  pitch += keel.keel_pitch_moment;
  pitch += rud.rudder_pitch_moment;
  pitch += bulb.bulb_pitch_moment;
  pitch += -(hh.lcf_heeled - w.pitch.lcg) * w.pitch.hull_lift;

  const double rho_g = s.constants.rho_water * s.constants.gravity;
  const double appendages = (s.keel.keel_volume + s.bulb.bulb_volume) * s.keel.keel_z_centroid +
                            rudder_volume_lever(s, w) * rud.rudder_volume;
  Sum righting;
  righting += hh.rm_volume * rho_g;
  righting += -appendages * att.sin_heel * rho_g;
  righting += s.upright_hull.cg_lever * att.sin_heel * s.loading.weight_no_crew;
  righting += att.cos_heel * s.loading.crew_moment;

  constexpr double kRounding = 1e-13;
  EXPECT_NEAR(f.hydro_resistance, resistance.value, kRounding * resistance.scale) << what;
  EXPECT_NEAR(f.hydro_side_force, side.value, kRounding * side.scale) << what;
  EXPECT_NEAR(f.hydro_vertical, vertical.value, kRounding * vertical.scale) << what;
  EXPECT_NEAR(w.pitch.pitch_moment, pitch.value, kRounding * pitch.scale) << what;
  EXPECT_NEAR(f.righting_moment, righting.value, kRounding * righting.scale) << what;
}

// Which terms a state must carry, so that leaving one out (or turning its
// sign) shows well above the rounding of the sums.
enum Needs : unsigned {
  kBulb = 1,         // bulb drag and pitching moment
  kTip = 2,          // cross-flow force of a keel without a bulb
  kHullLift = 4,     // dynamic lift of the hull at a positive dynamic pitch
  kTwin = 8,         // two canted rudders
};

TEST(ForceTotals, FiveTotalsAreTheSumsOfTheirComponentTerms) {
  struct Case {
    const char* what;
    std::vector<Edit> edits;
    SailingState state;
    unsigned needs;
  };
  const Case cases[] = {
      {"keel with bulb, close-hauled", {}, {20.0, 4.0, 6.0, 0.02, 0.008}, kBulb},
      {"keel with bulb, bow-up at speed", {}, {10.0, 3.0, 9.0, 0.0, -0.01}, kBulb | kHullLift},
      {"keel without bulb, heeled and crabbing",
       {appendage_line(22, "0.0")},
       {30.0, 8.0, 6.5, 0.02, 0.008},
       kTip | kHullLift},
      {"twin rudders, no bulb",
       {appendage_line(22, "0.0"), appendage_line(29, "0.8"), appendage_line(31, "15.0")},
       {30.0, 8.0, 6.5, 0.02, 0.008},
       kTip | kHullLift | kTwin},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::unique_ptr<RunState> run = example_after_startup(c.edits);
    ASSERT_TRUE(run);
    const SetupData& s = run->setup;
    auto w = std::make_unique<WorkingData>(run->work);
    set_sailing_state(c.state, *w);
    Console console;
    ASSERT_TRUE(compute_hydro_forces(s, *w, console.units).ok());

    // The state carries the terms it stands for, each far above the
    // rounding of its total (about 1e-10 N or N m).
    EXPECT_EQ(s.bulb.bulb_present, (c.needs & kBulb) != 0);
    if (c.needs & kBulb) {
      EXPECT_GT(w->bulb.bulb_drag, 1.0);
      EXPECT_GT(w->bulb.bulb_pitch_moment, 1.0);
      EXPECT_EQ(w->bulb.tip_crossflow_force, 0.0);
    } else {
      EXPECT_EQ(w->bulb.bulb_drag, 0.0);
      EXPECT_GT(w->bulb.tip_crossflow_vertical, 0.1);
      EXPECT_GT(w->bulb.tip_crossflow_force, 0.1);
    }
    if (c.needs & kHullLift) {
      EXPECT_GT(w->hydro_forces.pitch_angle + w->boat.P_trim, 0.0);  // the regression's dynamic pitch
      EXPECT_GT(w->pitch.hull_lift, 1.0);
      EXPECT_GT(std::fabs(w->heeled_hull.lcf_heeled - w->pitch.lcg), 0.05);
    }
    EXPECT_EQ(s.rudder.NRUDER, (c.needs & kTwin) ? 2 : 1);
    EXPECT_GT(w->rudder.rudder_volume, 0.0);

    expect_totals_from_components(s, *w, c.what);
  }
}

// ---- The hull flow kept between assemblies of the coupled solve. ----

struct KeptCounts {
  long hydrostatics = 0;
  long layer_areas = 0;
  long body_flows = 0;
  long marches = 0;
  bool operator==(const KeptCounts&) const = default;
};

KeptCounts kept_counts(const WorkingData& w) {
  const BoundaryLayerMemo& m = w.boundary_layer_memo;
  return KeptCounts{m.hull_flow.hydrostatics.hits, m.hull_flow.layer_areas.hits, m.hull_flow.body_flow.hits,
                    m.marches.hits};
}

// The six states of a fresh Jacobian (the unperturbed one, then heel,
// leeway, speed, sinkage and trim stepped in turn), evaluated from the same
// earlier working data with the kept hull flow on and off: every block ends
// the same after each state.  The leeway and speed columns share the heeled
// hull and its layers with the unperturbed state, the leeway column also its
// body flow and boundary layer; nothing else is restored, and nothing at all with the
// memory off.  Restoring allocates nothing.
TEST_F(HydroForcesExample, KeptHullFlowRestoresTheLeewayAndSpeedColumnsBitForBit) {
  const SailingState base{22.0, 4.0, 6.5, 0.03, 0.008};
  SailingState columns[6] = {base, base, base, base, base, base};
  columns[1].heel_deg += 1e-3;
  columns[2].leeway_deg += 1e-3;
  columns[3].knots += 1e-3;
  columns[4].sinkage += 1e-5;
  columns[5].trim += 1e-6;
  Console c;
  auto on = std::make_unique<WorkingData>(example().work);
  auto off = std::make_unique<WorkingData>(example().work);
  set_sailing_state({10.0, 2.0, 5.0, 0.0, 0.0}, *on);  // an earlier state in every block
  ASSERT_TRUE(compute_hydro_forces(example().setup, *on, c.units).ok());
  std::memcpy(off.get(), on.get(), sizeof(WorkingData));
  on->boundary_layer_memo.active = true;
  for (int j = 0; j < 6; ++j) {
    set_sailing_state(columns[j], *on);
    set_sailing_state(columns[j], *off);
    const long before = testing::heap_allocations();
    ASSERT_TRUE(compute_hydro_forces(example().setup, *on, c.units).ok());
    EXPECT_EQ(testing::heap_allocations(), before);
    ASSERT_TRUE(compute_hydro_forces(example().setup, *off, c.units).ok());
    EXPECT_EQ(first_differing_block(*on, *off), "") << "column " << j;
  }
  EXPECT_EQ(kept_counts(*on), (KeptCounts{2, 2, 1, 1}));
  EXPECT_EQ(kept_counts(*off), (KeptCounts{0, 0, 0, 0}));
  EXPECT_FALSE(off->boundary_layer_memo.hull_flow.hydrostatics.entries[0].used);

  // A hull that cannot be measured is not kept: evaluated again it fails
  // the same way.
  const SailingState lifted_clear{0.0, 0.0, 6.0, 1.0, 0.0};
  for (int again = 0; again < 2; ++again) {
    set_sailing_state(lifted_clear, *on);
    const HydroForceStatus st = compute_hydro_forces(example().setup, *on, c.units);
    EXPECT_EQ(st.phase, HydroPhase::heeled_hydrostatics);
    EXPECT_EQ(st.code, 5);
  }
  EXPECT_EQ(kept_counts(*on), (KeptCounts{2, 2, 1, 1}));
}

}  // namespace
}  // namespace brevanto
