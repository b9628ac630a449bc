// The line stepper: reads of both instances against the decoded line, the cursor rules
// of the compressed walk, and the refusals that keep every walk inside the used elements.
#include <gtest/gtest.h>

#include "engines/lineops/testing/line_fixture.h"
#include "framework/interfaces/line_stepper.h"

namespace stepper_test {

using namespace veyra::test::lineops;

namespace {

// Odd types read compressed lines, even ones expanded lines.
ComPtr<ILineStepper> stepper(int type) { return engine<ILineStepper>(CLSID_LineStepper, {type}); }

int typeOf(int bytes, bool compressed) { return (bytes == 1 ? 1 : bytes == 2 ? 3 : 5) + (compressed ? 0 : 1); }

// Returns the pixel under the cursor, then moves on by one.
unsigned inc(ILineStepper* s) {
  unsigned v = 0;
  EXPECT_EQ(s->GetPixelInc(&v), S_OK);
  return v;
}
// Returns the run length first, then the value. A max of 0 sets no limit; any other value caps the
// run.
std::pair<unsigned, unsigned> incEx(ILineStepper* s, unsigned max = 0) {
  unsigned r = 0, v = 0;
  EXPECT_EQ(s->GetPixelIncEx(&r, max, &v), S_OK);
  return {r, v};
}
unsigned at(ILineStepper* s, unsigned p) {
  unsigned v = 0;
  EXPECT_EQ(s->GetPixel(p, &v), S_OK);
  return v;
}

// A run of three 7s and the literal 1 2 3.
ComPtr<ILineData> runAndLiteral() { return rawLine<std::uint8_t>({0x03, 0x07, 0x83, 1, 2, 3}, 6); }

}  // namespace

TEST(LineStepper, StepsForwardAcrossTheLineEndAndReadsRunsWhole) {
  auto line = runAndLiteral();
  auto s = stepper(1);
  ASSERT_EQ(s->SetLine(line.Get(), 0), S_OK);
  std::vector<unsigned> got;
  // Ten reads of six pixels: the seventh read is pixel 0 again.
  for (int i = 0; i < 10; ++i) got.push_back(inc(s.Get()));
  EXPECT_EQ(got, (std::vector<unsigned>{7, 7, 7, 1, 2, 3, 7, 7, 7, 1}));

  s->SetLine(line.Get(), 0);
  using P = std::pair<unsigned, unsigned>;
  // The run comes back in one call, while the literal's pixels come singly because their
  // neighbours differ.
  EXPECT_EQ(incEx(s.Get()), P(3, 7));
  EXPECT_EQ(incEx(s.Get()), P(1, 1));
  EXPECT_EQ(incEx(s.Get()), P(1, 2));
  EXPECT_EQ(incEx(s.Get()), P(1, 3));
  // With a limit the run is cut and the cursor stays inside it.
  s->SetLine(line.Get(), 0);
  // Two of the three 7s are taken, so one more is read before the literal begins.
  EXPECT_EQ(incEx(s.Get(), 2), P(2, 7));
  EXPECT_EQ(inc(s.Get()), 7u);
  EXPECT_EQ(inc(s.Get()), 1u);
}

TEST(LineStepper, JumpsAndStepsBackwards) {
  auto line = runAndLiteral();
  auto s = stepper(1);
  s->SetLine(line.Get(), 0);
  // Forward into the literal, back into the run and forward again: a jump back cannot be served by
  // walking on from the current segment.
  EXPECT_EQ(at(s.Get(), 4), 2u);
  EXPECT_EQ(at(s.Get(), 1), 7u);
  EXPECT_EQ(at(s.Get(), 5), 3u);
  s->SetLine(line.Get(), 3);
  unsigned v = 0;
  // Returns the pixel under the cursor and then steps back. From pixel 3 the two calls give pixels
  // 3 and 2, crossing from the literal into the run, and leave the cursor on pixel 1 for the inc
  // below.
  EXPECT_EQ(s->GetPixelDec(&v), S_OK);
  EXPECT_EQ(v, 1u);
  EXPECT_EQ(s->GetPixelDec(&v), S_OK);
  EXPECT_EQ(v, 7u);
  EXPECT_EQ(inc(s.Get()), 7u);
}

TEST(LineStepper, OneColourAndWholeLiteralLinesWrap) {
  auto uni = rawLine<std::uint16_t>({0, 0x0ABC}, 1000);
  auto s = stepper(3);
  ASSERT_EQ(s->SetLine(uni.Get(), 0), S_OK);
  // Two and a half turns. The header 0 has no count, so the wrap has to come from the line's
  // length of 1000.
  for (int i = 0; i < 2500; ++i) ASSERT_EQ(inc(s.Get()), 0x0ABCu);
  s->SetLine(uni.Get(), 0);
  EXPECT_EQ(incEx(s.Get()), std::make_pair(1000u, 0x0ABCu));
  // The cursor went round: the next run starts again at pixel 0.
  EXPECT_EQ(incEx(s.Get()), std::make_pair(1000u, 0x0ABCu));

  // 0x80 is the literal bit without a count: as many values follow as the line has pixels.
  auto lit = rawLine<std::uint8_t>({0x80, 4, 5, 6}, 3);
  auto t = stepper(1);
  t->SetLine(lit.Get(), 0);
  std::vector<unsigned> got;
  for (int i = 0; i < 7; ++i) got.push_back(inc(t.Get()));
  EXPECT_EQ(got, (std::vector<unsigned>{4, 5, 6, 4, 5, 6, 4}));
  EXPECT_EQ(at(t.Get(), 1), 5u);
}

TEST(LineStepper, ExpandedReaderCountsRunsFromTheCursor) {
  auto line = lineOf<std::uint16_t>({5, 5, 5, 9}, false);
  auto s = stepper(4);
  ASSERT_EQ(s->SetLine(line.Get(), 0), S_OK);
  // There are no segments to read a length from, so the run is found by comparing neighbours. It
  // leaves the cursor on pixel 3, the 9.
  EXPECT_EQ(incEx(s.Get()), std::make_pair(3u, 5u));
  EXPECT_EQ(inc(s.Get()), 9u);
}

template <class T>
void readsEqualTheDecodedLine(bool compressed) {
  for (const std::vector<T>& px : lineFamilies<T>(40000)) {
    auto line = lineOf(px, compressed);
    auto s = stepper(typeOf(sizeof(T), compressed));
    const unsigned n = static_cast<unsigned>(px.size());
    SCOPED_TRACE(testing::Message() << "bytes " << sizeof(T) << " n " << n << " compressed " << compressed);
    ASSERT_EQ(s->SetLine(line.Get(), 0), S_OK);
    // Two full rounds, so the step from the last pixel to the first is covered for every line.
    for (unsigned i = 0; i < 2 * n; ++i) ASSERT_EQ(inc(s.Get()), px[i % n]) << i;
    // Backwards from the last pixel.
    s->SetLine(line.Get(), n - 1);
    // Stops at pixel 1, whose read moves the cursor to 0. Stepping back from pixel 0 fails, so
    // that pixel is read by position afterwards.
    for (unsigned i = n - 1; i > 0; --i) {
      unsigned v = 0;
      ASSERT_EQ(s->GetPixelDec(&v), S_OK);
      ASSERT_EQ(v, px[i]);
    }
    EXPECT_EQ(at(s.Get(), 0), px[0]);
    // By runs: maximal runs of equal pixels, up to the line end.
    s->SetLine(line.Get(), 0);
    std::vector<T> runs;
    while (runs.size() < n) {
      const auto [r, v] = incEx(s.Get());
      // A run of zero would keep this loop going for ever, hence the ASSERT.
      ASSERT_GT(r, 0u);
      // A run must end at the line end or before a different pixel, even when it spans segments:
      // 300 equal bytes need at least three runs of up to 127, yet have to come back as one.
      ASSERT_TRUE(runs.size() + r == n || px[runs.size() + r] != v);
      runs.insert(runs.end(), r, static_cast<T>(v));
    }
    EXPECT_EQ(runs, px);
    // Jumps both ways.
    std::mt19937 rng(n);
    for (int k = 0; k < 200; ++k) {
      const unsigned p = rng() % n;
      ASSERT_EQ(at(s.Get(), p), px[p]) << p;
    }
  }
}

TEST(LineStepper, ReadsForwardsBackwardsAndByRunsEqualTheDecodedLine) {
  for (bool compressed : {true, false}) {
    readsEqualTheDecodedLine<std::uint8_t>(compressed);
    readsEqualTheDecodedLine<std::uint16_t>(compressed);
    readsEqualTheDecodedLine<std::uint32_t>(compressed);
  }
}

TEST(LineStepper, RefusesLinesItCannotRead) {
  auto compressedLine = runAndLiteral();
  auto expandedLine = lineOf<std::uint8_t>({1, 2, 3}, false);
  auto wide = lineOf<std::uint16_t>({1, 2, 3}, true);
  struct Case {
    int type;
    // A plain pointer that owns nothing; the smart pointers above keep the lines alive while the
    // cases run.
    ILineData* line;
    int error;
  } cases[] = {
      {1, nullptr, 4244},    {2, nullptr, 4244}, {1, expandedLine.Get(), 4245}, {2, compressedLine.Get(), 4245},
      {1, wide.Get(), 4245},
  };
  for (const Case& c : cases) {
    auto s = stepper(c.type);
    auto keep = c.type == 1 ? compressedLine : expandedLine;
    // Set at pixel 1 and not 0, so the refused call, which asks for pixel 0, could be noticed by
    // its position too: the expanded line has 2 at pixel 1 and 1 at pixel 0.
    ASSERT_EQ(s->SetLine(keep.Get(), 1), S_OK);
    EXPECT_EQ(s->SetLine(c.line, 0), E_FAIL);
    EXPECT_EQ(lastError(s.Get()), c.error);
    // The line set before stays set.
    EXPECT_EQ(inc(s.Get()), c.type == 1 ? 7u : 2u);
  }
}

TEST(LineStepper, PositionsOutsideTheLineFailWithoutMovingTheCursor) {
  for (int type : {1, 2}) {
    auto line = type == 1 ? runAndLiteral() : lineOf<std::uint8_t>({7, 7, 7, 1, 2, 3}, false);
    auto s = stepper(type);
    unsigned v = 0, r = 0;
    // 6 is the length, one past the last valid position.
    EXPECT_EQ(s->SetLine(line.Get(), 6), E_FAIL);
    EXPECT_EQ(lastError(s.Get()), 3);
    ASSERT_EQ(s->SetLine(line.Get(), 0), S_OK);
    // Unlike a step forward, a step back does not go round: at pixel 0 it fails.
    EXPECT_EQ(s->GetPixelDec(&v), E_FAIL);
    EXPECT_EQ(lastError(s.Get()), 3);
    EXPECT_EQ(s->GetPixel(6, &v), E_FAIL);
    // The largest unsigned value would wrap to 0 if one were added to it, so the bound has to be
    // tested on the position itself.
    EXPECT_EQ(s->GetPixel(0xFFFFFFFFu, &v), E_FAIL);
    EXPECT_EQ(at(s.Get(), 2), 7u);
    // A limit past the length stops at the line end.
    s->SetLine(line.Get(), 3);
    // Pixel 3 is a 1 followed by a 2, so the large limit changes nothing and the run is one pixel.
    EXPECT_EQ(s->GetPixelIncEx(&r, 1000, &v), S_OK);
    EXPECT_EQ(r, 1u);
    s->SetLine(line.Get(), 5);
    EXPECT_EQ(s->GetPixelIncEx(&r, 1000, &v), S_OK);
    EXPECT_EQ(std::make_pair(r, v), std::make_pair(1u, 3u));
    // The read of the last pixel moved the cursor round to pixel 0.
    EXPECT_EQ(inc(s.Get()), 7u);
  }
}

TEST(LineStepper, ARunEndingAtTheUsedEndGoesRoundToTheFirstPixel) {
  auto line = rawLine<std::uint8_t>({0x82, 1, 2, 0x04, 9}, 6);
  auto s = stepper(1);
  // Pixel 2 is the first of the four 9s, so the read ends at the last pixel and at the last used
  // element together. The next read has to start again at the first header and not behind the
  // buffer.
  s->SetLine(line.Get(), 2);
  EXPECT_EQ(incEx(s.Get()), std::make_pair(4u, 9u));
  EXPECT_EQ(inc(s.Get()), 1u);
  EXPECT_EQ(at(s.Get(), 5), 9u);
}

// Without a line the two instances differ: the compressed one fails, while the expanded one
// answers a read by position with 0 but refuses a run.
TEST(LineStepper, ReadsBeforeALineIsSet) {
  unsigned v = 7, r = 0;
  auto c = stepper(5);
  EXPECT_EQ(c->GetPixelInc(&v), E_FAIL);
  EXPECT_EQ(lastError(c.Get()), 3);
  auto e = stepper(6);
  EXPECT_EQ(e->GetPixel(3, &v), S_OK);
  // v was 7, so the 0 was written by the call.
  EXPECT_EQ(v, 0u);
  EXPECT_EQ(e->GetPixelIncEx(&r, 0, &v), E_FAIL);
  // Neither 0 nor 1, so the two checks show that the flag is written; the form is known before a
  // line is set.
  char compressed = 9;
  c->IsCompressed(&compressed);
  EXPECT_EQ(compressed, 1);
  e->IsCompressed(&compressed);
  EXPECT_EQ(compressed, 0);
}

TEST(LineStepper, DamagedSegmentStreamsAreRefused) {
  const std::vector<std::vector<std::uint8_t>> damaged = {
      {0x03, 0x07, 0x83, 1, 2},        // literal runs past the used elements
      {0x03, 0x07},                    // segments hold fewer pixels than the line
      {0x03, 0x07, 0x05, 0x01},        // more pixels than the line
      {0x03, 0x07, 0x00, 0x01},        // a zero count inside a segment list
      {0x03, 0x07, 0x83, 1, 2, 3, 9},  // elements behind the last pixel
      {0x80, 1, 2},                    // whole literal too short
      {0x00},                          // one-colour form without its value
      {},
  };
  auto s = stepper(1);
  for (const auto& elems : damaged) {
    auto line = rawLine<std::uint8_t>(elems, 6);
    // Position 0 is inside the claimed six pixels, so the refusal comes from the segments alone.
    // Because it happens here, the reads never start on such a buffer.
    EXPECT_EQ(s->SetLine(line.Get(), 0), E_FAIL);
    EXPECT_EQ(lastError(s.Get()), 3);
  }
}

}  // namespace stepper_test
