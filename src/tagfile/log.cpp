/*
 * Passes warnings and errors, with their source position, to the platform's log at the matching
 * level.
 */
#include "log.h"

#include "platform/log_hook.h"

namespace veyra::tagfile {
void logWarning(const char* sourceFile, int line, const QString& text) {
  platformLog(LogLevel::Warning, sourceFile, line, text);
}
void logError(const char* sourceFile, int line, const QString& text) {
  platformLog(LogLevel::Error, sourceFile, line, text);
}
}  // namespace veyra::tagfile
