#pragma once
// The modeless description window of the production calibration window: one edit bound to
// the dialog's description; OK copies it and saves the current calibration, and stays open
// when that save fails.
#include <QDialog>
#include <functional>

class QPlainTextEdit;

namespace veyra::prodcalib {

class CCalibDescriptionDlg final : public QDialog {
 public:
  static constexpr int kTemplate = 250;

  // save: stores the current calibration with the copied text; false keeps the window open.
  CCalibDescriptionDlg(QString* description, std::function<bool()> save, QWidget* parent = nullptr);

  // Shows the description on screen.
  void refresh();
  QPlainTextEdit* edit() const { return edit_; }
  void accept() override;

 private:
  QString* description_;
  std::function<bool()> save_;
  QPlainTextEdit* edit_;
};

}  // namespace veyra::prodcalib
