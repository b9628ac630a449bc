// Adam7 files: each of the seven passes is read whole, in its own order, into a scratch spool
// of its reduced picture; the picture's rows are then put together from the passes' rows.
#include <algorithm>
#include <cstring>

#include "plugins/import/readers/picture/band_spool.h"
#include "png_decoder.h"

namespace veyra::import {
namespace {

constexpr int kPasses = 7;
constexpr std::size_t kBatchBytes = std::size_t(4) << 20;

}  // namespace

void PngDecoder::interlaced(PixelSink& sink) {
  const unsigned bpp = layoutBytes(header_.layout);
  const std::uint32_t w = header_.width, h = header_.height;
  std::unique_ptr<ColumnBandSpool> passes[kPasses];
  const std::size_t rowBytes = std::size_t(w) * bpp;
  const std::uint32_t batch = std::uint32_t(std::clamp<std::size_t>(kBatchBytes / rowBytes, 1, h));
  std::vector<std::uint8_t> pixels(rowBytes * batch);
  for (int p = 0; p < kPasses; ++p) {
    const std::uint32_t pw = PNG_PASS_COLS(w, p), ph = PNG_PASS_ROWS(h, p);
    if (pw == 0 || ph == 0) continue;  // libpng skips empty passes
    passes[p] = std::make_unique<ColumnBandSpool>(pw, ph, bpp, pw);
    const std::size_t passBytes = std::size_t(pw) * bpp;
    for (std::uint32_t first = 0; first < ph; first += batch) {
      const std::uint32_t count = std::min(batch, ph - first);
      readRows(pixels.data(), count, pw);
      for (std::uint32_t r = 1; r < count; ++r)  // the pass's pixels lead each row
        std::memmove(pixels.data() + r * passBytes, pixels.data() + r * rowBytes, passBytes);
      toInk(pixels.data(), passBytes * count);
      passes[p]->rect(first, 0, count, pw, std::span(pixels.data(), passBytes * count));
    }
  }
  std::vector<std::uint8_t> row, passRow(rowBytes);
  for (std::uint32_t y = 0; y < h;) {
    const std::uint32_t count = std::uint32_t(std::clamp<std::size_t>(kBatchBytes / rowBytes, 1, h - y));
    row.assign(rowBytes * count, 0);
    for (std::uint32_t r = 0; r < count; ++r) {
      const std::uint32_t picRow = y + r;
      for (int p = 0; p < kPasses; ++p) {
        if (!passes[p] || !PNG_ROW_IN_INTERLACE_PASS(picRow, p)) continue;
        passes[p]->readRow((picRow - PNG_PASS_START_ROW(p)) >> PNG_PASS_ROW_SHIFT(p), passRow);
        const std::uint32_t pw = PNG_PASS_COLS(w, p);
        std::uint8_t* out = row.data() + r * rowBytes;
        for (std::uint32_t i = 0; i < pw; ++i)
          std::memcpy(out + std::size_t(PNG_COL_FROM_PASS_COL(i, p)) * bpp, passRow.data() + std::size_t(i) * bpp, bpp);
      }
    }
    sink.rect(y, 0, count, w, row);
    y += count;
  }
}

}  // namespace veyra::import
