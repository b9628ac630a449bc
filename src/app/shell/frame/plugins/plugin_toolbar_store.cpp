/*
 * Keeps each toolbar's title and button numbers as two string values under a registry key of its
 * own for the current user. Saving joins the numbers with commas; loading splits them again and
 * checks every part, so order and duplicates survive but unacceptable parts do not.
 */
#include "plugin_toolbar_store.h"

#include <QStringList>

#include "app/shell/frame/workspace/workspace_state.h"
#include "platform/log_hook.h"
#include "platform/registry.h"
#include "plugin_catalog.h"

namespace veyra::shell {
namespace {

QString keyOf(int controlId) {
  return QString::fromLatin1(kWorkspaceStateKey) + QStringLiteral("\\ToolBar-%1").arg(controlId);
}

const QString kTitle = QStringLiteral("Title");
const QString kButtons = QStringLiteral("Buttons");

}  // namespace

// Without an accept function only plug-in commands pass. The stored flag, set when wanted, tells a
// toolbar saved with a button string from one without, even if every number in it is dropped.
StoredToolbar loadToolbarState(int controlId, bool (*accept)(int), bool* stored) {
  if (!accept) accept = [](int id) { return isPlugInCommand(id); };
  const Registry& hive = Registry::currentUser();
  StoredToolbar state;
  if (const auto title = hive.value(keyOf(controlId), kTitle); title && title->isString())
    state.title = title->toString();
  const auto buttons = hive.value(keyOf(controlId), kButtons);
  if (stored) *stored = buttons && buttons->isString();
  // If accept takes 7 and 9, "7, x,,9" gives 7 and 9: the empty part is skipped silently, " x" is
  // logged.
  if (buttons && buttons->isString())
    for (const QString& part : buttons->toString().split(u',', Qt::SkipEmptyParts)) {
      bool ok = false;
      const int nr = part.trimmed().toInt(&ok);
      if (ok && accept(nr))
        state.buttons.push_back(nr);
      else
        VEYRA_LOG(LogLevel::Warning,
                  QStringLiteral("Warning: Toolbar %1 keeps no button \"%2\" !").arg(controlId).arg(part));
    }
  return state;
}

void saveToolbarState(int controlId, const StoredToolbar& state) {
  QStringList numbers;
  for (int nr : state.buttons) numbers << QString::number(nr);
  Registry& hive = Registry::currentUser();
  hive.setString(keyOf(controlId), kTitle, state.title);
  hive.setString(keyOf(controlId), kButtons, numbers.join(u','));
}

void removeToolbarState(int controlId) {
  Registry& hive = Registry::currentUser();
  const QString key = keyOf(controlId);
  // The names are read from the key itself, so values other than the title and buttons are deleted
  // too before the key goes.
  for (const QString& name : hive.valueNames(key)) hive.deleteValue(key, name);
  hive.deleteKey(key);
}

}  // namespace veyra::shell
