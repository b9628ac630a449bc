/*
 * Turns mouse, focus and Space input on a two-part button into state flags and events, and saves
 * and restores the button's settings. Presses, releases and double clicks go through zoneAt, which
 * chooses the part from the x position and the current width. The handlers set their flags and ask
 * for a repaint before they fire, so a listener finds the new state; left() is the exception and
 * fires first. The hot and pressed flags steer the painting, while inside_ pairs each enter event
 * with a leave.
 */
#include "pulldown_ctrl.h"

#include <QKeyEvent>
#include <QMouseEvent>

#include "framework/out_param.h"
#include "ui/controls/frame/control_registry.h"
#include "ui/controls/frame/leave_tracking.h"
#include "ui/controls/frame/property_stream.h"

namespace veyra::controls::knapwell {

VEYRA_REGISTER_CONTROL(CPulldownBtnCtrl, CLSID_PulldownBtnCtrl, "Knapwell.PulldownBtnCtrl.1",
                       "Knapwell.PulldownBtnCtrl")

Zone zoneAt(int x, int width) {
  // Both comparisons are strict, so the border columns fall to neither part. At a width of 27 or
  // less no column is left for the main zone, and below 26 even column 0 counts as drop-down.
  const int R = width, L = 0;
  if (R - 26 < x && x < R) return Zone::DropDown;
  if (L < x && x < R - 26) return Zone::Main;
  return Zone::None;
}

CPulldownBtnCtrl::CPulldownBtnCtrl(QWidget* parent) : QWidget(parent) {
  // Without tracking, Qt reports moves only while a button is held, and mouseMoveEvent could not
  // notice the pointer coming in.
  setMouseTracking(true);
  setFocusPolicy(Qt::StrongFocus);
}

HRESULT CPulldownBtnCtrl::put_FlyBy(long v) {
  flyBy_ = v;
  repaint();
  return S_OK;
}
HRESULT CPulldownBtnCtrl::get_FlyBy(long* out) { return putOrPointer(out, flyBy_); }
HRESULT CPulldownBtnCtrl::put_Caption(const QString& text) {
  caption_ = text;
  hasCaption_ = true;
  repaint();
  return S_OK;
}
// A caption that was never set comes back as a null string. A set one is rebuilt from its
// characters, so the caller's string shares no buffer with caption_.
HRESULT CPulldownBtnCtrl::get_Caption(QString* out) {
  if (!out) return E_POINTER;
  *out = hasCaption_ ? QString(caption_.constData(), caption_.size()) : QString();
  return S_OK;
}
HRESULT CPulldownBtnCtrl::put_ColorByFocus(long v) {
  colorByFocus_ = v;
  repaint();
  return S_OK;
}
HRESULT CPulldownBtnCtrl::get_ColorByFocus(long* out) { return putOrPointer(out, colorByFocus_); }
// Differs from put_Caption only in the painting: update() queues it, while repaint() paints before
// the call returns.
HRESULT CPulldownBtnCtrl::SetCaption(const QString& text) {
  caption_ = text;
  hasCaption_ = true;
  update();
  return S_OK;
}
HRESULT CPulldownBtnCtrl::InsertBitmap(const QPixmap& picture) {
  picture_ = picture;
  return S_OK;
}

HRESULT CPulldownBtnCtrl::saveProperties(QDataStream& out) {
  VEYRA_COM_TRY
  PropertyWriter w(out, size());
  // This order is the stream's layout. loadProperties reads the same three values in the same
  // order, so a change here needs one there.
  w << int(flyBy_) << caption_ << int(colorByFocus_);
  return w.ok() ? S_OK : E_FAIL;
  VEYRA_COM_CATCH(*this)
}

HRESULT CPulldownBtnCtrl::loadProperties(QDataStream& in) {
  VEYRA_COM_TRY
  PropertyReader r(in);
  const int flyBy = r.next();  // read whole before any is set
  const QString caption = r.nextString();
  const int colour = r.next();
  resize(r.extent());
  put_FlyBy(flyBy);
  put_Caption(caption);
  put_ColorByFocus(colour);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// From the first show on, the caption is written in the parent's font.
void CPulldownBtnCtrl::showEvent(QShowEvent*) { created_ = true; }

void CPulldownBtnCtrl::focusInEvent(QFocusEvent*) {
  hot_ = true;
  update();
}
void CPulldownBtnCtrl::focusOutEvent(QFocusEvent*) {
  hot_ = false;
  update();
}
void CPulldownBtnCtrl::changeEvent(QEvent* e) {
  if (e->type() == QEvent::EnabledChange) repaint();
  QWidget::changeEvent(e);
}

void CPulldownBtnCtrl::mouseMoveEvent(QMouseEvent* e) {
  // While a button holds the grab, the first move outside counts as leaving.
  if (inside_ && LeaveTracking::outside(*this, e->globalPosition().toPoint())) return left();
  // Hovering takes the focus. hot_ is still set by hand below, because no focusInEvent comes when
  // the button already has the focus, for instance after left() cleared the flag.
  setFocus(Qt::MouseFocusReason);
  hot_ = true;
  update();
  if (!inside_) {
    inside_ = true;
    mouseEnter_.fire();
  }
}

void CPulldownBtnCtrl::leaveEvent(QEvent*) {
  // If mouseMoveEvent has already called left(), both flags are down and the later leave event
  // does not fire mouseLeave_ again.
  if (inside_ || hot_) left();
}

void CPulldownBtnCtrl::left() {
  mouseLeave_.fire();
  hot_ = mainPressed_ = dropPressed_ = inside_ = false;
  update();
}

void CPulldownBtnCtrl::mousePressEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton) return;
  const Zone z = zoneAt(int(e->position().x()), width());
  if (z == Zone::DropDown) {
    dropPressed_ = true;
    update();
    pulldown_.fire();
  } else if (z == Zone::Main) {
    mainPressed_ = true;
    update();
    pressed_.fire();
  }
}

void CPulldownBtnCtrl::mouseReleaseEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton) return;
  // Read before the flags are cleared. The pressed flags count too, because a press can arrive
  // without a move before it, while inside_ is still false.
  const bool wasInside = inside_ || mainPressed_ || dropPressed_;
  mainPressed_ = dropPressed_ = false;
  update();
  if (!wasInside) return;  // left with the button held: the release is another window's
  // The release position decides, not the press: pressed on the main part and let go over the
  // drop-down part, the button fires unpressed_ and no clicked_.
  const Zone z = zoneAt(int(e->position().x()), width());
  if (z == Zone::DropDown) unpressed_.fire();
  if (z == Zone::Main) clicked_.fire();
}

// Qt sends this in place of the second press. On the main part it fires clicked_ without pressed_,
// and the release that follows fires clicked_ once more.
void CPulldownBtnCtrl::mouseDoubleClickEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton) return;
  const Zone z = zoneAt(int(e->position().x()), width());
  if (z == Zone::DropDown) {
    dropPressed_ = true;
    update();
    pulldown_.fire();
  } else if (z == Zone::Main) {
    mainPressed_ = true;
    update();
    clicked_.fire();
  }
}

void CPulldownBtnCtrl::keyPressEvent(QKeyEvent* e) {
  if (e->key() != Qt::Key_Space) return QWidget::keyPressEvent(e);
  dropPressed_ = true;
  update();
  pulldown_.fire();
}

void CPulldownBtnCtrl::keyReleaseEvent(QKeyEvent* e) {
  if (e->key() != Qt::Key_Space) return QWidget::keyReleaseEvent(e);
  // A held key sends repeated releases. Skipping them keeps the part drawn as pressed until the
  // key really goes up.
  if (e->isAutoRepeat()) return;
  dropPressed_ = false;
  update();
  unpressed_.fire();
}

}  // namespace veyra::controls::knapwell
