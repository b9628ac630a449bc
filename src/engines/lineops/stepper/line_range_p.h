#pragma once
// The checks of a range that an engine reads or writes without wrapping: a negative start
// or count, or a range that ends past the line, is refused with error 3 before anything is
// touched.
#include <cstdint>

#include "framework/veyra_exception.h"

namespace veyra::rowsmith {

inline void requireRange(std::int64_t start, std::int64_t count, std::uint32_t length) {
  if (start < 0 || count < 0 || start + count > std::int64_t{length}) VEYRA_THROW(CVeyraException::Unexpected);
}

}  // namespace veyra::rowsmith
