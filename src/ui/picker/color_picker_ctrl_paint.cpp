// Painting the colour plane and slider: the cached plane image (rows and columns quantised to
// hundredths, equal rows reused), the gamut outlines drawn over it or clipping it, the disc of
// an a*b* plane, the markers and the frame.
#include <qdrawutil.h>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPolygon>
#include <algorithm>
#include <cmath>
#include <vector>

#include "color_picker_ctrl.h"
#include "framework/handler_catch.h"

namespace veyra::picker {

namespace {

// Red sits in the low byte: 0x0080FF gives red 255, green 128, blue 0.
QColor fromPacked(unsigned long rgb) {
  return QColor(int(rgb & 0xFF), int((rgb >> 8) & 0xFF), int((rgb >> 16) & 0xFF));
}

// The outline's points are not pixels yet; they are scaled here to the size passed in, so an
// outline needs no recomputing merely because the image size differs.
QPolygon polygonOf(const Outline& outline, int width, int height) {
  QPolygon polygon;
  for (const QPoint& p : outline) polygon << QPoint(outlineX(p.x(), width), outlineY(p.y(), height));
  return polygon;
}

// Indexed like outlines_: 0 printer, 1 monitor, 2 profile. The slots filled in computeOutlines and
// this table must keep the same order.
constexpr Qt::PenStyle kOutlinePens[3] = {Qt::DotLine, Qt::DashDotLine, Qt::DashLine};

}  // namespace

// All three slots are emptied first, because drawing and clipping take an empty outline to mean
// "not shown". The printer outline takes the normalised c_[0], while the other two take L, the
// same value times 100.
void CColorPickerCtrl::computeOutlines(double L) {
  for (Outline& o : outlines_) o.clear();
  if (model_ != kLabModel || component_ != 0) return;
  if (showPrinter_) outlines_[0] = gamut_.printerOutline(c_[0], tolerance_);
  if (showMonitor_ && gamut_.monitorAvailable()) outlines_[1] = gamut_.monitorOutline(L, tolerance_);
  if (showProfile_) outlines_[2] = gamut_.profileOutline(L, tolerance_);
}

// Row index 0 is the bottom row. A colour is computed only where the row's or the column's
// value differs from the last computed one; a row of the previous row's value copies it.
void CColorPickerCtrl::fillRows(QImage& image) {
  const int w = image.width(), h = image.height();
  // The fixed component leaves two axes. Component 0 puts index 1 across and 2 up; component 1
  // puts 0 across and 2 up; component 2 puts 0 across and 1 up.
  const std::size_t rowIndex = component_ == 2 ? 1 : 2;
  const std::size_t columnIndex = component_ == 0 ? 1 : 0;
  std::vector<double> columnValues(static_cast<std::size_t>(w));
  for (int column = 0; column < w; ++column) columnValues[std::size_t(column)] = quantised(column, w);
  Normalised c = c_;
  double lastRow = -1;
  const QRgb* computed = nullptr;  // the last line whose colours were computed
  for (int row = 0; row < h; ++row) {
    const double v = quantised(row, h);
    // QImage counts scan lines from the top, so row 0 is written to line h - 1.
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(h - 1 - row));
    // The pointer leads into the image's own buffer, so the image must stay unshared during the
    // loop; a detach in scanLine would leave it pointing at other memory. The null test covers the
    // first row.
    if (computed && v == lastRow) {
      std::copy(computed, computed + w, line);
      continue;
    }
    lastRow = v;
    c[rowIndex] = v;
    QRgb colour = 0;
    for (std::size_t column = 0; column < std::size_t(w); ++column) {
      // Column 0 always computes, since the row's value has just changed and the colour left from
      // the previous row no longer applies.
      if (column == 0 || columnValues[column] != columnValues[column - 1]) {
        c[columnIndex] = columnValues[column];
        colour = fromPacked(ColorAt(c[0], c[1], c[2], false)).rgb();
        ++colourCount_;
      }
      line[column] = colour;
    }
    computed = line;
  }
}

void CColorPickerCtrl::drawOutlines(QImage& image) const {
  QPainter p(&image);
  for (int i = 0; i < 3; ++i) {
    const Outline& outline = outlines_[std::size_t(i)];
    if (outline.empty()) continue;
    const QPolygon polygon = polygonOf(outline, image.width(), image.height());
    // A polygon of one point would show no line, so it becomes a black pixel with a white one to
    // its right, visible on dark and light colours alike. The two are tested separately: at the
    // last column only the black one is set.
    if (polygon.size() == 1) {
      const QPoint at = polygon.front();
      if (image.rect().contains(at)) image.setPixel(at, qRgb(0, 0, 0));
      if (image.rect().contains(at + QPoint(1, 0))) image.setPixel(at + QPoint(1, 0), qRgb(255, 255, 255));
      continue;
    }
    QPen pen(Qt::black, 0, kOutlinePens[i]);
    pen.setCosmetic(true);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    p.drawPolygon(polygon);
  }
}

void CColorPickerCtrl::buildImage() {
  // One pixel on each side is left for the frame: a control 258 wide gets a plane 256 wide. With
  // no room left the image stays null, and paintPlane tries again at the next paint.
  const int w = width() - 2, h = height() - 2;
  colourCount_ = 0;
  for (Outline& o : outlines_) o.clear();
  if (w <= 0 || h <= 0) {
    image_ = QImage();
    return;
  }
  QImage plane(w, h, QImage::Format_RGB32);
  if (model_ == kLabModel && component_ == 0 && (showPrinter_ || showMonitor_ || showProfile_))
    computeOutlines(c_[0] * 100.0);
  fillRows(plane);
  if (!clip_) {
    drawOutlines(plane);
    image_ = plane;
    return;
  }
  QPainterPath allowed;
  allowed.addRect(QRectF(0, 0, w, h));
  // Clipping keeps the area common to the outlines that exist. Empty ones are skipped, as
  // intersecting with them would remove everything; with none at all the whole plane stays.
  for (const Outline& outline : outlines_) {
    if (outline.empty()) continue;
    QPainterPath path;
    path.addPolygon(QPolygonF(polygonOf(outline, w, h)));
    path.closeSubpath();
    allowed = allowed.intersected(path);
  }
  image_ = QImage(w, h, QImage::Format_RGB32);
  // Colours outside the common area are never drawn, so this fill is what shows there.
  image_.fill(palette().color(QPalette::Button));
  QPainter p(&image_);
  p.setClipPath(allowed);
  p.drawImage(0, 0, plane);
}

void CColorPickerCtrl::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), palette().window());
  handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] {
    if (kind_ == kSlider)
      paintSlider(p);
    else
      paintPlane(p);
  });
}

// The strip is computed afresh at each paint, one colour per pixel row, by varying the chosen
// component in a copy of c_. If bottom is not below top no row is drawn, but the marker still is.
void CColorPickerCtrl::paintSlider(QPainter& p) {
  const int top = sliderTop(), bottom = sliderBottom();
  Normalised c = c_;
  for (int y = top; y <= bottom && bottom > top; ++y) {
    c[std::size_t(component_)] = sliderValue(y, top, bottom);
    p.fillRect(QRect(0, y, sliderWidth_, 1), fromPacked(ColorAt(c[0], c[1], c[2], false)));
  }
  const QRect marker = markerRect(markerPosition());
  const QPoint tip(marker.left(), marker.center().y());
  const QPolygon triangle({tip, marker.topRight(), marker.bottomRight()});
  p.setPen(QPen(palette().color(QPalette::Shadow), 0));
  p.setBrush(hasFocus() ? palette().color(QPalette::ButtonText) : palette().color(QPalette::Dark));
  p.drawPolygon(triangle);
}

void CColorPickerCtrl::paintPlane(QPainter& p) {
  // The plane is rebuilt only when null, so code that changes what it shows must reset or rebuild
  // image_.
  if (image_.isNull()) buildImage();
  const QRect inner = rect().adjusted(1, 1, 0, 0);
  if (disc_) {
    p.fillRect(inner, fromPacked(rgb_));
    qDrawShadeRect(&p, rect(), palette(), true, 1);
    // The save and restore confine the round clip to the image; the marker may then reach beyond
    // the disc. Here the frame is drawn before the marker, whereas the rectangular plane draws it
    // last, over the marker.
    p.save();
    QPainterPath disc;
    disc.addEllipse(QRectF(inner));
    p.setClipPath(disc);
    p.drawImage(1, 1, image_);
    p.restore();
    p.setClipRect(rect());
    paintPlaneMarker(p);
    return;
  }
  p.drawImage(1, 1, image_);
  paintPlaneMarker(p);
  qDrawShadeRect(&p, rect(), palette(), true, 1);
}

// Four ticks at the middles of the marker's sides: black framed in white with the focus,
// white framed in black without.
void CColorPickerCtrl::paintPlaneMarker(QPainter& p) const {
  const QRect m = markerRect(markerPosition());
  const int cx = m.center().x(), cy = m.center().y();
  const QRect ticks[4] = {QRect(cx - 1, m.top(), 3, 5), QRect(cx - 1, m.bottom() - 4, 3, 5),
                          QRect(m.left(), cy - 1, 5, 3), QRect(m.right() - 4, cy - 1, 5, 3)};
  const QColor frame = hasFocus() ? Qt::white : Qt::black;
  const QColor tick = hasFocus() ? Qt::black : Qt::white;
  // All frames go down before the first tick, so a frame grown by one pixel cannot cover a
  // neighbouring tick.
  for (const QRect& t : ticks) p.fillRect(t.adjusted(-1, -1, 1, 1), frame);
  for (const QRect& t : ticks) p.fillRect(t, tick);
}

}  // namespace veyra::picker
