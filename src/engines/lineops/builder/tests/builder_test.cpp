// The line builder's runs and literals, and its sources: a line read through a position
// table and many lines read across, with the failures that must stop a build.
#include <gtest/gtest.h>

#include "engines/lineops/testing/line_fixture.h"
#include "framework/interfaces/line_builder.h"
#include "platform/com_object.h"

namespace builder_test {

using namespace veyra::test::lineops;

namespace {

// A source handing out a fixed sequence.
class SequenceSource : public ComObject<SequenceSource, IBuilderCB> {
 public:
  explicit SequenceSource(std::vector<unsigned> px) : px_(std::move(px)) {}
  unsigned long GetApartmentsThreadID() override { return 0; }
  unsigned GetPixelIncAt(unsigned pos) override {
    next_ = pos;
    return GetPixelInc();
  }
  unsigned GetPixelInc() override { return px_.at(next_++); }
  std::size_t read() const { return next_; }

 private:
  std::vector<unsigned> px_;
  std::size_t next_ = 0;
};

// T must be as wide as the pixels of the given type, since the builder refuses a destination of
// another width. The source offers no read status, so these builds append without asking for one.
template <class T>
std::vector<T> built(const std::vector<unsigned>& px, int type) {
  auto builder = engine<ILineBuilder>(CLSID_LineBuilder, {type, 0});
  auto src = makeComObject<SequenceSource>(px);
  auto dst = emptyCompressed(sizeof(T));
  EXPECT_EQ(builder->BuildLine(dst.Get(), static_cast<unsigned>(px.size()), src.Get()), S_OK);
  return elementsOf<T>(dst.Get());
}

}  // namespace

// Expected values are the raw line elements: a run is its count and one pixel, a literal is its
// count with the top bit set and then its pixels. {5, 5, 6} becomes a run of 2 with 5 and, as 0x80
// + 1, a literal of one 6.
TEST(LineBuilder, EqualNeighboursBecomeRunsAndTheRestLiterals) {
  using V = std::vector<std::uint8_t>;
  struct Case {
    std::vector<unsigned> px;
    V elements;
  } cases[] = {
      {{4, 4, 4, 4}, {4, 4}},
      {{1, 2, 3}, {0x83, 1, 2, 3}},
      {{5, 5, 6}, {2, 5, 0x81, 6}},
      {{5, 6, 6}, {0x81, 5, 2, 6}},
      {{9}, {0x81, 9}},
      {{1, 2, 2, 3, 3, 3, 4}, {0x81, 1, 2, 2, 3, 3, 0x81, 4}},
  };
  for (const Case& c : cases) EXPECT_EQ(built<std::uint8_t>(c.px, 1), c.elements);
  // Wider pixels compare whole: equal low bytes are not equal pixels.
  EXPECT_EQ(built<std::uint16_t>({0x0101, 0x0201}, 4), (std::vector<std::uint16_t>{0x8002, 0x0101, 0x0201}));
  // All three pixels end in the byte 7, but the first differs in its top byte: it becomes a
  // literal of one, the two equal ones a run of 2.
  EXPECT_EQ(built<std::uint32_t>({0x01000007, 0x02000007, 0x02000007}, 5),
            (std::vector<std::uint32_t>{0x80000001u, 0x01000007, 2, 0x02000007}));
  // Long runs and literals are split by the line into segments of the largest count.
  std::vector<unsigned> longRun(300, 7);
  // Seven bits hold a count of at most 127, so 300 equal pixels come out as 127 + 127 + 46.
  EXPECT_EQ(built<std::uint8_t>(longRun, 1), (std::vector<std::uint8_t>{127, 7, 127, 7, 46, 7}));
}

// The empty source would throw on a first read, so S_OK shows that the builder returns before it
// calls GetPixelIncAt.
TEST(LineBuilder, ACountOfZeroReadsAndAppendsNothing) {
  auto builder = engine<ILineBuilder>(CLSID_LineBuilder, {1, 0});
  auto src = makeComObject<SequenceSource>(std::vector<unsigned>{});
  auto dst = emptyCompressed(1);
  EXPECT_EQ(builder->BuildLine(dst.Get(), 0, src.Get()), S_OK);
  EXPECT_EQ(src->read(), 0u);
  EXPECT_TRUE(elementsOf<std::uint8_t>(dst.Get()).empty());
  EXPECT_EQ(builder->BuildLine(nullptr, 1, src.Get()), E_FAIL);
  EXPECT_EQ(lastError(builder.Get()), 7);
}

TEST(LineBuilder, RefusesDestinationsARunCannotBeAppendedTo) {
  auto builder = engine<ILineBuilder>(CLSID_LineBuilder, {1, 0});
  auto src = makeComObject<SequenceSource>(std::vector<unsigned>(8, 3));
  auto expanded = lineOf(std::vector<std::uint8_t>{}, false);
  EXPECT_EQ(builder->BuildLine(expanded.Get(), 8, src.Get()), E_FAIL);
  EXPECT_EQ(lastError(builder.Get()), 4245);
  // The line above has the right width but the wrong form; this one is compressed, but 4 bytes
  // wide against the builder's 1. The check precedes the first append, so the line stays empty.
  auto wide = emptyCompressed(4);
  EXPECT_EQ(builder->BuildLine(wide.Get(), 8, src.Get()), E_FAIL);
  EXPECT_EQ(lastError(builder.Get()), 4245);
  EXPECT_TRUE(elementsOf<std::uint32_t>(wide.Get()).empty());
}

TEST(BuilderCBScale, ReadsTheLineThroughTheTable) {
  auto source = engine<IBuilderCBScale>(CLSID_BuilderCB, {1, 0});
  auto builder = engine<ILineBuilder>(CLSID_LineBuilder, {1, 0});
  auto line = lineOf<std::uint8_t>({10, 11, 12, 13, 14, 15}, true);
  // Entries are positions in the line, in free order and with repeats: 2, 2, 5 reads 12, 12, 15,
  // and 0xFFFFFFFF gives 0.
  unsigned table[] = {0xFFFFFFFFu, 2, 2, 5, 0xFFFFFFFFu, 0, 1};
  ASSERT_EQ(source->SetLine(line.Get(), table, 7), S_OK);
  auto dst = emptyCompressed(1);
  ASSERT_EQ(builder->BuildLine(dst.Get(), 7, source.Get()), S_OK);
  EXPECT_EQ(pixelsOf<std::uint8_t>(dst.Get()), (std::vector<std::uint8_t>{0, 12, 12, 15, 0, 10, 11}));
  // A part reads the table from its start on and still appends at the end.
  ASSERT_EQ(builder->BuildLinePart(dst.Get(), 3, 2, source.Get()), S_OK);
  // Start 3 and count 2 take the entries 5 and 0xFFFFFFFF, which add 15 and 0 behind the seven
  // pixels already there.
  EXPECT_EQ(pixelsOf<std::uint8_t>(dst.Get()), (std::vector<std::uint8_t>{0, 12, 12, 15, 0, 10, 11, 15, 0}));
  EXPECT_EQ(source->ReleaseLine(), S_OK);
  // The source does not check the line itself: the number comes from the stepper, whose failure
  // SetLine passes on.
  EXPECT_EQ(source->SetLine(nullptr, table, 7), E_FAIL);
  EXPECT_EQ(lastError(source.Get()), 4244);
}

TEST(BuilderCBScale, AFailedReadFailsTheBuildWithTheReadersRecord) {
  auto source = engine<IBuilderCBScale>(CLSID_BuilderCB, {1, 0});
  auto builder = engine<ILineBuilder>(CLSID_LineBuilder, {1, 0});
  auto line = lineOf<std::uint8_t>({10, 11, 12}, true);
  // Entry 7 lies outside the three pixels, so the third read fails and marks the source; the good
  // fourth read leaves the mark standing.
  unsigned badEntry[] = {0, 1, 7, 2};
  ASSERT_EQ(source->SetLine(line.Get(), badEntry, 4), S_OK);
  auto dst = emptyCompressed(1);
  EXPECT_EQ(builder->BuildLine(dst.Get(), 4, source.Get()), E_FAIL);
  EXPECT_EQ(lastError(builder.Get()), 3);
  // What was appended before the failure stays; the failed pixel never lands.
  for (std::uint8_t v : pixelsOf<std::uint8_t>(dst.Get())) EXPECT_NE(v, 0x05);
  // E_FAIL is 0x80004005, whose low byte 0x05 would be the stray pixel. Two good reads precede the
  // failure, so two pixels is the upper bound.
  EXPECT_LE(pixelsOf<std::uint8_t>(dst.Get()).size(), 2u);
  // Past the end of the table.
  unsigned table[] = {0, 1};
  ASSERT_EQ(source->SetLine(line.Get(), table, 2), S_OK);
  auto dst2 = emptyCompressed(1);
  // The table has two entries and the build asks for three: the source refuses the third read
  // itself, before the stepper is reached.
  EXPECT_EQ(builder->BuildLine(dst2.Get(), 3, source.Get()), E_FAIL);
  EXPECT_EQ(lastError(builder.Get()), 3);
  EXPECT_TRUE(pixelsOf<std::uint8_t>(dst2.Get()).empty());
  // The status resets with the next build.
  EXPECT_EQ(builder->BuildLine(dst2.Get(), 2, source.Get()), S_OK);
  EXPECT_EQ(pixelsOf<std::uint8_t>(dst2.Get()), (std::vector<std::uint8_t>{10, 11}));
}

TEST(BuilderCBRotate, TurnsABlockForwardsAndInReverse) {
  std::vector<ComPtr<ILineData>> owned;
  std::vector<ILineData*> lines;
  for (int k = 0; k < 4; ++k) {
    owned.push_back(lineOf<std::uint16_t>({static_cast<std::uint16_t>(10 * k), static_cast<std::uint16_t>(10 * k + 1)},
                                          k % 2 == 0));
    lines.push_back(owned.back().Get());
  }
  auto builder = engine<ILineBuilder>(CLSID_LineBuilder, {3, 0});
  // Steppers read lines of their own form: a set of compressed lines for this test.
  for (auto& l : owned) l->Compress();
  for (int mode : {1, 2}) {
    auto source = engine<IBuilderCBRotate>(CLSID_BuilderCB, {3, mode});
    ASSERT_EQ(source->SetLines(lines.data(), 4, 0), S_OK);
    std::vector<std::uint16_t> got;
    // No SetLines comes between the two builds: after the first the steppers stand at column 1,
    // and the second goes on from there.
    for (int col = 0; col < 2; ++col) {
      auto dst = emptyCompressed(2);
      ASSERT_EQ(builder->BuildLine(dst.Get(), 4, source.Get()), S_OK);
      const auto px = pixelsOf<std::uint16_t>(dst.Get());
      got.insert(got.end(), px.begin(), px.end());
    }
    const std::vector<std::uint16_t> forward = {0, 10, 20, 30, 1, 11, 21, 31};
    const std::vector<std::uint16_t> reverse = {30, 20, 10, 0, 31, 21, 11, 1};
    EXPECT_EQ(got, mode == 1 ? forward : reverse);
    // After fewer lines the source reads only those; a read past them fails.
    ASSERT_EQ(source->SetLines(lines.data(), 2, 0), S_OK);
    auto dst = emptyCompressed(2);
    ASSERT_EQ(builder->BuildLine(dst.Get(), 2, source.Get()), S_OK);
    const std::vector<std::uint16_t> two =
        mode == 1 ? std::vector<std::uint16_t>{0, 10} : std::vector<std::uint16_t>{10, 0};
    EXPECT_EQ(pixelsOf<std::uint16_t>(dst.Get()), two);
    // The third read meets index 2 going forwards and -1 in reverse. Both lie outside the two
    // lines, though the source still holds four steppers.
    EXPECT_EQ(builder->BuildLine(dst.Get(), 3, source.Get()), E_FAIL);
    EXPECT_EQ(lastError(builder.Get()), 3);
    EXPECT_EQ(source->ReleaseLines(), S_OK);
  }
}

TEST(BuilderCB, CreationRecordsAndInterfacesByMode) {
  // Type 7 has no pixel width the builder accepts, type 0 lies below the source's range, and a
  // second integer of 1 for the builder or 3 for the source is no valid mode.
  struct Case {
    CLSID clsid;
    std::int32_t type, mode;
    HRESULT hr;
  } cases[] = {{CLSID_LineBuilder, 6, 0, S_OK}, {CLSID_LineBuilder, 7, 0, E_FAIL}, {CLSID_LineBuilder, 1, 1, E_FAIL},
               {CLSID_BuilderCB, 0, 0, E_FAIL}, {CLSID_BuilderCB, 2, 3, E_FAIL},   {CLSID_BuilderCB, 2, 2, S_OK}};
  for (const Case& c : cases) {
    HRESULT hr = S_OK;
    auto create = created(c.clsid, {c.type, c.mode}, &hr);
    EXPECT_EQ(hr, c.hr);
    // The component outlives a refused Create, so its error record can still be asked.
    if (FAILED(hr)) {
      EXPECT_EQ(lastError(create.Get()), 4330);
    }
  }
  HRESULT hr = S_OK;
  auto scale = created(CLSID_BuilderCB, {1, 0}, &hr);
  // The mode decides which interface is answered beside IBuilderCB, because the query goes on to
  // the implementation that Create installed.
  EXPECT_TRUE(scale.As<IBuilderCBScale>());
  EXPECT_TRUE(scale.As<IBuilderCB>());
  EXPECT_FALSE(scale.As<IBuilderCBRotate>());
  auto rotate = created(CLSID_BuilderCB, {1, 1}, &hr);
  EXPECT_FALSE(rotate.As<IBuilderCBScale>());
  EXPECT_TRUE(rotate.As<IBuilderCBRotate>());
  CLSID got{};
  EXPECT_EQ(CLSIDFromProgID(QStringLiteral("Rowloom.BuilderCBScale"), &got), S_OK);
  EXPECT_EQ(got, CLSID_BuilderCB);
  EXPECT_EQ(CLSIDFromProgID(QStringLiteral("Rowloom.LineBuilder.1"), &got), S_OK);
  EXPECT_EQ(got, CLSID_LineBuilder);
}

}  // namespace builder_test
