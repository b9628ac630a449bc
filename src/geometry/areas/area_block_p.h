#pragma once
// The pixels of an area: width lines of height elements of one width, line after line in
// one block from the large-block allocator. Carries IArea for its owning area object,
// whose identity, count and lock it uses.
#include <cstdint>
#include <mutex>

#include "framework/interfaces/area.h"

namespace veyra::areas {

class CArea;

class CAreaBlockBase : public IArea {
 public:
  explicit CAreaBlockBase(CArea* owner) : owner_(owner) {}
  virtual ~CAreaBlockBase() = default;

  HRESULT QueryInterface(REFIID riid, void** ppv) override;
  ULONG AddRef() override;
  ULONG Release() override;

  virtual int bytesPerPixel() const = 0;
  std::uint32_t width() const { return width_; }
  std::uint32_t height() const { return height_; }
  void* buffer() const { return buffer_; }
  // Exchanges the pixels with a block of the same size and width.
  void swapWith(CAreaBlockBase& other) noexcept;
  std::recursive_mutex& areaLock() { return lock(); }

 protected:
  std::recursive_mutex& lock();
  CArea& owner() { return *owner_; }

  CArea* owner_;
  std::uint32_t width_ = 0;
  std::uint32_t height_ = 0;
  void* buffer_ = nullptr;
};

// Builds the block for 1, 2 or 4 bytes per pixel with its uncleared buffer; null for
// another width. Throws std::bad_alloc.
CAreaBlockBase* makeAreaBlock(CArea* owner, std::uint32_t width, std::uint32_t height, int bytesPerPixel);

// Bytes of a width x height block, in 64 bits.
constexpr std::uint64_t blockBytes(std::uint32_t width, std::uint32_t height, int bytesPerPixel) {
  return std::uint64_t{width} * height * static_cast<std::uint64_t>(bytesPerPixel);
}

}  // namespace veyra::areas
