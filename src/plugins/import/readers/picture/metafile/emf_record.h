#pragma once
// The data of one enhanced-metafile record (after its type and size), read field by field:
// a read past the record's end gives 0 and marks the record bad instead of reading on.
#include <QPointF>
#include <QRectF>
#include <bit>
#include <cstdint>
#include <cstring>
#include <span>

namespace veyra::import {

class EmfRecord {
 public:
  explicit EmfRecord(std::span<const std::uint8_t> data) : data_(data) {}
  bool ok() const { return ok_; }
  std::size_t size() const { return data_.size(); }
  std::size_t left() const { return ok_ ? data_.size() - at_ : 0; }
  // Whether `count` items of `bytes` each are still in the record (64-bit: counts come from the file).
  bool holds(std::uint64_t count, std::uint64_t bytes) const { return ok_ && count * bytes <= left(); }
  void skip(std::size_t n) { take(n); }
  std::uint32_t u32() {
    const std::uint8_t* p = take(4);
    return p ? std::uint32_t(p[0] | p[1] << 8 | p[2] << 16) | std::uint32_t(p[3]) << 24 : 0;
  }
  std::int32_t i32() { return std::int32_t(u32()); }
  std::int16_t i16() {
    const std::uint8_t* p = take(2);
    return p ? std::int16_t(p[0] | p[1] << 8) : 0;
  }
  float f32() { return std::bit_cast<float>(u32()); }
  QPointF point32() {
    const double x = i32();
    return QPointF(x, i32());
  }
  QPointF point16() {
    const double x = i16();
    return QPointF(x, i16());
  }
  // A RECTL (left, top, right, bottom).
  QRectF rect() {
    const QPointF topLeft = point32();
    return QRectF(topLeft, point32()).normalized();
  }
  // The bytes at `offset` from the record's start (its type and size included), or none
  // when they are not all inside it.
  std::span<const std::uint8_t> bytesAt(std::uint64_t offset, std::uint64_t count) const {
    constexpr std::uint64_t kHead = 8;
    if (offset < kHead || offset - kHead > data_.size() || count > data_.size() - (offset - kHead)) return {};
    return data_.subspan(std::size_t(offset - kHead), std::size_t(count));
  }

 private:
  const std::uint8_t* take(std::size_t n) {
    if (!ok_ || n > data_.size() - at_) {
      ok_ = false;
      return nullptr;
    }
    const std::uint8_t* p = data_.data() + at_;
    at_ += n;
    return p;
  }
  std::span<const std::uint8_t> data_;
  std::size_t at_ = 0;
  bool ok_ = true;
};

}  // namespace veyra::import
