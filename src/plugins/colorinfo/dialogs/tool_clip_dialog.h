#pragma once
// The two clip percentages of the tone-curve window's automatic curve (template 226): the
// shares of all counted pixels the curve's upper (first) and lower (second) end leave out.
// Both fields show 0.5; OK keeps what they hold, Cancel gives 0 and 0.
#include "ui/dialogs/resizing_dialog.h"

namespace veyra::controls::unitproxy {
class CFloatField;
}

namespace veyra::colorinfo {

class CClipPercentDialog : public dialogs::CVeyraCenteredDialog {
 public:
  static constexpr int kTemplate = 226;
  static constexpr int kFirstField = 293, kSecondField = 294;

  explicit CClipPercentDialog(QWidget* parent);

  double firstValue() const { return first_; }
  double secondValue() const { return second_; }

  void accept() override;
  void reject() override;

 private:
  controls::unitproxy::CFloatField* firstField_;
  controls::unitproxy::CFloatField* secondField_;
  double first_ = 0.0, second_ = 0.0;
};

}  // namespace veyra::colorinfo
