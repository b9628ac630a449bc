// While this library is loaded, the lower layers reach the log and the observer service
// through it.
#include <QDebug>

#include "framework/observer_fetch.h"
#include "platform/com_ptr.h"
#include "platform/log_hook.h"
#include "service_registry.h"

namespace {

const bool g_logHookInstalled = [] {
  veyra::setPlatformLogHandler([](veyra::LogLevel, const char* sourceFile, int line, const QString& text) {
    ComPtr<ILogger> logger;
    DllGetLogger(logger.ReleaseAndGetAddressOf());
    if (logger)
      logger->WriteLog(LogLevel_Normal, QString::fromUtf8(sourceFile ? sourceFile : ""), line, text);
    else
      qWarning().noquote() << text;  // before the log exists, and in tools without one
  });
  return true;
}();

const bool g_observerFetcherInstalled = [] {
  veyra::setObserverFetcher(&DllGetObserver);
  return true;
}();

}  // namespace
