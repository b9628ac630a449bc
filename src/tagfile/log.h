#pragma once
// The library's way into the process log.
#include <QString>

namespace veyra::tagfile {
void logWarning(const char* sourceFile, int line, const QString& text);
void logError(const char* sourceFile, int line, const QString& text);
}  // namespace veyra::tagfile
