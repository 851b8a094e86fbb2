// The reuse of force evaluations at an unchanged sailing state over a whole
// run of the example yacht with the program's own hull model: the same
// residuals in the same order, the same working data after each, the same
// console, report and tables as a run that evaluates every residual afresh,
// and at most six hull-force assemblies for every fresh Jacobian, fewer when
// its states were met before (restored whole from the kept assemblies).
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "run/example_pass_for_tests.hpp"
#include "state/run_state.hpp"
#include "testing/working_data_bytes.hpp"

namespace brevanto {
namespace {

using Vector = std::array<double, kFlowVariables>;

// Every residual of a run: its trial vector, a digest of its residuals and
// of the whole working data it left, and the hull-force assemblies it made.
class ResidualLog final : public ResidualObserver {
 public:
  void residual_evaluated(const double* x, const double* r, const WorkingData& work) override {
    Vector v;
    std::memcpy(v.data(), x, sizeof v);
    xs.push_back(v);
    // All of the working data but the kept boundary-layer marches and
    // hull-force assemblies, which only a run with the reuse fills.
    const std::uint64_t h = testing::fnv1a(14695981039346656037ULL, r, sizeof(double) * kFlowVariables);
    digests.push_back(testing::result_digest(work, h));
    marches_restored.push_back(work.boundary_layer_memo.marches.hits);
    assemblies_restored.push_back(work.hydro_force_cache.hits);
    const long now = hull_calls != nullptr ? *hull_calls : 0;
    assemblies.push_back(now - counted);
    counted = now;
  }
  const long* hull_calls = nullptr;
  long counted = 0;
  std::vector<Vector> xs;
  std::vector<std::uint64_t> digests;
  std::vector<long> assemblies;
  std::vector<long> marches_restored;     // running count after each residual
  std::vector<long> assemblies_restored;  // running count after each residual
};

// The number of components in which two trial vectors differ, and the last.
int changed(const Vector& a, const Vector& b, int& last) {
  int n = 0;
  for (int i = 0; i < kFlowVariables; ++i) {
    if (std::memcmp(&a[i], &b[i], sizeof(double)) != 0) {
      ++n;
      last = i;
    }
  }
  return n;
}

// What one forward-difference Jacobian in the log (a run of 129 residuals
// whose vectors step variable j alone, each from the last differing in
// variables j - 1 and j) did of hull-force assemblies.
struct JacobianCounts {
  long assembled = 0;
  long restored = 0;  // whole assemblies restored from the cache
  long leeway_restored = 0;  // in its leeway column: marches and whole assemblies restored
};

std::vector<JacobianCounts> jacobians(const ResidualLog& log) {
  std::vector<JacobianCounts> found;
  const int n = static_cast<int>(log.xs.size());
  for (int k = 0; k + kFlowVariables <= n; ++k) {
    bool columns = true;
    for (int j = 1; j < kFlowVariables && columns; ++j) {
      int last = -1;
      columns = changed(log.xs[k + j - 1], log.xs[k + j], last) == 2 && last == j;
    }
    if (!columns) continue;
    JacobianCounts c;
    for (int j = 0; j < kFlowVariables; ++j) c.assembled += log.assemblies[k + j];
    const auto since = [](const std::vector<long>& running, int first, int last) {
      return running[last] - (first > 0 ? running[first - 1] : 0);
    };
    c.restored = since(log.assemblies_restored, k, k + kFlowVariables - 1);
    const int leeway = k + kLeewayVariable - 1;
    c.leeway_restored =
        since(log.marches_restored, leeway, leeway) + since(log.assemblies_restored, leeway, leeway);
    found.push_back(c);
    k += kFlowVariables - 1;
  }
  return found;
}

struct LoggedPass {
  testing::ExamplePass pass;
  ResidualLog log;
};

std::unique_ptr<LoggedPass> logged_pass(bool reuse) {
  auto run = std::make_unique<LoggedPass>();
  auto ws = std::make_shared<TrimSolveWorkspace>();
  ws->reuse.enabled = reuse;
  ws->observer = &run->log;
  run->pass = testing::run_example_pass(3, ws, &run->log.hull_calls);
  run->log.hull_calls = nullptr;
  return run;
}

TEST(ForceReuse, WholeRunOfTheExampleIsBitIdenticalWithAndWithoutReuse) {
  const std::unique_ptr<LoggedPass> on = logged_pass(true);
  const std::unique_ptr<LoggedPass> off = logged_pass(false);
  ASSERT_TRUE(on->pass.completed) << on->pass.console;
  ASSERT_TRUE(off->pass.completed) << off->pass.console;
  ASSERT_GT(on->pass.pass_evaluations, 0);

  // The same residuals in the same order, each leaving the same working data.
  ASSERT_EQ(on->log.xs.size(), off->log.xs.size());
  for (std::size_t i = 0; i < on->log.xs.size(); ++i) {
    ASSERT_EQ(std::memcmp(on->log.xs[i].data(), off->log.xs[i].data(), sizeof(Vector)), 0) << "residual call " << i;
    ASSERT_EQ(on->log.digests[i], off->log.digests[i]) << "residual call " << i;
  }
  EXPECT_EQ(on->pass.console, off->pass.console);
  EXPECT_EQ(on->pass.report, off->pass.report);
  EXPECT_EQ(on->pass.tables, off->pass.tables);
  EXPECT_FALSE(on->pass.report.empty());

  // Every fresh Jacobian: 129 assemblies afresh; with the reuse, one for
  // each of the five sailing-state columns, and one for the first column
  // when the last residual before it was at another state, each made or,
  // at a state met before, restored whole.
  const std::vector<JacobianCounts> with = jacobians(on->log);
  const std::vector<JacobianCounts> without = jacobians(off->log);
  ASSERT_FALSE(with.empty());
  EXPECT_EQ(with.size(), without.size());
  for (const JacobianCounts& c : without) EXPECT_EQ(c.assembled, kFlowVariables);
  for (const JacobianCounts& c : with) {
    EXPECT_GE(c.assembled + c.restored, 5);
    EXPECT_LE(c.assembled + c.restored, 6);
  }
  EXPECT_LT(on->pass.hull_assemblies * 3, off->pass.hull_assemblies);

  // The leeway column's hull flow is the unperturbed state's: in every
  // fresh Jacobian its boundary-layer march is restored, not run, or its
  // whole assembly is; a run without the reuse restores none.
  for (const JacobianCounts& c : with) EXPECT_EQ(c.leeway_restored, 1);
  EXPECT_EQ(off->log.marches_restored.back(), 0);

  // Assemblies at sailing states met before, across solver entries and
  // trim evaluations, are restored whole (each residual above has left the
  // working data of a fresh assembly); every other one is assembled and
  // looked up once.
  EXPECT_GT(on->pass.assemblies_restored, 0);
  EXPECT_EQ(on->pass.assemblies_looked_up - on->pass.assemblies_restored, on->pass.hull_assemblies);
  EXPECT_EQ(off->pass.assemblies_looked_up, 0);
}

}  // namespace
}  // namespace brevanto
