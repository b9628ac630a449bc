#pragma once
// The raster information window: while the mouse moves over a design view with a shape paint
// cursor, one row per shown screen and picture of the current package with the raster size and
// angle measured from the dots under the cursor, and the measured raster drawn over the cursor
// area as parallel lines. The main frame's modeless tool window, opened by command 35061.
#include <memory>

#include "app/shell/dialogs/info_list_dialog.h"
#include "app/shell/dialogs/raster_info.h"
#include "framework/interfaces/veyra_view.h"

struct IVisualize;

namespace veyra::app::shelldialogs {

class CRasterInfoDlg : public CInfoListDialog {
 public:
  explicit CRasterInfoDlg(QWidget* parent);
  ~CRasterInfoDlg() override;

  static CRasterInfoDlg* of(QWidget* mainWindow, bool make);

  // Measures under the cursor of the active view and lists the rows; the overlay goes to that
  // view. Nothing while the window is hidden or there is no view or pipeline. A failure
  // (error 2: Escape held) is thrown.
  void UpdateInfo(IPattern* design, IVeyraView* view, IRenderPipeline* pipeline);
  // The view goes away: the overlay leaves it.
  void ReleaseView(IVeyraView* view);
  // Clears the overlay drawn last from the view.
  void EraseOverlay();

  IVisualize* overlay() const;
  IVeyraView* heldView() const { return view_.Get(); }
  QLabel* hintLabel() const { return hint_; }
  const RasterReading& reading() const { return reading_; }

 protected:
  void positionChanged() override { EraseOverlay(); }
  void hideEvent(QHideEvent* e) override;

 private:
  class Overlay;
  void holdView(IVeyraView* view);
  void dropView();
  void rebuildHeaders();
  // The hint asks for a shape paint cursor while another one is chosen.
  void showHint(bool on);

  std::unique_ptr<Overlay> overlay_;
  ComPtr<IVeyraView> view_;
  RasterReading reading_;
  QLabel* hint_;
};

}  // namespace veyra::app::shelldialogs
