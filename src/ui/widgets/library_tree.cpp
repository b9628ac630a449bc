/*
 * Builds a sorted two-level tree whose lookups go by exact label text, and supplies the menu,
 * label edit and drag steps that derived classes combine. A drag starts in dragRecord, which
 * clears the drop target; the move events then keep that target up to date while the drag runs.
 * Drags from any other source are refused.
 */
#include "ui/widgets/library_tree.h"

#include <QAction>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QMenu>
#include <QMimeData>

#include "ui/widgets/tree_label_edit.h"

namespace veyra::widgets {

// dragMime is kept as a bare pointer, so the string must outlive the tree. Qt's own edit triggers
// are off, and the delegate hands the entered text to editedText_ through the callback.
LibraryTree::LibraryTree(const char* dragMime, int maxNameLength, QWidget* parent)
    : QTreeWidget(parent), dragMime_(dragMime), maxNameLength_(maxNameLength) {
  setHeaderHidden(true);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setItemDelegate(new LabelEditDelegate(this, maxNameLength, [this](const QString& t) { editedText_ = t; }));
  setDragEnabled(true);
  setAcceptDrops(true);
  setDropIndicatorShown(false);
  setDragDropMode(QAbstractItemView::DragDrop);
  setSortingEnabled(true);
  sortByColumn(0, Qt::AscendingOrder);
}

QTreeWidgetItem* LibraryTree::customerItem(const QString& customer) const {
  for (int i = 0; i < topLevelItemCount(); ++i)
    if (topLevelItem(i)->text(0) == customer) return topLevelItem(i);
  return nullptr;
}

// The search goes on after a customer without the record, so a second customer of the same name is
// searched too, whereas customerItem stops at the first.
QTreeWidgetItem* LibraryTree::recordItem(const QString& customer, const QString& name) const {
  for (int i = 0; i < topLevelItemCount(); ++i) {
    QTreeWidgetItem* top = topLevelItem(i);
    if (top->text(0) != customer) continue;
    for (int k = 0; k < top->childCount(); ++k)
      if (top->child(k)->text(0) == name) return top->child(k);
  }
  return nullptr;
}

// Blocks until the menu closes. enabled is asked once per entry, before the menu opens.
int LibraryTree::execMenu(std::span<const MenuEntry> entries, const std::function<bool(int)>& enabled,
                          const QPoint& globalPos) {
  QMenu menu(this);
  for (const MenuEntry& entry : entries) {
    QAction* action = menu.addAction(entry.text);
    action->setData(entry.command);
    action->setObjectName(QString::number(entry.command));
    action->setEnabled(enabled(entry.command));
    if (entry.separatorAfter) menu.addSeparator();
  }
  const QAction* chosen = menu.exec(globalPos);
  return chosen ? chosen->data().toInt() : -1;
}

void LibraryTree::selectQuietly(QTreeWidgetItem* item) {
  if (!item) {
    clearSelection();
    setCurrentItem(nullptr);
    return;
  }
  setCurrentItem(item);
  item->setSelected(true);
}

void LibraryTree::dragRecord(QTreeWidgetItem* record, const QByteArray& payload, int pixmapSize) {
  // Forgets the target of an earlier drag, so a drag that never crosses an item leaves it invalid.
  // exec returns only when the drag has ended.
  dropTarget_ = QPersistentModelIndex();
  auto* data = new QMimeData;
  data->setData(QLatin1String(dragMime_), payload);
  auto* drag = new QDrag(this);
  drag->setMimeData(data);
  drag->setPixmap(record->icon(0).pixmap(pixmapSize, pixmapSize));
  drag->setHotSpot(QPoint(0, 0));
  drag->exec(Qt::MoveAction);
}

QByteArray LibraryTree::dragPayloadOf(const QMimeData* data) const { return data->data(QLatin1String(dragMime_)); }

void LibraryTree::trackDropTarget(const QPoint& pos) {
  // Over empty space the last target stays. The persistent index follows its item when sorting
  // moves it.
  if (QTreeWidgetItem* over = itemAt(pos)) dropTarget_ = indexFromItem(over);
}

// The length is checked only after a suffix was added, so a free name comes back unchanged
// whatever its length. With a limit of 12 and "Valve" taken, "Valve_Copy" (10) is tried; if that
// is taken too, "Valve_Copy_Copy" (15) is too long and the result is empty.
QString LibraryTree::freeCopyName(QString name, const std::function<bool(const QString&)>& taken) const {
  while (taken(name)) {
    name += QStringLiteral("_Copy");
    if (name.size() > maxNameLength_) return {};
  }
  return name;
}

void LibraryTree::dragEnterEvent(QDragEnterEvent* e) {
  // Only the tree's own records are taken.
  if (e->source() == this && e->mimeData()->hasFormat(QLatin1String(dragMime_)))
    e->acceptProposedAction();
  else
    e->ignore();
}

void LibraryTree::dragMoveEvent(QDragMoveEvent* e) {
  if (e->source() != this) return e->ignore();
  if (QTreeWidgetItem* over = itemAt(e->position().toPoint())) {
    dropTarget_ = indexFromItem(over);
    // Moves the current item along with the pointer but leaves the selection alone, so the dragged
    // record stays selected.
    setCurrentItem(over, 0, QItemSelectionModel::NoUpdate);
  }
  e->acceptProposedAction();
}

}  // namespace veyra::widgets
