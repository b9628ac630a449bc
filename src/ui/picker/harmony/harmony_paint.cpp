// The harmony dialog's picture: the sunken frame, the wheel of 360 one-degree slices, the
// markers that take their colours from the drawn wheel, the brightness bar and its pointer.
// Drawn into an image of the client area without antialiasing, then copied.
#include <qdrawutil.h>
#include <QCheckBox>
#include <QPaintEvent>
#include <QPainter>
#include <cmath>

#include "framework/handler_catch.h"
#include "harmony_dlg.h"

namespace veyra::picker::harmony {

namespace {

// The bar's greys run from 255 at the top to 1 in the last band.
constexpr int kBands = 255;

QColor colourOf(unsigned long rgb) { return QColor(int(rgb & 0xFF), int((rgb >> 8) & 0xFF), int((rgb >> 16) & 0xFF)); }

// The middle of a rectangle as the wheel's hit tests and drawing take it.
QPoint middleOf(const QRect& r) { return QPoint(r.x() + r.width() / 2, r.y() + r.height() / 2); }

// The sine is subtracted because y grows downwards, so angles run anticlockwise from the right.
// Centre (100, 100), radius 50 and 90 degrees give (100, 49); "down" then shifts the result by
// whole rows.
QPoint onCircle(QPoint c, double degrees, double radius, int down = 0) {
  const double a = degrees * M_PI / 180.0;
  return QPoint(int(std::trunc(c.x() + (std::cos(a) * radius + 0.5))),
                int(std::trunc(c.y() - (std::sin(a) * radius + 0.5))) + down);
}

// Stops exceptions here, so that none passes from the drawing into Qt's event handling; "where"
// only names the step in the log.
template <class Body>
void logged(const char* where, Body&& body) {
  try {
    body();
  } catch (const CVeyraException&) {
    logCaughtException(VEYRA_SOURCE_FILE, __LINE__,
                       QStringLiteral("Error: Veyra-Exception during CHarmonyDlg::%1").arg(QLatin1String(where)));
  } catch (...) {
    logCaughtException(VEYRA_SOURCE_FILE, __LINE__,
                       QStringLiteral("Error: Exception during CHarmonyDlg::%1").arg(QLatin1String(where)));
  }
}

}  // namespace

// The wheel's frame lies above the check box: from (6, 10) to (y - 19, y - 15) with y the
// box's top; the wheel 10 pixels inside it, the bar 5 pixels to its right.
void CHarmonyDlg::computeLayout() {
  // The size follows the check box's position. With y at 285 the side is 260, the wheel a 240
  // pixel square at (16, 20) and the bar starts at x 271. The mouse handlers use the same
  // rectangles.
  const int y = atOnce_->mapTo(this, QPoint(0, 0)).y();
  const int side = std::max(0, y - 25);
  layout_.frame = QRect(6, 10, side, side);
  layout_.wheel = layout_.frame.adjusted(10, 10, -10, -10);
  layout_.bar = QRect(layout_.frame.x() + side + 5, layout_.frame.y(), 10, side);
}

void CHarmonyDlg::drawWheel(QImage& image) const {
  QPainter p(&image);
  const QRect& wheel = layout_.wheel;
  for (int a = kFirstAngle; a <= kLastAngle; ++a) {
    const QColor c = colourOf(wheelColour(a, brightness_));
    p.setPen(QPen(c, 1));
    p.setBrush(c);
    // drawPie counts in sixteenths of a degree: slice 90 starts at 1440 and spans 16, one degree.
    p.drawPie(wheel, a * 16, 16);
  }
  p.setPen(Qt::NoPen);
  p.setBrush(palette().color(QPalette::Button));
  // Covers the middle with the background, leaving a ring 20 pixels wide.
  p.drawEllipse(wheel.adjusted(20, 20, -20, -20));
}

// Reads its colours from the image, so the wheel must already be drawn. It samples 5 pixels inside
// the rim, beyond the marker tips at 10, so that markers drawn earlier do not colour the sample.
void CHarmonyDlg::drawMarkers(QImage& image) {
  QPainter p(&image);
  const double dpr = image.devicePixelRatio();
  const QPoint c = middleOf(layout_.wheel);
  const double r = layout_.wheel.height() / 2.0;
  for (int i = 0; i < count_; ++i) {
    const double a = angles_[i];
    const QPoint sample = onCircle(c, a, r - 5);
    // pixel() takes device pixels while the layout is in logical ones: at a ratio of 1.5, position
    // 100 is read at 150.
    const QRgb pixel = image.pixel(int(sample.x() * dpr), int(sample.y() * dpr));
    setItemColour(i, packedToXyz(packRgb(qRed(pixel), qGreen(pixel), qBlue(pixel))));
    // The weights add up to 100, so the range is 0..25500. A grey of 128 gives 12800 and a white
    // marker, 129 a black one.
    const int luminance = 30 * qRed(pixel) + 59 * qGreen(pixel) + 11 * qBlue(pixel);
    p.setPen(QPen(luminance <= 12800 ? Qt::white : Qt::black, 1));
    const QPoint left = onCircle(c, a - 3, r - 20, 1), right = onCircle(c, a + 3, r - 20, 1);
    const QPoint tip = onCircle(c, a, r - 10, 1);
    p.drawLine(left, right);
    p.drawLine(left, tip);
    p.drawLine(right, tip);
    const QPoint label = onCircle(c, a, r - 30, -5);
    p.setPen(palette().color(QPalette::ButtonText));
    p.drawText(QRect(label.x() - 10, label.y() - 10, 20, 20), Qt::AlignCenter, QString::number(i + 1));
  }
}

void CHarmonyDlg::drawBar(QImage& image) const {
  QPainter p(&image);
  const QRect& bar = layout_.bar;
  for (int i = 0; i < kBands; ++i) {
    // Both edges come from the same division, so neighbouring bands meet without gaps. On a bar
    // lower than 255 pixels some bands have no height.
    const int top = bar.y() + bar.height() * i / kBands, bottom = bar.y() + bar.height() * (i + 1) / kBands;
    p.fillRect(QRect(bar.x(), top, bar.width(), bottom - top), QColor(255 - i, 255 - i, 255 - i));
  }
  const int right = bar.x() + bar.width();
  // The same calculation as in mousePressEvent, which keeps the drawn pointer and its grab area
  // together.
  const int y = pointerY(bar.y(), bar.height(), brightness_);
  p.setPen(palette().color(QPalette::ButtonText));
  p.drawLine(right + 2, y, right + 10, y - 4);
  p.drawLine(right + 2, y, right + 10, y + 4);
  p.drawLine(right + 10, y + 4, right + 10, y - 5);
}

void CHarmonyDlg::drawAll() {
  computeLayout();
  const qreal dpr = devicePixelRatioF();
  QImage image(size() * dpr, QImage::Format_RGB32);
  image.setDevicePixelRatio(dpr);
  image.fill(palette().color(QPalette::Button));
  {
    // The block ends this painter before drawWheel() opens its own, as an image takes one active
    // painter at a time.
    QPainter p(&image);
    qDrawWinPanel(&p, layout_.frame, palette(), true);
  }
  drawWheel(image);
  drawMarkers(image);
  drawBar(image);
  // Replaced only once complete, so an exception during drawing leaves the previous picture.
  picture_ = std::move(image);
}

void CHarmonyDlg::redraw() {
  logged("ForceRedraw", [&] {
    drawAll();
    // Paints at once instead of queueing an update, so the picture keeps up with a drag.
    repaint();
  });
}

void CHarmonyDlg::paintEvent(QPaintEvent*) {
  logged("OnPaint", [&] {
    // The picture is reused until the size or pixel ratio changes. Drawing it anew here also
    // writes the row colours, as in redraw().
    if (picture_.isNull() || picture_.size() != size() * devicePixelRatioF()) drawAll();
    QPainter(this).drawImage(0, 0, picture_);
  });
}

}  // namespace veyra::picker::harmony
