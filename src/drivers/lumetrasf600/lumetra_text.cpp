/*
 * Copies a text into a caller's sized buffer, cutting it to fit and zeroing the rest.
 */
#include <algorithm>
#include <cstring>

#include "drivers/lumetrasf600/lumetra_base.h"

namespace veyra::lumetrasf600 {

void copyText(const char* text, LumetraText* out) {
  if (!out || !out->text || out->size <= 0) return;
  const std::size_t room = static_cast<std::size_t>(out->size) - 1;
  const std::size_t length = std::min(std::strlen(text), room);
  std::memcpy(out->text, text, length);
  // Clears size - length bytes: with size 8, abc is followed by five NULs.
  std::memset(out->text + length, 0, room - length + 1);
}

}  // namespace veyra::lumetrasf600
