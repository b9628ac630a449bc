/*
 * Builds a QAction from commandLook and commandTexts on the first request and returns the same one
 * afterwards.
 */
#include "command_table.h"

#include <QAction>

namespace veyra::shell {

QAction* CommandTable::action(int id) {
  if (QAction* a = find(id)) return a;
  const CommandLook look = commandLook(id);
  auto* a = new QAction(look.icon, look.text, owner_);
  a->setObjectName(QString::number(id));
  a->setData(id);
  if (!look.keys.isEmpty()) a->setShortcuts(look.keys);
  a->setCheckable(look.checkable);
  const CommandTexts texts = commandTexts(id);
  a->setStatusTip(texts.status);
  // Without a tooltip text the menu text serves, less its mnemonic marks: "&Save" becomes "Save".
  a->setToolTip(texts.toolTip.isEmpty() ? QString(look.text).remove(u'&') : texts.toolTip);
  // The lambda holds this, so the table must stay in place while its actions can fire.
  QObject::connect(a, &QAction::triggered, owner_, [this, id] { triggered_(id); });
  actions_.emplace(id, a);
  return a;
}

QAction* CommandTable::find(int id) const {
  const auto it = actions_.find(id);
  return it == actions_.end() ? nullptr : it->second;
}

}  // namespace veyra::shell
