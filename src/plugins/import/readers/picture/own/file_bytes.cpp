/*
 * Reads a file in order through a 256 KiB buffer and puts numbers together from bytes in either
 * byte order. Reading runs off the buffer's end into refill, which loads the next stretch, while
 * seek only moves the position and leaves the loading to the next read. Problems end in fail,
 * which puts the kind of file before the message.
 */
#include "file_bytes.h"

#include <algorithm>
#include <cstring>

#include "plugins/import/readers/picture/picture_decoder.h"

namespace veyra::import {
namespace {
constexpr std::size_t kBufferBytes = 256 * 1024;
}

FileBytes::FileBytes(const QString& path, const char* kind) : file_(path), kind_(kind) {
  if (!file_.open(QIODevice::ReadOnly)) fail(QStringLiteral("The file cannot be opened."));
  size_ = std::uint64_t(std::max<qint64>(0, file_.size()));
  buffer_.resize(kBufferBytes);
}

void FileBytes::fail(const QString& message) const {
  throwPictureError(QStringLiteral("%1: %2").arg(QLatin1String(kind_), message), __FILE__, __LINE__);
}

void FileBytes::endsEarly() const { fail(QStringLiteral("The file ends before its picture.")); }

void FileBytes::holdsPicture(std::uint64_t from, std::uint64_t bytes, std::uint32_t width, std::uint32_t height) const {
  // Zero for an offset past the end, where the subtraction would wrap.
  const std::uint64_t held = from < size_ ? size_ - from : 0;
  if (bytes > held)
    fail(QStringLiteral("The picture of %1 x %2 pixels needs at least %3 bytes, but the file holds %4 from offset %5.")
             .arg(width)
             .arg(height)
             .arg(bytes)
             .arg(held)
             .arg(from));
}

void FileBytes::refill() {
  const std::uint64_t start = pos();
  if (start >= size_) endsEarly();
  if (!file_.seek(qint64(start))) fail(QStringLiteral("The file cannot be read."));
  const qint64 got = file_.read(reinterpret_cast<char*>(buffer_.data()), qint64(buffer_.size()));
  if (got <= 0) endsEarly();
  // Set only after a successful read, so the buffer's start and its contents change together.
  bufferStart_ = start;
  at_ = 0;
  end_ = std::size_t(got);
}

void FileBytes::seek(std::uint64_t offset) {
  // The end itself is a valid position; the failure comes with the next read.
  if (offset > size_) endsEarly();
  // A target in the buffer, its end included, needs no file access, so short jumps back and forth
  // are cheap.
  if (offset >= bufferStart_ && offset <= bufferStart_ + end_) {
    at_ = std::size_t(offset - bufferStart_);
    return;
  }
  bufferStart_ = offset;
  // An empty buffer makes the next read load from the new offset.
  at_ = end_ = 0;
}

void FileBytes::read(std::uint8_t* out, std::size_t count) {
  while (count > 0) {
    // Loads more as often as needed: 600 KiB from an empty buffer take up to 256, 256 and 88.
    if (at_ == end_) refill();
    const std::size_t n = std::min(count, end_ - at_);
    std::memcpy(out, buffer_.data() + at_, n);
    at_ += n;
    out += n;
    count -= n;
  }
}

std::uint16_t FileBytes::le16() {
  // Read in a statement of its own, because the order in which both sides of | are evaluated is
  // not fixed. Bytes 34 12 give 0x1234.
  const std::uint16_t lo = u8();
  return std::uint16_t(lo | u8() << 8);
}

std::uint32_t FileBytes::le32() {
  const std::uint32_t lo = le16();
  return lo | std::uint32_t(le16()) << 16;
}

std::uint16_t FileBytes::be16() {
  const std::uint16_t hi = u8();
  return std::uint16_t(hi << 8 | u8());
}

std::uint32_t FileBytes::be32() {
  // The upper half comes first in the file: bytes 12 34 56 78 give 0x12345678.
  const std::uint32_t hi = be16();
  return hi << 16 | be16();
}

}  // namespace veyra::import
