// Screens painted together (AlphaBlendL08LayersToTRC, the blend stage's grouped draw) give the
// bytes of the same screens painted one after another: vector rows and what they leave of a
// row, more layers than one pass takes, opacities 0 and 255, a rectangle inside and clipped.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "funclib/pixel_maths/pixel_blend.h"

namespace {

using namespace veyra::pixel_maths;

struct LayersCase {
  unsigned W, H, x, y, w, h;  // one geometry for the sources and the destination
  unsigned layers;
};

TEST(BlendLayers, PaintedTogetherTheScreensGiveTheBytesOfOneAfterAnother) {
  const LayersCase cases[] = {
      {1, 3, 0, 0, 1, 3, 2},      {7, 2, 0, 0, 7, 2, 3},      {9, 4, 1, 1, 8, 3, 12},      {31, 5, 3, 2, 40, 9, 5},
      {256, 6, 0, 0, 256, 6, 12}, {263, 3, 5, 0, 258, 3, 17}, {1030, 2, 0, 1, 1030, 1, 4}, {40, 40, 17, 11, 23, 29, 33},
  };
  std::mt19937 rng(11);
  const auto byte = [&] { return static_cast<std::uint8_t>(rng()); };
  for (const LayersCase& c : cases)
    for (bool plain : {false, true}) {
      SCOPED_TRACE(testing::Message() << c.W << " x " << c.H << " at " << c.x << "," << c.y << ", " << c.layers
                                      << " layers" << (plain ? ", plain" : ", packed"));
      const std::size_t pixels = std::size_t{c.W} * c.H;
      std::vector<std::vector<L08>> planes(c.layers, std::vector<L08>(pixels));
      std::vector<L08Layer> layers;
      for (unsigned k = 0; k < c.layers; ++k) {
        // Flat stretches, noise, and the ends of the range.
        for (std::size_t i = 0; i < pixels; ++i)
          planes[k][i] = i % 11 < 4 ? byte() : i % 11 < 7 ? L08(0) : i % 11 < 9 ? L08(255) : L08(40 * k);
        const unsigned char opacity = k % 4 == 0 ? 255 : k % 4 == 1 ? 0 : k % 4 == 2 ? 200 : byte();
        layers.push_back({planes[k].data(), static_cast<TRC>(rng()), opacity});
      }
      std::vector<TRC> start(pixels);
      for (TRC& p : start) p = static_cast<TRC>(rng());
      std::vector<TRC> one = start, together = start;
      for (const L08Layer& l : layers)
        AlphaBlendL08ToTRC(l.src, c.W, c.H, c.x, c.y, l.colour, one.data(), c.W, c.H, c.x, c.y, l.opacity, c.w, c.h,
                           plain, nullptr);
      AlphaBlendL08LayersToTRC(layers.data(), c.layers, c.W, c.H, c.x, c.y, together.data(), c.W, c.H, c.x, c.y, c.w,
                               c.h, plain);
      ASSERT_EQ(together, one);
      EXPECT_NE(together, start);
      // Over a ground: as the ground filled first and the screens painted over it; nothing
      // of the destination under the rectangle is read.
      const TRC ground = 0x80F0E0D0u;
      std::vector<TRC> filled = start, over = start;
      for (unsigned y = c.y; y < std::min(c.H, c.y + c.h); ++y)
        for (unsigned x = c.x; x < std::min(c.W, c.x + c.w); ++x) filled[std::size_t{y} * c.W + x] = ground;
      for (const L08Layer& l : layers)
        AlphaBlendL08ToTRC(l.src, c.W, c.H, c.x, c.y, l.colour, filled.data(), c.W, c.H, c.x, c.y, l.opacity, c.w, c.h,
                           plain, nullptr);
      AlphaBlendL08LayersToTRC(layers.data(), c.layers, c.W, c.H, c.x, c.y, over.data(), c.W, c.H, c.x, c.y, c.w, c.h,
                               plain, &ground);
      ASSERT_EQ(over, filled);
    }
}

TEST(BlendLayers, NoLayersOrNoPixelsLeaveTheDestination) {
  std::vector<L08> plane(64, 200);
  const L08Layer layer{plane.data(), 0x00FF00FFu, 255};
  std::vector<TRC> dst(64, 0x12345678u);
  AlphaBlendL08LayersToTRC(&layer, 0, 8, 8, 0, 0, dst.data(), 8, 8, 0, 0, 8, 8, false);
  AlphaBlendL08LayersToTRC(&layer, 1, 8, 8, 8, 0, dst.data(), 8, 8, 0, 0, 8, 8, false);  // starts past the source
  AlphaBlendL08LayersToTRC(&layer, 1, 8, 8, 0, 0, dst.data(), 8, 8, 0, 0, 0, 8, false);
  EXPECT_EQ(dst, std::vector<TRC>(64, 0x12345678u));
  // No layers over a ground: the ground alone, in the rectangle only.
  const TRC ground = 0xFF010203u;
  AlphaBlendL08LayersToTRC(&layer, 0, 8, 8, 0, 0, dst.data(), 8, 8, 0, 0, 8, 2, false, &ground);
  EXPECT_EQ(std::count(dst.begin(), dst.end(), ground), 16);
  EXPECT_EQ(dst[16], 0x12345678u);
}

}  // namespace
