#pragma once
// The tree of a library window: customers at the top and their records (simulation processes,
// production calibrations) under them, found by their names. The tree starts its label edits
// itself (the entered text goes to editedText_, never straight into the item), opens its context
// menu from a table of commands, and lets a record be dragged to another customer inside itself.
#include <QByteArray>
#include <QPersistentModelIndex>
#include <QString>
#include <QTreeWidget>
#include <functional>
#include <span>

namespace veyra::widgets {

class LibraryTree : public QTreeWidget {
 public:
  // One entry of the context menu; the command number travels as the action's data and name.
  struct MenuEntry {
    int command;
    QString text;
    bool separatorAfter = false;
  };

  QTreeWidgetItem* customerItem(const QString& customer) const;
  QTreeWidgetItem* recordItem(const QString& customer, const QString& name) const;

 protected:
  // Labels take at most maxNameLength characters; dragMime marks the tree's own drags.
  LibraryTree(const char* dragMime, int maxNameLength, QWidget* parent);

  // Shows the menu at globalPos, each entry enabled as enabled says; the chosen command, -1 for
  // none.
  int execMenu(std::span<const MenuEntry> entries, const std::function<bool(int)>& enabled, const QPoint& globalPos);
  // Selects item (nothing for none) without a selection request.
  void selectQuietly(QTreeWidgetItem* item);
  // Drags record with payload as its data, its icon of that size as the picture.
  void dragRecord(QTreeWidgetItem* record, const QByteArray& payload, int pixmapSize);
  // The payload of one of the tree's own drags.
  QByteArray dragPayloadOf(const QMimeData* data) const;
  // Remembers the item under pos (if any) as the drop's target.
  void trackDropTarget(const QPoint& pos);
  // name, with "_Copy" added while taken says so; empty once it grows beyond the label's length.
  QString freeCopyName(QString name, const std::function<bool(const QString&)>& taken) const;

  void dragEnterEvent(QDragEnterEvent* e) override;
  void dragMoveEvent(QDragMoveEvent* e) override;

  QString editedText_;
  QPersistentModelIndex dropTarget_;

 private:
  const char* dragMime_;
  int maxNameLength_;
};

}  // namespace veyra::widgets
