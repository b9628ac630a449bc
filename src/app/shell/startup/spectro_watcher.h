#pragma once
// The spectrophotometer at start-up and its watcher thread. The front end of the settings'
// device type is created and published; a thread then calls WatchSerialPort, one
// measurement attempt at a time, until "TerminateLumetra" is set, and answers with
// "LumetraTerminated" (see spectro_handshake.h).
#include <memory>
#include <thread>

#include "framework/interfaces/spectro_photometer.h"
#include "platform/com_ptr.h"

namespace veyra::app {

class SpectroWatcher {
 public:
  explicit SpectroWatcher(ComPtr<ISpectroPhotoMeter> spectro);
  // Waits for the thread, which ends once "TerminateLumetra" is set and its attempt is over.
  ~SpectroWatcher();
  SpectroWatcher(const SpectroWatcher&) = delete;
  SpectroWatcher& operator=(const SpectroWatcher&) = delete;

 private:
  std::jthread thread_;
};

// Creates the front end by class id, publishes it (DllSetLumetra) and starts its watcher.
// With no type configured and no driver for the default type nothing is tried; a front end
// that cannot be created (no driver for the type, a type that is not a plain name) is logged.
// Either way nothing is published: null.
std::unique_ptr<SpectroWatcher> startSpectrophotometer();

}  // namespace veyra::app
