#include "app/views/image_view_p.h"
#include "app/views/row_average.h"

#include "framework/interfaces/text_manager.h"
#include "platform/log_hook.h"
#include "services/service_registry/service_registry.h"

namespace veyra::views::detail {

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

namespace veyra::views {
namespace {

template <class T>
void averageRows(const T* first, T* dest, const T* second, std::size_t count, bool mask) {
  for (std::size_t i = 0; i < count; ++i)
    dest[i] = mask ? T(first[i] || second[i] ? 255 : 0) : T((unsigned(first[i]) + unsigned(second[i])) / 2);
}

}  // namespace

void AverageRowsTRC(const std::uint32_t* first, std::uint32_t* dest, const std::uint32_t* second, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) {
    std::uint32_t v = 0;
    for (int shift = 0; shift < 24; shift += 8)
      v |= (((first[i] >> shift & 0xFFu) + (second[i] >> shift & 0xFFu)) / 2) << shift;
    dest[i] = v;
  }
}

void AverageRowsL08(const std::uint8_t* first, std::uint8_t* dest, const std::uint8_t* second, std::size_t count,
                    bool mask) {
  averageRows(first, dest, second, count, mask);
}

void AverageRowsL12(const std::uint16_t* first, std::uint16_t* dest, const std::uint16_t* second, std::size_t count,
                    bool mask) {
  averageRows(first, dest, second, count, mask);
}

}  // namespace veyra::views
