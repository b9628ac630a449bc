#pragma once
// Hands a value out through an interface method's out-parameter: error 7, with the calling
// file and line, when the caller gave none.
//
//   return onScreen(nr, __LINE__, [&](CScreenInfo& s) { put(out, s.GetName()); });
#include <type_traits>
#include <utility>

#include "framework/veyra_exception.h"

namespace veyra {

// The caller's place comes from the compiler's builtins: clang's library support for
// std::source_location is missing in the fuzz toolchain.
template <class T>
void put(T* out, std::type_identity_t<T> value, const char* file = __builtin_FILE(), int line = __builtin_LINE()) {
  if (!out) throw CVeyraException(CVeyraException::NullPointer, GetSourceFileName(file), line);
  *out = std::move(value);
}

}  // namespace veyra
