#pragma once
// One QAction per command id, shared by the menus and the toolbars; triggering one sends
// its id down the road of commands.
#include <QIcon>
#include <QKeySequence>
#include <QString>
#include <functional>
#include <map>

class QAction;
class QObject;

namespace veyra::shell {

class CommandTable {
 public:
  CommandTable(QObject* owner, std::function<void(int)> triggered) : owner_(owner), triggered_(std::move(triggered)) {}

  // The id's action, made on first use (objectName and data are the id).
  QAction* action(int id);
  // The id's action, or null when none was made.
  QAction* find(int id) const;
  const std::map<int, QAction*>& all() const { return actions_; }

 private:
  QObject* owner_;
  std::function<void(int)> triggered_;
  std::map<int, QAction*> actions_;
};

// The text and button image of a fixed command.
struct CommandLook {
  QString text;
  QIcon icon;
  QList<QKeySequence> keys;  // the first is the one menus show
  bool checkable = false;    // an on/off switch: its update sets the check mark
};
CommandLook commandLook(int id);

// What the status bar and the tooltip say of a command; empty where the tables say nothing.
struct CommandTexts {
  QString status;
  QString toolTip;
};
CommandTexts commandTexts(int id);

}  // namespace veyra::shell
