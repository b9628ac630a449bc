/*
 * Checks the conversions among packed 8-bit Lab, BGRA, BGR and XYZ against exact values, round
 * trips and slower per-pixel calculations. The Display tests depend on a fixture that prepares the
 * monitor transforms, while the Lab8 and PackedLab tests run without it. A packed word holds b, a,
 * L and X, or blue, green, red and alpha, from the lowest byte up. Many calls convert in place,
 * with one buffer cast to serve as both source and destination, so a conversion must read a pixel
 * before it overwrites it.
 */
#include <gtest/gtest.h>
#include <lcms2.h>

#include <cstdlib>
#include <cstring>
#include <random>
#include <thread>
#include <vector>

#include "cromvik_fixture.h"
#include "framework/veyra_exception.h"
#include "funclib/colour_conversion/colour_maths_p.h"
#include "funclib/colour_conversion/colour_space.h"
#include "funclib/colour_conversion/error_numbers.h"
#include "funclib/colour_conversion/lab_tables_p.h"
#include "funclib/colour_conversion/packed_pixels.h"

namespace packed_pixels_test {

namespace {

using cromvik_test::baLX;
using cromvik_test::chan;
using cromvik_test::Display;

// The fixed seed gives the same words on every run, and since all 32 bits are random, the X bytes
// vary and many colours lie far outside a monitor's gamut.
std::vector<unsigned> randomBaLX(int n, unsigned seed) {
  std::mt19937 rng(seed);
  std::vector<unsigned> v(n);
  for (auto& w : v) w = rng();
  return v;
}

TEST(Lab8, EncodingAndDecoding) {
  using veyra::colour_conversion::encodeLab8;
  // L is scaled so that 100 becomes 255.
  EXPECT_EQ(encodeLab8(100, 0, 0).L, 255);
  EXPECT_EQ(encodeLab8(0, 0, 0).L, 0);
  EXPECT_EQ(encodeLab8(50, 0, -127.5f).b, 0);
  EXPECT_EQ(encodeLab8(50, 0, 0).a, 127);
  // a and b are offset by 127 and rounded: 127.4 + 127 = 254.4 gives 254, and 127.6 + 127 = 254.6
  // gives 255.
  EXPECT_EQ(encodeLab8(50, 127.4f, 127.6f).a, 254);
  EXPECT_EQ(encodeLab8(50, 127.4f, 127.6f).b, 255);
  // Values outside the byte range are clamped and do not wrap round.
  EXPECT_EQ(encodeLab8(50, -300, 300).a, 0);
  float lab[3];
  // Decoding takes the 127 off again, so the byte range 0 to 255 stands for -127 to 128.
  veyra::colour_conversion::decodeLab8({255, 127, 255}, lab);
  EXPECT_FLOAT_EQ(lab[0], 100);
  EXPECT_FLOAT_EQ(lab[1], 0);
  EXPECT_FLOAT_EQ(lab[2], 128);
}

TEST_F(Display, WhiteAndXKeptAsAlphaInPlace) {
  std::vector<unsigned> buf = {baLX(255, 127, 127, 0x5A), baLX(0, 127, 127, 0x11)};
  baLXToBGRA(reinterpret_cast<unsigned char*>(buf.data()), buf.data(), 2);
  EXPECT_EQ(buf[0], 0x5AFFFFFFu);
  EXPECT_EQ(buf[1], 0x11000000u);
  // The destination starts with 0x12 in its top byte, so the 0x77 expected below can only come
  // from the source's X.
  std::vector<unsigned> src = {baLX(255, 127, 127, 0x77)}, dst = {0x12345678u};
  baLXToBGRA_CopyXtoA(reinterpret_cast<unsigned char*>(src.data()), dst.data(), 1);
  EXPECT_EQ(dst[0], 0x77FFFFFFu);
}

TEST_F(Display, AgreesWithTransicc) {
  // Relative colorimetric intent, the intent this fixture initialised.
  cromvik_test::expectDisplayAsTransicc(cromvik_test::inGamutBaLX(), cromvik_test::kSrgb, 1);
}

TEST_F(Display, RoundTripThroughTheMonitorProfile) {
  std::vector<unsigned> bgra(4096);
  std::mt19937 rng(3);
  // Away from the gamut surface, where a step of 8-bit Lab is a step of a few levels.
  std::uniform_int_distribution<unsigned> level(40, 215);
  for (auto& w : bgra) w = level(rng) | level(rng) << 8 | level(rng) << 16 | 0xFF000000u;
  std::vector<unsigned> lab = bgra;
  BGRATobaLX(lab.data(), reinterpret_cast<unsigned char*>(lab.data()), int(lab.size()));
  for (std::size_t i = 0; i < lab.size(); ++i) ASSERT_EQ(lab[i] >> 24, 0xFFu);  // X kept
  std::vector<unsigned> back = lab;
  baLXToBGRA(reinterpret_cast<unsigned char*>(back.data()), back.data(), int(back.size()));
  // 8-bit Lab quantises: a few levels of difference per channel.
  int worst = 0;
  for (std::size_t i = 0; i < bgra.size(); ++i)
    for (int c = 0; c < 3; ++c) {
      const int d = std::abs(chan(bgra[i], c) - chan(back[i], c));
      worst = std::max(worst, d);
    }
  EXPECT_LE(worst, 6);
  // The float forms skip the 8-bit Lab step, so this round trip is held to one level per channel.
  float rgb[3] = {200, 40, 90}, xyz[3], again[3];
  RGBToXYZ(rgb, xyz);
  XYZToRGB(xyz, again);
  for (int c = 0; c < 3; ++c) EXPECT_NEAR(again[c], rgb[c], 1.0);
}

TEST_F(Display, ChunksKeysAndOutputSizes) {
  const std::vector<unsigned> src = randomBaLX(2500, 5);
  std::vector<unsigned> whole(2500), parts(2500);
  baLXToBGRA(reinterpret_cast<const unsigned char*>(src.data()), whole.data(), 2500);
  // Converting in pieces of 1000, 1000 and 500 must give the same words as one call of 2500, so no
  // result may depend on where a pixel stands in its call.
  for (int start : {0, 1000, 2000}) {
    baLXToBGRA(reinterpret_cast<const unsigned char*>(src.data() + start), parts.data() + start,
               start == 2000 ? 500 : 1000);
  }
  EXPECT_EQ(whole, parts);
  // 2500 pixels of three bytes fill 7500; the four bytes of 0xEE behind them show a write past the
  // end.
  std::vector<unsigned char> bgr(7500 + 4, 0xEE);
  baLXToBGR(reinterpret_cast<const unsigned char*>(src.data()), bgr.data(), 2500, nullptr);
  EXPECT_EQ(bgr[7500], 0xEE);
  for (int i = 0; i < 2500; i += 97) {
    for (int c = 0; c < 3; ++c) ASSERT_EQ(bgr[3 * i + c], chan(whole[i], c));
  }
  // The key is matched as a whole 32-bit word, and a pixel equal to it passes through unconverted
  // in both directions.
  const unsigned key = src[7];
  std::vector<unsigned> keyed = src;
  keyed[8] = key ^ 0x01000000u;  // differs in the X byte only: converted
  std::vector<unsigned> out = keyed;
  baLXToBGRA_Ignore1Color(reinterpret_cast<unsigned char*>(out.data()), out.data(), 2500, key);
  EXPECT_EQ(out[7], key);
  EXPECT_NE(out[8], key);
  // Only the colour bytes are compared here, because the top byte depends on what the destination
  // held before: out was converted in place, whole was not.
  EXPECT_EQ(out[9] & 0xFFFFFFu, whole[9] & 0xFFFFFFu);
  std::vector<unsigned> back = out;
  BGRATobaLX_Ignore1Color(back.data(), reinterpret_cast<unsigned char*>(back.data()), 2500, key);
  EXPECT_EQ(back[7], key);
  std::vector<unsigned> untouched = {0xDEADBEEFu};
  // A count of zero is valid and must leave the destination alone.
  baLXToBGRA(reinterpret_cast<const unsigned char*>(src.data()), untouched.data(), 0);
  EXPECT_EQ(untouched[0], 0xDEADBEEFu);
}

TEST_F(Display, TwoDimensionalFormsClipAtEveryEdge) {
  const unsigned W = 8, H = 4;
  std::vector<unsigned> buf = randomBaLX(W * H, 9), orig = buf;
  // The 10 x 10 rectangle at (6, 1) overhangs the 8 x 4 buffer, so just columns 6 and 7 of rows 1
  // to 3 may change.
  Convert2DBufferFrom_baLX_To_BGRA(buf.data(), W, H, 6, 1, 10, 10);
  for (unsigned y = 0; y < H; ++y)
    for (unsigned x = 0; x < W; ++x) {
      const bool inRect = x >= 6 && y >= 1;
      if (!inRect) {
        EXPECT_EQ(buf[y * W + x], orig[y * W + x]) << x << "," << y;
      }
    }
  std::vector<unsigned> before = buf;
  // The next three rectangles start at the bottom edge, to the right of the buffer, and far to the
  // right, so none may touch a pixel.
  Convert2DBufferFrom_BGRA_To_baLX(buf.data(), W, H, 0, H, 3, 3);
  Convert2DBufferFrom_BGRA_To_baLX(buf.data(), W, H, W + 5, 0, 3, 3);
  // Here 0xFFFFFFF0 + 0x20 wraps to 0x10 in 32 bits; a clip that trusted this sum would take the
  // rectangle for one ending at column 16.
  Convert2DBufferFrom_baLX_To_BGRA_CopyXtoA(buf.data(), W, H, 0xFFFFFFF0u, 0, 0x20, 1);
  EXPECT_EQ(buf, before);
}

TEST_F(Display, XyzFormsAndOverflow) {
  // L = 100 with b byte 0 (b = -127): Z of the adapted colour exceeds 200 -> 65535.
  float lab[3] = {100, 0, -127}, xyz[3];
  LabToXYZ(lab, xyz);
  // The 16-bit encoding uses 327.68 steps per unit, so 200 would need 65536 and larger values have
  // to saturate.
  const veyra::colour_conversion::Vec3 d50 =
      veyra::colour_conversion::adapt(veyra::colour_conversion::adapt65To50(), {xyz[0], xyz[1], xyz[2]});
  EXPECT_GT(d50[2], 200);
  EXPECT_EQ(veyra::colour_conversion::encodeXYZ16(d50[2]), 65535);
  // These are about 94.81, 100 and 107.30, the D65 white.
  const unsigned short white16[3] = {31068, 32768, 35161};  // W65 x 327.68
  // XYZ has no fourth component, so the 0x42 already in the destination's last byte must survive.
  unsigned char bgra[4] = {0, 0, 0, 0x42};
  XYZToBGRA(white16, bgra, 1);
  EXPECT_EQ(bgra[0], 255);
  EXPECT_EQ(bgra[2], 255);
  EXPECT_EQ(bgra[3], 0x42);
  unsigned char labx[4] = {0, 0, 0, 0x42};
  XYZToLabX(white16, labx, 1);
  EXPECT_EQ(labx[0], 255);
  EXPECT_EQ(labx[1], 127);
  EXPECT_EQ(labx[3], 0x42);
  unsigned w = 0xFFFFFFFFu;
  unsigned short back[3];
  BGRAToXYZ(&w, back, 1);
  EXPECT_NEAR(back[1], 32768, 40);
  EXPECT_NEAR(back[0], 31068, 60);
  float rgb16[3];
  XYZToRGB(white16, rgb16);
  // With 16-bit input the RGB result is on the 0 to 65535 scale.
  EXPECT_NEAR(rgb16[0], 65535, 2);
}

// D50 XYZ to packed Lab against the formulas it stands for, over the whole 16-bit range
// (components past 200 included) and the dark end where the Lab function turns linear.
TEST(PackedLab, D50XyzToBaLXStaysWithinOneLevelOfTheFormulas) {
  namespace cv = veyra::colour_conversion;
  // Sixteen levels on three axes give 4096 colours. 290 and 291 lie on either side of the Lab
  // function's break for a white of 100: 216 / 24389 x 100 x 327.68 is about 290.2.
  std::vector<unsigned short> xyz;
  const unsigned short levels[] = {0,    1,    7,     40,    95,    290,   291,   1000,
                                   4500, 9000, 20000, 31595, 32768, 40000, 52000, 65535};
  for (auto x : levels)
    for (auto y : levels)
      for (auto z : levels) xyz.insert(xyz.end(), {x, y, z});
  const std::size_t n = xyz.size() / 3;
  // The top byte is preset, because the conversion may write only the three Lab bytes.
  std::vector<unsigned> got(n, 0x5A000000u);
  XYZ_D50TobaLX(xyz.data(), reinterpret_cast<unsigned char*>(got.data()), int(n));
  for (std::size_t i = 0; i < n; ++i) {
    // The reference takes the long way: decode to floating point, adapt from D50 to D65, then
    // apply the Lab formula and the 8-bit encoding.
    const cv::Vec3 d65 = cv::adapt(cv::adapt50To65(), {cv::decodeXYZ16(xyz[3 * i]), cv::decodeXYZ16(xyz[3 * i + 1]),
                                                       cv::decodeXYZ16(xyz[3 * i + 2])});
    const float in[3] = {float(d65[0]), float(d65[1]), float(d65[2])};
    float lab[3];
    XYZToLab(in, lab);
    const cv::Lab8 e = cv::encodeLab8(lab[0], lab[1], lab[2]);
    // The order b, a, L matches the channel numbers of chan, which count from the lowest byte.
    const int want[3] = {e.b, e.a, e.L};
    for (int c = 0; c < 3; ++c)
      ASSERT_LE(std::abs(chan(got[i], c) - want[c]), 1)
          << "XYZ " << xyz[3 * i] << " " << xyz[3 * i + 1] << " " << xyz[3 * i + 2];
    ASSERT_EQ(got[i] >> 24, 0x5Au);
  }
}

// A row of packed Lab decodes (four pixels at a time where the processor allows) to the very
// words of the pixel-by-pixel decoding, for every byte triple, and in rows of another layout
// whose length is no multiple of four.
TEST(PackedLab, RowDecodingGivesThePixelDecodingsWords) {
  const auto& t = veyra::colour_conversion::LabToXyz50::instance();
  // One buffer holds all 65536 pairs of a and b for a single L, so 256 passes cover every byte
  // triple.
  std::vector<std::uint8_t> baLX(4 * 65536);
  std::vector<std::uint16_t> got(3 * 65536);
  for (int L = 0; L < 256; ++L) {
    for (int ab = 0; ab < 65536; ++ab) {
      baLX[4 * ab] = std::uint8_t(ab), baLX[4 * ab + 1] = std::uint8_t(ab >> 8), baLX[4 * ab + 2] = std::uint8_t(L);
      // A nonzero X byte would show up in the result if the row decoder mixed it in.
      baLX[4 * ab + 3] = 0xA5;
    }
    // The 4 is the distance between pixels in bytes, and {2, 1, 0} are the offsets of L, a and b
    // within a pixel.
    t.row(baLX.data(), 4, {2, 1, 0}, got.data(), 65536);
    for (int ab = 0; ab < 65536; ++ab) {
      std::uint16_t want[3];
      t(std::uint8_t(L), std::uint8_t(ab >> 8), std::uint8_t(ab), want);
      for (int k = 0; k < 3; ++k)
        ASSERT_EQ(got[3 * ab + k], want[k]) << "L " << L << " a " << (ab >> 8) << " b " << (ab & 255);
    }
  }
  // Lengths 1 and 3 never fill a group of four; 7 and 1001 leave 3 and 1 pixels after the full
  // groups.
  for (int n : {1, 3, 7, 1001}) {
    std::vector<std::uint8_t> lab(3 * std::size_t(n));
    // The braces matter: with parentheses this line would declare a function taking an unsigned n.
    std::mt19937 rng{unsigned(n)};
    for (auto& v : lab) v = std::uint8_t(rng());
    t.row(lab.data(), 3, {0, 1, 2}, got.data(), n);
    for (int i = 0; i < n; ++i) {
      std::uint16_t want[3];
      t(lab[3 * i], lab[3 * i + 1], lab[3 * i + 2], want);
      for (int k = 0; k < 3; ++k) ASSERT_EQ(got[3 * i + k], want[k]) << n << " pixels, pixel " << i;
    }
  }
}

TEST_F(Display, SharedTransformsAcrossThreads) {
  const std::vector<unsigned> src = randomBaLX(20000, 21);
  std::vector<unsigned> ref(src.size());
  // The reference is made on one thread before the others start.
  baLXToBGRA(reinterpret_cast<const unsigned char*>(src.data()), ref.data(), int(src.size()));
  std::vector<std::vector<unsigned>> outs(6, std::vector<unsigned>(src.size()));
  std::vector<std::thread> threads;
  // Each thread writes its own output and shares just the source, which nobody changes. The lambda
  // refers to an element of outs, so outs must not be resized before the threads are joined.
  for (auto& o : outs) {
    threads.emplace_back(
        [&src, &o] { baLXToBGRA(reinterpret_cast<const unsigned char*>(src.data()), o.data(), int(src.size())); });
  }
  for (auto& t : threads) t.join();
  for (const auto& o : outs) EXPECT_EQ(o, ref);
}

TEST_F(Display, NegativeCountIsAConversionFailure) {
  unsigned w = 0;
  try {
    baLXToBGRA(reinterpret_cast<unsigned char*>(&w), &w, -1);
    // FAIL returns from the test without throwing, so it cannot end up in the handler below.
    FAIL();
  } catch (const CVeyraException& e) {
    EXPECT_EQ(e.errNumber(), veyra::colour_conversion::err::ConversionFailed);
  }
}

}  // namespace

}  // namespace packed_pixels_test
