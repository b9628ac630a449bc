// A view bitmap blitted into a window's image: rows flipped, the extra byte shown opaque, at the
// painter's place and inside its clip and the image, written straight into images of 32-bit
// pixels or painted through the painter where it would change the rows.
#include <gtest/gtest.h>
#include <QImage>
#include <QPainter>

#include "engines/rendering/view_dib_p.h"

namespace {

using veyra::rendering::CViewDib;

constexpr int kW = 40, kH = 30;

std::uint32_t dibPixel(int x, int r) {
  return static_cast<std::uint32_t>((x * 5) << 16 | (r * 7) << 8 | (x ^ r)) | (static_cast<std::uint32_t>(r & 3) << 24);
}

struct Blit {
  const char* what;
  QImage::Format format;
  QPoint move;  // the painter's translation
  QRect clip;   // none when empty
  int dstX, dstY;
};

TEST(ViewDibBlit, RowsLandFlippedAndOpaqueWhereThePainterPutsThem) {
  CViewDib dib(kW, kH);
  for (int r = 0; r < kH; ++r)
    for (int x = 0; x < kW; ++x) dib.row(r)[x] = dibPixel(x, r);
  // The rectangle of bitmap columns 6..25 and rows 4..21 (from the bottom).
  constexpr int x0 = 6, y0 = 4, w = 20, h = 18;
  const Blit cases[] = {
      {"plain", QImage::Format_RGB32, {}, {}, 3, 2},
      {"moved", QImage::Format_RGB32, {7, -4}, {}, 3, 9},
      {"premultiplied", QImage::Format_ARGB32_Premultiplied, {}, {}, 0, 0},
      {"with alpha", QImage::Format_ARGB32, {2, 1}, {}, 1, 1},
      {"beyond the image", QImage::Format_RGB32, {}, {}, -5, 20},
      {"clipped", QImage::Format_RGB32, {}, QRect(8, 5, 6, 9), 3, 2},
      {"other pixels", QImage::Format_RGB888, {}, {}, 4, 4},
  };
  for (const Blit& c : cases) {
    SCOPED_TRACE(c.what);
    QImage window(32, 28, c.format);
    window.fill(Qt::black);
    {
      QPainter dc(&window);
      dc.translate(c.move);
      if (!c.clip.isEmpty()) dc.setClipRect(c.clip);
      dib.blit(dc, x0, y0, w, h, c.dstX, c.dstY);
    }
    for (int wy = 0; wy < window.height(); ++wy)
      for (int wx = 0; wx < window.width(); ++wx) {
        const QPoint at = QPoint(wx, wy) - c.move - QPoint(c.dstX, c.dstY);
        const bool inside = at.x() >= 0 && at.x() < w && at.y() >= 0 && at.y() < h &&
                            (c.clip.isEmpty() || c.clip.contains(QPoint(wx, wy) - c.move));
        const QRgb expected = inside ? (dibPixel(x0 + at.x(), y0 + h - 1 - at.y()) | 0xFF000000u) : 0xFF000000u;
        ASSERT_EQ(window.pixel(wx, wy), expected) << wx << "," << wy;
      }
  }
}

}  // namespace
