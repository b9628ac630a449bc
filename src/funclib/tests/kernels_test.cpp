/*
 * Checks pixel kernels on tiny planes whose results can be worked out by hand: darkening and
 * lightening, tone transfer, depth conversion, contour and background marking, frames and shifted
 * copies. The calls pass each plane as a pointer with its width, height and start position, and
 * the size of the area to process comes later in the list. In the grey planes 0 means no ink and
 * the top value (255 or 4095) full ink, so darkening raises a value. Several checks run a kernel
 * on a buffer an earlier call has already changed, so the order of the calls matters.
 */
#include <gtest/gtest.h>

#include <vector>

#include "funclib/pixel_maths/frame.h"
#include "funclib/pixel_maths/grey_convert.h"
#include "funclib/pixel_maths/marking.h"
#include "funclib/pixel_maths/motion_copy.h"
#include "funclib/pixel_maths/tone.h"

namespace kernels_test {

using namespace veyra::pixel_maths;

namespace {

const bool kAll[3] = {true, true, true};
// One flag for each tonal range; here the middle range works alone.
const bool kMiddle[3] = {false, true, false};

TEST(DarkenLighten, AllRangesAtFullStrength) {
  L08 alpha[3] = {255, 255, 255};
  L08 a[3] = {0, 1, 200}, b[3] = {0, 1, 200};
  DarkerL08WithAlpha(alpha, 3, 1, 0, 0, a, 3, 1, 0, 0, 255, 3, 1, kAll);
  LighterL08WithAlpha(alpha, 3, 1, 0, 0, b, 3, 1, 0, 0, 255, 3, 1, kAll);
  EXPECT_EQ(a[0], 0);  // no ink where there is none
  EXPECT_EQ(a[1], 255);
  EXPECT_EQ(a[2], 255);
  EXPECT_EQ(b[0] + b[1] + b[2], 0);
  // The 12-bit kernels move on the 12-bit scale: the whole way at full alpha.
  L12 c[2] = {0, 2000}, d[2] = {4095, 2000};
  DarkerL12WithAlpha(alpha, 2, 1, 0, 0, c, 2, 1, 0, 0, 255, 2, 1, kAll);
  LighterL12WithAlpha(alpha, 2, 1, 0, 0, d, 2, 1, 0, 0, 255, 2, 1, kAll);
  EXPECT_EQ(c[0], 4095);
  EXPECT_EQ(c[1], 4095);
  EXPECT_EQ(d[0], 0);
  EXPECT_EQ(d[1], 0);
}

TEST(DarkenLighten, MiddleRangeWeights) {
  L08 alpha[2] = {51, 51};
  L08 v[2] = {100, 0};
  DarkerL08WithAlpha(alpha, 2, 1, 0, 0, v, 2, 1, 0, 0, 255, 2, 1, kMiddle);
  // Alpha 51 is a fifth of 255. A plain blend towards 255 would add a fifth of the remaining 155,
  // which is 31, but the expected gain is 40, so the middle range has a weight of its own.
  EXPECT_EQ(v[0], 140);
  EXPECT_EQ(v[1], 0);
  // Colour: a white pixel has no ink, so only the light range reaches it.
  L08 full[1] = {255};
  TRC white[1] = {0xAAFFFFFFu};
  DarkerTRCWithAlpha(full, 1, 1, 0, 0, white, 1, 1, 0, 0, 255, 1, 1, kMiddle);
  EXPECT_EQ(white[0], 0xAAFFFFFFu);
  DarkerTRCWithAlpha(full, 1, 1, 0, 0, white, 1, 1, 0, 0, 255, 1, 1, kAll);
  EXPECT_EQ(white[0], 0xAA000000u);  // alpha kept
}

TEST(ToneTransfer, MoveCopyBinaryAndProtection) {
  L08 mask[2] = {255, 255};
  L08 from[2] = {120, 0}, to[2] = {10, 90};
  // Mode 1 replaces the target: 120 arrives and its source is emptied, and the empty second source
  // pixel wipes out the 90.
  TransferToneL08ToL08(mask, 1, 2, 1, 0, 0, from, to, 2, 1, 0, 0, 255, false, false, false, 2, 1, nullptr);
  EXPECT_EQ(to[0], 120);
  EXPECT_EQ(from[0], 0);
  EXPECT_EQ(to[1], 0);  // erase where from is empty
  unsigned char protect[256] = {};
  // The table is indexed by source value. Tone 200 is still transferred but stays in the source,
  // while the unprotected 50 is cleared from it.
  protect[200] = 1;
  L08 f2[2] = {200, 50}, t2[2] = {0, 0};
  TransferToneL08ToL08(mask, 0, 2, 1, 0, 0, f2, t2, 2, 1, 0, 0, 255, false, false, true, 2, 1, protect);
  EXPECT_EQ(t2[0], 255);
  EXPECT_EQ(f2[0], 200);
  EXPECT_EQ(t2[1], 255);
  EXPECT_EQ(f2[1], 0);
  L08 f3[1] = {200}, t3[1] = {0};
  MoveToneL08ToL08Prot(mask, 1, 1, 0, 0, f3, t3, 1, 1, 0, 0, 255, true, 1, 1, protect);
  EXPECT_EQ(t3[0], 255);
  EXPECT_EQ(f3[0], 200);
  const TRC black[1] = {0xFF000000u};
  L08 t4[1] = {0};
  TransferToneTRCToL08(mask, 0, 1, 1, 0, 0, black, t4, 1, 1, 0, 0, 255, false, 1, 1);
  EXPECT_EQ(t4[0], 255);
}

TEST(Conversions, TwoLevelLookUpAndDepth) {
  L12 a[3] = {0, 1, 4000};
  L12 b[3];
  ConvertL12To2LevelL12(a, 3, 1, 0, 0, b, 3, 1, 0, 0, 3, 1);
  // The in-place overload overwrites a, so it has to run after the form that reads a into b.
  ConvertL12To2LevelL12(a, 3, 1, 0, 0, 3, 1);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(a[i], b[i]);
  EXPECT_EQ(a[1], 4095);
  EXPECT_EQ(a[0], 0);
  L12 c[2] = {4095, 17};
  L08 d[2];
  ConvertL012ToL08(c, 2, 1, 0, 0, d, 2, 1, 0, 0, 2, 1);
  // The full 12-bit value must reach the full byte, and 17 x 255 / 4095 = 1.06 comes down to 1.
  EXPECT_EQ(d[0], 255);
  EXPECT_EQ(d[1], 1);
  unsigned char lut[256];
  for (int i = 0; i < 256; ++i) lut[i] = static_cast<unsigned char>(255 - i);
  L08 e[4] = {0, 1, 2, 3};
  // The 5 x 5 area starts at column 1 of a 2 x 2 plane and is clipped to it. Only elements 1 and 3
  // lie inside, becoming 255 - 1 = 254 and 255 - 3 = 252.
  ApplyLUTToL08(e, 2, 2, 1, 0, 5, 5, lut);
  EXPECT_EQ(e[0], 0);
  EXPECT_EQ(e[1], 254);
  EXPECT_EQ(e[3], 252);
}

TEST(Marking, ContourOfAFilledRectangleIsItsOutline) {
  // 7 x 6 source with a one-pixel margin; object 4 x 3 inside.
  const int W = 7, H = 6;
  std::vector<L08> src(W * H, 0);
  for (int y = 1; y <= 3; ++y)
    for (int x = 1; x <= 4; ++x) src[y * W + x] = 9;
  std::vector<TRC> dst(5 * 4, 0);
  DrawContourOfL08toTRC(src.data(), W, H, 0, 0, dst.data(), 5, 4, 0, 0, W, H, 1u);
  // Inner part (5 x 4) starts at source (1, 1): object rows 0..2, columns 0..3.
  int marked = 0;
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 5; ++x) {
      const bool inside = x <= 3 && y <= 2;
      const bool border = inside && (x == 0 || x == 3 || y == 0 || y == 2);
      EXPECT_EQ(dst[y * 5 + x] == 1u, border) << x << "," << y;
      marked += dst[y * 5 + x] == 1u;
    }
  // The 4 x 3 object has 12 pixels, and the 2 x 1 in its middle are not outline.
  EXPECT_EQ(marked, 10);
  L08 planeA[2] = {0, 5}, planeB[2] = {0, 0};
  const L08* planes[2] = {planeA, planeB};
  const int idx[2] = {0, 1};
  TRC out[2] = {0, 0};
  // A pixel is marked as background when the listed planes are all empty there. The 5 in planeA
  // keeps the second pixel unmarked.
  MarkBG(planes, idx, 2, 2, 1, 0, 0, 0x00FFFFFFu, 255, out, 2, 1, 0, 0, 2, 1);
  EXPECT_EQ(out[0], 0x00FFFFFFu);
  EXPECT_EQ(out[1], 0u);
}

TEST(Frames, HardFrameOfRadiusTwoSetsTwentyOnePositions) {
  const int R = 3;
  auto table = CreateDistTableForSoftFrame(R);
  // The table is a square of side 2R + 1 = 7, indexed by offset plus R. It holds rounded
  // distances: the diagonal neighbour at 1.41 gives 1, and offset (2, 2) at 2.83 gives 3.
  EXPECT_EQ(table[(0 + R) * 7 + (1 + R)], 1);
  EXPECT_EQ(table[(1 + R) * 7 + (1 + R)], 1);
  EXPECT_EQ(table[(2 + R) * 7 + (2 + R)], 3);
  std::vector<L08> src(11 * 11, 0);
  src[5 * 11 + 5] = 7;
  std::vector<L08> dst = src;
  HardFrameL08toL08(src.data(), dst.data(), 11, 11, table.get(), R, 2, true);
  int set = 0;
  for (L08 v : dst) set += v == 255;
  // Radius 2 covers a 5 x 5 square without its four corners, whose table entry is 3, so 25 - 4 =
  // 21. The centre counts too, so its 7 must have become 255.
  EXPECT_EQ(set, 21);
  std::vector<L08> down(11 * 11, 255), downDst;
  down[5 * 11 + 5] = 0;
  downDst = down;
  HardFrameDownL08toL08(down.data(), downDst.data(), 11, 11, table.get(), R, 1);
  int cleared = 0;
  for (L08 v : downDst) cleared += v == 0;
  EXPECT_EQ(cleared, 9);  // the 3 x 3 square around the hole
}

TEST(MotionCopy, OverlappingShiftRightDoesNotSmear) {
  L08 buf[6] = {1, 2, 3, 4, 0, 0};
  L08 alpha[6] = {255, 255, 255, 255, 255, 255};
  // Source and target are the same buffer, one pixel apart. A plain left-to-right copy would read
  // pixels it had just written and spread the first 1 over the row.
  MotionCopyL08ToL08(buf, 6, 1, 0, 0, alpha, 6, 1, 0, 0, buf, 6, 1, 1, 0, 255, false, 4, 1, 2, false);
  const L08 want[6] = {1, 1, 2, 3, 4, 0};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(buf[i], want[i]);
  L08 same[3] = {1, 2, 3};
  MotionCopyL08ToL08(same, 3, 1, 0, 0, alpha, 3, 1, 0, 0, same, 3, 1, 1, 0, 255, false, 2, 1, 7, false);
  EXPECT_EQ(same[1], 2);  // unknown mode: nothing copied
}

}  // namespace

}  // namespace kernels_test
