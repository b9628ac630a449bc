/*
 * Rounds the edit's number by integer division and multiplication with the step, then hands it to
 * the base's clamp for the range.
 */
#include "ui/widgets/veyra_step_edit.h"

#include "ui/widgets/number_text.h"

namespace veyra::widgets {

void CVeyraStepEdit::SetStep(int step) {
  if (step >= 1) step_ = step;
}

void CVeyraStepEdit::Finish() {
  const QString t = text();
  const long long v = textToInt(t);
  // Division truncates toward zero: with step 5, 13 becomes 10 and -13 becomes -10.
  if (!t.isEmpty())
    setAcceptedText(QString::number(step_ * (v / step_)));
  else if (!emptyAllowed())
    showText(acceptedText());
  if (finishesNumeric()) {
    setAcceptedText(clampedText(textToInt(acceptedText())));
    setText(acceptedText());
  }
  setCursorPosition(acceptedText().size());
}

void CVeyraStepEdit::Step(int direction) {
  // In 64 bits: the next multiple past the int limits is clamped, not wrapped.
  const long long v = textToInt(text());
  const long long s = step_;
  CheckAndSetValue(s * ((v + direction * s) / s));
}

}  // namespace veyra::widgets
