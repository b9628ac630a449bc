#pragma once
// The memory and stdio file services stand for the 32-bit file classes the stored files
// of the older generations were written with: a position of 4 GB or more is beyond their end, also where the caller
// allows seeking beyond the end. The service is left at its end, as after every end-of-file error.
#include <cstdint>

#include "archiver_errors_p.h"

namespace veyra::tagfile {

inline constexpr std::uint64_t kLargest32BitPosition = 0xFFFFFFFFu;

inline void require32BitPosition(std::uint64_t target, const QString& fileName) {
  if (target > kLargest32BitPosition) VEYRA_THROW_TEXT(err::EndOfFile, fileName);
}

}  // namespace veyra::tagfile
