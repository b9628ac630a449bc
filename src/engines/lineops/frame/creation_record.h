#pragma once
// Reads the 32-bit integers of a creation record. A record shorter than the integers it
// must hold is refused rather than read past its end.
#include <cstdint>
#include <cstring>

#include "framework/veyra_exception.h"

namespace veyra::lineops {

inline std::int32_t recordInt(const unsigned char* record, unsigned int bytes, unsigned int index) {
  if (bytes < 4u * (index + 1)) VEYRA_THROW(CVeyraException::Unexpected);
  std::int32_t v = 0;
  std::memcpy(&v, record + 4u * index, sizeof v);
  return v;
}

}  // namespace veyra::lineops
