/*
 * Reads a bitmap's headers, bit fields and palette from front to back and hands the decoder a
 * checked BmpInfo. The order counts: the masks may lie between header and palette, and the
 * palette's size can follow from the distance between the read position and the pixels. Only then
 * is the pixel offset compared with what was read and with the file's end. Damaged data ends in
 * the reader's own fail, a layout that is not supported in refuse.
 */
#include "bmp_info.h"

#include <algorithm>
#include <cstring>

#include "framework/veyra_exception.h"
#include "plugins/import/readers/error_numbers.h"
#include "plugins/import/readers/picture/own/own_rows.h"

namespace veyra::import {
namespace {

constexpr unsigned kCoreHeader = 12, kInfoHeader = 40, kLongestHeader = 124;

// The top byte is widened before its shift, as 0x80 << 24 would not fit an int.
std::uint32_t le32At(const std::uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | std::uint32_t(p[3]) << 24; }
std::uint16_t le16At(const std::uint8_t* p) { return std::uint16_t(p[0] | p[1] << 8); }

[[noreturn]] void refuse(const QString& what, int line) {
  throw CVeyraException(err::PictureLayout, VEYRA_SOURCE_FILE, line, what);
}

// Any other length counts as OS/2, for which checkLayout turns down compressions 3 and 6.
bool windowsHeader(std::uint32_t size) { return size == 40 || size == 52 || size == 56 || size == 108 || size == 124; }

// 16 bits default to five a colour with the top bit unused; no default sets an alpha mask.
void defaultMasks(BmpInfo& info) {
  if (info.bits == 16) {
    info.masks[0] = 0x7C00, info.masks[1] = 0x03E0, info.masks[2] = 0x001F;
  } else if (info.bits == 32) {
    info.masks[0] = 0xFF0000, info.masks[1] = 0xFF00, info.masks[2] = 0xFF;
  }
}

// Pels per metre, as pixels per millimetre; a missing direction takes the other.
void takeResolution(BmpInfo& info, std::int32_t x, std::int32_t y) {
  const double rx = x > 0 ? x / 1000.0 : 0.0, ry = y > 0 ? y / 1000.0 : 0.0;
  info.resX = rx > 0 ? rx : ry;
  info.resY = ry > 0 ? ry : rx;
}

// A count the header gives must fit the depth and the bytes before the pixels; without one,
// the palette is what lies before them, up to the depth's entries.
void readPalette(FileBytes& in, BmpInfo& info, std::uint32_t used, unsigned entryBytes) {
  // All 256 entries are filled, so that any one-byte index stays inside the vector.
  info.palette.assign(256, bgra(0, 0, 0));
  if (info.bits > 8) return;
  const std::uint32_t most = 1u << info.bits;
  // With 4-byte entries, the position at 54 and the pixels at 118 there is room for 16. An offset
  // at or before the position passes here with full room; reading the palette then moves past it
  // and readBmpInfo refuses it.
  const std::uint64_t room = info.dataOffset > in.pos() ? (info.dataOffset - in.pos()) / entryBytes : most;
  if (used > most)
    in.fail(QStringLiteral("The bitmap's header declares %1 palette colours, more than the %2 of %3 bits a pixel.")
                .arg(used)
                .arg(most)
                .arg(info.bits));
  if (used > room)
    in.fail(QStringLiteral("The bitmap's header declares %1 palette colours, but its pixels begin after %2.")
                .arg(used)
                .arg(room));
  const std::uint64_t count = used > 0 ? used : std::min<std::uint64_t>(most, room);
  if (count == 0) in.fail(QStringLiteral("The bitmap has no palette."));
  std::uint8_t entry[4];
  for (std::uint64_t i = 0; i < count; ++i) {
    in.read(entry, entryBytes);
    info.palette[i] = bgra(entry[2], entry[1], entry[0]);  // the fourth byte is reserved
  }
  info.paletteSize = unsigned(count);
}

void checkLayout(const BmpInfo& info, std::uint32_t compression, bool os2) {
  const unsigned b = info.bits;
  if (b != 1 && b != 4 && b != 8 && b != 16 && b != 24 && b != 32)
    refuse(QStringLiteral("A bitmap of %1 bits per pixel is not imported.").arg(b), __LINE__);
  const bool ok = compression == 0 || (compression == 1 && b == 8) || (compression == 2 && b == 4) ||
                  (!os2 && (compression == 3 || compression == 6) && (b == 16 || b == 32));
  if (!ok)
    refuse(QStringLiteral("A bitmap of compression %1 at %2 bits is not imported.").arg(compression).arg(b), __LINE__);
}

}  // namespace

BmpInfo readBmpInfo(FileBytes& in) {
  BmpInfo info;
  if (in.u8() != 'B' || in.u8() != 'M') in.fail(QStringLiteral("Not a bitmap."));
  in.skip(8);
  info.dataOffset = in.le32();
  const std::uint32_t headerSize = in.le32();
  if (headerSize != kCoreHeader && (headerSize < 16 || headerSize > 4096))
    in.fail(QStringLiteral("The bitmap's header size %1 is not known.").arg(headerSize));
  // h begins after the four-byte size, so each index is the header offset less 4. A size of at
  // least 16 guarantees the bit count at h + 10; later fields are taken only when the header
  // reaches them.
  std::uint8_t h[kLongestHeader] = {};
  const unsigned taken = std::min<unsigned>(headerSize, kLongestHeader) - 4;
  in.read(h, taken);
  in.skip(headerSize - 4 - taken);
  std::int64_t width = 0, height = 0;
  std::uint32_t compression = 0, used = 0;
  const bool core = headerSize == kCoreHeader;
  const bool os2 = core || !windowsHeader(headerSize);
  if (core) {
    width = le16At(h);
    height = le16At(h + 2);
    info.bits = le16At(h + 6);
  } else {
    width = std::int32_t(le32At(h));
    height = std::int32_t(le32At(h + 4));
    info.bits = le16At(h + 10);
    if (taken >= 16) compression = le32At(h + 12);
    if (taken >= 32) takeResolution(info, std::int32_t(le32At(h + 20)), std::int32_t(le32At(h + 24)));
    if (taken >= 36) used = le32At(h + 28);
  }
  // Negated in 64 bits, where even -2147483648 has a positive counterpart.
  if (height < 0) {
    info.topDown = true;
    height = -height;
  }
  if (width < 0) in.fail(QStringLiteral("The bitmap's width is negative."));
  checkPictureSize(std::uint64_t(width), std::uint64_t(height));
  info.width = std::uint32_t(width);
  info.height = std::uint32_t(height);
  checkLayout(info, compression, os2);
  info.compression = compression == 1   ? BmpCompression::Rle8
                     : compression == 2 ? BmpCompression::Rle4
                     : compression == 0 ? BmpCompression::None
                                        : BmpCompression::BitFields;
  defaultMasks(info);
  if (info.compression == BmpCompression::BitFields) {
    const unsigned fields = compression == 6 ? 4 : 3;
    // Behind a 40-byte header the masks are read from the file, which also moves the position on
    // to the palette. Longer headers hold them from offset 40: 52 bytes give three, 56 add alpha.
    if (headerSize == kInfoHeader) {
      for (unsigned i = 0; i < fields; ++i) info.masks[i] = in.le32();
    } else {
      for (unsigned i = 0; i < 4 && 40 + 4 * i < headerSize; ++i) info.masks[i] = le32At(h + 36 + 4 * i);
    }
    info.hasAlpha = info.masks[3] != 0;
  }
  readPalette(in, info, used, core ? 3 : 4);
  if (info.dataOffset < in.pos()) in.fail(QStringLiteral("The bitmap's pixels begin inside its header."));
  if (info.dataOffset >= in.size()) in.endsEarly();
  // Plain rows must all be there (the last one's padding may be cut); run-length rows may end
  // early, each packet drawing up to 255 pixels.
  const std::uint64_t bits = std::uint64_t(info.width) * info.bits;
  // Five pixels of 24 bits use 15 bytes in a stride of 16, so three rows need at least 16 * 2 + 15
  // = 47.
  const std::uint64_t stride = (bits + 31) / 32 * 4, lastRow = (bits + 7) / 8;
  if (info.compression == BmpCompression::None || info.compression == BmpCompression::BitFields)
    in.holdsPicture(info.dataOffset, stride * (info.height - 1) + lastRow, info.width, info.height);
  return info;
}

}  // namespace veyra::import
