/*
 * Puts a 14-byte file header before the record's info header and pixels in memory, then lets Qt
 * decode the result as a BMP file.
 */
#include "dib_image.h"

#include <QBuffer>
#include <QImageReader>

namespace veyra::import {
namespace {
void putLe32(QByteArray& b, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b.append(char(v >> (8 * i) & 0xFF));
}
}  // namespace

QImage dibImage(std::span<const std::uint8_t> info, std::span<const std::uint8_t> bits) {
  constexpr std::uint32_t kFileHeader = 14;
  if (info.size() < 12 || std::uint64_t(info.size()) + bits.size() + kFileHeader > 0x7FFFFFFF) return {};
  QByteArray file("BM");
  putLe32(file, std::uint32_t(kFileHeader + info.size() + bits.size()));
  putLe32(file, 0);
  // Where the pixels start: a 40-byte info header without colours gives 14 + 40 = 54.
  putLe32(file, std::uint32_t(kFileHeader + info.size()));
  file.append(reinterpret_cast<const char*>(info.data()), qsizetype(info.size()));
  file.append(reinterpret_cast<const char*>(bits.data()), qsizetype(bits.size()));
  QBuffer buffer(&file);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer, "bmp");
  return reader.read();
}

}  // namespace veyra::import
