// The screen display's drag and drop in the special layout: a shade of its screen or one of
// its three arrays dragged out, arrays dropped on its strips, and the process-wide
// protect-mark clipboard behind the clipboard row.
#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>

#include "framework/interfaces/pattern.h"
#include "framework/interfaces/protect_mark_clipboard.h"
#include "framework/interfaces/screen_info.h"
#include "framework/interfaces/simulation.h"
#include "funclib/colour_conversion/colour_space.h"
#include "funclib/design_utils/display_colours.h"
#include "platform/memory.h"
#include "services/service_registry/service_registry.h"
#include "tintwell_ctl.h"

namespace veyra::controls::tintwell {

namespace {

// These numbers travel in the drag record's which field. dropFrom tests for the first two and
// takes any other value as the clipboard array.
enum ArrayKind : std::int32_t { Kind_Protect = 0, Kind_Mark = 1, Kind_Clipboard = 2 };

}  // namespace

// ---- the drag

bool CTintwellCtl::specialScreenRecord(drag::SpecialScreenRecord* r) const {
  // The colour lookup below needs at least one shade, and the XYZ call needs the design.
  if (!design_ || n_ < 1) return false;
  r->screenNumber = screen_;
  r->shadeCount = static_cast<std::uint16_t>(n_);
  // Shades count from 1 in the record: hover_ 0 is sent as 1.
  r->shadeNumber = static_cast<std::uint16_t>(hover_ + 1);
  // Held to the last entry, as hover_ may date from a longer shade list: hover_ 5 with n_ 3 reads
  // colours_[2].
  r->shadeColour = colours_[std::size_t(hover_ < n_ ? hover_ : n_ - 1)];
  float xyz[3] = {};
  GetDragXYZFromShadeNr(design_.Get(), static_cast<unsigned short>(screen_), static_cast<unsigned short>(hover_ + 1),
                        single(), xyz);
  r->x = xyz[0], r->y = xyz[1], r->z = xyz[2];
  return true;
}

// Called from move while the press flags are still set, since they decide which records go in.
// exec returns only when the drag has ended, so the caller clears the flags afterwards.
void CTintwellCtl::startDrag() {
  auto* data = new QMimeData;
  drag::SpecialScreenRecord screen;
  if (barPress_ && specialScreenRecord(&screen)) drag::writeDragRecord(data, drag::kSpecialScreen, screen);
  if (protectStrip_ || markStrip_ || clipStrip_) {
    drag::BooleanArrayRecord r;
    r.count = n_;
    // The record holds no entries, just the id by which the target finds this display and reads
    // the array at drop time.
    r.source = observerId();
    r.which = protectStrip_ ? Kind_Protect : markStrip_ ? Kind_Mark : Kind_Clipboard;
    drag::writeDragRecord(data, drag::kBooleanArray, r);
  }
  // setMimeData hands data over to the drag, and Qt deletes the drag object itself, so nothing is
  // freed here.
  auto* d = new QDrag(this);
  d->setMimeData(data);
  d->exec(Qt::CopyAction | Qt::MoveAction, Qt::CopyAction);
}

// ---- the drop

bool CTintwellCtl::dropAllowed(const QMimeData* data, const QObject* source, QPoint at) const {
  if (!special_) return false;
  bool allowed = false;
  if (drag::hasDragFormat(data, source, drag::kSpecialScreen))
    allowed = layout_.markColour.contains(at) || layout_.bar.contains(at);
  // Assigns instead of adding to the first answer: data with both formats is judged by the three
  // strips alone.
  if (drag::hasDragFormat(data, source, drag::kBooleanArray))
    allowed = layout_.dropStrip(layout_.protectRow).contains(at) || layout_.dropStrip(layout_.markRow).contains(at) ||
              layout_.dropStrip(layout_.clipboardRow).contains(at);
  return allowed;
}

void CTintwellCtl::dropFrom(const QMimeData* data, const QObject* source, QPoint at) {
  handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] {
    // Comes before every return, since the drag may have started on this same display, whose press
    // flags are then still set.
    barPress_ = dragProtect_ = dragMark_ = clipRowPress_ = protectStrip_ = markStrip_ = clipStrip_ = false;
    if (!special_) return;
    // A drag that carries only a shade record ends here and changes nothing.
    const auto r = drag::readDragRecord<drag::BooleanArrayRecord>(data, source, drag::kBooleanArray);
    if (!r) return;
    ComPtr<ICostumTintwellCtl> from;
    if (FAILED(drag::dragObject(source, r->source, from))) return;
    // The source's entries, as many as this display has shades; 0 past the source's count.
    auto* display = static_cast<CTintwellCtl*>(from.Get());
    const std::vector<char>& entries = r->which == Kind_Protect ? display->protect_
                                       : r->which == Kind_Mark  ? display->mark_
                                                                : display->clip_;
    // A separate copy, because source and target may be the same display. With n_ 4 and a source
    // of 1, 1, 0 the result is 1, 1, 0, 0.
    std::vector<char> taken(std::size_t(std::max<short>(n_, 0)), 0);
    // The record's count was taken when the drag began, so the source array's present size limits
    // the copy too.
    const std::size_t copied = std::min({taken.size(), entries.size(), std::size_t(std::max<short>(r->count, 0))});
    std::copy_n(entries.begin(), copied, taken.begin());
    auto into = [&](std::vector<char>& area, bool& on, bool& all, ControlEvent<long, short>& changed,
                    ControlEvent<short>& areaChanged) {
      // An area that was already on raises only areaChanged; one that was off raises changed
      // first.
      const bool was = on;
      on = true;
      area = taken;
      // std::all_of is true for an empty range, so without the first test a display with no shades
      // would count as fully set.
      all = !area.empty() && std::all_of(area.begin(), area.end(), [](char c) { return c != 0; });
      syncChildren();
      update();
      recordPending(__LINE__);
      if (!was) changed.fire(1, screen_);
      areaChanged.fire(screen_);
    };
    if (layout_.dropStrip(layout_.protectRow).contains(at)) {
      into(protect_, protectOn_, protectAll_, protectChanged_, protectAreaChanged_);
    } else if (layout_.dropStrip(layout_.markRow).contains(at)) {
      into(mark_, markOn_, markAll_, markChanged_, markAreaChanged_);
    } else if (layout_.dropStrip(layout_.clipboardRow).contains(at)) {
      // The local copy is set first and stays valid even if the shared clipboard can't be reached.
      clip_ = taken;
      clipHasContent_ = true;
      ComPtr<IProtectMarkClipboard> clipboard;
      DllGetProtectMarkClipboard(clipboard.ReleaseAndGetAddressOf());
      ComPtr<IProtectMarkArray> array;
      if (clipboard && SUCCEEDED(queryInterface(clipboard.Get(), &array)) && array) {
        // Our own notice would reload what we hold already.
        VEYRA_CHECK(array->SetArray(static_cast<unsigned short>(clip_.size()), clip_.data()), array.Get());
        reloadClip_ = false;
      }
      update();
      recordPending(__LINE__);
    }
  });
}

// Looks at no position: Qt sends no move events after a refused enter, and it is the moves that
// test the strips. A null source, a drag from another process, is refused.
void CTintwellCtl::dragEnterEvent(QDragEnterEvent* e) {
  if (special_ && e->source())
    e->accept();
  else
    e->ignore();
}

void CTintwellCtl::dragMoveEvent(QDragMoveEvent* e) {
  if (dropAllowed(e->mimeData(), e->source(), e->position().toPoint())) {
    e->setDropAction(Qt::CopyAction);
    e->accept();
  } else {
    e->ignore();
  }
}

void CTintwellCtl::dropEvent(QDropEvent* e) {
  dropFrom(e->mimeData(), e->source(), e->position().toPoint());
  // Forces a copy, so the source is not told of a move although startDrag offers one.
  e->setDropAction(Qt::CopyAction);
  e->accept();
}

// ---- the protect-mark clipboard

void CTintwellCtl::reloadClipboard() {
  // Cleared before the work, so a failed read is not tried again until something sets the flag
  // anew.
  reloadClip_ = false;
  ComPtr<IProtectMarkClipboard> clipboard;
  DllGetProtectMarkClipboard(clipboard.ReleaseAndGetAddressOf());
  ComPtr<IProtectMarkArray> array;
  if (!clipboard || FAILED(queryInterface(clipboard.Get(), &array)) || !array) return;
  short count = 0;
  char* entries = nullptr;
  VEYRA_CHECK(array->GetArray(&count, &entries), array.Get());
  // An empty clipboard only drops the flag; clip_ keeps its old entries.
  if (!entries || count == 0) {
    clipHasContent_ = false;
  } else {
    clip_.assign(std::size_t(std::max<short>(n_, 0)), 0);
    // Entries count only for an equal number of shades: 16 entries on a display of 10 leave clip_
    // as ten zeros and the flag false.
    clipHasContent_ = count == n_;
    if (clipHasContent_) std::copy_n(entries, clip_.size(), clip_.begin());
  }
  // The array call hands over its buffer, which is released here; null is allowed.
  CoTaskMemFree(entries);
}

}  // namespace veyra::controls::tintwell
