/*
 * Draws a turning ring of dots as a child widget laid over a status pane. A timer advances the
 * frame and asks for a repaint, and the paint derives each dot's opacity from that frame. Event
 * filters on the pane and, for the task marks, on its window keep the size right and stop the ring
 * while a modal window blocks it.
 */
#include "pane_animation.h"

#include <QApplication>
#include <QEvent>
#include <QPainter>
#include <cmath>
#include <numbers>

namespace veyra::shell {
namespace {
constexpr int kDots = 8;
constexpr int kFrameMs = 1000 / kDots;

QColor colourOf(int animation) {
  switch (animation) {
    case kTaskFailedAnimation: return QColor(200, 40, 40);
    case kBusyAnimation: return QColor(90, 90, 90);
    default: return QColor(40, 110, 200);
  }
}
}  // namespace

PaneAnimation::PaneAnimation(int animation, QWidget* pane) : QWidget(pane), animation_(animation) {
  setObjectName(QStringLiteral("animation%1").arg(animation));
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setGeometry(pane->rect().adjusted(1, 1, -1, -1));
  pane->installEventFilter(this);
  connect(&timer_, &QTimer::timeout, this, [this] {
    frame_ = (frame_ + 1) % kDots;
    update();
  });
  timer_.start(kFrameMs);
  if (animation_ != kBusyAnimation) {
    pane->window()->installEventFilter(this);
    // A modal window that is already open sends no further WindowBlocked, so the state is taken
    // once here.
    followBlocking(QApplication::activeModalWidget() && QApplication::activeModalWidget() != pane->window());
  }
  show();
}

bool PaneAnimation::eventFilter(QObject* watched, QEvent* e) {
  if (watched == parent() && e->type() == QEvent::Resize)
    setGeometry(static_cast<QWidget*>(watched)->rect().adjusted(1, 1, -1, -1));
  if (watched != parent() && (e->type() == QEvent::WindowBlocked || e->type() == QEvent::WindowUnblocked))
    followBlocking(e->type() == QEvent::WindowBlocked);
  return QWidget::eventFilter(watched, e);
}

void PaneAnimation::followBlocking(bool blocked) {
  blocked_ = blocked;
  if (blocked)
    timer_.stop();
  else if (!timer_.isActive())
    timer_.start(kFrameMs);
  update();
}

void PaneAnimation::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const QPointF centre = QRectF(rect()).center();
  const double radius = std::min(width(), height()) / 2.0 - 2.5;
  const QColor colour = blocked_ ? palette().color(QPalette::Disabled, QPalette::WindowText) : colourOf(animation_);
  for (int i = 0; i < kDots; ++i) {
    const double angle = 2 * std::numbers::pi * i / kDots;
    QColor c = colour;
    // Opacity rises from the current frame's dot onwards: at frame 2, dot 2 gets 1/8 and dot 1,
    // seven places further round, gets 8/8. Adding kDots keeps the left side of % from going
    // negative.
    c.setAlphaF(((i - frame_ + kDots) % kDots + 1) / double(kDots));
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawEllipse(centre + QPointF(radius * std::cos(angle), radius * std::sin(angle)), 1.6, 1.6);
  }
}

}  // namespace veyra::shell
