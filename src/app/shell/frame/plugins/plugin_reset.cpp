// The reset of plug-in toolbars and popups to what the descriptions give them: every place
// shows the toolbar of the name the module manager gives its number, with exactly the
// buttons of that name's modules.
#include <QToolBar>
#include <algorithm>

#include "app/shell/frame/frame_dialogs.h"
#include "app/shell/frame/frame_ids.h"
#include "app/shell/frame/main_frame.h"
#include "framework/veyra_exception.h"
#include "plugin_catalog.h"

namespace veyra::shell {

bool CMainFrame::ResetPlugInToolbar(int toolbar) {
  if (!plugInUiBuilt_ || !modules_) return false;
  try {
    const int places = int(plugInBars_.size());
    if (toolbar == -1) {
      for (int i = 0; i < places; ++i) resetPlugInPlace(i);
    } else if (toolbar >= 0 && toolbar < places) {
      resetPlugInPlace(toolbar);
    }
    savePlugInToolBars();
    updateCommandStates();
    return true;
  } catch (...) {
    showCaughtWithInfo(kInfoFrameCreation, VEYRA_SOURCE_FILE, __LINE__);
    return false;
  }
}

// A toolbar of the place's name standing elsewhere changes places (and ids) with the one
// here, and the place it came from is reset in turn.
void CMainFrame::resetPlugInPlace(int place) {
  const QString name = plugInToolbarName(modules_.Get(), place).remove(u'&');
  int moved = -1;
  if (plugInBars_[place]->windowTitle() != name) {
    const auto found =
        std::ranges::find_if(plugInBars_, [&](const QToolBar* bar) { return bar->windowTitle() == name; });
    if (found != plugInBars_.end()) {
      moved = int(found - plugInBars_.begin());
      std::swap(plugInBars_[place], plugInBars_[moved]);
      plugInBars_[place]->setObjectName(QString::number(kFirstPlugInToolbarId + place));
      plugInBars_[moved]->setObjectName(QString::number(kFirstPlugInToolbarId + moved));
    }
  }
  QToolBar* bar = plugInBars_[place];
  bar->clear();
  bar->setWindowTitle(name);
  for (const PlugInDesc& d : plugInDescriptions(modules_.Get())) {
    QAction* button = plugInButton(d);
    if (d.toolbar == place && isPlugInCommand(d.moduleNr)) bar->addAction(button);
  }
  if (moved > place) resetPlugInPlace(moved);
}

bool CMainFrame::ResetPlugInMenus() {
  if (!toolbarsCreated_) return false;
  try {
    return UpdatePlugInMenus();
  } catch (...) {
    showCaughtWithInfo(kInfoFrameCreation, VEYRA_SOURCE_FILE, __LINE__);
    return false;
  }
}

}  // namespace veyra::shell
