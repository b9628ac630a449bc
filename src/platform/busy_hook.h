#pragma once
// The platform layer's way to the wait cursor. The cursor belongs to the user interface, a
// higher layer, which installs an indicator here when its library loads; without one (a
// command-line tool, a test without the widgets) the long steps of the lower layers show
// nothing.
#include <functional>
#include <memory>

namespace veyra {

// Starts showing that the program is busy; the indication lasts while the token lives.
using BusyIndicator = std::function<std::shared_ptr<void>()>;

// Installs the indicator (an empty one shows nothing) and returns the previous one.
BusyIndicator setBusyIndicator(BusyIndicator indicator);

// The busy indication for the life of the object; scopes nest.
class BusyScope {
 public:
  BusyScope();
  BusyScope(const BusyScope&) = delete;
  BusyScope& operator=(const BusyScope&) = delete;

 private:
  std::shared_ptr<void> token_;
};

}  // namespace veyra
