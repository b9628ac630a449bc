// The colour-book browser window: its structure, the two fills, the title, rows and columns,
// the current index, the observer link to the colour-set database and the close.
#include "color_view_dialog.h"

#include "browser_order.h"
#include "edit_panel.h"
#include "find_dialog.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QMenuBar>
#include <QToolBar>
#include <QVBoxLayout>

#include "colourbook_names.h"
#include "framework/handler_catch.h"
#include "framework/interfaces/color_view_manager.h"
#include "framework/interfaces/final_destroy.h"
#include "framework/interfaces/printer_mgr.h"
#include "framework/veyra_exception.h"
#include "name_dialogs.h"
#include "swatchery_texts.h"
#include "ui/controls/colour_blocks/tessaly_ctrl.h"
#include "ui/controls/frame/control_registry.h"
#include "view_lifecycle.h"

namespace veyra::swatchery {

namespace {

constexpr unsigned kDefaultRowsCols = 5;

}  // namespace

// The order matters: the grid comes first, buildCommands makes the bars the layout takes, and
// updateTitle comes last because it updates the commands from the finished window.
CColorViewDialog::CColorViewDialog(bool clipboardMode, IColorSet* colorSet, IColorView* view, QWidget* parent)
    : CResizingDialog(kBrowserTemplate, parent), clipboard_(clipboardMode), colorSet_(colorSet), view_(view) {
  setObjectName(clipboardMode ? QStringLiteral("ColourClipboard") : QStringLiteral("ColourBook"));
  setModal(false);
  setWindowIcon(QIcon::fromTheme(QStringLiteral("color-select")));
  setMinimumSize(300, 300);
  resize(460, 420);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(4, 0, 4, 4);
  layout->setSpacing(2);
  ITessalyCtrl* control = nullptr;
  VEYRA_CHECK(controls::createControl(CLSID_Tessaly, this, iid_of<ITessalyCtrl>(), reinterpret_cast<void**>(&control)),
              nullptr);
  // control_ and grid_ are the same object, once as its interface and once as the widget that the
  // layout and the signals need.
  control_ = control;
  grid_ = static_cast<controls::colour_blocks::CTessalyCtrl*>(control);
  grid_->setObjectName(QString::number(kGridControl));
  buildCommands();
  layout->setMenuBar(menuBar_);
  layout->addWidget(toolBar_);
  layout->addWidget(grid_, 1);
  connectGrid();
  control_->ShowColorSlider(showSlider_);
  control_->ShowMonitorable(showMonitor_);
  control_->ShowPrintable(showPrinter_);
  rowsCols_ = new CRowsColsDialog(this, this);
  if (clipboard_) {
    title_ = resourceString(ClipboardTitle);
    control_->SetDropFeature(1);
  }
  if (view_) VEYRA_CHECK(view_->GetPrinterMgr(printers_.ReleaseAndGetAddressOf()), view_.Get());
  if (colorSet_) {
    AddObserverTo(colorSet_.Get(), 0);
    // Set only after the registration has succeeded, so the destructor removes only an observer
    // that was added.
    observingSet_ = true;
  }
  updateTitle();
}

CColorViewDialog::~CColorViewDialog() {
  // An exception that left a destructor would end the program, so the guard catches it here.
  handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] {
    if (observingSet_ && colorSet_) RemoveObserverFrom(colorSet_.Get(), 1);
  });
}

QString CColorViewDialog::GetDialogProfileEntry() const {
  return QStringLiteral("WindowPlacement\\") + (clipboard_ ? QStringLiteral("Clipboard") : QStringLiteral("ColorBook"));
}

// ---- fills

void CColorViewDialog::clear() {
  // The index, the entries, the records and the grid are emptied together, because one index is
  // used for all of them.
  current_ = -1;
  entries_.clear();
  colours_.clear();
  control_->RemoveAllColors();
}

void CColorViewDialog::showEntries() {
  if (entries_.empty()) return;
  // The grid is handed a copy, so nothing it writes through the pointer can reach entries_.
  std::vector<ColorEntry> copy = entries_;
  // AddColors takes its count as a short, so the colours go in blocks of at most 32767: 40000
  // colours go as 32767 and then 7233.
  for (std::size_t at = 0; at < copy.size(); at += 32767) {
    const std::size_t n = std::min<std::size_t>(32767, copy.size() - at);
    control_->AddColors(copy.data() + at, short(n));
  }
  control_->GoToPage(1);
}

// Shows a stored set. clear() runs first and resets the current index to -1; updateTitle runs
// last, when the new count and name are in place.
void CColorViewDialog::fillFromColorSet(_EColorSetType type, const QString& name, bool readOnly,
                                        const QList<_structColor>& colours, unsigned rows, unsigned columns,
                                        int sortOrder) {
  clear();
  control_->SetDropFeature(1);
  freeList_ = false;
  sortOrder_ = sortOrder;
  readOnly_ = readOnly;
  setType_ = type;
  colours_ = colours;
  // Sorting comes before the entries are made, so that colours_[i] and entries_[i] stay the same
  // colour.
  sortColours(colours_, sortOrder);
  for (const _structColor& c : colours_) entries_.push_back(toEntry(c));
  // applyRowsCols below stores under setName_, so the new name must be set first or the values
  // would go to the previous set.
  setName_ = name;
  title_ = clipboard_ ? QString() : resourceString(ColorBookTitle);
  title_ += toShownColorBookName(name);
  if (edit_ && readOnly) edit_->hide();
  applyRowsCols(int(rows), int(columns));
  showEntries();
  updateTitle();
}

// Shows colours that belong to no stored set: the grid takes no drops, and freeList_ greys the
// commands that need a book.
void CColorViewDialog::fillWithColors(const QString& title, const QList<_structColor>& colours, unsigned rows,
                                      unsigned columns, bool readOnly) {
  clear();
  control_->SetDropFeature(0);
  freeList_ = true;
  sortOrder_ = 0;
  readOnly_ = readOnly;
  setType_ = ColorSetType_Book;
  colours_ = colours;
  for (const _structColor& c : colours_) entries_.push_back(toEntry(c));
  // With an empty name applyRowsCols changes only the grid and writes nothing to the database.
  setName_.clear();
  title_ = title;
  if (edit_) edit_->hide();
  applyRowsCols(int(rows), int(columns));
  showEntries();
  updateTitle();
}

// Adds to the records, the entries and the grid alike to keep their indices equal. With 4 colours
// shown, the new one gets index 4 and becomes the current one.
void CColorViewDialog::appendClipboardColor(const _structColor& colour) {
  colours_.append(colour);
  entries_.push_back(toEntry(colour));
  ColorEntry shown = entries_.back();
  control_->AddColor(&shown);
  // The new block is selected without reaching the picker.
  sendToPicker_ = false;
  const long last = long(entries_.size()) - 1;
  control_->JumpToSel(last);
  sendToPicker_ = true;
  current_ = last;
  updateTitle();
}

void CColorViewDialog::updateTitle() {
  QString count = resourceString(ColorCountText);
  // The number goes in before the last two characters of the text: in a text of 10 characters it
  // lands at position 8. The lower bound of 0 covers texts shorter than two characters.
  count.insert(std::max<qsizetype>(0, count.size() - 2), QString::number(entries_.size()));
  setWindowTitle(title_ + QStringLiteral("  ") + count);
  // Setting the same index again is deliberate, as it updates the edit panel and the commands
  // after a fill.
  setCurrentIndex(current_);
}

// Takes -1 for no current colour. The edit panel's entry commands need an index inside colours_
// and exactly one selected block.
void CColorViewDialog::setCurrentIndex(long i) {
  current_ = i;
  if (edit_) {
    long n = 0;
    control_->GetNrOfSel(&n);
    edit_->enableEntryCommands(i >= 0 && i < colours_.size() && n == 1);
  }
  updateCommands();
}

// ---- rows and columns

// The type the shown set is stored under: a card's window writes to its card, not to a book
// of the same name.
_EColorSetType CColorViewDialog::storeType() const { return clipboard_ ? ColorSetType_Card : setType_; }

void CColorViewDialog::applyRowsCols(int rows, int columns) {
  // The grid takes short values; without the clamp 40000 would wrap round to -25536.
  control_->SetRows(short(std::clamp(rows, 0, 32767)));
  control_->SetColumns(short(std::clamp(columns, 0, 32767)));
  // The grid refuses values below 1; nothing is stored for them either.
  if (setName_.isEmpty() || rows < 1 || columns < 1 || !colorSet_) return;
  VEYRA_CHECK(colorSet_->SetRowsCols(setName_, storeType(), rows, columns), colorSet_.Get());
}

// Without a set name or a database there is nothing to read, and the default of 5 is returned.
int CColorViewDialog::storedRows() const {
  if (setName_.isEmpty() || !colorSet_) return int(kDefaultRowsCols);
  int rows = 0, columns = 0;
  VEYRA_CHECK(colorSet_->GetRowsCols(setName_, storeType(), &rows, &columns), colorSet_.Get());
  return rows;
}

int CColorViewDialog::storedColumns() const {
  if (setName_.isEmpty() || !colorSet_) return int(kDefaultRowsCols);
  int rows = 0, columns = 0;
  VEYRA_CHECK(colorSet_->GetRowsCols(setName_, storeType(), &rows, &columns), colorSet_.Get());
  return columns;
}

void CColorViewDialog::restoreRowsCols() {
  // Without a name the stored values would be the default 5, which would replace the layout the
  // plain list was shown with.
  if (setName_.isEmpty()) return;
  control_->SetRows(short(storedRows()));
  control_->SetColumns(short(storedColumns()));
}

void CColorViewDialog::enableColorToolTips(bool on) { control_->EnableColorToolTips(on ? 1 : 0); }

// ---- close, printers, observer

void CColorViewDialog::enableClose(bool on) {
  closeEnabled_ = on;
  updateCommands();
}

void CColorViewDialog::setPrinterMgr(IPrinterMgr* printers) {
  printers_ = printers;
  updateCommands();
}

// The clipboard window is only hidden and keeps its colours for the next showing. A book's window
// is emptied and gives up its view, which ends the window too.
void CColorViewDialog::closeWindow() {
  if (rowsCols_) rowsCols_->hide();
  hide();
  if (clipboard_) return;
  clear();
  // The view ends this window: it is deleted once this handler has returned.
  ComPtr<IColorView> view = std::move(view_);
  // Set before the view is ended, so that code running during that call already sees closing() as
  // true.
  closing_ = true;
  if (view) finalDestroyView(std::move(view));
}

void CColorViewDialog::closeEvent(QCloseEvent* e) {
  // Qt must not close the window itself; closeWindow does the hiding, and a refused close leaves
  // the window as it was.
  e->ignore();
  if (!closeEnabled_) return;
  handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] { closeWindow(); });
}

void CColorViewDialog::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_Escape) {
    // Escape closes as the window's Close does (not a bare hide).
    e->accept();
    if (closeEnabled_) handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] { closeWindow(); });
    return;
  }
  if (e->matches(QKeySequence::Find)) {
    // The shortcut obeys the same rule as the menu command. The key is accepted even when the rule
    // refuses it, so it does not travel on to the parent.
    if (commandRule(32801, commandContext())) handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] { runFind(); });
    return e->accept();
  }
  if (e->key() == Qt::Key_F3) {
    const bool backward = e->modifiers() & Qt::ShiftModifier;
    handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] { findAgain(backward); });
    return e->accept();
  }
  if (e->matches(QKeySequence::SelectAll) && !entries_.empty()) {
    control_->SelectAll();
    // A current index already set is kept; only without one does the first colour become current.
    if (current_ == -1) setCurrentIndex(0);
    return e->accept();
  }
  CResizingDialog::keyPressEvent(e);
}

void CColorViewDialog::resizeEvent(QResizeEvent* e) { CResizingDialog::resizeEvent(e); }

// Reloads when the database reports a changed set, but only for cards and the clipboard; a book's
// window keeps what it loaded.
HRESULT CColorViewDialog::InformedAction(unsigned long, _EObserverEvent event, unsigned char*, int) {
  // A notification that arrives while another is being handled, for example one caused by the
  // reload itself, is dropped, which prevents endless recursion.
  if (busy_) return S_OK;
  busy_ = true;
  // The destructor resets busy_ on every way out, exceptions included; otherwise one failed reload
  // would block all later notifications.
  struct Clear {
    bool& b;
    ~Clear() { b = false; }
  } clearBusy{busy_};
  VEYRA_COM_TRY
  if (event == ObserverEvent_ColorSetChanged && (setType_ == ColorSetType_Card || clipboard_)) reloadColors();
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

void CColorViewDialog::connectGrid() {
  // Wraps a body for any grid signal: the signal's arguments are accepted and dropped, and
  // exceptions stop at the guard. dropColor needs its argument and is therefore written out.
  const auto guarded = [this](auto body) {
    return [this, body](auto&&...) { handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] { body(); }); };
  };
  grid_->changeSel().connect(guarded([this] { selectionChanged(); }));
  grid_->rBtnDown().connect(guarded([this] { showContextMenu(); }));
  grid_->dropColor().connect(
      [this](const ColorEntry& e) { handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] { dropColor(e); }); });
  grid_->lBtnDblClk().connect(guarded([this] {
    // The double click bypasses the menu, so it tests for itself that the set is writable and not
    // the clipboard, as runCommand does for 32774.
    if ((!setName_.isEmpty() || !entries_.empty()) && !readOnly_ && !clipboard_) showEditPanel();
  }));
  grid_->startDragging().connect(guarded([this] { trashDrag(true); }));
  grid_->stopDragging().connect(guarded([this] { trashDrag(false); }));
  grid_->deletePressed().connect(guarded([this] {
    if (!readOnly_) deleteSelectedColors();
  }));
  grid_->wantHelp().connect([] {});
}

}  // namespace veyra::swatchery
