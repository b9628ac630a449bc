// The repeater of designs without a repeat: the plane is the tile alone, and columns and
// rows outside it read as all bits set.
#include <cmath>

#include "engines/repeater/error_numbers.h"
#include "engines/repeater/model_column_p.h"
#include "engines/repeater/repeat_math.h"
#include "engines/repeater/repeater_engine_p.h"
#include "framework/error_numbers.h"

namespace veyra::repeater {

namespace {

namespace fw = veyra::framework::err;

class NoDrop final : public RepeaterEngine {
 public:
  HRESULT readBlock(const Block& b) override {
    checkSizes(b);
    if (!b.buffer && !b.lines) VEYRA_THROW(fw::NullPointer);
    const ModelInfo m = modelOf(b);
    if (b.width <= 0 || b.height <= 0 || b.bufWidth <= 0 || b.bufHeight <= 0) return S_OK;
    if (m.isVirtual) {
      fillVirtual(b, m);
      return S_OK;
    }
    const bool packed =
        m.type == PixmapType_L08Compressed || m.type == PixmapType_L12Compressed || m.type == PixmapType_TrCCompressed;
    const bool compressed = b.lines && packed;
    selectLineTools(m.type, compressed);
    if (!scaled_) VEYRA_THROW(err::PixelTypeRefused);
    const std::int64_t W = repeat_.W;
    VEYRA_CHECK(blank_->InitLine(repeat_.H, packed ? 1 : 0), blank_.Get());
    VEYRA_CHECK(blank_->FillLine(0xFFFFFFFFu), blank_.Get());
    std::int64_t sx = static_cast<std::int64_t>(RoundHalfAway(static_cast<double>(b.fileX) * b.zx));
    while (static_cast<std::int64_t>(std::floor(static_cast<double>(sx) / b.zx)) < b.fileX) ++sx;
    std::int64_t bufX = PosMod(b.bufX, b.bufWidth);
    const std::int64_t bufY0 = PosMod(b.bufY, b.bufHeight);
    const _EOptimizeMode opt = b.optimize ? OptimizeMode_Joinings : OptimizeMode_None;
    ModelColumn held(m.model.Get(), false);
    ILineData* source = nullptr;
    std::int64_t prevFx = 0;
    for (std::int64_t k = 0; k < b.width; ++k) {
      // Floor, not truncation: column -1 at a zoom above 1 must stay outside the tile.
      const std::int64_t fx = static_cast<std::int64_t>(std::floor(static_cast<double>(sx + k) / b.zx));
      if (k == 0 || fx != prevFx) {
        if (fx >= 0 && fx < W) {
          source = held.read(fx);
        } else {
          held.finish();
          source = blank_.Get();
        }
        VEYRA_CHECK(scaled_->InitLine(static_cast<unsigned>(b.height), compressed ? 1 : 0), scaled_.Get());
        VEYRA_CHECK(scaled_->FillLine(0xFFFFFFFFu), scaled_.Get());
        VEYRA_CHECK(scaler_->DoScaleWithoutRepeating(source, static_cast<int>(b.fileY), scaled_.Get(), 0,
                                                     static_cast<unsigned>(b.height), b.zy, 0, 0),
                    scaler_.Get());
        prevFx = fx;
      }
      if (b.lines) {
        ILineData* target = b.lines[bufX];
        if (!target) VEYRA_THROW(fw::NullPointer);
        VEYRA_CHECK(copier_->Do(scaled_.Get(), 0, target, static_cast<int>(bufY0), static_cast<int>(b.height), opt),
                    copier_.Get());
      } else {
        deliverToBuffer(b, m, bufX, bufY0);
      }
      bufX = (bufX + 1) % b.bufWidth;
    }
    held.finish();
    return S_OK;
  }

  // A plane without repeat has no place to write yet: refused rather than ignored.
  HRESULT writeBlock(const Block&) override { return E_NOTIMPL; }
  HRESULT fillBlock(const Block&, unsigned int) override { return E_NOTIMPL; }
};

class HeadDrop final : public RepeaterEngine {
 public:
  HRESULT readBlock(const Block&) override { return E_NOTIMPL; }
  HRESULT writeBlock(const Block&) override { return E_NOTIMPL; }
  HRESULT fillBlock(const Block&, unsigned int) override { return E_NOTIMPL; }
};

}  // namespace

std::unique_ptr<RepeaterEngine> makeNoDrop() { return std::make_unique<NoDrop>(); }
std::unique_ptr<RepeaterEngine> makeHeadDrop() { return std::make_unique<HeadDrop>(); }

}  // namespace veyra::repeater
