/*
 * Walks the opcodes of a PICT up to the first that carries pixels and makes those the picture. For
 * a QuickTime JPEG the compressed bytes go to a JpegDecoder, which then supplies both header and
 * pixels. For a bit map or pixel map the constructor records the row layout, the colours and the
 * offset of the rows; decode() returns to that offset and unpacks and converts one row at a time.
 * The checks made while the layout is read are what keep the later row loops within their buffers.
 */
#include "pict_decoder.h"

#include <algorithm>

#include "framework/veyra_exception.h"
#include "pict_opcodes.h"
#include "plugins/import/readers/error_numbers.h"
#include "plugins/import/readers/picture/jpeg/jpeg_decoder.h"
#include "plugins/import/readers/picture/own/own_rows.h"

namespace veyra::import {
namespace {

constexpr unsigned kPreamble = 512;                              // the application's header before the picture
constexpr unsigned kVersionAt = 522;                             // the version opcode after size and frame
constexpr unsigned kMaxOpcodes = 1000000;                        // before the pixels
constexpr std::uint64_t kMaxJpegBytes = std::uint64_t(1) << 30;  // compressed, held while it is decoded

constexpr std::uint32_t kNoColour = 0;  // a table's colours are opaque

// These are the values of a pixel map's own packing word. kNoPad leaves out the unused byte of a
// 32-bit pixel; kPlanes stores a row component after component.
enum Packing { kUnpacked = 1, kNoPad = 2, kWords = 3, kPlanes = 4 };

[[noreturn]] void refusePict(const QString& what, int line) {
  throw CVeyraException(err::PictureLayout, VEYRA_SOURCE_FILE, line, what);
}

// PackBits of bytes or (unit 2) of words, to exactly `want` bytes.
bool unpackBits(const std::uint8_t* in, std::size_t size, std::uint8_t* out, std::size_t want, unsigned unit) {
  // A byte below 128 announces that many units plus one to copy, a byte above it 257 minus itself
  // repeats of the next unit: 2 copies three units, 254 repeats one three times. Both lengths are
  // tested before copying, so damaged data gives false and not an overrun.
  std::size_t i = 0, o = 0;
  while (i < size && o < want) {
    const std::uint8_t c = in[i++];
    // 128 does nothing in PackBits.
    if (c == 128) continue;
    if (c < 128) {
      const std::size_t n = (c + 1u) * unit;
      if (i + n > size || o + n > want) return false;
      std::copy_n(in + i, n, out + o);
      i += n, o += n;
      continue;
    }
    const std::size_t n = 257u - c;
    if (i + unit > size || o + n * unit > want) return false;
    for (std::size_t k = 0; k < n; ++k, o += unit) std::copy_n(in + i, unit, out + o);
    i += unit;
  }
  return o == want;
}

}  // namespace

// Version 1 (0x11 0x01) is recognised too, so that such a file reaches the constructor and is
// refused there with a message that names the version.
bool PictDecoder::recognises(std::span<const std::uint8_t> head, const QString&) {
  if (head.size() < kVersionAt + 4) return false;
  const std::uint8_t* v = head.data() + kVersionAt;
  return (v[0] == 0x00 && v[1] == 0x11 && v[2] == 0x02 && v[3] == 0xFF) || (v[0] == 0x11 && v[1] == 0x01);
}

std::unique_ptr<PictureDecoder> PictDecoder::open(const QString& path) { return std::make_unique<PictDecoder>(path); }

PictDecoder::PictDecoder(const QString& path) : in_(path, "PICT") {
  in_.seek(kVersionAt);
  // These two words end at byte 526, where findPixels() takes up the first opcode.
  if (in_.be16() != 0x0011 || in_.be16() != 0x02FF)
    refusePict(QStringLiteral("Only PICT version 2 is imported."), __LINE__);
  findPixels();
  // The header has already been taken from the JPEG and must keep its colour and layout.
  if (jpeg_) return;
  header_.colour = PictureColour::RGB;
  header_.layout = PixelLayout::BGRA;
}

// A QuickTime picture: its matte and mask, then the image description of its codec, then the
// compressed data. Only JPEG is read; the JPEG's pixels are the picture, at its own size (the
// matrix places it in the frame, which holds nothing else).
void PictDecoder::readQuickTime() {
  constexpr std::uint32_t kFixed = 68, kDescription = 86;  // the opcode's own fields; a description's
  const std::uint32_t length = in_.be32();
  if (length > in_.left()) in_.endsEarly();
  // With both fixed parts known to be present, the field reads up to the matte stay inside the
  // opcode.
  if (length < kFixed + kDescription) in_.fail(QStringLiteral("The QuickTime opcode is shorter than its own fields."));
  const std::uint64_t end = in_.pos() + length;
  in_.skip(2 + 36);  // version, matrix
  const std::uint32_t matte = in_.be32();
  in_.skip(8 + 2 + 8 + 4);  // matte rectangle, mode, source rectangle, accuracy
  const std::uint32_t mask = in_.be32();
  // Added in 64 bits, so that two large sizes cannot wrap to a small skip.
  in_.skip(std::uint64_t(matte) + mask);
  const std::uint64_t description = in_.pos();
  if (description + kDescription > end) in_.fail(QStringLiteral("The QuickTime matte and mask run past the opcode."));
  const std::uint32_t descriptionSize = in_.be32(), codec = in_.be32();
  if (codec != 0x6A706567)  // 'jpeg'
    refusePict(QStringLiteral("QuickTime pictures of the codec 0x%1 are not imported.").arg(codec, 8, 16, QChar(u'0')),
               __LINE__);
  // The data size stands 44 bytes into the image description.
  in_.seek(description + 44);
  std::uint64_t size = in_.be32();
  const std::uint64_t data = description + descriptionSize;
  // Has to come before the subtractions below: with data beyond end, end - data would wrap to a
  // huge size.
  if (descriptionSize < kDescription || data > end)
    in_.fail(QStringLiteral("The QuickTime image description is not one."));
  if (size == 0) size = end - data;  // not given: up to the opcode's end
  if (size > end - data) in_.fail(QStringLiteral("The QuickTime picture's data runs past its opcode."));
  if (size > kMaxJpegBytes)
    refusePict(QStringLiteral("A QuickTime JPEG of %1 bytes is not imported.").arg(size), __LINE__);
  QByteArray bytes(qsizetype(size), Qt::Uninitialized);
  in_.seek(data);
  in_.read(reinterpret_cast<std::uint8_t*>(bytes.data()), std::size_t(size));
  jpeg_ = std::make_unique<JpegDecoder>(std::move(bytes));
  header_ = jpeg_->header();
  header_.resX = header_.resY = 0.0;  // a PICT takes the import resolution
}

void PictDecoder::findPixels() {
  // Zero bytes read as opcodes without data, two bytes each, so a long stretch of them would
  // otherwise be searched to its end.
  for (unsigned n = 0; n < kMaxOpcodes; ++n) {
    // The preamble of 512 bytes is even, so the position in the file has the same parity as that
    // in the picture.
    if (in_.pos() % 2) in_.skip(1);  // opcodes begin on even bytes
    const std::uint16_t op = in_.be16();
    if (op == pict::kEnd) in_.fail(QStringLiteral("The picture holds no pixels."));
    // The pixel opcodes are tested before skipPictOpcode(), which passes over long opcodes such as
    // this one by their length.
    if (op == pict::kQuickTime) return readQuickTime();
    if (op == pict::kQuickTimeUncompressed)
      refusePict(QStringLiteral("Uncompressed QuickTime pictures inside a PICT are not imported."), __LINE__);
    if ((op >= pict::kBitsRect && op <= pict::kBitsRgn) || (op >= pict::kPackBitsRect && op <= pict::kDirectBitsRgn))
      return readPixMap(op);
    if (!skipPictOpcode(in_, op)) in_.fail(QStringLiteral("The opcode 0x%1 is not known.").arg(op, 4, 16, QChar(u'0')));
  }
  in_.fail(QStringLiteral("The picture holds too many opcodes before its pixels."));
}

void PictDecoder::readPixMap(std::uint16_t op) {
  direct_ = op == pict::kDirectBitsRect || op == pict::kDirectBitsRgn;
  if (direct_) in_.skip(4);  // base address
  // The top bit tells a pixel map from a bit map and the low 14 bits are the row length: 0x8050 is
  // a pixel map with rows of 80 bytes.
  const std::uint16_t rowWord = in_.be16();
  const bool pixMap = direct_ || (rowWord & 0x8000);
  rowBytes_ = rowWord & 0x3FFF;
  // A rectangle is stored as top, left, bottom, right, in signed words; the reads have to keep
  // this order.
  const auto top = std::int16_t(in_.be16()), left = std::int16_t(in_.be16());
  const auto bottom = std::int16_t(in_.be16()), right = std::int16_t(in_.be16());
  if (bottom <= top || right <= left) in_.fail(QStringLiteral("The pixel map's bounds are empty."));
  checkPictureSize(std::uint64_t(right - left), std::uint64_t(bottom - top));
  header_.width = std::uint32_t(right - left);
  header_.height = std::uint32_t(bottom - top);
  if (pixMap) {
    in_.skip(2);  // version
    packType_ = in_.be16();
    in_.skip(4 + 8 + 2);  // pack size, resolutions, pixel type
    pixelSize_ = in_.be16();
    components_ = in_.be16();
    in_.skip(2 + 12);  // component size, plane bytes, table and reserved handles
    if (!direct_) readColourTable();
  } else {
    // The members' initial values fit a bit map: one bit a pixel, one component, packing 0 and two
    // colours.
    colours_ = {bgra(255, 255, 255), bgra(0, 0, 0)};  // a bit map: 1 is black
  }
  in_.skip(8 + 8 + 2);  // source and destination rectangles, mode
  if (op == pict::kBitsRgn || op == pict::kPackBitsRgn || op == pict::kDirectBitsRgn) skipPictRegion(in_);
  checkRows();
  // Taken after the region is skipped, since the rows start behind it.
  pixels_ = in_.pos();
}

void PictDecoder::readColourTable() {
  in_.skip(4);  // seed
  // With this flag an entry's place is its index, and the value word is read but ignored.
  const bool byPosition = in_.be16() & 0x8000;
  // The stored count is one less than the number of entries: 15 means 16.
  const unsigned entries = in_.be16() + 1u;
  if (entries > 256) in_.fail(QStringLiteral("The colour table holds %1 entries.").arg(entries));
  // All 256 slots exist, so an index of up to 8 bits stays in range; a slot left without colour is
  // caught in convert().
  colours_.assign(256, kNoColour);
  tableSize_ = entries;
  for (unsigned i = 0; i < entries; ++i) {
    const std::uint16_t value = in_.be16();
    // Components are 16-bit words, of which the high byte is kept: 0xFFFF becomes 255.
    const std::uint8_t r = in_.be16() >> 8, g = in_.be16() >> 8, b = in_.be16() >> 8;
    colours_[byPosition ? i : value & 0xFF] = bgra(r, g, b);
  }
}

void PictDecoder::checkRows() {
  const std::uint64_t w = header_.width;
  const bool known = direct_ ? (pixelSize_ == 16 || (pixelSize_ == 32 && (components_ == 3 || components_ == 4)))
                             : (pixelSize_ == 1 || pixelSize_ == 2 || pixelSize_ == 4 || pixelSize_ == 8);
  if (!known)
    refusePict(QStringLiteral("A PICT of %1-bit pixels in %2 parts is not imported.").arg(pixelSize_).arg(components_),
               __LINE__);
  // Packing 0 stands for the default of the depth. Indexed pixels keep 0, which readRow() unpacks
  // byte by byte.
  if (packType_ == 0) packType_ = pixelSize_ == 16 ? kWords : pixelSize_ == 32 ? kPlanes : 0;
  // Rows this short are stored plain whatever the packing word says, so this has to override the
  // default before unpacked_ is chosen.
  if (rowBytes_ < 8) packType_ = kUnpacked;
  // For 100 pixels of 32 bits, planes unpack to 300 or 400 bytes by component count and kNoPad
  // takes 300; otherwise the row length from the file holds.
  if (pixelSize_ == 32 && packType_ == kPlanes)
    unpacked_ = std::size_t(w) * components_;
  else if (pixelSize_ == 32 && packType_ == kNoPad)
    unpacked_ = std::size_t(w) * 3;
  else
    unpacked_ = rowBytes_;
  // convert() relies on this for rows of rowBytes_ bytes; a kNoPad row is measured by the width
  // alone.
  if (std::uint64_t(rowBytes_) * 8 < w * pixelSize_ && !(pixelSize_ == 32 && packType_ == kNoPad))
    in_.fail(QStringLiteral("The rows are shorter than the picture's width."));
  if (pixelSize_ == 32 && packType_ != kPlanes && packType_ != kNoPad && packType_ != kUnpacked)
    refusePict(QStringLiteral("A PICT of packing %1 is not imported.").arg(packType_), __LINE__);
}

void PictDecoder::readRow(std::uint8_t* out) {
  if (packType_ == kUnpacked || packType_ == kNoPad) return in_.read(out, unpacked_);
  // The packed length is a word for rows above 250 bytes, else a single byte; a wrong choice would
  // put all later rows out of step.
  const unsigned count = rowBytes_ > 250 ? in_.be16() : in_.u8();
  packed_.resize(count);
  in_.read(packed_.data(), count);
  if (!unpackBits(packed_.data(), count, out, unpacked_, packType_ == kWords ? 2 : 1))
    in_.fail(QStringLiteral("A row does not unpack to its length."));
}

void PictDecoder::convert(const std::uint8_t* s, std::uint8_t* row) const {
  auto* px = reinterpret_cast<std::uint32_t*>(row);
  const std::uint32_t w = header_.width;
  if (!direct_) {
    const unsigned perByte = 8 / pixelSize_, mask = (1u << pixelSize_) - 1;
    for (std::uint32_t x = 0; x < w; ++x) {
      // The leftmost pixel is in the highest bits: at 4 bits, pixel 3 is the low half of byte 1.
      const unsigned index = s[x / perByte] >> ((perByte - 1 - x % perByte) * pixelSize_) & mask;
      px[x] = colours_[index];
      // An index the table gives no colour is damage, as the other readers of palettes say.
      if (px[x] == kNoColour)
        in_.fail(QStringLiteral("A pixel has the colour index %1, but the colour table holds %2 colours.")
                     .arg(index)
                     .arg(tableSize_));
    }
  } else if (pixelSize_ == 16) {
    for (std::uint32_t x = 0; x < w; ++x) px[x] = bgraOf555(std::uint32_t(s[2 * x] << 8 | s[2 * x + 1]));
  } else if (packType_ == kPlanes) {
    const std::size_t first = components_ == 4 ? w : 0;  // opacity, when present, comes first
    for (std::uint32_t x = 0; x < w; ++x) px[x] = bgra(s[first + x], s[first + w + x], s[first + 2 * w + x]);
  } else {
    // A plain 32-bit pixel has an unused byte before red, so its colours start at offset 1; a
    // kNoPad pixel starts with red.
    const unsigned step = packType_ == kNoPad ? 3 : 4, at = step - 3;
    for (std::uint32_t x = 0; x < w; ++x) px[x] = bgra(s[step * x + at], s[step * x + at + 1], s[step * x + at + 2]);
  }
}

void PictDecoder::decode(PixelSink& sink) {
  if (jpeg_) return jpeg_->decode(sink);
  RowWriter out(sink, 1, header_.width, header_.height, header_.layout);
  // Returns to the rows wherever the file was last read.
  in_.seek(pixels_);
  std::vector<std::uint8_t> stored(std::max<std::size_t>(unpacked_, rowBytes_));
  for (std::uint32_t y = 0; y < header_.height; ++y) {
    readRow(stored.data());
    convert(stored.data(), out.row());
    out.commit();
  }
  out.finish();
}

}  // namespace veyra::import
