#pragma once
// The header record of an enhanced metafile: its frame (the picture's extent in 0.01 mm of
// the reference device), the reference device's size in pixels and millimetres, which maps
// device pixels onto that frame, and the size of the object table.
#include <QRectF>
#include <QTransform>
#include <cstdint>
#include <span>

#include "plugins/import/readers/picture/own/file_bytes.h"

namespace veyra::import {

struct EmfHeader {
  std::int32_t frame[4] = {0, 0, 0, 0};  // left, top, right, bottom, 0.01 mm
  std::int32_t devicePixels[2] = {0, 0}, deviceMM[2] = {0, 0};
  std::uint16_t handles = 0;  // slots of the object table, slot 0 unused
  std::uint64_t records = 0;  // where the record after the header begins
  double widthMM() const { return (std::int64_t(frame[2]) - frame[0]) / 100.0; }
  double heightMM() const { return (std::int64_t(frame[3]) - frame[1]) / 100.0; }
  // Reference-device pixels onto a picture of `width` x `height` pixels spanning the frame.
  QTransform deviceToPicture(std::uint32_t width, std::uint32_t height) const;
};

// Record type 1 and the signature " EMF" at byte 40.
bool isEmf(std::span<const std::uint8_t> head);
EmfHeader readEmfHeader(FileBytes& in);

}  // namespace veyra::import
