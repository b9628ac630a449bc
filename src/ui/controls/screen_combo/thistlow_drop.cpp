// The screen combo's drag and drop: screens and the picture taken from other lists, the
// selected entry dragged off the face, the trash.
#include <QDrag>
#include <QDragEnterEvent>
#include <QMimeData>

#include "drop_down.h"
#include "error_numbers.h"
#include "framework/catching.h"
#include "framework/interfaces/harrowgate_ctrl.h"
#include "framework/interfaces/pattern.h"
#include "framework/interfaces/screen_info.h"
#include "framework/interfaces/trash.h"
#include "framework/scope_exit.h"
#include "funclib/design_utils/model_queries.h"
#include "services/service_registry/service_registry.h"
#include "thistlow_ctrl.h"

namespace veyra::controls::thistlow {

namespace {

// One holder shared by all combos of the process, made on first use. While it is empty,
// dragFromFace runs a real QDrag; once setDragRunner fills it, the runner is called instead.
CThistlowCtrl::DragRunner& runner() {
  static CThistlowCtrl::DragRunner r;
  return r;
}

// The leading fields of a screen, background screen or colour record (the rows write them
// whole, the combo's face at the leading size).
std::optional<drag::ScreenColorRecord> screenRecord(const QMimeData* data, const QObject* source, const char* format) {
  // The callers use only the design, package, list and screen number of the result, so the
  // record's later fields must not be relied on here.
  return drag::readLeadingRecord<drag::ScreenColorRecord>(data, source, format, sizeof(drag::ScreenItemRecord));
}

// Hands out a reference of its own or throws, so the callers need no null test. In dragFromFace
// the first call comes before any data is made or any event fired.
ComPtr<ITrash> trashOrThrow() {
  ComPtr<ITrash> trash;
  DllGetTrash(trash.ReleaseAndGetAddressOf());
  if (!trash) VEYRA_THROW(err::TrashMissing);
  return trash;
}

}  // namespace

void CThistlowCtrl::setDragRunner(DragRunner r) { runner() = std::move(r); }

// List id 0 stands for no list. The face writes 0 into its own colour record, so a drag from the
// face is not taken for one from the drop-down's list.
bool CThistlowCtrl::fromOwnList(std::uint64_t list) const {
  return list != 0 && dropDown_->list() && drag::isObject(dropDown_->list(), list);
}

// False while the combo has no design. accepts relies on that: it calls this before screenTakes,
// which hands design_ on without a test of its own.
bool CThistlowCtrl::sameDesignAndPackage(std::uint64_t design, std::int32_t package) const {
  return design_ && drag::isObject(design_.Get(), design) && package == std::int32_t(package_);
}

// A screen already in the list is refused first, whatever the flags say. The virtual test counts
// only when the caller asks for it and the combo does not allow virtual screens.
bool CThistlowCtrl::screenTakes(short screen, bool checkVirtual) const {
  if (dropDown_->contains(screen)) return false;
  return !checkVirtual || allowVirtual_ ||
         !IsScreenVirtual(design_.Get(), package_, static_cast<unsigned short>(screen));
}

// Each format offered replaces the verdict of the ones before, in this order.
bool CThistlowCtrl::accepts(const QMimeData* data, const QObject* source) const {
  // Nothing recognised means refused. Because later formats overwrite earlier ones, data with an
  // acceptable screen item and a colour item from the combo's own list ends as refused.
  bool verdict = false;
  if (const auto r = screenRecord(data, source, drag::kScreenItem))
    verdict = sameDesignAndPackage(r->design, r->packageNumber) && screenTakes(r->screenNumber, true);
  if (const auto r = screenRecord(data, source, drag::kBgScreenItem))
    verdict = allowBG_ && sameDesignAndPackage(r->design, r->packageNumber) && screenTakes(r->screenNumber, false);
  // Screen 0 is the background here and needs allowBG_. Any other number only has to be absent
  // from the list; unlike a screen item, it is not tested for being virtual.
  if (const auto r = screenRecord(data, source, drag::kColorItem)) {
    if (!sameDesignAndPackage(r->design, r->packageNumber) || fromOwnList(r->list))
      verdict = false;
    else if (r->screenNumber != 0)
      verdict = !dropDown_->contains(r->screenNumber);
    else
      verdict = allowBG_ && screenTakes(0, true);
  }
  if (type_ != eThistlowType_ScreensAndPicture) return verdict;
  // The list holds one picture at most, so a second is refused. Picture and text records go
  // through the same test, since both stand for the package's picture.
  auto pictureTaken = [&](std::uint64_t design, std::int32_t package, std::uint64_t list) {
    return sameDesignAndPackage(design, package) && !fromOwnList(list) && !dropDown_->hasPicture();
  };
  if (const auto r = drag::readDragRecord<drag::PictureItemRecord>(data, source, drag::kPictureItem))
    verdict = pictureTaken(r->design, r->packageNumber, r->list);
  if (const auto r = drag::readDragRecord<drag::TextItemRecord>(data, source, drag::kTextItem))
    verdict = pictureTaken(r->design, r->packageNumber, r->list);
  return verdict;
}

bool CThistlowCtrl::enterDrag(const QMimeData* data, const QObject* source) {
  // Refused until proven otherwise: if accepts throws, the assignment inside the guard never
  // happens and the drag stays refused for the moves that follow.
  dropRefused_ = true;
  handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] { dropRefused_ = !accepts(data, source); });
  return !dropRefused_;
}

void CThistlowCtrl::dropFrom(const QMimeData* data, const QObject* source) {
  handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] {
    // Design, package and duplicates were judged by accepts when the drag entered; here only
    // entries of the own list are skipped. With several formats present each one is added, and the
    // last one read stays selected.
    for (const char* format : {drag::kScreenItem, drag::kBgScreenItem, drag::kColorItem}) {
      const auto r = screenRecord(data, source, format);
      if (!r || fromOwnList(r->list)) continue;
      selection_ = r->screenNumber;
      dropDown_->addScreen(r->screenNumber);
      update();
    }
    if (type_ != eThistlowType_ScreensAndPicture) return;
    auto takePicture = [&](std::uint64_t list) {
      // Tested again for each format, because data carrying both a picture and a text record would
      // otherwise add the picture twice: the first takePicture makes hasPicture true for the
      // second.
      if (fromOwnList(list) || dropDown_->hasPicture()) return;
      selection_ = -1;
      dropDown_->addPicture();
      update();
    };
    if (const auto r = drag::readDragRecord<drag::PictureItemRecord>(data, source, drag::kPictureItem))
      takePicture(r->list);
    if (const auto r = drag::readDragRecord<drag::TextItemRecord>(data, source, drag::kTextItem)) takePicture(r->list);
  });
}

void CThistlowCtrl::dragEnterEvent(QDragEnterEvent* e) {
  enterDrag(e->mimeData(), e->source());
  e->setDropAction(dropRefused_ ? Qt::IgnoreAction : Qt::CopyAction);
  // Accepted even when refused. Qt passes an ignored enter event on to the parent widget, and this
  // control would then get no moves; the refusal is shown by IgnoreAction and by dragMoveEvent.
  e->accept();
}

void CThistlowCtrl::dragMoveEvent(QDragMoveEvent* e) {
  // The verdict of the enter event is reused, so the data is not read again on each move. Qt
  // delivers no drop after an ignored move.
  if (dropRefused_) {
    e->ignore();
    return;
  }
  e->setDropAction(Qt::CopyAction);
  e->accept();
}

void CThistlowCtrl::dragLeaveEvent(QDragLeaveEvent* e) { e->accept(); }

void CThistlowCtrl::dropEvent(QDropEvent* e) {
  dropFrom(e->mimeData(), e->source());
  e->setDropAction(Qt::CopyAction);
  e->accept();
}

// ---- the drag from the face

QMimeData* CThistlowCtrl::faceData() const {
  auto* data = new QMimeData;
  // Deletes the data if a check below throws; dismissed just before the return, from where the
  // caller owns it.
  ScopeExit forget([&] { delete data; });
  // Selection 3 gives a colour record for screen 3; selection -1, the picture, gives a text record
  // with the package. An empty selection, -2, would also land in the text branch, but
  // mouseMoveEvent starts no drag for it.
  if (selection_ >= 0) {
    drag::ScreenColorRecord r;
    r.kind = drag::ItemKind_Color;
    r.list = 0;
    r.packageNumber = 0;
    r.design = drag::objectId(design_.Get());
    r.screenNumber = selection_;
    if (design_) {
      ComPtr<IScreenInfo> info;
      VEYRA_CHECK(design_->GetScreenInfo(info.ReleaseAndGetAddressOf()), design_.Get());
      // Stays -1 in the record when the design has no screen information.
      short model = -1;
      if (info)
        VEYRA_CHECK(info->GetImageModelPosition(static_cast<unsigned short>(selection_), 0, &model), info.Get());
      r.modelNumber = model;
    }
    drag::writeDragRecord(data, drag::kColorItem, r);
  } else {
    drag::TextItemRecord r;
    r.kind = drag::ItemKind_Text;
    r.packageNumber = package_;
    r.design = drag::objectId(design_.Get());
    drag::writeDragRecord(data, drag::kTextItem, r);
  }
  forget.dismiss();
  return data;
}

void CThistlowCtrl::dragFromFace(bool held) {
  const int kind = selection_ >= 0 ? drag::ItemKind_Color : drag::ItemKind_Text;
  ComPtr<ITrash> trash = trashOrThrow();
  // The control has several COM bases, so the cast fixes one IUnknown. The same pointer has to
  // serve the registration and its withdrawal.
  IUnknown* self = static_cast<ITrashCB*>(this);
  VEYRA_CHECK(trash->RegisterSrcInterface(self), trash.Get());
  bool withdrawn = false;
  // Covers the ways out that skip the normal withdrawal below: an exception, or the control's
  // death during the drag. It uses locals only, never a member.
  ScopeExit withdraw([&] {
    if (!withdrawn) trash->UnRegisterSrcInterface(self);
  });
  QMimeData* data = faceData();
  startDragging_.fire(0, kind);
  // The drag runs a nested event loop in which the host may delete this control, so members may be
  // touched afterwards only if this pointer is still set.
  const QPointer<CThistlowCtrl> alive(this);
  if (!held) {
    delete data;  // the button is up: the drag loop would end at once
  } else if (runner()) {
    ScopeExit forget([&] { delete data; });
    runner()(this, data);
  } else {
    auto* d = new QDrag(this);
    // The QDrag owns the data from here on, which is why this branch has no delete, unlike the
    // other two.
    d->setMimeData(data);
    d->exec(Qt::MoveAction, Qt::MoveAction);
  }
  if (!alive) return;
  // Disarmed only now, so the next move does not start another drag before a new press.
  armed_ = false;
  // Set before the call: if the withdrawal itself fails, the scope exit must not try it a second
  // time.
  withdrawn = true;
  VEYRA_CHECK(trashOrThrow()->UnRegisterSrcInterface(self), nullptr);
  stopDragging_.fire(0, kind);
}

}  // namespace veyra::controls::thistlow
