#pragma once
// What the two setting managers share: the one conversion of a failure into the exception their callers get.
#include <atomic>
#include <mutex>

#include "framework/interfaces/general_settings.h"
#include "framework/qv_error.h"
#include "platform/com_ptr.h"

namespace veyra::settingmanagers {

// Runs body; out of memory leaves it as error 1 and any other foreign failure as error 3,
// with fileName and line, and a CVeyraException as it is.
template <class Body>
void converted(const char* fileName, int line, Body&& body) {
  try {
    body();
  } catch (...) {
    rethrowAsVeyraException(fileName, line);
  }
}

// Guards the creation and the end of the instances: a worker's first read may meet the UI
// thread's first use.
std::mutex& instanceLock();

// The instance of T, made on first use under the lock.
template <class T>
T* instanceOf(std::atomic<T*>& slot, T* (*make)()) {
  if (T* p = slot.load(std::memory_order_acquire)) return p;
  std::lock_guard g(instanceLock());
  if (T* p = slot.load(std::memory_order_acquire)) return p;
  T* made = make();
  slot.store(made, std::memory_order_release);
  return made;
}

}  // namespace veyra::settingmanagers
