// The "UCB" page: firmware and non-volatile data of the board's controller, its 32-bit ports,
// and the NIOS console and logging windows.
#pragma once

#include <QPointer>

#include "drivers/engraver_board/setup/service_page.h"
#include "drivers/engraver_board/setup/text_window.h"

namespace engraver_board::setup {

class UCBPage final : public ServicePage {
 public:
  UCBPage(TestBlock* block, QWidget* parent);
  ~UCBPage() override;

  // The largest non-volatile upload a page takes in one piece.
  static constexpr uint32_t kMaxUploadBytes = 64u << 20;

 private:
  void flash();
  void upload();
  void portAccess(bool write);
  void showWindow(TextWindow::Kind kind);
  QPushButton *flash_, *upload_, *write_, *read_;
  QPointer<TextWindow> console_, logging_;
};

}  // namespace engraver_board::setup
