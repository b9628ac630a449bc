#pragma once
// What the design views ask of the main frame, passed on to it: the zoom boxes. The
// suppressed hot keys, the soft-border distance and the workspace's context menu are not
// the frame's yet; a view does without them as it does without a frame.
#include "app/views/view_frame.h"

namespace veyra::shell {
class CMainFrame;
}

namespace veyra::app {

class ViewFrameLink : public views::ViewFrame {
 public:
  // The link of a main frame, which owns it; null for no frame.
  static ViewFrameLink* of(shell::CMainFrame* frame);

  explicit ViewFrameLink(shell::CMainFrame* frame) : frame_(frame) {}

  void SetSuppressedHotKeys(const unsigned int*, const unsigned int*, unsigned short) override {}
  void UpdateZoomCombo(views::BaseView* view, double displayValue, bool simulationDisplay) override;
  void SelectZoomComboItem(int index) override;
  unsigned int SoftBorderDistance() override { return 0; }
  void ShowPopupMenu(int, int, QPoint, QWidget*) override {}

 private:
  shell::CMainFrame* frame_;
};

}  // namespace veyra::app
