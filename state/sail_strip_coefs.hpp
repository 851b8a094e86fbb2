// SailStripCoefs: what the strip-flow model and the section polars take of
// each strip of both sails (1 at the head, 31 at the foot): the onset of the
// apparent wind in the strip's own directions, chords, Reynolds numbers and
// polar arguments, and the lift and trailing factors of the sweep
// correction.  Rebuilt by the two station builders at every sail build; the
// sail force model rewrites the lift and trailing factors from the local
// flow at every force pass.
#pragma once

#include "state/strip_arrays.hpp"

namespace brevanto {

struct SailStripCoefs {
  StripArray main_onset_u{};     // apparent wind along the chord, m/s
  StripArray main_onset_w{};     // apparent wind along the W direction (normal to the chord), m/s
  StripArray jib_onset_u{};
  StripArray jib_onset_w{};
  double main_onset_u_max = 0.0;  // largest |main_onset_u| over the strips
  double main_onset_w_max = 0.0;
  double jib_onset_u_max = 0.0;
  double jib_onset_w_max = 0.0;
  StripArray main_chord{};        // luff to leech point, m
  StripArray jib_chord{};         // luff to leech (or foot) point, m
  StripArray main_reynolds{};     // chord V / nu_air
  StripArray jib_reynolds{};
  StripArray main_polar_angle{};  // chord angle for the mainsail polar, degrees
  StripArray main_mast_chord_ratio{};  // mast diameter / chord
  StripArray main_lift_factor{};       // section lift coefficient to circulation
  StripArray jib_lift_factor{};
  StripArray main_trailing_factor{};   // K/pi, 1 <= K < 2
  StripArray jib_trailing_factor{};
};

}  // namespace brevanto
