// Shared pieces of the optimiser's tests: a recording objective, a working
// folder with its record layer, and a call with the main program's settings.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "optimiser/implicit_filtering.hpp"
#include "testing/temp_folder.hpp"
#include "textio/units.hpp"

namespace brevanto::testing_support {

using Box = RangeArray<double, 1, 4>;
using Lines = std::vector<std::string>;

inline Box box(std::initializer_list<double> values) {
  Box b{};
  int i = 1;
  for (double v : values) b(i++) = v;
  return b;
}

inline Lines split_lines(const std::string& text) {
  Lines lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// A fresh working folder with the record layer on it; the console is kept in
// memory.  The folder is removed at the end.
class Workplace {
 public:
  Workplace() : units_(std::make_unique<textio::Units>(in_, out_, folder_.path())) {}
  ~Workplace() { units_.reset(); }
  Workplace(const Workplace&) = delete;
  Workplace& operator=(const Workplace&) = delete;

  textio::Units& units() { return *units_; }
  Lines console() const { return split_lines(out_.str()); }
  bool has_file(const std::string& name) const { return folder_.exists(name); }
  Lines file(const std::string& name) const { return split_lines(folder_.exists(name) ? folder_.read(name) : ""); }
  // The optimiser's channel file.
  Lines channel() const { return file("optimiser.out"); }

 private:
  brevanto::testing::TempFolder folder_;
  std::istringstream in_;
  std::ostringstream out_;
  std::unique_ptr<textio::Units> units_;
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
  std::unique_ptr<Workplace> place = std::make_unique<Workplace>();
  std::vector<Evaluation> evaluations;

  void run() {
    auto record = [this](const Box& p) {
      TrialOutcome out = objective(p);
      evaluations.push_back({p, out});
      return out;
    };
    run_implicit_filtering(RangeSpan<double, 1>(x.data(), 4), RangeSpan<const double, 1>(u.data(), 4),
                           RangeSpan<const double, 1>(l.data(), 4), params, f, state, constants, place->units(),
                           record);
  }

  Lines console() const { return place->console(); }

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
