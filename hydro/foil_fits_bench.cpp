// Cost of one section-drag and one lift-slope evaluation per family, at a
// spread of Reynolds numbers, lifts and angles like those of the keel strips.
#include <benchmark/benchmark.h>

#include <array>
#include <cstddef>

#include "hydro/foil_lift_slope.hpp"
#include "hydro/foil_section_drag.hpp"

namespace {

// Times the drag and lift-slope fits per section code: each benchmark builds the same 64 points
// before its timed loop, then cycles through them, one evaluation per iteration.
struct Point {
  double re;
  double cl2;
  double alpha_deg;
};

std::array<Point, 64> points() {
  std::array<Point, 64> p{};
  for (std::size_t i = 0; i < p.size(); ++i) {
    const double s = static_cast<double>(i) / static_cast<double>(p.size());
    // At i = 0 lift and angle are zero, which takes the zero-lift curve; from i = 54 (10.125
    // degrees) the drag needs two passes.
    p[i] = {2e5 + s * 1.5e7, 0.6 * s * s, 12.0 * s};
  }
  return p;
}

template <int Code>
void BM_SectionDrag(benchmark::State& state) {
  const auto p = points();
  std::size_t i = 0;
  for (auto _ : state) {
    // The mask wraps the index correctly only while the array size is 64, a power of two.
    const Point& q = p[i++ & 63];
    double cd;
    if constexpr (Code == 64) {
      // 0.11 differs from each family's reference thickness, so the table correction is timed too.
      brevanto::eval_section_drag_type64(q.re, q.cl2, cd, 0.11, q.alpha_deg);
    } else if constexpr (Code == 63) {
      brevanto::eval_section_drag_type63(q.re, q.cl2, cd, 0.11, q.alpha_deg);
    } else {
      // The argument order differs here, and swapped double inputs would still compile.
      brevanto::eval_section_drag_type0(q.re, 0.11, q.alpha_deg, q.cl2, cd);
    }
    benchmark::DoNotOptimize(cd);
  }
}

template <int Code>
void BM_LiftSlopeFactor(benchmark::State& state) {
  const auto p = points();
  std::size_t i = 0;
  for (auto _ : state) {
    const Point& q = p[i++ & 63];
    // The last point, 11.8125 degrees, gives about 0.206 rad and is held at 0.18 by the fit.
    const double a = q.alpha_deg * 0.017453292519943295;
    double k;
    if constexpr (Code == 64) {
      k = brevanto::eval_lift_slope_factor_type64(0.97, q.re, a);
    } else if constexpr (Code == 63) {
      k = brevanto::eval_lift_slope_factor_type63(0.97, q.re, a);
    } else {
      k = brevanto::eval_lift_slope_factor_type0(0.97, q.re, a);
    }
    benchmark::DoNotOptimize(k);
  }
}

BENCHMARK(BM_SectionDrag<64>);
BENCHMARK(BM_SectionDrag<63>);
BENCHMARK(BM_SectionDrag<0>);
BENCHMARK(BM_LiftSlopeFactor<64>);
BENCHMARK(BM_LiftSlopeFactor<63>);
BENCHMARK(BM_LiftSlopeFactor<0>);

}  // namespace
