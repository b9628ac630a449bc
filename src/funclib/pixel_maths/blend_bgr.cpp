// A colour painted over a whole BGR image through a scaled alpha image.
#include <algorithm>
#include <cstddef>

#include "funclib/pixel_maths/pixel_blend.h"
#include "funclib/pixel_maths/pixel_rect_p.h"

namespace veyra::pixel_maths {

namespace {

// Rounds a row's byte count up to a multiple of four: 5 pixels of 3 bytes give 15, and (15 + 3)
// with the low two bits cleared is 16. Widening w first keeps the product out of 32-bit
// arithmetic.
std::size_t paddedRow(unsigned w, unsigned bytesPerPixel) {
  return (std::size_t(w) * bytesPerPixel + 3) & ~std::size_t(3);
}

void paintScaled(const unsigned char* alphaImage, unsigned alphaW, unsigned alphaH, std::size_t alphaStride,
                 unsigned alphaBpp, TRC colour, unsigned char* dst, unsigned dstW, unsigned dstH, std::size_t dstStride,
                 unsigned dstBpp, double scaleX, double scaleY) {
  // With a zero size, alphaW - 1 or alphaH - 1 below would wrap to the largest unsigned and the
  // clamp would no longer bound the read.
  if (alphaW == 0 || alphaH == 0) return;
  const int channel[3] = {int(colour & 0xFF), int((colour >> 8) & 0xFF), int((colour >> 16) & 0xFF)};
  for (unsigned y = 0; y < dstH; ++y) {
    // Nearest sample, rounded down: scaleY is alpha rows per destination row. With scaleY 0.5 and
    // alphaH 3, rows 0 and 1 read alpha row 0, rows 2 and 3 read row 1, and later rows stay on row
    // 2.
    const unsigned ay = std::min<unsigned>(alphaH - 1, unsigned(std::max(0, int(y * scaleY))));
    const unsigned char* arow = alphaImage + ay * alphaStride;
    unsigned char* d = dst + y * dstStride;
    for (unsigned x = 0; x < dstW; ++x, d += dstBpp) {
      const unsigned ax = std::min<unsigned>(alphaW - 1, unsigned(std::max(0, int(x * scaleX))));
      // The first byte of an alpha pixel serves as its coverage; the others are not read.
      const int a = arow[std::size_t(ax) * alphaBpp];
      for (int c = 0; c < 3; ++c) d[c] = static_cast<unsigned char>(mixPlain(d[c], channel[c], a));
    }
  }
}

}  // namespace

void AlphaBlendBGR24AlphaToBGR24(const unsigned char* alphaImage, unsigned alphaW, unsigned alphaH, TRC colour,
                                 unsigned char* dst, unsigned dstW, unsigned dstH, double scaleX, double scaleY) {
  paintScaled(alphaImage, alphaW, alphaH, paddedRow(alphaW, 3), 3, colour, dst, dstW, dstH, paddedRow(dstW, 3), 3,
              scaleX, scaleY);
}

void AlphaBlendBGR32AlphaToBGR32(const unsigned char* alphaImage, unsigned alphaW, unsigned alphaH, TRC colour,
                                 unsigned char* dst, unsigned dstW, unsigned dstH, double scaleX, double scaleY) {
  paintScaled(alphaImage, alphaW, alphaH, std::size_t(alphaW) * 4, 4, colour, dst, dstW, dstH, std::size_t(dstW) * 4, 4,
              scaleX, scaleY);
}

}  // namespace veyra::pixel_maths
