// Filling a line from its neighbours: the mean per byte, and "set" for two-level models.
#include <gtest/gtest.h>

#include <vector>

#include "app/views/row_average.h"

namespace veyra::views {
namespace {

TEST(RowAverage, BytesAndWordsTakeTheRoundedDownMeanOrTheMaskValue) {
  // The pairs cover rounding down, (0 + 7) / 2 = 3, and a sum too big for a byte, 255 + 255 = 510,
  // which must still give 255.
  const std::vector<std::uint8_t> a = {0, 1, 255, 0, 10}, b = {0, 2, 255, 7, 0};
  std::vector<std::uint8_t> d(5, 99);
  AverageRowsL08(a.data(), d.data(), b.data(), d.size(), false);
  EXPECT_EQ(d, (std::vector<std::uint8_t>{0, 1, 255, 3, 5}));
  // As a mask, a byte is 255 as soon as either neighbour is non-zero; 0 needs both to be 0.
  AverageRowsL08(a.data(), d.data(), b.data(), d.size(), true);
  EXPECT_EQ(d, (std::vector<std::uint8_t>{0, 255, 255, 255, 255}));

  const std::vector<std::uint16_t> w1 = {0, 4095, 65535, 0}, w2 = {0, 4094, 65535, 1};
  std::vector<std::uint16_t> e(4, 7);
  AverageRowsL12(w1.data(), e.data(), w2.data(), e.size(), false);
  EXPECT_EQ(e, (std::vector<std::uint16_t>{0, 4094, 65535, 0}));
  AverageRowsL12(w1.data(), e.data(), w2.data(), e.size(), true);
  EXPECT_EQ(e, (std::vector<std::uint16_t>{0, 255, 255, 255})) << "the set value of a 16-bit mask is 255";
}

TEST(RowAverage, ColourPixelsAverageTheirThreeBytesAndClearTheFourth) {
  // Bytes average separately: 0x10 and 0x30 give 0x20. In the second pixel 0xFF and 0xFE give
  // 0xFE, with no carry into the next byte.
  const std::uint32_t a[] = {0xFF102030u, 0x00FFFFFFu}, b[] = {0xFF304050u, 0x00FEFEFEu};
  std::uint32_t d[2] = {0xFFFFFFFFu, 0xFFFFFFFFu};
  AverageRowsTRC(a, d, b, 2);
  EXPECT_EQ(d[0], 0x00203040u);
  EXPECT_EQ(d[1], 0x00FEFEFEu);
}

}  // namespace
}  // namespace veyra::views
