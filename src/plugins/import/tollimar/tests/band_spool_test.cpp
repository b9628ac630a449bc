// The column-band spool fed through the orienting sink: every orientation and band width
// gives back each pixel of the picture where the orientation puts it.
#include <gtest/gtest.h>

#include <array>

#include "framework/veyra_exception.h"
#include "plugins/import/tollimar/picture/band_spool.h"
#include "plugins/import/tollimar/picture/orienting_sink.h"

namespace veyra::import {
namespace {

// The sides differ, so a mix-up of rows and columns shows, and neither is a multiple of 3, so
// bands of 3 end in a narrower one: 11 leaves 2 columns and 7 leaves 1.
constexpr std::uint32_t kFileW = 11, kFileH = 7;
constexpr unsigned kBytes = 3;

// The picture pixel a stored pixel (r, c) becomes, per orientation (as the TIFF tag means it).
std::array<std::uint32_t, 2> placed(int o, std::uint32_t r, std::uint32_t c) {
  // Orientations 5 to 8 swap rows and columns. With 6, the first stored pixel (0, 0) lands at (0,
  // 6), the top right corner of a picture 7 wide.
  switch (o) {
    case 2: return {r, kFileW - 1 - c};
    case 3: return {kFileH - 1 - r, kFileW - 1 - c};
    case 4: return {kFileH - 1 - r, c};
    case 5: return {c, r};
    case 6: return {c, kFileH - 1 - r};
    case 7: return {kFileW - 1 - c, kFileH - 1 - r};
    case 8: return {kFileW - 1 - c, r};
    default: return {r, c};
  }
}

// Row and column are stored as they are, so a misplaced pixel tells where it belongs.
std::array<std::uint8_t, kBytes> valueAt(std::uint32_t row, std::uint32_t column) {
  return {std::uint8_t(row), std::uint8_t(column), std::uint8_t(row * 16 + column)};
}

TEST(ColumnBandSpool, EveryOrientationAndBandWidthPutsEachPixelInPlace) {
  for (int o = 1; o <= 8; ++o) {
    const bool turned = OrientingSink::transposes(o);
    const std::uint32_t w = turned ? kFileH : kFileW, h = turned ? kFileW : kFileH;
    // One column per band, bands with a narrow last one, and a single band over the whole width.
    for (const std::uint32_t band : {1u, 3u, w}) {
      SCOPED_TRACE(testing::Message() << "orientation " << o << ", band " << band);
      ColumnBandSpool spool(w, h, kBytes, band);
      OrientingSink sink(spool, o, kFileW, kFileH, kBytes);
      std::vector<std::uint8_t> rows;
      for (std::uint32_t r = 0; r < kFileH; ++r) {
        for (std::uint32_t c = 0; c < kFileW; ++c) {
          const auto [pr, pc] = placed(o, r, c);
          const auto v = valueAt(pr, pc);
          rows.insert(rows.end(), v.begin(), v.end());
        }
        // The 7 stored rows go out as 3, 3 and 1. At r = 5 the count is 3, so the batch starts at
        // row 5 + 1 - 3 = 3.
        if (r % 3 == 2 || r == kFileH - 1) {  // batches of three stored rows
          const std::uint32_t count = std::uint32_t(rows.size() / (kFileW * kBytes));
          sink.rows(r + 1 - count, count, rows);
          rows.clear();
        }
      }
      sink.finish();
      // Equal totals, 11 * 7 * 3 = 231 bytes, together with the pixel checks below show that no
      // pixel was written twice.
      EXPECT_EQ(spool.written(), spool.totalBytes());
      for (std::uint32_t column = 0; column < w; ++column) {
        const std::uint32_t b = spool.bandOf(column);
        const auto held = spool.readBand(b);
        const std::uint32_t stride = spool.columnsOf(b) * kBytes;
        for (std::uint32_t row = 0; row < h; ++row) {
          const std::uint8_t* p = held.data() + row * stride + (column - spool.bandFirst(b)) * kBytes;
          ASSERT_EQ(std::to_array({p[0], p[1], p[2]}), valueAt(row, column)) << row << ", " << column;
        }
      }
      // readRow refuses narrower bands, so it is tried only with the full width.
      if (band != w) continue;
      std::vector<std::uint8_t> row(w * kBytes);
      spool.readRow(h - 1, row);
      // Bytes 3 to 5 are the second pixel of the row, column 1.
      EXPECT_EQ(std::to_array({row[3], row[4], row[5]}), valueAt(h - 1, 1));
    }
  }
}

TEST(ColumnBandSpool, RectanglesOutsideThePictureAndShortDecodesAreRefused) {
  ColumnBandSpool spool(4, 4, 1, 2);
  const std::vector<std::uint8_t> px(16, 7);
  EXPECT_THROW(spool.rect(3, 0, 2, 4, px), CVeyraException);  // past the last row
  // Four rows of four one-byte pixels need 16 bytes, and 15 are given.
  EXPECT_THROW(spool.rect(0, 0, 4, 4, std::span(px).first(15)), CVeyraException);
  OrientingSink sink(spool, 6, 4, 4, 1);
  // One of the four stored rows is delivered; orientation 6 turns it into a single column, half of
  // a band two columns wide.
  sink.rows(0, 1, std::span(px).first(4));
  EXPECT_THROW(sink.finish(), CVeyraException);  // the picture ended inside a band
  // Rows 2 to 4 of a picture whose last stored row is 3.
  EXPECT_THROW(sink.rows(2, 3, px), CVeyraException);
}

}  // namespace
}  // namespace veyra::import
