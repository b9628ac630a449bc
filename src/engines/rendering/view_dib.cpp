#include "engines/rendering/view_dib_p.h"

#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <algorithm>
#include <cmath>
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

// The image the painter paints on, where it would copy the rows unchanged: a raster image of
// 32-bit pixels, painted on without a clip, opacity or mixing, moved by whole pixels at most.
// shift: from the painter's positions to the image's pixels. Null where the painter would
// change the rows (a scale, say): they go through the painter then.
QImage* unchangedTarget(QPainter& dc, QPoint& shift) {
  QPaintEngine* engine = dc.paintEngine();
  QPaintDevice* device = dc.device();
  if (!engine || engine->type() != QPaintEngine::Raster || !device || device->devType() != QInternal::Image)
    return nullptr;
  auto* image = static_cast<QImage*>(device);
  const QImage::Format f = image->format();
  if (f != QImage::Format_RGB32 && f != QImage::Format_ARGB32 && f != QImage::Format_ARGB32_Premultiplied)
    return nullptr;
  const QPainter::CompositionMode mode = dc.compositionMode();
  if (dc.hasClipping() || dc.opacity() != 1.0 ||
      (mode != QPainter::CompositionMode_SourceOver && mode != QPainter::CompositionMode_Source))
    return nullptr;
  const QTransform t = dc.deviceTransform();
  if (t.type() > QTransform::TxTranslate || t.dx() != std::floor(t.dx()) || t.dy() != std::floor(t.dy()) ||
      std::abs(t.dx()) > 1 << 30 || std::abs(t.dy()) > 1 << 30)
    return nullptr;
  shift = QPoint(static_cast<int>(t.dx()), static_cast<int>(t.dy()));
  return image;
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
  // Every tile of a view sets the size again, while threads may be taking tiles into the bitmap.
  if (width == width_ && height == height_) return;
  width_ = width;
  height_ = height;
}

void CViewDib::blit(QPainter& dc, int x, int y, int w, int h, int dstX, int dstY) const {
  if (w < 1 || h < 1 || x < 0 || y < 0 || x + w > width_ || y + h > height_) return;
  QPoint shift;
  if (QImage* image = unchangedTarget(dc, shift))
    copyInto(*image, x, y, h, QRect(dstX, dstY, w, h).translated(shift));
  else
    paintBands(dc, x, y, w, h, dstX, dstY);
}

void CViewDib::copyInto(QImage& image, int x, int y, int h, const QRect& at) const {
  // The painter detached the image when it began and writes its rows in place, as this does:
  // half the memory traffic of a band the painter copies.
  const QRect into = at & image.rect();
  const int dx = into.left() - at.left(), dy = into.top() - at.top();
  for (int i = 0; i < into.height(); ++i) {
    auto* dst = reinterpret_cast<std::uint32_t*>(const_cast<uchar*>(image.constScanLine(into.top() + i)));
    showOpaque(dst + into.left(), row(y + h - 1 - (dy + i)) + x + dx, into.width());
  }
}

void CViewDib::paintBands(QPainter& dc, int x, int y, int w, int h, int dstX, int dstY) const {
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
