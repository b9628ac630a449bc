#pragma once
// Bitmaps put together byte by byte, for the layouts netpbm does not write (run-length
// encoded, top-down, bit fields, alpha) and for damaged headers.
#include <QByteArray>
#include <cstdint>
#include <vector>

namespace veyra::import::test {

inline void le16(QByteArray& b, unsigned v) { b.append(char(v & 0xFF)).append(char(v >> 8 & 0xFF)); }
inline void le32(QByteArray& b, std::uint32_t v) {
  le16(b, v & 0xFFFF);
  le16(b, v >> 16);
}

struct BmpSpec {
  std::int32_t width = 4, height = 3;  // negative height: top-down
  unsigned bits = 8, compression = 0, headerSize = 40;
  std::vector<std::uint32_t> palette;  // 0x00RRGGBB; the reserved byte is written 0
  std::vector<std::uint32_t> masks;    // after a 40-byte header, or inside a longer one
  std::int32_t pelsX = 0, pelsY = 0;
  QByteArray pixels;
};

inline QByteArray bmpBytes(const BmpSpec& s) {
  const bool maskBlock = s.headerSize == 40 && !s.masks.empty();
  const std::uint32_t offset =
      14 + s.headerSize + (maskBlock ? 4 * std::uint32_t(s.masks.size()) : 0) + 4 * std::uint32_t(s.palette.size());
  QByteArray b("BM");
  le32(b, offset + std::uint32_t(s.pixels.size()));
  le32(b, 0);
  le32(b, offset);
  le32(b, s.headerSize);
  le32(b, std::uint32_t(s.width));
  le32(b, std::uint32_t(s.height));
  le16(b, 1);
  le16(b, s.bits);
  le32(b, s.compression);
  le32(b, std::uint32_t(s.pixels.size()));
  le32(b, std::uint32_t(s.pelsX));
  le32(b, std::uint32_t(s.pelsY));
  le32(b, std::uint32_t(s.palette.size()));
  le32(b, 0);
  if (s.headerSize > 40) {
    for (unsigned i = 0; i < 4; ++i) le32(b, i < s.masks.size() ? s.masks[i] : 0);
    b.append(QByteArray(int(s.headerSize) - 56, '\0'));
  }
  if (maskBlock)
    for (const std::uint32_t m : s.masks) le32(b, m);
  for (const std::uint32_t c : s.palette) le32(b, c & 0x00FFFFFF);
  return b + s.pixels;
}

// Run-length encoded rows (RLE8, or RLE4 with `four`) of palette indices, given bottom row
// first: runs where pixels repeat, literal stretches elsewhere, an end of row after each.
inline QByteArray rleRows(const std::vector<std::vector<std::uint8_t>>& rows, bool four) {
  QByteArray out;
  for (const std::vector<std::uint8_t>& row : rows) {
    std::size_t x = 0;
    while (x < row.size()) {
      std::size_t n = 1;
      while (x + n < row.size() && n < 255 && row[x + n] == row[x]) ++n;
      if (n >= 3 || row.size() - x < 3) {
        out.append(char(n)).append(char(four ? row[x] << 4 | row[x] : row[x]));
        x += n;
        continue;
      }
      std::size_t m = 3;  // a literal stretch until a run of three begins
      while (x + m < row.size() && m < 255 &&
             !(x + m + 2 < row.size() && row[x + m] == row[x + m + 1] && row[x + m] == row[x + m + 2]))
        ++m;
      out.append(char(0)).append(char(m));
      QByteArray lit;
      for (std::size_t i = 0; i < m; ++i) {
        if (!four)
          lit.append(char(row[x + i]));
        else if (i % 2 == 0)
          lit.append(char(row[x + i] << 4));
        else
          lit[lit.size() - 1] = char(lit[lit.size() - 1] | row[x + i]);
      }
      if (lit.size() % 2) lit.append('\0');
      out += lit;
      x += m;
    }
    out.append('\0').append('\0');
  }
  return out.append('\0').append('\1');
}

}  // namespace veyra::import::test
