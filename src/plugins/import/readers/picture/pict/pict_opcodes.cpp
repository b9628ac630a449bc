#include "pict_opcodes.h"

namespace veyra::import {
namespace {

// Fixed data sizes of the opcodes 0x00 to 0xAF that have one; -1: a length word follows,
// -2: the data holds its own shape (polygons, regions, pixel patterns, texts).
constexpr int kWord = -1, kShaped = -2;

int fixedSize(std::uint16_t op) {
  static constexpr signed char kSizes[0x30] = {0,       kShaped, 8,       2,       1,       2,     4,     4,
                                               2,       8,       8,       4,       4,       2,     4,     4,  // 0x00
                                               8,       2,       kShaped, kShaped, kShaped, 2,     2,     0,
                                               0,       0,       6,       6,       0,       6,     0,     6,  // 0x10
                                               8,       4,       6,       2,       kWord,   kWord, kWord, kWord,
                                               kShaped, kShaped, kShaped, kShaped,  // 0x20
                                               kWord,   kWord,   kWord,   kWord};
  if (op < 0x30) return kSizes[op];
  if (op < 0x70) {
    static constexpr signed char kShapes[4] = {8, 8, 8, 12};  // rect, round rect, oval, arc
    const int shape = (op - 0x30) / 16, same = (op - 0x30) % 16 >= 8;
    return same ? (shape == 3 ? 4 : 0) : kShapes[shape];
  }
  if (op < 0x90) return (op & 0x0F) >= 8 ? 0 : kShaped;  // polygons and regions, or their repeats
  if (op >= 0x92 && op <= 0x97) return kWord;
  if (op >= 0x9C && op <= 0x9F) return kWord;
  if (op == 0xA0) return 2;
  if (op >= 0xA2 && op <= 0xAF) return kWord;
  if (op >= 0xB0 && op <= 0xCF) return 0;
  return kShaped;
}

void skipText(FileBytes& in, unsigned before) {
  in.skip(before);
  in.skip(in.u8());
}

void skipPixPat(FileBytes& in) {
  const std::uint16_t type = in.be16();
  in.skip(8);                        // the old pattern
  if (type != 1) return in.skip(6);  // a dithered colour
  // A pixel map, its colour table and its rows (packed from 8 bytes on).
  const std::uint16_t rowBytes = in.be16() & 0x3FFF;
  const std::uint16_t top = in.be16();
  in.skip(2);
  const std::uint16_t bottom = in.be16();
  in.skip(2 + 36);
  in.skip(6);
  const std::uint16_t entries = in.be16();
  in.skip(8ull * (entries + 1u));
  const std::int32_t rows = std::int16_t(bottom) - std::int16_t(top);
  if (rows < 0) in.fail(QStringLiteral("A pattern has a negative height."));
  if (rowBytes < 8) return in.skip(std::uint64_t(rowBytes) * std::uint64_t(rows));
  for (std::int32_t r = 0; r < rows; ++r) in.skip(rowBytes > 250 ? in.be16() : in.u8());
}

}  // namespace

void skipPictRegion(FileBytes& in) {
  const std::uint16_t size = in.be16();
  if (size < 10) in.fail(QStringLiteral("A region is shorter than its bounds."));
  in.skip(size - 2u);
}

bool skipPictOpcode(FileBytes& in, std::uint16_t op) {
  if (op == 0x0C00) return in.skip(24), true;  // the header
  if (op >= 0x0100 && op <= 0x7FFF) return in.skip((op >> 8) * 2u), true;
  if (op >= 0x8000 && op <= 0x80FF) return true;
  if (op >= 0x8100 || (op >= 0xD0 && op <= 0xFE)) return in.skip(in.be32()), true;
  if (op == 0xA1) return in.skip(2), in.skip(in.be16()), true;  // a long comment
  const int size = fixedSize(op);
  if (size >= 0) return in.skip(unsigned(size)), true;
  if (size == kWord) return in.skip(in.be16()), true;
  switch (op) {
    case 0x01: skipPictRegion(in); return true;  // clip region
    case 0x12:
    case 0x13:
    case 0x14: skipPixPat(in); return true;
    case 0x28: skipText(in, 4); return true;
    case 0x29:
    case 0x2A: skipText(in, 1); return true;
    case 0x2B: skipText(in, 2); return true;
    default: break;
  }
  if (op >= 0x70 && op < 0x90) return skipPictRegion(in), true;  // a polygon or region: its size word counts itself
  return false;
}

}  // namespace veyra::import
