// One march of the boundary-layer integrator along a 10 m hull: 392 sub-steps
// of 0.0025 L from 0.1 m aft of the bow to 0.1 m from the stern, each
// integrated by one call with the march's tolerance and steps, on laminar
// (2 equations) and turbulent-like (5 equations) model right-hand sides over
// a smooth body (surface speed and radius closed-form in arc length).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>

#include "hydro/boundary_layer_integrator.hpp"

namespace {

using brevanto::BlVector;

constexpr double kLength = 10.0;
constexpr double kNu = 1.19e-6;
constexpr double kPi = 3.141592653589793;

struct BodyFlow {
  long evaluations = 0;
  int operator()(double x, const BlVector& y, BlVector& dydx, int mode, double boat_speed, double arc_offset,
                 int) {
    ++evaluations;
    if (y[1] <= 0.0) return 6;
    const double s = x + arc_offset;
    const double u = boat_speed * (1.0 + 0.1 * std::sin(2.0 * kPi * s / kLength));
    const double du = boat_speed * 0.1 * 2.0 * kPi / kLength * std::cos(2.0 * kPi * s / kLength);
    const double r = 0.05 + 0.5 * std::sin(kPi * s / kLength);
    const double dr = 0.5 * kPi / kLength * std::cos(kPi * s / kLength);
    const double re_theta = u * y[1] / kNu;
    const double h32 = y[2] / y[1];
    dydx[1] = 0.22 / re_theta - (dr / r + 4.6 * du / u) * y[1];
    dydx[2] = (0.3 * h32 - 0.1) / re_theta - y[2] * (dr / r + 3.0 * du / u);
    if (mode >= 5) {
      const double theta = std::max(y[3], 1e-6);
      const double h = std::clamp(y[4], 1.000001, 3.2);
      const double cf = 0.0125 * std::pow(u * theta / kNu, -0.25);
      dydx[3] = cf - (dr / r + (h + 2.0) * du / u) * theta;
      dydx[4] = -0.5 * (h - 1.4) * (y[5] - cf) / theta;
      dydx[5] = -(y[5] - 0.8 * cf) / (10.0 * theta);
    }
    return 0;
  }
};

void march(benchmark::State& state, int nv) {
  brevanto::BulirschStoerState s;
  BodyFlow rhs;
  const double ds = 0.0025 * kLength;
  const int n = static_cast<int>((kLength - 0.2) / ds + 0.5);
  for (auto _ : state) {
    BlVector y{};
    y[1] = 6e-5;
    y[2] = 1.6 * y[1];
    y[3] = 1e-3;
    y[4] = 1.4;
    y[5] = 0.01;
    for (int j = 0; j < n; ++j) {
      int n_ok = 0, n_bad = 0;
      const double h1 = std::min(10.0 * 2.6 * y[1], ds);
      const auto st =
          brevanto::integrate_bl_ode(rhs, s, y, nv, 0.0, ds, 1e-8, h1, 1e-10, n_ok, n_bad, 3.0, 0.1 + j * ds, 53);
      if (st != brevanto::BlOdeStatus::ok) state.SkipWithError("integration failed");
    }
    benchmark::DoNotOptimize(y);
  }
  state.counters["rhs_per_march"] =
      benchmark::Counter(static_cast<double>(rhs.evaluations), benchmark::Counter::kAvgIterations);
}

void BM_LaminarHullLength(benchmark::State& state) { march(state, 2); }
void BM_TurbulentHullLength(benchmark::State& state) { march(state, 5); }

}  // namespace

BENCHMARK(BM_LaminarHullLength)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TurbulentHullLength)->Unit(benchmark::kMicrosecond);
