#include "log_hook.h"

#include <QtGlobal>
#include <cstring>
#include <mutex>

namespace veyra {
namespace {

struct HookState {
  std::mutex lock;
  PlatformLogHandler handler;
};

HookState& state() {
  static HookState s;
  return s;
}

// The heads a log text may bring itself: the four levels and the message log's dialog kinds.
bool startsWithLogHead(const QString& text) {
  static const char* const heads[] = {
      "Error:", "Warning:", "Info:", "Success:", "Question:", "Custom:", "Confirmation:"};
  for (const char* head : heads)
    if (text.startsWith(QLatin1String(head))) return true;
  return false;
}

}  // namespace

QString logLevelPrefix(LogLevel level) {
  switch (level) {
    case LogLevel::Error: return QStringLiteral("Error: ");
    case LogLevel::Warning: return QStringLiteral("Warning: ");
    case LogLevel::Info: return QStringLiteral("Info: ");
    case LogLevel::Success: return QStringLiteral("Success: ");
  }
  return {};
}

PlatformLogHandler setPlatformLogHandler(PlatformLogHandler handler) {
  std::lock_guard g(state().lock);
  return std::exchange(state().handler, std::move(handler));
}

void platformLog(LogLevel level, const char* sourceFile, int line, const QString& text) {
  const QString full = startsWithLogHead(text) ? text : logLevelPrefix(level) + text;
  PlatformLogHandler handler;
  {
    // Copied out so that a handler may log or replace itself without deadlocking.
    std::lock_guard g(state().lock);
    handler = state().handler;
  }
  if (handler)
    handler(level, sourceFile ? sourceFile : "", line, full);
  else
    qWarning("%s (%s:%d)", qUtf8Printable(full), sourceFile ? sourceFile : "", line);
}

}  // namespace veyra

const char* GetSourceFileName(const char* path) {
  if (!path) return "";
  const std::size_t n = std::strlen(path);
  for (std::size_t i = n; i-- > 1;)
    if (path[i] == '/' || path[i] == '\\') return path + i + 1;
  return path;
}
