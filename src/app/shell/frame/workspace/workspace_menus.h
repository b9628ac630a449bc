#pragma once
// The workspace's context menus: the plug-ins' menus by module number, added at start-up, and
// the popup of one of them for a window. The menus stay the plug-ins'; a popup shows their
// entries in a menu of its own, so each opening connects only to its owner.
#include <QPoint>

class QMenu;
class QWidget;

namespace veyra::shell {

class WorkspaceMenus {
 public:
  // Keeps the menu a module gave; a later menu of the same module takes its place.
  static void add(int moduleNr, QMenu* menu);
  static void clear();
  static QMenu* of(int moduleNr);
  // Opens the module's menu at the desktop point for owner, its entries enabled and checked by
  // the owner's update rules; a chosen entry becomes the owner's command. The popup, or null
  // when the module has no menu (-1: suppressed) or there is no owner.
  static QMenu* show(int moduleNr, QPoint desktop, QWidget* owner);
};

}  // namespace veyra::shell
