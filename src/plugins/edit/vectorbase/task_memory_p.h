#pragma once
// Lists handed out through the vector object interfaces: copies in COM task memory that
// the caller frees; an empty list is a null pointer.
#include <cstring>
#include <new>
#include <vector>

#include "platform/memory.h"

namespace veyra::vector {

template <class Out, class In>
Out* taskCopy(const std::vector<In>& values) {
  if (values.empty()) return nullptr;
  auto* out = static_cast<Out*>(CoTaskMemAlloc(sizeof(Out) * values.size()));
  if (!out) throw std::bad_alloc();
  for (std::size_t i = 0; i < values.size(); ++i) out[i] = static_cast<Out>(values[i]);
  return out;
}

}  // namespace veyra::vector
