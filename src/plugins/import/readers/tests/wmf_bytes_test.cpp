// The metafile player on metafiles put together record by record: the size comes from the
// placeable header at the resolution, shapes land where their window puts them, records it
// does not play are left out, and damaged or sizeless files are refused.
#include <gtest/gtest.h>

#include "metafile_test.h"
#include "plugins/import/readers/error_numbers.h"
#include "wmf_bytes.h"

namespace veyra::import::test {
namespace {

using WmfBytesTest = MetafileTest;

TEST_F(WmfBytesTest, ShapesAreDrawnAtTheResolutionInTheirPlaces) {
  const DecodedPicture p = decode(sampleWmf(), 2.0);
  ASSERT_EQ(p.header.width, 102u);  // 50.8 mm at 2 per mm
  ASSERT_EQ(p.header.height, 51u);
  EXPECT_EQ(p.header.colour, PictureColour::RGB);
  EXPECT_EQ(p.covered, p.pixels.size());
  EXPECT_EQ(argbAt(p, 25, 12), 0xFFFF0000u);
  EXPECT_EQ(argbAt(p, 49, 24), 0xFFFF0000u);
  EXPECT_EQ(argbAt(p, 53, 12), 0xFFFFFFFFu);
  EXPECT_EQ(argbAt(p, 25, 40), 0xFFFFFFFFu);
  EXPECT_EQ(argbAt(p, 86, 40), 0xFF0000FFu);
  EXPECT_EQ(argbAt(p, 70, 40), 0xFFFFFFFFu);
}

// Bands of rows are painted one after the other: a picture taller than a band is the same in
// every band. The rows are checked as they come, not kept.
TEST_F(WmfBytesTest, ATallPictureIsPaintedBandByBandWithoutSeams) {
  const QByteArray tall = WmfBytes(10, 1000, 1)
                              .record(0x02FC, {0, 0x00FF, 0, 0})
                              .record(0x012D, {0})
                              .record(0x02FA, {5, 0, 0, 0, 0})
                              .record(0x012D, {1})
                              .record(0x041B, {1000, 5, 0, 0})
                              .bytes();  // no end record: the file's end ends it
  ASSERT_TRUE(writeFile(path_, tall));
  MetafileDecoder d(path_, 2.0);  // 508 x 50800 pixels: two bands of 64 MB
  ASSERT_EQ(d.header().height, 50800u);
  struct Checker : PixelSink {
    std::uint64_t rows = 0, wrong = 0;
    void rect(std::uint32_t, std::uint32_t, std::uint32_t n, std::uint32_t columns,
              std::span<const std::uint8_t> px) override {
      for (std::uint32_t r = 0; r < n; ++r) {
        const std::uint8_t* row = px.data() + std::size_t(r) * columns * 4;
        wrong += row[100 * 4 + 2] != 255 || row[100 * 4] != 0 || row[400 * 4] != 255;
      }
      rows += n;
    }
    std::uint32_t columnsPerRect() const override { return 508; }
  } checker;
  d.decode(checker);
  EXPECT_EQ(checker.rows, 50800u);
  EXPECT_EQ(checker.wrong, 0u);
}

// A window of one unit puts a polygon's edges millions of pixels beside the picture, which
// the painter would walk on every row: the polygon is left out as damage, what follows is
// drawn.
TEST_F(WmfBytesTest, AShapeFarBeyondThePictureIsLeftOutAsDamage) {
  WmfBytes w(200, 100, 100);
  w.record(0x02FC, {0, 0x00FF, 0, 0}).record(0x012D, {0});  // solid red brush
  w.record(0x02FA, {5, 0, 0, 0, 0}).record(0x012D, {1});    // no pen
  w.record(0x020C, {1, 1});
  w.record(0x0324, {6, -30000, 0, 30000, 1, -30000, 2, 30000, 3, -30000, 4, 30000, 5});
  w.record(0x020C, {100, 200}).record(0x041B, {50, 100, 0, 0});
  bool damaged = false;
  const DecodedPicture p = decode(w.bytes(), 2.0, &damaged);
  EXPECT_TRUE(damaged);
  EXPECT_EQ(argbAt(p, 25, 12), 0xFFFF0000u);
  EXPECT_FALSE([&] {
    bool sampleDamaged = true;
    decode(sampleWmf(), 2.0, &sampleDamaged);
    return sampleDamaged;
  }());
}

TEST_F(WmfBytesTest, DamagedSizelessAndOversizedMetafilesAreRefused) {
  QByteArray cut = sampleWmf();
  cut.chop(12);
  QByteArray plain = sampleWmf().mid(22);  // without the placeable header
  QByteArray shortRecord = WmfBytes(200, 100, 100).bytes() + QByteArray::fromHex("0200000000000000");
  struct {
    const char* name;
    QByteArray bytes;
    int error;
  } const cases[] = {
      {"cut inside a record", cut, err::PictureDecoder},
      {"a record shorter than its header", shortRecord, err::PictureDecoder},
      {"no placeable header", plain, err::PictureLayout},
      {"larger than a design", WmfBytes(32767, 100, 1).bytes(), err::PictureTooLarge},
      {"an empty box", WmfBytes(0, 100, 100).bytes(), err::PictureDecoder},
  };
  for (const auto& c : cases) EXPECT_EQ(errorOf(c.bytes, 2.0), c.error) << c.name;
}

}  // namespace
}  // namespace veyra::import::test
