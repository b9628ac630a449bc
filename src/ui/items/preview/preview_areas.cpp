#include "ui/items/preview/preview_areas.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPalette>
#include <algorithm>

namespace veyra::preview {

CDividerArea::CDividerArea(QWidget* parent) : QWidget(parent) {}

void CDividerArea::moveTo(int x) {
  x = std::max(std::min(x, rightEdge() - 1), 0);
  update();
  if (x == position_) return;
  position_ = x;
  if (onMoved) onMoved(percentage(), this);
}

// Qt keeps the mouse with the pressed widget until the release, as a capture would.
void CDividerArea::mousePressEvent(QMouseEvent* e) {
  if (e->button() == Qt::LeftButton && movable_) moveTo(int(e->position().x()));
  QWidget::mousePressEvent(e);
}

// Only a drag with the left button alone moves the divider: no other button, no key.
void CDividerArea::mouseMoveEvent(QMouseEvent* e) {
  if (e->buttons() == Qt::LeftButton && e->modifiers() == Qt::NoModifier && movable_) moveTo(int(e->position().x()));
  QWidget::mouseMoveEvent(e);
}

// The right button throws the divider to the right end, or from there to the left end.
void CDividerArea::mouseReleaseEvent(QMouseEvent* e) {
  if (e->button() == Qt::RightButton && movable_) {
    position_ = position_ != width() - 1 ? width() - 1 : 0;
    update();
    if (onMoved) onMoved(percentage(), this);
  }
  QWidget::mouseReleaseEvent(e);
}

CViewArea::CViewArea(QWidget* parent) : CDividerArea(parent) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  setObjectName(QStringLiteral("1090"));
}

int CViewArea::percentage() const {
  const int divisor = view_.width() - 1;
  return divisor > 0 ? int(position() * 100.0 / divisor) : 0;
}

void CViewArea::setFromPercentage(int percent) {
  setPosition(std::min(int(view_.width() * percent * 0.01), view_.right - 1));
  update();
}

QPainter* CViewArea::beginDrawing() {
  if (painter_) return nullptr;
  const QSize wanted(std::max(width(), view_.width()), std::max(height(), view_.height()));
  if (picture_.size() != wanted) {
    QImage grown(wanted.expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    grown.fill(palette().color(QPalette::Button));
    QPainter(&grown).drawImage(0, 0, picture_);
    picture_ = std::move(grown);
  }
  painter_ = new QPainter(&picture_);
  return painter_;
}

bool CViewArea::endDrawing(QPainter* painter) {
  if (!painter || painter != painter_) return false;
  delete painter_;
  painter_ = nullptr;
  // While the area paints, the picture is shown once the host is done.
  if (!guard_) update();
  return true;
}

// The host renders while the request is handled; the area then shows what it drew and the
// face colour where the view rectangle does not reach.
void CViewArea::paintEvent(QPaintEvent*) {
  if (!guard_) {
    guard_ = true;
    if (onPaintRequest) onPaintRequest(percentage());
    guard_ = false;
  }
  QPainter p(this);
  const QColor face = palette().color(QPalette::Button);
  p.fillRect(rect(), face);
  p.drawImage(0, 0, picture_);
  if (view_.width() < width()) p.fillRect(QRect(QPoint(view_.right, 0), QPoint(width(), view_.bottom)), face);
  if (view_.height() < height()) p.fillRect(QRect(QPoint(0, view_.bottom), QPoint(width(), height())), face);
}

void CViewArea::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  update();
}

CSliderArea::CSliderArea(QWidget* parent) : CDividerArea(parent) {
  setObjectName(QStringLiteral("1089"));
  setFixedHeight(fontMetrics().height() + 6);
}

int CSliderArea::percentage() const { return width() > 0 ? position() * 100 / width() : 0; }

void CSliderArea::setFromPercentage(int percent) {
  setPosition(std::min(int(width() * percent * 0.01), width() - 1));
  update();
}

QString CSliderArea::leftLabel() { return QStringLiteral("Result"); }
QString CSliderArea::rightLabel() { return QStringLiteral("Source"); }

// The background and outline; with a position and movable, the labels where they fit whole
// and the thumb, a triangle with its apex at the top at the divider.
void CSliderArea::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const QRect c = rect();
  const QPalette& pal = palette();
  const QColor back = movable() ? pal.color(QPalette::Base) : pal.color(QPalette::Button);
  p.fillRect(c, back);
  p.setPen(pal.color(QPalette::Base));
  p.drawRect(c.adjusted(0, 0, -1, -1));
  const int pos = position();
  if (pos == -1 || !movable()) return;
  p.setPen(pal.color(QPalette::WindowText));
  const QFontMetrics fm(font());
  const QString left = leftLabel(), right = rightLabel();
  const int wL = fm.horizontalAdvance(left), wR = fm.horizontalAdvance(right);
  const int cRight = c.right() + 1, cBottom = c.bottom() + 1;
  if (pos >= wL) p.drawText((pos - wL) / 2, fm.ascent(), left);
  if (cRight - pos - c.left() >= wR) p.drawText((cRight - pos - wR - c.left()) / 2 + pos, fm.ascent(), right);
  const int h = cBottom - c.top() - 1;
  p.setPen(pal.color(QPalette::Button));
  for (int i = 0; i < h; ++i) {
    const int x0 = c.left() + std::max(pos - i / 2, 0), x1 = c.left() + std::min(pos + i / 2, cRight - 1);
    if (x1 > x0) p.drawLine(x0, c.top() + i, x1 - 1, c.top() + i);
  }
  const int half = h / 2;
  const QPoint apex(c.left() + pos, c.top());
  const QPoint baseLeft(c.left() + std::max(pos - half, 0), cBottom - 1);
  const QPoint baseRight(c.left() + std::min(pos + half, cRight - 1), cBottom - 1);
  p.setPen(Qt::white);
  p.drawLine(baseLeft, apex);
  p.setPen(Qt::black);
  p.drawLine(baseRight, apex);
  p.drawLine(baseLeft, baseRight);
}

}  // namespace veyra::preview
