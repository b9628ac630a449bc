#include "random15.h"

namespace veyra {

int Random15::next() {
  state_ = state_ * 214013u + 2531011u;  // wraps modulo 2^32
  return static_cast<int>((state_ >> 16) & 0x7FFFu);
}

}  // namespace veyra
