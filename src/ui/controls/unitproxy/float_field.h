#pragma once
// The float field: a decimal edit within bounds with an optional label part and a border of
// its own. A programmatic SetValue tells nothing; valueChanged() comes from the user only
// (Enter, Tab, or leaving the field with a changed value). In resolution mode the value is in
// pixels per millimetre and is shown in the user's unit mode (dots per inch in inch mode).
// No spin box: the wheel changes nothing.
#include <QLabel>
#include <QPointer>
#include <QWidget>

#include "framework/interfaces/float_field.h"
#include "framework/qv_error.h"
#include "platform/com_object.h"
#include "ui/controls/frame/control_event.h"

namespace veyra::widgets {
class CVeyraEdit;
}

namespace veyra::controls::unitproxy {

class CFloatField : public QWidget, public ComEmbedded<CFloatField, IFloatField, CQVErrorImpl> {
 public:
  explicit CFloatField(QWidget* parent = nullptr);
  ~CFloatField() override;

  HRESULT SetLabelLength(short length) override;
  HRESULT SetBorder(long border) override;
  HRESULT SetMin(double v) override;
  HRESULT SetMax(double v) override;
  HRESULT UseForRes(long on) override;
  HRESULT SetValue(double v) override;
  HRESULT GetValue(double* v) override;
  HRESULT SetDisabled(long disabled) override;
  HRESULT SetFractalDigits(short digits) override;

  ControlEvent<>& valueChanged() { return valueChanged_; }

  widgets::CVeyraEdit* edit() const { return edit_; }
  QLabel* label() const { return label_; }

 protected:
  void resizeEvent(QResizeEvent* e) override;
  void paintEvent(QPaintEvent* e) override;
  void wheelEvent(QWheelEvent* e) override;

 private:
  // Shown value per stored value: 25.4 for a resolution in inch mode, else 1.
  double displayFactor() const;
  void refresh();
  void place();
  void userEntered(bool always);
  HRESULT setBound(double& bound, double v);
  double clamped(double v) const;

  widgets::CVeyraEdit* edit_;
  QLabel* label_;
  double value_ = 0.0, min_ = 0.0, max_ = 100.0;
  int labelLength_ = -1;
  bool border_ = true, forRes_ = false;
  int digits_ = 2;
  ControlEvent<> valueChanged_;
};

}  // namespace veyra::controls::unitproxy
