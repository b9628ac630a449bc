/*
 * Joins two flags: a key held now, and a press not yet reported.
 */
#include "platform/cancel_keys.h"

#include <atomic>

namespace veyra {
namespace {
std::atomic<bool> down{false};
std::atomic<bool> pressed{false};
}  // namespace

void noteCancelKey(bool isDown) {
  down = isDown;
  if (isDown) pressed = true;
}

// The exchange comes first so that it runs even while the key is held; behind the "||" it could be
// skipped, and the same press would be reported again after release.
bool cancelKeyRequested() { return pressed.exchange(false) || down; }

}  // namespace veyra
