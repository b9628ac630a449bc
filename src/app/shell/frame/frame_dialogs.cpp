/*
 * Each function asks for the text manager anew and keeps no pointer between calls.
 */
#include "frame_dialogs.h"

#include "framework/interfaces/text_manager.h"
#include "framework/veyra_exception.h"
#include "platform/com_ptr.h"
#include "services/service_registry/service_registry.h"

namespace veyra::shell {
namespace {
ComPtr<ITextManager> texts() {
  ComPtr<ITextManager> t;
  DllGetLexivar(t.ReleaseAndGetAddressOf(), false);
  return t;
}
}  // namespace

void showErrorRecord(const _QVComError& record) {
  if (const auto t = texts()) t->SetErrorDialogExt(record);
}

void showCaughtWithInfo(int info, const char* fileName, int line) noexcept {
  _QVComError record = caughtExceptionRecord(fileName, line);
  // Only the first zero slot takes info, so values already there survive: slots beginning 7, 0
  // become 7, 4140 for info 4140. With no zero slot, info is dropped and the record is still
  // shown.
  for (int& slot : record.ainAdditionalInfo)
    if (slot == 0) {
      slot = info;
      break;
    }
  showErrorRecord(record);
}

void showWarning(int number) {
  if (const auto t = texts()) t->SetWarningDialog(number);
}

QString textOf(int number) {
  QString s;
  if (const auto t = texts()) t->GetString(number, &s);
  return s;
}

}  // namespace veyra::shell
