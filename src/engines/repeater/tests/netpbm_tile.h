#pragma once
// netpbm pictures as the repeater tests use them: a binary PGM's pixels, and a tile of them
// laid into a paint design's model.
#include <cstdint>
#include <vector>

#include <QByteArray>

#include "testsupport/paint_design.h"

namespace veyra::test::repeater {

// The w x h pixels of a binary PGM, rows from the top; empty when it is none.
inline std::vector<unsigned char> pgmPixels(const QByteArray& pgm, int w, int h) {
  const qsizetype n = qsizetype(w) * h;
  if (!pgm.startsWith("P5") || pgm.size() < n) return {};
  return std::vector<unsigned char>(pgm.end() - n, pgm.end());
}

// The W x H tile (rows from the top) into an 8-bit model's lines, compressed again if asked.
inline void layTile(PaintModel* model, const std::vector<unsigned char>& tile, int W, int H, bool compressed) {
  for (int x = 0; x < W; ++x) {
    ILineData* line = model->cols[std::size_t(x)].Get();
    line->Uncompress();
    for (int y = 0; y < H; ++y) line->SetPixel(unsigned(y), tile[std::size_t(y * W + x)]);
    if (compressed) line->Compress();
  }
}

}  // namespace veyra::test::repeater
