#pragma once
// What a view asks of the main frame: the suppressed hot keys of the active view, the zoom
// boxes, the soft-border distance and the workspace's context menu. The frame implements it;
// a view without a frame does without.
#include <QPoint>
#include <cstdint>

class QWidget;

namespace veyra::views {

class BaseView;

// What the frame's selection-option window holds; without the window these defaults apply.
struct SelectionOptions {
  int value = 0;  // 0 while its option is off
  int option = 0;
  bool checked = false;
  int distance = 1;  // the grow and shrink distance
  int mode = 0;      // the combine mode
};

class ViewFrame {
 public:
  virtual ~ViewFrame() = default;
  // Replaces the frame's suppressed hot keys (at most 32 pairs).
  virtual void SetSuppressedHotKeys(const unsigned int* keys, const unsigned int* flags, unsigned short count) = 0;
  // Refills the zoom boxes from the view's zoom list and shows the value.
  virtual void UpdateZoomCombo(BaseView* view, double displayValue, bool simulationDisplay) = 0;
  virtual void SelectZoomComboItem(int index) = 0;
  virtual unsigned int SoftBorderDistance() = 0;
  // Shows the context menu of that menu resource (-1: none) at the desktop point.
  virtual void ShowPopupMenu(int menu, int value, QPoint desktop, QWidget* owner) = 0;
  // The view's notices to the frame: 0x4CE the mouse left a view, 0x4CF it moved over a
  // design (wParam the IPattern), 1184 the design's lock (wParam 1 locked), 1185 and 1186
  // start and end of a memory reorganisation, 1192 the entire-model flag.
  virtual void ViewMessage(unsigned int message, std::uintptr_t wParam) {
    (void)message;
    (void)wParam;
  }
  // The design pixel under the mouse and the design's pixels per millimetre, for the frame's
  // position panes.
  virtual void ShowMousePosition(QPoint filePixel, double resX, double resY) {
    (void)filePixel;
    (void)resX;
    (void)resY;
  }
  // Starts a plug-in command on the frame's road (module, start mode, the caller's record,
  // no sink, the command mode, the active view): the command id, -1 when none started.
  virtual int StartCommand(int moduleNr, int startMode, void* parameter, int cmdMode) {
    (void)moduleNr, (void)startMode, (void)parameter, (void)cmdMode;
    return -1;
  }
  // Every button of the menu-button command shows the image of the other command.
  virtual void ShowCommandImage(int command, int imageCommand) { (void)command, (void)imageCommand; }
  // The selection-option window's tool controls follow the magic selection.
  virtual void EnableSelectionOptionsForTool(bool enable) { (void)enable; }
  virtual SelectionOptions selectionOptions() { return {}; }
  // Shows the selection-option window (made on first use).
  virtual void ShowSelectionOptionDialog() {}
  // The selection-option window's distances follow the design's pixels per millimetre.
  virtual void SetSelectionResolution(double resX, double resY) { (void)resX, (void)resY; }
};

}  // namespace veyra::views
