// Headers of our own decoders' formats that declare more pixels than their files can hold,
// put together byte by byte: each is refused when it is opened, naming the size and what the
// file holds, before any design is made for it; and a TGA pixel whose index the colour map
// gives no colour is refused with the index and the map's range.
#include <gtest/gtest.h>

#include "bmp_bytes.h"
#include "decoded_picture.h"
#include "framework/veyra_exception.h"
#include "plugins/import/readers/error_numbers.h"
#include "testsupport/temp_env.h"

namespace veyra::import::test {
namespace {

QByteArray tga(unsigned type, unsigned depth, unsigned w, unsigned h, QByteArray map, const QByteArray& pixels) {
  QByteArray b(18, '\0');
  b[2] = char(type);
  if (!map.isEmpty()) {
    b[1] = 1;
    b[5] = char(map.size() / 3);
    b[7] = 24;
  }
  b[12] = char(w & 0xFF), b[13] = char(w >> 8), b[14] = char(h & 0xFF), b[15] = char(h >> 8);
  b[16] = char(depth);
  return b + map + pixels;
}

QByteArray pcx(unsigned w, unsigned h, const QByteArray& data) {
  QByteArray b(128, '\0');
  b[0] = 10, b[1] = 5, b[2] = 1, b[3] = 1;  // run-length coded, one bit
  b[8] = char((w - 1) & 0xFF), b[9] = char((w - 1) >> 8), b[10] = char((h - 1) & 0xFF), b[11] = char((h - 1) >> 8);
  b[65] = 1;
  const unsigned lineBytes = (w + 15) / 16 * 2;
  b[66] = char(lineBytes & 0xFF), b[67] = char(lineBytes >> 8);
  return b + data;
}

QByteArray bmp24(std::int32_t w, std::int32_t h) {
  BmpSpec s;
  s.width = w, s.height = h, s.bits = 24;
  s.pixels = QByteArray(8, '\0');
  return bmpBytes(s);
}

TEST(OwnHeaderBounds, APictureLargerThanItsFileIsRefusedWhenOpened) {
  const QString dir = veyra::test::freshDir(QStringLiteral("own header bounds"));
  struct {
    const char* name;
    QByteArray bytes;
    const char* words;
  } const cases[] = {
      {"huge.bmp", bmp24(100000, 100000),
       "BMP: The picture of 100000 x 100000 pixels needs at least 30000000000 bytes, "
       "but the file holds 8 from offset 54."},
      {"huge.tga", tga(2, 24, 60000, 60000, {}, QByteArray(3, '\0')), "TGA: The picture of 60000 x 60000 pixels needs"},
      {"huge_rle.tga", tga(10, 24, 60000, 60000, {}, QByteArray::fromHex("ff000000")),
       "needs at least 112500000 bytes"},
      {"huge.pcx", pcx(65535, 65535, QByteArray::fromHex("ff00")), "PCX: The picture of 65535 x 65535 pixels needs"},
      {"huge.pgm", QByteArray("P5 100000 100000 255\n\x01\x02"), "PGM: The picture of 100000 x 100000 pixels needs"},
      {"huge_text.pgm", QByteArray("P2 1000 1000 255\n1 2 3\n"), "needs at least 1999999 bytes"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const QString path = dir + QLatin1Char('/') + QLatin1String(c.name);
    ASSERT_TRUE(writeFile(path, c.bytes));
    try {
      openPicture(path);
      ADD_FAILURE() << "opened";
    } catch (const CVeyraException& e) {
      EXPECT_EQ(e.errNumber(), err::PictureDecoder);
      EXPECT_TRUE(e.text().contains(QLatin1String(c.words))) << e.text().toStdString();
    }
  }
  // The rows that the file does hold still make their picture.
  const QString sound = dir + QStringLiteral("/sound.tga");
  ASSERT_TRUE(writeFile(sound, tga(2, 24, 2, 1, {}, QByteArray::fromHex("0000ffffffff"))));
  EXPECT_EQ(decodeWhole(sound).header.width, 2u);
}

TEST(OwnHeaderBounds, ATgaIndexPastItsColourMapIsRefused) {
  const QString path = veyra::test::freshDir(QStringLiteral("own header bounds")) + QStringLiteral("/map.tga");
  ASSERT_TRUE(writeFile(path, tga(1, 8, 3, 1, QByteArray::fromHex("000000ffffff"), QByteArray::fromHex("000105"))));
  try {
    decodeWhole(path);
    ADD_FAILURE() << "decoded";
  } catch (const CVeyraException& e) {
    EXPECT_EQ(e.errNumber(), err::PictureDecoder);
    EXPECT_TRUE(e.text().contains(QLatin1String("index 5, but the map holds the indices 0 to 1")))
        << e.text().toStdString();
  }
}

}  // namespace
}  // namespace veyra::import::test
