// Cost of the record layer on the paths a run repeats: the strict number
// reader (offsets files of up to 20,000 values), free-form reading of point
// lines, and the fixed-field evaluation row written after every trim evaluation.
#include <benchmark/benchmark.h>

#include <sstream>
#include <string>

#include "textio/fixed_field.hpp"
#include "textio/free_form.hpp"
#include "textio/numbers.hpp"

namespace brevanto::textio {
namespace {

void BM_ParseReal(benchmark::State& state) {
  double v = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(parse_real("-1.234567890123D+02", v));
    benchmark::DoNotOptimize(v);
  }
}
BENCHMARK(BM_ParseReal);

void BM_ReadPointLines(benchmark::State& state) {
  std::string text;
  for (int i = 0; i < 1000; ++i) text += "  0.1234567  1.2345678  station comment\n";
  for (auto _ : state) {
    std::istringstream in(text);
    std::ostringstream out;
    Units units(in, out);
    double y = 0, z = 0;
    for (int i = 0; i < 1000; ++i) read_list(units, kConsoleInput, y, z);
    benchmark::DoNotOptimize(y + z);
  }
  state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_ReadPointLines);

void BM_WriteEvaluationRow(benchmark::State& state) {
  std::istringstream in;
  std::ostringstream out;
  Units units(in, out);
  for (auto _ : state) {
    out.str(std::string());
    write_fixed(units, kConsoleOutput, "(4F10.6,F10.3,2F10.4,I4,A16)", 0.123456, 0.5, 0.08, 0.7, 24.5, 6.9123, 6.5,
                3, " new best value");
  }
}
BENCHMARK(BM_WriteEvaluationRow);

void BM_WriteSummaryLine(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(format_list("V_boat  =", 6.912345678901234));
}
BENCHMARK(BM_WriteSummaryLine);

}  // namespace
}  // namespace brevanto::textio
