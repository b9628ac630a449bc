/*
 * Finds the part of a rectangle under the mouse and turns a drag into a new rectangle. Begin or
 * BeginRubberBand keeps the start point and the starting rectangle, and Move works out the result
 * from these two before AdjustRect snaps it and fits the ratio. The result stays in current_ until
 * End copies it to m_rect, so Cancel has only to clear the flags.
 */
#include "rect_tracker.h"

#include <QPainter>

#include <cmath>
#include <cstdlib>

namespace veyra::print::colouring_preview {

namespace {

// Drops the fraction: a height of 67 at ratio 1.5 gives 100.5 and so a width of 100.
int truncated(double v) { return static_cast<int>(std::trunc(v)); }

}  // namespace

// AdjustRect divides by the ratio, so zero, negative, infinite and NaN values switch the fitting
// off.
void CVeyraRectTracker::SetKeepAspect(bool keep, double ratio) {
  keepAspect_ = keep && ratio > 0 && std::isfinite(ratio);
  ratio_ = keepAspect_ ? ratio : 0;
}

QRect CVeyraRectTracker::handleRect(int handle) const {
  const QRect r = m_rect.normalized();
  const int s = kHandleSize;
  // QRect's right and bottom are the last pixels inside. For x from 10 to 109 the left handles
  // cover 6 to 9, the right ones 110 to 113, and the middle ones, with cx = 59, cover 57 to 60.
  const int cx = (r.left() + r.right()) / 2, cy = (r.top() + r.bottom()) / 2;
  // Resize-outside: the handles sit just outside the rectangle.
  const int l = r.left() - s, t = r.top() - s, rr = r.right() + 1, b = r.bottom() + 1;
  switch (handle) {
    case HitTopLeft: return {l, t, s, s};
    case HitTopRight: return {rr, t, s, s};
    case HitBottomRight: return {rr, b, s, s};
    case HitBottomLeft: return {l, b, s, s};
    case HitTop: return {cx - s / 2, t, s, s};
    case HitRight: return {rr, cy - s / 2, s, s};
    case HitBottom: return {cx - s / 2, b, s, s};
    case HitLeft: return {l, cy - s / 2, s, s};
    default: return {};
  }
}

int CVeyraRectTracker::HitTest(const QPoint& p) const {
  if (m_rect.isNull() || m_rect.isEmpty()) return HitNothing;
  // Corners have the lower codes, so where the handles of a small rectangle overlap, the corner
  // wins over the edge.
  for (int h = HitTopLeft; h <= HitLeft; ++h)
    if (handleRect(h).contains(p)) return h;
  return m_rect.normalized().contains(p) ? int(HitMiddle) : int(HitNothing);
}

void CVeyraRectTracker::AdjustRect(int handle, QRect* r) const {
  // All four distances are taken before an edge moves, so one snap does not change how the next
  // edge is judged. A distance of 4 snaps, 5 does not.
  const int dLeft = std::abs(r->left() - snap_.left()), dTop = std::abs(r->top() - snap_.top());
  const int dRight = std::abs(r->right() - snap_.right()), dBottom = std::abs(r->bottom() - snap_.bottom());
  if (!snap_.isNull()) {
    // A move shifts the whole rectangle and keeps its size. If both the left and the right edge
    // are in reach, the right one is applied last and decides.
    if (handle == HitMiddle && !rubberBand_) {
      if (dLeft < kSnapDistance) r->moveLeft(snap_.left());
      if (dTop < kSnapDistance) r->moveTop(snap_.top());
      if (dRight < kSnapDistance) r->moveRight(snap_.right());
      if (dBottom < kSnapDistance) r->moveBottom(snap_.bottom());
    } else {
      if (dLeft < kSnapDistance) r->setLeft(snap_.left());
      if (dTop < kSnapDistance) r->setTop(snap_.top());
      if (dRight < kSnapDistance) r->setRight(snap_.right());
      if (dBottom < kSnapDistance) r->setBottom(snap_.bottom());
    }
  }
  if (!keepAspect_) return;
  // Widths and heights as the Windows rectangle counts them (right and bottom outside).
  const int h = r->bottom() + 1 - r->top(), w = r->right() + 1 - r->left();
  // Runs after the snap, so the ratio has the last word on the side it sets. At ratio 1.5 a height
  // of 100 gives a width of 150; the top-left handle moves the left edge instead, so that the
  // right one stays put. A plain move matches no branch and keeps its size.
  if (rubberBand_ || handle == HitTopRight || handle == HitBottomRight || handle == HitTop || handle == HitBottom)
    r->setRight(r->left() + truncated(h * ratio_) - 1);
  else if (handle == HitBottomLeft || handle == HitRight || handle == HitLeft)
    r->setBottom(r->top() + truncated(w / ratio_) - 1);
  else if (handle == HitTopLeft)
    r->setLeft(r->right() + 1 - truncated(h * ratio_));
}

void CVeyraRectTracker::Draw(QPainter* painter) const {
  if (m_rect.isNull()) return;
  painter->save();
  // Width 0 is a cosmetic pen, one pixel wide at any scale of the painter.
  painter->setPen(QPen(Qt::black, 0, Qt::DashLine));
  painter->setBrush(Qt::NoBrush);
  painter->drawRect(m_rect.normalized());
  painter->setPen(Qt::NoPen);
  painter->setBrush(Qt::black);
  for (int h = HitTopLeft; h <= HitLeft; ++h) painter->drawRect(handleRect(h));
  if (tracking_) {
    painter->setPen(QPen(Qt::black, 0, Qt::DotLine));
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(current_.normalized());
  }
  painter->restore();
}

void CVeyraRectTracker::Begin(int handle, const QPoint& p) {
  tracking_ = true;
  rubberBand_ = false;
  handle_ = handle;
  start_ = p;
  original_ = current_ = m_rect.normalized();
}

void CVeyraRectTracker::BeginRubberBand(const QPoint& p) {
  tracking_ = true;
  rubberBand_ = true;
  handle_ = HitBottomRight;
  start_ = p;
  // A single pixel, so a click without a drag is refused by End.
  original_ = current_ = QRect(p, p);
}

void CVeyraRectTracker::Move(const QPoint& p) {
  if (!tracking_) return;
  const QPoint d = p - start_;
  // Starting afresh from the original keeps an earlier snap from adding up, and lets the edge come
  // free again once the mouse is far enough away.
  QRect r = original_;
  if (rubberBand_) {
    r = QRect(start_, p).normalized();
  } else {
    switch (handle_) {
      case HitMiddle: r.translate(d); break;
      case HitTopLeft: r.setTopLeft(r.topLeft() + d); break;
      case HitTopRight: r.setTopRight(r.topRight() + d); break;
      case HitBottomRight: r.setBottomRight(r.bottomRight() + d); break;
      case HitBottomLeft: r.setBottomLeft(r.bottomLeft() + d); break;
      case HitTop: r.setTop(r.top() + d.y()); break;
      case HitRight: r.setRight(r.right() + d.x()); break;
      case HitBottom: r.setBottom(r.bottom() + d.y()); break;
      case HitLeft: r.setLeft(r.left() + d.x()); break;
      default: return;
    }
  }
  AdjustRect(handle_, &r);
  current_ = r;
}

bool CVeyraRectTracker::End() {
  if (!tracking_) return false;
  tracking_ = false;
  // A handle dragged past the opposite edge leaves the rectangle inside out. original_ was
  // normalised in Begin, so the two can be compared.
  const QRect r = current_.normalized();
  const bool changed = rubberBand_ ? (r.width() > 1 && r.height() > 1) : r != original_;
  rubberBand_ = false;
  if (changed) m_rect = r;
  return changed;
}

void CVeyraRectTracker::Cancel() {
  tracking_ = false;
  rubberBand_ = false;
}

}  // namespace veyra::print::colouring_preview
