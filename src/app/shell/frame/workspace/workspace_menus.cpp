/*
 * Keeps one menu per module number in a map shared by the whole process and builds popups from it.
 * The map holds QPointers, so a menu destroyed by its owner reads as null in of() and show().
 */
#include "app/shell/frame/workspace/workspace_menus.h"

#include <QAction>
#include <QMenu>
#include <QPointer>
#include <map>

#include "app/shell/frame/commands/command_target.h"

namespace veyra::shell {
namespace {

std::map<int, QPointer<QMenu>>& moduleMenus() {
  static std::map<int, QPointer<QMenu>> menus;
  return menus;
}

int commandOf(const QAction* action) {
  bool ok = false;
  const int id = action->data().toInt(&ok);
  return ok ? id : 0;
}

}  // namespace

void WorkspaceMenus::add(int moduleNr, QMenu* menu) {
  if (menu) moduleMenus()[moduleNr] = menu;
}

void WorkspaceMenus::clear() { moduleMenus().clear(); }

QMenu* WorkspaceMenus::of(int moduleNr) {
  const auto found = moduleMenus().find(moduleNr);
  return found == moduleMenus().end() ? nullptr : found->second.data();
}

QMenu* WorkspaceMenus::show(int moduleNr, QPoint desktop, QWidget* owner) {
  QMenu* source = moduleNr < 0 ? nullptr : of(moduleNr);
  auto* target = dynamic_cast<CommandTarget*>(owner);
  if (!source || !owner) return nullptr;
  auto* popup = new QMenu(owner);
  popup->setObjectName(QStringLiteral("ModuleContextMenu"));
  popup->setAttribute(Qt::WA_DeleteOnClose);
  for (QAction* a : source->actions()) {
    const int id = commandOf(a);
    // Starts from the action's present state, which the owner's updateCommand() may then change.
    CommandState state{a->isEnabled(), a->isChecked()};
    if (target && id && target->updateCommand(id, state)) {
      a->setEnabled(state.enabled);
      // setChecked() has no effect on an action that is not checkable, so this has to come first.
      if (state.checked) a->setCheckable(true);
      a->setChecked(state.checked);
    }
    popup->addAction(a);
  }
  QPointer<QWidget> guarded(owner);
  QObject::connect(popup, &QMenu::triggered, owner, [guarded, target](QAction* a) {
    const int id = commandOf(a);
    // target is a plain pointer into the owner, so guarded is tested before it is used.
    if (guarded && target && id && target->handlesCommand(id)) target->onCommand(id);
  });
  // popup() returns at once; the menu deletes itself when it closes.
  popup->popup(desktop);
  return popup;
}

}  // namespace veyra::shell
