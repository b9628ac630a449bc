/*
 * Turns the record of a failed tear-down into one error log line; a failure while building or
 * writing that line is swallowed, since an exception leaving a noexcept function would terminate
 * the program.
 */
#include "final_destroy_ptr.h"

#include "platform/log_hook.h"

namespace veyra {

void logFailedFinalDestroy(const _QVComError& record) noexcept {
  try {
    VEYRA_LOG(LogLevel::Error, QStringLiteral("Error: Number %1 (%2, line %3) while ending a component: %4")
                                   .arg(record.inErrNumber)
                                   .arg(QString::fromLatin1(record.szSourceFileName))
                                   .arg(record.inSourceLineNumber)
                                   .arg(record.bstrLangIndependant));
  } catch (...) {
  }
}

}  // namespace veyra
