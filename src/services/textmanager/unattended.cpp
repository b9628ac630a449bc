#include "unattended.h"

#include <atomic>

#include "framework/veyra_exception.h"
#include "services/textmanager/ui_thread.h"

namespace veyra::textmanager {

namespace {
std::atomic<BackgroundJobModeQuery> g_query{nullptr};
}

void setBackgroundJobModeQuery(BackgroundJobModeQuery query) { g_query.store(query); }

bool isUnattended() {
  const BackgroundJobModeQuery query = g_query.load();
  return (query && query()) || !haveWindowSystem();
}

// Out of memory leaves the program in doubt; every other error is an ordinary message.
bool isCriticalError(int errNumber) { return errNumber == CVeyraException::OutOfMemory; }

}  // namespace veyra::textmanager
