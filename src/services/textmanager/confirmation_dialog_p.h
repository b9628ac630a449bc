#pragma once
// A confirmation with a check box by which the user stops being asked. Ticked (the
// start state) means: show this confirmation again. OK, Cancel and the close box all
// store the check box state.
#include <QDialog>

class QCheckBox;
class QPushButton;

namespace veyra::textmanager {

class CConfirmationDialog : public QDialog {
 public:
  // Control names, as tests and style sheets find them.
  static constexpr const char* kShowAgainBox = "235";
  static constexpr const char* kMessage = "236";
  static constexpr const char* kIcon = "237";

  CConfirmationDialog(const QString& title, const QString& message, bool okOnly, QWidget* parent = nullptr);

  bool showAgain() const { return showAgain_; }
  // IDOK or IDCANCEL.
  int resultCode() const;

  void done(int r) override;

 private:
  QCheckBox* check_ = nullptr;
  bool showAgain_ = true;
};

}  // namespace veyra::textmanager
