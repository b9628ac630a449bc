#pragma once
// The memory of a spool band: an anonymous mapping that the kernel is asked to back with
// huge pages, so that filling hundreds of megabytes costs a few hundred page faults instead
// of tens of thousands. It starts as zeros; sizes are 64-bit.
#include <cstddef>
#include <cstdint>
#include <span>

namespace veyra::import {

class BandMemory {
 public:
  BandMemory() = default;
  ~BandMemory();
  BandMemory(const BandMemory&) = delete;
  BandMemory& operator=(const BandMemory&) = delete;

  // At least `size` bytes; the contents are kept only when the mapping is large enough already.
  void reserve(std::uint64_t size);
  std::uint8_t* data() { return data_; }
  const std::uint8_t* data() const { return data_; }
  std::uint64_t size() const { return size_; }  // as last reserved
  void setSize(std::uint64_t size) { reserve(size), size_ = size; }
  std::span<const std::uint8_t> span() const { return {data_, std::size_t(size_)}; }

 private:
  std::uint8_t* data_ = nullptr;
  std::uint64_t size_ = 0, mapped_ = 0;
};

}  // namespace veyra::import
