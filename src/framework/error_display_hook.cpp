/*
 * Keeps a single function pointer in an atomic, so installing it and reading it from different
 * threads needs no lock.
 */
#include "error_display_hook.h"

#include <atomic>

namespace veyra {
namespace {
std::atomic<ErrorRecordDisplay> installedDisplay{nullptr};
}

ErrorRecordDisplay setErrorRecordDisplay(ErrorRecordDisplay display) noexcept {
  return installedDisplay.exchange(display, std::memory_order_acq_rel);
}

ErrorRecordDisplay errorRecordDisplay() noexcept { return installedDisplay.load(std::memory_order_acquire); }

}  // namespace veyra
