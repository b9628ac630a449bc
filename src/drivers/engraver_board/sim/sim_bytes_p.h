// Reading and writing the little-endian values of the board's frames.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

namespace vornsim {

inline uint32_t u32At(const std::vector<uint8_t>& bytes, size_t at) {
  uint32_t v = 0;
  if (bytes.size() >= at + 4) std::memcpy(&v, bytes.data() + at, 4);
  return v;
}

template <typename T>
std::vector<uint8_t> bytesOf(const T& value) {
  const auto* p = reinterpret_cast<const uint8_t*>(&value);
  return {p, p + sizeof(T)};
}

}  // namespace vornsim
