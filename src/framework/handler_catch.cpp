/*
 * Both functions first turn the exception in flight into a record, then pass it to the installed
 * display or to the log; a second failure on the way ends here.
 */
#include "handler_catch.h"

#include "framework/error_display_hook.h"
#include "platform/log_hook.h"

namespace veyra {

void showCaughtException(const char* fileName, int line) noexcept {
  const _QVComError record = caughtExceptionRecord(fileName, line);
  // Read once into a local, so the null check and the call use the same pointer even if another
  // thread replaces it in between.
  const ErrorRecordDisplay display = errorRecordDisplay();
  if (!display) return;
  try {
    display(record);
  } catch (...) {
    // Building the message allocates strings and can throw as well, hence a second try inside the
    // catch.
    try {
      VEYRA_LOG(LogLevel::Warning, QStringLiteral("Warning: Error %1 (%2, line %3) could not be shown.")
                                       .arg(record.inErrNumber)
                                       .arg(QString::fromLatin1(record.szSourceFileName))
                                       .arg(record.inSourceLineNumber));
    } catch (...) {
    }
  }
}

void logCaughtException(const char* fileName, int line, const QString& text) noexcept {
  const _QVComError record = caughtExceptionRecord(fileName, line);
  try {
    VEYRA_LOG(LogLevel::Error, QStringLiteral("%1 (error %2, %3, line %4)")
                                   .arg(text)
                                   .arg(record.inErrNumber)
                                   .arg(QString::fromLatin1(record.szSourceFileName))
                                   .arg(record.inSourceLineNumber));
  } catch (...) {
  }
}

}  // namespace veyra
