/*
 * Finds, selects and classifies the items of a tree by their texts and their place in it. Lookups
 * scan the top level in order, so among equal texts the first match wins. The selecting methods
 * return 1 or 0 and drop the selection when no top-level item fits.
 */
#include "ui/widgets/two_level_tree.h"

namespace veyra::widgets {

C2DTreeCtrl::C2DTreeCtrl(QWidget* parent) : QTreeWidget(parent) {
  setHeaderHidden(true);
  setSelectionMode(QAbstractItemView::SingleSelection);
}

QTreeWidgetItem* C2DTreeCtrl::selectedItem() const {
  const QList<QTreeWidgetItem*> items = selectedItems();
  return items.isEmpty() ? nullptr : items.first();
}

C2DTreeCtrl::ItemState C2DTreeCtrl::GetItemState() const {
  const QTreeWidgetItem* item = selectedItem();
  if (!item) return Other;
  const bool parent = item->parent() != nullptr;
  // A nested item that has children itself matches none of the three cases and gives Other.
  const bool children = item->childCount() > 0;
  if (!children && parent) return Child;
  if (children && !parent) return ParentWithChildren;
  if (!children && !parent) return ParentAlone;
  return Other;
}

bool C2DTreeCtrl::GetSelectedItemData(QString& first, QString& second) const {
  const QTreeWidgetItem* item = selectedItem();
  // A missing selection also gives Other, so the cases that use item never see null.
  switch (GetItemState()) {
    case Child:
      first = item->parent()->text(0);
      second = item->text(0);
      return true;
    case ParentWithChildren:
    case ParentAlone:
      first = item->text(0);
      second.clear();
      return false;
    default:
      first.clear();
      second.clear();
      return true;
  }
}

QTreeWidgetItem* C2DTreeCtrl::topLevelNamed(const QString& text, bool withChildren) const {
  for (int i = 0; i < topLevelItemCount(); ++i) {
    QTreeWidgetItem* item = topLevelItem(i);
    // With two top-level items "A", the first one childless, withChildren skips it and returns the
    // second.
    if (item->text(0) == text && (!withChildren || item->childCount() > 0)) return item;
  }
  return nullptr;
}

void C2DTreeCtrl::selectNothing() {
  clearSelection();
  // The current item is kept apart from the selection, so both are reset.
  setCurrentItem(nullptr);
}

int C2DTreeCtrl::SelectParentItemData(const QString& text) {
  QTreeWidgetItem* item = topLevelNamed(text, false);
  if (!item) {
    selectNothing();
    return 0;
  }
  setCurrentItem(item);
  item->setExpanded(true);
  return 1;
}

int C2DTreeCtrl::SelectChildItemData(const QString& parent, const QString& child) {
  QTreeWidgetItem* item = topLevelNamed(parent, true);
  if (!item) {
    selectNothing();
    return 0;
  }
  for (int i = 0; i < item->childCount(); ++i) {
    if (item->child(i)->text(0) == child) {
      setCurrentItem(item->child(i));
      return 1;
    }
  }
  // The parent exists but not the child: the result is still 1, so it does not prove that the
  // child was found.
  setCurrentItem(item);
  item->setExpanded(true);
  return 1;
}

int C2DTreeCtrl::CollapseAll() {
  selectNothing();
  for (int i = 0; i < topLevelItemCount(); ++i) topLevelItem(i)->setExpanded(false);
  return 1;
}

}  // namespace veyra::widgets
