/*
 * Reads a PCX in two stages. The constructor checks the header, settles size, layout and palette,
 * and leaves the file at the first scan line; decode() then expands the runs line by line and
 * turns each line into ink or BGRA pixels. What remains of a run is kept between lines, so the
 * lines have to be read in order, from the position the constructor left.
 */
#include "pcx_decoder.h"

#include <algorithm>

#include "framework/veyra_exception.h"
#include "plugins/import/readers/error_numbers.h"
#include "plugins/import/readers/picture/own/own_rows.h"

namespace veyra::import {
namespace {

constexpr unsigned kHeaderBytes = 128, kVgaPaletteBytes = 769;
constexpr std::uint8_t kVgaMarker = 0x0C;

std::uint16_t le16At(const std::uint8_t* h, int at) { return std::uint16_t(h[at] | h[at + 1] << 8); }

// Indexed layouts stay within 8 bits a pixel over all planes, so that an index fits the palette's
// 256 entries; 8 bits in three or four planes are direct colour.
bool layoutKnown(unsigned planes, unsigned bits) {
  if (planes == 1) return bits == 1 || bits == 2 || bits == 4 || bits == 8;
  if (bits == 1) return planes >= 2 && planes <= 4;
  return bits == 8 && (planes == 3 || planes == 4);
}

}  // namespace

// Byte 0 is the format's mark and byte 2 the run-length coding; the version between them is not
// tested.
bool PcxDecoder::recognises(std::span<const std::uint8_t> head, const QString&) {
  return head.size() >= 3 && head[0] == 10 && head[2] == 1;
}

std::unique_ptr<PictureDecoder> PcxDecoder::open(const QString& path) { return std::make_unique<PcxDecoder>(path); }

PcxDecoder::PcxDecoder(const QString& path) : in_(path, "PCX") {
  std::uint8_t h[kHeaderBytes];
  in_.read(h, kHeaderBytes);
  if (h[0] != 10 || h[2] != 1) in_.fail(QStringLiteral("Not a PCX file."));
  bits_ = h[3];
  planes_ = h[65];
  lineBytes_ = le16At(h, 66);
  const unsigned xMin = le16At(h, 4), yMin = le16At(h, 6), xMax = le16At(h, 8), yMax = le16At(h, 10);
  if (xMax < xMin || yMax < yMin) in_.fail(QStringLiteral("The picture's window is empty."));
  // The window's bounds are inclusive: 0 to 639 is 640 pixels.
  checkPictureSize(xMax - xMin + 1u, yMax - yMin + 1u);
  header_.width = xMax - xMin + 1;
  header_.height = yMax - yMin + 1;
  if (!layoutKnown(planes_, bits_))
    throw CVeyraException(err::PictureLayout, VEYRA_SOURCE_FILE, __LINE__,
                          QStringLiteral("A PCX of %1 planes of %2 bits is not imported.").arg(planes_).arg(bits_));
  // Keeps convert() inside its plane: 640 pixels of 1 bit need 80 bytes in each plane's line.
  if (std::uint64_t(lineBytes_) * 8 < std::uint64_t(header_.width) * bits_)
    in_.fail(QStringLiteral("The scan lines are shorter than the picture's width."));
  // Dots per inch; without them the import resolution holds.
  const unsigned dpiX = le16At(h, 12), dpiY = le16At(h, 14);
  if (dpiX > 0 && dpiY > 0) {
    header_.resX = dpiX / 25.4;
    header_.resY = dpiY / 25.4;
  }
  const bool biLevel = bits_ / planes_ < 2 && (le16At(h, 68) == 2 || (planes_ == 1 && bits_ == 1));
  header_.colour = biLevel ? PictureColour::BiLevel : PictureColour::RGB;
  header_.layout = biLevel ? PixelLayout::Ink : PixelLayout::BGRA;
  readPalette(h);
  // Just the entries an index can reach are judged; the black filler behind them would shift the
  // middle between darkest and lightest.
  if (biLevel) ink_ = inkOfPalette(std::span(palette_).first(std::size_t(1) << (bits_ * planes_)));
  // The scan lines are run-length coded: two bytes give at most 63 of them.
  const std::uint64_t lines = std::uint64_t(lineBytes_) * planes_ * header_.height;
  // A lower bound: 480 lines of 80 bytes are 38400 bytes, at least 610 runs, so 1220 bytes must be
  // there.
  in_.holdsPicture(kHeaderBytes, (lines + 62) / 63 * 2, header_.width, header_.height);
  // Reading a 256-colour palette has moved the position to the file's end.
  in_.seek(kHeaderBytes);
}

void PcxDecoder::readPalette(const std::uint8_t* h) {
  palette_.assign(256, bgra(0, 0, 0));
  if (bits_ == 8) {
    if (planes_ > 1) return;
    std::uint8_t p[kVgaPaletteBytes] = {};
    // In a shorter file p stays zero and fails the marker test below.
    if (in_.size() >= kHeaderBytes + kVgaPaletteBytes) {
      in_.seek(in_.size() - kVgaPaletteBytes);
      in_.read(p, kVgaPaletteBytes);
    }
    if (p[0] != kVgaMarker) in_.fail(QStringLiteral("The 256-colour palette is missing from the file's end."));
    for (unsigned i = 0; i < 256; ++i) palette_[i] = bgra(p[1 + 3 * i], p[2 + 3 * i], p[3 + 3 * i]);
    return;
  }
  const unsigned colours = 1u << (bits_ * planes_);
  // Sixteen colours of three bytes fill the header's bytes 16 to 63.
  for (unsigned i = 0; i < colours; ++i) palette_[i] = bgra(h[16 + 3 * i], h[17 + 3 * i], h[18 + 3 * i]);
  // Two colours of one plane that the writer left equal (often both black): black on white.
  if (colours == 2 && palette_[0] == palette_[1]) palette_[1] = bgra(255, 255, 255);
}

// One scan line of all planes; a run may go on into the next scan line.
void PcxDecoder::readScanLine(std::uint8_t* out) {
  const std::size_t total = std::size_t(lineBytes_) * planes_;
  for (std::size_t i = 0; i < total;) {
    if (runLeft_ == 0) {
      const std::uint8_t b = in_.u8();
      // The low six bits are the count: 0xC5 0x20 stands for five bytes of 0x20. A literal of 0xC0
      // or more therefore has to be written as a run of one, and a count of zero uses up its value
      // byte without output.
      if (b >= 0xC0) {
        runLeft_ = b & 0x3F;
        runValue_ = in_.u8();
        continue;
      }
      out[i++] = b;
      continue;
    }
    // With ten bytes of a run left and room for four, four are written here and six open the next
    // line.
    const std::size_t n = std::min<std::size_t>(runLeft_, total - i);
    std::fill_n(out + i, n, runValue_);
    i += n;
    runLeft_ -= unsigned(n);
  }
}

void PcxDecoder::convert(const std::uint8_t* line, std::uint8_t* row) const {
  const std::uint32_t w = header_.width;
  auto* px = reinterpret_cast<std::uint32_t*>(row);
  if (bits_ == 8 && planes_ >= 3) {
    // The planes of a line follow each other, lineBytes_ apart; a fourth plane is read past but
    // not used.
    for (std::uint32_t x = 0; x < w; ++x) px[x] = bgra(line[x], line[lineBytes_ + x], line[2 * lineBytes_ + x]);
    return;
  }
  const unsigned perByte = 8 / bits_, mask = (1u << bits_) - 1;
  for (std::uint32_t x = 0; x < w; ++x) {
    unsigned index = 0;
    for (unsigned p = 0; p < planes_; ++p) {
      const std::uint8_t b = line[std::size_t(p) * lineBytes_ + x / perByte];
      // The leftmost pixel sits in the highest bits, and plane p supplies the index bits from p *
      // bits_ up: with 1-bit planes, bits set in planes 0 and 2 give index 5.
      index |= (b >> ((perByte - 1 - x % perByte) * bits_) & mask) << (p * bits_);
    }
    if (header_.layout == PixelLayout::Ink)
      row[x] = ink_[index];
    else
      px[x] = palette_[index];
  }
}

void PcxDecoder::decode(PixelSink& sink) {
  RowWriter out(sink, 1, header_.width, header_.height, header_.layout);
  std::vector<std::uint8_t> line(std::size_t(lineBytes_) * planes_);
  for (std::uint32_t y = 0; y < header_.height; ++y) {
    readScanLine(line.data());
    convert(line.data(), out.row());
    out.commit();
  }
  out.finish();
}

}  // namespace veyra::import
