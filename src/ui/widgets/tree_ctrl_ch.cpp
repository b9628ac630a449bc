/*
 * Gives tree items data of their own, shows its display name as a tooltip and lets the user drag
 * its text to the process's trash, which can have the item removed. A left-button move far enough
 * from the press leads from mouseMoveEvent to startDrag, which keeps the text in dragText_ and
 * registers the tree with the trash while the drag runs. OnRemoveItem finds the item again by that
 * text, not by a pointer. registered_ tells the destructor whether a registration is still open.
 */
#include "ui/widgets/tree_ctrl_ch.h"

#include <QApplication>
#include <QDrag>
#include <QHelpEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPointer>
#include <QToolTip>
#include <cstring>

#include "framework/interfaces/trash.h"
#include "framework/out_param.h"
#include "platform/com_ptr.h"
#include "services/service_registry/service_registry.h"
#include "ui/widgets/shown_boundary_p.h"

namespace veyra::widgets {
namespace {

// Marks the items that are DataItem. The static_casts below rely on it, so no other item class in
// the tree may use this number.
constexpr int kDataItemType = QTreeWidgetItem::UserType + 49;

class DataItem : public QTreeWidgetItem {
 public:
  DataItem(const QString& text, std::unique_ptr<TreeItemData> data)
      : QTreeWidgetItem(QStringList{text}, kDataItemType), data(std::move(data)) {}
  std::unique_ptr<TreeItemData> data;
};

// Frees the data but keeps the item, for which itemData then returns null.
void deleteData(QTreeWidgetItem* item) {
  if (item && item->type() == kDataItemType) static_cast<DataItem*>(item)->data.reset();
}

ComPtr<ITrash> processTrash() {
  ComPtr<ITrash> trash;
  DllGetTrash(trash.ReleaseAndGetAddressOf());
  return trash;
}

}  // namespace

// The payload is the record's memory image, sizeof r bytes however long the text, so a change to
// TextItemRecord changes what drop targets read.
QByteArray textItemPayload(const QString& text) {
  drag::TextItemRecord r;
  drag::writeText(r.text, text);
  return QByteArray(reinterpret_cast<const char*>(&r), sizeof r);
}

CTreeCtrlCh::CTreeCtrlCh(QWidget* parent) : C2DTreeCtrl(parent) {}

CTreeCtrlCh::~CTreeCtrlCh() {
  // A drag left by an exception or a window closed during it: the trash must not call us.
  if (registered_)
    if (ComPtr<ITrash> trash = processTrash()) trash->UnRegisterSrcInterface(static_cast<ITrashCB*>(this));
}

// The tree or the parent item owns the new item, and the item owns its data; the returned pointer
// is borrowed.
QTreeWidgetItem* CTreeCtrlCh::addItem(QTreeWidgetItem* parent, const QString& text,
                                      std::unique_ptr<TreeItemData> data) {
  auto* item = new DataItem(text, std::move(data));
  if (parent)
    parent->addChild(item);
  else
    addTopLevelItem(item);
  return item;
}

TreeItemData* CTreeCtrlCh::itemData(const QTreeWidgetItem* item) {
  return item && item->type() == kDataItemType ? static_cast<const DataItem*>(item)->data.get() : nullptr;
}

void CTreeCtrlCh::CleanItemData() {
  for (int i = 0; i < topLevelItemCount(); ++i) {
    deleteData(topLevelItem(i));
    DeleteBranchData(topLevelItem(i));
  }
}

// Frees the data below the item but not the item's own, which is why CleanItemData calls
// deleteData for each top-level item as well.
void CTreeCtrlCh::DeleteBranchData(QTreeWidgetItem* item) {
  if (!item) return;
  for (int i = 0; i < item->childCount(); ++i) {
    DeleteBranchData(item->child(i));
    deleteData(item->child(i));
  }
}

HRESULT CTreeCtrlCh::QueryInterface(REFIID riid, void** ppv) {
  if (!ppv) return E_POINTER;
  *ppv = interfaceMatches<ITrashCB>(riid) ? static_cast<ITrashCB*>(this) : nullptr;
  return *ppv ? S_OK : E_NOINTERFACE;
}

HRESULT CTreeCtrlCh::OnQueryRemoveItem(int* allowed) { return putOrPointer(allowed, 1); }

// The first top-level item, or else the first child (one level), whose data has the dragged text.
QTreeWidgetItem* CTreeCtrlCh::removable() const {
  const auto matches = [this](const QTreeWidgetItem* item) {
    const TreeItemData* data = itemData(item);
    return data && data->text() == dragText_;
  };
  // Each top-level item is followed by its children before the next one, so among equal texts a
  // child of the first item wins over the second top-level item. Grandchildren are not searched.
  for (int i = 0; i < topLevelItemCount(); ++i) {
    QTreeWidgetItem* item = topLevelItem(i);
    if (matches(item)) return item;
    for (int k = 0; k < item->childCount(); ++k)
      if (matches(item->child(k))) return item->child(k);
  }
  return nullptr;
}

HRESULT CTreeCtrlCh::OnRemoveItem() {
  try {
    QTreeWidgetItem* item = removable();
    // No match still answers S_OK, and onRemoved_ is not called.
    if (!item) return S_OK;
    DeleteBranchData(item);
    delete item;
    if (parentWidget() && onRemoved_) onRemoved_();
    return S_OK;
  } catch (...) {
    throw CVeyraException(veyra::caughtExceptionRecord(VEYRA_SOURCE_FILE, __LINE__));
  }
}

void CTreeCtrlCh::mousePressEvent(QMouseEvent* e) {
  pressPoint_ = e->position().toPoint();
  pressed_ = true;
  C2DTreeCtrl::mousePressEvent(e);
}

void CTreeCtrlCh::mouseMoveEvent(QMouseEvent* e) {
  QPoint at = e->position().toPoint();
  const bool fromPress = pressed_;
  // The item under the press point counts, not the one the pointer has reached since. pressed_ is
  // cleared here and set again below while the distance is too short; once a drag starts it stays
  // false, so another needs a new press.
  if (pressed_) {
    pressed_ = false;
    at = pressPoint_;
  }
  const QTreeWidgetItem* item = itemAt(at);
  // What travels is the item's data text (a file's full path), which the trash looks for.
  const bool dragging = (e->buttons() & Qt::LeftButton) && fromPress && item && itemData(item) &&
                        !itemData(item)->text().isEmpty() &&
                        (e->position().toPoint() - pressPoint_).manhattanLength() >= QApplication::startDragDistance();
  if (!dragging) {
    if (fromPress && (e->buttons() & Qt::LeftButton)) pressed_ = true;  // not far enough yet
    C2DTreeCtrl::mouseMoveEvent(e);
    return;
  }
  // A copy, because OnRemoveItem can delete the item while the drag is still running.
  const QString text = itemData(item)->text();
  handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] { startDrag(text); });
}

void CTreeCtrlCh::startDrag(const QString& text) {
  ComPtr<ITrash> trash = processTrash();
  if (!trash) VEYRA_THROW(CVeyraException::NullPointer);
  auto* mime = new QMimeData;
  mime->setData(QLatin1String(kTextItemMime), textItemPayload(text));
  auto* drag = new QDrag(this);
  drag->setMimeData(mime);
  // Set before the registration, since removable() compares against it as soon as the trash calls
  // back.
  setDragText(text);
  // Unregistered however the drag ends; a tree deleted during the drag did it itself.
  struct Registration {
    QPointer<CTreeCtrlCh> tree;
    ComPtr<ITrash> trash;
    ~Registration() {
      if (!tree) return;
      trash->UnRegisterSrcInterface(static_cast<ITrashCB*>(tree.data()));
      tree->registered_ = false;
      tree->dragText_.clear();
    }
  };
  trash->RegisterSrcInterface(static_cast<ITrashCB*>(this));
  registered_ = true;
  const Registration registration{this, trash};
  // A trailing separator marks a folder, which is offered for moving only; other texts may be
  // copied or moved.
  const bool folder = text.endsWith(u'\\') || text.endsWith(u'/');
  drag->exec(folder ? Qt::MoveAction : Qt::CopyAction | Qt::MoveAction, Qt::MoveAction);
}

bool CTreeCtrlCh::viewportEvent(QEvent* e) {
  if (e->type() == QEvent::ToolTip) {
    auto* help = static_cast<QHelpEvent*>(e);
    const TreeItemData* data = itemData(itemAt(help->pos()));
    if (data && isEnabled())
      QToolTip::showText(help->globalPos(), data->displayName(), viewport());
    else
      QToolTip::hideText();
    // Answered here in both cases, so the base class never shows a tooltip of its own.
    return true;
  }
  return C2DTreeCtrl::viewportEvent(e);
}

}  // namespace veyra::widgets
