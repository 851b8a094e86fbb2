// Cost of the hull processing: the volume below a waterline (evaluated by
// every step of the sinkage search) and the whole start-up from the example
// yacht's offsets file.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "hull/hull_test_support.hpp"
#include "hull/offsets_reader.hpp"
#include "hull/volume_matching.hpp"

namespace {

using namespace brevanto;

std::unique_ptr<hull_test::HullBlocks> processed_example(hull_test::ScratchFolder& folder) {
  std::filesystem::copy_file(testing::example_case_folder() / "OFFSETS" / "OFFS_EX1.TXT",
                             folder.path() / "OFFSETS" / "OFFS_EX1.TXT",
                             std::filesystem::copy_options::overwrite_existing);
  auto b = hull_test::make_blocks();
  hull_test::set_example_case(*b, 2);
  hull_test::Session session(folder.path());
  HullSetup setup = b->setup();
  if (read_hull_offsets(session.units, "EX1", setup) != HullReadStatus::ok) std::abort();
  return b;
}

void BM_DisplacedVolume(benchmark::State& state) {
  hull_test::ScratchFolder folder;
  auto b = processed_example(folder);
  double depth = 0.0;
  for (auto _ : state) {
    double v = 0.0;
    depth = depth > 0.01 ? -0.01 : depth + 1e-4;  // waterlines near the design one
    if (compute_displaced_volume(depth, b->sections, b->upright, b->rudder, v) != HullBuildStatus::ok) std::abort();
    benchmark::DoNotOptimize(v);
  }
}
BENCHMARK(BM_DisplacedVolume);

void BM_HullFromOffsetsFile(benchmark::State& state) {
  hull_test::ScratchFolder folder;
  for (auto _ : state) {
    auto b = processed_example(folder);
    benchmark::DoNotOptimize(b->sections.ax_upright);
  }
}
BENCHMARK(BM_HullFromOffsetsFile)->Unit(benchmark::kMillisecond);

}  // namespace
