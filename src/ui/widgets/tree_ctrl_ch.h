#pragma once
// The two-level tree whose items carry data objects: each item's display name is its
// tooltip, its data's text can be dragged to other controls ("application/x-veyra-textitem") and to
// the trash, which then has the tree remove the first item of that text (never one three
// levels deep) and tell the dialog.
//
//   tree->addItem(nullptr, name, std::make_unique<MyEntry>(...));
//   tree->setItemRemovedHandler([this] { reloadEntries(); });
#include <QByteArray>
#include <functional>
#include <memory>

#include "framework/drag_formats.h"
#include "framework/interfaces/trash_cb.h"
#include "ui/widgets/two_level_tree.h"

namespace veyra::widgets {

// What the caller keeps in an item.
class TreeItemData {
 public:
  virtual ~TreeItemData() = default;
  virtual QString displayName() const = 0;
  virtual QString text() const = 0;
};

// The "CF_VEYRATEXTITEM" record (drag::TextItemRecord) of a dragged entry: kind 6, no list
// or design, the text in 260 units (259 at most, never cut inside a surrogate pair).
inline constexpr const char* kTextItemMime = "application/x-veyra-textitem";
inline constexpr int kTextItemSize = int(sizeof(drag::TextItemRecord));
QByteArray textItemPayload(const QString& text);

class CTreeCtrlCh : public C2DTreeCtrl, public ITrashCB {
 public:
  explicit CTreeCtrlCh(QWidget* parent = nullptr);
  ~CTreeCtrlCh() override;

  // A new item under parent (top level for null) that owns data.
  QTreeWidgetItem* addItem(QTreeWidgetItem* parent, const QString& text, std::unique_ptr<TreeItemData> data);
  // The item's data; null for none.
  static TreeItemData* itemData(const QTreeWidgetItem* item);
  // Deletes the data of every item (the items stay).
  void CleanItemData();
  // Deletes the data of every item below item, not its own.
  void DeleteBranchData(QTreeWidgetItem* item);
  void setItemRemovedHandler(std::function<void()> h) { onRemoved_ = std::move(h); }
  // The text being dragged; empty between drags.
  QString dragText() const { return dragText_; }

  HRESULT QueryInterface(REFIID riid, void** ppv) override;
  ULONG AddRef() override { return 2; }
  ULONG Release() override { return 2; }
  HRESULT OnRemoveItem() override;
  HRESULT OnQueryRemoveItem(int* allowed) override;

 protected:
  // The text of the item being dragged, which a drop on the trash removes.
  void setDragText(const QString& text) { dragText_ = text; }
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  bool viewportEvent(QEvent* e) override;

 private:
  void startDrag(const QString& text);
  QTreeWidgetItem* removable() const;

  QString dragText_;
  QPoint pressPoint_;
  bool pressed_ = false;
  bool registered_ = false;
  std::function<void()> onRemoved_;
};

}  // namespace veyra::widgets
