#pragma once
// The magnifier of a design view: the design in an overview of its own at a zoom of its own,
// following the cursor over the view (its centre marked with a cross and a circle) or zooming
// the view to a rectangle dragged in it. The two modes exclude each other. Cancel and the
// close box hide it; the view that opened it deletes it.
#include <QRect>

class QPainter;

#include "app/views/overview/overview_dialog.h"
#include "framework/interfaces/visualize.h"

namespace veyra::views {
class CImageView;
}

namespace veyra::app::shelldialogs {

class DialogToolBar;

// The magnifier's centre marker over a window of that size: a cross and a circle around its
// middle, in the cursor settings' colour and line style.
void paintCentreMarker(QPainter& dc, int width, int height);

class CMagnifierDialog : public views::COverviewDialog {
 public:
  CMagnifierDialog(IPattern* design, views::CImageView* view, QWidget* parent);
  ~CMagnifierDialog() override;

  void OnInitDialog() override;
  QString GetDialogProfileEntry() const override { return QStringLiteral("WindowPlacement\\Magnifier"); }

  // Centres the overview on the design pixel while the follow mode is on.
  void CenterAt(int x, int y);
  void ToggleFollowCursor();
  void UpdateTitle();
  bool followsCursor() const { return follow_; }
  bool zoomsToRectangle() const { return rectangle_; }

  // The toolbar's commands and their states.
  void onCommand(int id);
  bool enabled(int id) const;
  bool checked(int id) const;
  // The view zoomed and scrolled so that rectangle r of the overview (client pixels) fills
  // it: -1 without overview or view, 0 otherwise.
  int OnZoomToRectangle(QRect r);
  DialogToolBar* toolBar() const { return toolBar_; }
  IVisualize* centreMarker();
  // Cancel hides it.
  void reject() override { hide(); }

 protected:
  bool event(QEvent* e) override;
  void closeEvent(QCloseEvent* e) override;

 private:
  class CentreMarker;
  void OnToggleFollowCursor();
  void OnToggleRectangleZoom();

  std::unique_ptr<CentreMarker> marker_;
  views::CImageView* view_;
  DialogToolBar* toolBar_ = nullptr;
  bool follow_ = false;
  bool rectangle_ = false;
};

}  // namespace veyra::app::shelldialogs
