#include "app/shell/startup/spectro_handshake.h"

#include <QCoreApplication>
#include <QThread>
#include <algorithm>

#include "colour/spectro/instrument_interrupt.h"
#include "platform/named_event.h"

namespace veyra::app {

namespace {
// How long one wait lasts before the pending messages are handled.
constexpr std::chrono::milliseconds kSlice{10};
}  // namespace

bool endSpectrophotometerThread(std::chrono::milliseconds limit) {
  using Clock = std::chrono::steady_clock;
  openOrCreateNamedEvent(QStringLiteral("TerminateLumetra"))->set();
  // The watcher's attempt waits for the instrument (up to 15 s for a measurement): it ends now.
  spectro::interruptInstrument();
  const auto answered = openOrCreateNamedEvent(QStringLiteral("LumetraTerminated"));
  const Clock::time_point deadline = Clock::now() + limit;
  QCoreApplication* app = QCoreApplication::instance();
  const bool onUiThread = app && QThread::currentThread() == app->thread();
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    if (left <= std::chrono::milliseconds::zero()) return answered->isSet();
    if (answered->wait(static_cast<DWORD>(std::min(left, kSlice).count()))) return true;
    if (onUiThread) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  }
}

}  // namespace veyra::app
