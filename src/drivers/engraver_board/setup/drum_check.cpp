// The drum page's IPG and VCO check: the drum run up in steps of "Increment", each step
// measured over the 20 prescalers, the lines logged to a semicolon-separated file as they come.
#include <QFile>
#include <QPointer>

#include "drivers/engraver_board/setup/keep_awake.h"
#include "drivers/engraver_board/setup/motion_pages.h"
#include "drivers/engraver_board/setup/progress_window.h"

namespace engraver_board::setup {
namespace {

// Text that does not parse counts as 0; a larger or negative number keeps its low 32 bits.
uint32_t fieldValue(const QLineEdit* e) {
  const auto v = parseNumber(e->text(), INT64_MIN, INT64_MAX);
  return v ? static_cast<uint32_t>(*v) : 0;
}

// Only the output value differs from the default axis parameters; an output of 0 is how runCheck
// stops the drum.
bool setDrum(VORN_HANDLE h, uint32_t output) {
  _AxisParams params = defaultAxisParams();
  params.outputValue = output;
  return VORNDRV_SetAxisYParams(h, &params);
}

}  // namespace

// Runs the whole check inside one call. The page stays alive through WaitPumpingMessages, and the
// loops test stop_ after those waits, so a stop takes effect at the next test.
void DrumPage::runCheck() {
  KeepAwake awake;
  start_->setEnabled(false);
  stop_ = false;
  bool ok = true;
  const VORN_HANDLE h = handle();
  _IPGAndEncoderPulses pulses = defaultIPGAndEncoderPulses();
  pulses.ipgPulses = fieldValue(edit(291));
  pulses.syncDelay = fieldValue(edit(319));
  pulses.prescaler = 1;
  const QString path = edit(545)->text();
  QFile file(path);
  if (!path.isEmpty() && file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)) {
    file.write(QStringLiteral("Output/1000:;Prescaler:;IPG Pulses: (%1);Drumspeed/rpm:;Stable:;EncoderpulsesA:;"
                              "EncoderpulsesB\n")
                   .arg(pulses.ipgPulses)
                   .toLatin1());
    file.flush();
  } else {
    // ok is never set back to true, so without a log file no measurement is taken and the check
    // ends as unsuccessful.
    ok = false;
  }
  // The window can be deleted while messages are pumped; the QPointer then reads null and the
  // updates are skipped.
  QPointer<ProgressWindow> progress = new ProgressWindow(nullptr);
  progress->show();
  // A step of 0 would leave output unchanged and the loop without an end.
  const uint32_t increment = std::max(fieldValue(edit(547)), 1u);
  uint32_t output = increment;
  bool last = false;
  bool first = true;
  do {
    // The last step is always exactly 1000: an increment of 300 gives 300, 600, 900 and then 1000
    // in place of 1200.
    if (output > 999) {
      output = 1000;
      last = true;
    }
    if (!setDrum(h, output)) ok = false;
    if (ok) CVORNDriver::WaitPumpingMessages(first ? 10000 : fieldValue(edit(262)));
    first = false;
    for (uint32_t p = 1; p <= 20 && ok && !stop_; ++p) {
      pulses.prescaler = p;
      if (!VORNDRV_SetIPGAndEncoderPulses(h, &pulses)) {
        ok = false;
        break;
      }
      const uint32_t samples = fieldValue(tries_);
      // Runs samples + 1 times: pass 0 is shown on the page but not logged, so 3 samples make four
      // readings and three lines.
      for (uint32_t s = 0; s <= samples && ok && !stop_; ++s) {
        _AxisStatus drum{};
        _IPGAndEncoderPulses read = defaultIPGAndEncoderPulses();
        if (!VORNDRV_GetAxisYStatus(h, &drum) || !VORNDRV_GetIPGAndEncoderPulses(h, &read)) {
          ok = false;
          break;
        }
        edit(518)->setText(QString::number(output));
        edit(520)->setText(QString::number(drum.speed));
        showPulses(read);
        repaint();
        if (s > 0 && file.isOpen()) {
          file.write(QStringLiteral("%1;%2;%3;%4;%5;%6;%7\n")
                         .arg(output)
                         .arg(read.prescaler - 1)
                         .arg(read.ipgPulses)
                         .arg(drum.speed)
                         .arg(read.flags & IPGFlag_Ready ? QStringLiteral("YES") : QStringLiteral("NO"))
                         .arg(read.encoderA)
                         .arg(read.encoderB)
                         .toLatin1());
          file.flush();  // the log is written as it goes
        }
        // Waits one turn of the drum, 100 ms at 600 rpm; a standing drum gets a fixed wait, which
        // also avoids dividing by zero.
        if (ok) CVORNDriver::WaitPumpingMessages(drum.speed ? 60000 / drum.speed : 1000);
      }
      CVORNDriver::WaitPumpingMessages(0);
    }
    if (progress) progress->setPosition(static_cast<int>(output));
    output += increment;
    CVORNDriver::WaitPumpingMessages(0);
  } while (!stop_ && !last && ok);

  // Reached however the loop ended, so the drum is told to stop after a failure or a stop request
  // too.
  if (!setDrum(h, 0)) ok = false;
  for (;;) {
    _AxisStatus drum{};
    if (!VORNDRV_GetAxisYStatus(h, &drum)) {
      ok = false;
      break;
    }
    // A stop request also ends the wait for standstill.
    if (drum.speed == 0 || stop_) break;
    CVORNDriver::WaitPumpingMessages(0);
  }
  file.close();
  delete progress.data();
  setSuccessful(ok);
  start_->setEnabled(true);
}

}  // namespace engraver_board::setup
