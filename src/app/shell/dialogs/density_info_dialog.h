#pragma once
// The density information window: while the mouse moves over a design view, one row per shown
// screen and picture of the current package with what lies under the cursor. The main frame's
// modeless tool window, opened by command 32923.
#include "app/shell/dialogs/density_info.h"
#include "app/shell/dialogs/info_list_dialog.h"

namespace veyra::app::shelldialogs {

class CDensityInfoDlg : public CInfoListDialog {
 public:
  explicit CDensityInfoDlg(QWidget* parent);

  // The window of that main window, made on first use when `make` is set; null otherwise.
  static CDensityInfoDlg* of(QWidget* mainWindow, bool make);

  // Refreshes the rows for the design through the active view's pipeline; nothing while the
  // window is hidden or there is no pipeline. A failure is thrown.
  void UpdateInfo(IPattern* design, IRenderPipeline* pipeline);

 private:
  void rebuildHeaders(_EDisplayMode mode);

  int layoutMode_ = DisplayMode_Density;
};

}  // namespace veyra::app::shelldialogs
