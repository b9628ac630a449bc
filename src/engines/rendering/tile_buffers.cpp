/*
 * Holds one result buffer and a table of model buffers for a tile, each an aligned block with a
 * record of its pixel size, dimensions and fill. Blocks own the memory, while the table mirrors
 * them as raw pointers that stages read, so block, pointer and record change together. Each store
 * lists itself in a locked process-wide set while it lives, which lets a stage holding just the
 * table find the records behind it.
 */
#include "engines/rendering/tile_buffers_p.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <mutex>
#include <new>
#include <set>

#include "framework/scope_exit.h"
#include "framework/veyra_exception.h"

namespace veyra::rendering {

namespace {

constexpr std::align_val_t kAlignment{64};

// The stores alive in this process, so that a stage recognises the pipeline's table.
std::mutex& storesLock() {
  static std::mutex m;
  return m;
}
std::set<const TileBufferStore*>& stores() {
  static std::set<const TileBufferStore*> s;
  return s;
}

}  // namespace

// The alignment has to match the one newBlock passes to operator new.
void TileBufferStore::Free::operator()(unsigned char* p) const noexcept { ::operator delete(p, kAlignment); }

TileBufferStore::TileBufferStore() {
  std::lock_guard g(storesLock());
  stores().insert(this);
}

TileBufferStore::~TileBufferStore() {
  std::lock_guard g(storesLock());
  stores().erase(this);
}

// Matches the address of the table, not its contents, so a copied table finds nothing and gives
// null. The lock covers the search alone: the store must stay alive while the caller uses the
// result.
const TileBufferStore* TileBufferStore::owning(void* const* table) {
  std::lock_guard g(storesLock());
  for (const TileBufferStore* s : stores())
    if (s->table_.data() == table) return s;
  return nullptr;
}

TileBufferStore::Block TileBufferStore::newBlock(int pixelBytes, std::int64_t width, std::int64_t height,
                                                 std::uint32_t fill) {
  const std::int64_t pixels = width * height;
  // Dividing by 4 keeps the byte count below in range for pixels of up to four bytes.
  if (pixels > std::numeric_limits<std::int64_t>::max() / 4) VEYRA_THROW(CVeyraException::OutOfMemory);
  const auto bytes = static_cast<std::size_t>(pixels * pixelBytes);
  Block block(static_cast<unsigned char*>(::operator new(bytes, kAlignment, std::nothrow)));
  if (!block) VEYRA_THROW(CVeyraException::OutOfMemory);
  // Fill is a whole 32-bit pixel, so other pixel sizes start at zero whatever fill was passed.
  if (pixelBytes == 4 && fill != 0)
    std::fill_n(reinterpret_cast<std::uint32_t*>(block.get()), static_cast<std::size_t>(pixels), fill);
  else
    std::memset(block.get(), 0, bytes);
  return block;
}

// A size of zero or less releases the slot and still returns true; false means a bad index.
bool TileBufferStore::allocate(int index, int pixelBytes, std::int64_t width, std::int64_t height, std::uint32_t fill) {
  if (index < kResultIndex || index >= kModelSlots) return false;
  ++layout_;
  const bool sized = pixelBytes > 0 && width > 0 && height > 0;
  if (index == kResultIndex) {
    freeResult();
    if (!sized) return true;
    result_ = newBlock(pixelBytes, width, height, 0);
    resultInfo_ = {pixelBytes, width, height, 0};
    return true;
  }
  const auto i = static_cast<std::size_t>(index);
  // The old block goes first, so if newBlock throws, the slot is left consistently empty.
  blocks_[i].reset();
  table_[i] = nullptr;
  info_[i] = {};
  if (!sized) return true;
  blocks_[i] = newBlock(pixelBytes, width, height, fill);
  table_[i] = blocks_[i].get();
  info_[i] = {pixelBytes, width, height, pixelBytes == 4 ? fill : 0};
  return true;
}

void TileBufferStore::freeModels() noexcept {
  ++layout_;
  for (std::size_t i = 0; i < blocks_.size(); ++i) {
    blocks_[i].reset();
    table_[i] = nullptr;
    info_[i] = {};
  }
}

void TileBufferStore::freeResult() noexcept {
  ++layout_;
  result_.reset();
  resultInfo_ = {};
}

// If an allocation throws, the guard empties the whole store rather than leave it half built.
void TileBufferStore::allocateLike(const TileBufferStore& from, std::int64_t narrower) {
  ScopeExit undo([this] {
    freeModels();
    freeResult();
  });
  // With narrower 30, width 100 becomes 70 and width 20 becomes 1; an empty slot stays 0 and so
  // stays empty.
  const auto width = [narrower](const TileSlotInfo& s) {
    return s.width > 0 ? std::max<std::int64_t>(s.width - std::max<std::int64_t>(narrower, 0), 1) : 0;
  };
  const TileSlotInfo& r = from.resultInfo_;
  allocate(kResultIndex, r.pixelBytes, width(r), r.height, 0);
  for (int i = 0; i < kModelSlots; ++i) {
    const TileSlotInfo& m = from.slot(i);
    allocate(i, m.pixelBytes, width(m), m.height, m.fill);
  }
  undo.dismiss();
}

void TileBufferStore::passResultTo(TileBufferStore& to) {
  const TileSlotInfo &a = resultInfo_, &b = to.resultInfo_;
  // Equal shapes just trade blocks: nothing is allocated, layout_ stays put, and this store keeps
  // the other's old pixels uncleared.
  if (to.result_ && a.pixelBytes == b.pixelBytes && a.width == b.width && a.height == b.height) {
    std::swap(result_, to.result_);
    return;
  }
  ++to.layout_;
  to.result_ = std::move(result_);
  to.resultInfo_ = resultInfo_;
  const TileSlotInfo r = resultInfo_;
  allocate(kResultIndex, r.pixelBytes, r.width, r.height, 0);
}

std::int64_t TileBufferStore::bytes() const {
  std::int64_t n = result_ ? resultInfo_.bytes() : 0;
  for (std::size_t i = 0; i < blocks_.size(); ++i)
    if (blocks_[i]) n += info_[i].bytes();
  return n;
}

// Zero doubles as "none found yet" and is returned when no buffer counts; skip leaves out a model
// slot, never the result.
std::int64_t TileBufferStore::smallestCapacity(int skip) const {
  std::int64_t smallest = result_ ? resultInfo_.capacity() : 0;
  for (int i = 0; i < kModelSlots; ++i) {
    if (i == skip || !table_[static_cast<std::size_t>(i)]) continue;
    const std::int64_t c = slot(i).capacity();
    if (smallest == 0 || c < smallest) smallest = c;
  }
  return smallest;
}

}  // namespace veyra::rendering
