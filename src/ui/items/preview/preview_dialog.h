#pragma once
// The preview window: a resizable tool window beside a command's dialog holding the view area
// the host renders into, the slider area of a source-and-result preview, the button that
// starts choosing a part of the design, the display modes and the zoom steps. What the user
// does becomes observer events of its owner; the view area's width is kept a multiple of 4,
// and a resize is reported once it has settled.
#include <QDialog>
#include <QTimer>
#include <functional>

#include "framework/interfaces/cmd_types.h"
#include "platform/com_ptr.h"
#include "ui/items/preview/preview_areas.h"

class QComboBox;
class QLabel;
class QToolButton;
struct IPreview;

namespace veyra::preview {

struct PreviewSetup {
  int width = 0, height = 0;  // the view area's wanted size
  bool srcAndDest = false;
  bool select = false;  // a part can be chosen
  QString displayModes;
  int defaultMode = 0;
  _EPreviewMode mode = PreviewMode_None;
};

// The '#'-separated entries; a trailing '#' ends the last entry, two in a row hold an empty one.
QStringList splitDisplayModes(const QString& modes);
// Design pixels per view pixel of a zoom entry; 1 for none.
double zoomFactorOf(int index);

class CPreviewDialog : public QDialog {
 public:
  static constexpr int kSettleMs = 250, kMinimum = 190;

  // owner is held until the window goes.
  CPreviewDialog(IPreview* owner, const PreviewSetup& setup, QWidget* parent);
  ~CPreviewDialog() override;

  CViewArea* viewArea() const { return view_; }
  CSliderArea* sliderArea() const { return slider_; }
  QToolButton* selectButton() const { return select_; }
  QComboBox* displayModes() const { return modes_; }
  QLabel* displayModeLabel() const { return modesLabel_; }
  QComboBox* zoomList() const { return zoom_; }
  const Edges& viewRect() const { return view_->viewRect(); }

  int sliderPosition() const { return slider_->position(); }
  // Pixels of the slider area; the view area's divider follows by percentage.
  void setSliderPositionVP(int position);
  void setSliderPercentage(int percent);
  void enableSlider(bool enable);
  void selectionStarted();
  void selectionEnded();
  double zoomFactor() const;
  void updateDisplayModes(const QString& modes, int defaultMode);

  // Whether the user still drags (a mouse button held): the settle waits. Tests replace it.
  std::function<bool()> dragging;
  // The settle check of the resize timer.
  void settle();

 protected:
  void resizeEvent(QResizeEvent* e) override;
  void closeEvent(QCloseEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;

 private:
  void build();
  void initialise();
  void fillDisplayModes();
  void sizeToView();
  void keepMinimum();
  int displayModesWidth() const;
  void measureView();
  void dividerMoved(CDividerArea* sender);
  void inform(int event, const void* data, int size);
  void informShown(int event, const void* data, int size);

  ComPtr<IPreview> owner_;
  PreviewSetup setup_;
  CViewArea* view_ = nullptr;
  CSliderArea* slider_ = nullptr;
  QToolButton* select_ = nullptr;
  QLabel* modesLabel_ = nullptr;
  QComboBox* modes_ = nullptr;
  QComboBox* zoom_ = nullptr;
  Edges reported_;
  bool sliderEnabled_ = false;
  bool settledOnce_ = false;
  bool initialised_ = false;
  QTimer settleTimer_;
};

}  // namespace veyra::preview
