// The browser window's commands: the five menus, the toolbar and the context menu, the update
// rules that enable them, and the commands this window carries out. A command whose handler
// is not there is greyed whatever its rule says.
#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>

#include "color_view_dialog.h"
#include "framework/handler_catch.h"
#include "framework/interfaces/printer_mgr.h"
#include "name_dialogs.h"
#include "swatchery_texts.h"
#include "ui/controls/colour_blocks/tessaly_ctrl.h"

namespace veyra::swatchery {

namespace {

// Commands removed from the menus in clipboard mode.
constexpr int kNotInClipboard[] = {32768, 32782, 32784, 32783, 32774, 32776, 32769};
// The checked options.
constexpr int kOptions[] = {32777, 32786, 32808, 32809, 32773};

// addMenu and the toolbar loop both ask this, so a command left out of the menus is left out of
// the bar as well.
bool removedInClipboard(int id) {
  return std::find(std::begin(kNotInClipboard), std::end(kNotInClipboard), id) != std::end(kNotInClipboard);
}

}  // namespace

// Depends on nothing but its arguments, so it can be asked without a window. The plain-list and
// close conditions are not known here; updateCommands adds them afterwards.
bool commandRule(int id, const CommandContext& c) {
  const bool some = !c.empty;
  switch (id) {
    case 32784: return c.setName;
    case 32775: return some && c.printers > 0;
    // A named book passes even when it is empty, so that a first colour can be entered. More than
    // one selected block fails.
    case 32774: return (c.setName || some) && c.selected <= 1 && !c.readOnly && !c.clipboard;
    case 32776:
    case 32791: return some && c.selected >= 1;
    case 32769:
    case 32792: return some;
    // Needs a current index as well as colours: right after a fill current is -1 and the command
    // stays grey.
    case 32785: return some && !c.readOnly && c.current != -1;
    case 32780: return some && !c.readOnly;
    case 32801: return some;
    case 32802:
    case 32803:
    case 32804:
    case 32805:
    case 32806:
    case 32807: return c.selected == 1;
    case 32777:
    case 32786: return some;
    case 32808: return some && c.monitorGamut;
    case 32809: return some && c.printerGamut;
    case 32779:
    case 32788:
    case 32789:
    case 32790: return some && c.setName;
    default: return true;
  }
}

// Builds one menu from a list of ids in which 0 stands for a separator. Each action is also
// entered in actions_, through which updateCommands and commandAction reach it later.
QMenu* CColorViewDialog::addMenu(const QString& title, std::initializer_list<int> ids) {
  QMenu* menu = menuBar_->addMenu(title);
  for (const int id : ids) {
    if (id == 0) {
      menu->addSeparator();
      continue;
    }
    // The action is never created, so in clipboard mode commandAction returns null for these ids
    // and callers must expect that.
    if (clipboard_ && removedInClipboard(id)) continue;
    QAction* a = menu->addAction(commandText(id));
    a->setObjectName(QString::number(id));
    a->setData(id);
    a->setToolTip(commandToolTip(id));
    a->setCheckable(std::find(std::begin(kOptions), std::end(kOptions), id) != std::end(kOptions));
    // The id is captured by value because the loop variable is gone when the action fires. The
    // guard keeps exceptions from running into Qt's event loop.
    QObject::connect(a, &QAction::triggered, this,
                     [this, id] { handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] { runCommand(id); }); });
    actions_.emplace(id, a);
  }
  // The states are worked out again just before the menu opens, so changes that did not call
  // updateCommands still show.
  QObject::connect(menu, &QMenu::aboutToShow, this, [this] { updateCommands(); });
  return menu;
}

void CColorViewDialog::buildCommands() {
  menuBar_ = new QMenuBar(this);
  addMenu(QStringLiteral("&File"), {32768, 32782, 32784, 32783, 32810, 0, 32775, 0, 32781});
  addMenu(QStringLiteral("&Edit"), {32774, 0, 32776, 32769, 32791, 32792, 0, 32785, 32780, 0, 32801});
  addMenu(QStringLiteral("&Go"), {32802, 32803, 32804, 32805, 32806, 32807});
  addMenu(QStringLiteral("&View"), {32777, 32786, 32808, 32809, 0, 32773, 32778});
  addMenu(QStringLiteral("&Sort"), {32779, 32788, 32789, 32790});
  toolBar_ = new QToolBar(this);
  toolBar_->setObjectName(QString::number(103));
  toolBar_->setIconSize(QSize(16, 16));
  // The bar takes the menus' own QAction objects, so one setEnabled or setChecked serves both
  // places. The menus must therefore be built first.
  for (const int id : {32782, 32810, 32775, 32776, 32785, 32801, 32777, 32786, 32778}) {
    if (clipboard_ && removedInClipboard(id)) continue;
    const auto it = actions_.find(id);
    if (it != actions_.end()) toolBar_->addAction(it->second);
  }
  contextMenu_ = new QMenu(this);
  contextMenu_->setObjectName(QString::number(kContextMenu));
  for (const int id : {32853, 32793, 32854, 32855, 0, 32795, 32796, 32797, 32798, 32799, 32800}) {
    if (id == 0) {
      contextMenu_->addSeparator();
      continue;
    }
    QAction* a = contextMenu_->addAction(commandText(id));
    a->setObjectName(QString::number(id));
    a->setData(id);
    // These actions start disabled and updateCommands passes over them; their states are set apart
    // from the menu rules.
    a->setEnabled(false);
    QObject::connect(a, &QAction::triggered, this,
                     [this, id] { handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] { runCommand(id); }); });
    actions_.emplace(id, a);
  }
  // Neither id is in kNotInClipboard, so both actions exist in either mode and the pointer needs
  // no test.
  for (const int id : {32777, 32773}) commandAction(id)->setChecked(true);
}

QAction* CColorViewDialog::commandAction(int id) const {
  const auto it = actions_.find(id);
  return it == actions_.end() ? nullptr : it->second;
}

// The commands this window carries out.
bool CColorViewDialog::handled(int) const { return true; }

// Takes a snapshot of the window and the grid for commandRule. Without a printer manager the
// printer count stays 0, which greys 32775.
CommandContext CColorViewDialog::commandContext() const {
  CommandContext c;
  c.empty = entries_.empty();
  c.readOnly = readOnly_;
  c.clipboard = clipboard_;
  c.setName = !setName_.isEmpty();
  control_->GetNrOfSel(&c.selected);
  c.current = current_;
  if (printers_) printers_->GetNrOfPrinters(&c.printers);
  long available = 0;
  control_->IsMonitorGamutAvailable(&available);
  c.monitorGamut = available != 0;
  control_->IsPrinterGamutAvailable(&available);
  c.printerGamut = available != 0;
  return c;
}

// Brings the enabled states and check marks of the menus and the toolbar in line with the window.
// It changes nothing before the grid exists.
void CColorViewDialog::updateCommands() {
  if (!control_) return;
  const CommandContext c = commandContext();
  for (const auto& [id, a] : actions_) {
    // QMenu::addAction makes the menu the parent of its action, which is how context menu entries
    // are told apart here.
    if (a->parent() == contextMenu_) continue;
    bool on = commandRule(id, c) && handled(id);
    // A plain list of colours (search results) has no book to work on.
    if (freeList_ && (id == 32768 || id == 32782 || id == 32784 || id == 32783 || id == 32774)) on = false;
    // Replaces the rule's result: closing depends on closeEnabled_ alone, with or without colours.
    if (id == 32781) on = closeEnabled_;
    a->setEnabled(on);
  }
  // Without a gamut its mark goes off.
  if (!c.monitorGamut) showMonitor_ = false;
  // Must come before the check marks are set below. The flags are only cleared here, so a gamut
  // that becomes available again does not switch its mark back on.
  if (!c.printerGamut) showPrinter_ = false;
  // Qt flips a checkable action by itself when it is clicked; setting the mark from option() makes
  // the window's state decide.
  for (const int id : kOptions)
    for (auto [it, end] = actions_.equal_range(id); it != end; ++it) it->second->setChecked(option(id));
  // The position in this list plus one is the sort order: with sortOrder_ 3 only 32789 is checked,
  // with 0 none is.
  const int sortIds[4] = {32779, 32788, 32789, 32790};
  for (int k = 0; k < 4; ++k)
    if (QAction* a = commandAction(sortIds[k])) {
      a->setCheckable(true);
      a->setChecked(sortOrder_ == k + 1);
    }
}

// Menu and context menu ids for the same work share a case. Several conditions are tested again
// here because a call need not come from an action that updateCommands has greyed.
void CColorViewDialog::runCommand(int id) {
  switch (id) {
    case 32768: newBook(); return;
    case 32782: openOtherBook(); return;
    case 32784: saveAs(); return;
    case 32783: importBooks(); return;
    case 32810: exportXml(); return;
    case 32774:
    case 32855:
      if ((!setName_.isEmpty() || !entries_.empty()) && !readOnly_ && !clipboard_) showEditPanel();
      return;
    case 32776:
    case 32853: copyToClipboard(false); return;
    case 32769: copyToClipboard(true); return;
    case 32791:
    case 32793: copyToBook(false); return;
    case 32792: copyToBook(true); return;
    case 32785:
    case 32854:
      if (!readOnly_) deleteSelectedColors();
      return;
    case 32780:
      if (!readOnly_) deleteAllColors();
      return;
    case 32781:
      if (closeEnabled_) closeWindow();
      return;
    case 32778: rowsCols_->showFor(); return;
    case 32775:
      if (printers_ && !entries_.empty()) printColours();
      return;
    case 32779: sortBy(1); return;
    case 32788: sortBy(2); return;
    case 32789: sortBy(3); return;
    case 32790: sortBy(4); return;
    case 32801: runFind(); return;
    case 32777:
    case 32786:
    case 32808:
    case 32809:
    case 32773: toggleOption(id); return;
    // The ids left over go to neighbourCommand, whose result is not used.
    default: neighbourCommand(id); return;
  }
}

}  // namespace veyra::swatchery
