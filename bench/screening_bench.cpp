// The screening engine on a whole separation: 20000 x 20000 8-bit pixels screened column by
// column with Do2 (cross line, 45 degrees, 60 l/cm at 100 px/mm) against memcpy of the same
// bytes; one column in memory at a time.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <vector>

#include "bench_timing.h"
#include "framework/interfaces/raster2_applier.h"
#include "framework/interfaces/veyra_create.h"
#include "platform/class_table.h"

namespace {

constexpr unsigned kSide = 20000;

using veyra::bench::seconds;

// Only Do2 and memcpy sit inside the clock reads, and the two sums are kept apart so that their
// quotient compares the same columns.
void BM_Do2CrossLine45(benchmark::State& state) {
  _Raster2ApplierCreateInfo info;
  // 20000 pixels at 100 per millimetre make a side of 200 mm.
  info.dbSrcWidth = info.dbSrcHeight = kSide / 100.0;
  info.dbResX = info.dbResY = 100;
  info.dbRasterSize = 60;
  info.dbRasterAngle = 45;
  info.eRasterMode = RasterMode_CrossLine;
  info.eRasterCorrection = RasterCorr_Raster;
  ComPtr<IVeyraCreate> object = createInstance<IVeyraCreate>(CLSID_Raster2Applier);
  object->Create(reinterpret_cast<unsigned char*>(&info), sizeof info);
  ComPtr<IRaster2Applier> applier = object.As<IRaster2Applier>();
  unsigned int w = 0, h = 0;
  // Fills w and h, which size the column buffers and bound both loops, so it has to run before
  // either.
  applier->CorrectParametersAndCalcSizes(kSide, kSide, info.dbSrcWidth, info.dbSrcHeight, 0, &w, &h, nullptr, nullptr,
                                         1);
  std::vector<unsigned short> curve(256);
  // Maps 8-bit values linearly onto 0 to 4095, rounding down: 0 gives 0, 128 gives 2055, 255 gives
  // 4095.
  for (int d = 0; d < 256; ++d) curve[d] = static_cast<unsigned short>(d * 4095 / 255);
  std::vector<unsigned char> src(h), dst(h), copy(h);
  double engine = 0, base = 0;
  std::uint64_t set = 0;
  for (auto _ : state) {
    for (unsigned x = 0; x < w; ++x) {
      // Runs before the clock starts, and touches one byte in 4096 to keep the change cheap.
      for (unsigned y = 0; y < h; y += 4096) src[y] = static_cast<unsigned char>(x + y);  // a changing column
      auto t = std::chrono::steady_clock::now();
      unsigned int n = 0;
      applier->Do2(static_cast<int>(x), 0, src.data(), dst.data(), h, h, curve.data(), &n);
      engine += seconds(t);
      set += n;
      t = std::chrono::steady_clock::now();
      std::memcpy(copy.data(), src.data(), h);
      // Makes the compiler treat the copied bytes as read; otherwise it could drop the memcpy and
      // leave nothing to time.
      benchmark::ClobberMemory();
      base += seconds(t);
    }
  }
  benchmark::DoNotOptimize(set);
  state.counters["time_vs_memcpy"] = engine / base;
  state.counters["pixels"] = static_cast<double>(w) * h;
}

BENCHMARK(BM_Do2CrossLine45)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
