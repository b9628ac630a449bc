#pragma once
// The density information window: while the mouse moves over a design view, one row per shown
// screen and picture of the current package with what lies under the cursor. The main frame's
// modeless tool window, opened by command 32923 and shown without taking the focus.
#include <QString>

#include "app/shell/dialogs/density_info.h"
#include "app/shell/dialogs/window_units.h"
#include "ui/dialogs/resizing_dialog.h"

class QLabel;
class QTreeWidget;

namespace veyra::app::shelldialogs {

class CDensityInfoDlg : public dialogs::CVeyraCenteredResizingDialog {
 public:
  explicit CDensityInfoDlg(QWidget* parent);

  // The window of that main window, made on first use when `make` is set; null otherwise.
  static CDensityInfoDlg* of(QWidget* mainWindow, bool make);

  void SetPositionX(const QString& text, int x);
  void SetPositionY(const QString& text, int y);
  // One row holding the text (the cursor left the view).
  void ShowNoData(const QString& text);
  // Refreshes the rows for the design through the active view's pipeline; nothing while the
  // window is hidden or there is no pipeline. A failure is thrown.
  void UpdateInfo(IPattern* design, IRenderPipeline* pipeline);

  QTreeWidget* list() const { return list_; }
  QLabel* markerLabel() const { return marker_; }
  QString positionText(bool y) const;

 protected:
  bool event(QEvent* e) override;  // F1 opens help context 1755
  void resizeEvent(QResizeEvent* e) override;

 private:
  void spreadColumns();
  void rebuildHeaders(_EDisplayMode mode);
  void fill(const std::vector<DensityRow>& rows);
  void showMarker(bool shapeCursor);

  QTreeWidget* list_;
  QLabel *x_, *y_, *marker_;
  WindowUnits units_;
  int posX_ = 0, posY_ = 0;
  _ELengthUnit unit_ = LengthUnit_mm;
  int layoutUnit_ = -1;  // the unit and display of the headers shown; none yet
  int layoutMode_ = DisplayMode_Density;
};

}  // namespace veyra::app::shelldialogs
