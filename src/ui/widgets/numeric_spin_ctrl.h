#pragma once
// A pair of step buttons beside a decimal field: up raises the field's value by the delta,
// down lowers it. The field is not owned. The buddy is a QDoubleSpinBox until the float field
// of the user's units takes its place.
#include <QDoubleSpinBox>
#include <QPointer>
#include <QWidget>

class QToolButton;

namespace veyra::widgets {

class CNumericSpinCtrl : public QWidget {
 public:
  explicit CNumericSpinCtrl(QWidget* parent = nullptr);

  void SetBuddy(QDoubleSpinBox* buddy) { buddy_ = buddy; }
  QDoubleSpinBox* GetBuddy() const { return buddy_; }
  virtual void SetDelta(double delta) { delta_ = delta; }
  virtual double GetDelta() const { return delta_; }

  QToolButton* upButton() const { return up_; }
  QToolButton* downButton() const { return down_; }

 private:
  void step(int change);

  QPointer<QDoubleSpinBox> buddy_;
  double delta_ = 0.0;
  QToolButton* up_;
  QToolButton* down_;
};

}  // namespace veyra::widgets
