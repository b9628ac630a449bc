// Bitmaps netpbm does not write, put together byte by byte: deltas and an early end of
// run-length encoded rows, bit fields, alpha, resolution, and damaged or oversized headers.
#include <gtest/gtest.h>

#include <QDir>
#include <chrono>
#include <map>
#include <string_view>

#include "bmp_bytes.h"
#include "decoded_picture.h"
#include "framework/veyra_exception.h"
#include "plugins/import/readers/error_numbers.h"
#include "testsupport/temp_env.h"

namespace veyra::import::test {
namespace {

class BmpBytes : public ::testing::Test {
 protected:
  void SetUp() override { path_ = veyra::test::freshDir(QStringLiteral("bmp bytes")) + QStringLiteral("/in.bmp"); }
  DecodedPicture decode(const BmpSpec& s) {
    EXPECT_TRUE(writeFile(path_, bmpBytes(s)));
    return decodeWhole(path_);
  }
  int errorOf(const BmpSpec& s) {
    EXPECT_TRUE(writeFile(path_, bmpBytes(s)));
    try {
      decodeWhole(path_);
    } catch (const CVeyraException& e) {
      return e.errNumber();
    }
    return 0;
  }
  std::uint32_t pixel(const DecodedPicture& p, std::uint32_t x, std::uint32_t y) {
    const std::uint8_t* b = p.at(x, y);
    return b[0] | b[1] << 8 | b[2] << 16 | std::uint32_t(b[3]) << 24;
  }
  QString path_;
};

constexpr std::uint32_t kBlack = 0xFF000000, kRed = 0xFFFF0000, kGreen = 0xFF00FF00, kBlue = 0xFF0000FF;

// Row 0 of the file is the picture's bottom row. The delta moves one right and one up; the
// end of bitmap leaves the rest of that row: both are palette entry 0. The run of six in a
// row of four ends at the row.
TEST_F(BmpBytes, DeltasAndAnEarlyEndLeaveTheFirstPaletteColour) {
  BmpSpec s;
  s.compression = 1;
  s.palette = {0x000000, 0xFF0000, 0x00FF00};
  s.pixels = QByteArray::fromHex(
      "0601"
      "0000"
      "00020101"
      "0102"
      "0001");
  const DecodedPicture p = decode(s);
  for (std::uint32_t x = 0; x < 4; ++x) {
    EXPECT_EQ(pixel(p, x, 2), kRed) << x;
    EXPECT_EQ(pixel(p, x, 1), kBlack) << x;
    EXPECT_EQ(pixel(p, x, 0), x == 1 ? kGreen : kBlack) << x;
  }
}

// A one-bit palette of one colour is no pair of ink and paper: the picture is that colour.
TEST_F(BmpBytes, AOneBitPaletteOfOneColourIsThatColour) {
  BmpSpec s;
  s.bits = 1;
  s.palette = {0xFF0000};
  s.pixels = QByteArray(12, '\0');
  const DecodedPicture p = decode(s);
  EXPECT_EQ(p.header.colour, PictureColour::Defined);
  for (std::uint32_t y = 0; y < 3; ++y)
    for (std::uint32_t x = 0; x < 4; ++x) EXPECT_EQ(pixel(p, x, y), kRed) << x << ", " << y;
}

// An index past the palette names no colour: the file is refused with the index and the
// palette's size, at every depth and in run-length rows too; so is a header whose palette count
// the depth or the bytes before the pixels cannot hold.
TEST_F(BmpBytes, BrokenPalettesAreRefusedWithTheirCounts) {
  const auto spec = [](unsigned bits, std::vector<std::uint32_t> palette, const char* pixels, auto change) {
    BmpSpec s;
    s.width = 4, s.height = 1, s.bits = bits;
    s.palette = std::move(palette);
    s.pixels = QByteArray::fromHex(pixels);
    change(s);
    return s;
  };
  const auto none = [](BmpSpec&) {};
  struct {
    const char* name;
    BmpSpec spec;
    const char* words;
  } const cases[] = {
      {"8 bits, index 200 of 2", spec(8, {0, 0xFFFFFF}, "01c8ff00", none),
       "index 200, but the palette holds 2 colours"},
      {"4 bits, index 5 of 4", spec(4, {0, 1, 2, 3}, "01500000", none), "index 5, but the palette holds 4 colours"},
      {"1 bit, index 1 of 1", spec(1, {0xFFFFFF}, "a0000000", none), "index 1, but the palette holds 1 colours"},
      {"RLE8, index 3 of 2", spec(8, {0, 0xFFFFFF}, "020300000001", [](BmpSpec& s) { s.compression = 1; }),
       "index 3, but the palette holds 2 colours"},
      {"RLE4 literal, index 9 of 4",
       spec(4, {0, 1, 2, 3},
            "000412900000"
            "0001",
            [](BmpSpec& s) { s.compression = 2; }),
       "index 9, but the palette holds 4 colours"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(writeFile(path_, bmpBytes(c.spec)));
    try {
      decodeWhole(path_);
      ADD_FAILURE() << "decoded";
    } catch (const CVeyraException& e) {
      EXPECT_EQ(e.errNumber(), err::PictureDecoder);
      EXPECT_TRUE(e.text().contains(QLatin1String(c.words))) << e.text().toStdString();
    }
  }
  // The header's count against the depth and against the bytes before the pixels.
  struct {
    const char* name;
    std::uint32_t used;
    const char* words;
  } const counts[] = {
      {"2,147,483,647 of 8 bits", 2147483647u, "declares 2147483647 palette colours, more than the 256 of 8 bits"},
      {"17 of 4 bits stored as 2", 17, "declares 17 palette colours, more than the 16 of 4 bits"},
      {"3 with 2 before the pixels", 3, "declares 3 palette colours, but its pixels begin after 2"},
  };
  for (const auto& c : counts) {
    SCOPED_TRACE(c.name);
    QByteArray b = bmpBytes(spec(std::string_view(c.name).find("4 bits") != std::string_view::npos ? 4 : 8,
                                 {0, 0xFFFFFF}, "00010000", none));
    for (int i = 0; i < 4; ++i) b[46 + i] = char(c.used >> (8 * i) & 0xFF);  // biClrUsed
    ASSERT_TRUE(writeFile(path_, b));
    try {
      decodeWhole(path_);
      ADD_FAILURE() << "decoded";
    } catch (const CVeyraException& e) {
      EXPECT_EQ(e.errNumber(), err::PictureDecoder);
      EXPECT_TRUE(e.text().contains(QLatin1String(c.words))) << e.text().toStdString();
    }
  }
  // A count of 0 takes what lies before the pixels, and every index within it is sound.
  QByteArray implicit = bmpBytes(spec(8, {0, 0xFF0000}, "00010100", none));
  implicit[46] = 0;
  ASSERT_TRUE(writeFile(path_, implicit));
  EXPECT_EQ(pixel(decodeWhole(path_), 1, 0), kRed);
}

TEST_F(BmpBytes, RunsAndLiteralsOfFourBitsAreSplitIntoTheirNibbles) {
  BmpSpec s;
  s.bits = 4;
  s.compression = 2;
  s.width = 5, s.height = 1;
  s.palette = {0x000000, 0xFF0000, 0x00FF00, 0x0000FF};
  s.pixels = QByteArray::fromHex(
      "0212"
      "0003"
      "3210"
      "0000"
      "0001");  // red green, then blue green red
  const DecodedPicture p = decode(s);
  const std::uint32_t want[] = {kRed, kGreen, kBlue, kGreen, kRed};
  for (std::uint32_t x = 0; x < 5; ++x) EXPECT_EQ(pixel(p, x, 0), want[x]) << x;
}

TEST_F(BmpBytes, BitFieldsGiveTheirColoursAndAnAlphaMaskItsOpacity) {
  BmpSpec s;
  s.width = 2, s.height = 1, s.bits = 16, s.compression = 3;
  s.masks = {0xF800, 0x07E0, 0x001F};  // 5-6-5
  s.pixels = QByteArray::fromHex(
      "00f8"
      "1f00");
  DecodedPicture p = decode(s);
  EXPECT_FALSE(p.header.hasAlpha);
  EXPECT_EQ(p.header.colour, PictureColour::High);
  EXPECT_EQ(pixel(p, 0, 0), kRed);
  EXPECT_EQ(pixel(p, 1, 0), kBlue);

  s.bits = 32, s.headerSize = 124;
  s.masks = {0x0000FF00, 0x00FF0000, 0xFF000000, 0x000000FF};
  s.pixels = QByteArray::fromHex(
      "80ff0000"
      "ff0000ff");  // red at half opacity, blue opaque
  p = decode(s);
  EXPECT_TRUE(p.header.hasAlpha);
  EXPECT_EQ(pixel(p, 0, 0), 0x80FF0000u);
  EXPECT_EQ(pixel(p, 1, 0), kBlue);

  s.compression = 0, s.masks.clear(), s.headerSize = 40;  // the fourth byte is no opacity
  s.pixels = QByteArray::fromHex(
      "0000ff00"
      "ff000000");
  p = decode(s);
  EXPECT_FALSE(p.header.hasAlpha);
  EXPECT_EQ(pixel(p, 0, 0), kRed);
  EXPECT_EQ(pixel(p, 1, 0), kBlue);
}

TEST_F(BmpBytes, PelsPerMetreBecomePixelsPerMillimetre) {
  BmpSpec s;
  s.bits = 24, s.width = 1, s.height = 1, s.pixels = QByteArray(4, '\0');
  struct {
    std::int32_t x, y;
    double resX, resY;
  } const cases[] = {
      {3937, 3937, 3.937, 3.937}, {11811, 5906, 11.811, 5.906}, {0, 2835, 2.835, 2.835}, {0, 0, 0, 0}, {-5, 0, 0, 0}};
  for (const auto& c : cases) {
    s.pelsX = c.x, s.pelsY = c.y;
    const DecodedPicture p = decode(s);
    EXPECT_DOUBLE_EQ(p.header.resX, c.resX) << c.x;
    EXPECT_DOUBLE_EQ(p.header.resY, c.resY) << c.y;
  }
}

TEST_F(BmpBytes, DamagedAndOversizedHeadersAreRefusedBeforeAnyPixel) {
  const auto spec = [](auto change) {
    BmpSpec s;
    s.palette = {0, 0xFFFFFF};
    s.pixels = QByteArray(12, '\0');
    change(s);
    return s;
  };
  struct {
    const char* name;
    BmpSpec spec;
    int error;
  } const cases[] = {
      {"wider than a design", spec([](BmpSpec& s) { s.width = 1000001; }), err::PictureTooLarge},
      {"taller than a design, top-down", spec([](BmpSpec& s) { s.height = -1000001; }), err::PictureTooLarge},
      {"no rows", spec([](BmpSpec& s) { s.height = 0; }), err::PictureTooLarge},
      {"negative width", spec([](BmpSpec& s) { s.width = -4; }), err::PictureDecoder},
      {"2 bits", spec([](BmpSpec& s) { s.bits = 2; }), err::PictureLayout},
      {"JPEG inside", spec([](BmpSpec& s) { s.compression = 4; }), err::PictureLayout},
      {"RLE8 of 4 bits", spec([](BmpSpec& s) { s.bits = 4, s.compression = 1; }), err::PictureLayout},
      {"header size 7", spec([](BmpSpec& s) { s.headerSize = 7; }), err::PictureDecoder},
      {"rows cut", spec([](BmpSpec& s) { s.pixels.chop(5); }), err::PictureDecoder},
      {"delta above the picture",
       spec([](BmpSpec& s) { s.compression = 1, s.pixels = QByteArray::fromHex("00020004"); }), err::PictureDecoder},
      {"delta beyond the row", spec([](BmpSpec& s) { s.compression = 1, s.pixels = QByteArray::fromHex("00020500"); }),
       err::PictureDecoder},
      {"run-length rows cut", spec([](BmpSpec& s) { s.compression = 1, s.pixels = QByteArray::fromHex("0401"); }),
       err::PictureDecoder},
  };
  for (const auto& c : cases) EXPECT_EQ(errorOf(c.spec), c.error) << c.name;
}

// Run-length data may end or skip at once: a large picture whose data draws less than a
// hundredth of it is refused when it is opened, naming both sizes, and within a second;
// one whose runs draw it, or a hundredth of it beside deltas, opens. Only the headers are
// read, so no test holds such a picture.
TEST_F(BmpBytes, LargePicturesTheirRunsLeaveEmptyAreRefusedWhenOpened) {
  const auto rows = [](std::uint32_t drawn, std::uint32_t height, bool delta) {
    QByteArray row;
    for (std::uint32_t x = 0; x < drawn; x += 255) row.append(char(std::min(255u, drawn - x))).append('\1');
    QByteArray out;
    for (std::uint32_t y = 0; y < height; ++y) {
      out += row + QByteArray::fromHex("0000");
      if (delta && y + 1 < height) out += QByteArray::fromHex("00020001"), ++y;  // the next row skipped
    }
    return out + QByteArray::fromHex("0001");
  };
  struct {
    const char* name;
    std::int32_t width, height;
    QByteArray pixels;
    const char* refusal;  // null: opens
  } const cases[] = {
      {"only an end of bitmap", 60000, 60000, QByteArray::fromHex("0001"),
       "declares 60000 x 60000 pixels, but its run-length data gives 0 of them and ends after 0 rows"},
      {"deltas over all of it", 12000, 9000, rows(0, 9000, true), "gives 0 of them"},
      {"a corner drawn", 12000, 9000, rows(100, 9000, false), "gives 900000 of them and ends after 9000 rows"},
      // The last row's runs ended by the end of bitmap alone, not by an end of row first.
      {"a corner drawn to the end of bitmap", 12000, 9000,
       rows(100, 9000, false).replace(QByteArray::fromHex("00000001"), QByteArray::fromHex("0001")),
       "gives 900000 of them and ends after 9000 rows"},
      {"every pixel drawn", 12000, 9000, rows(12000, 9000, false), nullptr},
      {"a fiftieth drawn beside deltas", 12000, 9000, rows(480, 9000, true), nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    BmpSpec s;
    s.width = c.width, s.height = c.height, s.compression = 1;
    s.palette = {0xFFFFFF, 0xFF0000};
    s.pixels = c.pixels;
    ASSERT_TRUE(writeFile(path_, bmpBytes(s)));
    const auto start = std::chrono::steady_clock::now();
    try {
      const std::unique_ptr<PictureDecoder> d = openPicture(path_);
      EXPECT_EQ(c.refusal, nullptr) << "opened";
      EXPECT_EQ(d->header().width, std::uint32_t(c.width));
    } catch (const CVeyraException& e) {
      EXPECT_EQ(e.errNumber(), err::PictureDecoder);
      EXPECT_NE(c.refusal, nullptr) << e.text().toStdString();
      if (c.refusal) {
        EXPECT_TRUE(e.text().contains(QLatin1String(c.refusal))) << e.text().toStdString();
      }
    }
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
  }
}

}  // namespace
}  // namespace veyra::import::test

namespace veyra::import::test {
namespace {

// The fuzz seeds of our own decoders decode whole, so that their mutations reach the rows;
// the damaged ones among them are refused with their cause.
TEST(OwnDecoderSeeds, EverySeedDecodesButTheDamagedOnes) {
  const std::map<QString, QString> damaged{
      {"short_palette.bmp", "index 1, but the palette holds 1 colours"},
      {"index_past_palette.bmp", "index 200, but the palette holds 2 colours"},
      {"huge_palette_count.bmp", "declares 2147483647 palette colours, more than the 256 of 8 bits"},
  };
  const QDir corpus(QStringLiteral(PICTURE_CORPUS_DIR));
  const QStringList seeds = corpus.entryList({"*.bmp", "*.tga", "*.pcx", "*.pict", "*.pgm", "*.wmf"}, QDir::Files);
  EXPECT_GE(seeds.size(), 15);
  for (const QString& name : seeds) {
    SCOPED_TRACE(name.toStdString());
    const auto refusal = damaged.find(name);
    try {
      const DecodedPicture p = decodeWhole(corpus.filePath(name));
      EXPECT_EQ(p.covered, p.pixels.size());
      EXPECT_EQ(refusal, damaged.end()) << "decoded";
    } catch (const CVeyraException& e) {
      ASSERT_NE(refusal, damaged.end()) << e.text().toStdString();
      EXPECT_TRUE(e.text().contains(refusal->second)) << e.text().toStdString();
    }
  }
}

}  // namespace
}  // namespace veyra::import::test
