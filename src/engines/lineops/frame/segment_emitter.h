#pragma once
// How a stream of pixels becomes the appends of a compressed line: two equal neighbours
// already form a run, a literal never holds two equal neighbours, and every pixel is
// appended once, in order. The line builder feeds it pixel by pixel, the scaler whole runs
// at a time; both give the same appends for the same pixels.
#include <cstdint>

namespace veyra::lineops {

// Append(const T* pixels, unsigned int count, bool runs) receives each segment; literals
// must hold room for every pixel of the stream.
template <class T, class Append>
class SegmentEmitter {
 public:
  SegmentEmitter(T* literals, Append append) : lit_(literals), append_(append) {}

  void push(T q) {
    if (!started_) {
      started_ = true;
      p_ = q;
    } else if (q == p_) {
      if (literals_ > 0) {
        flushLiterals();
        repeats_ = 1;
      } else {
        ++repeats_;
      }
    } else if (repeats_ > 0) {
      append_(&p_, repeats_ + 1, true);
      repeats_ = 0;
      p_ = q;
    } else {
      lit_[literals_++] = p_;
      p_ = q;
    }
  }

  // k pixels of value v (k > 0): what k pushes of v give.
  void pushRun(T v, std::uint32_t k) {
    push(v);
    if (--k == 0) return;
    if (literals_ > 0) {
      flushLiterals();
      repeats_ = k;
    } else {
      repeats_ += k;
    }
  }

  void finish() {
    if (!started_) return;
    if (repeats_ > 0) return append_(&p_, repeats_ + 1, true);
    lit_[literals_] = p_;
    append_(lit_, literals_ + 1, false);
  }

 private:
  void flushLiterals() {
    append_(lit_, literals_, false);
    literals_ = 0;
  }

  T* lit_;
  Append append_;
  T p_ = 0;
  std::uint32_t literals_ = 0, repeats_ = 0;
  bool started_ = false;
};

}  // namespace veyra::lineops
