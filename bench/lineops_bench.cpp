// The line operators on compressed lines against the codec doing the same by expanding:
// DoScale of a compressed column into a compressed line against decode, nearest sampling
// and encode (the figure, at most as long); DoScaleWithoutRepeating of the same column into
// an expanded line against decode and nearest sampling; a million GetPixelInc against
// decoding as many pixels.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include "bench_timing.h"
#include "framework/interfaces/line_data.h"
#include "framework/interfaces/line_scaler.h"
#include "framework/interfaces/line_stepper.h"
#include "framework/interfaces/veyra_create.h"
#include "geometry/lines/line_codec.h"
#include "geometry/lines/line_heap.h"
#include "platform/class_table.h"

namespace {

// Pixels in the source column, common to all three benchmarks; the scaled lengths and the encoded
// copies for the baseline derive from it. Engine and baseline are timed by turns within one pass
// and summed apart, so the counters compare work done under the same load.
constexpr unsigned kColumn = 16384;

using veyra::bench::seconds;

// A design column: flat runs of a few colours with stretches of noisy literals.
std::vector<std::uint8_t> column() {
  // The seed is fixed, so the three benchmarks and all runs see one and the same column.
  std::mt19937 rng(3);
  std::vector<std::uint8_t> px;
  while (px.size() < kColumn) {
    const bool literal = rng() % 4 == 0;
    const unsigned len = literal ? 4 + rng() % 40 : 20 + rng() % 400;
    const auto v = static_cast<std::uint8_t>(rng() % 6 * 40);
    // Stops in the middle of a stretch if need be, so that the size is exactly kColumn and fits
    // the decode buffers.
    for (unsigned i = 0; i < len && px.size() < kColumn; ++i)
      px.push_back(literal ? static_cast<std::uint8_t>(rng()) : v);
  }
  return px;
}

// Creation takes two steps: the record is passed to Create as raw bytes, its size being four times
// the count of numbers, and then the object is asked for the interface wanted.
template <ComInterface I>
ComPtr<I> make(REFCLSID clsid, std::vector<std::int32_t> rec) {
  ComPtr<IVeyraCreate> c = createInstance<IVeyraCreate>(clsid);
  c->Create(reinterpret_cast<unsigned char*>(rec.data()), static_cast<unsigned>(rec.size() * 4));
  return c.As<I>();
}

// The order matters: InitLine sets the length, GetLine gives the plain buffer to fill, and
// Compress comes after the pixels are in.
ComPtr<ILineData> compressedLine(const std::vector<std::uint8_t>& px) {
  ComPtr<ILineData> line = make<ILineData>(CLSID_LineData, {1, 1});
  line->InitLine(static_cast<unsigned>(px.size()), 0);
  void* b = nullptr;
  line->GetLine(&b);
  std::memcpy(b, px.data(), px.size());
  line->Compress();
  return line;
}

// Holds one encoded buffer and its sizes across passes, and frees it with the line heap's function
// at the end of the benchmark.
struct Codec {
  std::uint8_t* p = nullptr;
  unsigned used = 0, alloc = 0;
  ~Codec() { veyra::lines::freeElements(p); }
};

void BM_DoScaleCompressed(benchmark::State& state) {
  // The argument is the zoom times ten, as benchmark arguments are whole numbers: 5 stands for 0.5
  // and gives N = 8192, 20 for 2.0 and N = 32768.
  const double f = state.range(0) / 10.0;
  const std::vector<std::uint8_t> px = column();
  auto src = compressedLine(px);
  const auto N = static_cast<unsigned>(kColumn * f);
  // The destination is compressed from the start and is N pixels long, the length DoScale is asked
  // to fill.
  auto dst = compressedLine(std::vector<std::uint8_t>(N, 0));
  auto scaler = make<ILineScaler>(CLSID_LineScaler, {0, 1});
  Codec in, out;
  CompressLine<std::uint8_t>(px.data(), kColumn, &in.p, &in.used, &in.alloc);
  std::vector<std::uint8_t> decoded(kColumn), sampled(N);
  double engine = 0, base = 0;
  for (auto _ : state) {
    auto t = std::chrono::steady_clock::now();
    scaler->DoScale(src.Get(), 0, 0, dst.Get(), 0, N, f, 0, 1);
    engine += seconds(t);
    t = std::chrono::steady_clock::now();
    UncompressLine<std::uint8_t>(in.p, decoded.data(), kColumn);
    const double recip = 1 / f;
    // Nearest sampling by cutting the fraction: at zoom 2 pixel 3 reads source 1, at zoom 0.5 it
    // reads source 6. The remainder wraps an index past the end; at the two registered zooms the
    // largest are 16383 and 16382, so none wraps.
    for (unsigned i = 0; i < N; ++i) sampled[i] = decoded[static_cast<unsigned>(i * recip) % kColumn];
    CompressLine<std::uint8_t>(sampled.data(), N, &out.p, &out.used, &out.alloc);
    benchmark::ClobberMemory();
    base += seconds(t);
  }
  state.counters["ratio"] = engine / base;
  state.counters["target"] = 1.0;
}

void BM_ScaleWithoutRepeatingToExpanded(benchmark::State& state) {
  const double f = state.range(0) / 10.0;
  const std::vector<std::uint8_t> px = column();
  auto src = compressedLine(px);
  const auto N = static_cast<unsigned>(kColumn * f);
  auto dst = make<ILineData>(CLSID_LineData, {1, 1});
  // Without a call of Compress the destination stays expanded, so the baseline below has no encode
  // step either.
  dst->InitLine(N, 0);
  auto scaler = make<ILineScaler>(CLSID_LineScaler, {0, 2});
  Codec in;
  CompressLine<std::uint8_t>(px.data(), kColumn, &in.p, &in.used, &in.alloc);
  std::vector<std::uint8_t> decoded(kColumn), sampled(N);
  double engine = 0, base = 0;
  for (auto _ : state) {
    auto t = std::chrono::steady_clock::now();
    scaler->DoScaleWithoutRepeating(src.Get(), 0, dst.Get(), 0, N, f, 0, 0);
    engine += seconds(t);
    t = std::chrono::steady_clock::now();
    UncompressLine<std::uint8_t>(in.p, decoded.data(), kColumn);
    const double recip = 1 / f;
    // Here an index past the end would stay on the last pixel instead of wrapping round.
    for (unsigned i = 0; i < N; ++i) sampled[i] = decoded[std::min(static_cast<unsigned>(i * recip), kColumn - 1)];
    benchmark::ClobberMemory();
    base += seconds(t);
  }
  // No target is set for this figure.
  state.counters["ratio"] = engine / base;
}

void BM_GetPixelInc(benchmark::State& state) {
  const std::vector<std::uint8_t> px = column();
  auto line = compressedLine(px);
  auto stepper = make<ILineStepper>(CLSID_LineStepper, {1});
  Codec in;
  CompressLine<std::uint8_t>(px.data(), kColumn, &in.p, &in.used, &in.alloc);
  std::vector<std::uint8_t> decoded(kColumn);
  constexpr unsigned kReads = 1000000;
  double engine = 0, base = 0;
  for (auto _ : state) {
    // Puts the stepper back to the start for each pass, outside the clock.
    stepper->SetLine(line.Get(), 0);
    unsigned v = 0, sum = 0;
    auto t = std::chrono::steady_clock::now();
    for (unsigned i = 0; i < kReads; ++i) {
      stepper->GetPixelInc(&v);
      sum += v;
    }
    // Uses the sum, so the values read count as needed and the loop can't be optimised away.
    benchmark::DoNotOptimize(sum);
    engine += seconds(t);
    t = std::chrono::steady_clock::now();
    // Whole columns are decoded until the million is reached: 62 of them, or 1,015,808 pixels,
    // slightly more than the engine reads.
    for (unsigned done = 0; done < kReads; done += kColumn) {
      UncompressLine<std::uint8_t>(in.p, decoded.data(), kColumn);
      // Inside the loop on purpose: each decode overwrites the last one with the same bytes, and
      // without this the compiler could treat the earlier ones as wasted.
      benchmark::ClobberMemory();
    }
    base += seconds(t);
  }
  state.counters["time_vs_uncompress"] = engine / base;
}

// No pass count is fixed, so the library picks one from the time of the whole pass, engine and
// baseline together. It may call the function several times; the sums are local and start again
// from zero.
BENCHMARK(BM_DoScaleCompressed)->Arg(5)->Arg(20)->ArgNames({"zoom_x10"})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ScaleWithoutRepeatingToExpanded)->Arg(5)->Arg(20)->ArgNames({"zoom_x10"})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GetPixelInc)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
