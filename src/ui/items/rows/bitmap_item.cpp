/*
 * Hosts a bitmap control inside a list row and passes its clicks, focus changes and drags on to
 * the row. onInitItem makes the control, fills it and then connects its signals; until then
 * element_ is null, so the setters and layOut test for it. Signals become messages to the notify
 * window unless the row is locked, while left button and move signals feed the row's own drag
 * handling. Geometry is lazy: MoveItem clears laidOut_, and the next paint or mouse move places
 * the control. The bitmap number is kept in the row as well as in the control, since messages,
 * drag records and GetBitmapNr read it without the control.
 */
#include "bitmap_item.h"

#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <vector>

#include "error_numbers.h"
#include "framework/handler_catch.h"
#include "framework/interfaces/bitmap_ctl.h"
#include "framework/out_param.h"
#include "ui/controls/bitmap_tile/bitmap_tile.h"
#include "ui/controls/frame/control_registry.h"

namespace veyra::items {

using controls::pixtonne::CBitmapCtl;

// The number is cut to 16 bits, so 65537 would be kept as 1. No control exists yet; makeElement
// hands bitmap_ over later.
CBitmapItem::CBitmapItem(int height, QWidget* notify, IPattern* design, int bitmap, unsigned char option)
    : CItem(height, option, notify), bitmap_(static_cast<unsigned short>(bitmap)) {
  setPattern(design);
}

// Has to run here: once the base destructor is reached, virtual calls no longer arrive at this
// class's overrides.
CBitmapItem::~CBitmapItem() { ensureReleased(); }

HRESULT CBitmapItem::QueryInterface(REFIID riid, void** ppv) {
  if (!ppv) return E_POINTER;
  *ppv = nullptr;
  // Before the control exists, its two interfaces fall through to E_NOINTERFACE, with *ppv already
  // null. The row itself keeps no reference count, AddRef and Release both answer 1, so a pointer
  // to IBitmapItem does not keep the row alive.
  if ((riid == iid_of<IBitmapCtl>() || riid == iid_of<ICustomBitmapCtl>()) && element_)
    return element_->QueryInterface(riid, ppv);
  if (riid == iid_of<IBitmapItem>()) return *ppv = static_cast<IBitmapItem*>(this), S_OK;
  return E_NOINTERFACE;
}

void CBitmapItem::onInitItem() {
  handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] {
    // The order matters: the two calls after makeElement use element_ unchecked and rely on it
    // throwing when there is no control. Connecting last also means that signals raised while the
    // control is being filled send nothing to the notify window.
    makeElement();
    element_->put_EnableFocus(1);
    connectElement();
  });
  setItemKind(drag::ItemKind_Bitmap);
}

// The element gets the number, no name yet and a blank square overview of the row's height.
void CBitmapItem::makeElement() {
  IBitmapCtl* ctl = nullptr;
  if (FAILED(controls::createControl(CLSID_BitmapCtl, this, iid_of<IBitmapCtl>(), reinterpret_cast<void**>(&ctl))) ||
      !ctl)
    VEYRA_THROW(err::CheckControlFailed);
  element_ = static_cast<CBitmapCtl*>(ctl);
  element_->setObjectName(QStringLiteral("17007"));
  element_->setAccessibleName(QStringLiteral("Bitmap"));
  element_->show();
  element_->put_BitmapNr(bitmap_);
  element_->put_BitmapName(QString());
  int side = 0;
  GetHeight(&side);
  // The clamp keeps a zero or negative height from reaching the unsigned size below. At 4 bytes a
  // pixel a row 60 high takes 60 x 60 x 4 = 14400 bytes, and the upper bound holds the buffer to
  // 64 MiB.
  side = std::clamp(side, 1, 4096);
  const std::vector<unsigned char> blank(std::size_t(side) * std::size_t(side) * 4, 0xFF);
  VEYRA_CHECK(element_->SetBitmapOverview(blank.data(), side), static_cast<ICustomBitmapCtl*>(element_));
}

void CBitmapItem::connectElement() {
  element_->focusChanged().connect([this](long on, long nr) {
    // Focus changes are told even while addDisplayMode() is set; the two click messages below are
    // held back then, hence tells(true).
    if (tells(false)) sendToNotify(bitmap_msg::FocusChanged, std::uintptr_t(on), nr);
  });
  element_->rButtonClicked().connect([this](long nr) {
    if (tells(true)) sendToNotify(bitmap_msg::RightClick, std::uintptr_t(nr), 0);
  });
  element_->lButtonDoubleClicked().connect([this](long nr) {
    if (tells(true)) sendToNotify(bitmap_msg::DoubleClick, std::uintptr_t(nr), 0);
  });
  // A drag begun on the element drags the row.
  watchHostedMouse(element_);
  element_->lButtonClicked().connect([this](long) { pressFromHostedControl(); });
  element_->lButtonUp().connect([this](long) { releaseItem(); });
  element_->mouseMove().connect([this](long) {
    if (!locked()) moveFromHostedControl();
  });
}

// ---- layout and painting

void CBitmapItem::layOut() {
  // Leaves a border of 2 pixels: a row of 100 x 60 gives the control 96 x 56 at (2, 2).
  elementRect_ = rect().adjusted(2, 2, -2, -2);
  if (element_) element_->setGeometry(elementRect_);
  laidOut_ = true;
}

HRESULT CBitmapItem::MoveItem(int x, int y, int w, int h) {
  const HRESULT hr = CItem::MoveItem(x, y, w, h);
  laidOut_ = false;
  update();
  return hr;
}

void CBitmapItem::paintEvent(QPaintEvent*) {
  handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] {
    QPainter p(this);
    paintItemBackground(p);
    paintItemFrame(p);
    paintDropFocus(p);
    if (!laidOut_) layOut();
  });
}

void CBitmapItem::mouseMoveEvent(QMouseEvent* e) {
  // Must come first, because the hit test below reads elementRect_, which is stale after MoveItem.
  // Moves over the border are not given to CItem.
  if (!laidOut_) layOut();
  if (!enabled() || locked()) return;
  if (window()->isActiveWindow()) QWidget::setFocus(Qt::MouseFocusReason);
  if (elementRect_.contains(e->position().toPoint())) CItem::mouseMoveEvent(e);
}

void CBitmapItem::mousePressEvent(QMouseEvent* e) {
  if (e->button() == Qt::RightButton && !locked()) sendToNotify(bitmap_msg::RightClick, itemId(), 0);
  CItem::mousePressEvent(e);
}

void CBitmapItem::onLockItem() {
  if (element_) element_->LockControl(locked());
}

void CBitmapItem::onReleaseAllComPointer() { setToolTip(QString()); }

// ---- IBitmapItem

HRESULT CBitmapItem::GetPattern(IPattern** out) {
  if (!out) return E_POINTER;
  *out = pattern();
  return S_OK;
}

HRESULT CBitmapItem::SetBitmapNr(unsigned short nr) {
  // Kept even without a control, so a number set early still reaches it through makeElement.
  // SetBitmapName stores nothing in the row.
  bitmap_ = nr;
  if (element_) element_->put_BitmapNr(nr);
  return S_OK;
}

HRESULT CBitmapItem::GetBitmapNr(unsigned short* out) { return putOrPointer(out, bitmap_); }

HRESULT CBitmapItem::SetBitmapName(const QString& name) {
  if (element_) element_->put_BitmapName(name);
  return S_OK;
}

HRESULT CBitmapItem::SetFocus(long focus) {
  if (element_) element_->put_Focus(focus);
  update();
  return S_OK;
}

HRESULT CBitmapItem::SetToolTipText(const QString& text) {
  setToolTip(text);
  return S_OK;
}

HRESULT CBitmapItem::SetName(const QString& name) {
  // Separate from the name shown by the control: this one travels in the drag record.
  name_ = name;
  return S_OK;
}

HRESULT CBitmapItem::GetName(QString* out) { return putOrPointer(out, name_); }

// ---- the record

void CBitmapItem::onSetDataObject(QMimeData* data) {
  drag::BitmapItemRecord r;
  // Identifies the source list, which onDropData compares with its own to tell a foreign row from
  // one of the same list.
  r.list = drag::objectId(list());
  r.itemId = itemId();
  r.design = drag::objectId(pattern());
  r.bitmapNumber = bitmap_;
  drag::writeText(r.name, name_);
  drag::writeDragRecord(data, drag::kBitmapItem, r);
}

// Only a bitmap row of another list goes to the notify window.
void CBitmapItem::onDropData(const QMimeData* data, const QObject* source, Qt::DropAction* effect) {
  if (locked()) {
    *effect = Qt::IgnoreAction;
    return;
  }
  // Changed before forwardDrop, so the notify window is offered a move where a link was proposed.
  if (*effect == Qt::LinkAction) *effect = Qt::MoveAction;
  const auto r = drag::readDragRecord<drag::BitmapItemRecord>(data, source, drag::kBitmapItem);
  if (r && r->list != drag::objectId(list())) forwardDrop(&*r, effect);
}

}  // namespace veyra::items
