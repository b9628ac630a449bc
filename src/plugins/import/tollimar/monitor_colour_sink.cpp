#include "monitor_colour_sink.h"

#include <lcms2.h>

#include <algorithm>
#include <cstring>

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
  try {
    workers_.finish();
  } catch (...) {
    // The decode failed before this block was asked for: nothing waits for it.
  }
}

void MonitorColourSink::convert(IICC* transform, std::uint8_t* pixels, std::uint64_t count) {
  for (std::uint64_t done = 0; done < count;) {
    const std::uint64_t n = std::min(kCallPixels, count - done);
    std::uint8_t* at = pixels + done * 4;
    VEYRA_CHECK(transform->LCMSDoTransform(-1, TYPE_BGRA_8, at, TYPE_BGRA_8, at, int(n), kPictureFlags), transform);
    done += n;
  }
}

void MonitorColourSink::handOnPending() {
  if (!hasPending_) return;
  hasPending_ = false;
  workers_.finish();
  target_.rect(pending_.row, pending_.column, pending_.rows, pending_.columns, staging_[pendingIndex_]);
}

std::span<std::uint8_t> MonitorColourSink::rectBuffer(std::uint64_t bytes) {
  std::vector<std::uint8_t>& free = staging_[1 - pendingIndex_];
  if (free.size() < bytes) free.resize(std::size_t(bytes));
  return free;
}

void MonitorColourSink::rect(std::uint32_t row, std::uint32_t column, std::uint32_t rows, std::uint32_t columns,
                             std::span<const std::uint8_t> pixels) {
  const std::uint64_t count = std::uint64_t(rows) * columns;
  if (pixels.size() < count * 4)
    VEYRA_THROW_TEXT(CVeyraException::Unexpected, QStringLiteral("Decoded pixels lie outside the picture."));
  // The block goes into the staging buffer not being converted; a decoder that filled it
  // there (rectBuffer) needs no copy, any other reuses its buffer once this returns.
  const unsigned next = 1 - pendingIndex_;
  std::vector<std::uint8_t>& into = staging_[next];
  const bool inPlace = pixels.data() == into.data() && pixels.size() <= into.size();
  if (!inPlace) into.assign(pixels.begin(), pixels.begin() + std::ptrdiff_t(count * 4));
  into.resize(std::size_t(count * 4));
  // The block before is finished, then the helpers start on this one while the block before
  // goes on into the spool: the helpers never wait for that write.
  const bool handOn = hasPending_;
  const Block before = pending_;
  if (handOn) workers_.finish();
  pendingIndex_ = next;
  pending_ = {row, column, rows, columns};
  hasPending_ = true;
  const auto parts = unsigned(std::clamp<std::uint64_t>(count / kPartPixels, 1, 1024));
  std::uint8_t* const block = into.data();
  workers_.start(parts, [this, count, parts, block](unsigned thread, unsigned index) {
    const auto [first, end] = partRange(count, parts, index);
    convert(transforms_[thread].Get(), block + first * 4, end - first);
  });
  if (handOn) target_.rect(before.row, before.column, before.rows, before.columns, staging_[1 - next]);
}

void MonitorColourSink::finish() { handOnPending(); }

}  // namespace veyra::import
