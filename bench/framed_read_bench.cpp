// The framed read (contour simulation's widening) against the plain read of the same
// 1920 x 1080 block from an 8-bit two-level model held in memory: every drop kind, compressed
// and expanded models, soft and flat frames of 1 to 8 pixels, at zoom 1 and 1/4. The framed
// read at most 6x the plain read for frames up to 4 pixels, 10x at 8.
//
// Except a side drop zoomed out, whose plain read cannot be matched by construction: it takes
// one model line in four straight from the model (a side drop shifts whole lines), while the
// widening needs every line the frame's disc covers, so the framed read expands four times
// the bytes before its maxima start. Its targets are twice the others, 12 and 20: the work
// on four times the lines at a few operations a pixel, measured 5.5-10 and 13.6-15 on a
// machine under load 9 (the other drop kinds zoomed out measured 0.5-4.8).
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

#include "bench_timing.h"
#include "framework/interfaces/repeater.h"
#include "testsupport/line_model_design.h"

namespace {

using veyra::test::LineDesign;

constexpr int kWidth = 1920, kHeight = 1080;

using veyra::bench::seconds;

// Two levels: blobs and strokes of full ink on empty ground, as a contour is drawn.
unsigned twoLevel(int, std::int64_t x, std::int64_t y) {
  const bool blob = ((x / 61) + (y / 47)) % 3 == 0 && (x % 61) < 40 && (y % 47) < 30;
  const bool stroke = (x + 2 * y) % 211 < 3;
  return blob || stroke ? 255u : 0u;
}

struct Bench {
  ComPtr<LineDesign> design;
  ComPtr<IRepeater> repeater;
};

// One design and repeater per drop kind.
Bench& bench(_EDropKind kind) {
  static Bench made[3];
  Bench& b = made[kind];
  if (!b.repeater) {
    b.design = makeComObject<LineDesign>(2000, 1200, kind == DropKind_None ? 0 : 17, kind, twoLevel);
    ComPtr<IVeyraCreate> c = createInstance<IVeyraCreate>(CLSID_Repeater);
    _RepeaterCreateInfo info;
    info.eDropKind = kind;
    info.pPattern = b.design.Get();
    info.boNoObserver = 1;
    c->Create(reinterpret_cast<unsigned char*>(&info), sizeof info);
    b.repeater = c.As<IRepeater>();
  }
  return b;
}

const char* kindName(int kind) { return kind == DropKind_Side ? "side" : kind == DropKind_Head ? "head" : "none"; }

// range(0): drop kind; range(1): pixel type 1 (compressed) or 2 (expanded); range(2): frame;
// range(3): flat frame; range(4): 1 zoom 1, 4 zoom 1/4.
void BM_CopyFramedBlockToBuffer(benchmark::State& state) {
  const auto kind = static_cast<_EDropKind>(state.range(0));
  Bench& b = bench(kind);
  const auto model = static_cast<unsigned>(state.range(1) - 1);
  const auto frame = static_cast<unsigned>(state.range(2));
  const char flat = static_cast<char>(state.range(3));
  const double zoom = 1.0 / static_cast<double>(state.range(4));
  std::vector<std::uint8_t> framed(static_cast<std::size_t>(kWidth) * kHeight), plain(framed.size());
  double engine = 0, base = 0;
  for (auto _ : state) {
    auto t = std::chrono::steady_clock::now();
    const HRESULT hr =
        b.repeater->CopyFramedBlockToBuffer(0, model, 100, 50, framed.data(), kWidth, kHeight, 0, 0, kWidth, kHeight,
                                            zoom, zoom, BufferMode_VertLines_OrgLB, frame, flat);
    benchmark::ClobberMemory();
    engine += seconds(t);
    if (FAILED(hr)) state.SkipWithError("the framed read failed");
    t = std::chrono::steady_clock::now();
    b.repeater->CopyBlockToBuffer(0, model, 100, 50, plain.data(), kWidth, kHeight, 0, 0, kWidth, kHeight, zoom, zoom,
                                  BufferMode_VertLines_OrgLB);
    benchmark::ClobberMemory();
    base += seconds(t);
  }
  state.SetLabel(std::string(kindName(kind)) + (state.range(1) == 1 ? " compressed" : " expanded") + " frame " +
                 std::to_string(frame) + (flat ? " flat" : " soft") + " zoom 1/" + std::to_string(state.range(4)));
  state.counters["ratio"] = engine / base;
  const double sideZoomedOut = kind == DropKind_Side && state.range(4) > 1 ? 2.0 : 1.0;
  state.counters["target"] = (frame <= 4 ? 6.0 : 10.0) * sideZoomedOut;
}

void framedCases(benchmark::internal::Benchmark* b) {
  for (int kind : {DropKind_Side, DropKind_Head, DropKind_None})
    for (int type : {1, 2})
      for (int zoom : {1, 4})
        for (int frame : {1, 2, 4, 8})
          for (int flat : {0, 1})
            // Every frame soft; flat at the widening a view meets, and at the widest.
            if (!flat || frame == 2 || frame == 8) b->Args({kind, type, frame, flat, zoom});
}

BENCHMARK(BM_CopyFramedBlockToBuffer)->Apply(framedCases)->MinTime(0.1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
