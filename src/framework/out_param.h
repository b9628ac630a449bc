#pragma once
// Hands a value out through an interface method's out-parameter: error 7, with the calling
// file and line, when the caller gave none.
//
//   return onScreen(nr, __LINE__, [&](CScreenInfo& s) { put(out, s.GetName()); });
#include <source_location>
#include <type_traits>
#include <utility>

#include "framework/veyra_exception.h"

namespace veyra {

template <class T>
void put(T* out, std::type_identity_t<T> value, const std::source_location& where = std::source_location::current()) {
  if (!out)
    throw CVeyraException(CVeyraException::NullPointer, GetSourceFileName(where.file_name()),
                          static_cast<int>(where.line()));
  *out = std::move(value);
}

}  // namespace veyra
