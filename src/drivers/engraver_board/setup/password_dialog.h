// "Type in password": the access code dialog of the Advanced page. The edit echoes nothing;
// its text is taken, cut to 8 characters, and cleared when the dialog ends.
#pragma once

#include <QDialog>

class QLineEdit;

namespace engraver_board::setup {

class PasswordDialog : public QDialog {
 public:
  PasswordDialog();
  // Runs the dialog until OK or closing; the typed text cut to 8 characters.
  static QString ask();

 private:
  QLineEdit* edit_;
};

}  // namespace engraver_board::setup
