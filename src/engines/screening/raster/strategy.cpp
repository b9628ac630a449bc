// The strategy base: the record copy, the along-line scale, the line entry and the copy of
// parameters between strategies of one class.
#include "strategy_p.h"

#include <algorithm>
#include <typeinfo>

#include "raster_maths_p.h"

namespace veyra::screening {

// Turns source lines of one byte per pixel into destination lines, either copied with scaling or
// cut at one threshold. CorrectParametersAndCalcSizes comes first: it rounds the size to whole
// pixels, adjusts the resolutions in the strategy's own record copy and sets scale_, which Do2
// then uses to map pixels. Do unpacks line objects and passes their raw bytes to Do2, the step
// each strategy supplies. Without the correction step, scale_ stays 1.0 and the two-level
// threshold stays 0.
Strategy::Strategy(IUnknown& owner, CQVErrorImpl& errors, const _Raster2ApplierCreateInfo& info)
    : OwnedInner(owner), errors_(errors), info_(info) {}

HRESULT Strategy::Do(unsigned int u_uiLineNr, ILineData* u_pSrcLineData, ILineData* u_pDstLineData,
                     unsigned int u_uiSrcPixels, unsigned int u_uiDstPixels, const unsigned short* u_pGraph,
                     unsigned int* u_puiPixelsSet) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_IN(u_pSrcLineData);
  VEYRA_REQUIRE_IN(u_pDstLineData);
  VEYRA_CHECK(u_pSrcLineData->Uncompress(), u_pSrcLineData);
  VEYRA_CHECK(u_pDstLineData->Uncompress(), u_pDstLineData);
  // The lines must hold the pixels the counts promise.
  unsigned int srcSize = 0, dstSize = 0;
  VEYRA_CHECK(u_pSrcLineData->GetUncompressedSize(&srcSize), u_pSrcLineData);
  VEYRA_CHECK(u_pDstLineData->GetUncompressedSize(&dstSize), u_pDstLineData);
  // Sizes are compared with pixel counts directly because a pixel is one byte. The check comes
  // before GetLine, so Do2 can index up to both counts.
  if (srcSize < u_uiSrcPixels || dstSize < u_uiDstPixels) return E_INVALIDARG;
  void* src = nullptr;
  void* dst = nullptr;
  VEYRA_CHECK(u_pSrcLineData->GetLine(&src), u_pSrcLineData);
  VEYRA_CHECK(u_pDstLineData->GetLine(&dst), u_pDstLineData);
  // The line number becomes the X start and Y starts at 0: a line runs along the height of the
  // design, which is why scale_ is a ratio of heights.
  return Do2(static_cast<int>(u_uiLineNr), 0, static_cast<const unsigned char*>(src), static_cast<unsigned char*>(dst),
             u_uiSrcPixels, u_uiDstPixels, u_pGraph, u_puiPixelsSet);
  VEYRA_COM_CATCH(errors_)
}

Strategy& Strategy::checkedTarget(IRaster2Applier* target) {
  VEYRA_REQUIRE_IN(target);
  auto* s = dynamic_cast<Strategy*>(target);
  // An exact type match is required, not just a common base, because copyBaseTo static_casts the
  // result to the concrete class.
  if (!s || typeid(*s) != typeid(*this)) VEYRA_THROW(CVeyraException::Unexpected);
  return *s;
}

void Strategy::copyBase(Strategy& target) const {
  // Only the record and the scale are carried over; the target keeps its own owner and error
  // object.
  if (&target != this) target.info_ = info_;
  target.scale_ = scale_;
}

void Strategy::CopyTo(IRaster2Applier* u_pRaster2Applier, char) { copyBaseTo<Strategy>(u_pRaster2Applier); }

bool Strategy::usableSource(int srcHeightPixels, double srcWidth, double srcHeight, double srcDrop, bool zoomed) {
  // A zoomed source may have any pixel height, since setScale then uses 1.0 and does not divide by
  // it. The drop only has to be finite, so zero and negative values pass.
  return positiveFinite(srcWidth) && positiveFinite(srcHeight) && std::isfinite(srcDrop) &&
         (zoomed || srcHeightPixels > 0);
}

bool Strategy::usableResolutions() const { return positiveFinite(info_.dbResX) && positiveFinite(info_.dbResY); }

void Strategy::setScale(unsigned int dstHeight, int srcHeightPixels, bool zoomed) {
  // Destination pixels per source pixel along the line: 300 rows from 200 source pixels give 1.5.
  scale_ = zoomed ? 1.0 : static_cast<double>(dstHeight) / srcHeightPixels;
}

unsigned int Strategy::fillableRun(unsigned int srcPixels, unsigned int dstPixels, unsigned char* dst) const {
  // Rounding lets a source that falls short by a fraction still fill the line. With 100 source
  // pixels at scale 1.5, a destination of 150 is filled whole, while one of 160 gets a run of 150
  // and its last 10 bytes are zeroed.
  if (roundR(srcPixels * scale_) >= static_cast<std::int64_t>(dstPixels)) return dstPixels;
  const auto run = static_cast<unsigned int>(std::min<double>(srcPixels * scale_, dstPixels));
  std::fill(dst + run, dst + dstPixels, 0);
  return run;
}

std::size_t Strategy::sourceIndex(unsigned int i, unsigned int srcPixels) const {
  if (scale_ == 1.0) return i;
  // Rounding may land one past the last source pixel at the end of the run.
  return std::min<std::size_t>(static_cast<std::size_t>(i / scale_), srcPixels ? srcPixels - 1 : 0);
}

void Strategy::writeSizes(unsigned int dstW, unsigned int dstH, double resX, double resY, unsigned int* pW,
                          unsigned int* pH, double* pResX, double* pResY) {
  VEYRA_REQUIRE_OUT(pW);
  VEYRA_REQUIRE_OUT(pH);
  *pW = dstW;
  *pH = dstH;
  // The resolutions are optional outputs, unlike the two sizes.
  if (pResX) *pResX = resX;
  if (pResY) *pResY = resY;
}

// Scale only.

HRESULT ScaleOnlyStrategy::CorrectParametersAndCalcSizes(int, int srcHeightPixels, double Sw, double Sh, double Sd,
                                                         unsigned int* pW, unsigned int* pH, double* pResX,
                                                         double* pResY, char zoomed) {
  VEYRA_COM_TRY
  if (!usableSource(srcHeightPixels, Sw, Sh, Sd, zoomed) || !usableResolutions()) return E_INVALIDARG;
  const std::int64_t dstW = roundR(Sw * info_.dbResX), dstH = roundR(Sh * info_.dbResY);
  // Checked while still 64 bits wide, because the sizes are narrowed to unsigned int further down.
  if (dstW < 1 || dstH < 1 || dstW > UINT32_MAX || dstH > UINT32_MAX) return E_INVALIDARG;
  // Whole pixels rarely match the requested resolution, so it is recomputed from the rounded size:
  // 1.234 units at 100 per unit give 123 rows and a resolution of about 99.68. RasterCorr_Raster
  // adjusts both axes, RasterCorr_Uncorrected neither, and other values only Y.
  if (info_.eRasterCorrection == RasterCorr_Raster) {
    info_.dbResY = dstH / Sh;
    info_.dbResX = dstW / Sw;
  } else if (info_.eRasterCorrection != RasterCorr_Uncorrected) {
    info_.dbResY = dstH / Sh;
  }
  setScale(static_cast<unsigned int>(dstH), srcHeightPixels, zoomed);
  writeSizes(static_cast<unsigned int>(dstW), static_cast<unsigned int>(dstH), info_.dbResX, info_.dbResY, pW, pH,
             pResX, pResY);
  VEYRA_COM_CATCH(errors_)
  return S_OK;
}

HRESULT ScaleOnlyStrategy::Do2(int, int, const unsigned char* src, unsigned char* dst, unsigned int srcPixels,
                               unsigned int dstPixels, const unsigned short*, unsigned int* pSet) {
  VEYRA_COM_TRY
  if (dstPixels == 0) return S_OK;
  VEYRA_REQUIRE_IN(src);
  VEYRA_REQUIRE_IN(dst);
  VEYRA_REQUIRE_OUT(pSet);
  // Must run before the copy: it limits n to what the source can supply and clears the rest of the
  // line.
  const unsigned int n = fillableRun(srcPixels, dstPixels, dst);
  if (scale_ == 1.0)
    std::copy(src, src + n, dst);
  else
    for (unsigned int i = 0; i < n; ++i) dst[i] = src[sourceIndex(i, srcPixels)];
  *pSet = 0;
  VEYRA_COM_CATCH(errors_)
  return S_OK;
}

// Two levels.

HRESULT TwoLevelStrategy::CorrectParametersAndCalcSizes(int, int srcHeightPixels, double Sw, double Sh, double Sd,
                                                        unsigned int* pW, unsigned int* pH, double* pResX,
                                                        double* pResY, char zoomed) {
  VEYRA_COM_TRY
  if (!usableSource(srcHeightPixels, Sw, Sh, Sd, zoomed) || !usableResolutions() || !std::isfinite(info_.dbRasterLevel))
    return E_INVALIDARG;
  const std::int64_t dstH = roundR(Sh * info_.dbResY), dstW = roundR(Sw * info_.dbResX);
  if (dstW < 1 || dstH < 1 || dstW > UINT32_MAX || dstH > UINT32_MAX) return E_INVALIDARG;
  info_.dbResY = dstH / Sh;
  info_.dbResX = dstW / Sw;
  setScale(static_cast<unsigned int>(dstH), srcHeightPixels, zoomed);
  // Brings the level to the 12-bit range 0 to 4095: level 50 becomes 2047, and levels beyond the
  // range stop at its ends.
  threshold_ = static_cast<unsigned short>(std::clamp(info_.dbRasterLevel * 40.95, 0.0, 4095.0));
  writeSizes(static_cast<unsigned int>(dstW), static_cast<unsigned int>(dstH), info_.dbResX, info_.dbResY, pW, pH,
             pResX, pResY);
  VEYRA_COM_CATCH(errors_)
  return S_OK;
}

HRESULT TwoLevelStrategy::Do2(int, int, const unsigned char* src, unsigned char* dst, unsigned int srcPixels,
                              unsigned int dstPixels, const unsigned short*, unsigned int* pSet) {
  VEYRA_COM_TRY
  if (dstPixels == 0) return S_OK;
  VEYRA_REQUIRE_IN(src);
  VEYRA_REQUIRE_IN(dst);
  VEYRA_REQUIRE_OUT(pSet);
  const unsigned int n = fillableRun(srcPixels, dstPixels, dst);
  // The 12-bit threshold is reduced to the 8 bits of the source: 2047 becomes 127.
  const unsigned int c = threshold_ * 255u / 4095u;
  unsigned int set = 0;
  for (unsigned int i = 0; i < n; ++i) {
    // The comparison is strict: with c at 127, a byte of 127 stays off and 128 is set. A zero byte
    // is therefore never set, and with c at 255 nothing is.
    const bool on = src[sourceIndex(i, srcPixels)] > c;
    dst[i] = on ? 255 : 0;
    set += on;
  }
  *pSet = set;
  VEYRA_COM_CATCH(errors_)
  return S_OK;
}

HRESULT TwoLevelStrategy::DoSimulate(int x, int y, unsigned char* buffer, int w, int h, const unsigned short*,
                                     const unsigned short*, const unsigned short*) {
  if (w <= 0 || h <= 0) return S_OK;
  unsigned int set = 0;
  // Widened before multiplying, so 70000 by 70000 gives 4.9 billion and is refused below instead
  // of wrapping to a small count.
  const auto pixels = static_cast<std::uint64_t>(w) * static_cast<std::uint64_t>(h);
  if (pixels > UINT32_MAX) return E_INVALIDARG;
  return Do2(x, y, buffer, buffer, static_cast<unsigned int>(pixels), static_cast<unsigned int>(pixels), nullptr, &set);
}

void TwoLevelStrategy::CopyTo(IRaster2Applier* target, char) {
  // copyBaseTo checks the class before anything is written; the threshold is added because the
  // base copy does not know it.
  copyBaseTo<TwoLevelStrategy>(target).threshold_ = threshold_;
}

}  // namespace veyra::screening
