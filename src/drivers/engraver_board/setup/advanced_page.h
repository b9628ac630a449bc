// The "Advanced" page: the board's modules, soft switches, sensor and switch inversion, channel
// control and the controller's software file. Saved at release, only when Apply or OK reached
// the page and the service access code was typed; the board is then restarted.
#pragma once

#include <QPointer>

#include "drivers/engraver_board/setup/access_code.h"
#include "drivers/engraver_board/setup/board_settings.h"
#include "drivers/engraver_board/setup/coinstaller.h"

class QAbstractButton;
class QLineEdit;

namespace engraver_board::setup {

class AdvancedPage final : public PropertyPage {
 public:
  AdvancedPage(uint32_t card, ServiceAccessCode code) : card_(card), code_(std::move(code)) {}
  QString title() const override { return QStringLiteral("Advanced"); }
  bool create() override;
  QWidget* build(QWidget* parent) override;
  void apply() override { applied_ = true; }
  void destroying() override;
  void release() override;

  const BoardSettings& settings() const { return settings_; }

 private:
  struct Bit {
    int id;
    uint32_t BoardSettings::*mask;
    uint32_t bit;
  };
  QAbstractButton* button(int id) const;
  QWidget* axisPage(QWidget* parent, const char* name, const int (&invert)[4], const int (&disable)[4], int shift);
  void restartBoard();
  static const std::vector<Bit>& bits();

  uint32_t card_;
  ServiceAccessCode code_;
  BoardSettings settings_;
  bool keyOpen_ = false;
  bool applied_ = false;
  QPointer<QWidget> page_;
};

}  // namespace engraver_board::setup
