#include "protect_mark_clipboard.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include "platform/memory.h"

namespace veyra::protectmark {

HRESULT CProtectMarkClipboard::GetArray(short* count, char** entries) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(count);
  VEYRA_REQUIRE_OUT(entries);
  *count = 0;
  *entries = nullptr;
  if (entries_.empty()) return S_OK;
  // The count crosses as a signed 16-bit number: a longer array is handed out cut to it.
  const std::size_t n = std::min<std::size_t>(entries_.size(), SHRT_MAX);
  auto* copy = static_cast<char*>(CoTaskMemAlloc(n));
  if (!copy) VEYRA_THROW(CVeyraException::OutOfMemory);
  std::memcpy(copy, entries_.data(), n);
  *count = static_cast<short>(n);
  *entries = copy;
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CProtectMarkClipboard::SetArray(unsigned short count, const char* entries) {
  VEYRA_COM_TRY
  if (count > 0 && !entries) return E_POINTER;
  entries_.assign(entries, entries + count);
  InformObservers(ObserverEvent_ProtectMarkClipboardChanged, nullptr, 0);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

}  // namespace veyra::protectmark
