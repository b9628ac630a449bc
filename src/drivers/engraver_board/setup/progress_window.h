// "Progress": follows the board's software download (with the page block: a timer reads the
// hardware status each second) or the drum check (without: the owner sets the position).
#pragma once

#include <QDialog>

#include "drivers/engraver_board/setup/service_page.h"

class QProgressBar;
class QPushButton;
class QTimer;

namespace engraver_board::setup {

class ProgressWindow final : public QDialog {
 public:
  explicit ProgressWindow(TestBlock* block);
  ~ProgressWindow() override;
  void setPosition(int perMille);
  void reject() override;

 private:
  void poll();
  TestBlock* block_;
  QProgressBar* bar_;
  QPushButton* cancel_;
  QTimer* timer_ = nullptr;
};

}  // namespace engraver_board::setup
