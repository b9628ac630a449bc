#pragma once
// The tree of customers and their simulation processes in the simulation parameter dialog
// (control 301). It renames and deletes customers and renames processes by itself through the
// simulation-process store, and asks its owner (the dialog's process library) for everything
// that involves the dialog's values or a process record. Items are found by their names,
// never kept as handles across a rebuild; names come back whole.
#include <QPersistentModelIndex>
#include <QString>

#include "process_requests.h"
#include "ui/widgets/library_tree.h"

namespace veyra::outputparams {

class CSimulationProcessTreeCtrl final : public widgets::LibraryTree {
 public:
  static constexpr int kControlId = 301;
  enum Kind { None = -1, Process = 0, CustomerWithProcesses = 1, CustomerAlone = 2 };
  enum Image { CustomerImage = 0, ProcessImage = 1 };
  // The context menu's commands.
  enum Command {
    NewCustomer = 33030,
    Rename = 33031,
    Copy = 33032,
    Paste = 33033,
    Delete = 33034,
    Save = 33035,
    Import = 33036,
    Export = 33037,
    ExportAll = 33038,
    NewProcess = 33041
  };

  explicit CSimulationProcessTreeCtrl(SimulationProcessOwner* owner, QWidget* parent = nullptr);

  // Sorted inserts, as the owner fills the tree.
  QTreeWidgetItem* insertCustomer(const QString& customer);
  QTreeWidgetItem* insertProcess(QTreeWidgetItem* customer, const QString& name);

  Kind GetSelectionKind() const;
  // Customer and name of the selection; with findProcess, a customer stands for its first
  // process, or one without processes for the first process of the nearest customer that has
  // some (the following ones first, then the preceding ones; none: an empty name).
  SimProcRequest GetSelectionNames(bool findProcess = false) const;
  // Selects that process; false, and nothing selected, when the tree does not show it.
  bool SelectProcess(const QString& customer, const QString& name);
  void ClearSelection();
  // Switches label editing on and starts editing item's label.
  void TreeCtrlStartLabelEdit(QTreeWidgetItem* item);
  // The process selected before the last left click.
  const SimProcRequest& previousProcess() const { return previous_; }
  QTreeWidgetItem* editedItem() const;
  bool labelEditing() const { return editing_; }

  // The commands as the menu and the keys run them.
  void run(Command command);
  // Whether the menu opened after a right click (on empty space or not) offers the command.
  bool commandEnabled(Command command, bool onEmptySpace) const;
  QTreeWidgetItem* processItem(const QString& customer, const QString& name) const {
    return recordItem(customer, name);
  }
  // The drop of the dragged item on target, as the drag's end runs it.
  void dropOn(QTreeWidgetItem* source, QTreeWidgetItem* target);
  // The MIME type of a dragged process, and its payload: (customer, name).
  static const char* dragMimeType();
  static QByteArray dragPayload(const QString& customer, const QString& name);

 protected:
  void mousePressEvent(QMouseEvent* e) override;
  void contextMenuEvent(QContextMenuEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;
  void startDrag(Qt::DropActions actions) override;
  void dropEvent(QDropEvent* e) override;

 private:
  static SimProcRequest namesOf(const QTreeWidgetItem* item);
  QTreeWidgetItem* newItem(QTreeWidgetItem* parent, const QString& text, Image image);
  QTreeWidgetItem* nearestCustomerWithProcesses(const QTreeWidgetItem* customer) const;
  void endLabelEdit(QTreeWidgetItem* item, const QString& text);
  void refuseName(QTreeWidgetItem* item, int info, const QString& previousText);
  void newCustomer();
  void newProcess();
  void rename();
  void copy();
  void paste();
  void remove();
  void removeProcess(QTreeWidgetItem* item, const SimProcRequest& names);
  // Runs the tree's own work; a failure is shown and the tree is filled again from the store,
  // so that it never shows what the store refused.
  template <class Body>
  void guardedWork(int line, Body&& body);

  SimulationProcessOwner* owner_;
  SimProcRequest oldNames_;  // the selection's names when a label edit began
  SimProcRequest previous_;
  SimProcRequest copied_;  // the copied process, by its names
  QPersistentModelIndex edited_;
  bool editing_ = false;
  bool newCustomerPending_ = false;
  bool newProcessPending_ = false;
  bool clickedOnEmpty_ = false;
};

}  // namespace veyra::outputparams
