#pragma once
// The angle dial: a 41 x 41 circle with dash marks, a pointer and a hub. A press inside it and
// a drag turn the pointer within the range; angleChange() tells every step, angleChanged() the
// last angle at the release, focusLost() every focus loss but the first. Qt's implicit grab is
// the capture: moves reach the dial after a press on it. No error records: a failure is thrown
// on as a CVeyraException from "AngleCtrl".
#include <QPoint>
#include <QWidget>

#include "framework/interfaces/angle_ctrl.h"
#include "platform/com_object.h"
#include "ui/controls/frame/control_event.h"

namespace veyra::controls::angle_dial {

class CAngleCtrl : public QWidget, public ComEmbedded<CAngleCtrl, IAngleCtrl> {
 public:
  explicit CAngleCtrl(QWidget* parent = nullptr);

  HRESULT SetCtrlAngle(double angle) override;
  HRESULT SetRange(double min, double max) override;
  HRESULT get_DashAngle(double* angle) override;
  HRESULT put_DashAngle(double angle) override;

  ControlEvent<double>& angleChange() { return angleChange_; }
  ControlEvent<double>& angleChanged() { return angleChanged_; }
  ControlEvent<double>& focusLost() { return focusLost_; }

  // For tests and the host: the pointer's screen angle and tip.
  double pointerAngle() const { return pointer_; }
  QPoint pointerEnd() const { return end_; }

 protected:
  void paintEvent(QPaintEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void focusOutEvent(QFocusEvent* e) override;

 private:
  void dragStep(const QMouseEvent& e);
  void paint();

  double pointer_ = 0.0;
  QPoint end_;
  double dash_ = 45.0;
  bool swallowFocusLoss_ = true;
  double min_ = 0.0, max_ = 360.0;
  double last_ = 0.0;
  ControlEvent<double> angleChange_, angleChanged_, focusLost_;
};

}  // namespace veyra::controls::angle_dial
