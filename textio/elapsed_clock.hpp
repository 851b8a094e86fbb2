// Elapsed time of an optimisation pass.
//
// monotonic_seconds(): seconds, with sub-millisecond resolution, on a clock
// that never jumps (a pass that runs across midnight or across a change of
// the wall clock still measures its true duration).  Only differences of two
// readings mean anything.
#pragma once

namespace brevanto::platform {

[[nodiscard]] double monotonic_seconds();

}  // namespace brevanto::platform
