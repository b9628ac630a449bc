// The package page's drags and drops: the trash hears of a row's drag, a drag over the list is
// accepted or refused by what it carries and where it comes from, and a drop duplicates (33),
// copies from another design (57), reorders (17), exchanges two colours (41) or recolours a
// screen (7).
//
// Object fields of the records are observer ids: the same list is the page's own list's id;
// another page's list and design are reached through the page whose row started the drag
// (it tells its host when the drag begins and ends), never through the record.
#include <QMimeData>
#include <QPointer>
#include <algorithm>
#include <cstring>

#include "color_info_dialog.h"
#include "design_reads_p.h"
#include "framework/drag_formats.h"
#include "framework/interfaces/base_color.h"
#include "framework/interfaces/observer.h"
#include "framework/interfaces/raw_data.h"
#include "framework/interfaces/rollshelf_items.h"
#include "framework/interfaces/screen_info.h"
#include "framework/interfaces/trash.h"
#include "framework/interfaces/trash_cb.h"
#include "framework/interfaces/veyra_app_class.h"
#include "funclib/design_utils/model_queries.h"
#include "package_dialog.h"
#include "package_page_p.h"
#include "platform/com_object.h"
#include "plugins/colorinfo/color_info_modifier.h"
#include "services/service_registry/process_values.h"
#include "services/service_registry/service_registry.h"
#include "ui/controls/item_lists/list_ctrl.h"

namespace veyra::colorinfo {

namespace {

// Carries a row's drag from its start to its drop. OnItemDragStart notes the page in a static
// pointer and registers a client with the trash, OnItemDragOver answers the list on each move,
// OnItemDrop records the job, and OnItemDragEnd undoes what the start set up. The drop tests its
// record again and does not rely on the answer given during the drag. For a drag from another
// page, the list and design ids in the record must match the noted page before its design is used.
constexpr int kLockedOnDrag = 34, kOtherSizeQuestion = 47, kYesNo = 4, kNo = 7;

// The page's answer to the trash; a page gone answers nothing removable.
class PageTrashClient final : public ComObject<PageTrashClient, ITrashCB> {
 public:
  explicit PageTrashClient(CPackageDialog* page) : page_(page) {}
  // Reports success even when the page is gone, since there is nothing left to delete.
  HRESULT OnRemoveItem() override {
    if (page_) page_->DeleteDraggedItems();
    return S_OK;
  }
  HRESULT OnQueryRemoveItem(int* allowed) override {
    if (!allowed) return E_POINTER;
    *allowed = page_ && page_->CanDeleteDraggedItems() ? 1 : 0;
    return S_OK;
  }

 private:
  // QPointer turns null when the page is destroyed, so the client may outlive it; both methods
  // test it first.
  QPointer<CPackageDialog> page_;
};

// The page whose row is being dragged, between its drag's start and end.
QPointer<CPackageDialog>& dragSource() {
  // One pointer shared by all pages. It too turns null if the source page is destroyed during the
  // drag.
  static QPointer<CPackageDialog> page;
  return page;
}

bool in(int kind, std::initializer_list<int> kinds) {
  return std::find(kinds.begin(), kinds.end(), kind) != kinds.end();
}

// The defaulted comparison is exact on all four doubles, so the smallest difference counts as
// another size.
struct RawSize {
  double resX = 0, resY = 0, width = 0, height = 0;
  friend bool operator==(const RawSize&, const RawSize&) = default;
};

RawSize rawSizeOf(IPattern* design) {
  ComPtr<IRawData> raw;
  VEYRA_CHECK(design->GetRawData(raw.ReleaseAndGetAddressOf()), design);
  VEYRA_REQUIRE_IN(raw.Get());
  RawSize s;
  VEYRA_CHECK(raw->GetResX(&s.resX), raw.Get());
  VEYRA_CHECK(raw->GetResY(&s.resY), raw.Get());
  VEYRA_CHECK(raw->GetWidthmm(&s.width), raw.Get());
  VEYRA_CHECK(raw->GetHeightmm(&s.height), raw.Get());
  return s;
}

}  // namespace

// With Alt held and the colorway locked, the method leaves before the page becomes the drag source
// and before the trash is told. Otherwise the context moves to the dragged row, so that the trash
// acts on it.
void CPackageDialog::OnItemDragStart(unsigned int itemId, int kind) {
  if ((page::modifiers(true) & Qt::AltModifier) &&
      page::locked(reads::currentColorwayOf(reads::colorInfoOf(design_.Get()).Get()).Get()))
    return page::warning(kLockedOnDrag);
  if (kind == drag::ItemKind_Screen || kind == drag::ItemKind_ScreenColor) {
    // Item ids count from 1 and list indexes from 0; id 0 means no item and gives -1.
    const int screen = itemId >= 1 ? screenOfListItem(itemId - 1) : -1;
    if (screen >= 0) contextKind_ = 0, contextScreen_ = static_cast<short>(screen);
  } else if (kind == drag::ItemKind_Picture) {
    contextKind_ = 2, contextScreen_ = 0;
  }
  dragSource() = this;
  ComPtr<ITrash> trash;
  DllGetTrash(trash.ReleaseAndGetAddressOf());
  if (!trash) VEYRA_THROW(CVeyraException::NullPointer);
  // Made once and kept for later drags, so the object unregistered at the end is the one
  // registered here.
  if (!trashClient_) trashClient_ = makeComObject<PageTrashClient>(this);
  VEYRA_CHECK(trash->RegisterSrcInterface(trashClient_.Get()), trash.Get());
}

void CPackageDialog::OnItemDragEnd() {
  // Cleared only by the page that is noted, so one page's end cannot wipe out another page's drag.
  if (dragSource() == this) dragSource() = nullptr;
  ComPtr<ITrash> trash;
  DllGetTrash(trash.ReleaseAndGetAddressOf());
  if (!trash || !trashClient_) VEYRA_THROW(CVeyraException::NullPointer);
  VEYRA_CHECK(trash->UnRegisterSrcInterface(trashClient_.Get()), trash.Get());
}

// Takes an index from 0, so callers pass the item id less 1. A missing row, or one that is neither
// a screen nor a screen colour, such as the picture, gives -1.
int CPackageDialog::screenOfListItem(unsigned int index) const {
  ComPtr<IScrollContainerItem> row;
  if (FAILED(list_->GetItem(index, row.ReleaseAndGetAddressOf())) || !row) return -1;
  ComPtr<IScreenItem> screen;
  ComPtr<IScreenColorItem> colour;
  short nr = -1;
  if (SUCCEEDED(queryInterface(row.Get(), screen.ReleaseAndGetAddressOf())) && screen)
    screen->GetScreenNr(&nr);
  else if (SUCCEEDED(queryInterface(row.Get(), colour.ReleaseAndGetAddressOf())) && colour)
    colour->GetScreenNr(&nr);
  return nr;
}

// ---- the drag over the list: every applicable test overwrites the answer, the last decides;
// a plain-mesh screen colour answers at once.
void CPackageDialog::OnItemDragOver(const QMimeData* data, _ListDropNotify* request) {
  if (!request || !data) return;
  // Lists are told apart by the address of this interface, and the object ids are made from it
  // too. Keep the cast, because another base of the same object may have another address.
  auto* ownList = static_cast<ICustomHarrowgateCtrl*>(list_);
  // Item and list both get the answer. Copy-only is passed on only together with an acceptance.
  const auto answer = [&](bool accept, bool onlyCopy) {
    if (request->item) request->item->SetDropable(accept, accept && onlyCopy);
    if (request->list) request->list->SetDropable(accept, accept && onlyCopy);
  };
  if (dialogMode_ != 0 || request->list != ownList) return answer(false, false);
  const int kind = request->kind;
  const bool alt = page::modifiers(true) & Qt::AltModifier;
  const std::uint64_t ownId = drag::objectId(ownList);
  const QObject* source = dragSource();
  bool accept = false, onlyCopy = false;
  // For rows of this list. Only package 0 accepts; background and plain-mesh rows then pass, as
  // does any drop kind but kListDropKind. For that kind the screen must have no CMYK property.
  const auto ruleA = [&](const drag::ScreenColorRecord& r) {
    if (package_ != 0) return false;
    if (r.background || r.plainMesh || kind != kListDropKind) return true;
    ComPtr<IScreenInfo> screens;
    VEYRA_CHECK(design_->GetScreenInfo(screens.ReleaseAndGetAddressOf()), design_.Get());
    _ECMYKProperty cmyk = CMYKProperty_None;
    VEYRA_CHECK(screens->GetCMYKProperty(static_cast<unsigned short>(r.screenNumber), &cmyk), screens.Get());
    return cmyk == CMYKProperty_None;
  };
  // For rows of another page. The record's ids must match the noted page, and its design must be
  // found open under its name. Both sides must then show package 0, the kind must not be 2 or 3,
  // and the screen must not be virtual.
  const auto ruleB = [&](const drag::ScreenColorRecord& r) {
    CPackageDialog* from = dragSource();
    if (!from || !from->design_ || !drag::isObject(static_cast<ICustomHarrowgateCtrl*>(from->list_), r.list) ||
        !drag::isObject(from->design_.Get(), r.design))
      return false;
    QString name;
    VEYRA_CHECK(from->design_->GetName(&name), from->design_.Get());
    ComPtr<IPattern> open;
    if (CVeyraAppItf* app = DllGetVeyraAppItf()) app->FindDocumentPattern(name, open.ReleaseAndGetAddressOf());
    if (!open) return false;
    return package_ == 0 && reads::currentPackage(open.Get()) == 0 && kind != 2 && kind != 3 &&
           !IsScreenVirtual(open.Get(), 0, static_cast<unsigned short>(r.screenNumber));
  };
  // Runs one format against the drop kinds it applies to. A different kind or a missing record
  // leaves the earlier answer as it is. onlyCopy is set for a foreign list and is not reset by
  // later tests.
  const auto screenTest = [&](const char* format, std::initializer_list<int> kinds, auto same, auto other) {
    if (!in(kind, kinds)) return;
    std::optional<drag::ScreenColorRecord> r;
    // A full screen record is tried first and cut down to its leading fields; the shorter colour
    // record is the fallback.
    if (const auto full = drag::readDragRecord<drag::ScreenItemRecord>(data, source, format))
      r = drag::leadOf(*full);
    else
      r = drag::readDragRecord<drag::ScreenColorRecord>(data, source, format);
    if (!r) return;
    if (r->list == ownId) {
      same(*r);
    } else {
      onlyCopy = true;
      other(*r);
    }
    list_->SetVisibleDropFocus(1);
  };
  // These rows of the own list are accepted only with Alt, the key that makes the drop an exchange
  // of colours.
  const auto altOnly = [&](const drag::ScreenColorRecord&) { accept = alt; };
  const auto refused = [&](const drag::ScreenColorRecord&) { accept = false; };
  const auto sameA = [&](const drag::ScreenColorRecord& r) { accept = ruleA(r); };
  screenTest(drag::kScreenItem, {1, 2, 3, 10, 11, 12, 17}, sameA, [&](const auto& r) { accept = ruleB(r); });
  screenTest(drag::kBgScreenItem, {2}, altOnly, refused);
  screenTest(drag::kBgScreenItem, {1, 3, 17}, altOnly, refused);
  screenTest(
      drag::kPlainMeshScreenItem, {1, 3}, [&](const auto&) { accept = true; }, refused);
  // The first format present is enough. The source is not looked at, so a colour is accepted from
  // anywhere.
  const auto colourTest = [&](std::initializer_list<const char*> formats) {
    if (!in(kind, {1, 2, 3})) return;
    for (const char* f : formats)
      if (data->hasFormat(drag::mimeType(f))) {
        accept = true;
        list_->SetVisibleDropFocus(0);
        return;
      }
  };
  colourTest({drag::kSingleColor});
  colourTest({drag::kColorBookItem, drag::kColorSetItem});
  screenTest(drag::kScreenColorItem, {1, 2, 3, 10, 11, 12, 17}, sameA,
             [&](const auto&) { accept = package_ == 0 && kind != 11 && kind != 12; });
  screenTest(drag::kBgScreenColorItem, {11}, altOnly, refused);
  screenTest(drag::kBgScreenColorItem, {10, 12, 17}, altOnly, refused);
  if (in(kind, {10, 12}))
    if (const auto r = drag::readDragRecord<drag::ScreenColorRecord>(data, source, drag::kPlainMeshScreenColorItem)) {
      // Returns at once, so the answers of the tests above no longer count: the own list accepts,
      // another list refuses.
      if (r->list != ownId) return answer(false, false);
      list_->SetVisibleDropFocus(1);
      return answer(true, onlyCopy);
    }
  answer(accept, onlyCopy);
}

// ---- the drop

void CPackageDialog::OnItemDrop(const void* payload, const _ListDropNotify* drop) {
  if (!payload || !drop || dialogMode_ != 0) return;
  if (colorwayLockedWarned()) return;
  std::int32_t type = 0;
  // The record's kind is its first four bytes. They are copied out, because the payload pointer
  // gives no promise of alignment.
  std::memcpy(&type, payload, sizeof type);
  const auto* bytes = static_cast<const unsigned char*>(payload);
  switch (type) {
    case drag::ItemKind_Screen:
    case drag::ItemKind_BgScreen:
    case drag::ItemKind_PlainMeshScreen: return dropScreen(bytes, false, drop);
    case drag::ItemKind_ScreenColor:
    case drag::ItemKind_BgScreenColor:
    case drag::ItemKind_PlainMeshScreenColor: return dropScreen(bytes, true, drop);
    case drag::ItemKind_SingleColor: {
      drag::SingleColorRecord r;
      std::memcpy(&r, payload, sizeof r);
      const float xyz[3] = {r.x, r.y, r.z};
      return dropColour(xyz, drop);
    }
    case drag::ItemKind_ColorEntry: {
      drag::ColorEntryRecord r;
      std::memcpy(&r, payload, sizeof r);
      const float xyz[3] = {r.x, r.y, r.z};
      return dropColour(xyz, drop);
    }
    default: return;
  }
}

// Screen and screen-colour records share their leading fields.
void CPackageDialog::dropScreen(const unsigned char* payload, bool colourRows, const _ListDropNotify* drop) {
  drag::ScreenColorRecord r;
  std::memcpy(&r, payload, sizeof r);
  auto* ownList = static_cast<ICustomHarrowgateCtrl*>(list_);
  const bool sameList = drag::isObject(ownList, r.list);
  const unsigned short dragged = static_cast<unsigned short>(r.screenNumber);
  // Alt turns the drop into an exchange before list and action are looked at. The target row may
  // be of either kind; both colours are read from the current colorway before the job is recorded.
  if (page::modifiers(true) & Qt::AltModifier) {
    // Both colours of the current colorway, of this design only.
    if ((!colourRows && sameList && drop->itemId == r.itemId) || !drag::isObject(design_.Get(), r.design)) return;
    if (drop->itemId < 1) return;
    const int target = screenOfListItem(drop->itemId - 1);
    if (target < 0) return;
    const unsigned short current = reads::currentColorway(reads::colorInfoOf(design_.Get()).Get());
    const auto t = static_cast<unsigned short>(target);
    return RecordColorExchange(current, dragged, GetScreenColor(current, dragged), current, t,
                               GetScreenColor(current, t));
  }
  if (drop->list != ownList || !drop->action) return;
  const int kind = drop->kind;
  const bool copy = *drop->action == Qt::CopyAction, move = *drop->action == Qt::MoveAction;
  // The drop kinds that count as a place between rows depend on what is dragged. The kind in
  // copyOnly takes a copy but no move.
  const bool ordinaryTarget = colourRows ? in(kind, {10, 12, 17}) : in(kind, {1, 3, 17});
  const bool copyOnly = colourRows ? kind == 1 : kind == 10;
  if (!(ordinaryTarget || copyOnly) || !(copy || move)) return;
  if (move) {
    // A move from another list, or onto a copy-only place, ends here without a job.
    if (ordinaryTarget && sameList) moveInSequence(r.itemId, drop->itemId, drop->upperHalf != 0);
    return;
  }
  // Ids count from 1 and the picture takes the first row, so d turns an id into a screen number.
  // With a picture, item 4 is screen 2: its upper half gives position 4 - 2 = 2, its lower half 3.
  const int d = hasPicture_ ? 2 : 1;
  const auto position = static_cast<short>(int(drop->itemId) - d + (drop->upperHalf ? 0 : 1));
  if (sameList) {
    if (isVirtual(dragged)) return;
    command_.recordJob([&](CColorInfoJobRecorder& rec) { rec.RecordJob33(package_, dragged, position); });
    return runJob();
  }
  // The source page may have gone, or the record may belong to something else. Its design is used
  // only after both ids match.
  CPackageDialog* from = dragSource();
  if (!from || !from->design_ || !drag::isObject(static_cast<ICustomHarrowgateCtrl*>(from->list_), r.list) ||
      !drag::isObject(from->design_.Get(), r.design))
    return;
  copyFromElsewhere(from->design_.Get(), static_cast<unsigned short>(r.packageNumber), dragged, position);
}

// Another size or resolution asks first; the source design is held for the run on every path.
void CPackageDialog::copyFromElsewhere(IPattern* source, unsigned short package, unsigned short screen,
                                       short position) {
  // The question comes up only when the sizes differ, and only the answer no stops the copy.
  if (!(rawSizeOf(source) == rawSizeOf(design_.Get())) && page::question(kOtherSizeQuestion, kYesNo) == kNo) return;
  ComPtr<IObserving> observing;
  VEYRA_CHECK(queryInterface(source, observing.ReleaseAndGetAddressOf()), source);
  unsigned char record[8] = {1, 0, 0, 0};
  const std::int32_t command = -2;
  std::memcpy(record + 4, &command, sizeof command);
  VEYRA_CHECK(observing->InformObservers(ObserverEvent_PatternLockChanged, record, 8), observing.Get());
  // The source is held before the job is recorded and run, since job 57 reads from it; heldImport_
  // notes that a hold exists.
  CColorInfoModifier::HoldImportSource(source);
  heldImport_ = true;
  command_.recordJob([&](CColorInfoJobRecorder& r) { r.RecordJob57(source, package, screen, position); });
  runJob();
}

// S and T are list numbers (from 1); the screen stays where it is for a drop on itself, on the
// upper half of the next item or on the lower half of the previous one.
void CPackageDialog::moveInSequence(unsigned int s, unsigned int t, bool upper) {
  if (s == t || (t == s + 1 && upper) || (s == t + 1 && !upper)) return;
  const int d = hasPicture_ ? 2 : 1;
  // Taking the screen out first moves the later ones up by one, hence the last term. With a
  // picture, item 2 dropped on the lower half of item 5 gives 5 - 2 + 1 - 1 = 3; item 5 on the
  // upper half of item 2 gives 0.
  const int to = int(t) - d + (upper ? 0 : 1) - (s < t ? 1 : 0);
  // Catches the picture row, which has no screen number: with a picture, item 1 gives 1 - 2 = -1.
  if (int(s) - d < 0 || to < 0) return;
  command_.recordJob([&](CColorInfoJobRecorder& r) {
    r.RecordJob17(static_cast<unsigned short>(int(s) - d), static_cast<unsigned short>(to));
  });
  runJob();
}

// A colour dropped on a screen row (a plain drag: a copy changes nothing).
void CPackageDialog::dropColour(const float xyz[3], const _ListDropNotify* drop) {
  auto* ownList = static_cast<ICustomHarrowgateCtrl*>(list_);
  // Kind 3 has to come from this page's list; kinds 1 and 2 are not tied to it here.
  if (!in(drop->kind, {1, 2, 3}) || (drop->kind == 3 && drop->list != ownList) || drop->itemId < 1) return;
  if (!drop->action || *drop->action != Qt::MoveAction) return;
  const int target = screenOfListItem(drop->itemId - 1);
  if (target < 0) return;
  ComPtr<IScrollContainerItem> row;
  list_->GetItem(drop->itemId - 1, row.ReleaseAndGetAddressOf());
  // Only a screen row fills the key. For a screen colour row it keeps its initial values, and the
  // new colour takes property, name and book from those.
  _ItemColorKey key;
  ComPtr<IScreenItem> item;
  if (row && SUCCEEDED(queryInterface(row.Get(), item.ReleaseAndGetAddressOf())) && item) item->GetColorKey(&key);
  const auto s = static_cast<unsigned short>(target);
  const unsigned short colorway = reads::currentColorway(reads::colorInfoOf(design_.Get()).Get());
  const ComPtr<IBaseColor> colour =
      newColour(colorway, s, ScreenColour{{xyz[0], xyz[1], xyz[2]}, key.property, key.bstrName, key.bstrBook});
  // Recorded without asking for the host's undo mode, unlike a colour changed in its row.
  command_.recordJob([&](CColorInfoJobRecorder& r) { r.RecordJob7(package_, s, colour.Get(), 0, colorway); });
  runJob();
}

}  // namespace veyra::colorinfo
