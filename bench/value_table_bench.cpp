// The value-table preview over a 512 x 512 block of 1-byte pixels, plain and through a quick
// mask, against a bare table look-up of the same block in the same run.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "bench_timing.h"
#include "engines/rendering/value_table_preprocessor.h"

namespace {

using veyra::bench::seconds;

void BM_ValueTableBlock(benchmark::State& state) {
  const int N = 512;
  const bool masked = state.range(0) != 0;
  std::mt19937 rng(171);
  std::vector<unsigned char> table(256), block(std::size_t(N) * N), quick(block.size());
  for (int v = 0; v < 256; ++v) table[std::size_t(v)] = static_cast<unsigned char>(v == 0 ? 255 : 256 - v);
  for (auto& p : block) p = static_cast<unsigned char>(rng());
  for (auto& q : quick) q = static_cast<unsigned char>(rng());
  veyra::rendering::CValueTablePreprocessor pre;
  pre.SetTable(table.data(), table.size(), 1);
  double bare = 0, mapped = 0;
  for (auto _ : state) {
    bare += seconds([&] {
      for (auto& p : block) p = table[p];
      benchmark::DoNotOptimize(block.data());
    });
    mapped += seconds([&] {
      pre.Do(block.data(), N, N, N, 1, masked ? quick.data() : nullptr, N, 0, 0);
      benchmark::DoNotOptimize(block.data());
    });
  }
  state.counters["ratio"] = mapped / bare;
  if (!masked) state.counters["target"] = 1.2;
  state.SetLabel(masked ? "quick mask" : "plain");
}
BENCHMARK(BM_ValueTableBlock)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->Iterations(200);

}  // namespace

BENCHMARK_MAIN();
