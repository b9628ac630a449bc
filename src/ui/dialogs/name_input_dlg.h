#pragma once
// The small modal dialog that asks for one name (a calibration or a material imported under
// another name). The edit takes 20 characters and may stay empty; Enter in it is OK, Escape
// and the close box are Cancel. Afterwards the caller reads the name and the result code:
// 0 after OK, -1 otherwise.
//
//   CNameInputDlg ask(existing, this);
//   ask.exec();
//   if (ask.resultCode() == 0) useName(ask.name());
#include <QString>

#include "ui/dialogs/resizing_dialog.h"

class QLineEdit;

namespace veyra::dialogs {

class CNameInputDlg : public CVeyraCenteredDialog {
 public:
  static constexpr int kTemplate = 17026;
  static constexpr int kMaxLength = 20;

  explicit CNameInputDlg(const QString& initialName, QWidget* parent = nullptr);

  QString name() const { return name_; }
  int resultCode() const { return result_; }
  QLineEdit* edit() const { return edit_; }

  void accept() override;
  void reject() override;

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  QString initial_;
  QString name_;
  int result_ = -1;
  QLineEdit* edit_;
};

}  // namespace veyra::dialogs
