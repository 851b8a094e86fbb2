// The reuse of force evaluations at an unchanged sailing state over a whole
// run of the example yacht with the program's own hull model: the same
// residuals in the same order, the same working data after each, the same
// console, report and tables as a run that evaluates every residual afresh,
// and at most six hull-force assemblies for every fresh Jacobian.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "run/example_pass_for_tests.hpp"
#include "state/run_state.hpp"

namespace brevanto {
namespace {

using Vector = std::array<double, kFlowVariables>;

std::uint64_t fnv1a(std::uint64_t h, const void* data, std::size_t n) {
  const auto* p = static_cast<const unsigned char*>(data);
  for (std::size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ULL;
  return h;
}

// Every residual of a run: its trial vector, a digest of its residuals and
// of the whole working data it left, and the hull-force assemblies it made.
class ResidualLog final : public ResidualObserver {
 public:
  void residual_evaluated(const double* x, const double* r, const WorkingData& work) override {
    Vector v;
    std::memcpy(v.data(), x, sizeof v);
    xs.push_back(v);
    std::uint64_t h = fnv1a(14695981039346656037ULL, r, sizeof(double) * kFlowVariables);
    // All of the working data but the kept boundary-layer marches, which
    // only a run with the reuse fills.
    const auto* begin = reinterpret_cast<const unsigned char*>(&work);
    const auto* memo = reinterpret_cast<const unsigned char*>(&work.boundary_layer_memo);
    h = fnv1a(h, begin, static_cast<std::size_t>(memo - begin));
    h = fnv1a(h, memo + sizeof work.boundary_layer_memo,
              sizeof work - static_cast<std::size_t>(memo - begin) - sizeof work.boundary_layer_memo);
    digests.push_back(h);
    marches_restored.push_back(work.boundary_layer_memo.hits);
    const long now = hull_calls != nullptr ? *hull_calls : 0;
    assemblies.push_back(now - counted);
    counted = now;
  }
  const long* hull_calls = nullptr;
  long counted = 0;
  std::vector<Vector> xs;
  std::vector<std::uint64_t> digests;
  std::vector<long> assemblies;
  std::vector<long> marches_restored;  // running count after each residual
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

// Hull-force assemblies of each forward-difference Jacobian in the log (a
// run of 129 residuals whose vectors step variable j alone, each from the
// last differing in variables j - 1 and j), and the boundary-layer marches
// restored within it.
std::vector<long> assemblies_per_jacobian(const ResidualLog& log, std::vector<long>* restored = nullptr) {
  std::vector<long> per_jacobian;
  const int n = static_cast<int>(log.xs.size());
  for (int k = 0; k + kFlowVariables <= n; ++k) {
    bool columns = true;
    for (int j = 1; j < kFlowVariables && columns; ++j) {
      int last = -1;
      columns = changed(log.xs[k + j - 1], log.xs[k + j], last) == 2 && last == j;
    }
    if (!columns) continue;
    long sum = 0;
    for (int j = 0; j < kFlowVariables; ++j) sum += log.assemblies[k + j];
    per_jacobian.push_back(sum);
    if (restored != nullptr) {
      const long before = k > 0 ? log.marches_restored[k - 1] : 0;
      restored->push_back(log.marches_restored[k + kFlowVariables - 1] - before);
    }
    k += kFlowVariables - 1;
  }
  return per_jacobian;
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
  // when the last residual before it was at another state.
  std::vector<long> restored;
  const std::vector<long> with = assemblies_per_jacobian(on->log, &restored);
  const std::vector<long> without = assemblies_per_jacobian(off->log);
  ASSERT_FALSE(with.empty());
  EXPECT_EQ(with.size(), without.size());
  for (long n : without) EXPECT_EQ(n, kFlowVariables);
  for (long n : with) {
    EXPECT_GE(n, 5);
    EXPECT_LE(n, 6);
  }
  EXPECT_LT(on->pass.hull_assemblies * 3, off->pass.hull_assemblies);

  // The leeway column's hull flow is the unperturbed state's: its
  // boundary-layer march is restored, not run, in every fresh Jacobian; a
  // run without the reuse restores none.
  for (long n : restored) EXPECT_EQ(n, 1);
  EXPECT_EQ(off->log.marches_restored.back(), 0);
}

}  // namespace
}  // namespace brevanto
