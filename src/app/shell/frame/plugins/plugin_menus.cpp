// The plug-in popups of the menu bar: one per plug-in toolbar name, in front of the Window
// menu, every entry placed along its "#"-path; and the lists of done and undone commands of
// the undo and redo buttons.
#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <algorithm>

#include "app/shell/frame/design_view.h"
#include "app/shell/frame/frame_dialogs.h"
#include "app/shell/frame/frame_ids.h"
#include "app/shell/frame/main_frame.h"
#include "framework/interfaces/pattern.h"
#include "framework/interfaces/pattern_cmds.h"
#include "framework/veyra_exception.h"

namespace veyra::shell {
namespace {

QMenu* findSubMenu(QMenu* popup, const QString& text) {
  for (QAction* a : popup->actions())
    if (a->text() == text) return a->menu();  // the first item of that text, a submenu or not
  return nullptr;
}

}  // namespace

// The menu bar is built anew on every run, so it holds only loaded modules: there is
// nothing stored to clean of unavailable entries.
bool CMainFrame::UpdatePlugInMenus() {
  QMenuBar* bar = menuBar();
  for (QMenu* popup : plugInPopups_) {
    bar->removeAction(popup->menuAction());
    delete popup;
  }
  plugInPopups_.clear();
  QAction* before = nullptr;
  for (QAction* a : bar->actions())
    if (a->property(kPlugInMenusBefore).toBool()) before = a;
  std::vector<int> modulesInMenus;
  for (const PlugInDesc& d : plugInDescriptions(modules_.Get())) {
    const QString name = plugInToolbarName(modules_.Get(), d.toolbar);
    const QString plain = QString(name).remove(u'&');
    auto popup =
        std::ranges::find_if(plugInPopups_, [&](QMenu* m) { return QString(m->title()).remove(u'&') == plain; });
    if (popup == plugInPopups_.end()) {
      auto* menu = new QMenu(name, this);
      bar->insertMenu(before, menu);
      watchMenu(menu);
      popup = plugInPopups_.insert(plugInPopups_.end(), menu);
    }
    AddModuleToMenu(*popup, d.menuName, d.moduleNr);
    modulesInMenus.push_back(d.moduleNr);
  }
  return SetBasicCommands(modulesInMenus.data(), int(modulesInMenus.size()));
}

// The kit's menus showed only these until the user asked for the rest. Qt's menus always show
// every entry, so the list is kept to be asked (`isBasicCommand`): each of them is in a menu.
bool CMainFrame::SetBasicCommands(const int* moduleNrs, int count) {
  // 32771 the toolbar list, 59392 and 58496 the main and the first extension toolbar's switches.
  static constexpr int kFixed[] = {32771,
                                   cmd::FileNew,
                                   cmd::FileOpen,
                                   cmd::FileSave,
                                   cmd::ColorInfo,
                                   cmd::FileProperty,
                                   cmd::FilePrint,
                                   cmd::AppExit,
                                   cmd::PrintPreview,
                                   cmd::EditCut,
                                   cmd::EditPaste,
                                   cmd::EditUndo,
                                   cmd::AppAbout,
                                   kMainToolBarId,
                                   kExtToolBar0Id,
                                   cmd::Customize,
                                   cmd::ColourPicker,
                                   cmd::Setup,
                                   cmd::WindowTileHorz,
                                   cmd::WindowList};
  basicCommands_.assign(std::begin(kFixed), std::end(kFixed));
  for (int i = 0; moduleNrs && i < count; ++i) basicCommands_.push_back(moduleNrs[i]);
  return true;
}

bool CMainFrame::isBasicCommand(int id) const { return std::ranges::find(basicCommands_, id) != basicCommands_.end(); }

// Every part of the path but the last is a submenu, found by its exact text or appended;
// the entry is appended to the last one. Nothing is sorted.
void CMainFrame::AddModuleToMenu(QMenu* popup, const QString& path, int moduleNr) {
  const QStringList parts = path.split(u'#');
  for (qsizetype i = 0; i + 1 < parts.size(); ++i) {
    QMenu* sub = findSubMenu(popup, parts[i]);
    popup = sub ? sub : popup->addMenu(parts[i]);
  }
  QAction* entry = table_.action(moduleNr);
  entry->setText(parts.back());
  popup->addAction(entry);
}

// The undo button lists the done commands of the active view's design (33100 + i), the redo
// button the undone ones (33000 + i); at most 100 each, so the two ranges never meet.
void CMainFrame::fillCommandList(QMenu* popup, bool done) {
  try {
    popup->clear();
    CVeyraView* view = GetActiveVeyraView();
    ComPtr<IPatternCmds> cmds;
    if (IPattern* design = view ? view->pattern() : nullptr)
      VEYRA_CHECK(queryInterface(design, cmds.ReleaseAndGetAddressOf()), design);
    if (cmds) {
      unsigned int count = 0;
      VEYRA_CHECK(done ? cmds->GetNrOfDoneEntries(&count) : cmds->GetNrOfUnDoneEntries(&count), cmds.Get());
      const int base = done ? cmd::FirstDoneEntry : cmd::FirstUndoneEntry;
      for (unsigned int i = 0; i < std::min(count, unsigned(kMaxCommandListEntries)); ++i) {
        QString name;
        VEYRA_CHECK(done ? cmds->GetNameOfDoneEntry(i, &name) : cmds->GetNameOfUnDoneEntry(i, &name), cmds.Get());
        QAction* entry = table_.action(base + int(i));
        entry->setText(name);
        entry->setIcon(QIcon());
        popup->addAction(entry);
      }
    }
    if (view) view->commandListShown(done);
    updateCommandStates();
  } catch (...) {
    showCaughtWithInfo(kInfoFrameCreation, VEYRA_SOURCE_FILE, __LINE__);
  }
}

}  // namespace veyra::shell
