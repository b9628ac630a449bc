/*
 * Joins a number field, a button and a pop-up dial into one angle input and keeps their angles in
 * step. The field holds the user angle, system_ the matching dial angle, and the host is told host
 * angles. Field edits and dial drags both end in reread, which tidies the field, derives system_
 * from it and fires the event; SetAngle goes the other way, from the host's angle to the field.
 * The angle mode is read anew for every conversion, so a changed setting needs no notice here.
 */
#include "angle_pulldown_ctrl.h"

#include <QMouseEvent>
#include <QPainter>
#include <cmath>

#include "angle_conventions.h"
#include "angle_dial_popup.h"
#include "float_field_wnd.h"
#include "framework/handler_catch.h"
#include "framework/out_param.h"
#include "funclib/pixel_maths/small_maths.h"
#include "platform/sys_colors.h"
#include "ui/controls/angle_dial/angle_ctrl.h"
#include "ui/controls/frame/control_registry.h"

namespace veyra::controls::angle_pulldown {

VEYRA_REGISTER_CONTROL(CAnglePulldownCtrl, CLSID_AnglePulldownCtrl, "Tiltwick.AnglePulldownCtrl.1",
                       "Tiltwick.AnglePulldownCtrl")

namespace {

// The source the control's error records name.
constexpr const char* kSource = "AnglePulldownCtrl";
constexpr int kInset = 2, kArrowLeft = 9, kArrowWidth = 5, kArrowHeight = 9;
constexpr COLORREF kWhite = 0xFFFFFF, kPressedFrame = 0x808080, kArrowGround = 0xC0C0C0;

// The button's symbol: a black triangle pointing right on light grey.
QImage arrowImage() {
  QImage image(kArrowWidth, kArrowHeight, QImage::Format_RGB32);
  image.fill(qcolor(kArrowGround));
  // Column x is black from row x to row 8 - x: nine pixels at the left edge, one at the tip in
  // column 4.
  for (int x = 0; x < kArrowWidth; ++x)
    for (int y = x; y < kArrowHeight - x; ++y) image.setPixel(x, y, qRgb(0, 0, 0));
  return image;
}

}  // namespace

CAnglePulldownCtrl::CAnglePulldownCtrl(QWidget* parent)
    : QWidget(parent),
      popup_(new CAngleDialPopup(
          this, [this](double d) { dialChange(d); }, [this](double d) { dialChanged(d); })),
      fieldWnd_(new CFloatFieldWnd(this, [this] { handlerGuard(kSource, __LINE__, [this] { reread(1); }); })),
      arrow_(arrowImage()) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  // Moves have to arrive with no button down too, since mouseMoveEvent notes over the button
  // whether the pop-up is open.
  setMouseTracking(true);
  setFocusPolicy(Qt::StrongFocus);
  // Focus given to the control goes on to the field, so the user can type at once.
  setFocusProxy(fieldWnd_);
}

CAnglePulldownCtrl::~CAnglePulldownCtrl() = default;

angle_dial::CAngleCtrl* CAnglePulldownCtrl::dial() const { return popup_->dialWidget(); }

Rect CAnglePulldownCtrl::buttonRect() const {
  return {width() - kButtonWidth - kInset, kInset, width() - kInset, height() - kInset};
}

// Takes in the full height and the right edge, a little more than the rectangle buttonRect gives
// for painting.
bool CAnglePulldownCtrl::onButton(QPoint p) const {
  const int w = width(), h = height();
  return w - kButtonWidth - kInset <= p.x() && p.x() <= w - kInset && 0 <= p.y() && p.y() <= h;
}

void CAnglePulldownCtrl::resizeEvent(QResizeEvent*) {
  // QRect built from two points includes its bottom right one, hence the extra 1 taken off.
  fieldWnd_->setGeometry(
      QRect(QPoint(kInset, kInset), QPoint(width() - kButtonWidth - kInset - 1, height() - kInset - 1)));
}

void CAnglePulldownCtrl::setField(double v) {
  if (IFloatField* f = fieldWnd_->field()) f->SetValue(v);
}

HRESULT CAnglePulldownCtrl::SetAngle(double angle) {
  // A NaN passes every clamp and would reach the host.
  if (std::isnan(angle)) return E_INVALIDARG;
  // An infinite angle ends up at the nearer bound here; the host is then told the clamped value,
  // not the one it passed.
  const double c = angle < min_ ? min_ : (angle > max_ ? max_ : angle);
  angleChanged_.fire(c);
  setField(360 - c);
  const _EAngleMode mode = readAngleMode();
  // In the compass convention a host angle of 270 is shown as 90.
  const double user = userAngleOfHost(c, mode);
  setField(user);
  system_ = pixel_maths::GetSystemAngleFromUserAngle(user, mode);
  return S_OK;
}

HRESULT CAnglePulldownCtrl::SetDisabled(long disable) {
  // Qt's own enabled state is left alone; the mouse handlers test this flag themselves.
  disabled_ = disable;
  if (IFloatField* f = fieldWnd_->field()) f->SetDisabled(disable);
  update();
  return S_OK;
}

HRESULT CAnglePulldownCtrl::SetRange(double min, double max) {
  // Checked before anything is stored, because the range is kept in three places: here for
  // SetAngle, in the dial for drags and in the field for its own bounds.
  if (!std::isfinite(min) || !std::isfinite(max)) return E_INVALIDARG;
  min_ = min;
  max_ = max;
  if (IAngleCtrl* d = popup_->dial()) d->SetRange(min, max);
  if (IFloatField* f = fieldWnd_->field()) {
    f->SetMin(min);
    f->SetMax(max);
  }
  return S_OK;
}

// The answer is worked out from system_, not from the field, so it is the angle last derived by
// SetAngle, reread or press. A failure is recorded and returned, not thrown.
HRESULT CAnglePulldownCtrl::GetAngle(double* result) {
  try {
    put(result, fieldWnd_->value());
    const _EAngleMode mode = readAngleMode();
    *result = hostAngleOfUser(pixel_maths::GetUserAngleFromSystemAngle(system_, mode), mode);
    return S_OK;
  } catch (...) {
    return recordCaughtException(*this, kSource, __LINE__);
  }
}

HRESULT CAnglePulldownCtrl::SetFractalDigits(short digits) {
  if (IFloatField* f = fieldWnd_->field()) f->SetFractalDigits(digits);
  return S_OK;
}

void CAnglePulldownCtrl::dialChange(double d) {
  // The field has to be set first, since reread takes its value from there. Source 0 marks a drag.
  setField(pixel_maths::GetUserAngleFromSystemAngle(d, readAngleMode()));
  reread(0);
}

// Runs at the end of a drag. The drag's steps have already set the field and system_, so just the
// final event is left to send.
void CAnglePulldownCtrl::dialChanged(double d) {
  const _EAngleMode mode = readAngleMode();
  angleChanged_.fire(hostAngleOfUser(pixel_maths::GetUserAngleFromSystemAngle(d, mode), mode));
}

// Source 1 is a change made in the field, told as final; anything else is a step of a dial drag,
// told as passing.
void CAnglePulldownCtrl::reread(int source) {
  setField(pixel_maths::NormalizeAngle360(fieldWnd_->value()));
  // What the field shows after its own bounds is what is told.
  const double v = fieldWnd_->value();
  const _EAngleMode mode = readAngleMode();
  system_ = pixel_maths::GetSystemAngleFromUserAngle(v, mode);
  if (source == 1) {
    angleChanged_.fire(hostAngleOfUser(v, mode));
    // SetCtrlAngle fires no event, so this cannot come back through dialChange. After a drag step
    // it is left out, as the dial already points there.
    if (IAngleCtrl* d = popup_->dial()) d->SetCtrlAngle(system_);
  } else {
    angleChange_.fire(hostAngleOfUser(v, mode));
  }
}

void CAnglePulldownCtrl::press() {
  pressed_ = true;
  // Taken from the field anew, so the dial points at the value shown before the pop-up opens.
  system_ = pixel_maths::GetSystemAngleFromUserAngle(fieldWnd_->value(), readAngleMode());
  if (IAngleCtrl* d = popup_->dial()) d->SetCtrlAngle(system_);
  update();
  buttonPressed_.fire();
}

// The window's top left goes to the control's top right corner.
void CAnglePulldownCtrl::showPopup() { popup_->showAt(mapToGlobal(QPoint(width(), 0))); }

void CAnglePulldownCtrl::closePopup() {
  popup_->hide();
  fieldWnd_->setFocus(Qt::OtherFocusReason);
}

void CAnglePulldownCtrl::mousePressEvent(QMouseEvent* e) {
  if (disabled_ || e->button() != Qt::LeftButton || !onButton(e->position().toPoint())) return;
  VEYRA_HANDLER_TRY
  press();
  // This is the state noted earlier, not the present one. The same click can take the focus from
  // the dial and hide the pop-up before the press arrives; isVisible would then be false and the
  // press would open it again instead of closing it.
  if (popupOpen_) {
    closePopup();
    popupOpen_ = false;
  } else {
    showPopup();
    popupOpen_ = true;
  }
  VEYRA_HANDLER_CATCH
}

// Qt sends a double click in place of the second press, so it has to toggle the pop-up itself. It
// goes by what is visible now, after the first press.
void CAnglePulldownCtrl::mouseDoubleClickEvent(QMouseEvent* e) {
  if (disabled_ || e->button() != Qt::LeftButton || !onButton(e->position().toPoint())) return;
  VEYRA_HANDLER_TRY
  pressed_ = true;
  update();
  buttonPressed_.fire();
  if (popup_->isVisible())
    popup_->hide();
  else
    showPopup();
  VEYRA_HANDLER_CATCH
}

// The position is not tested: the mouse grab brings the release here from outside the button too,
// and the pressed look must still end.
void CAnglePulldownCtrl::mouseReleaseEvent(QMouseEvent* e) {
  if (disabled_ || e->button() != Qt::LeftButton) return;
  pressed_ = false;
  update();
  buttonReleased_.fire();
}

void CAnglePulldownCtrl::mouseMoveEvent(QMouseEvent* e) {
  if (disabled_) return;
  const bool over = onButton(e->position().toPoint());
  if (over) popupOpen_ = popup_->isVisible();
  // The comparison is exact, so a second mouse button held down lifts the pressed look, as do
  // Shift and Ctrl.
  pressed_ = over && e->buttons() == Qt::LeftButton && !(e->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier));
  update();
  buttonReleased_.fire();
}

void CAnglePulldownCtrl::paintEvent(QPaintEvent*) {
  handlerGuard(kSource, __LINE__, [this] { paint(); });
}

void CAnglePulldownCtrl::paint() {
  QPainter g(this);
  const int w = width(), h = height();
  const Rect button = buttonRect();
  fillRect(g, button, GetSysColor(COLOR_BTNFACE));
  fillRect(g, {0, 0, w - kButtonWidth - kInset, h - kInset}, kWhite);
  // Drawn after the two fills, which would otherwise cover parts of the sunken edge.
  drawEdge(g, {0, 0, w, h}, EDGE_SUNKEN);
  if (pressed_) {
    g.setPen(controlPen(kPressedFrame));
    g.setBrush(qcolor(GetSysColor(COLOR_BTNFACE)));
    // drawRect with a one-pixel pen covers one pixel more than the size given, so 1 is taken off
    // to stay within the button.
    g.drawRect(QRect(button.left, button.top, button.width() - 1, button.height() - 1));
  } else {
    drawEdge(g, button, EDGE_RAISED);
  }
  // The arrow moves one pixel right and down with the pressed button. It is nine rows high, so
  // starting four above the middle centres it: at height 20 it fills rows 6 to 14.
  const int shift = pressed_ ? 1 : 0;
  g.drawImage(QPoint(button.left + kArrowLeft + shift, h / 2 - 4 + shift), arrow_);
}

}  // namespace veyra::controls::angle_pulldown
