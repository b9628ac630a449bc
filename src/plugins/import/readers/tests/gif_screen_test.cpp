// GIFs whose image does not fit its logical screen (the fuzz seeds of corpus_gif: four by
// four images of two colours in a checker on a white background): the screen is the picture,
// the image is clipped to it, an image wholly outside it is refused with its place, and a
// broken code stream is refused at its first row.
#include <gtest/gtest.h>

#include <chrono>

#include "decoded_picture.h"
#include "framework/veyra_exception.h"
#include "picture_fixtures.h"
#include "platform/log_hook.h"
#include "plugins/import/readers/error_numbers.h"
#include "testsupport/temp_env.h"

namespace veyra::import::test {
namespace {

QString seed(const char* name) { return QStringLiteral(RASTER_CORPUS_ROOT "/corpus_gif/") + QLatin1String(name); }

// The checker's ink (index 0, black) at the image's pixel (x, y).
bool inkAt(std::uint32_t x, std::uint32_t y) { return (x + y) % 2 == 0; }

TEST(GifScreen, AnImageLargerThanItsScreenIsClippedToIt) {
  // At 2, 1 on a screen of 4 x 4: columns 2-3 and rows 1-3 show, the rest is paper.
  const DecodedPicture p = decodeWhole(seed("overhanging_frame.gif"));
  ASSERT_EQ(p.header.width, 4u);
  ASSERT_EQ(p.header.height, 4u);
  for (std::uint32_t y = 0; y < 4; ++y)
    for (std::uint32_t x = 0; x < 4; ++x) {
      const bool shown = x >= 2 && y >= 1;
      EXPECT_EQ(p.at(x, y)[0], shown && inkAt(x - 2, y - 1) ? 255 : 0) << x << ", " << y;
    }
  // No screen: the image at its own size.
  const DecodedPicture alone = decodeWhole(seed("no_screen.gif"));
  ASSERT_EQ(alone.header.width, 4u);
  ASSERT_EQ(alone.header.height, 4u);
  for (std::uint32_t y = 0; y < 4; ++y)
    for (std::uint32_t x = 0; x < 4; ++x) EXPECT_EQ(alone.at(x, y)[0], inkAt(x, y) ? 255 : 0) << x << ", " << y;
}

TEST(GifScreen, AnImageOutsideItsScreenOrABrokenStreamIsRefusedAtOnce) {
  struct {
    const char* file;
    const char* words;
  } const cases[] = {
      {"far_frame.gif", "image of 4 x 4 pixels at 60000, 60000 lies outside its screen of 4 x 4"},
      {"far_frame_broken.gif", "at 60000, 60000 lies outside its screen"},
      {"broken_lzw.gif", "Row 0 of the GIF cannot be read."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const auto start = std::chrono::steady_clock::now();
    try {
      decodeWhole(seed(c.file));
      ADD_FAILURE() << "decoded";
    } catch (const CVeyraException& e) {
      EXPECT_EQ(e.errNumber(), err::PictureDecoder);
      EXPECT_TRUE(e.text().contains(QLatin1String(c.words))) << e.text().toStdString();
    }
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
  }
}

// A GIF of one image put together byte by byte: its screen, a global table of 2^tableBits
// colours (grey ramps from black), the image's place and size, and its code stream.
QByteArray gifBytes(unsigned screenW, unsigned screenH, unsigned tableBits, unsigned left, unsigned top, unsigned w,
                    unsigned h, unsigned minCode, const QByteArray& codes) {
  QByteArray b("GIF89a");
  const auto le16 = [&b](unsigned v) { b.append(char(v & 0xFF)).append(char(v >> 8)); };
  le16(screenW), le16(screenH);
  b.append(char(0x80 | (tableBits - 1))).append('\0').append('\0');
  const unsigned colours = 1u << tableBits;
  for (unsigned i = 0; i < colours; ++i) b.append(QByteArray(3, char(i * 255 / (colours - 1))));
  b.append(',');
  le16(left), le16(top), le16(w), le16(h);
  b.append('\0').append(char(minCode)).append(char(codes.size())).append(codes).append('\0');
  return b.append(';');
}

// One pixel of index 1 (white): clear, 1, end in codes of three bits.
const QByteArray kOneWhitePixel = QByteArray::fromHex("4C01");

QString written(const QByteArray& bytes) {
  const QString path = veyra::test::freshDir(QStringLiteral("gif screen")) + QStringLiteral("/in.gif");
  EXPECT_TRUE(writeFile(path, bytes));
  return path;
}

// A screen of more than 100 million pixels of which the image gives less than a hundredth
// adds only background: the picture is the image at its own size, read within a second. A
// smaller screen, as animations have around their frames, stays the picture.
TEST(GifScreen, AScreenFarLargerThanItsImageGivesTheImageAlone) {
  struct {
    const char* name;
    unsigned screenW, screenH, left, top, width, height;
  } const cases[] = {
      {"65535 x 65535 around one pixel", 65535, 65535, 0, 0, 1, 1},
      {"the pixel within it", 65535, 65535, 30000, 20000, 1, 1},
      {"the pixel on its last column", 65535, 65535, 65534, 7, 1, 1},
      {"a small screen", 300, 200, 10, 5, 300, 200},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const QString path = written(gifBytes(c.screenW, c.screenH, 1, c.left, c.top, 1, 1, 2, kOneWhitePixel));
    const auto start = std::chrono::steady_clock::now();
    ASSERT_EQ(openPicture(path)->header().width, c.width);  // before any pixel is held
    ASSERT_EQ(openPicture(path)->header().height, c.height);
    const DecodedPicture p = decodeWhole(path);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
    // Bi-level: black is ink, the white pixel and the black background around it.
    const std::uint32_t x = c.width == 1 ? 0 : c.left, y = c.height == 1 ? 0 : c.top;
    EXPECT_EQ(p.at(x, y)[0], 0);
    if (c.width > 1) {
      EXPECT_EQ(p.at(0, 0)[0], 255);
    }
  }
}

// Frames of one white pixel's code stream each, at their places and sizes on the screen of a
// two-colour GIF (the frames after the first are never decoded, only their places count).
struct Frame {
  unsigned left, top, width, height;
};
QByteArray framesGif(unsigned screenW, unsigned screenH, std::initializer_list<Frame> frames) {
  QByteArray b = gifBytes(screenW, screenH, 1, 0, 0, 1, 1, 2, kOneWhitePixel);
  b.truncate(13 + 2 * 3);  // the header, the screen and its table of two colours
  const auto le16 = [&b](unsigned v) { b.append(char(v & 0xFF)).append(char(v >> 8)); };
  for (const Frame& f : frames) {
    b.append(',');
    le16(f.left), le16(f.top), le16(f.width), le16(f.height);
    b.append('\0').append(char(2)).append(char(kOneWhitePixel.size())).append(kOneWhitePixel).append('\0');
  }
  return b.append(';');
}

// A screen of more than 100 million pixels whose frames cover less than half of it is read at
// the bounds of its frames, with a warning in the log; a screen its frames fill stays.
TEST(GifScreen, ALargeScreenTheFramesLeaveMostlyEmptyGivesTheirBounds) {
  struct {
    const char* name;
    QByteArray bytes;
    unsigned width, height;
    bool warned;
  } const cases[] = {
      {"two pixels far apart", framesGif(65535, 65535, {{100, 200, 1, 1}, {300, 250, 1, 1}}), 201, 51, true},
      {"an animation whose later frame fills the screen", framesGif(20000, 10000, {{5, 5, 1, 1}, {0, 0, 20000, 10000}}),
       20000, 10000, false},
      {"frames over half of it", framesGif(20000, 10000, {{5, 5, 1, 1}, {0, 0, 15000, 7000}}), 20000, 10000, false},
      {"a frame overhanging the screen", framesGif(65535, 65535, {{10, 10, 1, 1}, {65000, 65500, 9000, 9000}}), 65535,
       65535, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    QStringList warnings;
    const PlatformLogHandler before =
        setPlatformLogHandler([&warnings](LogLevel level, const char*, int, const QString& text) {
          if (level == LogLevel::Warning) warnings << text;
        });
    const std::unique_ptr<PictureDecoder> d = openPicture(written(c.bytes));
    setPlatformLogHandler(before);
    EXPECT_EQ(d->header().width, c.width);
    EXPECT_EQ(d->header().height, c.height);
    EXPECT_EQ(warnings.size(), c.warned ? 1 : 0) << warnings.join(u'\n').toStdString();
  }
  // The first frame's white pixel at its place within the bounds, the rest background.
  const DecodedPicture p = decodeWhole(written(framesGif(65535, 65535, {{100, 200, 1, 1}, {300, 250, 1, 1}})));
  ASSERT_EQ(p.header.width, 201u);
  EXPECT_EQ(p.at(0, 0)[0], 0);
  EXPECT_EQ(p.at(200, 50)[0], 255);
  EXPECT_EQ(p.at(1, 0)[0], 255);
}

// pamtogif's one frame of a tenth of each side (exactly the hundredth of the pixels that
// its data, of a few kilobytes, must draw) on a screen of 65535 x 65535 made its own size.
TEST(GifScreen, AFrameOfATenthOfEachSideOfAHugeScreenIsReadAtItsOwnSize) {
  if (!missingTools({"ppmmake", "pamtogif"}).isEmpty()) GTEST_SKIP() << "netpbm is missing";
  const QString dir = veyra::test::freshDir(QStringLiteral("gif tenth"));
  QString out;
  ASSERT_TRUE(runIn(dir,
                    QStringLiteral("ppmmake red 6554 6554 | pamtogif > in.gif 2>/dev/null && "
                                   "printf '\\377\\377\\377\\377' | dd of=in.gif bs=1 seek=6 conv=notrunc 2>/dev/null"),
                    &out))
      << out.toStdString();
  QStringList warnings;
  const PlatformLogHandler before =
      setPlatformLogHandler([&warnings](LogLevel level, const char*, int, const QString& text) {
        if (level == LogLevel::Warning) warnings << text;
      });
  const std::unique_ptr<PictureDecoder> d = openPicture(dir + QStringLiteral("/in.gif"));
  setPlatformLogHandler(before);
  EXPECT_EQ(d->header().width, 6554u);
  EXPECT_EQ(d->header().height, 6554u);
  ASSERT_EQ(warnings.size(), 1);
  EXPECT_TRUE(warnings[0].contains(QLatin1String("65535 x 65535"))) << warnings[0].toStdString();
}

// giflib hands on indices past the colour table; they name no colour and are refused with
// the index and the table's size, as for the other palette formats.
TEST(GifScreen, IndicesPastTheColourTableAreRefused) {
  struct {
    const char* name;
    unsigned tableBits, minCode;
    QByteArray codes;
    const char* words;
  } const cases[] = {
      // clear 8, 4, 5, end 9 in codes of four bits
      {"4 and 5 of four colours", 2, 3, QByteArray::fromHex("4895"), "colour index 4, but its colour table holds 4"},
      // clear 4, 2, 3, end 5 in codes of three bits
      {"2 and 3 of two colours", 1, 2, QByteArray::fromHex("D40A"), "colour index 2, but its colour table holds 2"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      decodeWhole(written(gifBytes(2, 1, c.tableBits, 0, 0, 2, 1, c.minCode, c.codes)));
      ADD_FAILURE() << "decoded";
    } catch (const CVeyraException& e) {
      EXPECT_EQ(e.errNumber(), err::PictureDecoder);
      EXPECT_TRUE(e.text().contains(QLatin1String(c.words))) << e.text().toStdString();
    }
  }
}

}  // namespace
}  // namespace veyra::import::test
