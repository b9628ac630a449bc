// The open-area scan of an 8000 × 8000 design of eight screens (OPEN_AREA_BENCH_SIDE pixels a
// side) against the scan's own work done bare: the same lines of every screen read, expanded
// and given back, and each pixel looked up in its screen's raster graph and summed. The ratio
// is then what the scan adds to that work: the marks of the pixels each screen covers and
// inks (a read and write of the line's marks per screen), the zeros counted, the minimum dot
// and the ground and totals of each line. On a shared 15-core EPYC at a load of 7 to 13 the
// bare work took 0.46–0.81 s and the scan 0.60–0.98 s: ratios 1.04–1.37, median 1.26 over ten
// runs. Target: 1.5, above the spread of a loaded machine. (Against reading the lines alone,
// 0.28–0.35 s, the scan was 2.3–2.6: the look-ups per pixel are most of its cost. A plain
// table look-up in place of the AVX2 gathers measured the same, the scan without AVX2 1.4–2.1.)
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "bench_timing.h"
#include "framework/interfaces/line_data.h"
#include "testsupport/scan_design.h"
#include "ui/items/open_area/open_area_scan.h"

namespace {

unsigned int side() {
  const char* v = std::getenv("OPEN_AREA_BENCH_SIDE");
  return v && std::atoi(v) > 16 ? unsigned(std::atoi(v)) : 8000u;
}

// Every line of every screen the scan reads, expanded, each pixel looked up in its screen's
// raster graph and summed, and given back: the scan's own work done bare.
std::uint64_t lookUpAll(IPattern* design, unsigned int width) {
  veyra::open_area::ScanTables t;
  const std::vector<veyra::open_area::ScanScreen> screens = veyra::open_area::scanScreens(design, 0, &t);
  std::uint64_t sum = 0;
  for (unsigned int x = 0; x < width; ++x)
    for (const veyra::open_area::ScanScreen& s : screens) {
      ILineData* line = nullptr;
      s.model->ReadLines(int(x), 1, &line);
      line->Uncompress();
      void* pixels = nullptr;
      line->GetLine(&pixels);
      unsigned int length = 0;
      line->GetUncompressedSize(&length);
      const unsigned char* p = static_cast<const unsigned char*>(pixels);
      for (unsigned int y = 0; y < length; ++y) sum += s.graph[p[y]];
      line->Release();
      s.model->DiscardLines(int(x), 1);
    }
  return sum;
}

void BM_OpenAreaScan(benchmark::State& state) {
  QTemporaryDir dir;
  const unsigned int n = side();
  veyra::open_area::test::ScanDesign spec;
  spec.width = spec.height = n;
  spec.screens = 8;
  ComPtr<IPattern> design = veyra::open_area::test::makeScanDesign(dir.filePath("bench.ziz"), spec);
  for (auto _ : state) {
    double base = 1e30, scan = 1e30;
    for (int round = 0; round < 3; ++round) {
      base = std::min(base, veyra::bench::seconds([&] { benchmark::DoNotOptimize(lookUpAll(design.Get(), n)); }));
      scan = std::min(scan, veyra::bench::seconds([&] {
                        benchmark::DoNotOptimize(veyra::open_area::scanOpenAreas(design.Get(), true, nullptr));
                      }));
    }
    state.counters["ratio"] = scan / base;
    state.counters["target"] = 1.5;
    state.counters["base_s"] = base;
    state.counters["scan_s"] = scan;
  }
  design->Destroy();
}

BENCHMARK(BM_OpenAreaScan)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  veyra::test::prepareDesignProcess();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  return 0;
}
