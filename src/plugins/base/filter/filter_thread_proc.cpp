/*
 * Turns an exception of a FilterWorker run into the block's stored failure through AbortAll, which
 * also wakes the other sub-threads, and then signals the end through FinishThread whether the run
 * succeeded or not.
 */
#include "filter_thread_proc.h"

#include "framework/qv_error.h"
#include "platform/log_hook.h"
#include "plugins/base/filter/filter_worker_p.h"

namespace veyra {
namespace {

void logNestedFailure() {
  VEYRA_LOG(LogLevel::Error, QStringLiteral("Error: Exception during exception handling of worker thread occured !"));
}

}  // namespace

unsigned int FilterLinesNoOverlapThreadProc(CFilterThreadPara* para) {
  // A null or wrongly typed para gives null here and is caught by the check inside the try.
  auto* block = dynamic_cast<CFilterNoOverlapThreadPara*>(para);
  unsigned int code = 0;
  try {
    VEYRA_REQUIRE_IN(block);
    // Every interface and line of the walk goes before the finished event is set.
    filter::FilterWorker(*block).run();
  } catch (...) {
    code = 1;
    try {
      if (para) para->AbortAll(caughtException(VEYRA_SOURCE_FILE, __LINE__));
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
