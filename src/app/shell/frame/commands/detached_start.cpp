/*
 * Starts the process and returns at once on success; a failure goes to the log first, then to the
 * error dialog.
 */
#include "detached_start.h"

#include <QProcess>

#include "framework/interfaces/text_manager.h"
#include "platform/com_ptr.h"
#include "platform/log_hook.h"
#include "services/service_registry/service_registry.h"

namespace veyra::shell {

bool startDetachedOrTell(QProcess& process, const QString& failureText, int errorNr) {
  if (process.startDetached()) return true;
  VEYRA_LOG(LogLevel::Error, failureText.arg(int(process.error())));
  VEYRA_LOG(LogLevel::Info, QStringLiteral("Info: %1: %2").arg(process.program(), process.errorString()));
  ComPtr<ITextManager> texts;
  DllGetLexivar(texts.ReleaseAndGetAddressOf(), false);
  // Without a text manager the dialog is skipped, and the log entries and the false result remain.
  if (texts) (void)texts->SetErrorDialog(errorNr);
  return false;
}

}  // namespace veyra::shell
