#include "filter_thread_proc.h"

#include <new>

#include "framework/filter/filter_worker_p.h"
#include "platform/log_hook.h"

namespace veyra {
namespace {

// The failure in flight as the run's record: a CVeyraException as it is, out of memory
// error 1, anything else error 3.
CVeyraException caughtFailure() {
  try {
    throw;
  } catch (const CVeyraException& e) {
    return e;
  } catch (const std::bad_alloc&) {
    return CVeyraException(CVeyraException::OutOfMemory, VEYRA_SOURCE_FILE, __LINE__);
  } catch (...) {
    return CVeyraException(CVeyraException::Unexpected, VEYRA_SOURCE_FILE, __LINE__);
  }
}

void logNestedFailure() {
  VEYRA_LOG(LogLevel::Error, QStringLiteral("Error: Exception during exception handling of worker thread occured !"));
}

}  // namespace

unsigned int FilterLinesNoOverlapThreadProc(CFilterThreadPara* para) {
  auto* block = dynamic_cast<CFilterNoOverlapThreadPara*>(para);
  unsigned int code = 0;
  try {
    VEYRA_REQUIRE_IN(block);
    // Every interface and line of the walk goes before the finished event is set.
    filter::FilterWorker(*block).run();
  } catch (...) {
    code = 1;
    try {
      if (para) para->AbortAll(caughtFailure());
    } catch (...) {
      logNestedFailure();
    }
  }
  try {
    if (para) para->FinishThread();
  } catch (...) {
    logNestedFailure();
  }
  return code;
}

}  // namespace veyra
