/*
 * Holds one anonymous mapping that only grows, in whole steps of 2 MiB, and is unmapped on
 * destruction.
 */
#include "band_memory.h"

#include <sys/mman.h>

#include <new>

namespace veyra::import {
namespace {

constexpr std::uint64_t kHugePage = std::uint64_t(2) << 20;

}  // namespace

BandMemory::~BandMemory() {
  if (data_) ::munmap(data_, mapped_);
}

void BandMemory::reserve(std::uint64_t size) {
  if (size <= mapped_) return;
  // Rounded up to whole steps: 1 byte maps 2097152, and 2097153 bytes map 4194304.
  const std::uint64_t length = (size + kHugePage - 1) / kHugePage * kHugePage;
  if (length > SIZE_MAX) throw std::bad_alloc();
  void* p = ::mmap(nullptr, std::size_t(length), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (p == MAP_FAILED) throw std::bad_alloc();
  ::madvise(p, std::size_t(length), MADV_HUGEPAGE);  // advice only: small pages serve as well
  // The old mapping goes only after the new one exists, so a failed mmap leaves the object
  // unchanged.
  if (data_) ::munmap(data_, mapped_);
  data_ = static_cast<std::uint8_t*>(p);
  mapped_ = length;
}

}  // namespace veyra::import
