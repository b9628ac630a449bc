#include "log_entry.h"

#include <QString>

#include "framework/interfaces/logger.h"
#include "platform/com_ptr.h"
#include "service_registry.h"

namespace {
// Eight-bit texts come from source literals and the C library, whose code page on
// this system is UTF-8.
void writeLine(int level, const char* sourceFile, int line, const QString& text) {
  ComPtr<ILogger> logger;
  DllGetLogger(logger.ReleaseAndGetAddressOf());
  if (!logger) return;
  logger->WriteLog(level, QString::fromUtf8(sourceFile ? sourceFile : ""), line, text);
}
}  // namespace

void DllLogMsg(int level, const char* sourceFile, int line, const char* text) {
  writeLine(level, sourceFile, line, QString::fromUtf8(text ? text : ""));
}

void DllLogMsg(int level, const char* sourceFile, int line, const unsigned short* text) {
  writeLine(level, sourceFile, line, text ? QString::fromUtf16(reinterpret_cast<const char16_t*>(text)) : QString());
}
