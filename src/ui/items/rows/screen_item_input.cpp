// The screen row's layout, the events of its display and toggles, its mouse and its drags.
#include <QDragEnterEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>

#include "framework/handler_catch.h"
#include "framework/interfaces/colorway.h"
#include "framework/interfaces/screen_info.h"
#include "funclib/design_utils/display_colours.h"
#include "item_parts.h"
#include "screen_item.h"
#include "ui/controls/screen_display/tintwell_ctl.h"
#include "ui/controls/toggle_button/toggle_ctrl.h"

namespace veyra::items {

using controls::flipmore::CFlipmoreCtrl;

// Prefers the number the display holds and falls back on the row's own while there is no display.
short CScreenItem::displayScreen() const {
  short s = screen_;
  if (display_) display_->get_ScreenNr(&s);
  return s;
}

// ---- the display's and the toggles' events

void CScreenItem::connectDisplay() {
  auto* d = display_;
  // Sends only what tells() lets through: a locked row is silent, and events marked busy are also
  // held back in add-display mode. Focus changes, passed with false, still go out in that mode,
  // while mark changes do not. The handlers capture this helper by value, since it ends with
  // connectDisplay while they live on.
  auto to = [this](int message, bool busy, auto w, auto l) {
    if (tells(busy)) sendToNotify(message, std::uintptr_t(w), std::intptr_t(l));
  };
  d->focusChanged().connect([to](long on, short s) { to(screen_msg::FocusChanged, false, on, s); });
  d->markAreaChanged().connect([to](short s) { to(screen_msg::MarkAreaChanged, true, s, 0); });
  d->markChanged().connect([to](long on, short s) { to(screen_msg::MarkChanged, true, on, s); });
  d->protectAreaChanged().connect([to](short s) { to(screen_msg::ProtectAreaChanged, true, s, 0); });
  d->protectChanged().connect([to](long on, short s) { to(screen_msg::ProtectChanged, true, on, s); });
  d->compressionChanged().connect([to](long on, short s) { to(screen_msg::CompressionChanged, true, on, s); });
  d->lButtonDoubleClicked().connect([to](unsigned long c, short s) { to(screen_msg::DoubleClick, true, c, s); });
  d->rButtonClicked().connect([to](long c, short s) { to(screen_msg::RightButton, false, c, s); });
  d->updateEditShade().connect([to](long shade, short s) { to(screen_msg::UpdateEditShade, true, shade, s); });
  d->overlayProtectionChanged().connect([to](long on, short s) { to(screen_msg::Event21, true, on, s); });
  d->editShadeChanged().connect([this](long shade, short s, long key) {
    if (!tells(true)) return;
    // Three values do not fit the two message arguments, so a record on the stack carries them;
    // its address is valid only while the message is being handled.
    EditShadeRecord r{s, std::int32_t(shade), std::int32_t(key)};
    sendToNotify(screen_msg::EditShade, reinterpret_cast<std::uintptr_t>(&r), 0);
  });
  d->markColorChanged().connect([this](long colour, long state, short s) {
    if (!tells(false)) return;
    MarkColourRecord r{std::int32_t(colour), std::int32_t(state)};
    sendToNotify(screen_msg::MarkColour, reinterpret_cast<std::uintptr_t>(&r), s);
  });
  d->shortkeyConvertToHalftone().connect([this](short s) {
    if (variant() == ScreenVariant::Ordinary) sendToNotify(screen_msg::HalftoneKey, std::uintptr_t(s), 0);
  });
  d->shortkeyScreenRemove().connect([this](short s) {
    // The background's row cannot be removed by key, so nothing is sent for it.
    if (background_) return;
    // Names the row by kind, list and id, because the screen number alone does not tell which row
    // was meant.
    DeleteRequest r{itemKind(), list(), itemId()};
    sendToNotify(screen_msg::DeleteKey, std::uintptr_t(s), reinterpret_cast<std::intptr_t>(&r));
  });
  d->mouseLeave().connect([this](short) {
    if (!locked()) sendToNotify(item_msg::MouseMove, 0, 0);
  });
  // A press on the bar arms the row's drag, the first move with the button held starts it.
  watchHostedMouse(d);
  d->lButtonClicked().connect([this](unsigned long, short) { pressFromHostedControl(); });
  d->lButtonUp().connect([this](long, short) { releaseItem(); });
  d->firstMouseMove().connect([this](short) {
    if (!(background_ && plainMesh_)) moveFromHostedControl();
  });
}

void CScreenItem::connectToggles() {
  auto toggle = [this](CFlipmoreCtrl* t, int press, int changed, int press3) {
    if (!t) return;
    t->mouseButtonDown().connect([this, t, press, press3](short code) {
      // Codes other than 1 and 3 send nothing; these two choose between the press and the press3
      // message.
      if (!tells(true) || (code != 1 && code != 3)) return;
      sendToNotify(code == 1 ? press : press3, std::uintptr_t(toggleState(t)), std::intptr_t(displayScreen()));
    });
    t->stateChanged().connect([this, t, changed](long state) {
      // Recorded before the test below, so the state is kept even when a locked row sends nothing.
      if (t == main_) mainState_ = state;
      if (tells(true)) sendToNotify(changed, std::uintptr_t(state), std::intptr_t(displayScreen()));
    });
  };
  // The edit toggle is made once with the row; a main toggle may come later (SetMainToggleState).
  if (edit_ && !edit_->property("connected").toBool()) {
    toggle(edit_, screen_msg::EditPress, screen_msg::EditChanged, screen_msg::EditPress3);
    // The property prevents a second connection when SetMainToggleState calls this again; with
    // two, each press would send its message twice.
    edit_->setProperty("connected", true);
  }
  if (main_ && !main_->property("connected").toBool()) {
    toggle(main_, screen_msg::MainPress, screen_msg::MainChanged, screen_msg::MainPress3);
    main_->setProperty("connected", true);
  }
}

// ---- layout, painting and the mouse

void CScreenItem::layOut() {
  const int h = height(), w = width();
  // Centres a strip of 20 pixels: a height of 30 gives top 5 and bottom 25. An odd height gains
  // one pixel, 31 giving 5 and 26.
  const int top = h / 2 - 10, bottom = h - h / 2 + 10;
  // The stored rectangles are empty where the variant has no such toggle, and GetEditToggleRect
  // and GetMainToggleRect report them that way.
  editRect_ = variant() == ScreenVariant::Ordinary ? QRect(2, top, 20, bottom - top) : QRect();
  mainRect_ = variant() == ScreenVariant::PlainMesh && !background_ ? QRect() : QRect(24, top, 20, bottom - top);
  // A QRect made from two points includes both. A row of 200 by 30 gives x 44 to 197 and y 2 to
  // 27, which leaves two pixels free at the right and at the bottom.
  controlRect_ = QRect(QPoint(44, 2), QPoint(w - 3, h - 3));
  if (edit_) edit_->setGeometry(QRect(2, top, 20, bottom - top));
  if (main_) main_->setGeometry(QRect(24, top, 20, bottom - top));
  if (display_) display_->setGeometry(controlRect_);
  laidOut_ = true;
}

void CScreenItem::paintEvent(QPaintEvent*) {
  handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] {
    // Layout waits until it is needed, so several moves before a paint cost one pass.
    if (!laidOut_) layOut();
    QPainter p(this);
    paintItemBackground(p);
    paintItemFrame(p);
    paintDropFocus(p);
  });
}

void CScreenItem::mousePressEvent(QMouseEvent* e) {
  if (!enabled() || locked()) return;
  if (e->button() == Qt::RightButton) {
    // Rows other than ordinary ones have no edit toggle and send 0. The right button ends here and
    // does not reach CItem.
    const long state = variant() == ScreenVariant::Ordinary ? toggleState(edit_) : 0;
    sendToNotify(screen_msg::RightButton, std::uintptr_t(state), std::intptr_t(displayScreen()));
    return;
  }
  CItem::mousePressEvent(e);
}

void CScreenItem::mouseDoubleClickEvent(QMouseEvent* e) {
  if (enabled() && !locked()) CItem::mouseDoubleClickEvent(e);
}

void CScreenItem::mouseReleaseEvent(QMouseEvent* e) {
  if (enabled() && !locked()) CItem::mouseReleaseEvent(e);
}

void CScreenItem::mouseMoveEvent(QMouseEvent* e) {
  // controlRect_ is tested below and would be out of date after a move of the row.
  if (!laidOut_) layOut();
  if (focusOnMove_) setFocus(Qt::MouseFocusReason);
  // Moves over the toggle columns, left of x 44, are not passed on to CItem; the hover tracking
  // after it runs for locked and disabled rows too.
  if (enabled() && !locked() && controlRect_.contains(e->position().toPoint())) CItem::mouseMoveEvent(e);
  trackHover();
}

HRESULT CScreenItem::GetEditToggleRect(QRect* out) {
  if (!out) return E_POINTER;
  // The rectangle must match the present size before it is mapped to global coordinates.
  if (!laidOut_) layOut();
  *out = variant() == ScreenVariant::Ordinary ? QRect(mapToGlobal(editRect_.topLeft()), editRect_.size()) : QRect();
  return S_OK;
}

HRESULT CScreenItem::GetMainToggleRect(QRect* out) {
  if (!out) return E_POINTER;
  if (!laidOut_) layOut();
  *out = mainRect_.isEmpty() ? QRect() : QRect(mapToGlobal(mainRect_.topLeft()), mainRect_.size());
  return S_OK;
}

// ---- the drag: the screen with the display's selected shade and its colour

void CScreenItem::onSetDataObject(QMimeData* data) {
  drag::ScreenItemRecord r;
  r.kind = itemKind();
  r.list = drag::objectId(list());
  r.itemId = itemId();
  r.modelNumber = model_;
  r.packageNumber = package_;
  r.design = drag::objectId(pattern());
  r.screenNumber = screen_;
  r.background = background_;
  r.plainMesh = plainMesh_;
  // A separate variable, because the display writes an unsigned long, whose width depends on the
  // platform, while the record stores 32 bits.
  unsigned long colour = 0;
  if (display_) {
    display_->get_ShadeNr(&r.shadeNumber);
    display_->get_NrOfShades(&r.shadeCount);
    display_->get_ShadeColor(&colour);
  }
  r.shadeColour = static_cast<std::uint32_t>(colour);
  // Stays at zero when the row has no design to convert the colour with.
  float xyz[3] = {};
  if (IPattern* design = pattern()) {
    const auto screen = static_cast<unsigned short>(screen_);
    // True only for a count of exactly one, so a row without a display takes its answer from the
    // record's default count.
    const bool single = r.shadeCount == 1;
    if (plainMesh_) {
      // The blotch's colour is the colorway's, not the screen's.
      const ColorwayOf c = colorwayOf(design, true, 0);
      float colour[3] = {};
      VEYRA_CHECK(c.colours->GetXYZColor(screen, &colour[0], &colour[1], &colour[2]), c.colours.Get());
      GetDragXYZFromXYZColor(design, colour, r.shadeNumber, r.shadeCount, single, xyz);
    } else {
      GetDragXYZFromShadeNr(design, screen, r.shadeNumber, single, xyz);
    }
  }
  r.x = xyz[0], r.y = xyz[1], r.z = xyz[2];
  // The format is chosen in the same order as the item kind in onInitItem, background first.
  drag::writeDragRecord(data,
                        background_  ? drag::kBgScreenItem
                        : plainMesh_ ? drag::kPlainMeshScreenItem
                                     : drag::kScreenItem,
                        r);
}

// ---- the drop

namespace {

// The screen record offered: the background's, the plain mesh's or the ordinary one.
std::optional<drag::ScreenItemRecord> screenOf(const QMimeData* data, const QObject* source) {
  // The first format that can be read wins, so data offering several is taken as a background
  // screen before the others.
  for (const char* format : {drag::kBgScreenItem, drag::kPlainMeshScreenItem, drag::kScreenItem})
    if (auto r = drag::readDragRecord<drag::ScreenItemRecord>(data, source, format)) return r;
  return std::nullopt;
}

// A colour-book item wraps the entry that a colour-set item holds directly. Unwrapping it here
// lets both take the same path in takesDrop and onDropData.
std::optional<drag::ColorEntryRecord> colourEntryOf(const QMimeData* data, const QObject* source) {
  if (const auto book = drag::readDragRecord<drag::ColorBookItemRecord>(data, source, drag::kColorBookItem))
    return book->entry;
  return drag::readDragRecord<drag::ColorEntryRecord>(data, source, drag::kColorSetItem);
}

}  // namespace

bool CScreenItem::takesDrop(const QMimeData* data, const QObject* source) {
  if (!enabled() || !droppable() || !pattern()) return false;
  // Read afresh because the colorway may have been locked since the last load. The member is
  // updated on the way, so this query also affects how the main toggle is enabled later.
  colorwayLocked_ = colorwayLocked(colorwayOf(pattern(), true, 0).header.Get());
  if (colorwayLocked_) return false;
  // A screen record decides alone: if it is refused, the other formats in the same data are not
  // tried.
  if (const auto r = screenOf(data, source)) {
    const bool cmyk =
        variant() == ScreenVariant::Ordinary && isCmykScreen(pattern(), static_cast<unsigned short>(screen_));
    return takesScreenRecord(variant(), cmyk, onlyCopy(), drag::leadOf(*r), source, drag::ItemKind_Screen,
                             drag::ItemKind_PlainMeshScreen);
  }
  // Colours of another screen suit only copy-only rows of an ordinary screen.
  if (drag::readDragRecord<drag::ScreenColorRecord>(data, source, drag::kScreenColorItem))
    return onlyCopy() && variant() == ScreenVariant::Ordinary;
  return drag::readDragRecord<drag::SingleColorRecord>(data, source, drag::kSingleColor) || colourEntryOf(data, source);
}

void CScreenItem::dragEnterEvent(QDragEnterEvent* e) {
  CItem::dragEnterEvent(e);
  // Set first, so an exception inside the guard leaves the drag refused.
  refused_ = true;
  handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] { refused_ = !takesDrop(e->mimeData(), e->source()); });
}

void CScreenItem::dragMoveEvent(QDragMoveEvent* e) {
  // Relies on the answer from drag enter, which spares reading the records again at each move.
  if (refused_) return e->ignore();
  CItem::dragMoveEvent(e);
  // A link is offered as a move, and onDropData makes the same change when the data arrives.
  if (e->isAccepted() && e->dropAction() == Qt::LinkAction) e->setDropAction(Qt::MoveAction);
}

void CScreenItem::dropEvent(QDropEvent* e) {
  if (refused_) return e->ignore();
  CItem::dropEvent(e);
}

void CScreenItem::onDropData(const QMimeData* data, const QObject* source, Qt::DropAction* effect) {
  // Asked again at the drop, since the design, the colorway or the lock may have changed after the
  // drag entered. takesDrop does not look at locked(), hence the separate test.
  if (locked() || !takesDrop(data, source)) {
    *effect = Qt::IgnoreAction;
    return;
  }
  // Must come before the forwarding below, which passes the effect on.
  if (*effect == Qt::LinkAction) *effect = Qt::MoveAction;
  const auto clearKey = [this] { key_.bstrBook.clear(), key_.property = 0; };
  if (onlyCopy() && variant() == ScreenVariant::Ordinary)
    if (const auto r = drag::readDragRecord<drag::ScreenColorRecord>(data, source, drag::kScreenColorItem)) {
      clearKey();
      forwardDrop(&*r, effect);
    }
  if (const auto r = screenOf(data, source)) {
    clearKey();
    // A row dropped on itself is forwarded only as a copy; moving it onto its own place would
    // change nothing.
    if (!isOwnRecord(drag::leadOf(*r), list(), itemId()) || *effect == Qt::CopyAction) forwardDrop(&*r, effect);
  }
  if (const auto r = drag::readDragRecord<drag::SingleColorRecord>(data, source, drag::kSingleColor)) {
    clearKey();
    forwardDrop(&*r, effect);
  }
  if (const auto entry = colourEntryOf(data, source)) {
    // Stored before forwarding, so a receiver that calls GetColorKey while handling the drop
    // already gets the new colour's name, book and properties.
    key_ = {drag::readText(entry->colourName), drag::readText(entry->bookName), entry->properties};
    forwardDrop(&*entry, effect);
  }
}

}  // namespace veyra::items
