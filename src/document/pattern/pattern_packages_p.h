#pragma once
// Arrays handed to callers from the COM task allocator, held until they are handed out.
#include <cstddef>
#include <memory>

#include "framework/veyra_exception.h"
#include "platform/memory.h"

namespace veyra::pattern {

struct TaskMemFree {
  void operator()(void* p) const { CoTaskMemFree(p); }
};
template <class T>
using TaskMem = std::unique_ptr<T, TaskMemFree>;

// n elements of T, null for none; out of memory is error 1.
template <class T>
T* taskArray(std::size_t n) {
  if (n == 0) return nullptr;
  void* p = CoTaskMemAlloc(static_cast<SIZE_T>(n * sizeof(T)));
  if (!p) VEYRA_THROW(CVeyraException::OutOfMemory);
  return static_cast<T*>(p);
}

}  // namespace veyra::pattern
