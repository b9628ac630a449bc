#pragma once
// What the design views ask of the main frame, passed on to it: the zoom boxes, the views'
// notices of their designs (lock, memory reorganisation, entire model, status hint) and the
// suppressed hot keys, the workspace's context menus. The soft-border distance is not the
// frame's yet; a view does without it as it does without a frame.
#include "app/views/view_frame.h"

struct IPattern;

namespace veyra::shell {
class CMainFrame;
}

namespace veyra::app {

class ViewFrameLink : public views::ViewFrame {
 public:
  // The link of a main frame, which owns it; null for no frame.
  static ViewFrameLink* of(shell::CMainFrame* frame);

  explicit ViewFrameLink(shell::CMainFrame* frame) : frame_(frame) {}

  void SetSuppressedHotKeys(const unsigned int* keys, const unsigned int* flags, unsigned short count) override;
  void UpdateZoomCombo(views::BaseView* view, double displayValue, bool simulationDisplay) override;
  void SelectZoomComboItem(int index) override;
  unsigned int SoftBorderDistance() override { return 0; }
  // The module's menu of the workspace (-1: none), owned by the view.
  void ShowPopupMenu(int menu, int value, QPoint desktop, QWidget* owner) override;
  // The sent notices (a reorganisation's start and end, the design under the mouse) reach
  // the frame before the call returns; the others are posted and shown in their order.
  void ViewMessage(unsigned int message, std::uintptr_t wParam) override;
  // Panes 6 and 7 in the length unit: "X: 12 pixel", "Y: 4.00 mm" (the unit's decimals).
  void ShowMousePosition(QPoint filePixel, double resX, double resY) override;
  // The frame's command road; the record is the caller's until the start returns.
  int StartCommand(int moduleNr, int startMode, void* parameter, int cmdMode) override;
  void ShowCommandImage(int command, int imageCommand) override;
  void EnableSelectionOptionsForTool(bool enable) override;
  void ShowSelectionOptionDialog() override;
  views::SelectionOptions selectionOptions() override;
  void SetSelectionResolution(double resX, double resY) override;

 private:
  void informInfoWindows(int message, IPattern* design);

  shell::CMainFrame* frame_;
};

}  // namespace veyra::app
