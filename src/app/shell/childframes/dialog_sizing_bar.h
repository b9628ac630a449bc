#pragma once
// The resizable docking bar that carries a dialog beside a design window: the
// colour-information bar and the vector-information and grid-option bars of a child frame.
// Its caption is drawn in 64 bands between the caption colours (along the bar: vertical
// while docked at the top or bottom), the lock state repaints it at once, showing or hiding
// tells the frame, and a floating bar keeps 80 pixels on the desktop.
#include <QColor>
#include <QDockWidget>
#include <QPointer>
#include <QRect>
#include <functional>

namespace veyra::app {

// Colour of caption band i of 64, each component first + (second - first) * i / 64.
QColor captionBandColor(QColor first, QColor second, int band);
// Whether a floating bar at rect keeps at least 80 pixels on the desktop.
bool keepsOnDesktop(const QRect& rect, const QRect& desktop);
// The screens' joint area.
QRect desktopArea();

class CDialogSizingBar : public QDockWidget {
 public:
  static constexpr int kMinWidth = 100;
  static constexpr int kMinHeight = 80;

  // dialog may be null (a bar without a dialog); the bar takes it as its content.
  CDialogSizingBar(QWidget* dialog, int dialogId, const QString& text, QWidget* parent = nullptr);

  QWidget* dialog() const { return dialog_; }
  int dialogId() const { return dialogId_; }
  void SetLocked(bool locked);
  bool locked() const { return locked_; }
  // Called with the new state whenever the bar is shown or hidden (frame message 1751).
  void setShowListener(std::function<void(bool)> listener) { showListener_ = std::move(listener); }
  // True while the caption runs along a bar docked at the top or bottom.
  bool verticalCaption() const;

 protected:
  void moveEvent(QMoveEvent* e) override;

 private:
  QPointer<QWidget> dialog_;
  int dialogId_;
  bool locked_ = false;
  QPoint lastGood_;
  bool haveLastGood_ = false;
  std::function<void(bool)> showListener_;
};

}  // namespace veyra::app
