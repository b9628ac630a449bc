#pragma once
// Windows metafiles put together record by record (netpbm writes none).
#include <QByteArray>
#include <cstdint>
#include <initializer_list>

namespace veyra::import::test {

class WmfBytes {
 public:
  // The placeable header's box (left, top, right, bottom) in units of which `perInch` make an inch.
  WmfBytes(std::int16_t right, std::int16_t bottom, std::uint16_t perInch, std::uint16_t objects = 4) {
    put32(0x9AC6CDD7);
    for (const int v : {0, 0, 0, int(right), int(bottom), int(perInch), 0, 0, 0}) put16(std::uint16_t(v));
    for (const int v : {1, 9, 0x0300, 0, 0, int(objects), 0, 0, 0}) put16(std::uint16_t(v));
  }
  WmfBytes& record(std::uint16_t function, std::initializer_list<int> params) {
    put32(std::uint32_t(3 + params.size()));
    put16(function);
    for (const int p : params) put16(std::uint16_t(p));
    return *this;
  }
  QByteArray bytes() const { return bytes_; }

 private:
  void put16(std::uint16_t v) { bytes_.append(char(v & 0xFF)).append(char(v >> 8)); }
  void put32(std::uint32_t v) { put16(v & 0xFFFF), put16(v >> 16); }
  QByteArray bytes_;
};

// Two inches by one (200 x 100 units): the left half of the top half red, a blue square in
// the bottom right quarter, and a text the player leaves out.
inline QByteArray sampleWmf() {
  return WmfBytes(200, 100, 100)
      .record(0x020B, {0, 0})
      .record(0x020C, {100, 200})
      .record(0x02FC, {0, 0x00FF, 0, 0})  // solid red brush
      .record(0x012D, {0})
      .record(0x02FA, {5, 0, 0, 0, 0})  // no pen
      .record(0x012D, {1})
      .record(0x041B, {50, 100, 0, 0})  // rectangle: bottom, right, top, left
      .record(0x0521, {2, 0x6968, 10, 10})
      .record(0x02FC, {0, 0, 0x00FF, 0})  // solid blue brush
      .record(0x012D, {2})
      .record(0x0324, {4, 150, 60, 190, 60, 190, 95, 150, 95})
      .record(0x0000, {})
      .bytes();
}

}  // namespace veyra::import::test
