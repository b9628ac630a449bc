/*
 * Turns pixels into run and literal segments and back with plain loops. referenceCompress sends a
 * line through ReferenceWriter, which splits it, appends segments to out and keeps the last one
 * extendable between calls; the uniform and whole literal forms are considered only once the list
 * is complete. referenceExpand shares no state with the writer and checks the segments as it
 * passes them.
 */
#pragma once
// The line codec's earlier encoder and expander, pixel by pixel: the reference the fast
// codec must match element for element, damaged lines included.
#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

#include "geometry/lines/line_codec.h"

namespace veyra::test::lines {

template <class T>
class ReferenceWriter {
  using F = veyra::lines::CompressedForm<T>;
  // Marks that no segment can be extended. At most one of the two remembered headers is set; they
  // are indices because out may move as it grows.
  static constexpr std::uint64_t none = ~std::uint64_t{0};

 public:
  std::vector<T> out;

  void run(T v, std::uint64_t n) {
    if (n == 0) return;
    // Tops up the last run first. If it is 2 short of largestCount and 5 pixels come, it takes 2
    // and the other 3 go on below.
    if (lastRun_ != none && out[lastRun_ + 1] == v) {
      const std::uint64_t room = F::largestCount - out[lastRun_];
      const std::uint64_t add = n < room ? n : room;
      out[lastRun_] = static_cast<T>(out[lastRun_] + add);
      n -= add;
      if (n == 0) return;
    }
    // A pair in an open literal costs two elements, no more than a run, and keeps the literal
    // open. Without one it would cost three, so it becomes a run.
    if (n <= 2 && (openLiteral_ != none || n == 1)) {
      const T two[2] = {v, v};
      literal(two, n);
      return;
    }
    openLiteral_ = none;
    while (n > 0) {
      const std::uint64_t c = n < F::largestCount ? n : F::largestCount;
      lastRun_ = out.size();
      out.push_back(static_cast<T>(c));
      out.push_back(v);
      n -= c;
    }
  }

  void literal(const T* px, std::uint64_t n) {
    lastRun_ = none;
    while (n > 0) {
      // A header is added only while pixels remain, so no literal is left with a zero count.
      if (openLiteral_ == none || (out[openLiteral_] & F::countMask) == F::largestCount) {
        openLiteral_ = out.size();
        out.push_back(F::literalFlag);
      }
      const std::uint64_t room = F::largestCount - (out[openLiteral_] & F::countMask);
      const std::uint64_t c = n < room ? n : room;
      out.insert(out.end(), px, px + c);
      out[openLiteral_] = static_cast<T>(out[openLiteral_] + c);
      px += c;
      n -= c;
    }
  }

  void pixels(const T* p, std::uint64_t n) {
    std::uint64_t i = 0;
    while (i < n) {
      std::uint64_t j = i + 1;
      while (j < n && p[j] == p[i]) ++j;
      if (j - i >= 3) {
        run(p[i], j - i);
        i = j;
        continue;
      }
      // No triple can start inside the short run, so the search begins at its end: 5 5 7 7 7 gives
      // a literal of two and a run of three.
      std::uint64_t k = j;
      while (k + 2 < n && !(p[k] == p[k + 1] && p[k] == p[k + 2])) ++k;
      // Fewer than three pixels remain, so the tail joins the literal.
      if (k + 2 >= n) k = n;
      literal(p + i, k - i);
      i = k;
    }
  }

  // Must come last, as the remembered indices are not reset. Several full runs of 7 become {0, 7};
  // the pixel count is then no longer in the line.
  void finishUniform() {
    if (out.size() < 2 || out[0] >= F::literalFlag) return;
    for (std::uint64_t i = 0; i < out.size(); i += 2)
      if (out[i] >= F::literalFlag || out[i + 1] != out[1]) return;
    out = {0, out[1]};
  }

 private:
  std::uint64_t openLiteral_ = none;
  std::uint64_t lastRun_ = none;
};

template <class T>
std::vector<T> referenceCompress(const std::vector<T>& px) {
  if (px.empty()) return {};
  ReferenceWriter<T> w;
  w.pixels(px.data(), px.size());
  w.finishUniform();
  // Noise of twice largestCount needs two headers, one more than the whole literal form, which
  // then wins; a tie keeps the segments.
  if (w.out.size() > px.size() + 1) {
    w.out.assign(1, veyra::lines::CompressedForm<T>::literalFlag);
    w.out.insert(w.out.end(), px.begin(), px.end());
  }
  return w.out;
}

// The pixels [first, first + count) of a line of `used` elements and `width` pixels;
// nothing when the walk finds the line damaged.
template <class T>
std::optional<std::vector<T>> referenceExpand(const T* line, std::uint64_t used, std::uint64_t width,
                                              std::uint64_t first, std::uint64_t count) {
  using F = veyra::lines::CompressedForm<T>;
  std::vector<T> out;
  if (count == 0) return out;
  const std::uint64_t last = first + count;
  if (!line || used == 0 || last > width) return std::nullopt;
  if (line[0] == 0) {
    if (used < 2) return std::nullopt;
    return std::vector<T>(count, line[1]);
  }
  if (line[0] == F::literalFlag) {
    if (used - 1 < last) return std::nullopt;
    return std::vector<T>(line + 1 + first, line + 1 + last);
  }
  std::uint64_t pos = 0, off = 0;
  bool zero = false;
  for (;;) {
    const T h = line[off];
    const bool run = h < F::literalFlag;
    const std::uint64_t c = run ? h : (h & F::countMask);
    const std::uint64_t next = off + (run ? 2 : c + 1);
    // Tested before the segment's pixels are read, so the copy below stays within used.
    if (next > used) return std::nullopt;
    zero |= c == 0;
    for (std::uint64_t p = std::max(pos, first); p < std::min(pos + c, last); ++p)
      out.push_back(run ? line[off + 1] : line[off + 1 + (p - pos)]);
    pos += c;
    // Zero counts and excess width are judged only here; segments after the stretch are never
    // looked at.
    if (pos >= last) {
      if (zero || pos > width) return std::nullopt;
      return out;
    }
    if (next == used) return std::nullopt;
    off = next;
  }
}

}  // namespace veyra::test::lines
