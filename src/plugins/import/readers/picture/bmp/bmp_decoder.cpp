#include "bmp_decoder.h"

#include <bit>
#include <cstring>

#include "plugins/import/readers/picture/own/own_rows.h"

namespace veyra::import {
namespace {

// One colour of a bit-field pixel, scaled to 8 bits.
struct Field {
  std::uint32_t mask = 0;
  int shift = 0;
  std::uint32_t top = 0;
  explicit Field(std::uint32_t m) : mask(m) {
    if (m == 0) return;
    shift = std::countr_zero(m);
    top = m >> shift;
  }
  std::uint8_t operator()(std::uint32_t pixel) const {
    if (top == 0) return 0;
    const std::uint64_t v = (pixel & mask) >> shift;
    return std::uint8_t(std::min<std::uint64_t>(255, (v * 255 + top / 2) / top));
  }
};

}  // namespace

bool BmpDecoder::recognises(std::span<const std::uint8_t> head, const QString&) {
  return head.size() >= 2 && head[0] == 'B' && head[1] == 'M';
}

std::unique_ptr<PictureDecoder> BmpDecoder::open(const QString& path) { return std::make_unique<BmpDecoder>(path); }

BmpDecoder::BmpDecoder(const QString& path) : in_(path, "BMP") {
  info_ = readBmpInfo(in_);
  header_.width = info_.width;
  header_.height = info_.height;
  header_.resX = info_.resX;
  header_.resY = info_.resY;
  header_.hasAlpha = info_.hasAlpha;
  switch (info_.bits) {
    case 1: header_.colour = PictureColour::BiLevel; break;
    case 4:
    case 8: header_.colour = PictureColour::Defined; break;
    case 16: header_.colour = PictureColour::High; break;
    default: header_.colour = PictureColour::RGB; break;
  }
  header_.layout = info_.bits == 1 ? PixelLayout::Ink : PixelLayout::BGRA;
  // Both entries, also of a palette that declares one, whose second no pixel may name.
  if (info_.bits == 1) ink_ = inkOfPalette(std::span(info_.palette).first(2));
}

void BmpDecoder::decode(PixelSink& sink) {
  RowWriter out(sink, info_.topDown ? 1 : 4, info_.width, info_.height, header_.layout);
  in_.seek(info_.dataOffset);
  if (info_.compression == BmpCompression::Rle4 || info_.compression == BmpCompression::Rle8)
    rleRows(out);
  else
    plainRows(out);
  out.finish();
}

void BmpDecoder::plainRows(RowWriter& out) {
  const std::uint64_t bits = std::uint64_t(info_.width) * info_.bits;
  const std::uint64_t used = (bits + 7) / 8, stride = (bits + 31) / 32 * 4;
  std::vector<std::uint8_t> stored(used);
  for (std::uint32_t y = 0; y < info_.height; ++y) {
    in_.read(stored.data(), used);
    in_.skipUpTo(stride - used);  // the last row's padding may be cut
    convert(stored.data(), out.row());
    out.commit();
  }
}

// An index past the palette names no colour: the file is damaged, as other readers say.
unsigned BmpDecoder::checked(unsigned index) const {
  if (index >= info_.paletteSize)
    in_.fail(QStringLiteral("A pixel has the palette index %1, but the palette holds %2 colours.")
                 .arg(index)
                 .arg(info_.paletteSize));
  return index;
}

void BmpDecoder::convert(const std::uint8_t* stored, std::uint8_t* row) const {
  const std::uint32_t w = info_.width;
  if (info_.bits == 1) {
    for (std::uint32_t x = 0; x < w; ++x) row[x] = ink_[checked(stored[x / 8] >> (7 - x % 8) & 1)];
    return;
  }
  auto* px = reinterpret_cast<std::uint32_t*>(row);
  if (info_.bits == 4) {
    for (std::uint32_t x = 0; x < w; ++x)
      px[x] = info_.palette[checked(x % 2 ? stored[x / 2] & 15 : stored[x / 2] >> 4)];
  } else if (info_.bits == 8) {
    for (std::uint32_t x = 0; x < w; ++x) px[x] = info_.palette[checked(stored[x])];
  } else if (info_.bits == 24) {
    for (std::uint32_t x = 0; x < w; ++x, stored += 3) px[x] = bgra(stored[2], stored[1], stored[0]);
  } else {
    const Field r(info_.masks[0]), g(info_.masks[1]), b(info_.masks[2]), a(info_.masks[3]);
    const unsigned bytes = info_.bits / 8;
    for (std::uint32_t x = 0; x < w; ++x, stored += bytes) {
      std::uint32_t v = stored[0] | stored[1] << 8;
      if (bytes == 4) v |= std::uint32_t(stored[2]) << 16 | std::uint32_t(stored[3]) << 24;
      px[x] = bgra(r(v), g(v), b(v), info_.hasAlpha ? a(v) : 255);
    }
  }
}

void BmpDecoder::indexed(const std::uint8_t* indices, std::uint8_t* row) const {
  auto* px = reinterpret_cast<std::uint32_t*>(row);
  for (std::uint32_t x = 0; x < info_.width; ++x) px[x] = info_.palette[checked(indices[x])];
}

// Runs end at their row (pixels beyond it are dropped); rows and pixels a delta or an early
// end of bitmap skips are palette entry 0, as the background the bitmap is drawn on.
void BmpDecoder::rleRows(RowWriter& out) {
  const bool four = info_.compression == BmpCompression::Rle4;
  const std::uint32_t w = info_.width, h = info_.height;
  std::vector<std::uint8_t> indices(w, 0), literal(256);
  std::uint32_t x = 0, y = 0;
  const auto endRow = [&] {
    indexed(indices.data(), out.row());
    out.commit();
    std::fill(indices.begin(), indices.end(), 0);
    ++y;
  };
  const auto put = [&](std::uint8_t index) {
    if (x < w) indices[x] = index;
    ++x;
  };
  while (y < h) {
    const std::uint8_t n = in_.u8(), v = in_.u8();
    if (n > 0) {
      for (unsigned i = 0; i < n && x < w; ++i) put(four ? (i % 2 ? v & 15 : v >> 4) : v);
      continue;
    }
    if (v == 0) {  // end of row
      endRow();
      x = 0;
    } else if (v == 1) {  // end of bitmap
      break;
    } else if (v == 2) {  // delta: right and down
      const std::uint8_t dx = in_.u8(), dy = in_.u8();
      if (std::uint64_t(y) + dy > h || (std::uint64_t(y) + dy == h && dx > 0) || x + dx > w)
        in_.fail(QStringLiteral("A delta of the bitmap leads outside its picture."));
      for (unsigned k = 0; k < dy; ++k) endRow();
      x += dx;
    } else {  // v pixels as they are, padded to a word
      const unsigned bytes = four ? (v + 1u) / 2 : v;
      in_.read(literal.data(), bytes + (bytes & 1));
      for (unsigned i = 0; i < v && x < w; ++i)
        put(four ? (i % 2 ? literal[i / 2] & 15 : literal[i / 2] >> 4) : literal[i]);
    }
  }
  while (y < h) endRow();
}

}  // namespace veyra::import
