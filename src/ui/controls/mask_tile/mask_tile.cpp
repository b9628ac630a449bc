/*
 * Keeps one mask's name, number and small overview picture, and turns mouse input on its tile into
 * events that carry the number. Setters store a value and, where it shows, queue a repaint; the
 * overview bytes and the enabled state are first turned into image_. The summary button toggles
 * open_, and followButton() alone decides from it where the pop-up stands and whether it shows. A
 * press sets held_, which later moves and the leave event depend on, and a timer started by the
 * first move polls for the pointer leaving.
 */
#include "mask_tile.h"

#include <QCursor>
#include <QMouseEvent>
#include <QTimer>
#include <cstring>

#include "framework/handler_catch.h"
#include "framework/out_param.h"
#include "funclib/pixel_maths/colorref.h"
#include "funclib/pixel_maths/fill_copy.h"
#include "sub_mask_popup.h"
#include "ui/controls/frame/control_registry.h"
#include "ui/controls/frame/leave_tracking.h"

namespace veyra::controls::veilstone {

VEYRA_REGISTER_CONTROL(CMaskCtl, CLSID_MaskCtl, "Veilstone.MaskCtl.1", "Veilstone.MaskCtl")

MaskLayout maskLayout(int w, int h) {
  // Rectangles are left, top, right, bottom. For 200 by 40 the button is 170, 11, 188, 29, centred
  // on the height, and nameTop is 20 + 0 - 10 = 10.
  MaskLayout l;
  l.frame = {0, 0, w, h};
  l.overview = {3, 3, 62, h - 4};
  l.name = {67, 0, w - 20, h};
  l.button = {w - 30, h / 2 - 9, w - 12, h / 2 + 9};
  l.nameTop = (l.name.bottom - l.name.top) / 2 + l.name.top - 10;
  return l;
}

CMaskCtl::CMaskCtl(QWidget* parent)
    : QWidget(parent), image_(kMaskOverviewSide, kMaskOverviewSide, QImage::Format_RGB32) {
  setMouseTracking(true);
  // A new QImage has uninitialised pixels, so it is filled before the first paint.
  rebuildImage();
  leaveTimer_ = new QTimer(this);
  leaveTimer_->setObjectName(QStringLiteral("2"));
  leaveTimer_->setInterval(100);
  QObject::connect(leaveTimer_, &QTimer::timeout, this, [this] { pollLeave(); });
}

CMaskCtl::~CMaskCtl() { delete popup_; }

HRESULT CMaskCtl::redrawn(int line) {
  // Only queues the paint, so the result returned here is settled before that paint runs.
  update();
  return drawing_.checkPending(*this, VEYRA_SOURCE_FILE, line);
}

HRESULT CMaskCtl::get_MaskName(QString* out) { return putOrPointer(out, name_); }
HRESULT CMaskCtl::put_MaskName(const QString& name) {
  name_ = name;
  return redrawn(__LINE__);
}
HRESULT CMaskCtl::get_MaskNr(unsigned short* out) { return putOrPointer(out, number_); }
HRESULT CMaskCtl::put_MaskNr(unsigned short nr) {
  number_ = nr;
  return S_OK;
}
HRESULT CMaskCtl::get_Focus(long* out) { return putOrPointer(out, focus_); }
HRESULT CMaskCtl::put_Focus(long on) {
  focus_ = on;
  return redrawn(__LINE__);
}
HRESULT CMaskCtl::get_Summary(long* out) { return putOrPointer(out, summary_); }
HRESULT CMaskCtl::put_Summary(long on) {
  summary_ = on;
  // Hides the pop-up when the summary goes off. open_ is kept, so switching the summary on again
  // brings it back.
  followButton();
  return redrawn(__LINE__);
}
HRESULT CMaskCtl::put_EnableControl(long on) {
  enabled_ = on;
  // The picture's colours depend on enabled_, so a repaint alone would show the old ones.
  rebuildImage();
  return redrawn(__LINE__);
}
HRESULT CMaskCtl::put_EnableFocus(long on) {
  focusEnabled_ = on;
  return S_OK;
}
HRESULT CMaskCtl::LockControl(long lock) {
  locked_ = lock;
  return S_OK;
}

HRESULT CMaskCtl::GetMaskOverview(unsigned char* out) {
  if (!out) return E_POINTER;
  std::memcpy(out, overview_.data(), overview_.size());
  return S_OK;
}

HRESULT CMaskCtl::SetMaskOverview(const unsigned char* bytes) {
  if (!bytes) return E_POINTER;
  // No length is passed: the caller's buffer must hold overview_.size() bytes.
  std::memcpy(overview_.data(), bytes, overview_.size());
  rebuildImage();
  return redrawn(__LINE__);
}

// The overview as the alpha of black on white, or of the button shadow on the button face
// while disabled.
void CMaskCtl::rebuildImage() {
  const TRC ground = enabled_ ? 0xFFFFFFu : RgbFromColorRef(GetSysColor(COLOR_BTNFACE), 0);
  const TRC ink = enabled_ ? 0x000000u : RgbFromColorRef(GetSysColor(COLOR_BTNSHADOW), 0);
  auto* bits = reinterpret_cast<TRC*>(image_.bits());
  const unsigned n = kMaskOverviewSide;
  // The ground goes in first because the blend mixes the ink into what is already there.
  pixel_maths::FillTRCBuffer(bits, n, n, 0, 0, n, n, ground);
  pixel_maths::AlphaBlendL08ToTRC(overview_.data(), n, n, 0, 0, ink, bits, n, n, 0, 0, 255, n, n, true, nullptr);
}

// --- the pop-up ------------------------------------------------------------------------------

// Made at the first show, beside the summary button; shown while the button is down.
void CMaskCtl::showEvent(QShowEvent*) {
  if (!popup_) popup_ = new CSubMaskPopup(this);
  followButton();
}

void CMaskCtl::hideEvent(QHideEvent*) {
  if (popup_) popup_->hide();
}

void CMaskCtl::moveEvent(QMoveEvent*) { followButton(); }

void CMaskCtl::followButton() {
  // Setters and moves can come before the first show, when there is no pop-up yet.
  if (!popup_) return;
  const MaskLayout l = maskLayout(width(), height());
  popup_->placeAt(mapToGlobal(QPoint(l.button.right, l.button.top)));
  popup_->setVisible(summary_ && open_ && isVisible());
}

// --- mouse -------------------------------------------------------------------------------

void CMaskCtl::mousePressEvent(QMouseEvent* e) {
  if (silent()) return;
  VEYRA_HANDLER_TRY
  const long nr = number_;
  // The number is read once, so one press reports the same number throughout even if a handler
  // changes it. A right click does not set held_.
  if (e->button() == Qt::RightButton) return rButtonClicked_.fire(nr);
  if (e->button() != Qt::LeftButton) return;
  lButtonClicked_.fire(nr);
  held_ = true;
  const MaskLayout l = maskLayout(width(), height());
  const QPoint p = e->position().toPoint();
  if (summary_ && l.button.contains(p)) {
    open_ = !open_;
    // Paints at once, so the button looks pressed before the pop-up appears; the return keeps this
    // click from taking the focus.
    repaint();
    followButton();
    return;
  }
  if (focusEnabled_ && l.frame.contains(p)) {
    focus_ = 1;
    update();
    focusChanged_.fire(1, nr);
  }
  VEYRA_HANDLER_CATCH
}

void CMaskCtl::mouseReleaseEvent(QMouseEvent* e) {
  if (silent() || e->button() != Qt::LeftButton) return;
  held_ = false;
  lButtonUp_.fire(number_);
}

// Qt's default would pass the second press to mousePressEvent; overriding it keeps a double click
// from toggling the button twice. With two rows present, the one added is "SubMask 3".
void CMaskCtl::mouseDoubleClickEvent(QMouseEvent* e) {
  if (silent() || e->button() != Qt::LeftButton) return;
  VEYRA_HANDLER_TRY
  if (summary_ && popup_) popup_->appendRow(QStringLiteral("SubMask %1").arg(popup_->rowCount() + 1), 1);
  if (!maskLayout(width(), height()).button.contains(e->position().toPoint())) lButtonDoubleClicked_.fire(number_);
  VEYRA_HANDLER_CATCH
}

void CMaskCtl::mouseMoveEvent(QMouseEvent* e) {
  if (silent()) return;
  if (window()->isActiveWindow()) setFocus(Qt::MouseFocusReason);
  const QPoint p = e->position().toPoint();
  if (last_ != QPoint(-1, -1) && p == last_) return;
  last_ = p;
  // The first move after entering only starts the leave poll and fires nothing.
  if (!tracked_) {
    tracked_ = true;
    leaveTimer_->start();
    return;
  }
  if (held_) mouseMove_.fire(number_);
}

void CMaskCtl::pollLeave() {
  if (!LeaveTracking::outside(*this, QCursor::pos())) return;
  leaveTimer_->stop();
  if (held_ && focus_) mouseLeave_.fire(number_);
  // Back to the no-position mark, so the next entry counts as a move even at the same point.
  last_ = QPoint(-1, -1);
  held_ = false;
  tracked_ = false;
}

}  // namespace veyra::controls::veilstone
