#pragma once
// Enhanced metafiles put together record by record (no Debian tool writes them reliably).
#include <QByteArray>
#include <cstdint>
#include <initializer_list>

namespace veyra::import::test {

class EmfBytes {
 public:
  // A frame of `widthMM` x `heightMM` on a reference device of `pixelsPerMM` pixels a millimetre.
  EmfBytes(int widthMM, int heightMM, int pixelsPerMM, std::uint16_t handles = 8) {
    put(1), put(88);
    for (const int v : {0, 0, widthMM * pixelsPerMM - 1, heightMM * pixelsPerMM - 1}) put(std::uint32_t(v));  // bounds
    for (const int v : {0, 0, widthMM * 100, heightMM * 100}) put(std::uint32_t(v));                          // frame
    put(0x464D4520), put(0x10000), put(0), put(0);
    put(handles);  // and the reserved word
    put(0), put(0), put(0);
    put(std::uint32_t(1000 * pixelsPerMM)), put(std::uint32_t(1000 * pixelsPerMM));  // device pixels
    put(1000), put(1000);                                                            // and millimetres
  }
  // A record of 32-bit words.
  EmfBytes& record(std::uint32_t type, std::initializer_list<std::uint32_t> words) {
    put(type), put(std::uint32_t(8 + 4 * words.size()));
    for (const std::uint32_t w : words) put(w);
    return *this;
  }
  // A record of raw data, padded to whole words.
  EmfBytes& raw(std::uint32_t type, QByteArray data) {
    while (data.size() % 4) data.append('\0');
    put(type), put(std::uint32_t(8 + data.size()));
    bytes_.append(data);
    return *this;
  }
  QByteArray bytes() const { return bytes_; }
  static std::uint32_t f(float v) { return std::bit_cast<std::uint32_t>(v); }
  static std::uint32_t word16(int lo, int hi) { return std::uint16_t(lo) | std::uint32_t(std::uint16_t(hi)) << 16; }

 private:
  void put(std::uint32_t v) {
    for (int i = 0; i < 4; ++i) bytes_.append(char(v >> (8 * i) & 0xFF));
  }
  QByteArray bytes_;
};

}  // namespace veyra::import::test
