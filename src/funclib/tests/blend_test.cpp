/*
 * Checks the blending, filling, copying and alpha scaling of pixels on small buffers whose results
 * follow by hand or from a formula. A typical call names the source with its size and start, then
 * the destination with its size and start, then the opacity and the size of the rectangle. Where a
 * function has a plain and a packed path, a flag picks one; exact values are asked of the plain
 * path, while the packed one is often checked less strictly. The tests build their own buffers and
 * share no state, so they can run in any order.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "funclib/pixel_maths/fill_copy.h"
#include "funclib/pixel_maths/pixel_blend.h"
#include "funclib/pixel_maths/premultiply.h"

namespace blend_test {

using namespace veyra::pixel_maths;

namespace {

constexpr TRC kRed = 0x00FF0000u;

// Blue sits in the lowest byte and alpha in the highest, so bgr(1, 2, 3, 4) is 0x04030201. The
// arguments are not masked: a value outside 0..255 would spill into the neighbouring bytes.
TRC bgr(int b, int g, int r, int a = 0) { return TRC(b) | TRC(g) << 8 | TRC(r) << 16 | TRC(a) << 24; }
int blue(TRC p) { return p & 0xFF; }

TEST(Clipping, PartlyOutsideAndBeyondTheBuffers) {
  std::vector<TRC> src(4 * 4, kRed), dst(4 * 4, 0);
  // Starts at column 2 of the destination: only 2 columns and 3 rows fit.
  Copy2DTRCBufferToTRC(src.data(), 4, 4, 0, 0, dst.data(), 4, 4, 2, 1, 10, 10);
  int copied = 0;
  // Counting instead of comparing positions: 2 columns x 3 rows gives the 6 expected below.
  for (TRC p : dst) copied += p == kRed;
  EXPECT_EQ(copied, 6);
  // A rectangle that starts beyond either buffer touches nothing (no wrap-around).
  std::vector<TRC> before = dst;
  // The width left in the source is 4 - 5 here. Taken as an unsigned number it would be huge and
  // the copy would run far outside the buffer.
  Copy2DTRCBufferToTRC(src.data(), 4, 4, 5, 0, dst.data(), 4, 4, 0, 0, 3, 3);
  Copy2DTRCBufferToTRC(src.data(), 4, 4, 0, 0, dst.data(), 4, 4, 0, 9, 3, 3);
  AlphaBlendTRCToTRC(src.data(), 4, 4, 0, 0, dst.data(), 4, 4, 7, 0, 255, 2, 2, true);
  // Start 4 is the first column and row outside, so the extent left is exactly 0 rather than
  // negative. The temporary mask lives until the call has returned.
  AlphaBlendColorToTRC(kRed, std::vector<L08>(16, 255).data(), 4, 4, 0, 0, dst.data(), 4, 4, 4, 4, 255, 1, 1, false);
  FillTRCBuffer(dst.data(), 4, 4, 4, 0, 2, 2, kRed);
  FillTRCBuffer(dst.data(), 4, 4, 0, 0, 0, 2, kRed);
  EXPECT_EQ(dst, before);
  // Columns of a fill are clipped too.
  std::vector<TRC> row(4 * 2, 0);
  // Five columns from column 2 would reach index 6 of the buffer. Index 4 is already the first
  // pixel of the second row, so it shows whether the fill ran over the row's end.
  FillTRCBuffer(row.data(), 4, 2, 2, 0, 5, 1, kRed);
  EXPECT_EQ(row[3], kRed);
  EXPECT_EQ(row[4], 0u);
}

TEST(AlphaBlendTRCToTRC, OpaqueAndTransparentSourcesKeepTheDestinationAlpha) {
  for (bool plain : {true, false}) {
    TRC src[2] = {bgr(10, 20, 30, 255), bgr(10, 20, 30, 0)};
    TRC dst[2] = {bgr(200, 100, 50, 77), bgr(200, 100, 50, 77)};
    AlphaBlendTRCToTRC(src, 2, 1, 0, 0, dst, 2, 1, 0, 0, 255, 2, 1, plain);
    // Only the plain path is held to the exact source colour; the transparent pixel must stay
    // unchanged on both. The 77 in the expected values is the destination's alpha, not the
    // source's.
    if (plain) {
      EXPECT_EQ(dst[0], bgr(10, 20, 30, 77));
    }
    EXPECT_EQ(dst[1], bgr(200, 100, 50, 77));
  }
}

TEST(BlendArithmetic, PlainTruncatesTowardZeroPackedShifts) {
  // Destination 200, source 0: plain A = 128 gives 100; packed A = (255 x 128) >> 8 = 127
  // gives 200 + floor(-200 x 127 / 256) = 100.
  L08 mask[1] = {128};
  L08 plainDst[1] = {200}, packedDst[1] = {200};
  // -200 x 128 / 255 is -100.39, which truncation toward zero makes -100, while rounding down
  // would make it -101 and the result 99.
  AlphaBlendDensityToL08(0, mask, 1, 1, 0, 0, plainDst, 1, 1, 0, 0, 255, 1, 1, true);
  AlphaBlendDensityToL08(0, mask, 1, 1, 0, 0, packedDst, 1, 1, 0, 0, 255, 1, 1, false);
  EXPECT_EQ(plainDst[0], 100);
  EXPECT_EQ(packedDst[0], 100);
  EXPECT_TRUE(IsMMX());
}

TEST(BlendArithmetic, PackedStaysWithinTwoLevelsOfPlain) {
  // One row holds every coverage once, so the index of a pixel in a and b is also its coverage.
  std::vector<L08> mask(256);
  for (int i = 0; i < 256; ++i) mask[i] = L08(i);
  for (int opacity : {255, 200, 37}) {
    // The three old levels make the colour bytes 250, 3 and 128 move up from 0, down from 255 and
    // both ways from 77, so rounding is tested for both signs.
    for (int d0 : {0, 77, 255}) {
      std::vector<TRC> a(256, bgr(d0, d0, d0)), b = a;
      AlphaBlendColorToTRC(bgr(250, 3, 128), mask.data(), 256, 1, 0, 0, a.data(), 256, 1, 0, 0, L08(opacity), 256, 1,
                           true);
      AlphaBlendColorToTRC(bgr(250, 3, 128), mask.data(), 256, 1, 0, 0, b.data(), 256, 1, 0, 0, L08(opacity), 256, 1,
                           false);
      for (int i = 0; i < 256; ++i) {
        for (int s = 0; s < 24; s += 8) {
          // The bytes are cast to int before subtracting, since the difference of two unsigned
          // values would wrap when b is the larger.
          ASSERT_LE(std::abs(int((a[i] >> s) & 0xFF) - int((b[i] >> s) & 0xFF)), 2);
        }
      }
    }
  }
}

TEST(Complements, MaskAndInvertedMaskAddUp) {
  // Painting through a mask and through its inverse moves a pixel the whole way,
  // for the plain and the packed path.
  for (bool plain : {true, false}) {
    // Coverage 0 becomes 255 in the inverted call and the reverse, so a and b must change in
    // opposite pixels. Their alpha starts at 0 and is kept, which lets a fully painted pixel equal
    // kRed exactly.
    L08 mask[3] = {0, 255, 0};
    TRC a[3] = {bgr(9, 9, 9), bgr(9, 9, 9), bgr(9, 9, 9)};
    TRC b[3] = {bgr(9, 9, 9), bgr(9, 9, 9), bgr(9, 9, 9)};
    AlphaBlendColorToTRC(kRed, mask, 3, 1, 0, 0, a, 3, 1, 0, 0, 255, 3, 1, plain);
    AlphaBlendColorToTRCInverted(kRed, mask, 3, 1, 0, 0, b, 3, 1, 0, 0, 255, 3, 1, plain);
    EXPECT_EQ(a[0], bgr(9, 9, 9));
    EXPECT_EQ(b[1], bgr(9, 9, 9));
    if (plain) {
      EXPECT_EQ(a[1], kRed);
      EXPECT_EQ(b[0], kRed);
    }
    L12 d12[3] = {100, 100, 100}, e12[3] = {100, 100, 100};
    AlphaBlendDensityToL12(4000, mask, 3, 1, 0, 0, d12, 3, 1, 0, 0, 255, 3, 1, plain);
    AlphaBlendDensityToL12Inverted(4000, mask, 3, 1, 0, 0, e12, 3, 1, 0, 0, 255, 3, 1, plain);
    // Unlike the colour blend above, the 12-bit blend must reach its target exactly on the packed
    // path too.
    EXPECT_EQ(d12[1], 4000);
    EXPECT_EQ(d12[0], 100);
    EXPECT_EQ(e12[0], 4000);
    EXPECT_EQ(e12[1], 100);
  }
}

TEST(AlphaBlendL08ToTRC, LookUpTableAndEraseAlpha) {
  L08 src[3] = {0, 1, 2};
  // Entries not set are 0, so of the source values 0, 1 and 2 only 1 is painted, and at full
  // coverage.
  unsigned char lut[256] = {};
  lut[1] = 255;
  TRC dst[3] = {bgr(5, 5, 5, 200), bgr(5, 5, 5, 200), bgr(5, 5, 5, 200)};
  AlphaBlendL08ToTRCAndEraseA(src, 3, 1, 0, 0, kRed, dst, 3, 1, 0, 0, 255, 3, 1, lut);
  EXPECT_EQ(dst[0], bgr(5, 5, 5, 200));
  EXPECT_EQ(dst[1], TRC(kRed));          // painted and alpha cleared
  EXPECT_EQ(dst[2], bgr(5, 5, 5, 200));  // mapped to 0: untouched
  TRC d2[3] = {0, 0, 0};
  AlphaBlendL08ToTRC(src, 3, 1, 0, 0, kRed, d2, 3, 1, 0, 0, 255, 3, 1, true, lut);
  EXPECT_EQ(d2[1], kRed);
  EXPECT_EQ(d2[2], 0u);
  L12 grey[2] = {4095, 2048};
  TRC d3[2] = {0, 0};
  AlphaBlendL12ToTRC(grey, 2, 1, 0, 0, kRed, d3, 2, 1, 0, 0, 255, 2, 1, true);
  EXPECT_EQ(d3[0], kRed);
  // 128 is 2048 / 16; truncating 2048 x 255 / 4095 would give 127.
  EXPECT_EQ(int((d3[1] >> 16) & 0xFF), 128);
}

// Each pixel as the blend's formula gives it, over rows of runs and noise of coverage (zero
// runs shorter and longer than eight, repeats, every value) on old pixels that repeat and vary.
TEST(AlphaBlendL08ToTRC, EraseAlphaEqualsThePixelFormulaOverRunsAndNoise) {
  // 203 is a multiple of neither 8 nor 61: a row leaves 3 pixels after its groups of eight, and
  // the pattern of the source starts 20 steps further on in each row.
  constexpr unsigned W = 203, H = 7;
  std::vector<L08> src(W * H);
  std::vector<TRC> dst(W * H);
  unsigned seed = 1;
  // The comma runs the assignment first and then returns the upper 16 bits. The fixed seed makes
  // the noise the same on each run, and unsigned overflow simply wraps.
  const auto next = [&seed] { return seed = seed * 1103515245u + 12345u, seed >> 16; };
  for (unsigned i = 0; i < W * H; ++i) {
    const unsigned k = i % 61;
    src[i] = k < 9 ? 0 : k < 20 ? L08(next() % 3) : k < 30 ? 200 : L08(next());
    // Four of five old pixels repeat with alpha 255, where an erased alpha shows. The fifth is 24
    // bits of noise, so its alpha is 0.
    dst[i] = i % 5 ? bgr(10, 20, 30, 255) : TRC(next() << 8 | next());
  }
  unsigned char lut[256];
  // The table turns coverage round: source 0 becomes 255, and every seventh value from 3 on
  // becomes 0. Code that skipped source zeros before the look-up would fail here.
  for (int v = 0; v < 256; ++v) lut[v] = static_cast<unsigned char>(v % 7 == 3 ? 0 : 255 - v);
  for (const unsigned char* table :
       {static_cast<const unsigned char*>(nullptr), static_cast<const unsigned char*>(lut)})
    for (const unsigned char opacity : {255, 130, 0}) {
      std::vector<TRC> out = dst;
      AlphaBlendL08ToTRCAndEraseA(src.data(), W, H, 0, 0, 0x00C08040u, out.data(), W, H, 0, 0, opacity, W, H, table);
      for (unsigned i = 0; i < W * H; ++i) {
        const int c = table ? table[src[i]] : src[i];
        TRC expected = dst[i] & 0xFF000000u;
        for (int shift = 0; shift < 24; shift += 8) {
          // Both divisions truncate, in this order. Opacity 130 and coverage 200 give a = 26000 /
          // 255 = 101; blue then goes from 10 toward 64 by 54 x 101 / 255 = 21, to 31.
          const int d = int(dst[i] >> shift & 0xFF), s = int(0x00C08040u >> shift & 0xFF), a = opacity * c / 255;
          expected |= TRC((d + (s - d) * a / 255) & 0xFF) << shift;
        }
        // The coverage after the table decides whether alpha is erased, not the opacity: at
        // opacity 0 the colour stays but alpha is still cleared.
        if (c != 0) expected &= 0x00FFFFFFu;
        ASSERT_EQ(out[i], expected) << "pixel " << i << " opacity " << int(opacity) << (table ? " lut" : "");
      }
    }
}

// A coverage of each colour byte: the same value in all three is AlphaBlendL08ToTRC's blend
// (plain and packed, over runs and noise), bytes of their own each follow their own; the
// destination's alpha stays.
TEST(AlphaBlendL08ToTRCByChannel, EvenCoverageIsTheSpreadBlendAndEachByteFollowsItsOwn) {
  constexpr unsigned W = 203, H = 5;
  std::vector<L08> src(W * H);
  std::vector<TRC> dst(W * H);
  unsigned seed = 7;
  const auto next = [&seed] { return seed = seed * 1103515245u + 12345u, seed >> 16; };
  for (unsigned i = 0; i < W * H; ++i) {
    const unsigned k = i % 37;
    src[i] = k < 9 ? 0 : k < 20 ? 255 : L08(next());
    dst[i] = TRC(next() << 16 | next());
  }
  std::vector<std::uint32_t> even(256), own(256);
  // In own, value v covers blue by v, green by v / 2 and red by 255 - v, so a mix-up of the
  // channels changes the result.
  for (unsigned v = 0; v < 256; ++v) even[v] = v * 0x010101u, own[v] = (255 - v) << 16 | (v / 2) << 8 | v;
  for (const bool plain : {true, false})
    for (const unsigned char opacity : {255, 130}) {
      std::vector<TRC> spread = dst, ours = dst;
      AlphaBlendL08ToTRC(src.data(), W, H, 0, 0, 0x00C08040u, spread.data(), W, H, 0, 0, opacity, W, H, plain, nullptr);
      AlphaBlendL08ToTRCByChannel(src.data(), W, H, 0, 0, 0x00C08040u, even.data(), ours.data(), W, H, 0, 0, opacity, W,
                                  H, plain);
      // All four bytes are compared, alpha included. The plain path must agree exactly, the packed
      // one within two levels.
      for (unsigned i = 0; i < W * H; ++i)
        for (int shift = 0; shift < 32; shift += 8)
          ASSERT_NEAR(int(ours[i] >> shift & 0xFF), int(spread[i] >> shift & 0xFF), plain ? 0 : 2)
              << "pixel " << i << " byte " << shift / 8 << " opacity " << int(opacity) << " plain " << plain;
    }
  // Black over white leaves 255 minus the coverage in each byte. Value 200 covers red by 55, green
  // by 100 and blue by 200, which leaves 200, 155 and 55.
  L08 values[3] = {0, 200, 255};
  TRC white[3] = {0xFFFFFFFFu, 0xFFFFFFFFu, 0x80FFFFFFu};
  AlphaBlendL08ToTRCByChannel(values, 3, 1, 0, 0, 0x00000000u, own.data(), white, 3, 1, 0, 0, 255, 3, 1, true);
  EXPECT_EQ(white[0], 0xFF00FFFFu) << "value 0: red fully covered, the others not";
  EXPECT_EQ(white[1], TRC(0xFF000000u | (255 - 55) << 16 | (255 - 100) << 8 | (255 - 200)));
  EXPECT_EQ(white[2], TRC(0x80000000u | 255u << 16 | (255 - 127) << 8 | 0));
}

TEST(GreyToGrey, IncludeZeroTwoLevelAndFlatAlpha) {
  L12 src[4] = {0, 1000, 2000, 3000};
  L08 alpha[4] = {255, 255, 10, 0};
  L12 dst[4] = {500, 500, 500, 500};
  // The last pixel has alpha 0, so its blend leaves the old 500; that is not zero, and two-level
  // output still raises it to 4095.
  AlphaBlendL12ToL12(src, alpha, 4, 1, 0, 0, dst, 4, 1, 0, 0, 255, 0, true, 4, 1, true);
  EXPECT_EQ(dst[0], 500);  // source 0 without includeZero: untouched
  EXPECT_EQ(dst[1], 4095);
  EXPECT_EQ(dst[2], 4095);
  EXPECT_EQ(dst[3], 4095);  // two-level: any non-zero result is full
  L08 s8[2] = {0, 100}, a8[2] = {1, 1}, d8[2] = {50, 50};
  // Alpha 1 counts as full coverage here. Taken in proportion, 1 / 255 would leave both pixels at
  // 50.
  AlphaBlendL08ToL08FlatAlpha(s8, a8, 2, 1, 0, 0, d8, 2, 1, 0, 0, 255, 1, false, 2, 1, true);
  EXPECT_EQ(d8[0], 0);  // includeZero: blended toward 0 with full coverage
  EXPECT_EQ(d8[1], 100);
  L08 d9[2] = {50, 50};
  AlphaBlendL08ToL08(s8, nullptr, 2, 1, 0, 0, d9, 2, 1, 0, 0, 255, 0, true, 2, 1, true);
  EXPECT_EQ(d9[0], 50);
  EXPECT_EQ(d9[1], 100);  // without a plane twoLevel has no effect
}

TEST(Premultiply, ApplyInvertAndPostApply) {
  L08 buf[3] = {0, 200, 100}, alpha[3] = {128, 255, 0};
  // Value 0 under alpha 128 comes back as 1, not 0. Alpha 255 changes nothing, and alpha 0, by
  // which nothing can be divided, leaves the value as it is.
  InvertAlphaL08(buf, alpha, 3, 1, 0, 0, false, 3, 1);
  EXPECT_EQ(buf[0], 1);
  EXPECT_EQ(buf[1], 200);
  EXPECT_EQ(buf[2], 100);
  L08 b2[2] = {200, 200}, a2[2] = {0, 128};
  // Alpha 128 keeps the whole 200, where scaling would give 100; alpha 0 clears the pixel.
  ApplyAlphaToL08(b2, a2, 2, 1, 0, 0, 255, true, 2, 1, true);
  EXPECT_EQ(b2[0], 0);
  EXPECT_EQ(b2[1], 200);
  L12 b3[2] = {4000, 4000};
  PostApplyAlpha(nullptr, b3, 2);
  EXPECT_EQ(b3[0], 4000);
  L08 a3[2] = {255, 51};
  // 4000 x 51 / 255 is exactly 800, so no rounding enters. The call before, with a null alpha
  // plane, left the values alone.
  PostApplyAlpha(a3, b3, 2);
  EXPECT_EQ(b3[0], 4000);
  EXPECT_EQ(b3[1], 800);
}

TEST(Fills, ChessboardFromANegativeOrigin) {
  std::vector<TRC> buf(4 * 2, 0);
  // The cell number must be rounded down: position -1 with cells of 2 is cell -1. Truncation would
  // put it in cell 0 and give column 0 the wrong colour.
  ChessboardFillTRCBuffer(buf.data(), 4, 2, 0, 0, 4, 2, -1, 0, 1, 2, 2);
  // Column 0 is cell -1 (odd), columns 1 and 2 cell 0, column 3 cell 1.
  EXPECT_EQ(buf[0], 2u);
  EXPECT_EQ(buf[1], 1u);
  EXPECT_EQ(buf[2], 1u);
  EXPECT_EQ(buf[3], 2u);
  TRC src[2] = {5, 9}, dst[2] = {0, 0};
  // 9 is the key colour, so the second pixel is skipped and keeps its 0.
  CopyTRCToTRCIfNotKeyColor(src, 2, 1, 0, 0, dst, 2, 1, 0, 0, 2, 1, 9);
  EXPECT_EQ(dst[0], 5u);
  EXPECT_EQ(dst[1], 0u);
  unsigned char out[6];
  // Alpha is dropped and the pixels close up to three bytes, so the second one starts at out[3].
  ConvertBufferFrom32To24Bits(std::vector<TRC>{bgr(1, 2, 3, 4), bgr(5, 6, 7, 8)}.data(), out, 2);
  EXPECT_EQ(out[3], 5);
  EXPECT_EQ(out[5], 7);
  EXPECT_EQ(blue(bgr(1, 2, 3)), 1);
}

TEST(ScaledBGR, NearestAlphaPixelPaintsTheColour) {
  // 2 x 1 alpha image (24-bit, row padded to 8 bytes), 4 x 1 destination at scale 0.5.
  unsigned char alpha[8] = {255, 0, 0, 0, 0, 0, 0, 0};
  unsigned char dst[12] = {};
  // Destination columns 0 and 1 map to alpha pixel 0, columns 2 and 3 to pixel 1. Bytes 2, 5 and 8
  // are the red of the first three destination pixels.
  AlphaBlendBGR24AlphaToBGR24(alpha, 2, 1, kRed, dst, 4, 1, 0.5, 1.0);
  EXPECT_EQ(dst[2], 255);
  EXPECT_EQ(dst[5], 255);
  EXPECT_EQ(dst[8], 0);
}

}  // namespace

}  // namespace blend_test
