// The open-area scan of an 8000 × 8000 design of eight screens (OPEN_AREA_BENCH_SIDE pixels a
// side) against reading, expanding and giving back the same lines alone, the least a scan of
// every pixel must do. Target: 1.3. On a shared 15-core EPYC the scan took 2.8
// times the reading: the test design's stamped lines have no runs, so each pixel costs its
// look-ups (the marks by byte shuffles, the dots by gathers, which are slow on this processor)
// beside a read that costs about half a nanosecond a pixel.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdlib>
#include <vector>

#include "bench_timing.h"
#include "framework/interfaces/line_data.h"
#include "ui/items/meshlow/open_area_scan.h"
#include "ui/items/meshlow/tests/scan_design.h"

namespace {

unsigned int side() {
  const char* v = std::getenv("OPEN_AREA_BENCH_SIDE");
  return v && std::atoi(v) > 16 ? unsigned(std::atoi(v)) : 8000u;
}

// Every line of every screen the scan reads, expanded and given back, its first byte summed.
unsigned int readAll(IPattern* design, unsigned int width) {
  veyra::meshlow::ScanTables t;
  std::vector<ComPtr<IImageModel>> screens;
  for (auto& s : veyra::meshlow::scanScreens(design, 0, &t)) screens.push_back(s.model);
  unsigned int sum = 0;
  for (unsigned int x = 0; x < width; ++x)
    for (const ComPtr<IImageModel>& m : screens) {
      ILineData* line = nullptr;
      m->ReadLines(int(x), 1, &line);
      line->Uncompress();
      void* pixels = nullptr;
      line->GetLine(&pixels);
      unsigned int length = 0;
      line->GetUncompressedSize(&length);
      sum += *static_cast<unsigned char*>(pixels) + length;
      line->Release();
      m->DiscardLines(int(x), 1);
    }
  return sum;
}

void BM_OpenAreaScan(benchmark::State& state) {
  QTemporaryDir dir;
  const unsigned int n = side();
  veyra::meshlow::test::ScanDesign spec;
  spec.width = spec.height = n;
  spec.screens = 8;
  ComPtr<IPattern> design = veyra::meshlow::test::makeScanDesign(dir.filePath("bench.ziz"), spec);
  for (auto _ : state) {
    double base = 1e30, scan = 1e30;
    for (int round = 0; round < 3; ++round) {
      base = std::min(base, veyra::bench::seconds([&] { benchmark::DoNotOptimize(readAll(design.Get(), n)); }));
      scan = std::min(scan, veyra::bench::seconds([&] {
                        benchmark::DoNotOptimize(veyra::meshlow::scanOpenAreas(design.Get(), true, nullptr));
                      }));
    }
    state.counters["ratio"] = scan / base;
    state.counters["target"] = 1.3;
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
