#pragma once
// The angle input: the float field on the left, in which the user types the angle in the user's
// angle convention, and a 23-pixel arrow button on the right, whose press opens (or closes) the
// angle dial in a small window at the control's top right; turning the dial fills the field.
// Events: buttonPressed(), buttonReleased() (every release and every move over the control),
// angleChange() at each drag step, angleChanged() for SetAngle, a drag's end and the user's
// entry, all in host angles. Only GetAngle keeps error records.
#include <QImage>
#include <QWidget>

#include "framework/interfaces/angle_pulldown_ctrl.h"
#include "framework/qv_error.h"
#include "platform/com_object.h"
#include "ui/controls/frame/control_drawing.h"
#include "ui/controls/frame/control_event.h"

namespace veyra::controls::angle_dial {
class CAngleCtrl;
}

namespace veyra::controls::angle_pulldown {

class CAngleDialPopup;
class CFloatFieldWnd;

class CAnglePulldownCtrl : public QWidget, public ComEmbedded<CAnglePulldownCtrl, IAnglePulldownCtrl, CQVErrorImpl> {
 public:
  static constexpr int kButtonWidth = 23;

  explicit CAnglePulldownCtrl(QWidget* parent = nullptr);
  ~CAnglePulldownCtrl() override;

  HRESULT SetAngle(double angle) override;
  HRESULT SetDisabled(long disable) override;
  HRESULT SetRange(double min, double max) override;
  HRESULT GetAngle(double* result) override;
  HRESULT SetFractalDigits(short digits) override;

  ControlEvent<>& buttonPressed() { return buttonPressed_; }
  ControlEvent<>& buttonReleased() { return buttonReleased_; }
  ControlEvent<double>& angleChanged() { return angleChanged_; }
  ControlEvent<double>& angleChange() { return angleChange_; }

  // For tests and hosts: the parts and the state behind them.
  CFloatFieldWnd* fieldWindow() const { return fieldWnd_; }
  CAngleDialPopup* popup() const { return popup_; }
  angle_dial::CAngleCtrl* dial() const;
  bool popupOpenFlag() const { return popupOpen_; }
  bool pressed() const { return pressed_; }
  Rect buttonRect() const;

 protected:
  void paintEvent(QPaintEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;

 private:
  bool onButton(QPoint p) const;
  void press();
  void showPopup();
  void closePopup();
  void setField(double v);
  void dialChange(double d);
  void dialChanged(double d);
  // The field read back into the circle; source 1 the user's entry, 0 a drag step.
  void reread(int source);
  void paint();

  double min_ = 0.0, max_ = 32767.0;
  double system_ = 0.0;
  bool pressed_ = false;
  long disabled_ = 0;
  bool popupOpen_ = false;
  CAngleDialPopup* popup_;
  CFloatFieldWnd* fieldWnd_;
  QImage arrow_;
  ControlEvent<> buttonPressed_, buttonReleased_;
  ControlEvent<double> angleChanged_, angleChange_;
};

}  // namespace veyra::controls::angle_pulldown
