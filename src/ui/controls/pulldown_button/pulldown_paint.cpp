// The pull-down button's drawing: the two parts' edges (only while hot with fly-by), the
// arrow, the picture in colour, grey while cold or embossed while disabled, and the caption.
#include <QFontMetrics>
#include <QPainter>

#include "funclib/pixel_maths/colorref.h"
#include "pulldown_ctrl.h"
#include "ui/controls/frame/control_drawing.h"

namespace veyra::controls::knapwell {

namespace {

constexpr int kArrowW = 9, kArrowH = 5;

// The down arrow, black on the button face.
QImage arrow() {
  QImage img(kArrowW, kArrowH, QImage::Format_ARGB32);
  img.fill(Qt::transparent);
  for (int y = 0; y < kArrowH; ++y)
    for (int x = y; x < kArrowW - y; ++x) img.setPixel(x, y, qRgb(0, 0, 0));
  return img;
}

// What a disabled image looks like: its dark pixels in the light shade one pixel down and right,
// then in the shadow colour.
void drawEmbossed(QPainter& p, QPoint at, const QImage& img) {
  // Converting to ARGB32 gives every pixel an alpha value for the test below, whatever format the
  // picture had.
  QImage shape = img.convertToFormat(QImage::Format_ARGB32);
  auto shaded = [&](QRgb colour) {
    QImage out(shape.size(), QImage::Format_ARGB32);
    out.fill(Qt::transparent);
    for (int y = 0; y < shape.height(); ++y)
      for (int x = 0; x < shape.width(); ++x) {
        const QRgb c = shape.pixel(x, y);
        // Only pixels more than half opaque and darker than grey 160 make up the shape: the
        // arrow's opaque black is taken, while white or transparent ground is left out.
        if (qAlpha(c) > 127 && qGray(c) < 160) out.setPixel(x, y, colour);
      }
    return out;
  };
  // The light copy goes first, so the shadow copy covers it where they overlap and a light rim
  // remains to the right and below.
  p.drawImage(at + QPoint(1, 1), shaded(0xFFFFFFFFu));
  p.drawImage(at, shaded(0xFF000000u | RgbFromColorRef(GetSysColor(COLOR_BTNSHADOW), 0)));
}

}  // namespace

QImage greyCopy(const QImage& picture) {
  // The conversion fixes 32 bits per pixel, which the cast of scanLine to QRgb relies on.
  QImage out = picture.convertToFormat(QImage::Format_RGB32);
  const QRgb face = 0xFF000000u | RgbFromColorRef(GetSysColor(COLOR_BTNFACE), 0);
  for (int y = 0; y < out.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
    for (int x = 0; x < out.width(); ++x) {
      const int r = qRed(line[x]);
      // For example, (198, 0, 0) becomes the button face and (50, 200, 10) becomes (50, 50, 50).
      line[x] = r == 198 ? face : qRgb(r, r, r);
    }
  }
  return out;
}

void CPulldownBtnCtrl::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const int W = width(), H = height();
  fillRect(p, Rect{0, 0, W, H}, GetSysColor(COLOR_BTNFACE));
  // With fly-by off the edges are drawn whether the button is hot or not.
  if (hot_ || !flyBy_) {
    drawEdge(p, Rect{0, 0, W - 19, H}, mainPressed_ ? EDGE_SUNKEN : EDGE_RAISED);
    // The parts share column W - 20. This one is drawn second, so its edge wins there.
    drawEdge(p, Rect{W - 20, 0, W, H}, dropPressed_ ? EDGE_SUNKEN : EDGE_RAISED);
  }
  // The halves are integer divisions: in a button of 80 by 40 the arrow starts at (65, 18), and at
  // (67, 20) when pressed.
  const QPoint at = dropPressed_ ? QPoint(W - kArrowW / 2 - 9, H / 2 - kArrowH / 2 + 2)
                                 : QPoint(W - kArrowW / 2 - 11, H / 2 - kArrowH / 2);
  if (isEnabled())
    p.drawImage(at, arrow());
  else
    drawEmbossed(p, at, arrow());
  const int bh = picture_.isNull() ? 0 : picture_.height();
  // T is the height of picture and caption together, and both are centred by it. With a picture 10
  // high, text 16 high and H = 40, T is 28: the picture starts at 6 and the text at 18.
  int T = bh;
  if (!caption_.isEmpty()) {
    const QFont font = created_ && parentWidget() ? parentWidget()->font() : this->font();
    const QFontMetrics m(font);
    const int tw = m.horizontalAdvance(caption_), th = m.height();
    T = th + bh + 2;
    const int shift = mainPressed_ ? 2 : 0;
    p.setFont(font);
    p.setPen(Qt::black);
    p.drawText(QRect((W - 19) / 2 - tw / 2 + shift, bh + H / 2 - T / 2 + 2 + shift, tw + 1, th),
               Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, caption_);
  }
  paintPicture(p, T);
}

void CPulldownBtnCtrl::paintPicture(QPainter& p, int T) {
  if (picture_.isNull()) return;
  const QImage img = picture_.toImage();
  QPoint at((width() - 20) / 2 - img.width() / 2, height() / 2 - T / 2);
  if (mainPressed_) at += QPoint(2, 2);
  // Grey needs all three: not pressed, not hot, and ColorByFocus on. With ColorByFocus at 0 the
  // picture keeps its colours even while cold.
  if (!mainPressed_ && !hot_ && colorByFocus_)
    p.drawImage(at, greyCopy(img));
  else
    p.drawImage(at, img);
  // The embossed shape goes over the picture just drawn, and dark pixels alone take part in it.
  if (!isEnabled()) drawEmbossed(p, at, img);
}

}  // namespace veyra::controls::knapwell
