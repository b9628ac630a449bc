#pragma once
// The numeric edit whose value is a multiple of a step: Up and Down go to the next multiple,
// finishing rounds toward zero to one. Escape tells nobody.
#include "ui/widgets/veyra_edit.h"

namespace veyra::widgets {

class CVeyraStepEdit : public CVeyraEdit {
 public:
  explicit CVeyraStepEdit(QWidget* parent = nullptr) : CVeyraEdit(parent) {}

  // Steps below 1 are refused (the previous step stays): the value is divided by it.
  void SetStep(int step);
  int GetStep() const { return step_; }
  void Finish() override;

 protected:
  void Step(int direction) override;
  bool tellsEscape() const override { return false; }

 private:
  int step_ = 1;
};

}  // namespace veyra::widgets
