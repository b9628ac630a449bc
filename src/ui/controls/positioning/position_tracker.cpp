// The tracker's handles, its drag and its feedback.
#include "position_tracker.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <optional>

namespace veyra::controls::positioning {
namespace {

// Side handles only where the side is long enough to hold them apart from the corners.
bool sideHandlesAcross(const QRect& r) { return r.width() > 3 * kHandleSize; }
// The comparison is strict: at 24 pixels there are no side handles, at 25 the left and right ones
// fit between the corners on rows 8 to 15.
bool sideHandlesDown(const QRect& r) { return r.height() > 3 * kHandleSize; }

const QColor kInfoBackground(255, 255, 225);

// A box with text, kept at least `margin` pixels inside the client rectangle.
QRect keptInside(QRect box, const QRect& client, int margin) {
  if (box.right() > client.right() - margin) box.moveRight(client.right() - margin);
  if (box.bottom() > client.bottom() - margin) box.moveBottom(client.bottom() - margin);
  // These two corrections come last, so a box too large for the client rectangle keeps its upper
  // left part in view.
  if (box.left() < client.left() + margin) box.moveLeft(client.left() + margin);
  if (box.top() < client.top() + margin) box.moveTop(client.top() + margin);
  return box;
}

void drawLabel(QPainter& p, const QRect& box, const QString& text) {
  p.setPen(Qt::black);
  p.setBrush(kInfoBackground);
  p.drawRect(box.adjusted(0, 0, -1, -1));
  p.drawText(box, Qt::AlignCenter, text);
}

}  // namespace

// All handles lie inside r, flush with its edges. For left 10 and width 40 the right handles start
// at 42 and end on 49, the last column of r. Any other number gives a null rectangle, which
// contains no point.
QRect handleRect(const QRect& r, int handle) {
  const int s = kHandleSize;
  const int cx = r.left() + (r.width() - s) / 2, cy = r.top() + (r.height() - s) / 2;
  const int right = r.left() + r.width() - s, bottom = r.top() + r.height() - s;
  switch (handle) {
    case 0: return {r.left(), r.top(), s, s};
    case 1: return {right, r.top(), s, s};
    case 2: return {right, bottom, s, s};
    case 3: return {r.left(), bottom, s, s};
    case 4: return {cx, r.top(), s, s};
    case 5: return {right, cy, s, s};
    case 6: return {cx, bottom, s, s};
    case 7: return {r.left(), cy, s, s};
    default: return {};
  }
}

// The first match wins and the corners have the lowest numbers, so in a small rectangle where
// handles overlap a corner is grabbed, top left first. Side handles that do not fit are skipped,
// and their place counts as the middle.
int hitTest(const QRect& r, QPoint pt) {
  if (r.isEmpty()) return kHitNothing;
  for (int h = 0; h < 8; ++h) {
    if ((h == 4 || h == 6) && !sideHandlesAcross(r)) continue;
    if ((h == 5 || h == 7) && !sideHandlesDown(r)) continue;
    if (handleRect(r, h).contains(pt)) return h;
  }
  return r.contains(pt) ? kHitMiddle : kHitNothing;
}

// Resets only the state of the drag itself. The geometry, the thumbnail, the object's edges,
// rowMode and the neighbours are left as they are, and the feedback reads them, so they must match
// the object being dragged.
void PositionTracker::begin(int h, const QRect& r, QPoint pt) {
  active = true;
  handle = h;
  start = rect = r;
  pressPoint = pt;
  insertion = kNoInsertion;
  beside = 0;
}

bool PositionTracker::follow(QPoint pt) {
  // The offset is taken from the press point and applied to the starting rectangle, not added step
  // by step. Rounding cannot build up, and returning to the press point restores the start
  // exactly.
  const QPoint d = pt - pressPoint;
  QRect r = start;
  int l = r.left(), t = r.top(), rr = r.left() + r.width(), b = r.top() + r.height();
  if (handle == kHitMiddle) {
    l += d.x();
    rr += d.x();
    if (!rowMode) {
      t += d.y();
      b += d.y();
    }
  } else {
    if (handle == 0 || handle == 3 || handle == 7) l += d.x();
    if (handle == 1 || handle == 2 || handle == 5) rr += d.x();
    if (!rowMode && (handle == 0 || handle == 1 || handle == 4)) t += d.y();
    if (!rowMode && (handle == 2 || handle == 3 || handle == 6)) b += d.y();
  }
  // An edge pulled past its opposite would give a negative size, so the rectangle is turned round:
  // a left edge going from 100 to 170 with the right edge at 150 gives left 150 and width 20.
  const QRect next(QPoint(std::min(l, rr), std::min(t, b)), QSize(std::abs(rr - l), std::abs(b - t)));
  if (next == rect) return false;
  rect = next;
  return true;
}

double PositionTracker::feedbackX() const {
  const double W = xEnd - xStart;
  const double x = (rect.left() + g.hpos) / g.resX / g.zoom;
  // Keeps the whole object between the side margins: with width 300, margins of 10 and W 50, X
  // stays within 10 to 240. The inner max keeps the bounds in order for std::clamp when the object
  // is wider than the space, and X is then the left margin.
  return std::clamp(x, g.left, std::max(g.left, g.width - g.right - W));
}

double PositionTracker::feedbackY() const {
  const double H = yEnd - yStart;
  const double y = g.height - (rect.top() + g.vpos) / g.zoom / g.resY;
  // The clamp works on the upper edge and the subtraction then gives the lower one. With height
  // 200 and H 50, an upper edge at 220 is held at 200 and Y reads 150.
  return std::clamp(y, std::min(H, g.height), g.height) - H;
}

void PositionTracker::computeInsertion(const QRect& clientRect) {
  insertion = kNoInsertion;
  beside = 0;
  if (neighbours.empty()) return;
  // The dragged rectangle overlaps the usable area by at least one pixel.
  const int ul = g.column(g.left), ur = g.column(g.width - g.right);
  // Works on a copy, so the rectangle that follows the pointer is not changed.
  QRect r = rect;
  if (r.left() + r.width() <= ul) r.moveLeft(ul - r.width() + 1);
  if (r.left() >= ur) r.moveLeft(ur - 1);
  (void)clientRect;
  // The middle of the dragged rectangle in millimetres; the offset is doubled because the sum is
  // halved.
  const double c = (r.left() + (r.left() + r.width()) + 2.0 * g.hpos) / 2.0 / (g.zoom * g.resX);
  std::optional<double> candidate;
  for (const MmRect& n : neighbours) {
    const QRect nr(QPoint(g.column(n.x), g.row(n.y + n.height)), QPoint(g.column(n.x + n.width) - 1, g.row(n.y) - 1));
    // The test rectangle borrows the neighbour's own rows, so only a horizontal overlap decides.
    if (!nr.intersects(QRect(r.left(), nr.top(), r.width(), nr.height()))) continue;
    // Relies on the neighbours being sorted by X. One whose middle is left of c offers its right
    // edge and the search goes on; the first with its middle right of c offers its left edge and
    // ends it, the nearer edge winning. For neighbours 0 to 40 and 50 to 90, both overlapped, c 46
    // chooses 50 and c 44 chooses 40.
    if (n.x + n.width / 2 > c) {
      if (!candidate || std::abs(*candidate - c) > std::abs(n.x - c)) candidate = n.x;
      break;
    }
    candidate = n.x + n.width;
  }
  if (candidate) {
    insertion = *candidate;
    beside = 1;
    return;
  }
  // Without an overlapped neighbour the mark follows the leading edge: the left one after a move
  // to the left, the right one after a move to the right. beside stays 0.
  if (rect.left() <= start.left()) {
    insertion = feedbackX();
  } else {
    const double right = (rect.left() + rect.width() + g.hpos) / g.resX / g.zoom;
    insertion = std::clamp(right, g.left, std::max(g.left, g.width - g.right));
  }
}

void PositionTracker::drawFeedback(QPainter& p, const QRect& clientRect) {
  // A press without movement shows nothing, nor does a rectangle dragged back to its start.
  if (!active || !moved()) return;
  p.save();
  p.setFont(QFontDatabase::systemFont(QFontDatabase::GeneralFont));
  if (handle == kHitMiddle)
    drawMove(p, clientRect);
  else
    drawResize(p, clientRect);
  p.restore();
}

void PositionTracker::drawMove(QPainter& p, const QRect& clientRect) {
  p.setOpacity(200.0 / 255.0);
  p.drawImage(QRect(rect.topLeft(), thumbnail.size()), thumbnail);
  p.setOpacity(1.0);
  const QFontMetrics fm = p.fontMetrics();
  const QString xs = QString::asprintf("X: %.2lf mm", feedbackX());
  const QString ys = QString::asprintf("Y: %.2lf mm", feedbackY());
  const int line = fm.height();
  const int widest = std::max(fm.horizontalAdvance(xs), rowMode ? 0 : fm.horizontalAdvance(ys));
  const QRect box(QPoint(8, 8), QPoint(widest + 12, (rowMode ? 1 : 2) * line + 12));
  p.setPen(Qt::black);
  p.setBrush(kInfoBackground);
  p.drawRect(box);
  p.drawText(QPoint(10, 10 + fm.ascent()), xs);
  if (!rowMode) p.drawText(QPoint(10, 25 + fm.ascent()), ys);
  // Drawing a move also refreshes insertion and beside, from the rectangle as it is now.
  computeInsertion(clientRect);
  // The marker value is the largest float, far outside the range of int, so it must not reach the
  // conversion below. It is assigned unchanged, which makes the exact comparison reliable.
  if (insertion == kNoInsertion) return;
  const int x = int(std::trunc(insertion * g.zoom * g.resX - g.hpos));
  const int top = clientRect.top() + 3, bottom = clientRect.bottom() - 3;
  p.setPen(QPen(QColor(230, 30, 0), 2));
  p.drawLine(x, top, x, bottom);
  p.drawLine(x - 3, clientRect.top(), x, top);
  p.drawLine(x + 3, clientRect.top(), x, top);
  p.drawLine(x - 3, clientRect.bottom(), x, bottom);
  p.drawLine(x + 3, clientRect.bottom(), x, bottom);
}

void PositionTracker::drawResize(QPainter& p, const QRect& clientRect) {
  QRect outline = rect;
  // In a row the height cannot change, so the rows come from the object's own edges. setCoords
  // includes its last row, hence the - 1.
  if (rowMode) outline.setCoords(rect.left(), g.row(yEnd), rect.right(), g.row(yStart) - 1);
  p.setPen(Qt::black);
  p.setBrush(Qt::NoBrush);
  p.drawRect(outline);
  const auto mmX = [&](int c) { return (c + g.hpos) / g.resX / g.zoom; };
  const auto mmY = [&](int r) { return g.height - (r + g.vpos) / g.zoom / g.resY; };
  const bool leftMoves = handle == 0 || handle == 3 || handle == 7;
  const bool rightMoves = handle == 1 || handle == 2 || handle == 5;
  const bool topMoves = handle == 0 || handle == 1 || handle == 4;
  const bool bottomMoves = handle == 2 || handle == 3 || handle == 6;
  // Only the edges the handle moves are read back from pixels; the others keep their exact
  // millimetres, so pixel rounding does not creep into them.
  const double lx = leftMoves ? mmX(rect.left()) : xStart;
  const double rx = rightMoves ? mmX(rect.left() + rect.width()) : xEnd;
  const double ty = topMoves ? mmY(rect.top()) : yEnd;
  const double by = bottomMoves ? mmY(rect.top() + rect.height()) : yStart;
  const QFontMetrics fm = p.fontMetrics();
  // The shown width ends at the right margin: with width 300, right 10, lx 250 and rx 320 it reads
  // 40.00 mm. The inner max keeps the upper bound from falling below zero.
  const QString width = QString::asprintf("%.2lf mm", std::clamp(rx - lx, 0.0, std::max(0.0, g.width - g.right - lx)));
  QRect wbox(0, 0, fm.horizontalAdvance(width) + 2, fm.height() + 2);
  wbox.moveCenter(QPoint(outline.center().x(), 0));
  wbox.moveTop(outline.bottom() + 3);
  drawLabel(p, keptInside(wbox, clientRect, 20), width);
  if (rowMode) return;
  // The height can reach down to the area's lower edge at most: with ty 120 and by -10 the label
  // shows 120.00 mm.
  const QString height = QString::asprintf("%.2lf mm", std::clamp(ty - by, 0.0, std::max(0.0, std::min(ty, g.height))));
  QRect hbox(0, 0, fm.horizontalAdvance(height) + 2, fm.height() + 2);
  hbox.moveCenter(QPoint(0, outline.center().y()));
  hbox.moveLeft(outline.right() + 3);
  QRect kept = hbox;
  if (kept.right() > clientRect.right() - 20) kept.moveRight(clientRect.right() - 20);
  if (kept.bottom() > clientRect.bottom() - 20) kept.moveBottom(clientRect.bottom() - 20);
  drawLabel(p, kept, height);
}

}  // namespace veyra::controls::positioning
