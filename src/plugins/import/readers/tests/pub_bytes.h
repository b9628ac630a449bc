#pragma once
// PUB raster files put together from the header table, since no files of the format exist.
#include <QByteArray>
#include <cstdint>

#include "testsupport/ravelin_bytes.h"

namespace veyra::import::test {

struct PubSpec {
  std::uint32_t width = 1, height = 1, drop = 0;
  std::uint32_t resX = 10000, resY = 10000;  // pixels per metre
  std::uint16_t kind = 1;
  QByteArray lines{};    // the file lines one after the other
  QByteArray palette{};  // kind 2: 768 bytes behind the lines
};

inline QByteArray pubFile(const PubSpec& s) {
  QByteArray b(100, '\0');
  put32(b, 0, 0xC0FFEE);  // never read
  put32(b, 4, s.width);
  put32(b, 8, s.height);
  put32(b, 12, s.drop);
  put32(b, 16, s.resX);
  put32(b, 20, s.resY);
  put16(b, 32, s.kind);
  return b.append(s.lines).append(s.palette);
}

}  // namespace veyra::import::test
