/*
 * Paints small button pictures in code, choosing the drawing by resource number.
 * selectionPicture() sets up a transparent pixmap and one painter, which combination(),
 * dashedFrame() and arrows() then draw with. These helpers leave their pen and brush set on the
 * painter, so a later step must set its own. vectorInfoPicture() draws by itself and shares only
 * the colours.
 */
#include "app/shell/dialogs/tool_pictures.h"

#include <QPainter>
#include <QPainterPath>

namespace veyra::app::shelldialogs {
namespace {

const QColor kInk(40, 40, 40), kFill(70, 130, 200), kPale(200, 220, 240);

// Two overlapping squares; which parts are filled tells how the selections combine.
void combination(QPainter& p, int mode) {
  // The half-pixel coordinates put a 1-wide antialiased outline exactly on one row or column of
  // pixels.
  const QRectF a(1.5, 1.5, 9, 9), b(5.5, 5.5, 9, 9);
  QPainterPath pa, pb;
  pa.addRect(a);
  pb.addRect(b);
  // The mode is the resource less 249: 251 gives 2, which fills the part of a that b does not
  // cover.
  QPainterPath filled = mode == 0 ? pb : mode == 1 ? pa.united(pb) : mode == 2 ? pa.subtracted(pb) : pa.intersected(pb);
  p.fillPath(filled, kFill);
  p.setPen(QPen(kInk, 1));
  p.setBrush(Qt::NoBrush);
  if (mode != 0) p.drawRect(a);
  p.drawRect(b);
}

void dashedFrame(QPainter& p, const QRectF& r) {
  QPen pen(kInk, 1, Qt::DashLine);
  // Dash lengths count in pen widths, so at width 1 this is two pixels drawn, two left out.
  pen.setDashPattern({2, 2});
  p.setPen(pen);
  p.setBrush(Qt::NoBrush);
  p.drawRect(r);
}

void arrows(QPainter& p, bool out) {
  p.fillRect(QRectF(5.5, 5.5, 5, 5), kFill);
  p.setPen(QPen(kInk, 1.2));
  const qreal in = out ? 4.5 : 1.5, far = out ? 1.5 : 4.5;
  for (const QPointF& d : {QPointF(-1, -1), QPointF(1, -1), QPointF(-1, 1), QPointF(1, 1)}) {
    const QPointF c(8, 8), from = c + d * in, to = c + d * far;
    p.drawLine(from, to);
    p.drawLine(to, to - QPointF(d.x() * 2, 0));
    p.drawLine(to, to - QPointF(0, d.y() * 2));
  }
}

}  // namespace

QPixmap selectionPicture(int resource) {
  QPixmap pixmap(16, 16);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  switch (resource) {
    case 249:
    case 250:
    case 251:
    case 252: combination(p, resource - 249); break;
    case 253:  // deselect: the frame crossed out
      dashedFrame(p, QRectF(2.5, 2.5, 11, 11));
      // Set after dashedFrame(), whose dashed pen would otherwise draw the stroke.
      p.setPen(QPen(QColor(190, 40, 40), 1.6));
      p.drawLine(QPointF(3, 3), QPointF(13, 13));
      break;
    case 254:  // to the colour information
      p.fillRect(QRectF(2.5, 2.5, 11, 11), kPale);
      dashedFrame(p, QRectF(2.5, 2.5, 11, 11));
      p.fillRect(QRectF(6, 6, 4, 4), QColor(220, 60, 60));
      break;
    case 255:  // invert: inside and outside swapped
      p.fillRect(QRectF(1, 1, 14, 14), kFill);
      p.fillRect(QRectF(5, 5, 6, 6), Qt::white);
      dashedFrame(p, QRectF(4.5, 4.5, 7, 7));
      break;
    case 256: arrows(p, false); break;
    case 257: arrows(p, true); break;
    default: break;
  }
  return pixmap;
}

// A plus (258) or a minus (259) over three stacked sheets.
QPixmap vectorInfoPicture(int resource) {
  QPixmap pixmap(16, 15);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setPen(QPen(kInk, 1));
  // Painted from back to front, so that the white sheet at s = 0 covers the pale ones.
  for (int s = 2; s >= 0; --s) {
    p.setBrush(s == 0 ? QColor(Qt::white) : kPale);
    p.drawRect(QRectF(1.5 + s * 2, 1.5 + s * 2, 9, 8));
  }
  p.setPen(QPen(kFill, 2));
  p.drawLine(QPointF(8, 12), QPointF(14, 12));
  if (resource == 258) p.drawLine(QPointF(11, 9), QPointF(11, 15));
  return pixmap;
}

}  // namespace veyra::app::shelldialogs
