#pragma once
// The bytes of a picture file for our own decoders: read through a buffer, every read and
// seek checked against the file's end, so that a cut or damaged file is error 4136 with a
// message naming the format, never a read beyond its bytes.
#include <QFile>
#include <QString>
#include <cstdint>
#include <vector>

namespace veyra::import {

class FileBytes {
 public:
  // `kind` names the format in messages ("BMP", "TGA", ...).
  FileBytes(const QString& path, const char* kind);
  std::uint64_t size() const { return size_; }
  std::uint64_t pos() const { return bufferStart_ + at_; }
  std::uint64_t left() const { return size_ - pos(); }
  void seek(std::uint64_t offset);
  void read(std::uint8_t* out, std::size_t count);
  void skip(std::uint64_t count) { seek(pos() + count); }
  // Skips up to `count` bytes: a row's padding may be missing at the file's end.
  void skipUpTo(std::uint64_t count) { seek(pos() + std::min(count, left())); }
  std::uint8_t u8() {
    if (at_ == end_) refill();
    return buffer_[at_++];
  }
  std::uint16_t le16();
  std::uint32_t le32();
  std::uint16_t be16();
  std::uint32_t be32();
  [[noreturn]] void fail(const QString& message) const;
  [[noreturn]] void endsEarly() const;
  // Refuses a header whose picture of width x height needs more than `bytes` of what is left
  // from `from`: checked before any design is made for a size the file cannot hold.
  void holdsPicture(std::uint64_t from, std::uint64_t bytes, std::uint32_t width, std::uint32_t height) const;

 private:
  void refill();

  QFile file_;
  const char* kind_;
  std::uint64_t size_ = 0, bufferStart_ = 0;
  std::vector<std::uint8_t> buffer_;
  std::size_t at_ = 0, end_ = 0;
};

}  // namespace veyra::import
