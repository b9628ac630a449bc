#pragma once
// The modal question for a group's name (template 207), when the transformer groups a
// selection or renames a group, with the user's choice whether to be asked at all next time
// (the edit settings' ask-for-group-name flag, written on OK only).
//
//   CGroupNameDlg ask;
//   ask.SetName(proposed);
//   if (ask.exec() == QDialog::Accepted) name = ask.GetName();
#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>

namespace veyra::vector_tools {

class CGroupNameDlg : public QDialog {
 public:
  static constexpr int kTemplate = 207;
  static constexpr int kNameEdit = 220;
  static constexpr int kAskAgain = 227;
  static constexpr int kMaxNameLength = 30;

  explicit CGroupNameDlg(QWidget* parent = nullptr);

  void SetName(const QString& name) { name_ = name; }
  QString GetName() const { return name_; }
  // Reads the setting, shows the name selected in the focused edit, and on OK keeps the name
  // and writes the check box to the setting; closed, it gives the keyboard back to the widget
  // that had it before. A failing settings call throws CVeyraException.
  int exec() override;

  QLineEdit* nameEdit() const { return edit_; }
  QCheckBox* askAgain() const { return ask_; }

 private:
  QString name_;
  QLineEdit* edit_;
  QCheckBox* ask_;
};

}  // namespace veyra::vector_tools
