#pragma once
// Arrays handed to a caller, who frees them with CoTaskMemFree.
#include <algorithm>
#include <vector>

#include "framework/veyra_exception.h"
#include "platform/memory.h"

namespace veyra::designdata {

// A task-allocated copy of the values; null for none. No memory is error 1.
template <class T>
T* taskCopy(const std::vector<T>& v) {
  if (v.empty()) return nullptr;
  T* p = static_cast<T*>(CoTaskMemAlloc(v.size() * sizeof(T)));
  if (!p) VEYRA_THROW(CVeyraException::OutOfMemory);
  std::copy(v.begin(), v.end(), p);
  return p;
}

}  // namespace veyra::designdata
