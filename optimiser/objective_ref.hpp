// The objective as the optimiser sees it: a point in, a value and a status out.
//
// ObjectiveRef is a non-owning reference to any callable
//     TrialOutcome f(const OptimiserPoint& x)
// where x holds the trial trims X1..Xn in their own units, inside the bounds
// of the call (entries past n are 0).  status 0 is a successful evaluation;
// any other status is a failed one, whose value the optimiser ignores.  The
// referenced callable must outlive the ObjectiveRef.  Calling allocates
// nothing.
#pragma once

#include <concepts>
#include <type_traits>

#include "numerics/index_array.hpp"

namespace brevanto {

// A point of the optimiser: up to four trims, numbered 1..4.
using OptimiserPoint = RangeArray<double, 1, 4>;

struct TrialOutcome {
  double value = 0.0;  // the objective (minus F_merit for the trim objective)
  int status = 0;      // 0 success; non-zero: the evaluation failed
};

class ObjectiveRef {
 public:
  template <class F>
    requires(!std::same_as<std::remove_cvref_t<F>, ObjectiveRef> &&
             std::invocable<F&, const OptimiserPoint&>)
  ObjectiveRef(F& f)  // NOLINT: implicit, so that a lambda can be passed directly
      : object_(const_cast<void*>(static_cast<const void*>(&f))),
        call_([](void* object, const OptimiserPoint& x) -> TrialOutcome {
          return (*static_cast<F*>(object))(x);
        }) {}

  TrialOutcome operator()(const OptimiserPoint& x) const { return call_(object_, x); }

 private:
  void* object_;
  TrialOutcome (*call_)(void*, const OptimiserPoint&);
};

}  // namespace brevanto
