#include "frame_dialogs.h"

#include "framework/interfaces/text_manager.h"
#include "platform/com_ptr.h"
#include "services/presker/service_registry.h"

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

void showWarning(int number) {
  if (const auto t = texts()) t->SetWarningDialog(number);
}

QString textOf(int number) {
  QString s;
  if (const auto t = texts()) t->GetString(number, &s);
  return s;
}

}  // namespace veyra::shell
