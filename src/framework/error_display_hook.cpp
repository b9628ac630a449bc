#include "error_display_hook.h"

#include <atomic>

namespace veyra {
namespace {
std::atomic<ErrorRecordDisplay> installed{nullptr};
}

ErrorRecordDisplay setErrorRecordDisplay(ErrorRecordDisplay display) noexcept {
  return installed.exchange(display, std::memory_order_acq_rel);
}

ErrorRecordDisplay errorRecordDisplay() noexcept { return installed.load(std::memory_order_acquire); }

}  // namespace veyra
