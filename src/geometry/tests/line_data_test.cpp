// Line sets: creation, lending identity and count, index rules and growing a set while
// its lines are held.
#include <gtest/gtest.h>

#include "geometry/tests/line_fixture.h"

namespace line_data_test {

using namespace veyra::test::lines;

TEST(LineData, ASetOfOneAnswersWithItsLine) {
  auto set = makeSet(1, 1);
  ComPtr<ILineData> viaQi = set.As<ILineData>();
  EXPECT_EQ(viaQi.Get(), lineOf(set.Get(), 0).Get());
  // A line has the set's identity.
  ComPtr<IUnknown> a = set.As<IUnknown>(), b = viaQi.As<IUnknown>();
  EXPECT_EQ(a.Get(), b.Get());
  ComPtr<IQueryLine> back = viaQi.As<IQueryLine>();
  EXPECT_EQ(back.Get(), set.Get());
}

TEST(LineData, CreationRefusals) {
  HRESULT hr = S_OK;
  auto bad = makeSet(3, 2, &hr);
  EXPECT_EQ(hr, E_FAIL);
  EXPECT_EQ(lastError(bad.Get()), 4330);
  EXPECT_FALSE(bad.As<ILineData>());
  EXPECT_EQ(lastError(bad.Get()), 12);
  auto none = makeSet(1, 0, &hr);
  EXPECT_EQ(hr, E_FAIL);
  EXPECT_EQ(none->InitLines(0, 1, 10, 1), E_FAIL);
  EXPECT_EQ(lastError(none.Get()), 12);
}

TEST(LineData, IndexRules) {
  auto set = makeSet(2, 4);
  ComPtr<ILineData> out;
  ILineData* raw = reinterpret_cast<ILineData*>(0x1);
  for (int index : {-1, 4}) {
    EXPECT_EQ(set->QueryLine(&raw, index), E_FAIL);
    EXPECT_EQ(raw, reinterpret_cast<ILineData*>(0x1));
    EXPECT_EQ(lastError(set.Get()), 5);
  }
  ILineData* three[3] = {};
  EXPECT_EQ(set->QueryLines(three, 2, 3), E_FAIL);
  ASSERT_EQ(set->QueryLines(three, 1, 3), S_OK);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(three[i], lineOf(set.Get(), i + 1).Get());
    three[i]->Release();
  }
  auto line = lineOf(set.Get(), 0);
  EXPECT_EQ(line->GetSiblingLine(out.ReleaseAndGetAddressOf(), 9), E_FAIL);
  EXPECT_EQ(lastError(line.Get()), 5);
  EXPECT_EQ(line->GetSiblingLine(out.ReleaseAndGetAddressOf(), 3), S_OK);
  EXPECT_EQ(out.Get(), lineOf(set.Get(), 3).Get());
}

TEST(LineData, InitLinesRebuildsRangesAndKeepsHeldLines) {
  auto set = makeSet(1, 4);
  auto held = lineOf(set.Get(), 3);
  held->InitLine(100, 0);
  held->FillLine(7);
  ASSERT_EQ(set->InitLines(0, 2, 100, 0), S_OK);
  EXPECT_EQ(pixelsOf<std::uint8_t>(held.Get()), std::vector<std::uint8_t>(100, 7));

  ASSERT_EQ(set->InitLines(0, 10, 2048, 1), S_OK);
  for (int i = 0; i < 10; ++i) {
    auto l = lineOf(set.Get(), i);
    EXPECT_EQ(bytesOf<std::uint8_t>(l.Get()), (std::vector<std::uint8_t>{0, 0xFF}));
    short bpp = 0;
    l->GetBytesPerPixel(&bpp);
    EXPECT_EQ(bpp, 1);
  }
  // The held line is still line 3 of the set and still usable.
  EXPECT_EQ(held.Get(), lineOf(set.Get(), 3).Get());
  EXPECT_EQ(held->SetPixel(5, 1), S_OK);

  // Growing from a start above 0: the set then holds start + number lines.
  ASSERT_EQ(set->InitLines(12, 2, 5, 0), S_OK);
  ILineData* l13 = nullptr;
  EXPECT_EQ(set->QueryLine(&l13, 13), S_OK);
  l13->Release();
}

TEST(LineData, TheLastLineReferenceReleasesTheSet) {
  struct Probe {
    static bool alive(IQueryLine* s) {
      ComPtr<IQueryLine> keep(s);
      return keep.Get() != nullptr;
    }
  };
  ILineData* line = nullptr;
  {
    auto set = makeSet(4, 2);
    ASSERT_EQ(set->QueryLine(&line, 1), S_OK);
  }
  // The set lives on through the line, which still works.
  EXPECT_EQ(line->InitLine(10, 1), S_OK);
  EXPECT_EQ(line->Release(), 0u);
}

}  // namespace line_data_test
