// Test helper: the four polar families loaded from the built-in data with
// their splines made, built once per test program (the blocks are large, so
// they live on the heap).
#pragma once

#include <memory>

#include "sails/polar_tables.hpp"
#include "state/polar_families.hpp"

namespace brevanto {

struct BuiltPolars {
  PolarFamilyA a;
  PolarFamilyACoef coef;
  PolarFamilyB b;
  PolarFamilyC c;
  PolarFamilyD d;
};

inline std::unique_ptr<BuiltPolars> build_polars() {
  auto p = std::make_unique<BuiltPolars>();
  load_builtin_polar_tables(p->a, p->b, p->c, p->d);
  setup_polar_splines(p->a, p->coef, p->b, p->c, p->d);
  return p;
}

inline const BuiltPolars& built_polars() {
  static const std::unique_ptr<BuiltPolars> p = build_polars();
  return *p;
}

}  // namespace brevanto
