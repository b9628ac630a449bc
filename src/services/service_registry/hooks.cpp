// While this library is loaded, the lower layers reach the log, the observer service and
// the text manager's error dialog through it.
#include <QDebug>

#include "framework/error_display_hook.h"
#include "framework/interfaces/logger.h"
#include "framework/interfaces/text_manager.h"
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

// A failure caught in a dialog handler goes to the published text manager (never created
// for it); without one it is not shown.
const bool g_errorDisplayInstalled = [] {
  veyra::setErrorRecordDisplay([](const _QVComError& record) {
    ComPtr<ITextManager> textManager;
    DllGetLexivar(textManager.ReleaseAndGetAddressOf(), false);
    if (textManager) VEYRA_CHECK(textManager->SetErrorDialogExt(record), textManager.Get());
  });
  return true;
}();

}  // namespace
