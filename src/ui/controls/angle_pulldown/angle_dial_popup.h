#pragma once
// The small window of the angle input that holds the angle dial: frameless, 47 x 47 with a
// raised frame around the 41 x 41 dial, a tool window of the control's window (not a Qt popup,
// whose own outside-click closing would stand in for the control's button). The dial's drag
// steps and ends go to the owner as direct calls; its focus loss hides the window, and so does
// a press anywhere else in the program but on the owner (a click on another window need not move the keyboard
// focus under X, and the dial lets its first focus loss pass).
#include <QWidget>
#include <functional>

#include "framework/interfaces/angle_ctrl.h"

namespace veyra::controls::angle_dial {
class CAngleCtrl;
}

namespace veyra::controls::angle_pulldown {

class CAngleDialPopup : public QWidget {
 public:
  static constexpr int kSize = 47, kFrame = 3, kDialId = 112;

  CAngleDialPopup(QWidget* owner, std::function<void(double)> dialChange, std::function<void(double)> dialChanged);

  // Null when the dial's library is missing.
  IAngleCtrl* dial() const { return dial_; }
  angle_dial::CAngleCtrl* dialWidget() const { return dialWidget_; }
  // Shown with its top left at the global point, the dial taking the focus.
  void showAt(QPoint topLeft);

 protected:
  void paintEvent(QPaintEvent* e) override;
  void hideEvent(QHideEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  IAngleCtrl* dial_ = nullptr;
  angle_dial::CAngleCtrl* dialWidget_ = nullptr;
};

}  // namespace veyra::controls::angle_pulldown
