// PICTs netpbm does not write, put together byte by byte: direct pixels in packed planes or
// unpacked, to a rectangle or a region, after opcodes that draw nothing; and refused ones.
#include <gtest/gtest.h>

#include "bmp_bytes.h"
#include "decoded_picture.h"
#include "framework/veyra_exception.h"
#include "plugins/import/tollimar/error_numbers.h"
#include "testsupport/temp_env.h"

namespace veyra::import::test {
namespace {

void be16(QByteArray& b, unsigned v) { b.append(char(v >> 8 & 0xFF)).append(char(v & 0xFF)); }
void be32(QByteArray& b, std::uint32_t v) {
  be16(b, v >> 16);
  be16(b, v & 0xFFFF);
}
// Stores top, left, bottom and right in that order, so the height goes before the width.
void rect(QByteArray& b, unsigned w, unsigned h) { be16(b, 0), be16(b, 0), be16(b, h), be16(b, w); }

// PackBits: runs of three or more equal bytes, literals of at most 128 between them.
QByteArray packBits(const QByteArray& in) {
  // A byte of 257 - n repeats the next byte n times, and a byte of m - 1 announces m literals. So
  // 40 equal bytes become 217 and the byte, while a mere pair stays in a literal.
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
    // The literal ends where three equal bytes begin. No such run starts at i here, so it takes at
    // least one byte and the outer loop moves on.
    while (i + m < in.size() && m < 128 &&
           !(i + m + 2 < in.size() && in[i + m] == in[i + m + 1] && in[i + m] == in[i + m + 2]))
      ++m;
    out.append(char(m - 1)).append(in.mid(i, m));
    i += m;
  }
  return out;
}

constexpr unsigned kW = 40, kH = 3;

// The planes pack differently: red changes at each pixel and stays literal (41 bytes packed),
// green is one run of 40 (2 bytes) and blue two runs of 20 (4 bytes), 47 bytes a row. The decoded
// picture is compared with these same functions.
std::uint8_t red(unsigned x, unsigned) { return std::uint8_t(x * 6); }
std::uint8_t green(unsigned, unsigned y) { return std::uint8_t(y * 100); }
std::uint8_t blue(unsigned x, unsigned) { return std::uint8_t(x < 20 ? 7 : 200); }

// The defaults give three packed planes drawn to a rectangle. quickTime puts one more opcode ahead
// of pixels that are still written, whereas noPixels ends the picture before them.
struct PictSpec {
  std::uint16_t opcode = 0x009A;
  unsigned packType = 4, components = 3;
  bool quickTime = false, noPixels = false;
};

QByteArray pictBytes(const PictSpec& s) {
  QByteArray b(512, '\0');
  be16(b, 0);
  rect(b, kW, kH);
  be16(b, 0x0011), be16(b, 0x02FF);
  be16(b, 0x0C00), b.append(QByteArray(24, '\0'));
  be16(b, 0x001E);                                                             // default highlight
  be16(b, 0x0001), be16(b, 10), rect(b, kW, kH);                               // clip region
  be16(b, 0x00A1), be16(b, 100), be16(b, 3), b.append("abc"), b.append('\0');  // a long comment, padded
  be16(b, 0x001A), b.append(QByteArray(6, '\x7f'));                            // a foreground colour
  if (s.quickTime) be16(b, 0x8200), be32(b, 4), be32(b, 0);
  if (s.noPixels) return be16(b, 0x00FF), b;
  // Declared as 4 bytes a pixel, 160, also for three planes, which unpack to 120 bytes a row.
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
      // One count byte is enough: PICT uses two when rowBytes is above 250, and here it is 160.
      b.append(char(packed.size())).append(packed);
    } else {
      // Pack types other than 4 land here, so the refused type 3 differs from type 1 just in the
      // declared number.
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
        // Pixels come out as blue, green, red, alpha. Alpha must be 255 even for unpacked rows,
        // whose spare byte was written as 0.
        const std::uint8_t* px = p.at(x, y);
        wrong += px[0] != blue(x, y) || px[1] != green(x, y) || px[2] != red(x, y) || px[3] != 255;
      }
    EXPECT_EQ(wrong, 0);
  }
}

TEST_F(PictBytes, QuickTimeAndPicturesWithoutPixelsAreRefused) {
  struct {
    PictSpec spec;
    int error;
  } const cases[] = {{{.quickTime = true}, err::PictureLayout},
                     {{.noPixels = true}, err::PictureDecoder},
                     {{.packType = 3}, err::PictureLayout}};
  for (const auto& c : cases) {
    ASSERT_TRUE(writeFile(path_, pictBytes(c.spec)));
    // Stays 0 when nothing is thrown, so an accepted picture fails the comparison.
    int error = 0;
    try {
      decodeWhole(path_);
    } catch (const CVeyraException& e) {
      error = e.errNumber();
    }
    EXPECT_EQ(error, c.error);
  }
  // The last 40 bytes are the end opcode and 38 of the last row's 48, so its count byte promises
  // more than is left.
  QByteArray cut = pictBytes({});
  cut.chop(40);  // inside the last row
  ASSERT_TRUE(writeFile(path_, cut));
  EXPECT_THROW(decodeWhole(path_), CVeyraException);
}

}  // namespace
}  // namespace veyra::import::test
