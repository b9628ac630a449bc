/*
 * Turns presses and drags into a pointer angle, tells listeners about it and paints the dial from
 * the stored state. SetCtrlAngle and dragStep set the screen angle and the tip pixel together, so
 * painting needs no trigonometry for the pointer. A drag also keeps the dial angle it told in
 * last_, which the release reports; SetCtrlAngle leaves last_ alone and fires nothing.
 */
#include "angle_ctrl.h"

#include <QFocusEvent>
#include <QMouseEvent>
#include <QPainter>
#include <cmath>

#include "dial_geometry.h"
#include "framework/handler_catch.h"
#include "framework/out_param.h"
#include "platform/sys_colors.h"
#include "ui/controls/frame/control_drawing.h"
#include "ui/controls/frame/control_registry.h"

namespace veyra::controls::angle_dial {

VEYRA_REGISTER_CONTROL(CAngleCtrl, CLSID_AngleCtrl, "Swivelton.AngleCtrl.1", "Swivelton.AngleCtrl")

namespace {

// The source every failure of the dial names.
constexpr const char* kSource = "AngleCtrl";
constexpr COLORREF kBlack = 0x000000, kWhite = 0xFFFFFF, kMarkGrey = 0xC0C0C0;
constexpr int kHubFrom = 18, kHubSize = 3;
constexpr double kMinDashStep = 1.0;

// The dial's boundary: whatever fails is thrown on with the dial's own source and this line.
template <class Body>
HRESULT throwOn(int line, Body&& body) {
  try {
    return body();
  } catch (...) {
    throw CVeyraException(caughtExceptionRecord(kSource, line));
  }
}

}  // namespace

CAngleCtrl::CAngleCtrl(QWidget* parent) : QWidget(parent), end_(pointAt(kDialToScreen, kPointerLength)) {
  setFixedSize(kDialSize, kDialSize);
  // Qt no longer clears the background, so paint has to fill the whole widget before it draws.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setFocusPolicy(Qt::StrongFocus);
}

HRESULT CAngleCtrl::SetCtrlAngle(double angle) {
  return throwOn(__LINE__, [&] {
    // The angle is neither wrapped nor held to the range: -90 becomes screen angle 0, with the tip
    // straight down at (20, 40).
    if (!std::isfinite(angle)) return E_INVALIDARG;
    pointer_ = angle + kDialToScreen;
    end_ = pointAt(pointer_, kPointerLength);
    update();
    return S_OK;
  });
}

HRESULT CAngleCtrl::SetRange(double min, double max) {
  if (!std::isfinite(min) || !std::isfinite(max)) return E_INVALIDARG;
  // The pointer stays where it is; the new range takes hold at the next drag step.
  min_ = min;
  max_ = max;
  return S_OK;
}

HRESULT CAngleCtrl::get_DashAngle(double* angle) {
  return throwOn(__LINE__, [&] {
    put(angle, dash_);
    return S_OK;
  });
}

HRESULT CAngleCtrl::put_DashAngle(double angle) {
  // Any value is stored, NaN and negatives too; paint decides whether marks can be drawn with it.
  dash_ = angle;
  update();
  return S_OK;
}

void CAngleCtrl::dragStep(const QMouseEvent& e) {
  if (!(e.buttons() & Qt::LeftButton)) return;
  const QPoint p = e.position().toPoint();
  // With a range of 30 to 60, a press at dial angle 100 is screen angle 190; it is snapped to 150,
  // and 60 is told.
  pointer_ = snapToRange(screenAngleFromPoint(p.x(), p.y()), min_, max_);
  end_ = pointAt(pointer_, kPointerLength);
  update();
  last_ = dialAngleOfPointer(pointer_);
  // Fired last, so a handler that calls back into the dial finds the new state and its own change
  // is not overwritten.
  angleChange_.fire(last_);
}

void CAngleCtrl::mousePressEvent(QMouseEvent* e) {
  handlerGuard(kSource, __LINE__, [&] { dragStep(*e); });
}

void CAngleCtrl::mouseMoveEvent(QMouseEvent* e) {
  handlerGuard(kSource, __LINE__, [&] { dragStep(*e); });
}

void CAngleCtrl::mouseReleaseEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton) return;
  handlerGuard(kSource, __LINE__, [&] {
    dragStep(*e);
    angleChanged_.fire(last_);
  });
}

void CAngleCtrl::focusOutEvent(QFocusEvent* e) {
  QWidget::focusOutEvent(e);
  // The flag starts true and is not set again, so one loss in the dial's life is swallowed.
  if (!swallowFocusLoss_) focusLost_.fire(0.0);
  swallowFocusLoss_ = false;
}

void CAngleCtrl::paintEvent(QPaintEvent*) {
  handlerGuard(kSource, __LINE__, [&] { paint(); });
}

void CAngleCtrl::paint() {
  QPainter g(this);
  g.fillRect(rect(), qcolor(GetSysColor(COLOR_BTNFACE)));
  g.setPen(controlPen(kBlack, 2));
  g.setBrush(qcolor(kWhite));
  g.drawEllipse(QRect(1, 1, kDialSize - 2, kDialSize - 2));
  // Each step is cut to whole degrees; one below a degree would never advance.
  if (std::isfinite(dash_) && dash_ >= kMinDashStep) {
    g.setPen(controlPen(kMarkGrey));
    // The fraction is dropped at every step, not summed up: 45.7 gives 0, 45, 90 and so on to 315,
    // eight marks. A step of 360 or more leaves just the mark at 0.
    for (double i = 0; i < 360; i = std::trunc(i + dash_))
      g.drawLine(pointAt(i, kMarkInnerRadius), pointAt(i, kOuterRadius));
  }
  g.setPen(controlPen(kBlack));
  gdiLine(g, kCentre, kCentre, end_.x(), end_.y());
  // The hub comes last to lie over the pointer's start, filled by the white brush still set from
  // the circle.
  g.drawEllipse(QRect(kHubFrom, kHubFrom, kHubSize, kHubSize));
}

}  // namespace veyra::controls::angle_dial
