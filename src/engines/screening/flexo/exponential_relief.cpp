// The exponential relief: the shoulder grows ring by ring from the printing elements, each
// pass starting from the pixels the previous pass changed.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "flexo_applier_p.h"
#include "mapped_tiles_p.h"

namespace veyra::screening {

namespace {

// T is the pixel element. The tile pointers, sizes and fronts are members that each FrameUp sets
// anew, so a run holds good only under the lock and while its MappedTiles lives.
template <class T>
class ExponentialRelief final : public FlexoStrategy {
 public:
  using FlexoStrategy::FlexoStrategy;

  HRESULT FrameUp(IArea* src, IArea* dst, std::int32_t size, std::int32_t plateau, double firstStep, double depth,
                  double xDistortion, double yDistortion) override {
    VEYRA_COM_TRY
    std::lock_guard g(lock_);
    MappedTiles tiles(src, dst);
    W_ = tiles.width();
    H_ = tiles.height();
    // The passes read one pixel round every interior pixel.
    if (W_ < 3 || H_ < 3) return E_INVALIDARG;
    // NaN and infinity have no defined conversion to long, which level() and distort() make.
    if (!std::isfinite(firstStep) || !std::isfinite(depth) || !std::isfinite(xDistortion) ||
        !std::isfinite(yDistortion))
      return E_INVALIDARG;
    s_ = tiles.source<T>();
    d_ = tiles.destination<T>();
    run(size, plateau, firstStep, depth, xDistortion, yDistortion);
    VEYRA_COM_CATCH(errors_)
    return S_OK;
  }
  // The exponential relief runs on tiles only; raw buffers are the round relief's.
  HRESULT FrameUpBuffer(void*, void*, std::uint32_t, std::uint32_t, const _FlexoBufferApplierPara*) override {
    return E_NOTIMPL;
  }

 private:
  // Levels come from the pixel type's top: 255, or 4095 for 12-bit elements.
  static constexpr long kTop = sizeof(T) == 1 ? 255 : 4095;
  // The cast cuts the fraction off, so a caller that wants rounding adds 0.5 first: 0.8 * 255 +
  // 0.5 gives 204.
  static long level(double v) { return std::clamp<long>(static_cast<long>(v), 0, kTop); }

  T& at(T* b, std::int64_t x, std::int64_t y) const { return b[static_cast<std::size_t>(x) * H_ + y]; }
  // The source tile doubles as scratch space: from the first pass on it holds the state before the
  // current step and no longer the caller's picture.
  void snapshot() { std::memcpy(s_, d_, static_cast<std::size_t>(W_ * H_) * sizeof(T)); }
  // y goes in before x because pass() takes from the back and reads x first.
  void push(std::int64_t x, std::int64_t y) {
    current().push_back(static_cast<std::int32_t>(y));
    current().push_back(static_cast<std::int32_t>(x));
  }
  std::vector<std::int32_t>& current() { return queues_[which_]; }
  // The neighbours of a pixel, in the relief's order.
  template <class Visit>
  static void neighbours(std::int64_t x, std::int64_t y, Visit&& visit) {
    visit(x, y - 1);
    visit(x, y + 1);
    visit(x + 1, y);
    visit(x - 1, y);
  }
  // One pass from the previous front: a neighbour at most `limit` in the snapshot and below
  // `below` in the destination becomes `value` and joins the new front.
  void pass(long limit, long below, long value) {
    snapshot();
    std::vector<std::int32_t>& previous = queues_[which_];
    // After the flip push() fills the other queue, so the vector being emptied is not reallocated
    // under the loop, and pixels added here wait for the next pass.
    which_ ^= 1;
    current().clear();
    while (previous.size() >= 2) {
      std::int64_t x = previous.back();
      previous.pop_back();
      std::int64_t y = previous.back();
      previous.pop_back();
      // A front pixel on the border is handled as its nearest interior one, so that its four
      // neighbours exist: with 24 lines, x = 23 becomes 22.
      x = std::clamp<std::int64_t>(x, 1, W_ - 2);
      y = std::clamp<std::int64_t>(y, 1, H_ - 2);
      neighbours(x, y, [&](std::int64_t nx, std::int64_t ny) {
        if (at(s_, nx, ny) <= limit && at(d_, nx, ny) < below) {
          at(d_, nx, ny) = static_cast<T>(value);
          push(nx, ny);
        }
      });
    }
    previous.clear();
  }
  // Changes one flank only: pixels below T0 and lower than the one before them get their distance
  // from T0 scaled by factor + 1. With T0 204 and factor 0.5, a pixel of 164 lies 40 below, moves
  // to 60 below and ends at 144. Comparing in the snapshot keeps a changed pixel from affecting
  // the next one.
  void distort(double factor, long T0, bool alongLines) {
    snapshot();
    auto one = [&](std::int64_t x, std::int64_t y) {
      const long p = at(s_, x, y);
      const long before = alongLines ? at(s_, x, y - 1) : at(s_, x - 1, y);
      if (p < T0 && p < before)
        at(d_, x, y) = static_cast<T>(std::clamp<long>(
            T0 - std::min<long>(T0, static_cast<long>((factor + 1) * static_cast<double>(T0 - p))), 0, kTop));
    };
    if (alongLines) {
      for (std::int64_t x = 1; x + 1 < W_; ++x)
        for (std::int64_t y = 1; y + 1 < H_; ++y) one(x, y);
    } else {
      for (std::int64_t y = 1; y + 1 < H_; ++y)
        for (std::int64_t x = 1; x + 1 < W_; ++x) one(x, y);
    }
  }

  void run(std::int32_t size, std::int32_t plateau, double firstStep, double depth, double xd, double yd) {
    queues_[0].clear();
    queues_[1].clear();
    which_ = 0;
    std::memcpy(d_, s_, static_cast<std::size_t>(W_ * H_) * sizeof(T));
    const long T0 = level(firstStep * kTop + 0.5);
    const long seed = depth > 0 ? level(depth * kTop + 1) : T0;
    for (std::int64_t x = 1; x + 1 < W_; ++x)
      for (std::int64_t y = 1; y + 1 < H_; ++y) {
        // s_ is still the input here. A neighbour shared by two top pixels is queued twice.
        if (at(s_, x, y) != kTop) continue;
        neighbours(x, y, [&](std::int64_t nx, std::int64_t ny) {
          if (at(s_, nx, ny) <= seed) {
            at(d_, nx, ny) = static_cast<T>(seed);
            push(nx, ny);
          }
        });
      }
    long L = T0 - 1;
    long v = depth > 0 ? level(depth * kTop + 1) : T0 - 1;
    // The seeds are the first ring, so a plateau of 3 runs two passes and a plateau of 0 or 1 runs
    // none.
    for (std::int32_t k = 1; k < plateau; ++k) {
      pass(v, v, std::max<long>(L, 0));
      --L;
      if (v > 0) --v;
    }
    // Spreads the height left over size + 1 steps. With T0 204, plateau 3 and no depth, L is 201
    // here; size 4 gives f = 202 / 5 = 40.4 and rings at 164, 123, 83 and 42.
    double f = static_cast<double>(L + 1) / (static_cast<double>(size) + 1);
    // The slope is at least one level per ring; the negated test also turns NaN into 1.
    if (!(f > 1.0)) f = 1.0;
    for (std::int32_t k = 0; k < size; ++k) {
      const long l = static_cast<long>(static_cast<double>(T0) - (k + 1) * f + 0.5);
      if (l < 0) break;
      pass(l, l, l);
    }
    if (yd != 0) distort(yd, T0, true);
    if (xd != 0) distort(xd, T0, false);
  }

  std::int64_t W_ = 0, H_ = 0;
  T* s_ = nullptr;
  T* d_ = nullptr;
  std::vector<std::int32_t> queues_[2];
  int which_ = 0;
};

}  // namespace

std::unique_ptr<FlexoStrategy> makeExponentialRelief(IUnknown& owner, CQVErrorImpl& errors, std::recursive_mutex& lock,
                                                     bool wide) {
  if (wide) return std::make_unique<ExponentialRelief<unsigned short>>(owner, errors, lock);
  return std::make_unique<ExponentialRelief<unsigned char>>(owner, errors, lock);
}

}  // namespace veyra::screening
