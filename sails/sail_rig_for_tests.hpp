// Test helper: the example yacht's rig as the case reader leaves it (the
// bundled case EX1, with chosen case lines replaced), a deck outline in
// closed form, trims, and the working blocks of the sail geometry.  The
// sheeting angle of a case that derives it (100) is derived from the deck
// the way the upright hydrostatics does.
#pragma once

#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "run/case_input_fixture.hpp"
#include "sails/analytic_deck_for_tests.hpp"
#include "sails/sail_geometry_blocks.hpp"

namespace brevanto::testing {

// Line of case item k.
inline int case_item_line(int item) { return 2 * item + 2; }

struct SailRig {
  CaseBlocks setup;
  AnalyticDeck deck;
  WorkingData work;
  bool ok = false;       // the case was read
  std::string problem;   // otherwise what the reader printed

  SailSetup sail_setup() const {
    return SailSetup{setup.constants, setup.rig,  setup.jib_shape, setup.stations,
                     setup.wind,      setup.mast, setup.shroud,    setup.upright};
  }
  SailGeometry geometry() { return sail_geometry_of(work); }
  TrimVector& trims() { return setup.trims; }

  // Heel and leeway (rad), boat speed (m/s); no sinkage.
  void set_state(double phi, double delta, double v) {
    BoatAttitude& a = work.attitude;
    a.Phi = phi;
    a.cos_heel = std::cos(phi);
    a.sin_heel = std::sin(phi);
    a.tan_heel = std::tan(phi);
    a.Delta = delta;
    a.sin_leeway = std::sin(delta);
    a.cos_leeway = std::cos(delta);
    work.boat.V_boat = v;
    work.boat.Z_trim = 0.0;
  }
};

// The example rig with case items replaced: {item, value text}.  The tests
// check `ok` before using it.
inline std::unique_ptr<SailRig> make_sail_rig(const std::vector<std::pair<int, std::string>>& items = {}) {
  auto r = std::make_unique<SailRig>();
  ExampleFolder folder;
  for (const auto& [item, text] : items) ExampleFolder::set_line(folder.case_file(), case_item_line(item), text);
  const CaseRun run = run_case_input(folder, r->setup);
  if (run.ending != Ending::regular) {
    r->problem = run.console + run.abort_message;
    return r;
  }

  r->deck.x_s = -4.3;
  r->deck.x_m = 0.8;
  r->deck.Y = 1.68;
  r->deck.x_0 = 6.2;
  r->deck.y_0 = 1.3;
  r->deck.write_to(r->setup.upright);

  RigGeometry& rig = r->setup.rig;
  if (rig.sheet_angle_derived) {
    // Where the line from the forestay point at 0.46 of the luff through the
    // clew of a flat headsail meets the tack level, on the deck edge.
    const double car_x = (rig.forestay_x_at_046 * rig.jib_clew_height -
                          (rig.forestay_cos * rig.jib_lp + rig.lp_luff_x) * rig.forestay_z_at_046) /
                         (rig.jib_clew_height - rig.forestay_z_at_046);
    rig.jib_car_x = car_x;
    rig.jib_car_y = r->deck.cubic(car_x);
    rig.jib_sheeting_angle = std::atan(rig.jib_car_y / (car_x - rig.jib_tack_x));
  }
  TrimVector& t = r->setup.trims;
  t.X1 = 0.05;
  t.X2 = 0.35;
  t.X3 = 0.1;
  t.X4 = 0.3;
  r->set_state(0.0, 0.0, 3.0);
  r->work.heeled_rig.rig_base_height = rig.HBOOM;
  r->ok = true;
  return r;
}

}  // namespace brevanto::testing
