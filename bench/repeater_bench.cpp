// The repeater's inner loop against plain copies of the same columns: a 2048 x 2048 block of
// an 8-bit model held in memory, unzoomed into the vertical and the horizontal line layout,
// of an expanded model (against memcpy of each column, a transposing loop) and a compressed
// one (against the codec decoding each column); at zoom 2 against plain replication.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <string>
#include <vector>

#include "bench_timing.h"
#include "framework/interfaces/repeater.h"
#include "geometry/lines/line_codec.h"
#include "testsupport/line_model_design.h"

namespace {

using veyra::test::LineDesign;
using veyra::test::LineModel;

// Model, repeat and output block share this one side, so a block from the origin covers the repeat
// exactly once and the plain loops can index columns without wrapping.
constexpr int kSize = 2048;

using veyra::bench::seconds;

// Flat patches of a few colours crossed by noisy stretches, as designs are.
unsigned designValue(int, std::int64_t x, std::int64_t y) {
  // The remainder is taken before the factor 40, so flat patches hold 0, 40 and so on up to 200:
  // at x = 37, y = 53 it is (7 + 3) % 6 * 40 = 160.
  const unsigned flat = static_cast<unsigned>(((x / 37) * 7 + (y / 53) * 3) % 6 * 40);
  // Where x is 0 or a multiple of 97 the whole column is noise, which gives the codec columns
  // without long runs.
  return (x * y) % 97 < 5 ? static_cast<unsigned>((x ^ y) & 0xFF) : flat;
}

// Members are destroyed in reverse order, so the repeater is released before the design it was
// created on.
struct Bench {
  ComPtr<LineDesign> design;
  ComPtr<IRepeater> repeater;
};

Bench& bench() {
  // Built on the first call and shared by both benchmarks, so no timed loop pays for the model or
  // for creating the repeater.
  static Bench b = [] {
    Bench made;
    made.design = makeComObject<LineDesign>(kSize, kSize, 0, DropKind_Side, designValue);
    ComPtr<IVeyraCreate> c = createInstance<IVeyraCreate>(CLSID_Repeater);
    _RepeaterCreateInfo info;
    info.eDropKind = DropKind_Side;
    info.pPattern = made.design.Get();
    info.boNoObserver = 1;
    c->Create(reinterpret_cast<unsigned char*>(&info), sizeof info);
    made.repeater = c.As<IRepeater>();
    return made;
  }();
  return b;
}

// For a compressed model this is the encoded line, not pixels, and must go through the codec
// before it is indexed by y.
const std::uint8_t* pixelsOf(LineModel* m, int x) {
  void* p = nullptr;
  m->cols[static_cast<std::size_t>(x)]->GetLine(&p);
  return static_cast<const std::uint8_t*>(p);
}

// Column x of the model, as plain pixels: the line itself or decoded into scratch.
const std::uint8_t* columnOf(LineModel* m, int x, bool compressed, std::vector<std::uint8_t>& scratch) {
  // A decoded result points into scratch, which must hold kSize bytes and is overwritten by the
  // next call, so a caller finishes one column before asking for the next.
  if (!compressed) return pixelsOf(m, x);
  UncompressLine<std::uint8_t>(pixelsOf(m, x), scratch.data(), kSize);
  return scratch.data();
}

void plainCopy(LineModel* m, bool compressed, bool vertical, std::vector<std::uint8_t>& out,
               std::vector<std::uint8_t>& scratch) {
  for (int x = 0; x < kSize; ++x) {
    std::uint8_t* column = out.data() + static_cast<std::size_t>(x) * kSize;
    // Decoding straight into the output keeps the baseline at one pass; going through scratch
    // would add a copy and flatter the repeater.
    if (vertical && compressed) {
      UncompressLine<std::uint8_t>(pixelsOf(m, x), column, kSize);
      continue;
    }
    const std::uint8_t* p = columnOf(m, x, compressed, scratch);
    if (vertical) {
      std::memcpy(column, p, kSize);
    } else {
      // Pixel (x, y) goes to y * 2048 + x, so (3, 2) lands at 4099 and each write is a whole row
      // beyond the last.
      for (int y = 0; y < kSize; ++y) out[static_cast<std::size_t>(y) * kSize + static_cast<std::size_t>(x)] = p[y];
    }
  }
}

void plainReplicate(LineModel* m, bool compressed, std::vector<std::uint8_t>& out, std::vector<std::uint8_t>& scratch) {
  // At zoom 2 half the columns fill the block: source column x becomes output columns 2x and 2x +
  // 1, and rows 0 and 1 both take p[0]. A compressed column is still decoded in full, although
  // only its first 1024 pixels are used.
  for (int x = 0; x < kSize / 2; ++x) {
    const std::uint8_t* p = columnOf(m, x, compressed, scratch);
    std::uint8_t* a = out.data() + static_cast<std::size_t>(2 * x) * kSize;
    for (int y = 0; y < kSize; ++y) a[y] = p[y / 2];
    std::memcpy(a + kSize, a, kSize);
  }
}

// range(0): pixel type 2 (expanded) or 1 (compressed); range(1): buffer mode 0 or 1.
void BM_CopyBlockToBuffer(benchmark::State& state) {
  Bench& b = bench();
  const int type = static_cast<int>(state.range(0));
  const auto mode = static_cast<_EBufferMode>(state.range(1));
  const bool compressed = type == 1, vertical = mode == BufferMode_VertLines_OrgLB;
  LineModel* m = b.design->model(type);
  std::vector<std::uint8_t> got(static_cast<std::size_t>(kSize) * kSize), plain(got.size()), scratch(kSize);
  double engine = 0, base = 0;
  for (auto _ : state) {
    auto t = std::chrono::steady_clock::now();
    // The repeater counts its layers from 0, hence type - 1, while model() takes the type itself.
    b.repeater->CopyBlockToBuffer(0, static_cast<unsigned>(type - 1), 0, 0, got.data(), kSize, kSize, 0, 0, kSize,
                                  kSize, 1, 1, mode);
    // Makes the compiler treat the buffer as read, so that the copy before it can't be optimised
    // away.
    benchmark::ClobberMemory();
    engine += seconds(t);
    t = std::chrono::steady_clock::now();
    plainCopy(m, compressed, vertical, plain, scratch);
    benchmark::ClobberMemory();
    base += seconds(t);
  }
  // Checked outside the timing, on the buffers of the last pass: the ratio only means something if
  // both sides produced the same bytes.
  if (got != plain) state.SkipWithError("the repeater and the plain copy differ");
  // Compression decides before the layout, so type 1 reports codec_decode in both modes, even
  // where the baseline also transposes.
  const std::string against = compressed ? "codec_decode" : vertical ? "memcpy" : "transposing_loop";
  // A ratio of summed times, not a mean of ratios. The time the library prints itself covers both
  // sides together.
  state.counters["time_vs_" + against] = engine / base;
}

void BM_CopyBlockToBufferZoom2(benchmark::State& state) {
  Bench& b = bench();
  const int type = static_cast<int>(state.range(0));
  LineModel* m = b.design->model(type);
  std::vector<std::uint8_t> got(static_cast<std::size_t>(kSize) * kSize), plain(got.size()), scratch(kSize);
  double engine = 0, base = 0;
  for (auto _ : state) {
    auto t = std::chrono::steady_clock::now();
    b.repeater->CopyBlockToBuffer(0, static_cast<unsigned>(type - 1), 0, 0, got.data(), kSize, kSize, 0, 0, kSize,
                                  kSize, 2, 2, BufferMode_VertLines_OrgLB);
    benchmark::ClobberMemory();
    engine += seconds(t);
    t = std::chrono::steady_clock::now();
    plainReplicate(m, type == 1, plain, scratch);
    benchmark::ClobberMemory();
    base += seconds(t);
  }
  if (got != plain) state.SkipWithError("the repeater and the plain replication differ");
  state.counters["time_vs_replication"] = engine / base;
}

BENCHMARK(BM_CopyBlockToBuffer)
    ->Args({2, BufferMode_VertLines_OrgLB})
    ->Args({2, BufferMode_HorizLines_OrgLB})
    ->Args({1, BufferMode_VertLines_OrgLB})
    ->Args({1, BufferMode_HorizLines_OrgLB})
    ->ArgNames({"type", "mode"})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CopyBlockToBufferZoom2)->Arg(2)->Arg(1)->ArgNames({"type"})->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
