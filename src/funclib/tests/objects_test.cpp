/*
 * Checks labelling, flood fill, contour tracing and feature extraction on small drawn images whose
 * results can be worked out by hand. An image is a row-major vector, so pixel (x, y) is element y
 * * width + x. Labelling and filling recolour the image in place, and later assertions read the
 * changed pixels. The orientation check also needs the feature tables, which are set up before the
 * extraction and released after it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "funclib/pixel_maths/objects.h"

namespace objects_test {

using namespace veyra::pixel_maths;

namespace {

std::vector<unsigned char> image(int w, int h) { return std::vector<unsigned char>(w * h, 0); }

// W is the row length of the image; the rectangle is not clipped, so it must lie inside.
void rect(std::vector<unsigned char>& img, int W, int x, int y, int w, int h, unsigned char v) {
  for (int j = y; j < y + h; ++j)
    for (int i = x; i < x + w; ++i) img[j * W + i] = v;
}

TEST(Labelling, OneSquareAndDiagonalNeighbours) {
  auto img = image(10, 10);
  rect(img, 10, 2, 2, 3, 3, 1);
  EXPECT_EQ(ColorBinaryObjects(img.data(), 10, 10, 0, 0, 10, 10, 0, 1, 2, true, 250), 1);
  int twos = 0;
  for (auto v : img) twos += v == 2;
  EXPECT_EQ(twos, 9);

  auto diag = image(6, 6);
  diag[1 * 6 + 1] = 1;
  diag[2 * 6 + 2] = 1;
  // The two pixels touch only at a corner, and with these arguments they count as two objects,
  // labelled 2 and 3.
  EXPECT_EQ(ColorBinaryObjects(diag.data(), 6, 6, 0, 0, 6, 6, 0, 1, 2, true, 250), 2);
  EXPECT_EQ(diag[1 * 6 + 1], 2);
  EXPECT_EQ(diag[2 * 6 + 2], 3);
  // The skip value is never used as a label; the limit stops the labelling.
  std::vector<int> many(8 * 3, 0);
  for (int i = 0; i < 4; ++i) many[8 + 2 * i] = 1;
  // Labels start at 2, pass over the skip value 3 and go on with 4; the next would be 5, the
  // limit, so the third pixel keeps its 1.
  EXPECT_EQ(ColorBinaryObjects(many.data(), 8, 3, 0, 0, 8, 3, 3, 1, 2, true, 5), 2);
  EXPECT_EQ(many[8], 2);
  EXPECT_EQ(many[10], 4);
  EXPECT_EQ(many[12], 1);
}

TEST(Fill, CountsRecolouredPixelsAndReachesTheLastColumn) {
  auto img = image(5, 3);
  rect(img, 5, 0, 1, 5, 1, 7);  // a full row, including the last column
  int count = 0;
  Fill(img.data(), 5, 3, 0, 1, 0, 0, 5, 3, 9, &count);
  EXPECT_EQ(count, 5);
  EXPECT_EQ(img[1 * 5 + 4], 9);
  // The preset -1 shows that the call writes a zero itself.
  count = -1;
  Fill(img.data(), 5, 3, 0, 1, 0, 0, 5, 3, 9, &count);  // already that colour
  EXPECT_EQ(count, 0);
  // A large object does not exhaust the thread stack.
  std::vector<int> big(1500 * 1500, 1);
  Fill(big.data(), 1500, 1500, 0, 0, 0, 0, 1500, 1500, 2, &count);
  EXPECT_EQ(count, 1500 * 1500);
}

TEST(FollowContour, SquareAndIsolatedPixel) {
  auto img = image(8, 8);
  rect(img, 8, 2, 2, 3, 3, 5);
  CPoint pts[16];
  int n = 0;
  const double len = FollowContour(img.data(), &img[2 * 8 + 2], 8, 8, 0, 0, 8, 8, 5, pts, &n);
  EXPECT_EQ(n, 8);
  // Eight border pixels of the 3 x 3 square are joined by seven unit steps; the step back to the
  // start is not in the length.
  EXPECT_DOUBLE_EQ(len, 7.0);
  EXPECT_EQ(pts[0].x, 2);
  EXPECT_EQ(pts[2].x, 4);
  EXPECT_EQ(pts[2].y, 2);
  auto one = image(5, 5);
  one[2 * 5 + 2] = 5;
  // A null point array is accepted, and n, still 8 from the square, must come back as 0.
  EXPECT_DOUBLE_EQ(FollowContour(one.data(), &one[12], 5, 5, 0, 0, 5, 5, 5, nullptr, &n), 0.0);
  EXPECT_EQ(n, 0);
}

TEST(Features, AreaCentreOrientationAndCancel) {
  auto img = image(10, 10);
  rect(img, 10, 4, 6, 2, 2, 2);
  SFeature f[1];
  unsigned char aborted = 9;
  EXPECT_EQ(MultiObjectFeatureExtract(img.data(), 10, 10, 0, 0, 10, 10, nullptr, 2, 1, f, 3, &aborted), 0);
  EXPECT_EQ(aborted, 0);
  EXPECT_EQ(f[0].area, 4);
  // Columns 4 and 5 span 4.0 to 6.0, so the centre is 5.0 and not the mean index 4.5.
  EXPECT_DOUBLE_EQ(f[0].centreX, 5.0);
  EXPECT_DOUBLE_EQ(f[0].centreY, 7.0);
  EXPECT_EQ(MultiObjectFeatureExtract(img.data(), 10, 10, 0, 0, 10, 10, nullptr, 2, 1, nullptr, 3, &aborted), -1);

  std::atomic<bool> cancel{true};
  EXPECT_EQ(MultiObjectFeatureExtract(img.data(), 10, 10, 0, 0, 10, 10, nullptr, 2, 1, f, 3, &aborted, &cancel), -1);
  // Bad arguments and a cancel both return -1; here the aborted byte records the cancel.
  EXPECT_EQ(aborted, 1);

  // A horizontal bar: its orientation lies along the x axis (0 or -pi).
  auto bar = image(40, 20);
  rect(bar, 40, 5, 9, 30, 2, 2);
  ASSERT_EQ(InitFeatureTables(1, 360), 0);
  EXPECT_EQ(InitFeatureTables(1, 720), -1);  // the first tables stay
  EXPECT_EQ(MultiObjectFeatureExtract(bar.data(), 40, 20, 0, 0, 40, 20, bar.data(), 2, 1, f, Feature_All, &aborted), 0);
  EXPECT_EQ(ReleaseFeatureTables(), 0);
  const double o = f[0].orientation;
  // The smoothing window of a tenth of the circle leaves the peak within 0.2 rad.
  EXPECT_TRUE(std::fabs(o) < 0.2 || std::fabs(o + std::numbers::pi) < 0.2) << o;
  EXPECT_EQ(f[0].area, 60);
  // The bar image is also passed as the value source, so its 30 x 2 pixels of value 2 land in bin
  // 2.
  EXPECT_EQ(f[0].histogram[2], 60);
  // The ring through the border pixels is 29 + 1 + 29 + 1 = 60 steps, so 50 is a loose floor.
  EXPECT_GT(f[0].contourLength, 50);
  EXPECT_GT(f[0].roundness, 1.5);
}

}  // namespace

}  // namespace objects_test
