#pragma once
// Sampling a sound compressed line through a position table a piece at a time: the
// entries that fall in one run of the source are one run of the destination, found by
// scanning the table, and only a literal's pixels are taken one by one. The pieces are
// walked forward from the last one, so a rising table crosses the line once per cycle.
#include <algorithm>
#include <bit>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "framework/veyra_exception.h"
#include "geometry/lines/segment_walk.h"

namespace veyra::lineops::scaler {

template <class T>
class PieceCursor {
 public:
  // The line's `used` elements hold n > 0 pixels in one of the compressed forms.
  PieceCursor(const T* line, std::uint32_t used, std::uint32_t n) : line_(line), end_(line + used), n_(n) { rewind(); }

  // To the piece that holds pixel p < n.
  void seek(std::uint32_t p) {
    if (p < first_) rewind();
    while (p - first_ >= count_) next();
  }
  bool run() const { return run_; }
  std::uint32_t first() const { return first_; }
  std::uint32_t count() const { return count_; }
  // The run's value, or the literal's pixels from its first one.
  const T* data() const { return h_ + 1; }

 private:
  void rewind() {
    h_ = line_;
    first_ = 0;
    load();
  }
  void next() {
    h_ += run_ ? 2 : std::uint64_t{count_} + 1;
    first_ += count_;
    if (h_ >= end_) return rewind();  // not reached for p < n: the line is sound
    load();
  }
  void load() {
    using F = lines::CompressedForm<T>;
    run_ = *h_ < F::literalFlag;
    const auto c = static_cast<std::uint32_t>(run_ ? *h_ : *h_ & F::countMask);
    count_ = c ? c : n_;  // the uniform and whole literal forms hold the whole line
  }

  const T* line_;
  const T* end_;
  const T* h_ = nullptr;
  std::uint32_t n_, first_ = 0, count_ = 0;
  bool run_ = true;
};

// The first index from j on (N at most) whose entry lies outside a .. a + w - 1: the run
// of a source run's entries, eight at a time where the processor compares four at once.
inline std::uint32_t entriesWithin(const std::int32_t* table, std::uint32_t j, std::uint32_t N, std::uint32_t a,
                                   std::uint32_t w) {
#if defined(__SSE2__)
  // x - a below w unsigned is (x - a) ^ sign below w ^ sign signed.
  const __m128i sign = _mm_set1_epi32(INT32_MIN);
  const __m128i first = _mm_set1_epi32(static_cast<std::int32_t>(a));
  const __m128i limit = _mm_xor_si128(_mm_set1_epi32(static_cast<std::int32_t>(w)), sign);
  const auto inside = [&](std::uint32_t at) {
    const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(table + at));
    const __m128i in = _mm_cmplt_epi32(_mm_xor_si128(_mm_sub_epi32(x, first), sign), limit);
    return static_cast<unsigned>(_mm_movemask_ps(_mm_castsi128_ps(in)));
  };
  for (; N - j >= 8; j += 8) {
    const unsigned m = inside(j) | inside(j + 4) << 4;
    if (m != 0xFF) return j + static_cast<std::uint32_t>(std::countr_one(m));
  }
#endif
  while (j < N && static_cast<std::uint32_t>(table[j]) - a < w) ++j;
  return j;
}

// An emitter that writes the sampled pixels straight into an expanded destination.
template <class T>
struct PixelsInto {
  T* out;
  void pushRun(T v, std::uint32_t n) {
    std::fill_n(out, n, v);
    out += n;
  }
  void push(T v) { *out++ = v; }
};

// Destination pixels from the table's N entries into the emitter: an entry of -1 samples
// no source and gives 0; an entry past the line fails with error 3.
template <class T, class Emitter>
void samplePieces(const T* line, std::uint32_t used, std::uint32_t S, const std::int32_t* table, std::uint32_t N,
                  Emitter& segments) {
  PieceCursor<T> at(line, used, S);
  std::uint32_t i = 0;
  while (i < N) {
    const auto t = static_cast<std::uint32_t>(table[i]);
    if (table[i] < 0) {
      std::uint32_t j = i + 1;
      while (j < N && table[j] < 0) ++j;
      segments.pushRun(0, j - i);
      i = j;
      continue;
    }
    if (t >= S) VEYRA_THROW(CVeyraException::Unexpected);
    at.seek(t);
    const std::uint32_t a = at.first(), w = at.count();
    if (at.run()) {
      const std::uint32_t j = entriesWithin(table, i + 1, N, a, w);
      segments.pushRun(*at.data(), j - i);
      i = j;
    } else {
      const T* px = at.data();
      do {
        segments.push(px[static_cast<std::uint32_t>(table[i]) - a]);
      } while (++i < N && static_cast<std::uint32_t>(table[i]) - a < w);
    }
  }
}

}  // namespace veyra::lineops::scaler
