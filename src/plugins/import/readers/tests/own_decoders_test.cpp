// Our own decoders (BMP, TGA, PCX, PGM) on files netpbm writes from known pictures: every
// pixel equals the picture the file was made from, and the file cut short is an error.
#include <gtest/gtest.h>

#include <QByteArrayList>
#include <algorithm>

#include "bmp_bytes.h"
#include "decoded_picture.h"
#include "framework/veyra_exception.h"
#include "picture_fixtures.h"
#include "testsupport/temp_env.h"

namespace veyra::import::test {
namespace {

// A row of 24-bit pixels is 135 bytes, which BMP fills up to 136; a row of single bits takes 6
// bytes, filled up to 8.
constexpr int kWidth = 45, kHeight = 29;  // odd: every row of every format is padded

// One row drives two tests: make is run as a shell command in the shared folder, file is what it
// leaves there, and reference is the source picture whose pixels the decoder must give back. A
// reference ending in .pbm is compared as bits.
struct Case {
  const char* name;
  const char* make;  // writes in.<suffix> from the sources
  const char* file;
  const char* reference;
  PixelLayout layout;
  PictureColour colour;
};

// clang-format off
const Case kCases[] = {
    {"bmp 24", "ppmtobmp -bpp=24 rgb.ppm > in.bmp", "in.bmp", "rgb.ppm", PixelLayout::BGRA, PictureColour::RGB},
    {"bmp 24 os2", "ppmtobmp -os2 -bpp=24 rgb.ppm > in.bmp", "in.bmp", "rgb.ppm", PixelLayout::BGRA, PictureColour::RGB},
    {"bmp 8", "ppmtobmp -bpp=8 few.ppm > in.bmp", "in.bmp", "few.ppm", PixelLayout::BGRA, PictureColour::Defined},
    {"bmp 4", "ppmtobmp -bpp=4 few.ppm > in.bmp", "in.bmp", "few.ppm", PixelLayout::BGRA, PictureColour::Defined},
    {"bmp 4 os2", "ppmtobmp -os2 -bpp=4 few.ppm > in.bmp", "in.bmp", "few.ppm", PixelLayout::BGRA, PictureColour::Defined},
    {"bmp 1", "ppmtobmp src.pbm > in.bmp", "in.bmp", "src.pbm", PixelLayout::Ink, PictureColour::BiLevel},
    {"bmp 1 os2", "ppmtobmp -os2 src.pbm > in.bmp", "in.bmp", "src.pbm", PixelLayout::Ink, PictureColour::BiLevel},
    {"tga raw", "pamtotga -rgb -norle rgb.ppm > in.tga", "in.tga", "rgb.ppm", PixelLayout::BGRA, PictureColour::RGB},
    {"tga rle", "pamtotga -rgb rgb.ppm > in.tga", "in.tga", "rgb.ppm", PixelLayout::BGRA, PictureColour::RGB},
    {"tga alpha", "pamtotga rgba.pam > in.tga", "in.tga", "rgba.pam", PixelLayout::BGRA, PictureColour::RGB},
    {"tga colour map", "pamtotga -cmap -norle few.ppm > in.tga 2>/dev/null", "in.tga", "few.ppm", PixelLayout::BGRA, PictureColour::Defined},
    {"tga colour map rle", "pamtotga -cmap few.ppm > in.tga 2>/dev/null", "in.tga", "few.ppm", PixelLayout::BGRA, PictureColour::Defined},
    {"tga grey", "pamtotga -norle src.pgm > in.tga", "in.tga", "src.pgm", PixelLayout::BGRA, PictureColour::Defined},
    {"tga grey rle", "pamtotga src.pgm > in.tga", "in.tga", "src.pgm", PixelLayout::BGRA, PictureColour::Defined},
    {"pcx 24", "ppmtopcx -24bit rgb.ppm > in.pcx 2>/dev/null", "in.pcx", "rgb.ppm", PixelLayout::BGRA, PictureColour::RGB},
    {"pcx planes of 1 bit", "ppmtopcx few.ppm > in.pcx 2>/dev/null", "in.pcx", "few.ppm", PixelLayout::BGRA, PictureColour::RGB},
    {"pcx packed 4", "ppmtopcx -packed few.ppm > in.pcx 2>/dev/null", "in.pcx", "few.ppm", PixelLayout::BGRA, PictureColour::RGB},
    {"pcx 8 vga palette", "ppmtopcx -8bit few.ppm > in.pcx 2>/dev/null", "in.pcx", "few.ppm", PixelLayout::BGRA, PictureColour::RGB},
    {"pcx 1", "ppmtopcx src.pbm > in.pcx 2>/dev/null", "in.pcx", "src.pbm", PixelLayout::Ink, PictureColour::BiLevel},
    {"pict", "ppmtopict few.ppm > in.pict 2>/dev/null", "in.pict", "few.ppm", PixelLayout::BGRA, PictureColour::RGB},
    {"pgm", "cp src.pgm in.pgm", "in.pgm", "src.pgm", PixelLayout::Ink, PictureColour::Grey},
    {"pgm plain", "pnmtoplainpnm src.pgm > in.pgm", "in.pgm", "src.pgm", PixelLayout::Ink, PictureColour::Grey},
    {"pgm 16", "cp src16.pgm in.pgm", "in.pgm", "src.pgm", PixelLayout::Ink, PictureColour::Grey},
};
// clang-format on

class OwnDecoders : public ::testing::Test {
 protected:
  // The source pictures are made once for all tests of the class. If a netpbm tool is missing,
  // made_ stays false and SetUp skips each test; if making the pictures goes wrong, that is
  // recorded as a failure as well.
  static void SetUpTestSuite() {
    if (!missingTools({"ppmtobmp", "pamtotga", "ppmtopcx", "ppmtopict", "pnmquant", "rgb3toppm", "pgmramp", "pamstack"})
             .isEmpty())
      return;
    dir_ = veyra::test::freshDir(QStringLiteral("own decoders"));
    QString out;
    made_ = makeOwnSources(dir_, kWidth, kHeight, &out);
    if (!made_) ADD_FAILURE() << out.toStdString();
  }
  void SetUp() override {
    if (!made_) GTEST_SKIP() << "netpbm is missing";
  }
  // Static because the suite's setup runs before a fixture object exists. The tests share this
  // folder and overwrite each other's in.* files, so each makes its input anew before reading it.
  static inline QString dir_;
  static inline bool made_ = false;
};

// The expected layout bytes of reference pixel x, y.
std::vector<std::uint8_t> expected(const Pnm& ref, bool bits, PixelLayout layout, int x, int y) {
  // Ink counts the other way round from light: a set PBM bit is 255, and a grey of 0, black, is
  // 255 as well.
  if (layout == PixelLayout::Ink) {
    const int v = ref.at(x, y);
    return {std::uint8_t(bits ? (v ? 255 : 0) : 255 - ref.byte(x, y))};
  }
  // For colour the channels are picked as 2, 1, 0, which gives blue, green, red. For grey c is 0,
  // so all three picks fall on the single channel. A picture without alpha is expected to be
  // opaque.
  const int c = ref.depth >= 3 ? 1 : 0;
  return {ref.byte(x, y, 2 * c), ref.byte(x, y, c), ref.byte(x, y, 0),
          ref.depth == 4 ? ref.byte(x, y, 3) : std::uint8_t(255)};
}

TEST_F(OwnDecoders, EveryPixelEqualsThePictureTheFileWasMadeFrom) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    QString out;
    ASSERT_TRUE(runIn(dir_, QString::fromLatin1(c.make), &out)) << out.toStdString();
    const Pnm ref = readPnm(dir_ + QLatin1Char('/') + QLatin1String(c.reference));
    ASSERT_TRUE(ref.valid());
    const bool bits = QLatin1String(c.reference).endsWith(QLatin1String(".pbm"));
    DecodedPicture p;
    // Caught here so that the failure shows the decoder's own text and not just that something was
    // thrown.
    try {
      p = decodeWhole(dir_ + QLatin1Char('/') + QLatin1String(c.file));
    } catch (const CVeyraException& e) {
      FAIL() << e.text().toStdString();
    }
    // The sizes must be right before the loop, which would otherwise ask for pixels outside the
    // decoded picture.
    ASSERT_EQ(p.header.width, std::uint32_t(kWidth));
    ASSERT_EQ(p.header.height, std::uint32_t(kHeight));
    EXPECT_EQ(p.header.layout, c.layout);
    EXPECT_EQ(p.header.colour, c.colour);
    EXPECT_EQ(p.header.hasAlpha, ref.depth == 4);
    EXPECT_EQ(p.covered, p.pixels.size());
    int wrong = 0;
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) {
        const std::vector<std::uint8_t> want = expected(ref, bits, c.layout, x, y);
        // The first three wrong pixels are listed and the rest merely counted, so a wholly wrong
        // picture does not flood the log.
        if (std::memcmp(p.at(x, y), want.data(), want.size()) != 0 && ++wrong < 4)
          ADD_FAILURE() << "pixel " << x << ", " << y;
      }
    EXPECT_EQ(wrong, 0);
  }
}

// The top byte is made unsigned before the shift; as a plain int, a value of 0x80 or more would
// end up in the sign bit.
std::uint32_t le32At(const QByteArray& b, int at) {
  const auto* p = reinterpret_cast<const std::uint8_t*>(b.constData() + at);
  return p[0] | p[1] << 8 | p[2] << 16 | std::uint32_t(p[3]) << 24;
}
void set32(QByteArray& b, int at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = char(v >> (8 * i) & 0xFF);
}

// The stored rows of a Windows bitmap netpbm wrote (bottom row first), padding included.
std::vector<QByteArray> storedRows(const QByteArray& bmp) {
  // These are the places of the pixel offset, width and height in a bitmap with the Windows
  // header. The OS/2 header keeps its sizes elsewhere, so such files must not be passed in.
  const std::uint32_t offset = le32At(bmp, 10), w = le32At(bmp, 18), h = le32At(bmp, 22);
  // Rows are rounded up to whole groups of 32 bits. With 45 pixels of 24 bits, (1080 + 31) / 32 is
  // 34, times 4 is 136 bytes.
  const std::uint32_t bits = std::uint8_t(bmp[28]), stride = (w * bits + 31) / 32 * 4;
  std::vector<QByteArray> rows;
  for (std::uint32_t y = 0; y < h; ++y) rows.push_back(bmp.mid(offset + y * stride, stride));
  return rows;
}

// The same bitmap with other pixels: compression, pixel bytes and the sizes of both.
QByteArray withPixels(QByteArray bmp, std::uint32_t compression, const QByteArray& pixels) {
  // Header and palette stay, so the pixel offset stored in the header still holds. The cut comes
  // first because the file size written below is this shortened length plus the new pixels.
  bmp.truncate(int(le32At(bmp, 10)));
  set32(bmp, 30, compression);
  set32(bmp, 34, std::uint32_t(pixels.size()));
  set32(bmp, 2, std::uint32_t(bmp.size() + pixels.size()));
  return bmp + pixels;
}

QByteArray madeBy(const QString& dir, const char* make, const char* file) {
  QString out;
  if (!runIn(dir, QString::fromLatin1(make), &out)) ADD_FAILURE() << out.toStdString();
  return readFile(dir + QLatin1Char('/') + QLatin1String(file));
}

// Compares in the layout the decoder itself reports, which is not checked here. Returns void so
// that the ASSERT and FAIL macros can leave it; bits tells that the reference is a PBM.
void expectPicture(const QString& path, const Pnm& ref, bool bits) {
  DecodedPicture p;
  try {
    p = decodeWhole(path);
  } catch (const CVeyraException& e) {
    FAIL() << e.text().toStdString();
  }
  ASSERT_EQ(p.header.width, std::uint32_t(ref.width));
  ASSERT_EQ(p.header.height, std::uint32_t(ref.height));
  int wrong = 0;
  for (int y = 0; y < ref.height; ++y)
    for (int x = 0; x < ref.width; ++x) {
      const std::vector<std::uint8_t> want = expected(ref, bits, p.header.layout, x, y);
      if (std::memcmp(p.at(x, y), want.data(), want.size()) != 0 && ++wrong < 4)
        ADD_FAILURE() << "pixel " << x << ", " << y;
    }
  EXPECT_EQ(wrong, 0);
}

TEST_F(OwnDecoders, TopDownAndRunLengthEncodedBitmapsGiveTheSamePicture) {
  const Pnm few = readPnm(dir_ + QStringLiteral("/few.ppm")), rgb = readPnm(dir_ + QStringLiteral("/rgb.ppm"));
  const Pnm pbm = readPnm(dir_ + QStringLiteral("/src.pbm"));
  const QString path = dir_ + QStringLiteral("/made.bmp");
  for (const char* make : {"ppmtobmp -bpp=24 rgb.ppm > in.bmp", "ppmtobmp src.pbm > in.bmp"}) {
    SCOPED_TRACE(make);
    QByteArray bmp = madeBy(dir_, make, "in.bmp");
    std::vector<QByteArray> rows = storedRows(bmp);
    std::reverse(rows.begin(), rows.end());
    // A negative height means that the top row is stored first, so it has to go together with the
    // reversed rows; either change alone would turn the picture upside down.
    set32(bmp, 22, std::uint32_t(-kHeight));
    ASSERT_TRUE(writeFile(
        path, withPixels(bmp, 0, rows.size() ? QByteArrayList(rows.begin(), rows.end()).join() : QByteArray())));
    expectPicture(path, QByteArray(make).contains("pbm") ? pbm : rgb, QByteArray(make).contains("pbm"));
  }
  for (const unsigned bits : {8u, 4u}) {
    SCOPED_TRACE(bits);
    const QByteArray bmp =
        madeBy(dir_, bits == 8 ? "ppmtobmp -bpp=8 few.ppm > in.bmp" : "ppmtobmp -bpp=4 few.ppm > in.bmp", "in.bmp");
    std::vector<std::vector<std::uint8_t>> indices;
    for (const QByteArray& row : storedRows(bmp)) {
      std::vector<std::uint8_t> r;
      // Two 4-bit pixels share a byte with the left one in the high half: 0xA3 is 10 for an even x
      // and 3 for the odd x after it.
      for (int x = 0; x < kWidth; ++x)
        r.push_back(bits == 8 ? std::uint8_t(row[x]) : std::uint8_t(std::uint8_t(row[x / 2]) >> (x % 2 ? 0 : 4) & 15));
      indices.push_back(r);
    }
    // Compression 1 is the run-length form for 8 bits, 2 the one for 4 bits. The rows stay bottom
    // first, as netpbm stored them, and the height stays positive.
    ASSERT_TRUE(writeFile(path, withPixels(bmp, bits == 8 ? 1 : 2, rleRows(indices, bits == 4))));
    expectPicture(path, few, false);
  }
}

TEST_F(OwnDecoders, TheFourOriginsOfATgaGiveTheSamePicture) {
  const Pnm rgb = readPnm(dir_ + QStringLiteral("/rgb.ppm"));
  const QByteArray tga = madeBy(dir_, "pamtotga -rgb -norle rgb.ppm > in.tga", "in.tga");
  ASSERT_EQ(std::uint8_t(tga[17]) & 0x30, 0);                          // netpbm writes the bottom row first
  const int rowBytes = kWidth * 3, start = 18 + std::uint8_t(tga[0]);  // after the picture's name
  // Bit 0x20 says the top row comes first, bit 0x10 that rows run from right to left. With the
  // unchanged file, which has neither, that makes four origins.
  for (const int descriptor : {0x20, 0x10, 0x30}) {
    SCOPED_TRACE(descriptor);
    QByteArray moved = tga.left(start);
    moved[17] = char(descriptor);
    for (int y = 0; y < kHeight; ++y) {
      // Stored row 0 is the bottom one, so for a top-first file row 0 is taken from stored row 28.
      const int from = descriptor & 0x20 ? kHeight - 1 - y : y;
      QByteArray row = tga.mid(start + from * rowBytes, rowBytes);
      // Mirrors whole pixels of three bytes, so blue, green and red keep their order. It copies
      // from the original file because the row is being overwritten.
      if (descriptor & 0x10)
        for (int x = 0; x < kWidth; ++x)
          row.replace(x * 3, 3, tga.mid(start + from * rowBytes + (kWidth - 1 - x) * 3, 3));
      moved += row;
    }
    const QString path = dir_ + QStringLiteral("/moved.tga");
    ASSERT_TRUE(writeFile(path, moved));
    expectPicture(path, rgb, false);
  }
}

// Whichever palette entry holds black, black is the ink, as it is on screen.
TEST_F(OwnDecoders, TheInkOfBiLevelPicturesIsTheDarkerPaletteColour) {
  const Pnm pbm = readPnm(dir_ + QStringLiteral("/src.pbm"));
  const QString path = dir_ + QStringLiteral("/swapped");
  QByteArray bmp = madeBy(dir_, "ppmtobmp src.pbm > in.bmp", "in.bmp");
  // The palette follows the 14-byte file header and the 40-byte info header, four bytes per entry;
  // the mask leaves the reserved byte out.
  ASSERT_EQ(le32At(bmp, 54) & 0xFFFFFF, 0u);  // black first, white second
  set32(bmp, 54, 0xFFFFFF);                   // reserved byte 0, as ppmtobmp writes it
  set32(bmp, 58, 0);
  std::vector<QByteArray> rows = storedRows(bmp);
  // Palette and pixels are both swapped, so the picture looks the same as before. Padding bits
  // turn over as well, but they lie outside the width.
  for (QByteArray& row : rows)
    for (char& c : row) c = char(~c);
  ASSERT_TRUE(
      writeFile(path + QStringLiteral(".bmp"), withPixels(bmp, 0, QByteArrayList(rows.begin(), rows.end()).join())));
  expectPicture(path + QStringLiteral(".bmp"), pbm, true);

  QByteArray pcx = madeBy(dir_, "ppmtopcx src.pbm > in.pcx 2>/dev/null", "in.pcx");
  ASSERT_EQ(pcx.mid(16, 6), QByteArray::fromHex("000000ffffff"));
  pcx.replace(16, 6, QByteArray::fromHex("ffffff000000"));
  QByteArray flipped;  // the run-length bytes inverted: each literal or run value is
  // Pixel data starts after the 128-byte header. A byte of 0xC0 or more is a count and must stay;
  // the value after it is inverted, so C5 0F becomes C5 F0.
  for (qsizetype i = 128; i < pcx.size(); ++i) {
    const auto b = std::uint8_t(pcx[i]);
    if (b >= 0xC0) {
      flipped.append(char(b)).append(char(~pcx[++i]));
    } else if (std::uint8_t(~b) >= 0xC0) {
      // A single value whose inverse is 0xC0 or more would be read as a count, so it is written as
      // a run of one: 0F becomes C1 F0, while 80 becomes a plain 7F.
      flipped.append(char(0xC1)).append(char(~b));
    } else {
      flipped.append(char(~b));
    }
  }
  ASSERT_TRUE(writeFile(path + QStringLiteral(".pcx"), pcx.left(128) + flipped));
  expectPicture(path + QStringLiteral(".pcx"), pbm, true);
}

TEST_F(OwnDecoders, AFileCutShortIsAnErrorNeverAPictureWithOldPixels) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    QString out;
    ASSERT_TRUE(runIn(dir_, QString::fromLatin1(c.make), &out)) << out.toStdString();
    const QString path = dir_ + QLatin1Char('/') + QLatin1String(c.file);
    const QByteArray whole = readFile(path);
    // The fixed cuts fall at the very start of the file, the others grow with its size, so that
    // both a broken header and missing pixels are tried.
    for (const qsizetype cut : {qsizetype(0), qsizetype(2), qsizetype(17), whole.size() / 2, whole.size() * 7 / 8}) {
      // Each cut is taken from the whole file kept in memory, since the one on disk has already
      // been shortened by the cut before.
      ASSERT_TRUE(writeFile(path, whole.left(cut)));
      EXPECT_THROW(decodeWhole(path), CVeyraException) << "cut at " << cut;
    }
  }
}

}  // namespace
}  // namespace veyra::import::test
