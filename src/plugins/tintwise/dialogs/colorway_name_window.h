#pragma once
// The colorway's name window of the colour-information window (template 11142): made once,
// opened centred on the cursor by a double click on a colorway row or the colorway menu's
// Properties. Its OK (11120) renames the colorway through the window (job 27) after the name
// check; a name another colorway has shows message 4294 and leaves a proposal in the edit.
#include <QString>

#include "ui/dialogs/resizing_dialog.h"

class QPushButton;

namespace veyra::widgets {
class CVeyraEdit;
}

namespace veyra::tintwise {

class CColorInfoDialog;

class CPropDialogColorway : public dialogs::CResizingDialog {
 public:
  static constexpr int kTemplate = 11142, kNameEdit = 6031, kOk = 11120, kHelpContext = 1202;
  explicit CPropDialogColorway(CColorInfoDialog* owner);

  void SetColorway(int colorway, const QString& name);
  void ShowName();
  void EnableButtons(bool on);
  // OK: renames when the name changed and passes the check; failures are logged.
  void OnOk();

  int colorway() const { return colorway_; }
  widgets::CVeyraEdit* nameField() const { return name_; }

 protected:
  bool event(QEvent* e) override;
  void showEvent(QShowEvent* e) override;

 private:
  CColorInfoDialog* owner_;
  int colorway_ = -1;
  QString name_value_;
  widgets::CVeyraEdit* name_ = nullptr;
  QPushButton *ok_ = nullptr, *cancel_ = nullptr;
};

}  // namespace veyra::tintwise
