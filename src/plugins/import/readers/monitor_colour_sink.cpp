#include "monitor_colour_sink.h"

#include <lcms2.h>

#include <algorithm>
#include <cstring>

#include "framework/catching.h"
#include "framework/veyra_exception.h"

namespace veyra::import {
namespace {

constexpr std::uint64_t kPartPixels = 65536;     // of a block, taken by one thread at a time
constexpr std::uint64_t kCallPixels = 1 << 24;   // one transform call at most
constexpr int kPictureFlags = cmsFLAGS_NOCACHE;  // as the reader's line transform

}  // namespace

MonitorColourSink::MonitorColourSink(PixelSink& target, ChunkWorkers& workers, std::vector<ComPtr<IICC>> transforms)
    : target_(target), workers_(workers), transforms_(std::move(transforms)) {
  if (transforms_.size() < std::size_t(workers_.helpers()) + 1 ||
      std::any_of(transforms_.begin(), transforms_.end(), [](const ComPtr<IICC>& t) { return !t; }))
    VEYRA_THROW_TEXT(CVeyraException::Unexpected, QStringLiteral("The colour sink lacks a transform."));
}

MonitorColourSink::~MonitorColourSink() {
  // The decode failed before this block was asked for: nothing waits for it.
  veyra::bestEffort(VEYRA_SOURCE_FILE, __LINE__,
                    QStringLiteral("A colour job of the import failed after it was given up"),
                    [&] { workers_.finish(); });
  // The import failed already; what was written goes with it.
  veyra::bestEffort(VEYRA_SOURCE_FILE, __LINE__, QStringLiteral("The rest of a failed import could not be written"),
                    [&] { writer_.finish(); });
}

void MonitorColourSink::convert(IICC* transform, std::uint8_t* pixels, std::uint64_t count) {
  for (std::uint64_t done = 0; done < count;) {
    const std::uint64_t n = std::min(kCallPixels, count - done);
    std::uint8_t* at = pixels + done * 4;
    VEYRA_CHECK(transform->LCMSDoTransform(-1, TYPE_BGRA_8, at, TYPE_BGRA_8, at, int(n), kPictureFlags), transform);
    done += n;
  }
}

void MonitorColourSink::writePending() {
  if (!hasPending_) return;
  hasPending_ = false;
  workers_.finish();
  const Block b = pending_;
  const std::span<const std::uint8_t> pixels = staging_[pendingIndex_];
  writer_.start(1, [this, b, pixels](unsigned, unsigned) { target_.rect(b.row, b.column, b.rows, b.columns, pixels); });
}

std::span<std::uint8_t> MonitorColourSink::rectBuffer(std::uint64_t bytes) {
  std::vector<std::uint8_t>& free = staging_[(pendingIndex_ + 1) % 3];
  if (free.size() < bytes) free.resize(std::size_t(bytes));
  return free;
}

void MonitorColourSink::rect(std::uint32_t row, std::uint32_t column, std::uint32_t rows, std::uint32_t columns,
                             std::span<const std::uint8_t> pixels) {
  const std::uint64_t count = std::uint64_t(rows) * columns;
  if (pixels.size() < count * 4)
    VEYRA_THROW_TEXT(CVeyraException::Unexpected, QStringLiteral("Decoded pixels lie outside the picture."));
  // The block goes into the free staging block (written before the block now being written
  // out); a decoder that filled it there (rectBuffer) needs no copy, any other reuses its
  // buffer once this returns.
  const unsigned next = (pendingIndex_ + 1) % 3;
  std::vector<std::uint8_t>& into = staging_[next];
  const bool inPlace = pixels.data() == into.data() && pixels.size() <= into.size();
  if (!inPlace) into.assign(pixels.begin(), pixels.begin() + std::ptrdiff_t(count * 4));
  into.resize(std::size_t(count * 4));
  // The writer finishes the block before the pending one, takes the pending one once it is
  // converted, and the helpers start on this one.
  writer_.finish();
  writePending();
  pendingIndex_ = next;
  pending_ = {row, column, rows, columns};
  hasPending_ = true;
  const auto parts = unsigned(std::clamp<std::uint64_t>(count / kPartPixels, 1, 1024));
  std::uint8_t* const block = into.data();
  workers_.start(parts, [this, count, parts, block](unsigned thread, unsigned index) {
    const auto [first, end] = partRange(count, parts, index);
    convert(transforms_[thread].Get(), block + first * 4, end - first);
  });
}

void MonitorColourSink::finish() {
  writer_.finish();
  writePending();
  writer_.finish();
}

}  // namespace veyra::import
