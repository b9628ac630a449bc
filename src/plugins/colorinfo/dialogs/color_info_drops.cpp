// The window's drags and drops: a colorway or mask row dragged, or a package tab, makes the
// window the trash's source until the drag ends; a drop on the list moves a colorway (job 42) or
// a mask (job 18), or imports a colorway of another window's design (job 43). Nothing changes
// the design here: each gesture records a job the host runs.
//
// Object fields of the records are observer ids: this window's list and design are compared by
// id, another window's are reached through the window whose row started the drag (it heard of
// the drag's start and end), never through the record.
#include <QMimeData>
#include <QPointer>
#include <cstring>

#include "color_info_dialog.h"
#include "design_reads_p.h"
#include "framework/drag_formats.h"
#include "framework/handler_catch.h"
#include "framework/interfaces/mask_ctl.h"
#include "framework/interfaces/rollshelf_items.h"
#include "framework/interfaces/trash.h"
#include "framework/interfaces/trash_cb.h"
#include "platform/com_object.h"
#include "plugins/colorinfo/color_info_modifier.h"
#include "services/service_registry/service_registry.h"
#include "ui/controls/item_lists/list_ctrl.h"

namespace veyra::colorinfo {

namespace {

// The window's answer to the trash; it outlives neither the window's registration nor the
// window itself (a window gone answers nothing removable).
class WindowTrashClient final : public ComObject<WindowTrashClient, ITrashCB> {
 public:
  explicit WindowTrashClient(CColorInfoDialog* window) : window_(window) {}
  HRESULT OnRemoveItem() override {
    if (window_) window_->OnRemoveItem();
    return S_OK;
  }
  HRESULT OnQueryRemoveItem(int* allowed) override {
    if (!allowed) return E_POINTER;
    *allowed = window_ && window_->OnQueryRemoveItem() ? 1 : 0;
    return S_OK;
  }

 private:
  QPointer<CColorInfoDialog> window_;
};

// The window whose row is being dragged, between its drag's start and end.
QPointer<CColorInfoDialog>& dragSource() {
  static QPointer<CColorInfoDialog> window;
  return window;
}

ComPtr<IScrollContainerItem> rowAt(controls::harrowgate::CHarrowgateCtrl* list, unsigned int itemId) {
  ComPtr<IScrollContainerItem> row;
  if (list && itemId >= 1) list->GetItem(itemId - 1, row.ReleaseAndGetAddressOf());
  return row;
}

// The colorway of the row with number itemId (from 1), -1 for none.
int colorwayOfRow(controls::harrowgate::CHarrowgateCtrl* list, unsigned int itemId) {
  const ComPtr<IScrollContainerItem> row = rowAt(list, itemId);
  ComPtr<IColorwayItem> colorway;
  unsigned short nr = 0;
  if (!row || FAILED(queryInterface(row.Get(), colorway.ReleaseAndGetAddressOf())) || !colorway) return -1;
  VEYRA_CHECK(colorway->GetColorwayNr(&nr), colorway.Get());
  return nr;
}

int maskOfRow(controls::harrowgate::CHarrowgateCtrl* list, unsigned int itemId) {
  const ComPtr<IScrollContainerItem> row = rowAt(list, itemId);
  ComPtr<IMaskCtl> mask;
  unsigned short nr = 0;
  if (!row || FAILED(queryInterface(row.Get(), mask.ReleaseAndGetAddressOf())) || !mask) return -1;
  VEYRA_CHECK(mask->get_MaskNr(&nr), mask.Get());
  return nr;
}

ComPtr<ITrash> trashOrThrow() {
  ComPtr<ITrash> trash;
  DllGetTrash(trash.ReleaseAndGetAddressOf());
  if (!trash) VEYRA_THROW(CVeyraException::NullPointer);
  return trash;
}

}  // namespace

void CColorInfoDialog::registerAtTrash(bool on) {
  const ComPtr<ITrash> trash = trashOrThrow();
  if (!trashClient_) trashClient_ = makeComObject<WindowTrashClient>(this);
  if (on)
    VEYRA_CHECK(trash->RegisterSrcInterface(trashClient_.Get()), trash.Get());
  else
    VEYRA_CHECK(trash->UnRegisterSrcInterface(trashClient_.Get()), trash.Get());
}

// 0x52F: a mask row in the engraving view or a colorway row in the colorway view.
void CColorInfoDialog::OnItemDragStart(unsigned int itemId, int kind) {
  if (kind == drag::ItemKind_Mask && maskList_) {
    const int mask = maskOfRow(list_, itemId);
    if (mask < 0) return;
    draggedMask_ = static_cast<short>(mask);
    menuColorway_ = -1;
  } else if (kind == drag::ItemKind_Colorway && !maskList_) {
    const int colorway = colorwayOfRow(list_, itemId);
    if (colorway < 0) return;
    menuColorway_ = static_cast<short>(colorway);
    draggedMask_ = -1;
  } else {
    return;
  }
  dragSource() = this;
  registerAtTrash(true);
  draggedPackage_ = -1;
}

// 0x530: the dragged numbers stay for the trash's late questions.
void CColorInfoDialog::OnItemDragEnd() {
  if (dragSource() == this) dragSource() = nullptr;
  registerAtTrash(false);
}

void CColorInfoDialog::OnPackageDragStart(int position) {
  registerAtTrash(true);
  draggedPackage_ = position >= 0 && position < int(tabTable_.size())
                        ? static_cast<short>(tabTable_[std::size_t(position)])
                        : short(-1);
}

void CColorInfoDialog::OnPackageDragEnd() {
  registerAtTrash(false);
  draggedPackage_ = -1;
}

bool CColorInfoDialog::OnQueryRemoveItem() const {
  if (draggedPackage_ >= 0) return draggedPackage_ != 0;
  if (draggedMask_ >= 0 && maskList_) return true;
  if (menuColorway_ >= 0 && !maskList_) return colorwayCount_ != 1;
  return false;
}

void CColorInfoDialog::OnRemoveItem() {
  handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] {
    if (draggedPackage_ >= 0) {
      if (draggedPackage_ > 0) ConfirmRemovePackage(draggedPackage_);
      return;
    }
    if (draggedMask_ >= 0 && maskList_) return RecordRemoveMask(draggedMask_);
    if (menuColorway_ >= 0 && !maskList_ && colorwayCount_ != 1) removeMenuColorway();
  });
}

// 0x531: colorway rows of this process over this list, unless the window adds colour
// information (mode 1).
void CColorInfoDialog::OnItemDragOver(const QMimeData* data, _ListDropNotify* request) {
  if (!request) return;
  auto* ownList = static_cast<ICustomHarrowgateCtrl*>(list_);
  const bool accept = data && request->list == ownList && data->hasFormat(drag::mimeType(drag::kColorwayItem)) &&
                      (request->kind == drag::ItemKind_Colorway || request->kind == kListDropKind) && dialogMode_ != 1;
  if (request->item) request->item->SetDropable(accept, 0);
  if (request->list) request->list->SetDropable(accept, 0);
}

// 0x67A: the record is a colorway's or a mask's (its first field says which).
void CColorInfoDialog::OnItemDrop(const void* payload, const _ListDropNotify* drop) {
  if (!payload || !drop || !design_) return;
  std::int32_t kind = 0;
  std::memcpy(&kind, payload, sizeof kind);
  const auto* bytes = static_cast<const unsigned char*>(payload);
  auto* ownList = static_cast<ICustomHarrowgateCtrl*>(list_);
  const bool onList = drop->kind == kListDropKind && drop->list == ownList;
  if (kind == drag::ItemKind_Colorway) {
    drag::ColorwayItemRecord r;
    std::memcpy(&r, bytes, sizeof r);
    if (!(drop->kind == drag::ItemKind_Colorway || onList)) return;
    if (drag::isObject(design_.Get(), r.design)) return moveColorway(bytes, drop);
    return importColorway(bytes);
  }
  if (kind == drag::ItemKind_Mask) {
    drag::MaskItemRecord r;
    std::memcpy(&r, bytes, sizeof r);
    if (drag::isObject(design_.Get(), r.design) && (drop->kind == drag::ItemKind_Mask || onList)) moveMask(bytes, drop);
  }
}

// Onto another colorway's row (or after the last): job 42 with both colorway numbers.
void CColorInfoDialog::moveColorway(const unsigned char* payload, const _ListDropNotify* drop) {
  drag::ColorwayItemRecord r;
  std::memcpy(&r, payload, sizeof r);
  if (!drag::isObject(static_cast<ICustomHarrowgateCtrl*>(list_), r.list)) return;
  // After the last row (the list's own area) the last row is the target.
  const int target = colorwayOfRow(list_, drop->itemId);
  const int source = colorwayOfRow(list_, r.itemId);
  if (target < 0 || source < 0 || target == source) return;
  command_.recordJob([&](CColorInfoJobRecorder& rec) { rec.RecordJob42(short(source), short(target)); });
  runJob();
}

// Row numbers S (dragged) and T (target) from 1; a drop on itself, on the upper half of the
// next row or on the lower half of the previous one leaves the order; only a move counts.
void CColorInfoDialog::moveMask(const unsigned char* payload, const _ListDropNotify* drop) {
  drag::MaskItemRecord r;
  std::memcpy(&r, payload, sizeof r);
  const unsigned int s = r.itemId, t = drop->itemId;
  const bool upper = drop->upperHalf != 0;
  if (!drop->list || !drag::isObject(drop->list, r.list) || s == t || s < 1) return;
  if ((t == s + 1 && upper) || (t + 1 == s && !upper)) return;
  if (!drop->action || !(*drop->action & Qt::MoveAction)) return;
  const int to = s < t ? int(t) - (upper ? 2 : 1) : int(t) - (upper ? 1 : 0);
  if (to < 0) return;
  command_.recordJob([&](CColorInfoJobRecorder& rec) {
    rec.RecordJob18(static_cast<unsigned short>(s - 1), static_cast<unsigned short>(to));
  });
  runJob();
}

// A colorway of another window's design: a name this design has already is changed first.
void CColorInfoDialog::importColorway(const unsigned char* payload) {
  drag::ColorwayItemRecord r;
  std::memcpy(&r, payload, sizeof r);
  CColorInfoDialog* from = dragSource();
  if (!from || from == this || !from->design_ || !drag::isObject(from->design_.Get(), r.design) ||
      !drag::isObject(static_cast<ICustomHarrowgateCtrl*>(from->list_), r.list))
    return;
  const int colorway = colorwayOfRow(from->list_, r.itemId);
  if (colorway < 0) return;
  const ComPtr<IPattern> source = from->design_;
  QString name = reads::colorwayName(reads::colorInfoOf(source.Get()).Get(), static_cast<unsigned short>(colorway));
  if (!freeColorwayName(design_.Get(), name)) return;
  // The run finds the source by its path among the held designs (its thread cannot reach the
  // application's); held until the next import or the window's end.
  CColorInfoModifier::HoldImportSource(source.Get());
  heldImport_ = true;
  command_.recordJob(
      [&](CColorInfoJobRecorder& rec) { rec.RecordJob43(source.Get(), name, static_cast<unsigned short>(colorway)); });
  runJob();
}

}  // namespace veyra::colorinfo
