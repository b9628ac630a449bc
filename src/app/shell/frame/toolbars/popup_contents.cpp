// What a popup gets as it opens: a popup that holds the edit plug-in placeholder (32927)
// lists the edit plug-ins, and an entry of the tool menu buttons (32901, 32920) becomes a
// submenu with that button's menu and the image its toolbar button shows now.
#include <QMenu>

#include "app/shell/frame/frame_ids.h"
#include "app/shell/frame/main_frame.h"
#include "app/shell/frame/plugins/plugin_catalog.h"
#include "framework/interfaces/module_mgr.h"

namespace veyra::shell {
namespace {

constexpr const char* kEditPlugInList = "veyraEditPlugInList";
constexpr const char* kToolMenuOf = "veyraToolMenuOf";

struct ToolMenu {
  int command;
  int menu;
};
constexpr ToolMenu kToolMenus[] = {{cmd::ToolMenu1, 227}, {cmd::ToolMenu2, 228}};

bool holdsEditPlugInPlaceholder(QMenu* popup, QAction* placeholder) {
  return popup->property(kEditPlugInList).toBool() || (placeholder && popup->actions().contains(placeholder));
}

}  // namespace

void CMainFrame::OnShowPopupMenu(QMenu* popup) {
  if (holdsEditPlugInPlaceholder(popup, table_.find(cmd::EditPlugIns))) fillEditPlugIns(popup);
  for (const ToolMenu& t : kToolMenus) renewToolMenuEntries(popup, t.command, t.menu);
}

void CMainFrame::fillEditPlugIns(QMenu* popup) {
  popup->setProperty(kEditPlugInList, true);
  popup->clear();
  if (!modules_) return;
  for (const PlugInDesc& d : editPlugInDescriptions(modules_.Get())) {
    QAction* entry = table_.action(d.moduleNr);
    entry->setText(d.toolTip);
    popup->addAction(entry);
  }
}

// In the popup and its submenus, every entry of the command (or a submenu made for it
// before) is made again from the menu and the toolbar button as they are now.
void CMainFrame::renewToolMenuEntries(QMenu* popup, int command, int menu) {
  QMenu* source = findChild<QMenu*>(QStringLiteral("menu%1").arg(menu));
  QAction* button = table_.find(command);
  for (QAction* a : popup->actions()) {
    if (a->menu() && a->property(kToolMenuOf).toInt() != command) {
      renewToolMenuEntries(a->menu(), command, menu);
      continue;
    }
    if (a != button && a->property(kToolMenuOf).toInt() != command) continue;
    auto* sub = new QMenu(popup);
    if (source) sub->addActions(source->actions());
    auto* entry = new QAction(button ? button->icon() : QIcon(), a->text(), popup);
    entry->setProperty(kToolMenuOf, command);
    entry->setMenu(sub);
    popup->insertAction(a, entry);
    popup->removeAction(a);
    if (a != button) {  // an entry made at an earlier opening goes with its menu
      if (a->menu()) a->menu()->deleteLater();
      a->deleteLater();
    }
  }
}

}  // namespace veyra::shell
