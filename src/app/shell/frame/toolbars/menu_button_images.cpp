// The image a menu-button command shows: that of the tool it stands for now (the selection
// tool's shape, the last edit tool), as the active view reports it.
#include <QAction>

#include "app/shell/frame/commands/command_table.h"
#include "app/shell/frame/main_frame.h"

namespace veyra::shell {

void CMainFrame::SetMenuButtonImage(int command, int imageCommand) {
  QAction* source = table_.find(imageCommand);
  QIcon icon = source ? source->icon() : QIcon();
  if (icon.isNull()) icon = commandLook(imageCommand).icon;
  // A command without an image of its own leaves the button as it is.
  if (!icon.isNull()) table_.action(command)->setIcon(icon);
}

}  // namespace veyra::shell
