#pragma once
// While long work runs on the user-interface thread, the program's local sockets (the channel a
// second start hands its file over by) are not read: their notifiers pause from the first
// activity until the last hold ends, so a handed-over file opens after the work, never under it,
// also while a message of the work is up. Holds nest; the display's own connection goes on.
namespace veyra::widgets {

class LocalChannelHold {
 public:
  LocalChannelHold();
  ~LocalChannelHold();
  LocalChannelHold(const LocalChannelHold&) = delete;
  LocalChannelHold& operator=(const LocalChannelHold&) = delete;
};

}  // namespace veyra::widgets
