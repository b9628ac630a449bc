/*
 * Shows customers as top-level items with their calibrations as children, and turns mouse,
 * keyboard, menu and drag input into database calls and calls to the owner. Menu commands and most
 * keys meet in run, while presses and arrow keys select an item and report it through OnSelect.
 * Naming starts in startLabelEdit, ends in closeEditor and is judged afterwards by endLabelEdit;
 * the two pending flags tell it whether the item is new or renamed. A customer may exist in the
 * tree alone, so name checks and deletions look at the tree and the database separately. Fill
 * replaces every item, so item pointers do not outlive it and places are kept by name.
 */
#include "calibration_tree.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QIcon>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QScopeGuard>
#include <QScrollBar>
#include <QSet>
#include <QStyle>
#include <QTimer>
#include <algorithm>

#include "calibration_record.h"
#include "framework/handler_catch.h"
#include "framework/interfaces/calibrator.h"
#include "framework/interfaces/simulator_access.h"
#include "framework/veyra_exception.h"
#include "platform/com_ptr.h"
#include "services/service_registry/service_registry.h"
#include "ui/widgets/tree_label_edit.h"
#include "user_texts.h"

namespace veyra::prodcalib {
namespace {

constexpr const char* kDragMime = "application/x-veyra-prodcalib";
constexpr int kImageRole = Qt::UserRole + 1;

bool customerExists(ICalibrator* c, const QString& customer) {
  char exists = 0;
  VEYRA_CHECK(c->CustomerExists(customer, &exists), c);
  return exists != 0;
}

bool calibrationExists(ICalibrator* c, const QString& customer, const QString& name) {
  char exists = 0;
  VEYRA_CHECK(c->CalibrationExists(customer, name, &exists), c);
  return exists != 0;
}

// An empty calibration name means the customer itself is asked about, which is how namesOf
// describes a top-level item.
long readOnlyStatus(ICalibrator* c, const CStringTriple& names) {
  long status = 0;
  if (names.calibration.isEmpty()) {
    VEYRA_CHECK(c->GetCustomerReadOnlyStatus(names.customer, &status), c);
  } else {
    VEYRA_CHECK(c->GetCalibrationReadOnlyStatus(names.customer, names.calibration, &status), c);
  }
  return status;
}

// Without a published simulator store the answer is no, so deleting a customer then goes on
// without the second question.
bool hasSimulations(const QString& customer) {
  ComPtr<ISimulatorAccess> store;
  DllGetSimulatorAccess(store.ReleaseAndGetAddressOf());
  if (!store) return false;
  QStringList names;
  unsigned int count = 0;
  VEYRA_CHECK(store->GetAllSimulationsOfCustomer(customer, &names, &count), store.Get());
  return count > 0;
}

QIcon styleIcon(int image) {
  QStyle* style = QApplication::style();
  switch (image) {
    case CCalibrationTreeCtrl::CustomerImage: return style->standardIcon(QStyle::SP_DirIcon);
    case CCalibrationTreeCtrl::CMYKImage: return style->standardIcon(QStyle::SP_DriveDVDIcon);
    default: return style->standardIcon(QStyle::SP_FileIcon);
  }
}

// The style's icons looked up once: a look-up per item cost more than the whole tree.
const QIcon& imageIcon(int image) {
  // The order has to follow the Image values, because imageIcon uses the value as the index. The
  // icons are made at the first call and kept, so a style set later does not change them.
  static const QIcon icons[] = {styleIcon(CCalibrationTreeCtrl::CustomerImage),
                                styleIcon(CCalibrationTreeCtrl::CalibrationImage),
                                styleIcon(CCalibrationTreeCtrl::CMYKImage)};
  return icons[std::clamp(image, 0, 2)];
}

}  // namespace

CCalibrationTreeCtrl::CCalibrationTreeCtrl(CalibrationTreeOwner* owner, QWidget* parent)
    : LibraryTree(kDragMime, kMaxNameLength, parent), owner_(owner) {
  setObjectName(QStringLiteral("236"));
}

// The depth in the tree decides: a child gives customer and calibration, a top-level item the
// customer with an empty calibration, and null gives empty names. Callers test the empty
// calibration to tell the two levels apart.
CStringTriple CCalibrationTreeCtrl::namesOf(const QTreeWidgetItem* item) {
  if (!item) return {};
  if (item->parent()) return {item->parent()->text(0), item->text(0), {}};
  return {item->text(0), {}, {}};
}

QTreeWidgetItem* CCalibrationTreeCtrl::addItem(QTreeWidgetItem* parent, const QString& text, Image image) {
  QTreeWidgetItem* item = newItem(text, image);
  if (parent)
    parent->addChild(item);
  else
    addTopLevelItem(item);
  return item;
}

// The item belongs to no tree yet, so the caller owns it until it is inserted. The image number is
// stored beside the icon because copy and dropOn read it back to give the new item the same
// picture.
QTreeWidgetItem* CCalibrationTreeCtrl::newItem(const QString& text, Image image) {
  auto* item = new QTreeWidgetItem(QStringList(text));
  item->setData(0, kImageRole, int(image));
  item->setIcon(0, imageIcon(image));
  item->setFlags(item->flags() | Qt::ItemIsEditable);
  return item;
}

void CCalibrationTreeCtrl::Fill(ICalibrator* c) {
  // Everything is read before the tree changes: a read that fails leaves the tree as it was.
  QStringList customers;
  unsigned int n = 0;
  VEYRA_CHECK(c->GetAllCustomers(&customers, &n), c);
  // Built apart and handed to the tree at once: the view then takes one insertion, not one
  // per item.
  QList<QTreeWidgetItem*> tops;
  // Owns the top items, and through them their children, until the tree takes them. Each one
  // enters the list before its calibrations are read, so a throwing read frees it too; the
  // tops.clear() after the hand-over keeps this guard from deleting what the tree now owns.
  const auto dropAll = qScopeGuard([&] { qDeleteAll(tops); });
  for (const QString& customer : customers) {
    QTreeWidgetItem* top = newItem(customer, CustomerImage);
    tops << top;
    QStringList names, bundles;
    unsigned int count = 0, bundleCount = 0;
    VEYRA_CHECK(c->GetAllCalibrationsAndCMYKsOfCustomer(customer, &names, &count), c);
    VEYRA_CHECK(c->GetAllCMYKCalibrationsOfCustomer(customer, &bundles, &bundleCount), c);
    const QSet<QString> cmyk(bundles.begin(), bundles.end());
    QList<QTreeWidgetItem*> children;
    for (const QString& name : names) children << newItem(name, cmyk.contains(name) ? CMYKImage : CalibrationImage);
    top->addChildren(children);
  }
  // What was open and selected is found again by name: another workstation's change must not
  // move the user's place.
  QSet<QString> open;
  for (int i = 0; i < topLevelItemCount(); ++i)
    if (topLevelItem(i)->isExpanded()) open.insert(topLevelItem(i)->text(0));
  const CStringTriple selected = GetSelectionNames();
  const int scrolled = verticalScrollBar()->value();
  // With sorting on, the tree would keep order during the insertion; switched off, it sorts once
  // at the end.
  setSortingEnabled(false);
  clear();
  addTopLevelItems(tops);
  tops.clear();
  setSortingEnabled(true);
  sortByColumn(0, Qt::AscendingOrder);
  for (int i = 0; i < topLevelItemCount(); ++i)
    if (open.contains(topLevelItem(i)->text(0))) topLevelItem(i)->setExpanded(true);
  if (!selected.customer.isEmpty()) selectNearest(selected);
  verticalScrollBar()->setValue(scrolled);
  // Lets mousePressEvent notice that a call to the owner has replaced the items it was working
  // with.
  ++fills_;
}

void CCalibrationTreeCtrl::selectNearest(const CStringTriple& names) {
  // The calibration, or its customer when it is gone, or nothing.
  QTreeWidgetItem* item = calibrationItem(names.customer, names.calibration);
  if (!item) item = customerItem(names.customer);
  if (item && item->parent()) item->parent()->setExpanded(true);
  selectQuietly(item);
}

// Adds what is missing, the customer first if need be, and leaves an item that recordItem finds as
// it is. A calibration added here gets the plain picture.
void CCalibrationTreeCtrl::ShowStored(const QString& customer, const QString& calibration) {
  if (recordItem(customer, calibration)) return;
  QTreeWidgetItem* top = customerItem(customer);
  if (!top) top = addItem(nullptr, customer, CustomerImage);
  addItem(top, calibration, CalibrationImage);
  sortByColumn(0, Qt::AscendingOrder);
}

// Qt keeps the current item apart from the selected ones, so a current item that is not selected
// counts as no selection. Whether a customer has calibrations is judged by its children in the
// tree, not by the database.
CCalibrationTreeCtrl::Kind CCalibrationTreeCtrl::GetSelectionKind() const {
  const QTreeWidgetItem* item = currentItem();
  if (!item || !item->isSelected()) return None;
  if (item->parent()) return Calibration;
  return item->childCount() > 0 ? CustomerWithCalibrations : CustomerAlone;
}

CStringTriple CCalibrationTreeCtrl::GetSelectionNames() const {
  return GetSelectionKind() == None ? CStringTriple{} : namesOf(currentItem());
}

// Looks first for a customer of that name with children, so of two items with the same name an
// empty one does not hide the filled one. If the calibration is not among the children, the
// customer is selected and opened; if the customer is missing too, nothing is selected.
void CCalibrationTreeCtrl::SelectByNames(const QString& customer, const QString& calibration) {
  QTreeWidgetItem* top = nullptr;
  for (int i = 0; i < topLevelItemCount() && !top; ++i)
    if (topLevelItem(i)->text(0) == customer && topLevelItem(i)->childCount() > 0) top = topLevelItem(i);
  if (!top) top = customerItem(customer);
  if (!top) return selectQuietly(nullptr);
  for (int k = 0; k < top->childCount(); ++k)
    if (top->child(k)->text(0) == calibration) return selectQuietly(top->child(k));
  selectQuietly(top);
  top->setExpanded(true);
}

// A calibration that is not found clears the selection and returns false.
bool CCalibrationTreeCtrl::SelectCalibration(const QString& customer, const QString& calibration) {
  QTreeWidgetItem* item = calibrationItem(customer, calibration);
  selectQuietly(item);
  return item != nullptr;
}

void CCalibrationTreeCtrl::mousePressEvent(QMouseEvent* e) {
  if (editing_) return QTreeWidget::mousePressEvent(e);
  if (e->button() == Qt::RightButton) {
    // The context menu event opens the menu; a right press only selects.
    selectQuietly(itemAt(e->position().toPoint()));
    setFocus();
    return;
  }
  if (e->button() != Qt::LeftButton) return QTreeWidget::mousePressEvent(e);
  // Remembered before the selection moves: a press on empty space leaves the selection alone, and
  // this key is then reported to the owner again.
  if (GetSelectionKind() == Calibration) previous_ = namesOf(currentItem());
  QTreeWidgetItem* hit = itemAt(e->position().toPoint());
  if (hit) selectQuietly(hit);
  CStringTriple key;
  bool refused = false;
  const unsigned fills = fills_;
  if (GetSelectionKind() == Calibration) {
    key = hit ? namesOf(hit) : previous_;
    // True when the press lands on the new calibration that is still waiting for its name; the
    // owner is told, since nothing is stored under that key yet.
    const bool pending = newCalibrationPending_ && hit && edited_.isValid() && itemFromIndex(edited_) == hit;
    handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] { refused = owner_->OnSelect(key, pending) < 0; });
  }
  // refresh goes back to this key. It stays empty after an accepted press on a customer, because
  // key is filled for calibrations only; after a refusal it takes what is selected now.
  lastClick_ = refused ? GetSelectionNames() : key;
  // Filled again meanwhile (another workstation changed the database): the fill selected what
  // was pressed, or the nearest that is left; the item under the pointer now is another one.
  // A refused selection went back to what the pages show: the press must not select it again.
  if (fills_ != fills || refused) return e->accept();
  QTreeWidget::mousePressEvent(e);
}

// Decides only what the menu offers; the commands check the selection again, because keys reach
// them without passing here. Some entries stay enabled so that the command can explain itself:
// with a calibration selected, Import and a prepared Paste are offered and answer with a warning
// to select a customer.
bool CCalibrationTreeCtrl::commandEnabled(Command command, bool onEmptySpace) const {
  const Kind kind = GetSelectionKind();
  switch (command) {
    case Import: return kind != None;
    case Export: return !onEmptySpace && kind != None;
    case ExportAll: return true;
    case Delete:
    case Rename: return !onEmptySpace;
    case Copy:
    case Save:
    case Description:
    case NewFromTemplate: return !onEmptySpace && kind == Calibration;
    case Paste: return !onEmptySpace && hasCopySource_;
    case NewProduction:
    case NewCMYK: return kind != None;
    default: return true;
  }
}

void CCalibrationTreeCtrl::contextMenuEvent(QContextMenuEvent* e) {
  if (editing_) return;
  QTreeWidgetItem* hit = itemAt(e->pos());
  const bool empty = hit == nullptr;
  selectQuietly(hit);
  // The keys named after the tabs are handled in keyPressEvent, so a shortcut has to be changed in
  // both places.
  const MenuEntry entries[] = {{NewCustomer, tr("New customer")},
                               {NewProduction, tr("New production calibration")},
                               {NewCMYK, tr("New CMYK calibration")},
                               {NewFromTemplate, tr("New from template"), true},
                               {Rename, tr("Rename\tF4")},
                               {Copy, tr("Copy")},
                               {Paste, tr("Paste"), true},
                               {Delete, tr("Delete\tDel")},
                               {Save, tr("Save")},
                               {Description, tr("Description..."), true},
                               {Import, tr("Import...")},
                               {Export, tr("Export...")},
                               {ExportAll, tr("Export all..."), true},
                               {Refresh, tr("Refresh\tF5")}};
  const auto enabled = [this, empty](int command) { return commandEnabled(Command(command), empty); };
  if (const int chosen = execMenu(entries, enabled, e->globalPos()); chosen >= 0) run(Command(chosen));
  e->accept();
}

// While a label is being edited the keys go to the base class, so Delete there does not remove the
// calibration. Up and Down are handled here because the owner has to hear of the new selection.
void CCalibrationTreeCtrl::keyPressEvent(QKeyEvent* e) {
  if (editing_) return QTreeWidget::keyPressEvent(e);
  switch (e->key()) {
    case Qt::Key_F4: run(Rename); break;
    case Qt::Key_F5: run(Refresh); break;
    case Qt::Key_Delete: run(Delete); break;
    case Qt::Key_Up: step(-1); break;
    case Qt::Key_Down: step(1); break;
    default: return QTreeWidget::keyPressEvent(e);
  }
  e->accept();
}

void CCalibrationTreeCtrl::step(int direction) {
  QTreeWidgetItem* from = currentItem();
  // Goes by visible rows, so the children of a closed customer are skipped. At either end there is
  // no neighbour and the selection stays.
  QTreeWidgetItem* to = from ? (direction < 0 ? itemAbove(from) : itemBelow(from)) : nullptr;
  if (!to) return;
  selectQuietly(to);
  handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] { owner_->OnSelect(namesOf(to), false); });
  setFocus();
}

// The one way in for menu entries and command keys. The helpers run inside handlerGuard, so they
// let the exceptions of VEYRA_CHECK pass instead of catching them.
void CCalibrationTreeCtrl::run(Command command) {
  handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] {
    switch (command) {
      case Delete: return remove();
      case Copy: return copy();
      case Rename: return rename();
      case NewCustomer: return newCustomer();
      case Paste: return paste();
      case Save:
        if (GetSelectionKind() == Calibration) owner_->OnSave(GetSelectionNames(), false);
        return;
      case Description: return describe();
      case NewFromTemplate: return owner_->OnNew();
      // The mode is set before the item is made, because newCalibration may call OnSelect for it
      // at once.
      case NewProduction: owner_->OnSetMode(3); return newCalibration(1);
      case NewCMYK: owner_->OnSetMode(4); return newCalibration(2);
      case Refresh: return refresh();
      case Import:
        if (GetSelectionKind() == Calibration) return dialogs::showWarning(msg::SelectCustomer);
        if (GetSelectionKind() != None) owner_->OnImport();
        return;
      case Export: owner_->OnExport(GetSelectionNames()); return;
      case ExportAll: owner_->OnExport({}); return;
      default: return;
    }
  });
}

void CCalibrationTreeCtrl::startLabelEdit(QTreeWidgetItem* item) {
  if (!item) return;
  // Set before the editor opens: from here on mouse, keys and context menu are left to the editor
  // until closeEditor resets it.
  editing_ = true;
  // Keeps the stored names for a rename, which needs the old one to address the database. For a
  // new item nothing is stored under the proposed name, and newCalibration fills beforeEdit_
  // itself.
  if (!newCalibrationPending_ && !newCustomerPending_) beforeEdit_ = namesOf(item);
  edited_ = indexFromItem(item);
  // Keeps the text of an earlier edit from being taken for the result of this one.
  editedText_.clear();
  selectQuietly(item);
  widgets::TreeCtrlStartLabelEdit(this, item);
}

void CCalibrationTreeCtrl::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
  QTreeWidget::closeEditor(editor, hint);
  // Lets only the first close of an edit through; a further one finds editing_ already reset.
  if (!editing_) return;
  editing_ = false;
  QTreeWidgetItem* item = edited_.isValid() ? itemFromIndex(edited_) : nullptr;
  // This hint is what Escape gives. Any other way of closing, such as Enter or a loss of focus,
  // counts as accepting the text.
  const bool cancelled = hint == QAbstractItemDelegate::RevertModelCache;
  const QString text = editedText_;
  // The rules may edit again or ask the user: after the editor has gone.
  QTimer::singleShot(0, this, [this, item, cancelled, text] {
    if (!item || indexFromItem(item) != edited_) return;
    if (cancelled) {
      dropPendingItem(item);
      return;
    }
    handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] { endLabelEdit(item, text); });
  });
}

// After a cancelled rename both flags are false, so the item stays with its old name.
void CCalibrationTreeCtrl::dropPendingItem(QTreeWidgetItem* item) {
  // A new item whose naming was cancelled was never stored: it leaves the tree.
  if (newCustomerPending_ || newCalibrationPending_) {
    newCustomerPending_ = newCalibrationPending_ = false;
    delete item;
  }
}

// Queued, so that the current handler finishes before a new editor opens. The pending flags are
// left as they are, so a new item is still treated as new on the next try.
void CCalibrationTreeCtrl::restartEdit(QTreeWidgetItem* item) {
  QTimer::singleShot(0, this, [this, item] {
    if (indexFromItem(item).isValid()) startLabelEdit(item);
  });
}

void CCalibrationTreeCtrl::endLabelEdit(QTreeWidgetItem* item, const QString& text) {
  if (text.isEmpty()) {
    dialogs::showInfo(msg::EmptyName);
    return restartEdit(item);
  }
  // Asked before the parent test: a new customer is a top-level item as well and would otherwise
  // end in renameCustomer.
  if (newCustomerPending_) {
    // The customer lives in the tree only until a calibration is saved under it.
    if (text != item->text(0) && customerItem(text)) {
      dialogs::showInfo(msg::CustomerExists);
      return restartEdit(item);
    }
    newCustomerPending_ = false;
    item->setText(0, text);
    selectQuietly(item);
    return;
  }
  if (item->parent()) return nameCalibration(item, text);
  renameCustomer(item, text);
}

void CCalibrationTreeCtrl::renameCustomer(QTreeWidgetItem* item, const QString& newName) {
  const QString old = beforeEdit_.customer;
  if (newName == old) return;
  const ComPtr<ICalibrator> c = publishedCalibrator();
  // Both places are asked, since a customer without a saved calibration is known to the tree
  // alone.
  if (customerExists(c.Get(), newName) || customerItem(newName)) {
    dialogs::showInfo(msg::CustomerExists);
    return restartEdit(item);
  }
  // A customer that was never stored has nothing to rename in the database. The label follows the
  // call, so if the database fails the old name stays visible.
  if (customerExists(c.Get(), old)) VEYRA_CHECK(c->RenameCustomer(old, newName), c.Get());
  item->setText(0, newName);
  selectQuietly(item);
  owner_->OnRefreshCMYK();
}

void CCalibrationTreeCtrl::nameCalibration(QTreeWidgetItem* item, const QString& newName) {
  const QString customer = item->parent()->text(0);
  const ComPtr<ICalibrator> c = publishedCalibrator();
  const bool pending = newCalibrationPending_;
  // An unchanged name ends a rename. A new calibration goes on even with the proposed name,
  // because it still has to be saved.
  if (!pending && newName == beforeEdit_.calibration) return;
  if (calibrationExists(c.Get(), customer, newName) ||
      (newName != item->text(0) && calibrationItem(customer, newName))) {
    dialogs::showInfo(msg::CalibrationExists);
    return restartEdit(item);
  }
  item->setText(0, newName);
  selectQuietly(item);
  // A new calibration reaches the database here, through OnSave. A negative answer means it was
  // not stored, and its item leaves the tree.
  if (pending) {
    newCalibrationPending_ = false;
    if (owner_->OnSave({customer, newName, {}}, true) < 0) delete item;
    return;
  }
  // The old name comes from beforeEdit_, as the item already carries the new one.
  VEYRA_CHECK(c->RenameCalibration(customer, beforeEdit_.calibration, newName), c.Get());
  owner_->OnRefreshCMYK();
}

void CCalibrationTreeCtrl::newCustomer() {
  const ComPtr<ICalibrator> c = publishedCalibrator();
  QString name = dialogs::textOf(msg::NewCustomerName);
  if (name.isEmpty()) name = tr("New customer");
  // Appends "_new" until neither database nor tree knows the name: with "New customer" taken, "New
  // customer_new" is tried, then "New customer_new_new". The length limit ends the loop when no
  // free name fits.
  while (customerExists(c.Get(), name) || customerItem(name)) {
    name += QStringLiteral("_new");
    if (name.size() > kMaxNameLength) return dialogs::showInfo(msg::CalibrationExists);
  }
  QTreeWidgetItem* item = addItem(nullptr, name, CustomerImage);
  // Has to be set before startLabelEdit, which tests it, and stays set until the customer is named
  // or the naming is cancelled.
  newCustomerPending_ = true;
  startLabelEdit(item);
}

// Kind 1 makes a production calibration, any other a CMYK one. It goes under the selected
// customer, or beside the selected calibration. The name is only a proposal and is checked in
// nameCalibration once the edit ends.
void CCalibrationTreeCtrl::newCalibration(int kind) {
  const Kind selected = GetSelectionKind();
  if (selected == None) return;
  QTreeWidgetItem* customer = selected == Calibration ? currentItem()->parent() : currentItem();
  QString name = dialogs::textOf(kind == 1 ? msg::NewCalibrationName : msg::NewCMYKCalibrationName);
  if (name.isEmpty()) name = kind == 1 ? tr("New calibration") : tr("New CMYK calibration");
  newCalibrationPending_ = true;
  QTreeWidgetItem* item = addItem(customer, name, kind == 1 ? CalibrationImage : CMYKImage);
  customer->setExpanded(true);
  // Set ahead of startLabelEdit, because the owner is called in between and mousePressEvent uses
  // edited_ to recognise the new item.
  edited_ = indexFromItem(item);
  // Starting from a customer, the owner is told to turn to the new item. Starting from a
  // calibration, it is not called here.
  if (selected != Calibration) {
    selectQuietly(item);
    owner_->OnSelect({customer->text(0), name, {}}, true);
  }
  beforeEdit_ = namesOf(item);
  startLabelEdit(item);
}

void CCalibrationTreeCtrl::rename() {
  if (GetSelectionKind() == None) return;
  const CStringTriple names = GetSelectionNames();
  // Only status 1 stops a rename, whereas remove refuses every status other than 0.
  if (readOnlyStatus(publishedCalibrator().Get(), names) == 1) return dialogs::showInfo(msg::RenameReadOnly);
  startLabelEdit(currentItem());
}

// Keeps names and picture, not values: a paste copies whatever the database holds under those
// names at that time.
void CCalibrationTreeCtrl::copy() {
  if (GetSelectionKind() != Calibration) return;
  copySource_ = GetSelectionNames();
  copyImage_ = currentItem()->data(0, kImageRole).toInt();
  hasCopySource_ = true;
}

void CCalibrationTreeCtrl::paste() {
  const Kind kind = GetSelectionKind();
  if (kind == None || !hasCopySource_) return dialogs::showWarning(msg::NothingToPaste);
  if (kind == Calibration) return dialogs::showWarning(msg::SelectCustomer);
  const ComPtr<ICalibrator> c = publishedCalibrator();
  // The source goes by its names: once they are gone there is nothing to paste.
  if (!calibrationExists(c.Get(), copySource_.customer, copySource_.calibration))
    return dialogs::showWarning(msg::NothingToPaste);
  QTreeWidgetItem* customer = currentItem();
  const QString target = customer->text(0);
  // A name counts as taken when the owner finds an id of 0 or more for it under the target
  // customer. An empty result means no free name was found.
  const QString name = freeCopyName(copySource_.calibration, [&](const QString& n) {
    return owner_->OnGetId({target, n, {}}) >= 0;
  });
  if (name.isEmpty()) return dialogs::showInfo(msg::CalibrationExists);
  VEYRA_CHECK(c->CopyCalibration(copySource_.customer, copySource_.calibration, target, name), c.Get());
  addItem(customer, name, Image(copyImage_));
  customer->setExpanded(true);
}

void CCalibrationTreeCtrl::remove() {
  const Kind kind = GetSelectionKind();
  if (kind == None) return;
  const CStringTriple names = GetSelectionNames();
  const ComPtr<ICalibrator> c = publishedCalibrator();
  if (readOnlyStatus(c.Get(), names) != 0) return dialogs::showInfo(msg::DeleteReadOnly);
  QTreeWidgetItem* item = currentItem();
  if (!dialogs::askYes(kind == Calibration ? msg::DeleteCalibration : msg::DeleteCustomer, item->text(0))) return;
  owner_->ClearPagesModified();
  if (kind == Calibration) {
    // A negative answer leaves the item in the tree, as the calibration was not removed.
    if (owner_->OnRemove(names) < 0) return;
    delete item;
    // Read again after the deletion, because Qt may have made another item current. If that is a
    // calibration, the owner is told to show it.
    const CStringTriple now = GetSelectionNames();
    if (GetSelectionKind() == Calibration && SelectCalibration(now.customer, now.calibration))
      owner_->OnSelect(now, false);
    return;
  }
  if (hasSimulations(names.customer) && !dialogs::askYes(msg::DeleteCustomerWithSimulations, names.customer)) return;
  // A customer that lives in the tree only has nothing stored to delete.
  if (customerExists(c.Get(), names.customer)) VEYRA_CHECK(c->DeleteCustomer(names.customer), c.Get());
  // A customer takes its calibrations along, so the tree is filled anew instead of deleting one
  // item.
  owner_->OnRefreshTree();
}

void CCalibrationTreeCtrl::describe() {
  const CStringTriple names = GetSelectionNames();
  if (names.calibration.isEmpty()) return dialogs::showInfo(msg::NothingSelected);
  owner_->OnDescription();
}

void CCalibrationTreeCtrl::refresh() {
  owner_->OnRefreshTree();
  SelectByNames(lastClick_.customer, lastClick_.calibration);
}

void CCalibrationTreeCtrl::startDrag(Qt::DropActions) {
  QTreeWidgetItem* dragged = currentItem();
  if (!dragged || !dragged->parent()) return;  // customers stay where they are
  // The drag carries the calibration's name alone; dropEvent finds the item again by looking for
  // that name among the selected ones.
  dragRecord(dragged, dragged->text(0).toUtf8(), 16);
}

void CCalibrationTreeCtrl::dropEvent(QDropEvent* e) {
  if (e->source() != this) return e->ignore();
  trackDropTarget(e->position().toPoint());
  QTreeWidgetItem* target = dropTarget_.isValid() ? itemFromIndex(dropTarget_) : nullptr;
  QTreeWidgetItem* dragged = nullptr;
  const QString name = QString::fromUtf8(dragPayloadOf(e->mimeData()));
  for (QTreeWidgetItem* item : selectedItems())
    if (item->parent() && item->text(0) == name) dragged = item;
  // With the action set to ignore, Qt reports no move and has no rows to take away; dropOn moves
  // the item itself.
  e->setDropAction(Qt::IgnoreAction);
  e->accept();
  handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] { dropOn(dragged, target); });
}

void CCalibrationTreeCtrl::dropOn(QTreeWidgetItem* dragged, QTreeWidgetItem* target) {
  // Beeps when nothing would move: no calibration dragged, no target, the item itself, its own
  // customer or a sibling under the same customer.
  if (!dragged || !dragged->parent() || !target || target == dragged || target == dragged->parent() ||
      (target->parent() && target->parent() == dragged->parent()))
    return QApplication::beep();
  // A drop on a calibration means the customer it belongs to.
  QTreeWidgetItem* receiving = target->parent() ? target->parent() : target;
  const QString name = dragged->text(0);
  const QString from = dragged->parent()->text(0);
  // A calibration of that name at the new place would be overwritten by the move.
  if (calibrationExists(publishedCalibrator().Get(), receiving->text(0), name) ||
      calibrationItem(receiving->text(0), name))
    return dialogs::showInfo(msg::CalibrationExists);
  // Marked as a copy: the measured curve moves with the values instead of the default form.
  if (owner_->OnSave({receiving->text(0), name, QStringLiteral("C")}, false) < 0) return;
  selectQuietly(dragged);
  if (owner_->OnRemove({from, name, {}}) < 0) return;
  // Made before the old item is deleted, since its picture is read from that one.
  QTreeWidgetItem* moved = addItem(receiving, name, Image(dragged->data(0, kImageRole).toInt()));
  delete dragged;
  receiving->setExpanded(true);
  selectQuietly(moved);
}

}  // namespace veyra::prodcalib
