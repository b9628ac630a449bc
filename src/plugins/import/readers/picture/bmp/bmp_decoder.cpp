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
  // A palette of one colour is no pair of ink and paper: its pixels are that colour.
  const bool twoColours = info_.bits == 1 && info_.paletteSize != 1;
  switch (info_.bits) {
    case 1: header_.colour = twoColours ? PictureColour::BiLevel : PictureColour::Defined; break;
    case 4:
    case 8: header_.colour = PictureColour::Defined; break;
    case 16: header_.colour = PictureColour::High; break;
    default: header_.colour = PictureColour::RGB; break;
  }
  header_.layout = twoColours ? PixelLayout::Ink : PixelLayout::BGRA;
  if (twoColours) ink_ = inkOfPalette(std::span(info_.palette).first(2));
  if (info_.compression == BmpCompression::Rle4 || info_.compression == BmpCompression::Rle8) checkRleGivesPicture();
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
  if (header_.layout == PixelLayout::Ink) {
    for (std::uint32_t x = 0; x < w; ++x) row[x] = ink_[checked(stored[x / 8] >> (7 - x % 8) & 1)];
    return;
  }
  auto* px = reinterpret_cast<std::uint32_t*>(row);
  if (info_.bits == 1) {
    for (std::uint32_t x = 0; x < w; ++x) px[x] = info_.palette[checked(stored[x / 8] >> (7 - x % 8) & 1)];
  } else if (info_.bits == 4) {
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

// The run-length data from the file's position to its end of bitmap or its last row: each
// run or literal goes to `to` as the pixels it draws inside its row, each row that ends (at
// its end, or passed by a delta) as `rowEnd`.
template <class Visitor>
BmpDecoder::RleWalk BmpDecoder::walkRle(Visitor& to) {
  const bool four = info_.compression == BmpCompression::Rle4;
  const std::uint32_t w = info_.width, h = info_.height;
  std::uint8_t literal[256];
  RleWalk walk;
  std::uint32_t x = 0;
  const auto inRow = [&](unsigned n) {
    const std::uint32_t drawn = std::min<std::uint32_t>(n, w - x);
    walk.drawn += drawn;
    walk.open = walk.open || drawn > 0;
    return drawn;
  };
  while (walk.rows < h) {
    const std::uint8_t n = in_.u8(), v = in_.u8();
    if (n > 0) {
      to.run(x, inRow(n), v);
      x = std::min<std::uint32_t>(x + n, w);
    } else if (v == 0) {  // end of row
      to.rowEnd();
      ++walk.rows;
      walk.open = false;
      x = 0;
    } else if (v == 1) {  // end of bitmap
      break;
    } else if (v == 2) {  // delta: right and down
      const std::uint8_t dx = in_.u8(), dy = in_.u8();
      if (std::uint64_t(walk.rows) + dy > h || (std::uint64_t(walk.rows) + dy == h && dx > 0) || x + dx > w)
        in_.fail(QStringLiteral("A delta of the bitmap leads outside its picture."));
      for (unsigned k = 0; k < dy; ++k, ++walk.rows) to.rowEnd();
      if (dy > 0) walk.open = false;
      x += dx;
    } else {  // v pixels as they are, padded to a word
      const unsigned bytes = four ? (v + 1u) / 2 : v;
      in_.read(literal, bytes + (bytes & 1));
      to.literal(x, inRow(v), literal);
      x = std::min<std::uint32_t>(x + v, w);
    }
  }
  return walk;
}

// Runs end at their row (pixels beyond it are dropped); rows and pixels a delta or an early
// end of bitmap skips are palette entry 0, as the background the bitmap is drawn on.
void BmpDecoder::rleRows(RowWriter& out) {
  const bool four = info_.compression == BmpCompression::Rle4;
  std::vector<std::uint8_t> indices(info_.width, 0);
  struct Paint {
    const BmpDecoder& bmp;
    RowWriter& out;
    std::vector<std::uint8_t>& indices;
    bool four;
    void run(std::uint32_t x, std::uint32_t count, std::uint8_t v) {
      for (std::uint32_t i = 0; i < count; ++i) indices[x + i] = four ? (i % 2 ? v & 15 : v >> 4) : v;
    }
    void literal(std::uint32_t x, std::uint32_t count, const std::uint8_t* v) {
      for (std::uint32_t i = 0; i < count; ++i) indices[x + i] = four ? (i % 2 ? v[i / 2] & 15 : v[i / 2] >> 4) : v[i];
    }
    void rowEnd() {
      bmp.indexed(indices.data(), out.row());
      out.commit();
      std::fill(indices.begin(), indices.end(), 0);
    }
  } paint{*this, out, indices, four};
  for (std::uint32_t y = walkRle(paint).rows; y < info_.height; ++y) paint.rowEnd();
}

// Only what the runs and literals draw inside their rows counts as given by the data.
void BmpDecoder::checkRleGivesPicture() {
  const std::uint64_t declared = std::uint64_t(info_.width) * info_.height;
  if (!givesTooLittle(declared, 0)) return;
  struct Count {
    void run(std::uint32_t, std::uint32_t, std::uint8_t) {}
    void literal(std::uint32_t, std::uint32_t, const std::uint8_t*) {}
    void rowEnd() {}
  } count;
  in_.seek(info_.dataOffset);
  const RleWalk walk = walkRle(count);
  if (givesTooLittle(declared, walk.drawn))
    in_.fail(QStringLiteral("The bitmap declares %1 x %2 pixels, but its run-length data gives %3 of them and ends "
                            "after %4 rows; a picture of more than %5 pixels needs data for a hundredth of them.")
                 .arg(info_.width)
                 .arg(info_.height)
                 .arg(walk.drawn)
                 .arg(walk.reached())
                 .arg(kLargePicture));
}

}  // namespace veyra::import
