/*
 * Turns a TGA file into rows of pixels for a sink. The same field checks serve as the file test
 * and as the constructor's guard, so the code after them relies on a known type, depth and nonzero
 * size. The constructor walks the file in storage order, header, name, colour map, and records
 * where the pixels begin. Decoding returns to that offset, rebuilds one stored row at a time from
 * plain or run-length data, converts it to ink or BGRA and hands it on with the file's
 * orientation.
 */
#include "tga_decoder.h"

#include <algorithm>

#include "framework/veyra_exception.h"
#include "plugins/import/readers/error_numbers.h"
#include "plugins/import/readers/picture/own/own_rows.h"

namespace veyra::import {
namespace {

constexpr unsigned kHeaderBytes = 18;

// Reads a little-endian number, so bytes 0x34 0x12 give 0x1234. The span must reach at + 1, which
// is why recognises checks the size first.
std::uint16_t le16At(std::span<const std::uint8_t> h, int at) { return std::uint16_t(h[at] | h[at + 1] << 8); }

bool colourMapped(unsigned type) { return type == 1 || type == 9; }
bool grey(unsigned type) { return type == 3 || type == 11; }

// Which pixel depths each kind holds.
bool depthFits(unsigned type, unsigned depth) {
  if (colourMapped(type)) return depth == 8 || depth == 16;
  // One bit goes only with plain type 3: the run-length path in decode places pixels at whole-byte
  // steps and would overrun a packed row.
  if (grey(type)) return depth == 8 || (depth == 1 && type == 3);
  return depth == 15 || depth == 16 || depth == 24 || depth == 32;
}

}  // namespace

bool TgaDecoder::recognises(std::span<const std::uint8_t> h, const QString&) {
  if (h.size() < kHeaderBytes) return false;
  const unsigned mapType = h[1], type = h[2], mapBits = h[7], depth = h[16], descriptor = h[17];
  if (type != 1 && type != 2 && type != 3 && type != 9 && type != 10 && type != 11) return false;
  if (mapType > 1 || (colourMapped(type) && mapType != 1)) return false;
  if (mapType == 1 && (le16At(h, 5) == 0 || (mapBits != 15 && mapBits != 16 && mapBits != 24 && mapBits != 32)))
    return false;
  // Without a map its first index, length and entry size must all be zero, which helps to tell a
  // TGA from other data.
  if (mapType == 0 && (le16At(h, 3) != 0 || le16At(h, 5) != 0 || mapBits != 0)) return false;
  return depthFits(type, depth) && le16At(h, 12) > 0 && le16At(h, 14) > 0 && (descriptor & 0xC0) == 0;
}

std::unique_ptr<PictureDecoder> TgaDecoder::open(const QString& path) { return std::make_unique<TgaDecoder>(path); }

TgaDecoder::TgaDecoder(const QString& path) : in_(path, "TGA") {
  std::uint8_t h[kHeaderBytes];
  in_.read(h, kHeaderBytes);
  const std::span<const std::uint8_t> head(h);
  if (!recognises(head, path)) in_.fail(QStringLiteral("Not a TGA file."));
  type_ = h[2];
  depth_ = h[16];
  rle_ = type_ >= 9;
  // Rounds up to whole bytes: 15 bits take 2, and 1 bit counts as 1.
  pixelBytes_ = (depth_ + 7) / 8;
  const unsigned descriptor = h[17];
  const bool top = descriptor & 0x20, right = descriptor & 0x10;
  // Numbers the corner of the first stored pixel: 1 top left, 2 top right, 3 bottom right, 4
  // bottom left.
  orientation_ = top ? (right ? 2 : 1) : (right ? 3 : 4);
  checkPictureSize(le16At(head, 12), le16At(head, 14));
  header_.width = le16At(head, 12);
  header_.height = le16At(head, 14);
  in_.skip(h[0]);  // the picture's name
  // Needs type_ and depth_ set already, and must leave the file position behind the map, since
  // dataOffset_ is taken next.
  if (h[1] == 1) readColourMap(le16At(head, 3), le16At(head, 5), h[7]);
  dataOffset_ = in_.pos();
  // Plain rows must all be there; a run-length packet draws at most 128 pixels.
  const std::uint64_t pixels = std::uint64_t(header_.width) * header_.height;
  // For run-length data this is a lower bound: 300 pixels of 3 bytes need at least 3 packets of 4
  // bytes, 12 in all.
  in_.holdsPicture(dataOffset_,
                   rle_          ? (pixels + 127) / 128 * (1 + pixelBytes_)
                   : depth_ == 1 ? (header_.width + 7) / 8 * std::uint64_t(header_.height)
                                 : pixels * pixelBytes_,
                   header_.width, header_.height);
  // 32 bits carry opacity; writers that leave the attribute count 0 (pamtotga) mean it too.
  header_.hasAlpha = depth_ == 32 && ((descriptor & 0x0F) == 8 || (descriptor & 0x0F) == 0);
  header_.colour = depth_ == 1    ? PictureColour::BiLevel
                   : depth_ == 8  ? PictureColour::Defined
                   : depth_ <= 16 ? PictureColour::High
                                  : PictureColour::RGB;
  header_.layout = depth_ == 1 ? PixelLayout::Ink : PixelLayout::BGRA;
  if (colourMapped(type_) && map_.empty()) in_.fail(QStringLiteral("The colour-mapped picture has no colour map."));
}

void TgaDecoder::readColourMap(unsigned first, unsigned length, unsigned bits) {
  const unsigned bytes = (bits + 7) / 8;
  const std::uint64_t entries = std::uint64_t(first) + length;
  // With 8-bit pixels, first 16 and length 240 just fit the 256 indices; a length of 241 is
  // refused. This also keeps the writes below inside map_.
  if (colourMapped(type_) && entries > (1ull << depth_))
    in_.fail(QStringLiteral("The colour map holds more entries than the pixels can index."));
  if (!colourMapped(type_)) return in_.skip(std::uint64_t(length) * bytes);  // a map the pixels do not use
  // Sized for every index a pixel can store, 256 or 65536, with black where the file gives no
  // entry; colourOf rejects those by mapFirst_ and mapEnd_.
  map_.assign(std::size_t(1) << depth_, bgra(0, 0, 0));
  mapFirst_ = first, mapEnd_ = first + length;
  std::uint8_t e[4];
  for (unsigned i = 0; i < length; ++i) {
    in_.read(e, bytes);
    map_[first + i] = bytes == 2   ? bgraOf555(std::uint32_t(e[0] | e[1] << 8))
                      : bytes == 3 ? bgra(e[2], e[1], e[0])
                                   : bgra(e[2], e[1], e[0], e[3]);
  }
}

std::uint32_t TgaDecoder::colourOf(const std::uint8_t* p) const {
  if (colourMapped(type_)) {
    const unsigned index = pixelBytes_ == 1 ? p[0] : unsigned(p[0] | p[1] << 8);
    // An index the map gives no colour: the file is damaged, as a bitmap's is.
    if (index < mapFirst_ || index >= mapEnd_)
      in_.fail(QStringLiteral("A pixel has the colour map index %1, but the map holds the indices %2 to %3.")
                   .arg(index)
                   .arg(mapFirst_)
                   .arg(int(mapEnd_) - 1));
    return map_[index];
  }
  if (grey(type_)) return bgra(p[0], p[0], p[0]);
  if (pixelBytes_ == 2) return bgraOf555(std::uint32_t(p[0] | p[1] << 8));
  // p[3] exists only for 32-bit pixels, and hasAlpha is set for no other depth; the rest become
  // opaque.
  return bgra(p[2], p[1], p[0], header_.hasAlpha ? p[3] : 255);
}

void TgaDecoder::convert(const std::uint8_t* stored, std::uint8_t* row) const {
  const std::uint32_t w = header_.width;
  if (depth_ == 1) {  // grey of one bit: 0 is black, the ink
    // The leftmost pixel is the highest bit: x = 10 reads bit 5 of byte 1. A set bit gives 0, a
    // clear one 255.
    for (std::uint32_t x = 0; x < w; ++x) row[x] = stored[x / 8] >> (7 - x % 8) & 1 ? 0 : 255;
    return;
  }
  auto* px = reinterpret_cast<std::uint32_t*>(row);
  for (std::uint32_t x = 0; x < w; ++x) px[x] = colourOf(stored + std::size_t(x) * pixelBytes_);
}

// Run-length packets may run on from one row into the next, never past the picture.
void TgaDecoder::decode(PixelSink& sink) {
  RowWriter out(sink, orientation_, header_.width, header_.height, header_.layout);
  in_.seek(dataOffset_);
  const std::uint32_t w = header_.width;
  const std::size_t rowBytes = depth_ == 1 ? (w + 7) / 8 : std::size_t(w) * pixelBytes_;
  std::vector<std::uint8_t> stored(rowBytes);
  std::uint8_t pixel[4] = {};
  // Both counts and the repeated pixel live outside the row loop so that a packet can continue in
  // the next row; at most one count is nonzero.
  unsigned run = 0, literal = 0;
  for (std::uint32_t y = 0; y < header_.height; ++y) {
    if (!rle_) {
      in_.read(stored.data(), rowBytes);
    } else {
      for (std::uint32_t x = 0; x < w; ++x) {
        if (run == 0 && literal == 0) {
          // The low seven bits hold the count less one: 0x82 repeats one pixel 3 times, 0x02
          // announces 3 separate pixels. A new packet is read only when a pixel is still due, so a
          // surplus at the picture's end is ignored.
          const std::uint8_t packet = in_.u8();
          (packet & 0x80 ? run : literal) = (packet & 0x7F) + 1u;
          if (run) in_.read(pixel, pixelBytes_);
        }
        std::uint8_t* at = stored.data() + std::size_t(x) * pixelBytes_;
        if (run) {
          std::copy_n(pixel, pixelBytes_, at);
          --run;
        } else {
          in_.read(at, pixelBytes_);
          --literal;
        }
      }
    }
    convert(stored.data(), out.row());
    out.commit();
  }
  out.finish();
}

}  // namespace veyra::import
