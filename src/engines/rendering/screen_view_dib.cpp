#include "engines/rendering/screen_view_dib_p.h"

#include <QImage>
#include <QPainter>
#include <algorithm>
#include <new>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "framework/veyra_exception.h"

namespace veyra::rendering {

namespace {

// A row of the bitmap as the window shows it: the extra byte opaque. Written out in
// vectors: the compiler's default cost model leaves a loop of unknown length scalar.
void showOpaque(std::uint32_t* __restrict dst, const std::uint32_t* __restrict src, int w) {
  int j = 0;
#if defined(__SSE2__)
  const __m128i opaque = _mm_set1_epi32(static_cast<int>(0xFF000000u));
  for (; j + 4 <= w; j += 4)
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + j),
                     _mm_or_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(src + j)), opaque));
#endif
  for (; j < w; ++j) dst[j] = src[j] | 0xFF000000u;
}

}  // namespace

CViewDib::CViewDib(int allocatedWidth, int allocatedHeight)
    : allocW_(allocatedWidth), allocH_(allocatedHeight), width_(allocatedWidth), height_(allocatedHeight) {
  if (allocW_ < 1 || allocH_ < 1) VEYRA_THROW(CVeyraException::Unexpected);
  const std::size_t count = static_cast<std::size_t>(allocW_) * static_cast<std::size_t>(allocH_);
  pixels_.reset(new (std::nothrow) std::uint32_t[count]);
  if (!pixels_) VEYRA_THROW(CVeyraException::OutOfMemory);
}

void CViewDib::setHeader(int width, int height) {
  width_ = width;
  height_ = height;
}

void CViewDib::blit(QPainter& dc, int x, int y, int w, int h, int dstX, int dstY) const {
  if (w < 1 || h < 1 || x < 0 || y < 0 || x + w > width_ || y + h > height_) return;
  constexpr int kBandRows = 32;
  const int rows = std::min(h, kBandRows);
  if (band_.width() < w || band_.height() < rows) {
    band_ = QImage(std::max(w, band_.width()), std::max(rows, band_.height()), QImage::Format_RGB32);
    if (band_.isNull()) VEYRA_THROW(CVeyraException::OutOfMemory);
  }
  for (int top = 0; top < h; top += rows) {
    const int n = std::min(rows, h - top);
    for (int i = 0; i < n; ++i) {
      // Window row top + i is view-bitmap row y + h - 1 - (top + i).
      const std::uint32_t* src = row(y + h - 1 - top - i) + x;
      showOpaque(reinterpret_cast<std::uint32_t*>(band_.scanLine(i)), src, w);
    }
    dc.drawImage(QPoint(dstX, dstY + top), band_, QRect(0, 0, w, n));
  }
}

}  // namespace veyra::rendering
