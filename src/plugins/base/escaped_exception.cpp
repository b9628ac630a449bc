#include "escaped_exception.h"

#include <QEvent>

#include "framework/handler_catch.h"
#include "platform/log_hook.h"

namespace veyra {

bool handleEscapedException(const QEvent* event, const char* fileName, int line) noexcept {
  try {
    const _QVComError record = caughtExceptionRecord(fileName, line);
    VEYRA_LOG(LogLevel::Error, QStringLiteral("Error: Number %1 (%2, line %3) escaped an event handler: %4")
                                   .arg(record.inErrNumber)
                                   .arg(QString::fromLatin1(record.szSourceFileName))
                                   .arg(record.inSourceLineNumber)
                                   .arg(record.bstrLangIndependant));
  } catch (...) {
  }
  showCaughtException(fileName, line);
  return event && event->type() == QEvent::Shortcut;
}

}  // namespace veyra
