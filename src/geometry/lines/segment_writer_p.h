#pragma once
// Builds a segment list from pieces and pixels, joining neighbours where that does not
// grow the line: equal runs merge, literals continue the open literal, and runs of one
// or two pixels join an open literal.
#include <cstdint>
#include <cstring>
#include <memory>

#include "element_copy_p.h"
#include "line_scan_p.h"
#include "segment_walk.h"

namespace veyra::lines {

// A growable element buffer that keeps its memory between uses (one per thread and role).
template <class T>
class Scratch {
 public:
  T* ensure(std::uint64_t n) {
    if (n > cap_) {
      std::uint64_t c = cap_ ? cap_ : 1024;
      while (c < n) c *= 2;
      std::unique_ptr<T[]> b(new T[c]);
      if (size_) std::memcpy(b.get(), buf_.get(), size_ * sizeof(T));
      buf_ = std::move(b);
      cap_ = c;
    }
    return buf_.get();
  }
  T* data() const { return buf_.get(); }
  std::uint64_t size_ = 0;

 private:
  std::unique_ptr<T[]> buf_;
  std::uint64_t cap_ = 0;
};

template <class T>
class SegmentWriter {
  using F = CompressedForm<T>;
  static constexpr std::uint64_t none = ~std::uint64_t{0};

 public:
  explicit SegmentWriter(Scratch<T>& out) : out_(out) { out_.size_ = 0; }

  void run(T v, std::uint64_t n) {
    if (n == 0) return;
    if (lastRun_ != none && out_.data()[lastRun_ + 1] == v) {
      T& h = out_.data()[lastRun_];
      const std::uint64_t room = F::largestCount - h;
      const std::uint64_t add = n < room ? n : room;
      h = static_cast<T>(h + add);
      n -= add;
      if (n == 0) return;
    }
    if (n <= 2 && (openLiteral_ != none || n == 1)) {
      const T two[2] = {v, v};
      literal(two, n);
      return;
    }
    openLiteral_ = none;
    while (n > 0) {
      const std::uint64_t c = n < F::largestCount ? n : F::largestCount;
      T* p = grow(2);
      lastRun_ = out_.size_;
      p[0] = static_cast<T>(c);
      p[1] = v;
      out_.size_ += 2;
      n -= c;
    }
  }

  // Without Copy only the headers are written and the pixels' places kept; see
  // copyLiteralPixels.
  template <bool Copy = true>
  void literal(const T* px, std::uint64_t n) {
    lastRun_ = none;
    if (n == 0) return;
    // Room for the pixels and every header they may need, taken once.
    T* d = out_.ensure(out_.size_ + n + n / F::largestCount + 1);
    std::uint64_t at = out_.size_;
    if (openLiteral_ != none) {
      const std::uint64_t room = F::largestCount - (d[openLiteral_] & F::countMask);
      const std::uint64_t c = n < room ? n : room;
      if constexpr (Copy) copyElements(d + at, px, c);
      d[openLiteral_] = static_cast<T>(d[openLiteral_] + c);
      at += c;
      px += c;
      n -= c;
    }
    for (; n >= F::largestCount; n -= F::largestCount, px += F::largestCount) {
      openLiteral_ = at;
      d[at] = static_cast<T>(F::literalFlag | F::largestCount);
      if constexpr (Copy) copyElements(d + at + 1, px, F::largestCount);  // constant: unrolled moves
      at += F::largestCount + 1;
    }
    if (n > 0) {
      openLiteral_ = at;
      d[at] = static_cast<T>(F::literalFlag | n);
      if constexpr (Copy) copyElements(d + at + 1, px, n);
      at += n + 1;
    }
    out_.size_ = at;
  }

  void piece(const Piece<T>& p, std::uint64_t from, std::uint64_t to) {
    if (to <= from) return;
    if (p.run)
      run(*p.data, to - from);
    else
      literal(p.data + (from - p.first), to - from);
  }

  // Expanded pixels: runs of three or more become runs, the rest literals. A literal
  // ends where three equal pixels begin; none can begin inside a shorter run, so its
  // search starts one pixel on. The searches step over many pixels at once; Scan may be
  // named to pick one of their forms; without Copy literals get only their headers.
  template <class Scan = scan::Scan, bool Copy = true>
  void pixels(const T* p, std::uint64_t n) {
    std::uint64_t i = 0;
    while (i < n) {
      if (i + 2 < n && p[i] == p[i + 1] && p[i] == p[i + 2]) {
        std::uint64_t j = i + 3;  // most runs among noise end here: spare the search
        if (j < n && p[j] == p[i]) j = Scan::runEnd(p, j + 1, n, p[i]);
        run(p[i], j - i);
        i = j;
        continue;
      }
      const std::uint64_t k = Scan::tripleStart(p, i + 1, n);
      literal<Copy>(p + i, k - i);
      i = k;
    }
  }

  // A list that holds only runs of one value becomes the uniform form.
  void finishUniform() {
    const T* d = out_.data();
    if (out_.size_ < 2 || d[0] >= F::literalFlag) return;
    const T v = d[1];
    for (std::uint64_t i = 0; i < out_.size_; i += 2)
      if (d[i] >= F::literalFlag || d[i + 1] != v) return;
    out_.data()[0] = 0;
    out_.size_ = 2;
  }

  std::uint64_t size() const { return out_.size_; }
  const T* data() const { return out_.data(); }

 private:
  T* grow(std::uint64_t k) { return out_.ensure(out_.size_ + k) + out_.size_; }

  Scratch<T>& out_;
  std::uint64_t openLiteral_ = none;
  std::uint64_t lastRun_ = none;
};

// The segment list of n elements at `list` written to `to` (which may be `list`), with
// the literal pixels taken from `pixels`, the expanded line the list was built from.
template <class T>
void copyLiteralPixels(const T* list, std::uint64_t n, const T* pixels, T* to) {
  std::uint64_t pos = 0;
  for (std::uint64_t off = 0; off < n;) {
    const T h = list[off];
    to[off] = h;
    if (h < CompressedForm<T>::literalFlag) {
      to[off + 1] = list[off + 1];
      pos += h;
      off += 2;
    } else {
      const std::uint64_t c = h & CompressedForm<T>::countMask;
      copyElements(to + off + 1, pixels + pos, c);
      pos += c;
      off += c + 1;
    }
  }
}

}  // namespace veyra::lines
