// Rows of TIFF samples as the picture decoder's pixels: the shuffled RGB row against the
// sample-by-sample form, at every width around the vector steps.
#include <gtest/gtest.h>

#include <vector>

#include "plugins/import/readers/picture/tiff/tiff_samples.h"

namespace veyra::import {
namespace {

TEST(TiffSamples, RgbRowsBecomeOpaqueBgraAtEveryWidth) {
  SampleLayout s;  // 8-bit RGB, three samples a pixel
  for (std::uint32_t width = 1; width <= 40; ++width) {
    std::vector<std::uint8_t> in(3ull * width);
    for (std::size_t k = 0; k < in.size(); ++k) in[k] = static_cast<std::uint8_t>(k * 37 + width);
    // A guard byte behind the row shows a write past its end.
    std::vector<std::uint8_t> out(4ull * width + 1, 0xA5);
    convertRow(s, width, in.data(), out.data());
    for (std::uint32_t i = 0; i < width; ++i) {
      ASSERT_EQ(out[4 * i + 0], in[3 * i + 2]) << width << " " << i;
      ASSERT_EQ(out[4 * i + 1], in[3 * i + 1]) << width << " " << i;
      ASSERT_EQ(out[4 * i + 2], in[3 * i + 0]) << width << " " << i;
      ASSERT_EQ(out[4 * i + 3], 255) << width << " " << i;
    }
    EXPECT_EQ(out.back(), 0xA5) << width;
  }
}

}  // namespace
}  // namespace veyra::import
