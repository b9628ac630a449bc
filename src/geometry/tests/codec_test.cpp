// The compressed line form: golden byte examples and random edits against an expanded
// reference copy, for every pixel width.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "geometry/lines/line_codec.h"
#include "geometry/lines/line_heap.h"
#include "geometry/tests/line_reference.h"

namespace codec_test {

using namespace veyra::lines;
using veyra::test::lines::Buffer;
using veyra::test::lines::expandAll;
using veyra::test::lines::isValidLine;
using veyra::test::lines::randomPixels;

// The decoder takes the width from its caller, since the elements never store it. In a byte
// element the top bit marks a literal and the low seven bits are the count. So 0x03 0x05 is a run
// of three 5s, and 0x82 0x07 0x09 is a literal of two pixels, five pixels in all.
TEST(LineCodec, GoldenExamplesDecode) {
  const std::uint8_t mixed[] = {0x03, 0x05, 0x82, 0x07, 0x09};
  std::vector<std::uint8_t> out(5);
  UncompressLine(mixed, out.data(), 5);
  EXPECT_EQ(out, (std::vector<std::uint8_t>{5, 5, 5, 7, 9}));

  // A leading zero header gives one value for the entire line, so two elements cover 1000 pixels,
  // far more than the 127 a byte count can hold.
  const std::uint8_t uniform[] = {0x00, 0x0C};
  std::vector<std::uint8_t> many(1000);
  UncompressLine(uniform, many.data(), 1000);
  EXPECT_EQ(many, std::vector<std::uint8_t>(1000, 12));

  // The flag is the top bit of the element, 0x8000 at 16 bits. With a zero count at the start of
  // the line, it means that the remaining elements are the pixels themselves.
  const std::uint16_t whole[] = {0x8000, 1, 2, 3};
  std::vector<std::uint16_t> w(3);
  UncompressLine(whole, w.data(), 3);
  EXPECT_EQ(w, (std::vector<std::uint16_t>{1, 2, 3}));
}

TEST(LineCodec, FlatLineCompressesToTheUniformForm) {
  std::vector<std::uint8_t> px(1000, 12);
  Buffer<std::uint8_t> b;
  CompressLine(px.data(), 1000, &b.p, &b.used, &b.alloc);
  ASSERT_EQ(b.used, 2u);
  EXPECT_EQ(b.p[0], 0);
  EXPECT_EQ(b.p[1], 12);
}

TEST(LineCodec, MixedPixelsCompressToTheExampleSegments) {
  const std::uint8_t px[] = {5, 5, 5, 7, 9};
  Buffer<std::uint8_t> b;
  CompressLine(px, 5, &b.p, &b.used, &b.alloc);
  ASSERT_EQ(b.used, 5u);
  EXPECT_EQ(std::vector<std::uint8_t>(b.p, b.p + 5), (std::vector<std::uint8_t>{3, 5, 0x82, 7, 9}));
}

TEST(LineCodec, NoisyLineFallsBackToTheWholeLiteralForm) {
  std::vector<std::uint8_t> px(300);
  // Neighbours always differ by 7 modulo 256, so no run exists. One header plus 300 pixels makes
  // 301 elements, while separate literals of at most 127 pixels would need three headers and 303.
  for (std::size_t i = 0; i < px.size(); ++i) px[i] = static_cast<std::uint8_t>(i * 7);
  Buffer<std::uint8_t> b;
  CompressLine(px.data(), 300, &b.p, &b.used, &b.alloc);
  EXPECT_EQ(b.used, 301u);
  EXPECT_EQ(b.p[0], 0x80);
}

template <class T>
class LineCodecTyped : public ::testing::Test {};
using Widths = ::testing::Types<std::uint8_t, std::uint16_t, std::uint32_t>;
TYPED_TEST_SUITE(LineCodecTyped, Widths);

TYPED_TEST(LineCodecTyped, RandomEditsMatchTheExpandedReference) {
  using T = TypeParam;
  std::mt19937 rng(42);
  // The widths straddle the largest counts: 127 and 128 for bytes, and 40000 lies above the 32767
  // that a 16-bit header can hold, so long stretches must be split there.
  for (unsigned width : {1u, 2u, 3u, 126u, 127u, 128u, 255u, 1000u, 40000u}) {
    std::vector<T> ref = randomPixels<T>(rng, width, 4);
    Buffer<T> line;
    CompressLine(ref.data(), width, &line.p, &line.used, &line.alloc);
    for (int step = 0; step < 60; ++step) {
      const unsigned start = rng() % width;
      // The count is limited to the pixels left after start, so an edit never crosses the end of
      // the line. At width 1 it is always one pixel at 0.
      const unsigned count = 1 + rng() % std::min(width - start, 300u);
      std::vector<T> px = randomPixels<T>(rng, count, 1 + rng() % 3);
      Buffer<T> part;
      CompressPart(px.data(), count, &part.p, &part.used, &part.alloc);
      const auto mode = static_cast<_EOptimizeMode>(rng() % 4);
      PutCompressedPart(part.p, part.used, &line.p, width, &line.used, &line.alloc, start, count, mode);
      std::copy(px.begin(), px.end(), ref.begin() + start);
      // The form is checked before expandAll walks its headers, and the assertion ends the test,
      // so a bad splice is reported at the step that made it.
      ASSERT_TRUE(isValidLine(line.p, line.used, width)) << "width " << width << " step " << step;
      ASSERT_LE(line.used, line.alloc);
      ASSERT_EQ(expandAll(line, width), ref) << "width " << width << " step " << step;

      // A stretch read back as a compressed part and expanded again.
      const unsigned from = rng() % width;
      const unsigned n = 1 + rng() % (width - from);
      Buffer<T> got;
      GetCompressedPart(line.p, width, line.used, from, n, &got.p, &got.used, &got.alloc);
      ASSERT_TRUE(isValidLine(got.p, got.used, n));
      std::vector<T> back(n);
      // The same stretch is now read a second way, straight to pixels. It must match the
      // reference, and the compressed part in got must expand to the same pixels.
      UncompressPart(line.p, from, back.data(), 0, n);
      ASSERT_EQ(back, std::vector<T>(ref.begin() + from, ref.begin() + from + n));
      ASSERT_EQ(expandAll(got, n), back);
    }
    // Both optimisations keep the pixels and leave a valid line.
    OptimizeCompressionSegments(&line.p, line.p, line.p + line.used, width, &line.used, &line.alloc);
    OptimizeCompressedLine(&line.p, line.p, line.p + line.used, width, &line.used, &line.alloc);
    ASSERT_TRUE(isValidLine(line.p, line.used, width));
    ASSERT_EQ(expandAll(line, width), ref);
  }
}

TYPED_TEST(LineCodecTyped, UniColoredTurnsAOneValueLineUniform) {
  using T = TypeParam;
  std::vector<T> px(500, T{3});
  px[10] = 4;
  Buffer<T> line;
  CompressLine(px.data(), 500, &line.p, &line.used, &line.alloc);
  // A run of one pixel with value 3 replaces the lone 4 at index 10. All 500 pixels are then
  // equal, and this mode must shrink the line to a zero header and the value.
  const T one[2] = {1, 3};
  PutCompressedPart(one, 2, &line.p, 500, &line.used, &line.alloc, 10, 1, OptimizeMode_UniColored);
  EXPECT_EQ(line.used, 2u);
  EXPECT_EQ(line.p[0], 0);
  EXPECT_EQ(line.p[1], 3);
}

TYPED_TEST(LineCodecTyped, SegmentOffsetsAddressTheHoldingSegment) {
  using T = TypeParam;
  const T px[] = {5, 5, 5, 7, 9};
  Buffer<T> line;
  CompressLine(px, 5, &line.p, &line.used, &line.alloc);
  T* seg = nullptr;
  unsigned first = 0, offset = 0;
  // Pixel 4 lies in the literal that starts at element 2 and pixel 3. The offset counts elements
  // from the header: 7 is at 1 and 9 at 2. Within a run, as for pixel 1 below, it leads to the
  // single value element at 1.
  GetCompressionSegmentOffsets(line.p, 5, 4, &seg, &first, &offset);
  EXPECT_EQ(seg, line.p + 2);
  EXPECT_EQ(first, 3u);
  EXPECT_EQ(offset, 2u);
  GetCompressionSegmentOffsets(line.p, 5, 1, &seg, &first, &offset);
  EXPECT_EQ(seg, line.p);
  EXPECT_EQ(offset, 1u);
}

}  // namespace codec_test
