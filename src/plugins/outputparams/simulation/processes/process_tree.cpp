/*
 * Turns mouse, keyboard, menu and drag actions on a two-level tree of customers and their
 * processes into requests to the owner and calls to the store. Commands pass through run() and
 * guardedWork(), which shows a failure and has the tree filled again from the store. Naming an
 * item takes several steps: the editor opens, closeEditor() posts the result, and endLabelEdit()
 * checks the name and then stores or renames. The two pending flags tell a new item from a renamed
 * one during this. Work that may ask the user is posted to run after the editor or drag has ended,
 * so items are found again through persistent indexes or names before use.
 */
#include "process_tree.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDataStream>
#include <QDropEvent>
#include <QIcon>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QStyle>
#include <QTimer>

#include "framework/handler_catch.h"
#include "framework/interfaces/simulator_access.h"
#include "framework/veyra_exception.h"
#include "library_texts.h"
#include "store_calls.h"
#include "ui/widgets/tree_label_edit.h"

namespace veyra::outputparams {
namespace {

constexpr const char* kDragMime = "application/x-veyra-simulation-process";
constexpr int kImageRole = Qt::UserRole + 1;

// The icons are made on the first call and not as file-level constants, because the style can only
// be asked once the application object exists.
const QIcon& imageIcon(int image) {
  static const QIcon customer = QApplication::style()->standardIcon(QStyle::SP_DirIcon);
  static const QIcon process = QApplication::style()->standardIcon(QStyle::SP_FileIcon);
  return image == CSimulationProcessTreeCtrl::CustomerImage ? customer : process;
}

// Reads the two strings in the order dragPayload() writes them. Data that ends too early gives an
// empty request instead of a half-read one.
SimProcRequest namesOfPayload(const QByteArray& bytes) {
  QDataStream in(bytes);
  SimProcRequest r;
  in >> r.customer >> r.name;
  return in.status() == QDataStream::Ok ? r : SimProcRequest{};
}

}  // namespace

CSimulationProcessTreeCtrl::CSimulationProcessTreeCtrl(SimulationProcessOwner* owner, QWidget* parent)
    : LibraryTree(kDragMime, kMaxProcessName, parent), owner_(owner) {
  setObjectName(QString::number(kControlId));
  setIconSize(QSize(15, 15));
}

const char* CSimulationProcessTreeCtrl::dragMimeType() { return kDragMime; }

QByteArray CSimulationProcessTreeCtrl::dragPayload(const QString& customer, const QString& name) {
  QByteArray bytes;
  QDataStream out(&bytes, QIODevice::WriteOnly);
  out << customer << name;
  return bytes;
}

// A process gives its customer and its own name, a customer gives an empty name; callers tell the
// two apart by that.
SimProcRequest CSimulationProcessTreeCtrl::namesOf(const QTreeWidgetItem* item) {
  if (!item) return {};
  if (item->parent()) return {item->parent()->text(0), item->text(0), {}};
  return {item->text(0), {}, {}};
}

QTreeWidgetItem* CSimulationProcessTreeCtrl::newItem(QTreeWidgetItem* parent, const QString& text, Image image) {
  auto* item = new QTreeWidgetItem(QStringList(text));
  item->setData(0, kImageRole, int(image));
  item->setIcon(0, imageIcon(image));
  if (parent)
    parent->addChild(item);
  else
    addTopLevelItem(item);
  return item;
}

QTreeWidgetItem* CSimulationProcessTreeCtrl::insertCustomer(const QString& customer) {
  return newItem(nullptr, customer, CustomerImage);
}

QTreeWidgetItem* CSimulationProcessTreeCtrl::insertProcess(QTreeWidgetItem* customer, const QString& name) {
  return customer ? newItem(customer, name, ProcessImage) : nullptr;
}

CSimulationProcessTreeCtrl::Kind CSimulationProcessTreeCtrl::GetSelectionKind() const {
  const QTreeWidgetItem* item = currentItem();
  // Qt keeps a current item even when nothing is selected, so the current item alone does not
  // prove a selection.
  if (!item || !item->isSelected()) return None;
  if (item->parent()) return item->childCount() == 0 ? Process : None;
  return item->childCount() > 0 ? CustomerWithProcesses : CustomerAlone;
}

// Searches downwards to the end first, and only then upwards. From customer 2, with processes only
// under customers 1 and 4, the answer is 4 although 1 is closer. Null means that no other customer
// has a process.
QTreeWidgetItem* CSimulationProcessTreeCtrl::nearestCustomerWithProcesses(const QTreeWidgetItem* customer) const {
  const int at = indexOfTopLevelItem(const_cast<QTreeWidgetItem*>(customer));
  for (int i = at + 1; i < topLevelItemCount(); ++i)
    if (topLevelItem(i)->childCount() > 0) return topLevelItem(i);
  for (int i = at - 1; i >= 0; --i)
    if (topLevelItem(i)->childCount() > 0) return topLevelItem(i);
  return nullptr;
}

// With findProcess the answer is a process where one can be found: the first of the selected
// customer, or else the first of the customer that nearestCustomerWithProcesses() finds. If there
// is none, the name stays empty and the caller must check it.
SimProcRequest CSimulationProcessTreeCtrl::GetSelectionNames(bool findProcess) const {
  const Kind kind = GetSelectionKind();
  QTreeWidgetItem* item = currentItem();
  switch (kind) {
    case Process: return namesOf(item);
    case CustomerWithProcesses: return findProcess ? namesOf(item->child(0)) : namesOf(item);
    case CustomerAlone: {
      if (!findProcess) return namesOf(item);
      const QTreeWidgetItem* other = nearestCustomerWithProcesses(item);
      return other ? namesOf(other->child(0)) : namesOf(item);
    }
    default: return {};
  }
}

void CSimulationProcessTreeCtrl::ClearSelection() { selectQuietly(nullptr); }

// Sends no request to the owner. An unknown process clears the selection and answers false.
bool CSimulationProcessTreeCtrl::SelectProcess(const QString& customer, const QString& name) {
  QTreeWidgetItem* item = processItem(customer, name);
  selectQuietly(item);
  if (item) scrollToItem(item);
  return item != nullptr;
}

QTreeWidgetItem* CSimulationProcessTreeCtrl::editedItem() const {
  return edited_.isValid() ? itemFromIndex(edited_) : nullptr;
}

void CSimulationProcessTreeCtrl::mousePressEvent(QMouseEvent* e) {
  if (editing_) return;
  QTreeWidgetItem* hit = itemAt(e->position().toPoint());
  // Returns without the base class, which would otherwise handle the press and the selection
  // itself.
  if (e->button() == Qt::RightButton) {
    // Selects without a request; the context menu event opens the menu.
    clickedOnEmpty_ = hit == nullptr;
    if (hit) selectQuietly(hit);
    setFocus();
    return;
  }
  if (e->button() == Qt::LeftButton) {
    // Recorded before the selection moves, as the place where the owner saves the window's
    // changes. Going from process A to a customer and then to process B leaves A here, since
    // clicking a customer loads nothing and the window still shows A.
    if (GetSelectionKind() == Process) previous_ = GetSelectionNames();
    // The selection moves before the request, because the owner answers a select only while a
    // process is selected in the tree.
    if (hit) selectQuietly(hit);
    bool refused = false;
    if (hit && GetSelectionKind() == Process)
      handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] { refused = owner_->OnSelect(namesOf(hit)) < 0; });
    // A refused selection went back to what the window shows: the press must not select the
    // clicked process again.
    if (refused) return e->accept();
  }
  QTreeWidget::mousePressEvent(e);
}

// This only greys the menu entries. The F4 and Delete keys reach run() without it, so the commands
// check the selection again themselves.
bool CSimulationProcessTreeCtrl::commandEnabled(Command command, bool onEmptySpace) const {
  const bool onProcess = !onEmptySpace && GetSelectionKind() == Process;
  switch (command) {
    case Copy:
    case Save: return onProcess;
    case Delete:
    case Rename: return !onEmptySpace;
    case Paste: return !onEmptySpace && !copied_.name.isEmpty();
    default: return true;
  }
}

void CSimulationProcessTreeCtrl::contextMenuEvent(QContextMenuEvent* e) {
  if (editing_) return;
  // A menu opened from the keyboard has no right click before it, so the flag would still describe
  // an earlier one.
  if (e->reason() != QContextMenuEvent::Mouse) clickedOnEmpty_ = currentItem() == nullptr;
  const MenuEntry entries[] = {{NewCustomer, tr("New c&ustomer")},
                               {NewProcess, tr("New &process"), true},
                               {Rename, tr("&Rename\tF4")},
                               {Copy, tr("&Copy")},
                               {Paste, tr("P&aste")},
                               {Delete, tr("&Delete\tDel")},
                               {Save, tr("&Save"), true},
                               {Import, tr("&Import...")},
                               {Export, tr("&Export...")},
                               {ExportAll, tr("Export a&ll...")}};
  if (rect().contains(mapFromGlobal(e->globalPos())) || viewport()->rect().contains(e->pos())) {
    const auto enabled = [this](int command) { return commandEnabled(Command(command), clickedOnEmpty_); };
    if (const int chosen = execMenu(entries, enabled, e->globalPos()); chosen >= 0) run(Command(chosen));
  }
  e->accept();
}

void CSimulationProcessTreeCtrl::keyPressEvent(QKeyEvent* e) {
  if (!editing_ && e->key() == Qt::Key_F4) return run(Rename);
  if (!editing_ && e->key() == Qt::Key_Delete) return run(Delete);
  QTreeWidget::keyPressEvent(e);
}

// After a failure the tree may show names the store did not take, for example after a rename that
// failed; the refresh puts the stored ones back. It also deletes the items, so nothing may use an
// item pointer after this returns from a failure.
template <class Body>
void CSimulationProcessTreeCtrl::guardedWork(int line, Body&& body) {
  try {
    body();
  } catch (...) {
    showCaughtException(VEYRA_SOURCE_FILE, line);
    owner_->OnRefresh({{}, {}, QLatin1String(kRefreshAfterFailure)});
  }
}

void CSimulationProcessTreeCtrl::run(Command command) {
  guardedWork(__LINE__, [&] {
    switch (command) {
      case NewCustomer: return newCustomer();
      case NewProcess: return newProcess();
      case Rename: return rename();
      case Copy: return copy();
      case Paste: return paste();
      case Delete: return remove();
      case Save:
        if (GetSelectionKind() != None) owner_->OnSave(GetSelectionNames());
        return;
      case Import:
        if (owner_->OnImport({}) == -1) dialogs::showWarning(msg::ImportFailed);
        return;
      // Without a selection the names are empty, which the owner's interface defines as exporting
      // everything.
      case Export: owner_->OnExport(GetSelectionNames()); return;
      case ExportAll: owner_->OnExport({}); return;
    }
  });
}

void CSimulationProcessTreeCtrl::TreeCtrlStartLabelEdit(QTreeWidgetItem* item) {
  if (!item) return;
  editing_ = true;
  // The names a rename starts from, taken while the item still shows the old text. A new process
  // has no stored name to start from.
  if (!newProcessPending_) oldNames_ = GetSelectionNames();
  edited_ = indexFromItem(item);
  editedText_.clear();
  widgets::TreeCtrlStartLabelEdit(this, item);
}

void CSimulationProcessTreeCtrl::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
  QTreeWidget::closeEditor(editor, hint);
  if (!editing_) return;
  // Cleared at once, so that a further close of the same editor returns above and posts no second
  // result.
  editing_ = false;
  QTreeWidgetItem* item = editedItem();
  // Escape, or an editor closed with nothing in it, cancels.
  const QString text = hint == QAbstractItemDelegate::RevertModelCache ? QString() : editedText_;
  widgets::TreeCtrlEndLabelEdit(item);
  // The rules may edit again or ask the user: after the editor has gone.
  QTimer::singleShot(0, this, [this, item, text] {
    // The item may have been deleted before this runs. Its pointer is only compared with what the
    // persistent index now finds, and used only if they match.
    if (!item || itemFromIndex(edited_) != item) return;
    guardedWork(__LINE__, [&] { endLabelEdit(item, text); });
  });
}

// The pending flags stay as they are, so a refused new item is still treated as new in the next
// round. The old text must be back before the editor reopens, because a rename takes its old names
// from the item: if A was refused as B, the next round must again start from A.
void CSimulationProcessTreeCtrl::refuseName(QTreeWidgetItem* item, int info, const QString& previousText) {
  // The refused name never stays on the item: it shows its name again and is edited again.
  item->setText(0, previousText);
  dialogs::showInfo(info);
  QTimer::singleShot(0, this, [this, item] {
    if (itemFromIndex(edited_) == item) TreeCtrlStartLabelEdit(item);
  });
}

void CSimulationProcessTreeCtrl::endLabelEdit(QTreeWidgetItem* item, const QString& text) {
  if (text.isEmpty()) {
    // A new item named by no one was never stored: it leaves the tree.
    if (newCustomerPending_ || newProcessPending_) {
      newCustomerPending_ = newProcessPending_ = false;
      // Reset before the item is deleted, so that a posted step finds no edited item. A cancelled
      // rename skips all this and leaves the item as it was.
      edited_ = QPersistentModelIndex();
      delete item;
    }
    return;
  }
  const QString before = item->text(0);
  // The new text and the selection come first because GetSelectionNames() below reads the new
  // names from the selected item.
  item->setText(0, text);
  selectQuietly(item);
  const ComPtr<ISimulatorAccess> store = publishedStore();
  // A new customer is compared with the tree and not with the store, since a customer without
  // processes may exist only here.
  if (newCustomerPending_) {
    for (int i = 0; i < topLevelItemCount(); ++i)
      if (topLevelItem(i) != item && topLevelItem(i)->text(0) == text)
        return refuseName(item, msg::CustomerExists, before);
    newCustomerPending_ = false;  // it reaches the store with its first process
    return;
  }
  const SimProcRequest names = GetSelectionNames();
  if (!item->parent()) {
    if (customerExists(store.Get(), names.customer)) return refuseName(item, msg::CustomerExists, before);
    VEYRA_CHECK(store->RenameCustomer(oldNames_.customer, names.customer), store.Get());
    awaitCustomer(store.Get(), names.customer, true);
    return;
  }
  if (processExists(store.Get(), names.customer, names.name)) return refuseName(item, msg::ProcessExists, before);
  if (newProcessPending_) {
    // From here on the item counts as stored: the owner saves the window's current values under
    // the new name.
    newProcessPending_ = false;
    owner_->OnSave(names);
  } else {
    VEYRA_CHECK(store->RenameSimulation(names.customer, oldNames_.name, names.name), store.Get());
  }
  // Makes the owner load the process under its new name, so that later saves no longer go to the
  // old one.
  owner_->OnSelect(names);
}

void CSimulationProcessTreeCtrl::newCustomer() {
  QTreeWidgetItem* item = insertCustomer(dialogs::textOf(msg::NewCustomerName));
  newCustomerPending_ = true;
  newProcessPending_ = false;
  TreeCtrlStartLabelEdit(item);
}

void CSimulationProcessTreeCtrl::newProcess() {
  const Kind kind = GetSelectionKind();
  if (kind == None) return;
  QTreeWidgetItem* selected = currentItem();
  QTreeWidgetItem* customer = kind == Process ? selected->parent() : selected;
  const QString name = dialogs::textOf(msg::NewProcessName);
  // Set before the editor opens, which reads the flag. Until it has been named the item exists
  // only in the tree, and cancelling the edit deletes it.
  newProcessPending_ = true;
  newCustomerPending_ = false;
  QTreeWidgetItem* item = insertProcess(customer, name);
  customer->setExpanded(true);
  TreeCtrlStartLabelEdit(item);
  if (kind != Process) owner_->OnSelect({customer->text(0), name, {}});
}

void CSimulationProcessTreeCtrl::rename() {
  if (GetSelectionKind() == None) return;
  const SimProcRequest names = GetSelectionNames();
  if (readOnlyStatus(publishedStore().Get(), names.customer, names.name) != 0)
    return dialogs::showInfo(msg::RenameReadOnly);
  // A flag left over from an item that was never finished would make endLabelEdit() treat this
  // rename as the naming of a new item.
  newCustomerPending_ = newProcessPending_ = false;
  TreeCtrlStartLabelEdit(currentItem());
}

void CSimulationProcessTreeCtrl::copy() {
  // Only the names are kept, not the values of the process.
  if (GetSelectionKind() == Process) copied_ = GetSelectionNames();
}

void CSimulationProcessTreeCtrl::paste() {
  const Kind kind = GetSelectionKind();
  // The copy goes by its names: once its process is gone there is nothing to paste.
  if (kind == None || copied_.name.isEmpty() || !processExists(publishedStore().Get(), copied_.customer, copied_.name))
    return dialogs::showWarning(msg::NothingToPaste);
  if (kind == Process) return dialogs::showWarning(msg::SelectCustomer);
  QTreeWidgetItem* customer = currentItem();
  const QString target = customer->text(0);
  // A name counts as taken when the owner finds an id of 0 or more for it in the target customer.
  // An empty result means that no free name was found.
  const QString name = freeCopyName(copied_.name, [&](const QString& n) {
    return owner_->OnGetId({target, n, {}}) >= 0;
  });
  if (name.isEmpty()) return dialogs::showInfo(msg::ProcessExists);
  if (owner_->OnSave({target, name, {}}) < 0) return;
  insertProcess(customer, name);
  customer->setExpanded(true);
}

void CSimulationProcessTreeCtrl::remove() {
  const Kind kind = GetSelectionKind();
  if (kind == None) return;
  const SimProcRequest names = GetSelectionNames();
  const ComPtr<ISimulatorAccess> store = publishedStore();
  if (readOnlyStatus(store.Get(), names.customer, names.name) != 0) return dialogs::showInfo(msg::DeleteReadOnly);
  QTreeWidgetItem* item = currentItem();
  if (!dialogs::askYes(item->childCount() > 0 ? msg::DeleteCustomer : msg::DeleteProcess, item->text(0))) return;
  if (kind == Process) return removeProcess(item, names);
  // A customer is deleted straight in the store, and the refresh then rebuilds the tree, after
  // which item is no longer valid.
  if (deleteCustomerAsked(store.Get(), names.customer)) owner_->OnRefresh({});
}

// The item must still be the selected one, as the owner deletes by the selection. With processes
// A, B and C, deleting B goes on to C, deleting C goes on to B, and deleting the only process goes
// on to the customer.
void CSimulationProcessTreeCtrl::removeProcess(QTreeWidgetItem* item, const SimProcRequest& names) {
  if (owner_->OnDelete(names) < 0) return;
  // The next selection is the one below, else the one above, else the customer.
  QTreeWidgetItem* customer = item->parent();
  const int at = customer->indexOfChild(item);
  QTreeWidgetItem* next = at + 1 < customer->childCount() ? customer->child(at + 1)
                          : at > 0                        ? customer->child(at - 1)
                                                          : customer;
  delete item;
  selectQuietly(next);
  // If the customer has just lost its last process, this looks for one under another customer.
  // When there is none, the name is empty and the selection is cleared.
  const SimProcRequest now = GetSelectionNames(true);
  if (!now.customer.isEmpty() && !now.name.isEmpty() && SelectProcess(now.customer, now.name)) {
    owner_->OnSelect(now);
    return;
  }
  ClearSelection();
}

void CSimulationProcessTreeCtrl::startDrag(Qt::DropActions) {
  QTreeWidgetItem* source = currentItem();
  if (!source) return;
  // The tree has two levels: a customer is never moved or merged.
  if (!source->parent()) return QApplication::beep();
  const SimProcRequest names = namesOf(source);
  dragRecord(source, dragPayload(names.customer, names.name), 15);
}

void CSimulationProcessTreeCtrl::dropEvent(QDropEvent* e) {
  // Only drags that began in this tree are taken.
  if (e->source() != this) return e->ignore();
  trackDropTarget(e->position().toPoint());
  const SimProcRequest names = namesOfPayload(dragPayloadOf(e->mimeData()));
  e->setDropAction(Qt::IgnoreAction);
  e->accept();
  // The source is kept by its names and the target by a persistent index, because items may be
  // deleted before the posted move runs.
  const QPersistentModelIndex target = dropTarget_;
  // The move may ask the user: after the drag has ended.
  QTimer::singleShot(0, this, [this, names, target] {
    guardedWork(__LINE__, [&] {
      dropOn(processItem(names.customer, names.name), target.isValid() ? itemFromIndex(target) : nullptr);
    });
  });
}

void CSimulationProcessTreeCtrl::dropOn(QTreeWidgetItem* source, QTreeWidgetItem* target) {
  if (!source || !source->parent() || !target || target == source || target->parent() == source) {
    if (source) selectQuietly(source);
    return QApplication::beep();
  }
  // Dropping on a process means dropping on its customer; if that is the customer the source
  // already has, there is nothing to move.
  QTreeWidgetItem* receiving = target->parent() ? target->parent() : target;
  if (receiving == source->parent()) {
    selectQuietly(source);
    return QApplication::beep();
  }
  const SimProcRequest from = namesOf(source);
  const QString to = receiving->text(0);
  const ComPtr<ISimulatorAccess> store = publishedStore();
  // A process of that name at the new place would be overwritten, and a read-only one could
  // not leave its old place: either would leave the move half done.
  if (processExists(store.Get(), to, from.name) || processItem(to, from.name))
    return dialogs::showInfo(msg::ProcessExists);
  if (readOnlyStatus(store.Get(), from.customer, from.name) >= 1) return dialogs::showInfo(msg::RemoveReadOnly);
  // The owner stores the window's values, relying on the left press that began the drag having
  // asked it to load the source. Saving before deleting means that a refused save leaves the old
  // process in place.
  if (owner_->OnSave({to, from.name, {}}) < 0) return;
  // The owner deletes according to the selected item, so the source has to be selected again
  // before the request.
  selectQuietly(source);
  if (owner_->OnDelete(from) < 0) return;
  QTreeWidgetItem* moved = insertProcess(receiving, from.name);
  delete source;
  receiving->setExpanded(true);
  // The moved process is the loaded one now: the window shows it under its new customer.
  selectQuietly(moved);
  owner_->OnSelect({to, from.name, {}});
}

}  // namespace veyra::outputparams
