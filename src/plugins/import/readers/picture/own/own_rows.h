#pragma once
// What our own decoders share: the size check of a picture against the design limits, the
// ink of a bi-level palette, and a writer that gathers a format's rows (in the order the file
// stores them) into batches for the orienting sink.
#include <cstdint>
#include <span>
#include <vector>

#include "plugins/import/readers/picture/orienting_sink.h"
#include "plugins/import/readers/picture/picture_decoder.h"

namespace veyra::import {

// Refuses (5162) a picture of no pixels or of more than a design holds either way.
inline void checkPictureSize(std::uint64_t width, std::uint64_t height) {
  checkPictureSize(width, height, __FILE__, __LINE__);
}

// A palette colour as the BGRA layout holds it: blue, green, red, opacity from the low byte.
inline constexpr std::uint32_t bgra(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a = 255) {
  return std::uint32_t(b) | std::uint32_t(g) << 8 | std::uint32_t(r) << 16 | std::uint32_t(a) << 24;
}

// A 16-bit colour of five bits each (x, red, green, blue from the top), each widened to 8.
inline constexpr std::uint32_t bgraOf555(std::uint32_t v) {
  const auto wide = [](std::uint32_t c) { return std::uint8_t(c << 3 | c >> 2); };
  return bgra(wide(v >> 10 & 31), wide(v >> 5 & 31), wide(v & 31));
}

// Which entries of a bi-level palette are ink: those darker than the middle between the
// palette's darkest and lightest colour (for two colours, the darker one), by colour only;
// a palette of one shade is ink when that shade is dark. 255 ink, 0 paper.
std::vector<std::uint8_t> inkOfPalette(std::span<const std::uint32_t> palette);

class RowWriter {
 public:
  // `orientation` as the orienting sink takes it: 1 top row first, 4 bottom row first,
  // 2 and 3 the same with the columns right to left.
  RowWriter(PixelSink& sink, int orientation, std::uint32_t width, std::uint32_t height, PixelLayout layout);
  std::uint32_t rowsDone() const { return done_; }
  // The buffer of the next stored row, width pixels of the layout.
  std::uint8_t* row() { return batch_.data() + std::size_t(filled_) * rowBytes_; }
  void commit();
  // Hands on what is gathered; an error unless every row was written.
  void finish();

 private:
  void flush();

  OrientingSink out_;
  std::uint32_t height_;
  std::size_t rowBytes_;
  std::uint32_t batchRows_, filled_ = 0, done_ = 0;
  std::vector<std::uint8_t> batch_;
};

}  // namespace veyra::import
