#pragma once
// Compressed strips encoded on worker threads by libtiff's own codec: each strip goes alone
// into a TIFF in memory of that one strip (a strip's LZW starts afresh, so its bytes are the
// ones a write row by row makes) and is written into the file in order as a raw strip. The
// rows of a batch of strips are held, never the page; the next batch is gathered while the
// last one is encoded.
#include <tiffio.h>

#include <cstdint>
#include <functional>
#include <future>
#include <vector>

namespace veyra::print {

struct StripShape {
  uint32_t width = 0;   // pixels of a row
  uint32_t height = 0;  // rows of the page
  uint32_t rowsPerStrip = 64;
  uint16_t photometric = PHOTOMETRIC_RGB;
  uint16_t compression = COMPRESSION_LZW;
  std::size_t rowBytes() const { return std::size_t(width) * 3; }
};

// The encoded bytes of one strip of `rows` rows of 3-byte pixels; empty when libtiff fails.
std::vector<unsigned char> EncodeStrip(const StripShape& shape, const unsigned char* pixels, uint32_t rows);

class StripWriter {
 public:
  // Writes into t, whose tags (the same shape) are set; `failed` throws the caller's error.
  StripWriter(TIFF* t, const StripShape& shape, std::function<void(const char* what)> failed);
  ~StripWriter();
  StripWriter(const StripWriter&) = delete;
  StripWriter& operator=(const StripWriter&) = delete;

  // The place of row r of the page (rows come in order) for its 3-byte pixels.
  unsigned char* row(uint32_t r);
  // After row r is filled.
  void rowDone(uint32_t r);
  // After the last row: the last strips encoded and written.
  void finish();

 private:
  struct Batch {
    uint32_t firstStrip = 0, strips = 0;
    std::vector<unsigned char> pixels;
    std::vector<std::vector<unsigned char>> encoded;
  };
  void launch();
  void writeEncoded();

  TIFF* t_;
  StripShape shape_;
  std::function<void(const char*)> failed_;
  uint32_t stripsPerBatch_ = 1, filledRows_ = 0;
  Batch filling_, encoding_;
  std::future<void> running_;
};

}  // namespace veyra::print
