// PICTs netpbm does not write, put together byte by byte: direct pixels in packed planes or
// unpacked, to a rectangle or a region, after opcodes that draw nothing; and refused ones.
#include <gtest/gtest.h>

#include "bmp_bytes.h"
#include "decoded_picture.h"
#include "framework/veyra_exception.h"
#include "picture_fixtures.h"
#include "plugins/import/readers/error_numbers.h"
#include "testsupport/temp_env.h"

namespace veyra::import::test {
namespace {

void be16(QByteArray& b, unsigned v) { b.append(char(v >> 8 & 0xFF)).append(char(v & 0xFF)); }
void be32(QByteArray& b, std::uint32_t v) {
  be16(b, v >> 16);
  be16(b, v & 0xFFFF);
}
void rect(QByteArray& b, unsigned w, unsigned h) { be16(b, 0), be16(b, 0), be16(b, h), be16(b, w); }

// PackBits: runs of three or more equal bytes, literals of at most 128 between them.
QByteArray packBits(const QByteArray& in) {
  QByteArray out;
  qsizetype i = 0;
  while (i < in.size()) {
    qsizetype n = 1;
    while (i + n < in.size() && n < 128 && in[i + n] == in[i]) ++n;
    if (n >= 3) {
      out.append(char(257 - n)).append(in[i]);
      i += n;
      continue;
    }
    qsizetype m = 0;
    while (i + m < in.size() && m < 128 &&
           !(i + m + 2 < in.size() && in[i + m] == in[i + m + 1] && in[i + m] == in[i + m + 2]))
      ++m;
    out.append(char(m - 1)).append(in.mid(i, m));
    i += m;
  }
  return out;
}

constexpr unsigned kW = 40, kH = 3;

std::uint8_t red(unsigned x, unsigned) { return std::uint8_t(x * 6); }
std::uint8_t green(unsigned, unsigned y) { return std::uint8_t(y * 100); }
std::uint8_t blue(unsigned x, unsigned) { return std::uint8_t(x < 20 ? 7 : 200); }

struct PictSpec {
  std::uint16_t opcode = 0x009A;
  unsigned packType = 4, components = 3;
  bool noPixels = false;
};

// The application's preamble, the picture's size and frame, version 2 and its header opcode.
QByteArray pictStart(unsigned w, unsigned h) {
  QByteArray b(512, '\0');
  be16(b, 0);
  rect(b, w, h);
  be16(b, 0x0011), be16(b, 0x02FF);
  be16(b, 0x0C00), b.append(QByteArray(24, '\0'));
  return b;
}

QByteArray pictBytes(const PictSpec& s) {
  QByteArray b = pictStart(kW, kH);
  be16(b, 0x001E);                                                             // default highlight
  be16(b, 0x0001), be16(b, 10), rect(b, kW, kH);                               // clip region
  be16(b, 0x00A1), be16(b, 100), be16(b, 3), b.append("abc"), b.append('\0');  // a long comment, padded
  be16(b, 0x001A), b.append(QByteArray(6, '\x7f'));                            // a foreground colour
  if (s.noPixels) return be16(b, 0x00FF), b;
  const unsigned rowBytes = kW * 4;
  be16(b, s.opcode);
  be32(b, 0x000000FF);
  be16(b, 0x8000 | rowBytes);
  rect(b, kW, kH);
  be16(b, 0), be16(b, s.packType), be32(b, 0), be32(b, 0x00480000), be32(b, 0x00480000);
  be16(b, 16), be16(b, 32), be16(b, s.components), be16(b, 8), be32(b, 0), be32(b, 0), be32(b, 0);
  rect(b, kW, kH), rect(b, kW, kH), be16(b, 0x0040);
  if (s.opcode == 0x009B) be16(b, 10), rect(b, kW, kH);
  for (unsigned y = 0; y < kH; ++y) {
    QByteArray row;
    if (s.packType == 4) {
      if (s.components == 4) row.append(QByteArray(kW, '\xff'));
      for (auto* f : {red, green, blue})
        for (unsigned x = 0; x < kW; ++x) row.append(char(f(x, y)));
      const QByteArray packed = packBits(row);
      b.append(char(packed.size())).append(packed);
    } else {
      for (unsigned x = 0; x < kW; ++x)
        b.append('\0').append(char(red(x, y))).append(char(green(x, y))).append(char(blue(x, y)));
    }
  }
  if (b.size() % 2) b.append('\0');
  be16(b, 0x00FF);
  return b;
}

class PictBytes : public ::testing::Test {
 protected:
  void SetUp() override { path_ = veyra::test::freshDir(QStringLiteral("pict bytes")) + QStringLiteral("/in.pict"); }
  QString path_;
};

TEST_F(PictBytes, DirectPixelsOfEveryPackingGiveTheirColours) {
  const PictSpec cases[] = {
      {}, {.opcode = 0x009B}, {.components = 4}, {.packType = 1}, {.opcode = 0x009B, .packType = 1}};
  for (const PictSpec& c : cases) {
    SCOPED_TRACE(c.opcode * 100 + c.packType * 10 + c.components);
    ASSERT_TRUE(writeFile(path_, pictBytes(c)));
    DecodedPicture p;
    try {
      p = decodeWhole(path_);
    } catch (const CVeyraException& e) {
      FAIL() << e.text().toStdString();
    }
    ASSERT_EQ(p.header.width, kW);
    ASSERT_EQ(p.header.height, kH);
    EXPECT_EQ(p.header.colour, PictureColour::RGB);
    int wrong = 0;
    for (unsigned y = 0; y < kH; ++y)
      for (unsigned x = 0; x < kW; ++x) {
        const std::uint8_t* px = p.at(x, y);
        wrong += px[0] != blue(x, y) || px[1] != green(x, y) || px[2] != red(x, y) || px[3] != 255;
      }
    EXPECT_EQ(wrong, 0);
  }
}

// An 8-bit picture of one row of `indices` (rows under 8 bytes are stored unpacked) against a
// colour table of black and white, given by value.
QByteArray indexedPict(const QByteArray& indices) {
  const unsigned w = unsigned(indices.size());
  QByteArray b = pictStart(w, 1);
  be16(b, 0x0098);
  be16(b, 0x8000 | w);
  rect(b, w, 1);
  be16(b, 0), be16(b, 0), be32(b, 0), be32(b, 0x00480000), be32(b, 0x00480000);
  be16(b, 0), be16(b, 8), be16(b, 1), be16(b, 8), be32(b, 0), be32(b, 0), be32(b, 0);
  be32(b, 0), be16(b, 0), be16(b, 1);                             // seed, by value, two entries
  be16(b, 0), be16(b, 0), be16(b, 0), be16(b, 0);                 // 0 black
  be16(b, 1), be16(b, 0xFFFF), be16(b, 0xFFFF), be16(b, 0xFFFF);  // 1 white
  rect(b, w, 1), rect(b, w, 1), be16(b, 0);
  b += indices;
  if (b.size() % 2) b.append('\0');
  be16(b, 0x00FF);
  return b;
}

// An index the colour table does not give names no colour: refused with the index and the
// table's size, as BMP and TGA are; the table's own indices give its colours.
TEST_F(PictBytes, IndicesPastTheColourTableAreRefused) {
  ASSERT_TRUE(writeFile(path_, indexedPict(QByteArray::fromHex("00010100"))));
  const DecodedPicture p = decodeWhole(path_);
  for (unsigned x = 0; x < 4; ++x) EXPECT_EQ(p.at(x, 0)[0], x == 1 || x == 2 ? 255 : 0) << x;
  ASSERT_TRUE(writeFile(path_, indexedPict(QByteArray::fromHex("00010507"))));
  try {
    decodeWhole(path_);
    ADD_FAILURE() << "decoded";
  } catch (const CVeyraException& e) {
    EXPECT_EQ(e.errNumber(), err::PictureDecoder);
    EXPECT_TRUE(e.text().contains(QLatin1String("colour index 5, but the colour table holds 2 colours")))
        << e.text().toStdString();
  }
}

TEST_F(PictBytes, PicturesWithoutPixelsAreRefused) {
  struct {
    PictSpec spec;
    int error;
  } const cases[] = {{{.noPixels = true}, err::PictureDecoder}, {{.packType = 3}, err::PictureLayout}};
  for (const auto& c : cases) {
    ASSERT_TRUE(writeFile(path_, pictBytes(c.spec)));
    int error = 0;
    try {
      decodeWhole(path_);
    } catch (const CVeyraException& e) {
      error = e.errNumber();
    }
    EXPECT_EQ(error, c.error);
  }
  QByteArray cut = pictBytes({});
  cut.chop(40);  // inside the last row
  ASSERT_TRUE(writeFile(path_, cut));
  EXPECT_THROW(decodeWhole(path_), CVeyraException);
}

// A QuickTime picture of `w` x `h` pixels around `data` compressed by `codec`, after a comment.
QByteArray quickTimePict(const QByteArray& data, unsigned w, unsigned h, std::uint32_t codec = 0x6A706567) {
  QByteArray b = pictStart(w, h);
  be16(b, 0x00A1), be16(b, 100), be16(b, 2), b.append("qt");
  QByteArray op;
  be16(op, 0);  // version
  for (const std::uint32_t m : {0x10000u, 0u, 0u, 0u, 0x10000u, 0u, 0u, 0u, 0x40000000u}) be32(op, m);
  be32(op, 0), op.append(QByteArray(8, '\0')), be16(op, 0x0040), rect(op, w, h), be32(op, 0), be32(op, 0);
  be32(op, 86), be32(op, codec), be32(op, 0), be16(op, 0), be16(op, 0), be16(op, 1), be16(op, 1);
  op.append("appl"), be32(op, 0), be32(op, 0x200), be16(op, w), be16(op, h), be32(op, 0x480000), be32(op, 0x480000);
  be32(op, std::uint32_t(data.size())), be16(op, 1);
  op.append(char(12)).append("Photo - JPEG").append(QByteArray(19, '\0'));
  be16(op, 24), be16(op, 0xFFFF);
  op.append(data);
  be16(b, 0x8200), be32(b, std::uint32_t(op.size()));
  b.append(op);
  if (b.size() % 2) b.append('\0');
  be16(b, 0x00FF);
  return b;
}

// The JPEG inside is decoded by libjpeg-turbo as djpeg decodes the same JPEG.
TEST_F(PictBytes, AQuickTimeJpegGivesThePixelsDjpegGivesIt) {
  if (!missingTools({"cjpeg", "djpeg"}).isEmpty()) GTEST_SKIP() << "libjpeg-turbo-progs or netpbm missing";
  const QString dir = veyra::test::freshDir(QStringLiteral("pict quicktime"));
  QString out;
  ASSERT_TRUE(makeOwnSources(dir, 37, 23, &out)) << out.toStdString();
  ASSERT_TRUE(runIn(dir, QStringLiteral("cjpeg -quality 80 rgb.ppm > in.jpg && djpeg -pnm in.jpg > d.ppm"), &out))
      << out.toStdString();
  const QByteArray jpeg = readFile(dir + QStringLiteral("/in.jpg"));
  const Pnm want = readPnm(dir + QStringLiteral("/d.ppm"));
  ASSERT_TRUE(want.valid());
  ASSERT_TRUE(writeFile(path_, quickTimePict(jpeg, 37, 23)));
  DecodedPicture p;
  try {
    p = decodeWhole(path_);
  } catch (const CVeyraException& e) {
    FAIL() << e.text().toStdString();
  }
  ASSERT_EQ(p.header.width, 37u);
  ASSERT_EQ(p.header.height, 23u);
  EXPECT_EQ(p.header.colour, PictureColour::RGB);
  EXPECT_EQ(p.header.resX, 0.0);  // the import resolution, as for every PICT
  EXPECT_EQ(p.covered, p.pixels.size());
  int wrong = 0;
  for (int y = 0; y < 23; ++y)
    for (int x = 0; x < 37; ++x) {
      const std::uint8_t* px = p.at(std::uint32_t(x), std::uint32_t(y));
      wrong += px[2] != want.byte(x, y, 0) || px[1] != want.byte(x, y, 1) || px[0] != want.byte(x, y, 2);
    }
  EXPECT_EQ(wrong, 0);

  QByteArray cutJpeg = jpeg.left(jpeg.size() / 2);
  QByteArray overlong = quickTimePict(jpeg, 37, 23);
  constexpr int kDataSizeAt = 560 + 6 + 68 + 44;  // preamble to comment, opcode and length, fixed fields
  overlong[kDataSizeAt] = char(0xFF);             // the data said to be 4 GB
  struct {
    const char* name;
    QByteArray bytes;
    int error;
  } const refused[] = {
      {"a JPEG cut short inside the opcode", quickTimePict(cutJpeg, 37, 23), err::PictureDecoder},
      {"data said to run past the opcode", overlong, err::PictureDecoder},
      {"another codec", quickTimePict(jpeg, 37, 23, 0x726C6520), err::PictureLayout},
  };
  for (const auto& c : refused) {
    ASSERT_TRUE(writeFile(path_, c.bytes));
    int error = 0;
    try {
      decodeWhole(path_);
    } catch (const CVeyraException& e) {
      error = e.errNumber();
    }
    EXPECT_EQ(error, c.error) << c.name;
  }
}

}  // namespace
}  // namespace veyra::import::test
