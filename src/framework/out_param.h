#pragma once
// Hands a value out through an interface method's out-parameter: error 7, with the calling
// file and line, when the caller gave none.
//
//   return onScreen(nr, __LINE__, [&](CScreenInfo& s) { put(out, s.GetName()); });
//
// A getter is one line: `return putOut(*this, out, value_);` records error 7 in the object's
// store and answers E_FAIL, as VEYRA_COM_TRY … VEYRA_COM_CATCH(*this) around put() does;
// `return putOrPointer(out, value_);` for an interface that answers E_POINTER without a record.
// The value is read before the call: pass a member, not an expression that can fail.
#include <type_traits>
#include <utility>

#include "framework/qv_error.h"
#include "framework/veyra_exception.h"

namespace veyra {

// The caller's place comes from the compiler's builtins: clang's library support for
// std::source_location is missing in the fuzz toolchain.
template <class T>
void put(T* out, std::type_identity_t<T> value, const char* file = __builtin_FILE(), int line = __builtin_LINE()) {
  if (!out) throw CVeyraException(CVeyraException::NullPointer, GetSourceFileName(file), line);
  *out = std::move(value);
}

template <class T>
HRESULT putOut(CQVErrorImpl& store, T* out, const std::type_identity_t<T>& value, const char* file = __builtin_FILE(),
               int line = __builtin_LINE()) noexcept {
  return comGuard(store, GetSourceFileName(file), line, [&] { put(out, value, file, line); });
}

template <class T>
HRESULT putOrPointer(T* out, const std::type_identity_t<T>& value) {
  if (!out) return E_POINTER;
  *out = value;
  return S_OK;
}

}  // namespace veyra
