#pragma once
// A critical error: the message with an explanation in a distinct font.
#include <QDialog>

namespace veyra::textmanager {

class CCriticalErrorDialog : public QDialog {
 public:
  static constexpr const char* kIcon = "21170";
  static constexpr const char* kExplanation = "21169";
  static constexpr const char* kMessage = "236";

  // A failure while the dialog sets itself up is shown through the published text
  // manager's error dialog (as "CriticalErrorDialog"); the dialog is still usable.
  CCriticalErrorDialog(const QString& explanation, const QString& message, QWidget* parent = nullptr);

 private:
  void setUp(const QString& explanation, const QString& message);
};

}  // namespace veyra::textmanager
