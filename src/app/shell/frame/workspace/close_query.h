#pragma once
// A window of the MDI area that asks before it closes. The main frame's close asks every
// such window once; a Cancel in any ends the whole close, and after all agreed the windows
// close without asking again.
namespace veyra::shell {

class CloseQuery {
 public:
  virtual ~CloseQuery() = default;
  // Asks the user where needed; false keeps the window (and ends the frame's close).
  virtual bool queryClose() = 0;
  // The next close has been agreed already.
  virtual void closeAgreed() = 0;
};

}  // namespace veyra::shell
