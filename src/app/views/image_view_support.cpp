#include "app/views/image_view_p.h"

#include "framework/interfaces/text_manager.h"
#include "platform/log_hook.h"
#include "services/presker/service_registry.h"

namespace veyra::views::detail {

void check(HRESULT hr, IUnknown* callee, int line) {
  if (FAILED(hr)) MakeException(hr, callee, VEYRA_SOURCE_FILE, line);
}

ComPtr<IGeneralSettings> settings() {
  ComPtr<IGeneralSettings> s;
  DllGetVeyraRegistry(s.ReleaseAndGetAddressOf(), false);
  return s;
}

int errorNumberOf(IUnknown* object) {
  ComPtr<IQVError> e;
  int number = 0;
  if (object &&
      SUCCEEDED(object->QueryInterface(iid_of<IQVError>(), reinterpret_cast<void**>(e.ReleaseAndGetAddressOf()))) && e)
    e->GetError(&number);
  return number;
}

void tell(Message kind, int number) {
  ComPtr<ITextManager> texts;
  DllGetLexivar(texts.ReleaseAndGetAddressOf(), false);
  if (!texts) {
    VEYRA_LOG(LogLevel::Info, QStringLiteral("Info: message %1 of the view (no text manager).").arg(number));
    return;
  }
  if (kind == Message::Info)
    texts->SetInfoDialog(number);
  else
    texts->SetWarningDialog(number);
}

}  // namespace veyra::views::detail
