#pragma once
// A picture decoded whole into memory through the any-picture decoder, for tests of the
// decoders against the pictures their fixtures were made from.
#include <QFile>
#include <QString>
#include <cstring>
#include <vector>

#include "plugins/import/readers/picture/picture_decoder.h"

namespace veyra::import::test {

struct DecodedPicture {
  PictureHeader header;
  std::vector<std::uint8_t> pixels;  // rows x columns x layout bytes
  std::uint64_t covered = 0;         // bytes the decoder delivered
  const std::uint8_t* at(std::uint32_t x, std::uint32_t y) const {
    return pixels.data() + (std::size_t(y) * header.width + x) * layoutBytes(header.layout);
  }
};

class MemorySink : public PixelSink {
 public:
  explicit MemorySink(DecodedPicture& p) : p_(p) {}
  void rect(std::uint32_t row, std::uint32_t column, std::uint32_t rows, std::uint32_t columns,
            std::span<const std::uint8_t> pixels) override {
    const unsigned bpp = layoutBytes(p_.header.layout);
    ASSERT_LE(std::uint64_t(row) + rows, p_.header.height);
    ASSERT_LE(std::uint64_t(column) + columns, p_.header.width);
    ASSERT_GE(pixels.size(), std::size_t(rows) * columns * bpp);
    for (std::uint32_t r = 0; r < rows; ++r)
      std::memcpy(p_.pixels.data() + ((std::size_t(row) + r) * p_.header.width + column) * bpp,
                  pixels.data() + std::size_t(r) * columns * bpp, std::size_t(columns) * bpp);
    p_.covered += std::uint64_t(rows) * columns * bpp;
  }
  std::uint32_t columnsPerRect() const override { return 7; }

 private:
  DecodedPicture& p_;
};

// Throws the decoder's error (CVeyraException) as openPicture and decode do.
inline DecodedPicture decodeWhole(const QString& path) {
  DecodedPicture p;
  const std::unique_ptr<PictureDecoder> d = openPicture(path);
  p.header = d->header();
  p.pixels.assign(std::size_t(p.header.width) * p.header.height * layoutBytes(p.header.layout), 0xA5);
  MemorySink sink(p);
  d->decode(sink);
  return p;
}

inline bool writeFile(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

inline QByteArray readFile(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace veyra::import::test
