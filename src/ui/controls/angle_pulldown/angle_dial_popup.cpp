/*
 * Holds the dial in a small tool window, passes its events to the owner's functions and closes
 * itself. showAt starts watching the whole application's events and hideEvent stops it, so the
 * watch lasts as long as the window is up.
 */
#include "angle_dial_popup.h"

#include <QApplication>
#include <QPainter>

#include "platform/sys_colors.h"
#include "ui/controls/angle_dial/angle_ctrl.h"
#include "ui/controls/frame/control_drawing.h"
#include "ui/controls/frame/control_registry.h"

namespace veyra::controls::angle_pulldown {

CAngleDialPopup::CAngleDialPopup(QWidget* owner, std::function<void(double)> dialChange,
                                 std::function<void(double)> dialChanged)
    : QWidget(owner, Qt::Tool | Qt::FramelessWindowHint) {
  setObjectName(QStringLiteral("AngleDialPopup"));
  setFixedSize(kSize, kSize);
  setAttribute(Qt::WA_OpaquePaintEvent);
  // On failure both dial pointers stay null, so users of dial() and dialWidget() have to check
  // them.
  if (FAILED(createControl(CLSID_AngleCtrl, this, iid_of<IAngleCtrl>(), reinterpret_cast<void**>(&dial_)))) return;
  dialWidget_ = static_cast<angle_dial::CAngleCtrl*>(dial_);
  dialWidget_->setObjectName(QString::number(kDialId));
  dialWidget_->setWindowTitle(QStringLiteral("Angle"));
  dialWidget_->move(kFrame, kFrame);
  dialWidget_->angleChange().connect(std::move(dialChange));
  dialWidget_->angleChanged().connect(std::move(dialChanged));
  dialWidget_->focusLost().connect([this](double) { hide(); });
  dial_->SetCtrlAngle(0);
}

void CAngleDialPopup::showAt(QPoint topLeft) {
  setGeometry(QRect(topLeft, QSize(kSize, kSize)));
  // Qt moves a filter that is already installed instead of adding it twice, so showing an open
  // window again does no harm.
  qApp->installEventFilter(this);
  show();
  activateWindow();
  // The dial needs the focus, because losing it is one of the ways the window closes.
  if (dialWidget_) dialWidget_->setFocus(Qt::PopupFocusReason);
  update();
}

void CAngleDialPopup::hideEvent(QHideEvent* e) {
  // Done here so that every way of hiding ends the watch, whether by focus loss, an outside press
  // or the owner.
  qApp->removeEventFilter(this);
  QWidget::hideEvent(e);
}

bool CAngleDialPopup::eventFilter(QObject* watched, QEvent* e) {
  const bool press = e->type() == QEvent::MouseButtonPress || e->type() == QEvent::MouseButtonDblClick;
  // A press on the owner itself is its button's, which toggles the window (or, disabled, not).
  if (press && watched->isWidgetType() && watched != parentWidget() && static_cast<QWidget*>(watched)->window() != this)
    hide();
  // The press is watched, not consumed, so the widget under the mouse still gets it.
  return false;
}

void CAngleDialPopup::paintEvent(QPaintEvent*) {
  QPainter g(this);
  g.fillRect(rect(), qcolor(GetSysColor(COLOR_BTNFACE)));
  drawEdge(g, {0, 0, width(), height()}, EDGE_RAISED);
}

}  // namespace veyra::controls::angle_pulldown
