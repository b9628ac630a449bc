#pragma once
// In-place label editing of tree items that the tree starts itself (its edit triggers stay
// off): TreeCtrlStartLabelEdit switches the editing on for one item and starts it; the label
// editor hands the entered text to the tree's own end-of-edit rules instead of writing it into
// the item, so that a refused name never shows.
#include <QString>
#include <QStyledItemDelegate>
#include <functional>

class QTreeWidget;
class QTreeWidgetItem;

namespace veyra::widgets {

// Makes item's label editable and opens its editor (scrolled into view); the selection stays.
void TreeCtrlStartLabelEdit(QTreeWidget* tree, QTreeWidgetItem* item);
// Switches the item's label editing off again.
void TreeCtrlEndLabelEdit(QTreeWidgetItem* item);

// The label editor: at most maxLength characters (0: no limit); an accepted text goes to take.
class LabelEditDelegate final : public QStyledItemDelegate {
 public:
  LabelEditDelegate(QObject* parent, int maxLength, std::function<void(const QString&)> take);
  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

 private:
  int maxLength_;
  std::function<void(const QString&)> take_;
};

}  // namespace veyra::widgets
