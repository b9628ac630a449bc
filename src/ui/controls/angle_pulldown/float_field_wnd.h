#pragma once
// The angle input's left part: a child window holding the float field, created by class id,
// with no label and no border, bounds -360 to 360 until the host sets a range. A user's change
// of the field is handed to the owner as a queued call, after the field has finished its own
// handling. Its focus goes to the field's edit.
#include <QWidget>
#include <functional>

#include "framework/interfaces/float_field.h"

namespace veyra::controls::angle_pulldown {

class CFloatFieldWnd : public QWidget {
 public:
  // The control numbers of the window and of the field.
  static constexpr int kWindowId = 110, kFieldId = 111;

  CFloatFieldWnd(QWidget* owner, std::function<void()> fieldChanged);

  // Null when the float field's library is missing.
  IFloatField* field() const { return field_; }
  QWidget* fieldWidget() const { return fieldWidget_; }
  // The field's value; 0 without a field.
  double value() const;

 protected:
  void resizeEvent(QResizeEvent* e) override;

 private:
  IFloatField* field_ = nullptr;
  QWidget* fieldWidget_ = nullptr;
  std::function<void()> fieldChanged_;
};

}  // namespace veyra::controls::angle_pulldown
