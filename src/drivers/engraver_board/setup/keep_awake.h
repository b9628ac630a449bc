// Keeps the system and the display awake while a service run lasts: the desktop's
// org.freedesktop.ScreenSaver inhibition where there is one, released at the end.
#pragma once

#include <cstdint>

namespace engraver_board::setup {

class KeepAwake {
 public:
  KeepAwake();
  ~KeepAwake();
  KeepAwake(const KeepAwake&) = delete;
  KeepAwake& operator=(const KeepAwake&) = delete;

 private:
  uint32_t cookie_ = 0;
  bool held_ = false;
};

}  // namespace engraver_board::setup
