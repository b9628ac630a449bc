/*
 * Hands out one atomic flag that the whole process shares, initially clear.
 */
#include "platform/cancel_flag.h"

namespace veyra {

std::atomic<bool>& cancelFlag() {
  static std::atomic<bool> flag{false};
  return flag;
}

}  // namespace veyra
