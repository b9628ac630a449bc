// Cutting the design's part out of the stored square and fitting it to a size.
#include <gtest/gtest.h>

#include "desktop/thumbnail_picture.h"

namespace thumbnail_picture_test {

using namespace veyra::desktop;

TEST(ThumbnailPicture, SizesFollowTheDesignsAspectAndAreNeverEnlarged) {
  struct Case {
    double wmm, hmm;
    int size, w, h;
  };
  const Case cases[] = {
      {300, 200, 256, 150, 100},  // fits already: as it is
      {300, 200, 128, 128, 85},   // as gdk-pixbuf-thumbnailer fits 300 x 200
      {200, 300, 128, 85, 128},  {5000, 1, 64, 64, 1}, {80, 80, 32, 32, 32},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.wmm / c.hmm);
    DesignSize s;
    s.widthMm = c.wmm;
    s.heightMm = c.hmm;
    EXPECT_EQ(fittedSize(pictureSize(150, s), c.size), QSize(c.w, c.h));
  }
}

// The square holds the design from its bottom line up: the thumbnail's top row is the
// design's top line, and the part beyond the design's aspect stays out.
TEST(ThumbnailPicture, TheTopRowIsTheDesignsTopLine) {
  StoredPicture square;
  square.edge = 4;
  square.pixels.assign(16, 0x00F0F0F0);
  for (unsigned int x = 0; x < 4; ++x) {
    square.pixels[x] = 0x00FF0000;      // line 0, the bottom
    square.pixels[4 + x] = 0x0000FF00;  // line 1, the top of a 4 x 2 design
  }
  DesignSize size;
  size.widthMm = 40;
  size.heightMm = 20;
  const QImage t = thumbnailOf(square, size, 4);
  ASSERT_EQ(t.size(), QSize(4, 2));
  EXPECT_EQ(t.pixel(0, 0), qRgb(0, 0xFF, 0));
  EXPECT_EQ(t.pixel(3, 1), qRgb(0xFF, 0, 0));
}

}  // namespace thumbnail_picture_test
