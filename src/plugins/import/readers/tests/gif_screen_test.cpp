// GIFs whose image does not fit its logical screen (the fuzz seeds of corpus_gif: four by
// four images of two colours in a checker on a white background): the screen is the picture,
// the image is clipped to it, an image wholly outside it is refused with its place, and a
// broken code stream is refused at its first row.
#include <gtest/gtest.h>

#include <chrono>

#include "decoded_picture.h"
#include "framework/veyra_exception.h"
#include "plugins/import/readers/error_numbers.h"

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

}  // namespace
}  // namespace veyra::import::test
