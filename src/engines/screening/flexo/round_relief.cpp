// The round relief: a cone stamped at every edge pixel, towards its zero neighbours only.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "flexo_applier_p.h"
#include "mapped_tiles_p.h"

namespace veyra::screening {

namespace {

constexpr double kPi = 3.14159265358979323846;

// The parameters a stamp is built from; other parameters build another.
struct StampKey {
  // The depth is not part of the key because build() does not read it.
  std::int32_t size, plateau;
  double firstStep, xDistortion, yDistortion;
  bool operator==(const StampKey&) const = default;
};

template <class T>
class RoundRelief final : public FlexoStrategy {
 public:
  using FlexoStrategy::FlexoStrategy;

  HRESULT FrameUp(IArea* src, IArea* dst, std::int32_t size, std::int32_t plateau, double firstStep, double depth,
                  double xDistortion, double yDistortion) override {
    VEYRA_COM_TRY
    std::lock_guard g(lock_);
    MappedTiles tiles(src, dst);
    // R is the reach of the cone and t the side of its stamp: size 4 and plateau 3 give R = 7 and
    // t = 15. The side must fit the 16-bit overlap fields.
    const std::int64_t R = std::int64_t{size} + plateau, t = 2 * R + 1;
    if (R < 1 || t > 32767) return E_INVALIDARG;
    // FrameUpBuffer only raises pixels in the destination, so the picture has to be there first; a
    // caller with raw buffers must fill the destination itself.
    std::memcpy(tiles.destination<T>(), tiles.source<T>(), std::size_t{tiles.width()} * tiles.height() * sizeof(T));
    const _FlexoBufferApplierPara para{static_cast<std::int16_t>(t),
                                       static_cast<std::int16_t>(t),
                                       0,
                                       size,
                                       plateau,
                                       firstStep,
                                       depth,
                                       xDistortion,
                                       yDistortion};
    // Takes the lock a second time on the same thread, which works because the mutex is recursive.
    // With an overlap of t the centres run from R to W - R - 1, so stamps just reach the tile's
    // edges; edge pixels nearer to the border get no stamp, and a tile narrower than t is merely
    // copied.
    return FrameUpBuffer(tiles.source<T>(), tiles.destination<T>(), tiles.width(), tiles.height(), &para);
    VEYRA_COM_CATCH(errors_)
  }

  HRESULT FrameUpBuffer(void* src, void* dst, std::uint32_t width, std::uint32_t height,
                        const _FlexoBufferApplierPara* p) override {
    VEYRA_COM_TRY
    VEYRA_REQUIRE_IN(src);
    VEYRA_REQUIRE_IN(dst);
    VEYRA_REQUIRE_IN(p);
    std::lock_guard g(lock_);
    const std::int64_t R = std::int64_t{p->u_inSize} + p->u_inPlateau;
    // Every stamp and every neighbour read must lie inside the buffer.
    if (p->u_inSize < 0 || p->u_inPlateau < 0 || R < 1 || p->u_shOverlapX < 2 * R + 1 || p->u_shOverlapY < 2 * R + 1 ||
        !std::isfinite(p->u_dbFirstStep) || !std::isfinite(p->u_dbXDistortion) || !std::isfinite(p->u_dbYDistortion))
      return E_INVALIDARG;
    const StampKey key{p->u_inSize, p->u_inPlateau, p->u_dbFirstStep, p->u_dbXDistortion, p->u_dbYDistortion};
    // The stamp is kept between calls and built again only when a parameter in its key changes.
    if (stamp_.empty() || !(key == key_)) build(key);
    stampAll(static_cast<const T*>(src), static_cast<T*>(dst), width, height, *p, R);
    VEYRA_COM_CATCH(errors_)
    return S_OK;
  }

 private:
  static constexpr double kTop = sizeof(T) == 1 ? 255 : 4095;

  void build(const StampKey& k) {
    const std::int64_t R = std::int64_t{k.size} + k.plateau, t = 2 * R + 1;
    stamp_.assign(static_cast<std::size_t>(t * t), 0);
    // The cap at 1 keeps the factor from going negative. A distortion of 0 gives 1; first step 0.8
    // with distortion 1 gives 0.8.
    const double X1 = 1 - std::min((1 - k.firstStep) * k.xDistortion, 1.0);
    const double Y1 = 1 - std::min((1 - k.firstStep) * k.yDistortion, 1.0);
    for (std::int64_t i = -R; i <= R; ++i) {
      for (std::int64_t j = -R; j <= R; ++j) {
        // This equals the squared sine of the direction's angle: 0 across the lines, 1 along a
        // line and one half on the diagonals. F thus blends smoothly from X1 to Y1; the centre,
        // where atan2(0, 0) is 0, takes X1.
        const double a =
            (std::sin(2 * std::abs(std::atan2(static_cast<double>(j), static_cast<double>(std::abs(i)))) - kPi / 2) +
             1) /
            2;
        const double F = (1 - a) * X1 + a * Y1;
        const auto E = static_cast<std::int64_t>(std::sqrt(static_cast<double>(i * i + j * j)) + 0.5);
        // G counts the rings beyond the flat top. With size 4, plateau 3 and F = 1, the offset (3,
        // 4) has E = 5 and G = 2, so an 8-bit stamp holds 255 * 3 / 5 = 153 there.
        const std::int64_t G = E > k.plateau ? E - k.plateau : 0;
        double v = 0;
        if (G <= k.size + 1) v = kTop * std::min(F * static_cast<double>(k.size + 1 - G) / (k.size + 1), 1.0);
        stamp_[static_cast<std::size_t>((i + R) * t + (j + R))] = static_cast<T>(std::clamp(v, 0.0, kTop));
      }
    }
    key_ = k;
  }

  void stampAll(const T* s, T* d, std::int64_t W, std::int64_t H, const _FlexoBufferApplierPara& p, std::int64_t R) {
    const std::int64_t t = 2 * R + 1;
    auto src = [&](std::int64_t x, std::int64_t y) { return s[x * H + y]; };
    // An overlap of at least 2R + 1 puts the first centre at R or later, so neither the stamp nor
    // the neighbour reads leave the buffer.
    const std::int64_t y0 = std::int64_t{p.u_uiStartY} + p.u_shOverlapY - R - 1, y1 = H - p.u_shOverlapY + R + 1;
    for (std::int64_t x = p.u_shOverlapX - R - 1; x < W - p.u_shOverlapX + R + 1; ++x) {
      for (std::int64_t y = y0; y < y1; ++y) {
        if (src(x, y) == 0) continue;
        const bool left = src(x - 1, y) == 0, right = src(x + 1, y) == 0;
        const bool up = src(x, y - 1) == 0, down = src(x, y + 1) == 0;
        if (!left && !right && !up && !down) continue;
        // Each side without a zero neighbour shrinks to offset 0. With R = 7, zeros at left and
        // above give an 8 x 8 quadrant, while a zero at left alone gives a strip one pixel wide.
        const std::int64_t jl = left ? -R : 0, jh = right ? R : 0, kl = up ? -R : 0, kh = down ? R : 0;
        for (std::int64_t i = jl; i <= jh; ++i) {
          T* line = d + (x + i) * H + y;
          // Points at the middle of the stamp's row, so that j may be negative as it is for line.
          const T* row = stamp_.data() + (i + R) * t + R;
          // The maximum makes overlapping stamps independent of their order and never lowers a
          // pixel.
          for (std::int64_t j = kl; j <= kh; ++j) line[j] = std::max(line[j], row[j]);
        }
      }
    }
  }

  std::vector<T> stamp_;  // t x t, row = line offset + R
  StampKey key_{};
};

}  // namespace

std::unique_ptr<FlexoStrategy> makeRoundRelief(IUnknown& owner, CQVErrorImpl& errors, std::recursive_mutex& lock,
                                               bool wide) {
  if (wide) return std::make_unique<RoundRelief<unsigned short>>(owner, errors, lock);
  return std::make_unique<RoundRelief<unsigned char>>(owner, errors, lock);
}

}  // namespace veyra::screening
