#pragma once
// CViewDib: one cached view image of the display stage. Its memory is allocated once for the
// allocated size; its header (the used size) is rewritten as the view resizes, so the row
// pitch in pixels is the used width and memory row r is view-bitmap row r, counted from the
// bottom line of the view. A pixel is 0x00RRGGBB (bytes blue, green, red, extra); the extra
// byte carries the stages' marks and is not shown.
#include <QImage>
#include <cstdint>
#include <memory>

class QPainter;
class QRect;

namespace veyra::rendering {

class CViewDib {
 public:
  // Throws error 1 when the memory cannot be had.
  CViewDib(int allocatedWidth, int allocatedHeight);

  int allocatedWidth() const { return allocW_; }
  int allocatedHeight() const { return allocH_; }
  // The header: never larger than the allocated size (the caller checks).
  int width() const { return width_; }
  int height() const { return height_; }
  void setHeader(int width, int height);

  std::uint32_t* pixels() { return pixels_.get(); }
  const std::uint32_t* pixels() const { return pixels_.get(); }
  std::uint32_t* row(int r) { return pixels_.get() + static_cast<std::int64_t>(r) * width_; }
  const std::uint32_t* row(int r) const { return pixels_.get() + static_cast<std::int64_t>(r) * width_; }

  // The rectangle with lower-left corner (x, y) and size w x h, inside the header, painted
  // with its top-left corner at window position (dstX, dstY); rows are flipped and the
  // extra byte shown as opaque.
  void blit(QPainter& dc, int x, int y, int w, int h, int dstX, int dstY) const;

 private:
  // The rectangle of h rows from (x, y) written straight into the image the painter paints on,
  // at `at` in its pixels.
  void copyInto(QImage& image, int x, int y, int h, const QRect& at) const;
  // The rectangle through the painter, a band of rows at a time.
  void paintBands(QPainter& dc, int x, int y, int w, int h, int dstX, int dstY) const;

  int allocW_, allocH_;
  int width_, height_;
  std::unique_ptr<std::uint32_t[]> pixels_;
  // The rows on their way to the window, a band at a time: kept, so a view's blit neither
  // allocates nor leaves the processor's cache.
  mutable QImage band_;
};

}  // namespace veyra::rendering
