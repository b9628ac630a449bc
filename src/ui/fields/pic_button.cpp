#include "pic_button.h"

namespace veyra::fields {

CPicButton::CPicButton(QWidget* parent) : QToolButton(parent) {
  setAutoRaise(false);
  setToolButtonStyle(Qt::ToolButtonIconOnly);
  setFocusPolicy(Qt::TabFocus);
}

void CPicButton::SetBitmap(const QPixmap& picture) {
  setIcon(QIcon(picture));
  if (!picture.isNull()) setIconSize(picture.size());
}

// A button in check mode goes down with the click; only the program lets it up again.
void CPicButton::SetCheckMode(bool on) {
  checkMode_ = on;
  setCheckable(on);
  if (!on) setChecked(false);
}

void CPicButton::SetCheck(bool down) {
  if (checkMode_) setChecked(down);
}

void CPicButton::nextCheckState() { setChecked(true); }

}  // namespace veyra::fields
