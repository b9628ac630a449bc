#include "handler_catch.h"

#include <new>

#include "framework/error_display_hook.h"
#include "platform/log_hook.h"

namespace veyra {

_QVComError caughtExceptionRecord(const char* fileName, int line) noexcept {
  _QVComError record;
  try {
    try {
      throw;
    } catch (const CVeyraException& e) {
      VeyraExc2Error(e, &record);
    } catch (const std::bad_alloc&) {
      record = CVeyraException(CVeyraException::OutOfMemory, fileName, line).record();
    } catch (...) {
      record = CVeyraException(CVeyraException::Unexpected, fileName, line).record();
    }
  } catch (...) {
    // No memory for the copy: the plain record of a failure out of memory needs none.
    record = _QVComError{};
    record.inErrNumber = CVeyraException::OutOfMemory;
    record.inSourceLineNumber = line;
    setRecordFileName(record, fileName);
  }
  return record;
}

void showCaughtException(const char* fileName, int line) noexcept {
  const _QVComError record = caughtExceptionRecord(fileName, line);
  const ErrorRecordDisplay display = errorRecordDisplay();
  if (!display) return;
  try {
    display(record);
  } catch (...) {
    try {
      VEYRA_LOG(LogLevel::Warning, QStringLiteral("Warning: Error %1 (%2, line %3) could not be shown.")
                                       .arg(record.inErrNumber)
                                       .arg(QString::fromLatin1(record.szSourceFileName))
                                       .arg(record.inSourceLineNumber));
    } catch (...) {
    }
  }
}

}  // namespace veyra
