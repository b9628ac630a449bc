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
  // The thread creates the front end (its creation opens the instrument, which may wait
  // seconds for one that does not answer: start-up does not wait for it), logs what it found,
  // publishes it and watches.
  SpectroWatcher();
  // Waits for the thread, which ends once "TerminateLumetra" is set and its attempt is over.
  ~SpectroWatcher();
  SpectroWatcher(const SpectroWatcher&) = delete;
  SpectroWatcher& operator=(const SpectroWatcher&) = delete;

 private:
  std::jthread thread_;
};

// Starts the watcher, which creates the front end by class id and publishes it (DllSetLumetra).
// With no type configured and no driver for the default type nothing is tried (null); a front
// end that cannot be created (no driver for the type, a type that is not a plain name) is
// logged by the watcher, and nothing is published.
std::unique_ptr<SpectroWatcher> startSpectrophotometer();

}  // namespace veyra::app
