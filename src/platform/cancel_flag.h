#pragma once
// The process's cancel request, where the components poll the Escape key: the main window
// sets it from its own key events, a long operation clears it when it starts and reads it as
// it goes (a relaxed load; any thread may set it).
#include <atomic>

namespace veyra {

std::atomic<bool>& cancelFlag();
inline void requestCancel() { cancelFlag().store(true, std::memory_order_relaxed); }
inline void clearCancel() { cancelFlag().store(false, std::memory_order_relaxed); }
inline bool cancelRequested() { return cancelFlag().load(std::memory_order_relaxed); }

}  // namespace veyra
