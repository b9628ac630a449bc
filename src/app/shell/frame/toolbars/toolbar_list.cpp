// The bars' own commands: the toolbar list that a right click on the bars opens, with one
// entry per bar to show or hide it, and those show and hide commands.
#include <QMenu>
#include <QToolBar>

#include "app/shell/frame/frame_ids.h"
#include "app/shell/frame/main_frame.h"
#include "app/shell/frame/plugins/plugin_catalog.h"
#include "app/shell/frame/workspace/workspace_layout.h"

namespace veyra::shell {

namespace {
bool isPlugInBarCommand(int id) {
  return id >= kFirstPlugInToolbarId && id < kFirstPlugInToolbarId + kMaxPlugInToolbars;
}
bool isUserBarCommand(int id) { return id >= kFirstUserToolbarId && id <= kLastUserToolbarCommand; }
}  // namespace

bool CMainFrame::isBarCommand(int id) {
  return id == kMainToolBarId || id == kExtToolBar0Id || id == kExtToolBar1Id || isPlugInBarCommand(id) ||
         isUserBarCommand(id);
}

// The bar a show or hide command stands for; null without one.
QToolBar* CMainFrame::barOfCommand(int id) const {
  switch (id) {
    case kMainToolBarId: return mainBar_;
    case kExtToolBar0Id: return ext0_;
    case kExtToolBar1Id: return ext1_;
    default: break;
  }
  // A user toolbar by its number among the user toolbars.
  if (isUserBarCommand(id)) {
    const int index = id - kFirstUserToolbarId;
    return index < int(userBars_.size()) ? userBars_[index] : nullptr;
  }
  const int place = id - kFirstPlugInToolbarId;
  return isPlugInBarCommand(id) && place < int(plugInBars_.size()) ? plugInBars_[place] : nullptr;
}

void CMainFrame::OnToggleBar(int id) {
  if (QToolBar* bar = barOfCommand(id)) bar->setVisible(bar->isHidden());
}

// The customisation's buttons: menu buttons and boxes as on the fixed bars.
void CMainFrame::placeButton(QToolBar* bar, int command, QAction* before) {
  QAction* button = table_.action(command);
  if (bar->actions().contains(button)) bar->removeAction(button);  // a bar holds a command once
  bar->insertAction(before, button);
  applyButtonKinds(bar);
  applyCommandImages();
  updateCommandStates();
}

// Checked while the bar shows; a plug-in place beyond the toolbars is left as it is.
void CMainFrame::updateBarCommand(int id, CommandState& state) {
  if (isPlugInBarCommand(id) && id - kFirstPlugInToolbarId >= int(plugInBars_.size())) return;
  QToolBar* bar = barOfCommand(id);
  state.enabled = bar != nullptr;
  state.checked = bar && !bar->isHidden();
}

// Every plug-in toolbar gets its entry, also those beyond the fifteenth: a hidden one could
// not be shown again otherwise.
QMenu* CMainFrame::createPopupMenu() {
  auto* list = new QMenu(this);
  list->setObjectName(QStringLiteral("menu%1").arg(kToolbarListMenu));
  std::vector<int> ids = {kMainToolBarId, kExtToolBar0Id, kExtToolBar1Id};
  for (std::size_t i = 0; i < plugInBars_.size(); ++i) ids.push_back(kFirstPlugInToolbarId + int(i));
  for (std::size_t i = 0; i < userBars_.size(); ++i) ids.push_back(kFirstUserToolbarId + int(i));
  for (int id : ids) {
    QToolBar* bar = barOfCommand(id);
    if (!bar) continue;
    QAction* entry = table_.action(id);
    entry->setText(bar->windowTitle());
    entry->setIcon(QIcon());  // the check mark tells whether the bar shows
    entry->setCheckable(true);
    list->addAction(entry);
  }
  list->addSeparator();
  list->addAction(table_.action(cmd::Customize));
  updateCommandStates();
  return list;
}

}  // namespace veyra::shell
