// The line maps against what they replace: the table applier on a compressed column of runs
// and literals against decode, table loop and encode (at most half: one look-up per run) and
// on an expanded column against a plain indexed loop; DoBlendDensity on compressed lines
// against decode, the bare kernel and encode; a grey split of a million pixels against a
// plain loop of the formula.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include "bench_timing.h"
#include "framework/interfaces/channel_splitter.h"
#include "framework/interfaces/line_applier.h"
#include "framework/interfaces/line_data.h"
#include "framework/interfaces/lut_applier.h"
#include "framework/interfaces/repeater.h"
#include "framework/interfaces/veyra_create.h"
#include "funclib/pixel_maths/pixel_blend.h"
#include "geometry/lines/line_codec.h"
#include "geometry/lines/line_heap.h"
#include "platform/class_table.h"

namespace {

// Pixels in a test column, shared by the three column benchmarks; the grey split uses its own
// length. Each benchmark builds its input once, then in every pass times the engine's call and the
// plain work one after the other, adding to two sums, so that a change in the machine's load falls
// on both. The counter is the quotient of the sums.
constexpr unsigned kColumn = 16384;

using veyra::bench::seconds;

// A design column: flat runs of a few densities with stretches of noisy literals.
std::vector<std::uint8_t> column(unsigned seed) {
  // A fixed seed gives the same column on every run, so ratios from different runs compare the
  // same mix of runs and literals.
  std::mt19937 rng(seed);
  std::vector<std::uint8_t> px;
  while (px.size() < kColumn) {
    const bool literal = rng() % 4 == 0;
    // About one stretch in four is literal, 4 to 43 pixels long; the flat ones are 20 to 419
    // pixels of one value out of 0, 40, 80, 120, 160 and 200.
    const unsigned len = literal ? 4 + rng() % 40 : 20 + rng() % 400;
    const auto v = static_cast<std::uint8_t>(rng() % 6 * 40);
    // The second condition cuts the last stretch, so the column has exactly kColumn pixels, as the
    // decode buffers expect.
    for (unsigned i = 0; i < len && px.size() < kColumn; ++i)
      px.push_back(literal ? static_cast<std::uint8_t>(rng()) : v);
  }
  return px;
}

// Creates the object through IVeyraCreate, hands it its record as raw bytes and asks it for the
// wanted interface. The record is taken by value because Create wants a non-const pointer; its
// size goes in bytes, so {1} is passed as 4.
template <ComInterface I>
ComPtr<I> make(REFCLSID clsid, std::vector<std::int32_t> rec) {
  ComPtr<IVeyraCreate> c = createInstance<IVeyraCreate>(clsid);
  c->Create(reinterpret_cast<unsigned char*>(rec.data()), static_cast<unsigned>(rec.size() * 4));
  return c.As<I>();
}

template <class T>
ComPtr<ILineData> lineOf(const std::vector<T>& px, bool compressed) {
  // The record's first number is the pixel size in bytes: 1 for a column, 4 for the colours of the
  // grey split.
  ComPtr<ILineData> line = make<ILineData>(CLSID_LineData, {static_cast<std::int32_t>(sizeof(T)), 1});
  line->InitLine(static_cast<unsigned>(px.size()), 0);
  void* b = nullptr;
  line->GetLine(&b);
  std::memcpy(b, px.data(), px.size() * sizeof(T));
  // The pixels are written through the plain buffer from GetLine, so compressing has to come last.
  if (compressed) line->Compress();
  return line;
}

// Owns the buffer that CompressLine allocates through p, with its used and allocated sizes. It
// starts out empty, is handed back to CompressLine on later passes, and is freed with the line
// heap's own function.
struct Codec {
  std::uint8_t* p = nullptr;
  unsigned used = 0, alloc = 0;
  ~Codec() { veyra::lines::freeElements(p); }
};

// A table that is its own inverse, so that every pass sees the same line.
std::vector<std::uint8_t> inverting() {
  std::vector<std::uint8_t> t(256);
  for (unsigned i = 0; i < 256; ++i) t[i] = static_cast<std::uint8_t>(255 - i);
  return t;
}

void BM_TableOnCompressed(benchmark::State& state) {
  const auto px = column(3);
  auto line = lineOf(px, true);
  auto lut = make<ILutApplierLUT>(CLSID_LutApplierLUT, {1});
  auto table = inverting();
  Codec in, out;
  CompressLine<std::uint8_t>(px.data(), kColumn, &in.p, &in.used, &in.alloc);
  std::vector<std::uint8_t> decoded(kColumn);
  double engine = 0, base = 0;
  char damaged = 0;
  for (auto _ : state) {
    auto t = std::chrono::steady_clock::now();
    // Works in place, so the line swaps between the column and its inverse: 40 becomes 215 and
    // then 40 again. The run structure stays the same in both states.
    lut->Do(line.Get(), 0, kColumn, table.data(), OptimizeMode_None, &damaged);
    engine += seconds(t);
    t = std::chrono::steady_clock::now();
    // The encoded input is never written again, so the baseline starts from the same column in
    // every pass.
    UncompressLine<std::uint8_t>(in.p, decoded.data(), kColumn);
    for (auto& v : decoded) v = table[v];
    CompressLine<std::uint8_t>(decoded.data(), kColumn, &out.p, &out.used, &out.alloc);
    // Makes the compiler treat the written memory as read, so the plain work can't be dropped or
    // moved past the clock.
    benchmark::ClobberMemory();
    base += seconds(t);
  }
  state.counters["ratio"] = engine / base;
  // The target is reported beside the ratio; nothing here fails when it is missed.
  state.counters["target"] = 0.5;
}

void BM_TableOnExpanded(benchmark::State& state) {
  auto px = column(4);
  auto line = lineOf(px, false);
  auto lut = make<ILutApplierLUT>(CLSID_LutApplierLUT, {2});
  auto table = inverting();
  double engine = 0, base = 0;
  char damaged = 0;
  for (auto _ : state) {
    auto t = std::chrono::steady_clock::now();
    lut->Do(line.Get(), 0, kColumn, table.data(), OptimizeMode_None, &damaged);
    engine += seconds(t);
    t = std::chrono::steady_clock::now();
    // The baseline also maps its own pixels in place, with no decode or encode, as the engine's
    // line is expanded here.
    for (auto& v : px) v = table[v];
    benchmark::ClobberMemory();
    base += seconds(t);
  }
  state.counters["ratio"] = engine / base;
  state.counters["target"] = 1.2;
}

void BM_BlendDensityOnCompressed(benchmark::State& state) {
  const auto maskPx = column(5), dstPx = column(6);
  auto mask = lineOf(maskPx, true);
  auto pristine = lineOf(dstPx, true);
  auto dst = lineOf(dstPx, true);
  auto applier = make<ILineApplier>(CLSID_LineApplier, {1});
  _BufferApplyPara para;
  // These two values are repeated as literals, 200 and 180, in the bare kernel's call below.
  // Change both places together, or the two sides blend differently.
  para.alpha = 180;
  para.value = 200;
  Codec m, d, out;
  CompressLine<std::uint8_t>(maskPx.data(), kColumn, &m.p, &m.used, &m.alloc);
  CompressLine<std::uint8_t>(dstPx.data(), kColumn, &d.p, &d.used, &d.alloc);
  std::vector<std::uint8_t> maskDecoded(kColumn), dstDecoded(kColumn);
  double engine = 0, base = 0;
  for (auto _ : state) {
    // The blend writes into dst, so it is restored first; otherwise later passes would blend an
    // already blended line with other runs. The copy stays outside the clock.
    dst->CopyFrom(pristine.Get());
    auto t = std::chrono::steady_clock::now();
    applier->DoBlendDensity(mask.Get(), 0, dst.Get(), 0, kColumn, &para);
    engine += seconds(t);
    t = std::chrono::steady_clock::now();
    UncompressLine<std::uint8_t>(m.p, maskDecoded.data(), kColumn);
    // Decoding afresh also undoes the previous pass's blend in dstDecoded.
    UncompressLine<std::uint8_t>(d.p, dstDecoded.data(), kColumn);
    veyra::pixel_maths::AlphaBlendDensityToL08(200, maskDecoded.data(), kColumn, 1, 0, 0, dstDecoded.data(), kColumn, 1,
                                               0, 0, 180, kColumn, 1, true);
    CompressLine<std::uint8_t>(dstDecoded.data(), kColumn, &out.p, &out.used, &out.alloc);
    benchmark::ClobberMemory();
    base += seconds(t);
  }
  state.counters["ratio"] = engine / base;
  state.counters["target"] = 1.2;
}

void BM_GreySplit(benchmark::State& state) {
  constexpr unsigned kPixels = 1u << 20;
  std::mt19937 rng(7);
  std::vector<std::uint32_t> colours(kPixels);
  for (auto& c : colours) c = static_cast<std::uint32_t>(rng());
  auto src = lineOf(colours, false);
  auto dst = lineOf(std::vector<std::uint8_t>(kPixels, 0), false);
  auto split = make<IChannelSplitter>(CLSID_ChannelSplitter, {2});
  std::vector<std::uint8_t> plain(kPixels);
  double engine = 0, base = 0;
  for (auto _ : state) {
    auto t = std::chrono::steady_clock::now();
    // The 110 and 90 come back in the plain formula below, which must follow any change made here.
    split->Do(src.Get(), 0, dst.Get(), 0, kPixels, ChannelSplitMode_Grey, 0, 0, 110, 90, OptimizeMode_None, 0);
    engine += seconds(t);
    t = std::chrono::steady_clock::now();
    for (unsigned i = 0; i < kPixels; ++i) {
      const std::uint32_t p = colours[i];
      // The three weights add up to 100/255, so x runs from 0 to 100; the top byte of the colour
      // is not used.
      const double x = (p >> 8 & 0xFF) * 0.23137254901960785 + (p & 0xFF) * 0.04313725490196079 +
                       (p >> 16 & 0xFF) * 0.11764705882352941;
      // With all three bytes 255, x is 100 and T is (45 - 10 + 50) * 2.55 = 216.75, which rounds
      // to 217 and is stored inverted as 38. With all three 0, T is -12.75, rounds to -13, is
      // clamped to 0 and stored as 255.
      const double T = ((x - 50) * 90 * 0.01 + (100 - 110) + 50) * 2.55;
      // Rounds halves away from zero, as the cast alone would cut towards zero.
      const int v = static_cast<int>(T >= 0 ? T + 0.5 : T - 0.5);
      plain[i] = static_cast<std::uint8_t>(255 - std::clamp(v, 0, 255));
    }
    benchmark::ClobberMemory();
    base += seconds(t);
  }
  state.counters["ratio"] = engine / base;
  state.counters["target"] = 1.5;
}

}  // namespace

BENCHMARK(BM_TableOnCompressed)->Iterations(400);
BENCHMARK(BM_TableOnExpanded)->Iterations(2000);
BENCHMARK(BM_BlendDensityOnCompressed)->Iterations(400);
// Fewer passes than the others, as one pass covers 64 times the pixels of a column.
BENCHMARK(BM_GreySplit)->Iterations(20);

BENCHMARK_MAIN();
