// The raw data's geometry: creation, limits of sizes and resolutions, the drop and its
// pixels, aspect fitting and the several-value setters.
#include <array>
#include <cmath>
#include <functional>
#include <limits>

#include "document/pattern/error_numbers.h"
#include "framework/interfaces/tag_object.h"
#include "platform/class_table.h"
#include "raw_data_fixture.h"

namespace veyra::pattern::test {

namespace {

// Comparisons with NaN such as < and > are false, so a range test that looks for values too small
// or too large would let it through.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

struct Geometry {
  unsigned w, h;
  double wmm, hmm, resX, resY, drop;
};

// The results of the getters are not checked here. The zeroed start makes a value that was not
// written show as 0 instead of a random number.
Geometry geometryOf(IRawData* r) {
  Geometry g{};
  r->GetWidthPixel(&g.w);
  r->GetHeightPixel(&g.h);
  r->GetWidthmm(&g.wmm);
  r->GetHeightmm(&g.hmm);
  r->GetResX(&g.resX);
  r->GetResY(&g.resY);
  r->GetDropmm(&g.drop);
  return g;
}

void expectSame(const Geometry& a, const Geometry& b) {
  EXPECT_EQ(a.w, b.w);
  EXPECT_EQ(a.h, b.h);
  // The pixels must match exactly. The doubles may differ by a few units in the last place, since
  // they can come out of divisions.
  EXPECT_DOUBLE_EQ(a.wmm, b.wmm);
  EXPECT_DOUBLE_EQ(a.hmm, b.hmm);
  EXPECT_DOUBLE_EQ(a.resX, b.resX);
  EXPECT_DOUBLE_EQ(a.resY, b.resY);
  EXPECT_DOUBLE_EQ(a.drop, b.drop);
}

}  // namespace

TEST(RawDataClasses, BothClassIdsAndTheirProgIdsMakeTheSameKindOfObject) {
  struct Case {
    const char* progId;
    CLSID clsid;
  };
  // Two names lead to each class, one with a version number and one without.
  for (const Case& c : {Case{"Quorvane.RawData.1", CLSID_RawData}, Case{"Quorvane.RawData", CLSID_RawData},
                        Case{"Quorvane.RawDataInAnySTA.1", CLSID_RawDataInAnySTA},
                        Case{"Quorvane.RawDataInAnySTA", CLSID_RawDataInAnySTA}}) {
    SCOPED_TRACE(c.progId);
    CLSID found{};
    ASSERT_EQ(CLSIDFromProgID(QString::fromLatin1(c.progId), &found), S_OK);
    EXPECT_EQ(found, c.clsid);
    // The object is made from the id that was looked up, so the test covers the whole way from the
    // name to the object.
    auto raw = makeRawData(found);
    ASSERT_TRUE(raw);
    for (const IID& iid : {iid_of<ITagObject>(), iid_of<IObserving>(), iid_of<IObserverSink>(), iid_of<IQVError>()}) {
      ComPtr<IUnknown> part;
      EXPECT_EQ(raw->QueryInterface(iid, reinterpret_cast<void**>(part.ReleaseAndGetAddressOf())), S_OK);
    }
    int unused = 0;
    EXPECT_EQ(raw->GetFinalDestroyUnMshld(&unused), E_NOTIMPL);
  }
}

TEST_F(RawDataTest, StartsAsASingleRepeatWithASideDropOfZero) {
  _EDropKind kind{};
  _EJobSizeMode mode{};
  // The start values differ from the expected ones, so a getter that writes nothing is noticed.
  double drop = -1, factor = 0;
  GUID project, file;
  EXPECT_EQ(raw->GetDropKind(&kind), S_OK);
  raw->GetDropmm(&drop);
  raw->GetJobSizeMode(&mode);
  raw->GetResolutionFactor(&factor);
  raw->GetProjectIdentification(&project);
  raw->GetFileIdentification(&file);
  EXPECT_EQ(kind, DropKind_Side);
  EXPECT_EQ(drop, 0.0);
  EXPECT_EQ(mode, JobSizeMode_SingleRepeat);
  EXPECT_EQ(factor, 1.0);
  EXPECT_TRUE(project.isNull());
  EXPECT_TRUE(file.isNull());
  ComPtr<ITagObject> tag;
  ASSERT_EQ(queryInterface(raw.get(), &tag), S_OK);
  short main = 0, sub = -1, version = 0;
  tag->GetMainID_COM(&main);
  tag->GetSubID_COM(&sub);
  tag->GetVersion_COM(&version);
  EXPECT_EQ(main, 16984);
  EXPECT_EQ(sub, 0);
  EXPECT_EQ(version, 102);
}

TEST_F(RawDataTest, ResolutionsAreAcceptedWithinTheirRangeAndKeepTheMillimetres) {
  size(1000, 500);
  struct Case {
    double res;
    int error;
  };
  // Both limits, 0.1 and 1000, belong to the range; the values just outside them are refused.
  for (const Case& c : {Case{0.1, 0}, Case{1000, 0}, Case{0.0999, 4100}, Case{1000.5, 4100}, Case{0, 4100},
                        Case{-5, 4100}, Case{kNaN, 4100}}) {
    SCOPED_TRACE(c.res);
    for (bool x : {true, false}) {
      // An accepted resolution changes the pixels, so every round starts again from 100 x 50 mm at
      // 10 px/mm.
      size(1000, 500);
      const Geometry before = geometryOf(raw.get());
      const HRESULT hr = x ? raw->SetResX(c.res) : raw->SetResY(c.res);
      Geometry after = geometryOf(raw.get());
      if (c.error) {
        EXPECT_EQ(hr, E_FAIL);
        // The error tells the axis: 4100 for X, 4101 for Y.
        EXPECT_EQ(lastError(raw.get()), x ? c.error : c.error + 1);
        expectSame(before, after);
      } else {
        EXPECT_EQ(hr, S_OK);
        EXPECT_DOUBLE_EQ(x ? after.wmm : after.hmm, x ? before.wmm : before.hmm);
        // The pixels follow from the kept millimetres. A width of 100 mm gives 10 pixels at 0.1
        // px/mm and 100000 at 1000 px/mm.
        EXPECT_EQ(x ? after.w : after.h, unsigned(std::lround((x ? before.wmm : before.hmm) * c.res)));
      }
    }
  }
}

TEST_F(RawDataTest, SizesOutsideOneToAMillionPixelsAreRefusedAndChangeNothing) {
  size(400, 300);
  struct Case {
    const char* what;
    std::function<HRESULT()> set;
    int error;  // 0: accepted
  };
  // At 10 px/mm, 0.04 mm is 0.4 pixel and rounds to 0, while 0.05 mm is 0.5 and rounds up to 1.
  // The width of 1e300 mm does not fit an integer, so it has to be judged before it is converted.
  // The limit of 1000000 pixels is itself accepted.
  const Case cases[] = {
      {"width 0 px", [&] { return raw->SetWidthPixel(0, 1); }, 4097},
      {"width 1000001 px", [&] { return raw->SetWidthPixel(1000001, 1); }, 4097},
      {"height 0 px", [&] { return raw->SetHeightPixel(0, 1); }, 4098},
      {"height 1000001 px", [&] { return raw->SetHeightPixel(1000001, 1); }, 4098},
      {"width 0.04 mm rounds to 0 px", [&] { return raw->SetWidthmm(0.04, 1); }, 4097},
      {"width -10 mm", [&] { return raw->SetWidthmm(-10, 1); }, 4097},
      {"width 1e300 mm", [&] { return raw->SetWidthmm(1e300, 1); }, 4097},
      {"height NaN", [&] { return raw->SetHeightmm(kNaN, 1); }, 4098},
      {"width 1000000 px", [&] { return raw->SetWidthPixel(1000000, 1); }, 0},
      {"height 0.05 mm is 1 px", [&] { return raw->SetHeightmm(0.05, 1); }, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The accepted cases at the end change the size, so the start is set anew for each case.
    size(400, 300);
    const Geometry before = geometryOf(raw.get());
    const HRESULT hr = c.set();
    if (c.error) {
      EXPECT_EQ(hr, E_FAIL);
      EXPECT_EQ(lastError(raw.get()), c.error);
      expectSame(before, geometryOf(raw.get()));
    } else {
      EXPECT_EQ(hr, S_OK);
    }
  }
}

TEST_F(RawDataTest, AResolutionIsRefusedOnlyWhenThePixelsWouldNotFitTheirField) {
  size(1000000, 10, 0.1);                 // 10 m wide
  // The width in millimetres is kept: 1000000 / 0.1 = 1e7, and times 1000 this is more than the
  // 4294967295 a 32-bit unsigned field can hold. The error is that of the width, 4097, not that of
  // the resolution.
  EXPECT_EQ(raw->SetResX(1000), E_FAIL);  // 1e10 pixels
  EXPECT_EQ(lastError(raw.get()), 4097);
  // Twice the limit that SetWidthPixel enforces, yet accepted here. A caller who changes a
  // resolution learns of it from Check, as error 4102.
  EXPECT_EQ(raw->SetResX(0.2), S_OK);  // 2e6 pixels: kept, Check judges them
  unsigned w = 0;
  raw->GetWidthPixel(&w);
  EXPECT_EQ(w, 2000000u);
  EXPECT_EQ(raw->Check(PatternAccess_Read), E_FAIL);
  EXPECT_EQ(lastError(raw.get()), 4102);
}

TEST_F(RawDataTest, ASizeChangeScalesOnlyTheDropMeasuredAlongIt) {
  struct Case {
    _EDropKind kind;
    bool widthChange;
    char adapt;
    double drop;
  };
  for (const Case& c :
       {Case{DropKind_Head, true, 1, 20}, Case{DropKind_Head, true, 0, 0}, Case{DropKind_Side, true, 1, 10},
        Case{DropKind_Side, false, 1, 20}, Case{DropKind_Side, false, 0, 0}, Case{DropKind_Head, false, 0, 10}}) {
    SCOPED_TRACE(testing::Message() << c.kind << " " << c.widthChange << " " << int(c.adapt));
    // The size comes before the drop, because a size change without adapting sets a drop measured
    // along it to 0.
    size(1000, 1000);  // 100 mm x 100 mm
    ASSERT_EQ(raw->SetDropKind(c.kind), S_OK);
    ASSERT_EQ(raw->SetDropmm(10), S_OK);
    // Either call doubles its side. A head drop is measured along the width and a side drop along
    // the height: it grows from 10 to 20 when adapted and falls to 0 when not. A drop across the
    // change stays at 10 in both cases.
    ASSERT_EQ(c.widthChange ? raw->SetWidthmm(200, c.adapt) : raw->SetHeightPixel(2000, c.adapt), S_OK);
    double drop = -1;
    raw->GetDropmm(&drop);
    EXPECT_DOUBLE_EQ(drop, c.drop);
  }
}

TEST_F(RawDataTest, TheJobRectangleFollowsTheRepeatOnlyInSingleRepeatMode) {
  size(1000, 500);
  double x, y, w, h;
  // The repeat was 100 x 50 mm, so the rectangle follows to 120 x 50.
  ASSERT_EQ(raw->SetWidthmm(120, 0), S_OK);
  raw->GetJobSize(&x, &y, &w, &h);
  EXPECT_EQ((std::array{x, y, w, h}), (std::array{0.0, 0.0, 120.0, 50.0}));
  ASSERT_EQ(raw->AdaptJobSizeParam(JobSizeMode_Variable, 1, 2, 3, 4), S_OK);
  // 900 pixels are 90 mm, but in variable mode the given rectangle stays as it is.
  ASSERT_EQ(raw->SetHeightPixel(900, 0), S_OK);
  raw->GetJobSize(&x, &y, &w, &h);
  EXPECT_EQ((std::array{x, y, w, h}), (std::array{1.0, 2.0, 3.0, 4.0}));
  // The four numbers are ignored here, and the rectangle is taken from the present repeat of 120 x
  // 90 mm.
  ASSERT_EQ(raw->AdaptJobSizeParam(JobSizeMode_None, 1, 2, 3, 4), S_OK);  // None is single repeat
  _EJobSizeMode mode{};
  raw->GetJobSizeMode(&mode);
  raw->GetJobSize(&x, &y, &w, &h);
  EXPECT_EQ(mode, JobSizeMode_SingleRepeat);
  EXPECT_EQ((std::array{x, y, w, h}), (std::array{0.0, 0.0, 120.0, 90.0}));
}

TEST_F(RawDataTest, TheDropInPixelsAccumulatesOverRepeatsModuloTheRepeat) {
  struct Case {
    _EDropKind kind;
    int repeats;
    int expected;
  };
  // 10 mm drop at 10 px/mm; the repeat is 400 x 250 pixels.
  for (const Case& c : {Case{DropKind_Side, 3, 50}, Case{DropKind_Side, -3, -50}, Case{DropKind_Side, 1, 100},
                        Case{DropKind_Side, 0, 0}, Case{DropKind_Head, 5, 100}, Case{DropKind_None, 3, 0}}) {
    SCOPED_TRACE(testing::Message() << c.kind << " x " << c.repeats);
    size(400, 250);
    ASSERT_EQ(raw->SetDropKind(c.kind), S_OK);
    ASSERT_EQ(raw->SetDropmm(10), S_OK);
    int px = -1;
    // One repeat moves by 100 pixels. A side drop wraps at the height: 3 x 100 = 300 leaves 50 of
    // 250, and -3 gives -50, as the remainder keeps its sign. A head drop wraps at the width: 500
    // leaves 100 of 400.
    ASSERT_EQ(raw->GetDropPixel(c.repeats, &px), S_OK);
    EXPECT_EQ(px, c.expected);
  }
  // However many repeats, the answer stays inside the repeat; a design without size has none.
  size(400, 251);
  raw->SetDropKind(DropKind_Side);
  raw->SetDropmm(10.07);
  int px = 0;
  // The product is about 2.1e11 and does not fit an int, so it must be formed in a wider type
  // before the remainder is taken.
  ASSERT_EQ(raw->GetDropPixel(std::numeric_limits<int>::max(), &px), S_OK);
  EXPECT_LT(std::abs(px), 251);
  auto fresh = makeRawData();
  fresh->SetDropmm(10);
  // Without a size the repeat has 0 pixels, and a remainder by 0 is undefined. The answer is 0
  // with S_OK.
  ASSERT_EQ(fresh->GetDropPixel(3, &px), S_OK);
  EXPECT_EQ(px, 0);
}

TEST_F(RawDataTest, AspectFittingGivesTheLargestRectangleOfTheDesignsProportions) {
  struct Case {
    unsigned w, h, sx, sy, x, y;
  };
  // Designs of 200 x 100 and 100 x 200 mm (at 1 px/mm).
  for (const Case& c :
       {Case{200, 100, 300, 300, 300, 150}, Case{200, 100, 300, 100, 200, 100}, Case{100, 200, 300, 300, 150, 300},
        Case{100, 200, 50, 300, 50, 100}, Case{200, 100, 300, 0, 300, 150}, Case{100, 200, 300, 0, 150, 300},
        Case{200, 100, 333, 333, 333, 166}}) {
    SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " in " << c.sx << "x" << c.sy);
    size(c.w, c.h, 1.0);
    unsigned x = 0, y = 0;
    // The side that runs out first decides. 200 x 100 in a box of 300 x 300 is limited by the
    // width and gives 300 x 150; in 300 x 100 the height limits it to 200 x 100. A box height of 0
    // counts as a square box. Fractions are cut off: 333 / 2 gives 166.
    ASSERT_EQ(raw->GetAspectRatioX(c.sx, c.sy, &x), S_OK);
    ASSERT_EQ(raw->GetAspectRatioY(c.sx, c.sy, &y), S_OK);
    EXPECT_EQ(x, c.x);
    EXPECT_EQ(y, c.y);
  }
  auto fresh = makeRawData();
  // Starting at 9 shows that the zeros are really written.
  unsigned x = 9, y = 9;
  EXPECT_EQ(fresh->GetAspectRatioX(300, 300, &x), S_OK);
  EXPECT_EQ(fresh->GetAspectRatioY(300, 0, &y), S_OK);
  EXPECT_EQ(x, 0u);
  EXPECT_EQ(y, 0u);
}

TEST_F(RawDataTest, TheFixedShadingMarkerIsAddedOnceAndRemovedWhole) {
  char fixed = 1;
  raw->HasFixedShading(&fixed);
  EXPECT_EQ(fixed, 0);
  raw->SetFixedShading(1);
  // Set twice on purpose: with a second marker in place, the single removal below would leave one
  // behind.
  raw->SetFixedShading(1);
  raw->HasFixedShading(&fixed);
  EXPECT_EQ(fixed, 1);
  raw->SetFixedShading(0);
  raw->HasFixedShading(&fixed);
  EXPECT_EQ(fixed, 0);
}

TEST_F(RawDataTest, ValuesOutsideTheirKindAndMissingPointersAreRefused) {
  struct Case {
    const char* what;
    std::function<HRESULT()> call;
    int error;
  };
  double d = 0;
  // A value that is not allowed gives error 8, a null pointer error 7. For the enumerations the
  // cases lie just beyond the known values.
  const Case cases[] = {
      {"drop kind 3", [&] { return raw->SetDropKind(static_cast<_EDropKind>(3)); }, 8},
      {"job mode 4", [&] { return raw->SetJobSizeMode(static_cast<_EJobSizeMode>(4)); }, 8},
      {"adapted job mode -1", [&] { return raw->AdaptJobSizeParam(static_cast<_EJobSizeMode>(-1), 0, 0, 1, 1); }, 8},
      {"drop NaN", [&] { return raw->SetDropmm(kNaN); }, 8},
      {"drop infinite in SetAllmm",
       [&] { return raw->SetAllmm(10, 10, std::numeric_limits<double>::infinity(), DropKind_Side, 10, 10); }, 8},
      {"job width NaN", [&] { return raw->SetJobSize(0, 0, kNaN, 1); }, 8},
      {"resolution factor NaN", [&] { return raw->SetResolutionFactor(kNaN); }, 8},
      {"no out pointer", [&] { return raw->GetJobSize(&d, &d, nullptr, &d); }, 7},
      {"no copy target", [&] { return raw->CopyTo(nullptr); }, 7},
      {"no pattern", [&] { return raw->SetPattern(nullptr); }, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.call(), E_FAIL);
    EXPECT_EQ(lastError(raw.get()), c.error);
  }
}

TEST_F(RawDataTest, SeveralValueSettersChangeEverythingOrNothing) {
  size(400, 300);
  raw->SetDropmm(10);
  const Geometry before = geometryOf(raw.get());
  // The width of 500 is valid and the height is not, so setting one after the other would leave
  // the new width behind.
  EXPECT_EQ(raw->SetSizePixelCalcDrop(500, 0, 1), E_FAIL);
  EXPECT_EQ(lastError(raw.get()), 4098);
  expectSame(before, geometryOf(raw.get()));
  // Here the sizes and the resolution X are valid, and the last value, 2000 for Y, is the one
  // refused.
  EXPECT_EQ(raw->SetmmCalcDrop(50, 60, 20, 2000, 1), E_FAIL);
  EXPECT_EQ(lastError(raw.get()), 4101);
  expectSame(before, geometryOf(raw.get()));

  // 800 / 20 = 40 mm and 600 / 5 = 120 mm. The new resolutions apply to the given pixels, unlike
  // SetResX, which would recompute them.
  ASSERT_EQ(raw->SetPixelCalcDrop(800, 600, 20, 5, 1), S_OK);
  const Geometry after = geometryOf(raw.get());
  EXPECT_EQ(after.w, 800u);
  EXPECT_EQ(after.h, 600u);
  EXPECT_DOUBLE_EQ(after.wmm, 40);
  EXPECT_DOUBLE_EQ(after.hmm, 120);
  EXPECT_DOUBLE_EQ(after.drop, 40);  // the side drop grew with the height from 30 to 120 mm
}

TEST_F(RawDataTest, ANewRawDataTakesItsWholeGeometryAtOnce) {
  // Not yet sized (0 pixels): the clone the setters work on must still be made.
  ASSERT_EQ(raw->SetAllPixel(640, 480, 12.5, DropKind_Head, 8, 4), S_OK);
  const Geometry g = geometryOf(raw.get());
  EXPECT_EQ(g.w, 640u);
  EXPECT_EQ(g.h, 480u);
  EXPECT_DOUBLE_EQ(g.wmm, 80);
  EXPECT_DOUBLE_EQ(g.hmm, 120);
  // The drop is given in millimetres even though the size is in pixels, so it is not divided by a
  // resolution.
  EXPECT_DOUBLE_EQ(g.drop, 12.5);
  _EDropKind kind{};
  raw->GetDropKind(&kind);
  EXPECT_EQ(kind, DropKind_Head);
  auto other = makeRawData();
  ComPtr<IRawData> clone;
  ASSERT_EQ(other->Clone(clone.ReleaseAndGetAddressOf()), S_OK);
  // The holder ends the clone with Destroy and FinalDestroy; releasing the ComPtr alone would not
  // do that.
  CFinalDestroyPtr<IRawData> ended(clone);
}

TEST_F(RawDataTest, CopiesTakeTheGeometryTextsAndProjectButNotTheFileIdentification) {
  ASSERT_EQ(raw->SetAllmm(100, 50, 5, DropKind_Side, 10, 12), S_OK);
  raw->SetIdentification(QStringLiteral("D"));
  raw->SetDescription(QStringLiteral("flowers"));
  raw->SetFixedShading(1);
  raw->SetProjectIdentification(GUID::parse("{11111111-2222-3333-4444-555555555555}"));
  raw->AdaptJobSizeParam(JobSizeMode_Variable, 1, 2, 30, 40);
  // The source gets a file identification and a factor of its own, so that copying either by
  // mistake would be seen below.
  raw->ChangeFileIdentification();
  raw->SetResolutionFactor(2.5);

  auto dst = makeRawData();
  // The target has its own identification beforehand, which shows that CopyTo keeps it and does
  // not clear it.
  dst->ChangeFileIdentification();
  GUID fileBefore;
  dst->GetFileIdentification(&fileBefore);
  ASSERT_FALSE(fileBefore.isNull());
  ASSERT_EQ(raw->CopyTo(dst.get()), S_OK);

  ComPtr<IRawData> clone;
  ASSERT_EQ(raw->Clone(clone.ReleaseAndGetAddressOf()), S_OK);
  CFinalDestroyPtr<IRawData> ended(clone);
  // Both ways of copying have to meet the same expectations; they differ in the file
  // identification, which is compared after the loop.
  for (IRawData* copy : {dst.get(), clone.Get()}) {
    expectSame(geometryOf(raw.get()), geometryOf(copy));
    QString text;
    copy->GetIdentification(&text);
    EXPECT_EQ(text, "D");
    copy->GetDescription(&text);
    EXPECT_EQ(text, "flowers");
    char fixed = 0;
    copy->HasFixedShading(&fixed);
    EXPECT_EQ(fixed, 1);
    GUID project;
    copy->GetProjectIdentification(&project);
    EXPECT_EQ(project, GUID::parse("{11111111-2222-3333-4444-555555555555}"));
    double x, y, w, h, factor = 0;
    copy->GetJobSize(&x, &y, &w, &h);
    EXPECT_EQ((std::array{x, y, w, h}), (std::array{1.0, 2.0, 30.0, 40.0}));
    copy->GetResolutionFactor(&factor);
    // The factor is not copied: both show the 1.0 of a new raw data, not the 2.5 of the source.
    EXPECT_EQ(factor, 1.0);
  }
  GUID fileAfter, cloneFile;
  dst->GetFileIdentification(&fileAfter);
  clone->GetFileIdentification(&cloneFile);
  EXPECT_EQ(fileAfter, fileBefore);
  EXPECT_TRUE(cloneFile.isNull());
}

}  // namespace veyra::pattern::test
