/*
 * Turns the stored values of one design line into pixels in a buffer the caller provides. Each
 * reader checks the room for height pixels before it touches the file, loads the values into a
 * temporary vector and converts them from there. The bi-level reader with a count of 0 is the
 * exception: it loads nothing. The file position is the only state carried from line to line, so
 * lines must be asked for in the order they are stored.
 */
#include "line_decoders.h"

#include <QString>
#include <algorithm>
#include <vector>

#include "error_numbers.h"
#include "framework/interfaces/line_data.h"
#include "funclib/colour_conversion/colour_space.h"
#include "tagfile/bin_archiver.h"

namespace veyra::import {
namespace {

// Both numbers count pixels, not bytes. A longer buffer passes, and its pixels from height on are
// left alone.
void requireRoom(std::size_t have, std::uint32_t height) {
  if (have < height) VEYRA_THROW_TEXT(CVeyraException::Unexpected, QStringLiteral("The line buffer is too short."));
}

template <class T>
std::vector<T> readValues(CBinFileArchiver& file, std::uint32_t count) {
  std::vector<T> values(count);
  // A count of 0 skips the call, as data() of an empty vector may be null.
  if (count) file.LoadValueA(values.data(), static_cast<int>(count));
  return values;
}

void limit(std::vector<std::uint8_t>& values, int maximum) {
  if (maximum <= 0) return;
  for (std::uint8_t& v : values) v = static_cast<std::uint8_t>(std::min<int>(v, maximum));
}

// Answers a reference into the caller's table, so it lives only as long as that table. A table of
// 16 entries takes the indices 0 to 15; 16 throws.
template <class T>
const T& entry(std::span<const T> table, std::size_t index) {
  if (index >= table.size())
    VEYRA_THROW_TEXT(err::UnknownColourData, QStringLiteral("The colour index %1 is beyond its table.").arg(index));
  return table[index];
}

std::uint32_t withLowBytes(std::uint32_t pixel, std::uint32_t rgb) { return (pixel & 0xFF000000u) | (rgb & 0xFFFFFFu); }

}  // namespace

// The pointer carries no length: only height pixels of pixelBytes each are vouched for. A line
// longer than height passes too, so callers must loop to height.
std::uint8_t* expandedLine(ILineData* line, std::uint32_t height, unsigned pixelBytes) {
  VEYRA_CHECK(line->Uncompress(), line);
  unsigned int pixels = 0;
  short bytes = 0;
  VEYRA_CHECK(line->GetUncompressedSize(&pixels), line);
  VEYRA_CHECK(line->GetBytesPerPixel(&bytes), line);
  void* buffer = nullptr;
  VEYRA_CHECK(line->GetLine(&buffer), line);
  if (!buffer || pixels < height || bytes != short(pixelBytes))
    VEYRA_THROW_TEXT(CVeyraException::Unexpected, QStringLiteral("The design line does not fit the picture."));
  return static_cast<std::uint8_t*>(buffer);
}

void ReadIndexedLine(CBinFileArchiver& file, std::uint32_t height, std::span<std::uint8_t> line,
                     std::span<const std::uint16_t> table, int maximum) {
  requireRoom(line.size(), height);
  std::vector<std::uint8_t> values = readValues<std::uint8_t>(file, height);
  // The table is applied before the limit, so the maximum bounds the mapped value: entry 0x0140
  // gives 64, which a maximum of 50 makes 50. Working on the copy leaves the line unchanged when
  // an index throws.
  if (!table.empty())
    for (std::uint8_t& v : values) v = static_cast<std::uint8_t>(entry(table, v) & 0xFF);
  limit(values, maximum);
  std::ranges::copy(values, line.begin());
}

void ReadPaletteLine(CBinFileArchiver& file, std::uint32_t height, std::span<std::uint32_t> line,
                     std::span<const std::uint32_t> palette, int maximum) {
  requireRoom(line.size(), height);
  std::vector<std::uint8_t> values = readValues<std::uint8_t>(file, height);
  // Here the limit comes before the lookup and bounds the index: byte 200 with a maximum of 15
  // takes entry 15.
  limit(values, maximum);
  for (std::uint32_t i = 0; i < height; ++i) {
    const std::uint32_t v = values[i];
    // A palette entry replaces the whole pixel, byte 3 included; a grey byte 0x80 becomes 0x808080
    // under the old byte 3. An index beyond the palette throws with the pixels before it already
    // written.
    line[i] = palette.empty() ? withLowBytes(line[i], v | v << 8 | v << 16) : entry(palette, v);
  }
}

void ReadRGB15Line(CBinFileArchiver& file, std::uint32_t height, std::span<std::uint32_t> line) {
  requireRoom(line.size(), height);
  const std::vector<std::uint16_t> values = readValues<std::uint16_t>(file, height);
  for (std::uint32_t i = 0; i < height; ++i) {
    const std::uint32_t w = values[i];
    // Bits 10 to 14 go to byte 0 and bit 15 is ignored. 0x7C00 gives 252, 4 and 4, thus the pixel
    // 0x000404FC; results range from 4 to 252.
    const std::uint32_t b0 = ((w >> 10) & 31) * 8 + 4, b1 = ((w >> 5) & 31) * 8 + 4, b2 = (w & 31) * 8 + 4;
    line[i] = b0 | b1 << 8 | b2 << 16;
  }
}

void ReadRGB32Line(CBinFileArchiver& file, std::uint32_t height, std::span<std::uint32_t> line) {
  requireRoom(line.size(), height);
  const std::vector<std::uint32_t> values = readValues<std::uint32_t>(file, height);
  for (std::uint32_t i = 0; i < height; ++i) {
    const std::uint32_t v = values[i];
    line[i] = withLowBytes(line[i], (v >> 16 & 0xFF) | (v & 0xFF00) | (v & 0xFF) << 16);
  }
}

void ReadXYZLine(CBinFileArchiver& file, std::uint32_t height, std::span<std::uint32_t> line) {
  requireRoom(line.size(), height);
  const std::vector<std::uint32_t> values = readValues<std::uint32_t>(file, height);
  constexpr double kScale = 0.3921568627450981;  // 100 / 255
  for (std::uint32_t i = 0; i < height; ++i) {
    const std::uint32_t v = values[i];
    const float xyz[3] = {float((v & 0xFF) * kScale), float((v >> 8 & 0xFF) * kScale),
                          float((v >> 16 & 0xFF) * kScale)};
    float rgb[3] = {};
    XYZToRGB(xyz, rgb);
    // The fraction is cut off, not rounded: 127.9 gives 127.
    const auto byte = [](float f) { return static_cast<std::uint32_t>(static_cast<std::int64_t>(f)) & 0xFF; };
    line[i] = withLowBytes(line[i], byte(rgb[2]) | byte(rgb[1]) << 8 | byte(rgb[0]) << 16);
  }
}

void ReadBiLevelLine(CBinFileArchiver& file, std::uint32_t height, std::span<std::uint8_t> line, std::uint16_t count,
                     bool runLength) {
  requireRoom(line.size(), height);
  if (count == 0) {
    std::fill_n(line.begin(), height, std::uint8_t{0});
    return;
  }
  const std::vector<std::uint8_t> bytes = readValues<std::uint8_t>(file, count);
  if (runLength) {
    std::uint32_t at = 0;
    for (const std::uint8_t b : bytes) {
      // All count bytes were loaded above, so leaving early still puts the file behind this line's
      // data. With height 10, the bytes 0x83 and 0x09 give three pixels of 255 and seven of 0.
      if (at >= height) break;
      const std::uint32_t run = std::min<std::uint32_t>(b & 127u, height - at);
      std::fill_n(line.begin() + at, run, (b & 128) ? std::uint8_t{255} : std::uint8_t{0});
      at += run;
    }
    return;
  }
  for (std::uint32_t i = 0; i < height; ++i) {
    const std::size_t at = i / 8;
    // Pixel 10 is bit 5 of byte 1. The size test comes first, so a count too small for the height
    // never reads past the vector.
    const bool set = at < bytes.size() && (bytes[at] >> (7 - i % 8) & 1);
    line[i] = set ? 255 : 0;
  }
}

}  // namespace veyra::import
