// Shared pieces of the optimiser's tests: a recording objective, captured
// output lines and the call with the main program's settings.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "optimiser/implicit_filtering.hpp"

namespace brevanto::testing_support {

using Box = RangeArray<double, 1, 4>;

inline Box box(std::initializer_list<double> values) {
  Box b{};
  int i = 1;
  for (double v : values) b(i++) = v;
  return b;
}

// The diagnostic channel kept in memory.
class MemoryChannel final : public DiagnosticChannel {
 public:
  void open() override {
    lines.clear();
    is_open = true;
    ++opens;
  }
  void write(std::string_view record) override {
    if (!is_open) open();
    lines.emplace_back(record);
  }
  void close() override {
    if (is_open) ++closes;
    is_open = false;
  }
  std::vector<std::string> lines;
  bool is_open = false;
  int opens = 0;
  int closes = 0;
};

struct Evaluation {
  Box x;
  TrialOutcome outcome;
};

// A run of the optimiser on a synthetic objective, recording every point.
struct OptimiserRun {
  std::function<TrialOutcome(const Box&)> objective;
  Box x{};
  Box u{};
  Box l{};
  OptimiserParameters params = trim_optimiser_parameters(6.0, 400);
  double f = 12345.0;
  OptimiserState state{};
  PhysicalConstants constants{};
  MemoryChannel channel;
  std::vector<std::string> console;
  std::vector<Evaluation> evaluations;

  void run() {
    auto record = [this](const Box& p) {
      TrialOutcome out = objective(p);
      evaluations.push_back({p, out});
      return out;
    };
    auto sink = [this](std::string_view line) { console.emplace_back(line); };
    OptimiserOutput output{sink, channel};
    run_implicit_filtering(RangeSpan<double, 1>(x.data(), 4), RangeSpan<const double, 1>(u.data(), 4),
                           RangeSpan<const double, 1>(l.data(), 4), params, f, state, constants, output, record);
  }

  // Every evaluated point lies inside the bounds.
  void expect_all_points_inside() const {
    for (const Evaluation& e : evaluations) {
      for (int i = 1; i <= params.n; ++i) {
        ASSERT_GE(e.x(i), l(i)) << "variable " << i;
        ASSERT_LE(e.x(i), u(i)) << "variable " << i;
      }
    }
  }

  // The smallest value among the successful evaluations.
  const Evaluation* best_success() const {
    const Evaluation* best = nullptr;
    for (const Evaluation& e : evaluations) {
      if (e.outcome.status == 0 && (best == nullptr || e.outcome.value < best->outcome.value)) best = &e;
    }
    return best;
  }
};

}  // namespace brevanto::testing_support
