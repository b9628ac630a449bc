#include "monitor_colour_sink.h"

#include <lcms2.h>

#include <algorithm>
#include <cstring>

#include "framework/veyra_exception.h"

namespace veyra::import {
namespace {

constexpr std::uint64_t kSerialPixels = 16384;   // fewer are not worth waking the workers
constexpr std::uint64_t kCallPixels = 1 << 24;   // one transform call at most
constexpr int kPictureFlags = cmsFLAGS_NOCACHE;  // as the reader's line transform

}  // namespace

MonitorColourSink::MonitorColourSink(PixelSink& target, ChunkWorkers& workers, std::vector<ComPtr<IICC>> transforms)
    : target_(target), workers_(workers), transforms_(std::move(transforms)) {
  if (transforms_.empty() || !transforms_.front())
    VEYRA_THROW_TEXT(CVeyraException::Unexpected, QStringLiteral("The colour sink has no transform."));
}

void MonitorColourSink::convert(IICC* transform, std::uint8_t* pixels, std::uint64_t count) {
  for (std::uint64_t done = 0; done < count;) {
    const std::uint64_t n = std::min(kCallPixels, count - done);
    std::uint8_t* at = pixels + done * 4;
    VEYRA_CHECK(transform->LCMSDoTransform(-1, TYPE_BGRA_8, at, TYPE_BGRA_8, at, int(n), kPictureFlags), transform);
    done += n;
  }
}

void MonitorColourSink::rect(std::uint32_t row, std::uint32_t column, std::uint32_t rows, std::uint32_t columns,
                             std::span<const std::uint8_t> pixels) {
  const std::uint64_t count = std::uint64_t(rows) * columns;
  if (pixels.size() < count * 4)
    VEYRA_THROW_TEXT(CVeyraException::Unexpected, QStringLiteral("Decoded pixels lie outside the picture."));
  staging_.resize(std::size_t(count * 4));
  const unsigned parts =
      count < kSerialPixels ? 1u : unsigned(std::min<std::size_t>(workers_.parts(), transforms_.size()));
  const auto part = [&](unsigned index) {
    if (index >= parts) return;
    const auto [first, end] = partRange(count, parts, index);
    if (first == end) return;
    std::memcpy(staging_.data() + first * 4, pixels.data() + first * 4, std::size_t(end - first) * 4);
    convert(transforms_[index].Get(), staging_.data() + first * 4, end - first);
  };
  if (parts == 1)
    part(0);
  else
    workers_.run(part);
  target_.rect(row, column, rows, columns, staging_);
}

}  // namespace veyra::import
