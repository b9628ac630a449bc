/*
 * Opens the label editor on a single tree item and passes the typed text to a callback instead of
 * the model. Starting an edit makes the item editable, and that stays so until the matching end
 * call, so whoever starts an edit must also end it.
 */
#include "ui/widgets/tree_label_edit.h"

#include <QLineEdit>
#include <QTreeWidget>
#include <utility>

namespace veyra::widgets {

void TreeCtrlStartLabelEdit(QTreeWidget* tree, QTreeWidgetItem* item) {
  if (!tree || !item) return;
  // Must come before editItem, which opens no editor for an item without this flag.
  item->setFlags(item->flags() | Qt::ItemIsEditable);
  tree->scrollToItem(item);
  tree->editItem(item, 0);
}

void TreeCtrlEndLabelEdit(QTreeWidgetItem* item) {
  if (item) item->setFlags(item->flags() & ~Qt::ItemIsEditable);
}

LabelEditDelegate::LabelEditDelegate(QObject* parent, int maxLength, std::function<void(const QString&)> take)
    : QStyledItemDelegate(parent), maxLength_(maxLength), take_(std::move(take)) {}

QWidget* LabelEditDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                         const QModelIndex& index) const {
  QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
  if (auto* line = qobject_cast<QLineEdit*>(editor); line && maxLength_ > 0) line->setMaxLength(maxLength_);
  return editor;
}

void LabelEditDelegate::setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex&) const {
  // The item keeps its old label; showing the new one is up to take.
  if (auto* line = qobject_cast<QLineEdit*>(editor); line && take_) take_(line->text());
}

}  // namespace veyra::widgets
