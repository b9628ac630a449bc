// The banner's drawing: the sheet (plain, textured, or grey while disabled), the grid, the
// sample picture where the margins put it, and the sunken edge. The sample picture and the
// texture are drawn here once.
#include <QPainter>
#include <cmath>

#include "banner_ctrl.h"

namespace veyra::controls::pennonry {

const QImage& samplePicture() {
  static const QImage flower = [] {
    QImage img(59, 59, QImage::Format_RGB32);
    img.fill(QColor(0x9C, 0xD0, 0x8C));
    QPainter p(&img);
    p.setPen(QPen(QColor(0x2E, 0x7D, 0x32), 3));
    p.drawLine(29, 58, 29, 30);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xE5, 0x39, 0x35));
    for (int k = 0; k < 6; ++k) {
      const double a = k * 3.14159265358979 / 3;
      p.drawEllipse(QPointF(29 + 11 * std::cos(a), 24 + 11 * std::sin(a)), 7, 7);
    }
    p.setBrush(QColor(0xFD, 0xD8, 0x35));
    p.drawEllipse(QPointF(29, 24), 6, 6);
    return img;
  }();
  return flower;
}

const QImage& sheetTexture() {
  static const QImage texture = [] {
    QImage img(8, 8, QImage::Format_RGB32);
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x)
        img.setPixel(x, y, (x / 4 + y / 4) % 2 ? qRgb(0xE3, 0xE3, 0xE3) : qRgb(255, 255, 255));
    return img;
  }();
  return texture;
}

void CPennonryCtrl::paintEvent(QPaintEvent*) {
  QPainter p(this);
  drawing_.paint("CPennonryCtrl::DrawAll", VEYRA_SOURCE_FILE, __LINE__, [&] { drawAll(p); });
}

void CPennonryCtrl::drawAll(QPainter& p) {
  const BannerGeometry g = geometry();
  const Rect& I = g.inner;
  if (!isEnabled())
    fillRect(p, I, GetSysColor(COLOR_GRAYTEXT));
  else if (textured_)
    p.fillRect(I.toQRect(), QBrush(sheetTexture()));
  else
    fillRect(p, I, background_);
  p.setPen(controlPen(grid_));
  for (int x : g.gridX) gdiLine(p, x, I.top, x, I.bottom);
  for (int y : g.gridY) gdiLine(p, I.left, y, I.right, y);
  if (isEnabled()) p.drawImage(g.picture.toQRect(), samplePicture());
  drawEdge(p, Rect{0, 0, width(), height()}, EDGE_SUNKEN);
}

}  // namespace veyra::controls::pennonry
