// Cutting the design's part out of the stored square and fitting it to a size.
#include <gtest/gtest.h>

#include "desktop/thumbnail_picture.h"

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
