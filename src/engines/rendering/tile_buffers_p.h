#pragma once
// The tile buffers every stage of one pipeline shares: the 32-bit result buffer and one model
// buffer per entry of the overlay structure. Each buffer is one aligned allocation sized in
// 64 bits; the store remembers the pixel size and capacity of every slot, so that a stage of
// this library can check a tile against the buffers before it writes.
#include <array>
#include <cstdint>
#include <memory>

namespace veyra::rendering {

inline constexpr int kModelSlots = 891;
inline constexpr int kResultIndex = -1;

struct TileSlotInfo {
  int pixelBytes = 0;
  std::int64_t width = 0, height = 0;
  std::uint32_t fill = 0;                                   // what a 4-byte buffer held at its allocation
  std::int64_t capacity() const { return width * height; }  // pixels
  std::int64_t bytes() const { return capacity() * pixelBytes; }
};

class TileBufferStore {
 public:
  TileBufferStore();
  ~TileBufferStore();
  TileBufferStore(const TileBufferStore&) = delete;
  TileBufferStore& operator=(const TileBufferStore&) = delete;

  // Frees the buffer of index (kResultIndex for the result) and allocates width x height
  // pixels of pixelBytes: zeroed, or every pixel the fill value for 4-byte buffers. A size of
  // 0 leaves the slot empty. False for an index outside the store; out of memory is error 1.
  bool allocate(int index, int pixelBytes, std::int64_t width, std::int64_t height, std::uint32_t fill);
  void freeModels() noexcept;
  void freeResult() noexcept;
  // Every buffer of `from` allocated again here at its size and fill (the contents are not
  // copied), each `narrower` pixels less wide: a store for another thread rendering tiles of
  // the same chain, narrower than the chain's own.
  void allocateLike(const TileBufferStore& from, std::int64_t narrower = 0);
  // Hands this store's result buffer to `to`, which gives back its own when it has one of this
  // size, or else leaves this store a new one: a finished tile passed on while this store
  // renders the next. Out of memory is error 1.
  void passResultTo(TileBufferStore& to);
  // Changes with every allocation or release, so that a store made like this one can tell
  // that it no longer is.
  std::uint64_t layout() const { return layout_; }
  // The bytes of all buffers together.
  std::int64_t bytes() const;

  // The table of kModelSlots pointers handed to the stages (null where there is no buffer).
  void** table() { return table_.data(); }
  void* result() const { return result_.get(); }
  const TileSlotInfo& resultInfo() const { return resultInfo_; }
  const TileSlotInfo& slot(int index) const { return info_[static_cast<std::size_t>(index)]; }
  // The smallest capacity of the result buffer and of the model buffers in use, leaving out
  // the slot skip (the quick mask, laid out with margins of its own); 0 without buffers.
  std::int64_t smallestCapacity(int skip) const;

  // The store whose table this is, or null for any other table.
  static const TileBufferStore* owning(void* const* table);

 private:
  struct Free {
    void operator()(unsigned char* p) const noexcept;
  };
  using Block = std::unique_ptr<unsigned char, Free>;
  static Block newBlock(int pixelBytes, std::int64_t width, std::int64_t height, std::uint32_t fill);

  Block result_;
  TileSlotInfo resultInfo_;
  std::array<Block, kModelSlots> blocks_;
  std::array<TileSlotInfo, kModelSlots> info_;
  std::array<void*, kModelSlots> table_{};
  std::uint64_t layout_ = 0;
};

}  // namespace veyra::rendering
