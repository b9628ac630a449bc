/*
 * Holds a sheet, a picture size and four margins in sheet units, and lets both the putters and the
 * mouse move the picture. While the picture fits, the two margins and the picture add up to the
 * sheet in each direction. Pixels are derived from these numbers through geometry(), and a drag
 * turns pixels back into margins. A press on the picture starts a drag and a press elsewhere moves
 * it to one of nine cells; change flags carry the result to the release, which fires the events.
 */
#include "banner_ctrl.h"

#include <QMouseEvent>

#include "framework/handler_catch.h"
#include "framework/out_param.h"
#include "ui/controls/frame/control_registry.h"
#include "ui/controls/frame/error_numbers.h"

namespace veyra::controls::pennonry {

VEYRA_REGISTER_CONTROL(CPennonryCtrl, CLSID_PennonryCtrl, "Pennonry.PennonryCtrl.1", "Pennonry.PennonryCtrl")

namespace {

// White on dark, black on light. The weights add up to 100, so grey 128 gives exactly 12800 and
// still gets white, while 129 gets black. COLORREF keeps red in the lowest byte.
COLORREF contrast(COLORREF c) {
  const int r = int(c & 0xFF), g = int((c >> 8) & 0xFF), b = int((c >> 16) & 0xFF);
  return r * 30 + g * 59 + b * 11 <= 12800 ? 0xFFFFFF : 0x000000;
}

}  // namespace

CPennonryCtrl::CPennonryCtrl(QWidget* parent) : QWidget(parent), grid_(GetSysColor(COLOR_GRAYTEXT)) {
  // Without tracking, Qt sends moves only while a button is down, and the hand cursor could not
  // follow a plain hover.
  setMouseTracking(true);
}

HRESULT CPennonryCtrl::redrawn(int line) {
  // update() only queues the paint, so the drawing asked for here has not yet run when the check
  // is made.
  update();
  return drawing_.checkPending(*this, VEYRA_SOURCE_FILE, line);
}

HRESULT CPennonryCtrl::get_Width(unsigned long* out) { return putOrPointer(out, s_.W); }
HRESULT CPennonryCtrl::get_Height(unsigned long* out) { return putOrPointer(out, s_.H); }
HRESULT CPennonryCtrl::get_PictureWidth(unsigned long* out) { return putOrPointer(out, s_.PW); }
HRESULT CPennonryCtrl::get_PictureHeight(unsigned long* out) { return putOrPointer(out, s_.PH); }
HRESULT CPennonryCtrl::get_LeftWidth(unsigned long* out) { return putOrPointer(out, s_.L); }
HRESULT CPennonryCtrl::get_UpperHeight(unsigned long* out) { return putOrPointer(out, s_.U); }
HRESULT CPennonryCtrl::get_RigthWidth(unsigned long* out) { return putOrPointer(out, s_.Rm); }
HRESULT CPennonryCtrl::get_LowerHeight(unsigned long* out) { return putOrPointer(out, s_.Lo); }

// Centres the picture again, dropping the earlier margins, and fires no event. An odd unit goes to
// the right: 101 with a picture of 10 gives 45 and 46. The comparison comes first because the
// unsigned difference would wrap.
HRESULT CPennonryCtrl::put_Width(unsigned long v) {
  s_.W = v;
  if (v < s_.PW) {
    s_.L = s_.Rm = 0;
  } else {
    s_.L = (v - s_.PW) / 2;
    s_.Rm = v - s_.L - s_.PW;
  }
  return redrawn(__LINE__);
}

HRESULT CPennonryCtrl::put_Height(unsigned long v) {
  s_.H = v;
  if (v < s_.PH) {
    s_.U = s_.Lo = 0;
  } else {
    s_.U = (v - s_.PH) / 2;
    s_.Lo = v - s_.U - s_.PH;
  }
  return redrawn(__LINE__);
}

// A picture wider than the sheet is ignored, yet the call succeeds. Otherwise the free width all
// goes to the left: on a sheet of 100, a picture of 30 gets margins 70 and 0.
HRESULT CPennonryCtrl::put_PictureWidth(unsigned long v) {
  if (v > s_.W) return S_OK;
  s_.L = s_.W - v;
  s_.PW = v;
  s_.Rm = 0;
  return redrawn(__LINE__);
}

// As with the width, the free height all goes to one side, here above the picture, and no event is
// fired.
HRESULT CPennonryCtrl::put_PictureHeight(unsigned long v) {
  if (v > s_.H) return S_OK;
  s_.U = s_.H - v;
  s_.PH = v;
  s_.Lo = 0;
  return redrawn(__LINE__);
}

// While the picture is the larger the free width is no number (it would wrap): nothing changes.
HRESULT CPennonryCtrl::put_LeftWidth(unsigned long v) {
  // The first test must precede the subtraction. With a sheet of 100 and a picture of 10, v may be
  // 0 to 90, and 30 leaves 60 on the right.
  if (s_.PW > s_.W || v > s_.W - s_.PW) return S_OK;
  s_.L = v;
  s_.Rm = s_.W - s_.PW - v;
  update();
  horizontal_.fire(long(s_.L), long(s_.Rm));
  return drawing_.checkPending(*this, VEYRA_SOURCE_FILE, __LINE__);
}

HRESULT CPennonryCtrl::put_RigthWidth(unsigned long v) {
  if (s_.PW > s_.W || v > s_.W - s_.PW) return S_OK;
  s_.Rm = v;
  s_.L = s_.W - s_.PW - v;
  update();
  // The event gives left before right whichever of the two was set, and it fires before the
  // drawing check, so a failure there does not hold it back.
  horizontal_.fire(long(s_.L), long(s_.Rm));
  return drawing_.checkPending(*this, VEYRA_SOURCE_FILE, __LINE__);
}

HRESULT CPennonryCtrl::put_UpperHeight(unsigned long v) {
  if (s_.PH > s_.H || v > s_.H - s_.PH) return S_OK;
  s_.U = v;
  s_.Lo = s_.H - s_.PH - v;
  update();
  vertical_.fire(long(s_.U), long(s_.Lo));
  return drawing_.checkPending(*this, VEYRA_SOURCE_FILE, __LINE__);
}

HRESULT CPennonryCtrl::put_LowerHeight(unsigned long v) {
  if (s_.PH > s_.H || v > s_.H - s_.PH) return S_OK;
  s_.Lo = v;
  s_.U = s_.H - s_.PH - v;
  update();
  vertical_.fire(long(s_.U), long(s_.Lo));
  return drawing_.checkPending(*this, VEYRA_SOURCE_FILE, __LINE__);
}

HRESULT CPennonryCtrl::get_BGColor(COLORREF* out) { return putOrPointer(out, background_); }
HRESULT CPennonryCtrl::put_BGColor(COLORREF v) {
  background_ = v;
  // The grid must stay visible on the new colour. While the texture is on, the sheet does not show
  // this colour, but the grid changes all the same.
  grid_ = contrast(v);
  return redrawn(__LINE__);
}
HRESULT CPennonryCtrl::get_Transperency(long* out) { return putOrPointer(out, textured_); }
HRESULT CPennonryCtrl::put_Transperency(long v) {
  if (v) {
    background_ = 0xFFFFFF;
    grid_ = GetSysColor(COLOR_GRAYTEXT);
  } else {
    grid_ = 0xFFFFFF;
  }
  // The caller's value is stored as given; any nonzero value selects the texture.
  textured_ = v;
  return redrawn(__LINE__);
}

void CPennonryCtrl::changeEvent(QEvent* e) {
  if (e->type() == QEvent::EnabledChange) {
    // repaint() draws at once where update() would wait, so the check below can see the result of
    // this very drawing.
    repaint();
    // Qt does not support exceptions leaving an event handler, so the throw happens inside the
    // guard.
    handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] {
      if (!drawing_.succeeded()) {
        drawing_.checkPending(*this, VEYRA_SOURCE_FILE, __LINE__);
        VEYRA_THROW(controls::err::EarlierDrawingFailed);
      }
    });
  }
  QWidget::changeEvent(e);
}

// --- mouse -------------------------------------------------------------------------------

void CPennonryCtrl::mousePressEvent(QMouseEvent* e) {
  if (!isEnabled() || e->button() != Qt::LeftButton) return;
  const QPoint p = e->position().toPoint();
  const BannerGeometry g = geometry();
  if (g.picture.contains(p)) {
    setCursor(Qt::ClosedHandCursor);
    last_ = p;
    // The distances from the pointer to the picture's edges keep the grabbed spot under the
    // pointer. With the left edge at 40 and a press at 50, grabLeft_ is 10.
    grabLeft_ = p.x() - g.picture.left;
    grabRight_ = g.picture.right - p.x();
    grabTop_ = p.y() - g.picture.top;
    grabBottom_ = g.picture.bottom - p.y();
    dragging_ = true;
    return;
  }
  // Set before the cell is looked up, so the release tells both pairs even if the margins stay as
  // they were.
  hChanged_ = vChanged_ = true;
  if (const auto cell = cellAt(g.inner, p)) placeInCell(s_, *cell);
  update();
}

void CPennonryCtrl::mouseMoveEvent(QMouseEvent* e) {
  if (!isEnabled()) return;
  if (window()->isActiveWindow()) setFocus(Qt::MouseFocusReason);
  const QPoint p = e->position().toPoint();
  const BannerGeometry g = geometry();
  if (!dragging_) return setCursor(g.picture.contains(p) ? Qt::OpenHandCursor : Qt::ArrowCursor);
  const Rect& I = g.inner;
  // Outside the inner area the picture holds still and last_ is kept, so the drag resumes when the
  // pointer returns.
  if (p.x() < I.left || p.x() > I.right || p.y() < I.top || p.y() > I.bottom) return;
  setCursor(Qt::ClosedHandCursor);
  drag(p);
}

// A direction without free room (scale 0) keeps its margins.
void CPennonryCtrl::drag(QPoint p) {
  const BannerGeometry g = geometry();
  const Rect& I = g.inner;
  if (p.x() != last_.x() && g.sx > 0) {
    const int a = p.x() - grabLeft_;
    // Inverts the geometry's pixel formula. In a widget 304 wide, a sheet of 100 and a picture of
    // 10 give sx = 2.222; a left edge at 102 gives 100.5 / 2.222 = 45.2, so L is 45.
    const float d = (float(a - kInset) + 0.5f) / g.sx;
    // A negative float must not be converted to unsigned, which is undefined, so it becomes 0. The
    // scale is above 0 only if the sheet exceeds the picture, so the difference cannot wrap.
    s_.L = std::min(d > 0 ? static_cast<unsigned long>(d) : 0ul, s_.W - s_.PW);
    s_.Rm = s_.W - s_.L - s_.PW;
    // An edge pushed past the inner area snaps to a margin of exactly 0, whatever the rounding
    // above gave.
    if (a < I.left) s_.L = 0, s_.Rm = s_.W - s_.PW;
    if (p.x() + grabRight_ > I.right) s_.L = s_.W - s_.PW, s_.Rm = 0;
    hChanged_ = true;
  }
  if (p.y() != last_.y() && g.sy > 0) {
    const int b = p.y() - grabTop_;
    // The half is subtracted here, unlike the horizontal case: at height 304 a top edge at 102
    // gives 99.5 / 2.222 = 44.8, so U is 44 and Lo is 46.
    const float d = (float(b - kInset) - 0.5f) / g.sy;
    s_.U = std::min(d > 0 ? static_cast<unsigned long>(d) : 0ul, s_.H - s_.PH);
    s_.Lo = s_.H - s_.U - s_.PH;
    if (b < I.top) s_.U = 0, s_.Lo = s_.H - s_.PH;
    if (p.y() + grabBottom_ > I.bottom) s_.U = s_.H - s_.PH, s_.Lo = 0;
    vChanged_ = true;
  }
  last_ = p;
  if (s_.PW > s_.W) s_.L = s_.Rm = 0;
  if (s_.PH > s_.H) s_.U = s_.Lo = 0;
  update();
}

void CPennonryCtrl::mouseReleaseEvent(QMouseEvent* e) {
  if (!isEnabled() || e->button() != Qt::LeftButton) return;
  setCursor(Qt::OpenHandCursor);
  dragging_ = false;
  // The flags are cleared before firing, so a handler that leads back here does not tell the same
  // change twice. A press and release on the picture without a move tells nothing.
  if (hChanged_) {
    hChanged_ = false;
    horizontal_.fire(long(s_.L), long(s_.Rm));
  }
  if (vChanged_) {
    vChanged_ = false;
    vertical_.fire(long(s_.U), long(s_.Lo));
  }
}

}  // namespace veyra::controls::pennonry
