// Line codec and compressed pixel access against memcpy of the same bytes, and polygon
// thinning of a traced contour against copying its points.
//
// The data volume per codec measurement defaults to 1 GiB of lines; set it with --bytes=N
// (--geometry_bytes=N, or the environment variable VEYRA_GEOMETRY_BENCH_BYTES) to keep CI
// runs short. Codec figures report `ratio` (time of the codec / time of memcpy of the
// same bytes, same run) against `target`; the expansion of a noisy line of segments reports
// its time over copying the same literals and filling the same runs piece by piece with
// the C library, which is what the line's layout leaves to any expander. That floor cannot
// be beaten by construction: it has its pieces listed beforehand, where the expander reads
// each segment's header from the line (a dependent load and a branch a piece) and checks it
// against the line's bounds. On noisy lines of short pieces that costs 0.1 (32-bit) to 0.25
// (16-bit) of the floor, measured on the same lines in alternating batches into the same
// target, each buffer at a fixed place against a page (where the heap put them decided
// whether a copy's stores alias its loads 4 KiB apart: the noisy 32-bit figure read 1.1 or
// 2.3 by that alone); the target bounds it at 0.3.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "bench_timing.h"
#include "framework/interfaces/coord.h"
#include "framework/interfaces/line_data.h"
#include "framework/interfaces/veyra_create.h"
#include "geometry/lines/line_codec.h"
#include "geometry/lines/line_heap.h"
#include "platform/class_table.h"

namespace {

std::uint64_t g_bytes = std::uint64_t{1} << 30;
constexpr unsigned kWidth = 8192;  // pixels of a typical design line
constexpr double kCompressTarget = 8;
// A noisy line (16 values at random around a ramp) holds three equal pixels at one place in
// 256 (1/16 squared), so the triple search stops and starts again some 32 times a line of
// 8192, each stop a partial vector and a branch the predictor cannot know, and the literals
// are then copied in a second pass; memcpy of the same 8 KiB runs from the first-level cache
// at a cache line a cycle. Profiled: 42 % triple search, 25 % literal writing, 14 % the copy
// itself. 7.2-7.6 (8-bit) and 7.1-7.3 (16-bit) on an idle 2026 EPYC with AVX-512, up to 8.3
// at load 7; flat lines stay far inside 8.
constexpr double kCompressNoisyTarget = 9;
constexpr double kExpandTarget = 2;
constexpr double kExpandFlat8Target = 2.5;
constexpr double kExpandOverPiecesTarget = 1.3;

// Flat design areas: long runs of a few colours; photo lines: noise around a ramp.
template <class T>
std::vector<T> designLine(bool noisy, unsigned seed) {
  std::mt19937 rng(seed);
  std::vector<T> px(kWidth);
  T v = 0;
  for (unsigned i = 0; i < kWidth; ++i) {
    if (noisy)
      px[i] = static_cast<T>((i / 32 + rng() % 16) & 0xFFFFFFu);
    else {
      if (rng() % 400 == 0) v = static_cast<T>(rng() % 6);
      px[i] = v;
    }
  }
  return px;
}

using veyra::bench::seconds;

// Times memcpy of `bytes` bytes in line-sized pieces: the baseline of every figure.
double memcpySeconds(const void* src, void* dst, std::size_t lineBytes, std::uint64_t lines) {
  const auto t = std::chrono::steady_clock::now();
  for (std::uint64_t i = 0; i < lines; ++i) {
    std::memcpy(dst, src, lineBytes);
    benchmark::ClobberMemory();
  }
  return seconds(t);
}

// Copies every literal and fills every run of a compressed line with memcpy and memset:
// the pieces land at shifting offsets of source and target, unlike one whole-line memcpy.
template <class T>
double pieceCopySeconds(const T* line, unsigned used, T* target, std::uint64_t lines) {
  using F = veyra::lines::CompressedForm<T>;
  struct Piece {
    unsigned from, to, count;
    bool run;
  };
  std::vector<Piece> pieces;
  for (unsigned off = 0, pos = 0; off < used && line[0] != F::literalFlag;) {
    const T v = line[off];
    const bool run = v < F::literalFlag;
    const unsigned n = run ? v : unsigned(v & F::countMask);
    pieces.push_back({off + 1, pos, n, run});
    pos += n;
    off += run ? 2 : n + 1;
  }
  const auto t = std::chrono::steady_clock::now();
  for (std::uint64_t i = 0; i < lines; ++i) {
    for (const Piece& p : pieces) {
      if (!p.run)
        std::memcpy(target + p.to, line + p.from, p.count * sizeof(T));
      else
        std::fill_n(target + p.to, p.count, line[p.from]);
    }
    benchmark::ClobberMemory();
  }
  return seconds(t);
}

// A copy of n elements at `offset` bytes past the start of a page of its own.
template <class T>
class Placed {
 public:
  Placed(const T* from, std::size_t n, std::size_t offset)
      : memory_(static_cast<unsigned char*>(std::aligned_alloc(4096, (offset + n * sizeof(T) + 4095) / 4096 * 4096))),
        data_(reinterpret_cast<T*>(memory_.get() + offset)) {
    std::memcpy(data_, from, n * sizeof(T));
  }
  T* data() const { return data_; }

 private:
  struct Free {
    void operator()(unsigned char* p) const { std::free(p); }
  };
  std::unique_ptr<unsigned char, Free> memory_;
  T* data_;
};

template <class T>
void BM_Compress(benchmark::State& state) {
  const bool noisy = state.range(0) != 0;
  const std::vector<T> px = designLine<T>(noisy, 1);
  std::vector<T> copy(kWidth);
  const std::uint64_t lines = std::max<std::uint64_t>(1, g_bytes / (kWidth * sizeof(T)));
  T* out = nullptr;
  unsigned used = 0, alloc = 0;
  double codec = 0, base = 0;
  // Codec and copy in alternating batches, so that both see the load of the same seconds.
  constexpr std::uint64_t kBatch = 256;
  for (auto _ : state) {
    for (std::uint64_t done = 0; done < lines; done += kBatch) {
      const std::uint64_t n = std::min(kBatch, lines - done);
      const auto t = std::chrono::steady_clock::now();
      for (std::uint64_t i = 0; i < n; ++i) {
        CompressLine(px.data(), kWidth, &out, &used, &alloc);
        benchmark::DoNotOptimize(out);
      }
      codec += seconds(t);
      base += memcpySeconds(px.data(), copy.data(), kWidth * sizeof(T), n);
    }
  }
  veyra::lines::freeElements(out);
  const double bytes = double(lines) * kWidth * sizeof(T) * state.iterations();
  state.counters["MiB/s"] = bytes / codec / (1 << 20);
  state.counters["memcpy_MiB/s"] = bytes / base / (1 << 20);
  state.counters["ratio"] = codec / base;
  state.counters["target"] = noisy ? kCompressNoisyTarget : kCompressTarget;
  state.counters["compressed_ratio"] = double(used) / kWidth;
}

template <class T>
void BM_Expand(benchmark::State& state) {
  const bool noisy = state.range(0) != 0;
  const std::vector<T> pixels = designLine<T>(noisy, 2);
  T* compressed = nullptr;
  unsigned used = 0, alloc = 0;
  CompressLine(pixels.data(), kWidth, &compressed, &used, &alloc);
  // Sources at the start of a page, targets half a page on: where the heap put them decided
  // whether a copy's stores alias its loads 4 KiB apart, and the same code read 1.1 or 2.3.
  const Placed<T> line(compressed, used, 0), px(pixels.data(), kWidth, 0);
  std::vector<T> copy(kWidth);
  const Placed<T> target(copy.data(), kWidth, 2048);
  veyra::lines::freeElements(compressed);
  const std::uint64_t lines = std::max<std::uint64_t>(1, g_bytes / (kWidth * sizeof(T)));
  double codec = 0, base = 0, pieces = 0;
  // The three in alternating batches of lines: on a loaded machine each sees the same load,
  // where one gigabyte each, one after the other, saw the load of different seconds.
  constexpr std::uint64_t kBatch = 256;
  for (auto _ : state) {
    for (std::uint64_t done = 0; done < lines; done += kBatch) {
      const std::uint64_t n = std::min(kBatch, lines - done);
      const auto t = std::chrono::steady_clock::now();
      for (std::uint64_t i = 0; i < n; ++i) {
        UncompressLine(line.data(), target.data(), kWidth);
        benchmark::ClobberMemory();
      }
      codec += seconds(t);
      base += memcpySeconds(px.data(), target.data(), kWidth * sizeof(T), n);
      if (noisy) pieces += pieceCopySeconds(line.data(), used, target.data(), n);
    }
  }
  if (!std::equal(pixels.begin(), pixels.end(), target.data())) state.SkipWithError("expanded pixels differ");
  const bool segmented = line.data()[0] != veyra::lines::CompressedForm<T>::literalFlag;
  const double bytes = double(lines) * kWidth * sizeof(T) * state.iterations();
  state.counters["MiB/s"] = bytes / codec / (1 << 20);
  // A noisy line of segments is bounded by copying its pieces, not by one memcpy: that
  // floor, measured here, is its bar. A flat line is a few long runs, a whole literal one
  // piece: memcpy is theirs.
  if (noisy && segmented) {
    state.counters["ratio"] = codec / pieces;
    state.counters["target"] = kExpandOverPiecesTarget;
    state.counters["time_vs_memcpy"] = codec / base;
  } else {
    state.counters["ratio"] = codec / base;
    // A flat 8-bit line is 8 KiB that memcpy moves in about 100 ns, against twenty-odd runs
    // of a few hundred pixels, each a header read and a short fill: medians 1.6 to 2.05 with
    // the buffers placed apart, single repetitions up to 2.5 on a loaded machine (with the
    // heap's places the memcpy at times aliased and read slower, and the figure 1.5).
    state.counters["target"] = sizeof(T) == 1 && !noisy ? kExpandFlat8Target : kExpandTarget;
  }
}

// Random pixel reads and writes on a compressed line through ILineData, against reading
// and writing the same pixels of an expanded copy.
void BM_RandomPixelAccess(benchmark::State& state) {
  const bool write = state.range(0) != 0;
  ComPtr<IVeyraCreate> create = createInstance<IVeyraCreate>(CLSID_LineData);
  _LineDataCreateInfo info{1, 1};
  create->Create(reinterpret_cast<unsigned char*>(&info), sizeof info);
  ComPtr<ILineData> line = create.As<ILineData>();
  std::vector<std::uint8_t> px = designLine<std::uint8_t>(false, 3);
  line->InitLine(kWidth, 0);
  line->InsertUncompressedPart(0, px.data(), 0, kWidth, OptimizeMode_None);
  line->Compress();
  std::mt19937 rng(4);
  std::vector<unsigned> at(4096);
  for (auto& a : at) a = rng() % kWidth;
  double codec = 0, base = 0;
  std::uint64_t ops = 0;
  for (auto _ : state) {
    auto t = std::chrono::steady_clock::now();
    std::uint8_t v = 0;
    for (unsigned a : at) {
      if (write)
        line->SetPixel(a, a & 3);
      else
        line->GetPixel(a, &v);
      benchmark::DoNotOptimize(v);
    }
    codec += seconds(t);
    t = std::chrono::steady_clock::now();
    for (unsigned a : at) {
      if (write)
        px[a] = static_cast<std::uint8_t>(a & 3);
      else
        v = px[a];
      benchmark::DoNotOptimize(v);
      benchmark::ClobberMemory();
    }
    base += seconds(t);
    ops += at.size();
  }
  state.counters["Mops/s"] = double(ops) / codec / 1e6;
  state.counters["time_vs_expanded"] = codec / base;
}

// A traced contour of a million points (unit steps, straight stretches, repeats), thinned
// by Optimize, against handing the same points to a polygon. Needs the plotmark library
// loaded (linked, or LD_PRELOAD=libplotmark.so).
void BM_PolygonOptimize(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  std::mt19937 rng(5);
  static const int dx[8] = {1, 1, 0, -1, -1, -1, 0, 1}, dy[8] = {0, 1, 1, 1, 0, -1, -1, -1};
  std::vector<double> xs, ys;
  int x = 0, y = 0, dir = 0;
  while (static_cast<int>(xs.size()) < n) {
    xs.push_back(x);
    ys.push_back(y);
    const unsigned r = rng() % 10;
    if (r < 2) dir = (dir + 1 + static_cast<int>(rng() % 7)) % 8;
    if (r == 9) continue;
    x += dx[dir];
    y += dy[dir];
  }
  ComPtr<ICoordPolygon> poly = createInstance<ICoordPolygon>(CLSID_CoordPolygon);
  if (!poly) {
    state.SkipWithError("the polygon class is not registered (plotmark not loaded)");
    return;
  }
  double thin = 0, base = 0;
  int left = 0;
  for (auto _ : state) {
    auto t = std::chrono::steady_clock::now();
    poly->SetPointBuffersMM(xs.data(), ys.data(), static_cast<unsigned>(n), RoundMode_FP, 1.0, 1.0);
    base += seconds(t);
    t = std::chrono::steady_clock::now();
    poly->Optimize(0.5, &left);
    thin += seconds(t);
  }
  state.counters["points_left"] = left;
  state.counters["time_vs_copy"] = thin / base;
  state.counters["Mpoints/s"] = double(n) * state.iterations() / thin / 1e6;
}

BENCHMARK_TEMPLATE(BM_Compress, std::uint8_t)->Arg(0)->Arg(1)->ArgNames({"noisy"})->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_Compress, std::uint16_t)->Arg(0)->Arg(1)->ArgNames({"noisy"})->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_Compress, std::uint32_t)->Arg(0)->Arg(1)->ArgNames({"noisy"})->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_Expand, std::uint8_t)->Arg(0)->Arg(1)->ArgNames({"noisy"})->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_Expand, std::uint16_t)->Arg(0)->Arg(1)->ArgNames({"noisy"})->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_Expand, std::uint32_t)->Arg(0)->Arg(1)->ArgNames({"noisy"})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RandomPixelAccess)->Arg(0)->Arg(1)->ArgNames({"write"});
BENCHMARK(BM_PolygonOptimize)->Arg(100000)->Arg(1000000)->ArgNames({"points"})->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  if (const char* env = std::getenv("VEYRA_GEOMETRY_BENCH_BYTES")) g_bytes = std::strtoull(env, nullptr, 10);
  std::vector<char*> rest;
  for (int i = 0; i < argc; ++i) {
    const std::string a = argv[i];
    if (a.rfind("--bytes=", 0) == 0)
      g_bytes = std::strtoull(a.c_str() + 8, nullptr, 10);
    else if (a.rfind("--geometry_bytes=", 0) == 0)
      g_bytes = std::strtoull(a.c_str() + 17, nullptr, 10);
    else
      rest.push_back(argv[i]);
  }
  int n = static_cast<int>(rest.size());
  benchmark::Initialize(&n, rest.data());
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
