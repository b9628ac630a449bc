// "TOLMA6 Controlpanel": the gas laser unit of one laser channel, its condition, status,
// errors and values read every half second, and its settings read and sent on request.
#pragma once

#include <QDialog>

#include "drivers/engraver_board/setup/service_page.h"

class QSpinBox;
class QTimer;

namespace engraver_board::setup {

class LaserPanel final : public QDialog {
 public:
  explicit LaserPanel(TestBlock* block);

 private:
  void poll();
  void get();
  void set();
  QCheckBox* flag(int id) const;
  QLineEdit* value(int id) const;
  uint32_t channel() const;
  TestBlock* block_;
  QSpinBox* channel_;
  QTimer* timer_;
};

}  // namespace engraver_board::setup
