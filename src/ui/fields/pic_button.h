#pragma once
// A picture button of the tool windows: an image in place of a caption, a tooltip, and in
// check mode a button that stays down once clicked until the program releases it (the window
// decides which of its buttons is down). clicked() (the button's own) tells a click of the user.
//
//   auto* add = new veyra::fields::CPicButton(this);
//   add->SetBitmap(QPixmap(":/pictures/249.png"));
//   add->SetCheckMode(true);
//   QObject::connect(add, &CPicButton::clicked, [&] { chooseMode(1); });
#include <QPixmap>
#include <QToolButton>

namespace veyra::fields {

class CPicButton : public QToolButton {
 public:
  explicit CPicButton(QWidget* parent = nullptr);

  void SetBitmap(const QPixmap& picture);
  void SetToolTip(const QString& text) { setToolTip(text); }
  void SetCheckMode(bool on);
  bool GetCheckMode() const { return checkMode_; }
  void SetCheck(bool down);
  bool GetCheck() const { return isChecked(); }

 protected:
  void nextCheckState() override;

 private:
  bool checkMode_ = false;
};

}  // namespace veyra::fields
