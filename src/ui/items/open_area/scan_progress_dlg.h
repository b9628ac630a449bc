#pragma once
// The progress window of the open-area scan: a bar of 1 … 100 and its text, application
// modal, so that the events the scan lets through reach only it and the paints. Escape or the
// close box asks the scan to stop (the process's cancel flag, which the scan clears when it
// starts).
#include "ui/dialogs/resizing_dialog.h"

class QLabel;
class QProgressBar;

namespace veyra::open_area {

class CScanProgressDlg : public dialogs::CVeyraCenteredDialog {
 public:
  static constexpr int kTemplate = 17004;

  explicit CScanProgressDlg(QWidget* parent);

  // Position and text "<percent> % done"; raised to the front.
  void setProgress(int percent);
  int position() const;
  QString text() const;

 protected:
  void keyPressEvent(QKeyEvent* e) override;
  void closeEvent(QCloseEvent* e) override;

 private:
  QProgressBar* bar_ = nullptr;
  QLabel* text_ = nullptr;
};

}  // namespace veyra::open_area
