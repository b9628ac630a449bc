// The column-band spool fed through the orienting sink: every orientation and band width
// gives back each pixel of the picture where the orientation puts it.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <utility>

#include "framework/veyra_exception.h"
#include "plugins/import/readers/picture/band_spool.h"
#include "plugins/import/readers/picture/orienting_sink.h"

namespace veyra::import {
namespace {

constexpr std::uint32_t kFileW = 11, kFileH = 7;
constexpr unsigned kBytes = 3;

// The picture pixel a stored pixel (r, c) becomes, per orientation (as the TIFF tag means it).
std::array<std::uint32_t, 2> placed(int o, std::uint32_t r, std::uint32_t c) {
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

std::array<std::uint8_t, kBytes> valueAt(std::uint32_t row, std::uint32_t column) {
  return {std::uint8_t(row), std::uint8_t(column), std::uint8_t(row * 16 + column)};
}

TEST(ColumnBandSpool, EveryOrientationAndBandWidthPutsEachPixelInPlace) {
  for (int o = 1; o <= 8; ++o) {
    const bool turned = OrientingSink::transposes(o);
    const std::uint32_t w = turned ? kFileH : kFileW, h = turned ? kFileW : kFileH;
    for (const auto& [band, memory] : {std::pair{1u, 0u}, {3u, 0u}, {w, 0u}, {1u, w * h * kBytes}}) {
      SCOPED_TRACE(testing::Message() << "orientation " << o << ", band " << band << ", memory " << memory);
      ColumnBandSpool spool(w, h, kBytes, band, memory);
      ASSERT_EQ(spool.inMemory(), memory > 0);
      OrientingSink sink(spool, o, kFileW, kFileH, kBytes);
      std::vector<std::uint8_t> rows;
      for (std::uint32_t r = 0; r < kFileH; ++r) {
        for (std::uint32_t c = 0; c < kFileW; ++c) {
          const auto [pr, pc] = placed(o, r, c);
          const auto v = valueAt(pr, pc);
          rows.insert(rows.end(), v.begin(), v.end());
        }
        if (r % 3 == 2 || r == kFileH - 1) {  // batches of three stored rows
          const std::uint32_t count = std::uint32_t(rows.size() / (kFileW * kBytes));
          sink.rows(r + 1 - count, count, rows);
          rows.clear();
        }
      }
      sink.finish();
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
      for (std::uint32_t column = w; column-- > 0;) {  // design lines: bottom row first
        const auto line = spool.designColumn(column);
        ASSERT_EQ(line.size(), h * kBytes);
        for (std::uint32_t i = 0; i < h; ++i)
          ASSERT_EQ(std::to_array({line[i * kBytes], line[i * kBytes + 1], line[i * kBytes + 2]}),
                    valueAt(h - 1 - i, column))
              << i << ", " << column;
      }
      if (spool.bandColumns() != w) continue;
      std::vector<std::uint8_t> row(w * kBytes);
      spool.readRow(h - 1, row);
      EXPECT_EQ(std::to_array({row[3], row[4], row[5]}), valueAt(h - 1, 1));
      const auto held = spool.row(h - 1);
      EXPECT_TRUE(std::equal(held.begin(), held.end(), row.begin(), row.end()));
      // Rows where the spool holds them, also after a band was read in between.
      for (std::uint32_t r = h; r-- > 0;) {
        if (r == h / 2) spool.readBand(0);
        const auto line = spool.row(r);
        ASSERT_EQ(line.size(), w * kBytes);
        for (std::uint32_t c = 0; c < w; ++c)
          ASSERT_EQ(std::to_array({line[c * kBytes], line[c * kBytes + 1], line[c * kBytes + 2]}), valueAt(r, c))
              << r << ", " << c;
      }
      EXPECT_THROW(spool.row(h), CVeyraException);
    }
  }
}

// Columns are turned in blocks narrower than a band (a few cache lines of each row) and cut
// at the band's end; asked in any order, every design line holds its own column, also when
// helper threads turn parts of each block.
TEST(ColumnBandSpool, DesignLinesComeWholeAcrossBlocksAndBands) {
  constexpr std::uint32_t w = 700, h = 19;  // rows turned eight at a time and one by one
  for (const auto& [bytes, helpers] : {std::pair{1u, 0u}, {4u, 0u}, {1u, 3u}, {4u, 3u}}) {
    // Band 300 (in a file, and in memory) comes turned through the orienting sink.
    for (const auto& [band, memory] : {std::pair{w, 0u}, {300u, 0u}, {7u, 0u}, {1u, w * h * 4}, {300u, w * h * 4}}) {
      SCOPED_TRACE(testing::Message() << bytes << " bytes, band " << band << ", memory " << memory << ", helpers "
                                      << helpers);
      ColumnBandSpool spool(w, h, bytes, band, memory);
      spool.turnOnHelpers(helpers);
      std::vector<std::uint8_t> px(std::size_t(w) * h * bytes);
      for (std::size_t i = 0; i < px.size(); ++i) px[i] = std::uint8_t(i * 7 + i / 251);
      if (band != 300u) {
        spool.rect(0, 0, h, w, px);
      } else {  // stored turned (orientation 5): file row r is picture column r
        OrientingSink sink(spool, 5, h, w, bytes);
        std::vector<std::uint8_t> rows;
        for (std::uint32_t r = 0; r < w; ++r) {
          for (std::uint32_t c = 0; c < h; ++c)
            rows.insert(rows.end(), px.begin() + (std::size_t(c) * w + r) * bytes,
                        px.begin() + (std::size_t(c) * w + r + 1) * bytes);
          if (r % 50 == 49 || r == w - 1) {
            const std::uint32_t count = std::uint32_t(rows.size() / (h * bytes));
            sink.rows(r + 1 - count, count, rows);
            rows.clear();
          }
        }
        sink.finish();
      }
      ASSERT_EQ(spool.written(), spool.totalBytes());
      // A copy of the binding: clang before 16 does not capture structured bindings.
      const auto check = [&, bytes = bytes](std::uint32_t column) {
        const auto line = spool.designColumn(column);
        for (std::uint32_t i = 0; i < h; ++i)
          for (unsigned k = 0; k < bytes; ++k)
            ASSERT_EQ(line[i * bytes + k], px[(std::size_t(h - 1 - i) * w + column) * bytes + k])
                << column << ", " << i;
      };
      // One byte of each pixel (an ink), whole pixels and other bytes asked in between.
      const auto checkSample = [&, bytes = bytes](std::uint32_t column, unsigned k) {
        const auto line = spool.designColumnSample(column, k);
        ASSERT_EQ(line.size(), h);
        for (std::uint32_t i = 0; i < h; ++i)
          ASSERT_EQ(line[i], px[(std::size_t(h - 1 - i) * w + column) * bytes + k]) << column << ", " << i;
      };
      for (std::uint32_t c = 0; c < w; c += 37) check(c);
      // The import's order, where the block after is turned while one is read: every column in
      // turn, whole pixels, then each byte in a pass of its own (the inks of CMYK).
      for (std::uint32_t c = 0; c < w; ++c) check(c);
      for (unsigned k = 0; k < bytes; ++k)
        for (std::uint32_t c = 0; c < w; ++c) checkSample(c, k);
      for (std::uint32_t c = w; c-- > 0;) {
        checkSample(c, c % bytes);
        check(c);
        checkSample(c, bytes - 1);
      }
      EXPECT_THROW(spool.designColumn(w), CVeyraException);
      EXPECT_THROW(spool.designColumnSample(0, bytes), CVeyraException);
    }
  }
}

// Tall enough that each turn is cut into rows of several threads (multiples of eight rows,
// the last share with the picture's odd rows), in a file and in memory, every pixel size.
TEST(ColumnBandSpool, TurnsSharedByRowsAmongHelpersGiveTheSameLines) {
  constexpr std::uint32_t w = 70, h = 1003;
  for (const unsigned bytes : {1u, 2u, 3u, 4u}) {
    for (const std::uint64_t memory : {std::uint64_t(0), std::uint64_t(w) * h * 4}) {
      SCOPED_TRACE(testing::Message() << bytes << " bytes, memory " << memory);
      ColumnBandSpool spool(w, h, bytes, 30, memory);
      spool.turnOnHelpers(3);
      std::vector<std::uint8_t> px(std::size_t(w) * h * bytes);
      for (std::size_t i = 0; i < px.size(); ++i) px[i] = std::uint8_t(i * 13 + i / 509);
      spool.rect(0, 0, h, w, px);
      for (std::uint32_t c = 0; c < w; ++c) {
        const auto line = spool.designColumn(c);
        for (std::uint32_t i = 0; i < h; ++i)
          for (unsigned k = 0; k < bytes; ++k)
            ASSERT_EQ(line[i * bytes + k], px[(std::size_t(h - 1 - i) * w + c) * bytes + k]) << c << ", " << i;
      }
      for (unsigned k = 0; k < bytes; ++k)
        for (std::uint32_t c = 0; c < w; ++c) {
          const auto line = spool.designColumnSample(c, k);
          for (std::uint32_t i = 0; i < h; ++i)
            ASSERT_EQ(line[i], px[(std::size_t(h - 1 - i) * w + c) * bytes + k]) << c << ", " << i << ", " << k;
        }
    }
  }
}

TEST(ColumnBandSpool, RectanglesOutsideThePictureAndShortDecodesAreRefused) {
  ColumnBandSpool spool(4, 4, 1, 2);
  const std::vector<std::uint8_t> px(16, 7);
  EXPECT_THROW(spool.rect(3, 0, 2, 4, px), CVeyraException);  // past the last row
  EXPECT_THROW(spool.rect(0, 0, 4, 4, std::span(px).first(15)), CVeyraException);
  OrientingSink sink(spool, 6, 4, 4, 1);
  sink.rows(0, 1, std::span(px).first(4));
  EXPECT_THROW(sink.finish(), CVeyraException);  // the picture ended inside a band
  EXPECT_THROW(sink.rows(2, 3, px), CVeyraException);
}

}  // namespace
}  // namespace veyra::import
