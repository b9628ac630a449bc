// The "Axis" page, which moves the X and Z axes on a worker thread so that "&Stop" reaches the
// board while a move is pending, and the "Drum" page with its pulses and the IPG and VCO check.
#pragma once

#include "drivers/engraver_board/setup/service_page.h"

class QComboBox;
class QRadioButton;

namespace engraver_board::setup {

class AxisPage final : public ServicePage {
 public:
  AxisPage(TestBlock* block, QWidget* parent);

 private:
  enum class Kind { Move, Reference, Stop };
  void status();
  void move(Kind kind);
  void loadRamp();
  void waitForSwitches();
  bool axisX() const;
  // The move request of the selected axis on `handle`.
  static bool send(VORN_HANDLE handle, bool x, const _AxisParams& params, uint32_t* steps);
  QPushButton *move_, *reference_;
};

class DrumPage final : public ServicePage {
 public:
  DrumPage(TestBlock* block, QWidget* parent);

 private:
  void getPulses();
  void setPulses();
  void runCheck();
  void showPulses(const _IPGAndEncoderPulses& pulses);
  QComboBox* prescaler_;
  QPushButton* start_;
  bool stop_ = false;
};

}  // namespace engraver_board::setup
