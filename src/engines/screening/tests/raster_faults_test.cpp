// The screening object's refusals and the faults it mends: failed allocations, arguments
// that reach divisions, source reads past the given pixels, the caller's curve, cells whose
// sides pass 16 bits or whose build would not end, and copies between strategy classes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <new>
#include <tuple>
#include <vector>

#include "geometry/areas/large_allocator.h"
#include "testsupport/pattern_stub.h"
#include "testsupport/raw_data_stub.h"
#include "testsupport/screen_fixture.h"

namespace raster_faults_test {

using namespace veyra::screening::test;

namespace {

TEST(RasterApplier, AnswersItsScreeningInterfaceOnlyAfterCreate) {
  ComPtr<IVeyraCreate> object = createInstance<IVeyraCreate>(CLSID_Raster2Applier);
  ASSERT_TRUE(object);
  ComPtr<IRaster2Applier> applier;
  // Before Create there is no strategy, and the object must say so with E_NOINTERFACE. The same
  // query succeeds below once Create has run.
  EXPECT_EQ(
      object->QueryInterface(iid_of<IRaster2Applier>(), reinterpret_cast<void**>(applier.ReleaseAndGetAddressOf())),
      E_NOINTERFACE);
  _Raster2ApplierCreateInfo info = record(RasterMode_CrossLine, 40, 15, 100);
  EXPECT_EQ(object->Create(reinterpret_cast<unsigned char*>(&info), 104), E_INVALIDARG) << "the old byte record";
  ASSERT_EQ(object->Create(reinterpret_cast<unsigned char*>(&info), sizeof info), S_OK);
  ASSERT_EQ(
      object->QueryInterface(iid_of<IRaster2Applier>(), reinterpret_cast<void**>(applier.ReleaseAndGetAddressOf())),
      S_OK);
  // The strategy counts on its object and answers the object's other interfaces.
  ComPtr<IQVError> errors;
  // The query goes through the strategy's own interface, not through `object`, to show that the
  // two behave as one COM object whichever pointer a caller holds.
  EXPECT_EQ(applier->QueryInterface(iid_of<IQVError>(), reinterpret_cast<void**>(errors.ReleaseAndGetAddressOf())),
            S_OK);
  EXPECT_EQ(object->Create(reinterpret_cast<unsigned char*>(&info), sizeof info), E_FAIL) << "made once";
}

// Stands in for the global allocator and fails every request. Free can stay empty because no
// memory is ever handed out.
class FailingAllocator : public LargeAllocatorItf {
 public:
  void* Allocate(std::size_t) override { throw std::bad_alloc(); }
  void Free(void*) noexcept override {}
};

TEST(RasterApplier, AFailedCellAllocationFailsCreateWithError1) {
  FailingAllocator failing;
  LargeAllocatorItf* before = g_pLargeAllocator;
  // The allocator is a global pointer, so it is swapped just around makeScreen and restored before
  // the first expectation. Left in place, it would make later cell allocations in this process
  // fail too, and it would dangle once this test returns.
  g_pLargeAllocator = &failing;
  Screen s = makeScreen(record(RasterMode_Circle, 40, 15, 100), false);
  g_pLargeAllocator = before;
  EXPECT_EQ(s.created, E_FAIL);
  EXPECT_EQ(s.lastError(), 1);
  ComPtr<IRaster2Applier> applier;
  EXPECT_EQ(
      s.object->QueryInterface(iid_of<IRaster2Applier>(), reinterpret_cast<void**>(applier.ReleaseAndGetAddressOf())),
      E_NOINTERFACE);
}

TEST(RasterApplier, RefusesSizesResolutionsAndRulingsThatReachADivision) {
  const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
  struct Case {
    _ERasterMode mode;
    double ruling, resX, width, height;
    int heightPixels;
    char zoomed;
  };
  // Each row spoils a single value and keeps the rest usable, so a refusal can be traced to that
  // value. In the last row 0.001 mm at 100 pixels per mm is a tenth of a pixel. A pixel height of
  // 0 is tried with the zoomed flag off.
  const Case cases[] = {
      {RasterMode_CrossLine, 0, 100, 2, 2, 200, 1},      {RasterMode_CrossLine, nan, 100, 2, 2, 200, 1},
      {RasterMode_CrossLine, 40, 0, 2, 2, 200, 1},       {RasterMode_Circle, 40, inf, 2, 2, 200, 1},
      {RasterMode_Circle, 40, 100, 0, 2, 200, 1},        {RasterMode_Circle, 40, 100, 2, 0, 200, 1},
      {RasterMode_Circle, 40, 100, 2, nan, 200, 1},      {RasterMode_Circle, 40, 100, 2, 2, 0, 0},
      {RasterMode_2Level, 40, 0, 2, 2, 200, 1},          {RasterMode_2Level, 40, 100, 2, 2, 0, 0},
      {RasterMode_Random, 40, 100, 2, 0, 200, 1},        {RasterMode_Random, 40, -1, 2, 2, 200, 1},
      {RasterMode_CrossLine, 40, 100, 0.001, 2, 200, 1},  // no destination column
  };
  for (const Case& c : cases) {
    _Raster2ApplierCreateInfo info = record(c.mode, c.ruling, 15, 100);
    // Only the X resolution is replaced; record() has already filled in a valid 100, so the other
    // fields of the record stay usable.
    info.dbResX = c.resX;
    Screen s = makeScreen(info, false);
    // Create accepts all these records. The refusal belongs to the correction, which is where the
    // sizes and resolutions first meet.
    ASSERT_EQ(s.created, S_OK);
    unsigned int w = 0, h = 0;
    EXPECT_EQ(s.applier->CorrectParametersAndCalcSizes(200, c.heightPixels, c.width, c.height, 0, &w, &h, nullptr,
                                                       nullptr, c.zoomed),
              E_INVALIDARG)
        << c.mode << " ruling " << c.ruling << " res " << c.resX << " size " << c.width << "x" << c.height;
  }
  // Equal circle is refused earlier than the modes above: Create itself returns E_INVALIDARG for a
  // ruling or a form factor of 0.
  _Raster2ApplierCreateInfo equal = record(RasterMode_EqualCircle, 0, 45, 100);
  EXPECT_EQ(makeScreen(equal, false).created, E_INVALIDARG);
  equal = record(RasterMode_EqualCircle, 40, 45, 100);
  equal.dbFormFactor = 0;  // the ellipses would never fill the cell
  EXPECT_EQ(makeScreen(equal, false).created, E_INVALIDARG);
}

TEST(RasterApplier, APeriodBeyondTheRepeatIsError4701) {
  // At 0.5 lines per cm one period is 10 / 0.5 = 20 mm, far more than the 2.5 mm repeat can hold.
  // Create succeeds and the correction reports the error.
  Screen s = makeScreen(record(RasterMode_CrossLine, 0.5, 15, 100));
  EXPECT_EQ(s.corrected, E_FAIL);
  EXPECT_EQ(s.lastError(), 4701);
  // Equal circle below half a pixel, and a lattice whose square repeat has no 16-bit side.
  Screen tiny = makeScreen(record(RasterMode_EqualCircle, 100, 45, 1), false);
  // 100 lines per cm at 1 pixel per mm make a period of 10 / 100 * 1 = 0.1 pixel. For this mode
  // the failure already shows in Create, as it does for the large lattice below.
  EXPECT_EQ(tiny.created, E_FAIL);
  EXPECT_EQ(tiny.lastError(), 4701);
  Screen huge = makeScreen(record(RasterMode_EqualCircle, 1, 44, 100), false);
  EXPECT_EQ(huge.created, E_FAIL);
  EXPECT_EQ(huge.lastError(), 4701);
}

TEST(RasterApplier, TheCorrectionKeepsOrRewritesTheAngleAndFitsTheResolutions) {
  // 0 degrees: m = 0, the raster size alone is fitted along the line.
  Screen flat = makeScreen(record(RasterMode_CrossLine, 40, 0, 100));
  // S_FALSE is still a success code, so callers must test with SUCCEEDED; a comparison with S_OK
  // would treat this corrected screen as failed.
  EXPECT_EQ(flat.corrected, S_FALSE);
  EXPECT_EQ(flat.height, 250u);
  EXPECT_DOUBLE_EQ(flat.resY, 100);
  // Uncorrected leaves both resolutions.
  Screen loose = makeScreen(record(RasterMode_CrossLine, 33, 17, 101, RasterCorr_Uncorrected));
  EXPECT_DOUBLE_EQ(loose.resX, 101);
  EXPECT_DOUBLE_EQ(loose.resY, 101);
  // Unrotated cells: Raster makes both sizes whole cells.
  Screen random = makeScreen(record(RasterMode_EqualCircle, 40, 45, 100, RasterCorr_Raster));
  EXPECT_EQ(random.corrected, S_OK);
  EXPECT_EQ(random.width % 36, 0u);
  EXPECT_EQ(random.height % 36, 0u);
  // Equal circle at 0 degrees: the largest multiple of the 25-pixel period not above 256.
  Screen upright = makeScreen(record(RasterMode_EqualCircle, 40, 0, 100), false);
  // The period is 10 / 40 * 100 = 25 pixels, and ten of them make 250, since eleven would pass
  // 256. The factor 4 is the size of a cell pixel in bytes, two unsigned shorts.
  EXPECT_EQ(upright.applier->GetCellMemorySize(), 250u * 250 * 4);
}

TEST(RasterApplier, Do2NeedsACurveAndLeavesTheCallersCurveAlone) {
  Screen s = makeScreen(record(RasterMode_CrossLine, 40, 15, 100));
  std::vector<unsigned short> curve(256, 4095);
  std::vector<unsigned char> src(s.height, 0), dst(s.height, 7);
  unsigned int set = 99;
  // The source count is 0 here. The call succeeds without touching the counter, so callers must
  // not read a fresh count after an empty run.
  EXPECT_EQ(s.applier->Do2(0, 0, src.data(), dst.data(), s.height, 0, curve.data(), &set), S_OK);
  EXPECT_EQ(set, 99u) << "a run of no pixels leaves the counter";
  EXPECT_EQ(s.applier->Do2(0, 0, src.data(), dst.data(), s.height, s.height, nullptr, &set), E_FAIL);
  EXPECT_EQ(s.lastError(), 7);
  // The curve maps density 0 to the full tone 4095, yet nothing may print. The curve must also
  // come back unaltered, so the exception for density 0 can't be made by writing into the caller's
  // array. The counter goes from 99 to 0: a run replaces it and does not add to it.
  ASSERT_EQ(s.applier->Do2(0, 0, src.data(), dst.data(), s.height, s.height, curve.data(), &set), S_OK);
  EXPECT_EQ(curve[0], 4095) << "the curve is the caller's";
  EXPECT_EQ(set, 0u) << "density 0 never prints";
  std::fill(src.begin(), src.end(), 9);
  ASSERT_EQ(s.applier->Do2(3, 0, src.data(), dst.data(), s.height, s.height, curve.data(), &set), S_OK);
  EXPECT_EQ(set, s.height) << "a full tone sets every threshold below 4095";
}

TEST(RasterApplier, Do2ReadsNoSourcePixelPastTheGivenCountAndClearsTheRest) {
  for (_ERasterMode mode : {RasterMode_CrossLine, RasterMode_Random, RasterMode_2Level}) {
    _Raster2ApplierCreateInfo info = record(mode, 40, 15, 100);
    info.dbRasterLevel = 50;
    Screen s = makeScreen(info, false);
    unsigned int w = 0, h = 0;
    // Two destination pixels per source pixel.
    ASSERT_TRUE(
        SUCCEEDED(s.applier->CorrectParametersAndCalcSizes(100, 125, 2.5, 2.5, 0, &w, &h, nullptr, nullptr, 0)));
    // 125 source pixels cover the corrected height h. With h = 250 the scale is 2, so ten source
    // pixels fill 10 * 2 = 20 destination pixels; the cast drops any fraction.
    const auto filled = static_cast<unsigned int>(10 * (h / 125.0));  // ten source pixels at the scale
    std::vector<unsigned short> curve(256, 4095);
    // Ten source pixels; past them the screening has nothing to read.
    std::vector<unsigned char> src(10, 200), dst(h, 7);
    unsigned int set = 0;
    // The source holds just the ten pixels announced, while the destination is h long. The 7s put
    // into dst beforehand reveal any pixel past the filled part that is not cleared.
    ASSERT_EQ(s.applier->Do2(0, 0, src.data(), dst.data(), 10, h, curve.data(), &set), S_OK);
    for (unsigned int i = filled; i < h; ++i) ASSERT_EQ(dst[i], 0) << mode << " pixel " << i;
    EXPECT_GT(set, 0u);
    EXPECT_LE(set, filled);
  }
}

TEST(RasterApplier, SimulationWithoutNoiseEqualsScreeningTheSameColumns) {
  for (_ERasterMode mode : {RasterMode_CrossLine, RasterMode_Random, RasterMode_EqualCircle}) {
    Screen s = makeScreen(record(mode, 40, 45, 100));
    std::vector<unsigned short> curve(256), none(4096, 0);
    // The curve ends at 255 * 4094 / 255 = 4094, one below the full tone, so the special handling
    // of 4095 stays out of the comparison. The zero tables mean that no dot is forced either way.
    for (int d = 0; d < 256; ++d) curve[d] = static_cast<unsigned short>(d * 4094 / 255);
    const int W = 37, H = 53, x0 = 11, y0 = 29;
    std::vector<unsigned char> tile(W * H);
    for (int i = 0; i < W * H; ++i) tile[i] = static_cast<unsigned char>((i * 7) % 256);
    // DoSimulate overwrites the tile with its result, so the densities must be kept aside for the
    // second screening.
    const std::vector<unsigned char> source = tile;
    ASSERT_EQ(s.applier->DoSimulate(x0, y0, tile.data(), W, H, none.data(), none.data(), curve.data()), S_OK);
    for (int i = 0; i < W; ++i) {
      std::vector<unsigned char> column(H), out(H);
      // The tile is stored row by row, whereas Do2 screens one column per call. Column i is
      // gathered with a stride of W and screened at x0 + i, the same place that DoSimulate gave
      // it.
      for (int r = 0; r < H; ++r) column[r] = source[r * W + i];
      unsigned int set = 0;
      ASSERT_EQ(s.applier->Do2(x0 + i, y0, column.data(), out.data(), H, H, curve.data(), &set), S_OK);
      for (int r = 0; r < H; ++r) ASSERT_EQ(tile[r * W + i], out[r]) << mode << " column " << i << " row " << r;
    }
  }
}

// The noise was drawn from a generator running on from call to call: every redraw, every
// other tile split and every other engine showed other noise. It is now a function of the
// dot's place and the raster's values.
TEST(RasterApplier, SimulationNoiseDependsOnThePlaceNotOnTheCallThePiecesOrTheEngine) {
  for (_ERasterMode mode : {RasterMode_CrossLine, RasterMode_Random, RasterMode_Circle}) {
    SCOPED_TRACE(mode);
    // Forced white, forced dark and the coin toss all occur.
    std::vector<unsigned short> curve(256), light(4096, 1200), dark(4096, 1800);
    for (int d = 0; d < 256; ++d) curve[d] = static_cast<unsigned short>(d * 4094 / 255);
    // The tile starts at a negative x, so the noise and the cell lookup are also exercised left of
    // the origin.
    const int W = 45, H = 31, x0 = -7, y0 = 12;
    std::vector<unsigned char> source(W * H);
    for (int i = 0; i < W * H; ++i) source[i] = static_cast<unsigned char>((i * 37) % 256);
    // Screens a rectangle given in absolute coordinates. Subtracting x0 and y0 finds its densities
    // in the shared source, while DoSimulate receives the absolute place. A dot thus has the same
    // position however the tile is cut; passing piece-relative positions would change its noise.
    const auto screened = [&](Screen& s, int x, int y, int w, int h) {
      std::vector<unsigned char> part(std::size_t(w) * h);
      for (int r = 0; r < h; ++r)
        for (int c = 0; c < w; ++c) part[r * w + c] = source[(y - y0 + r) * W + (x - x0 + c)];
      EXPECT_EQ(s.applier->DoSimulate(x, y, part.data(), w, h, dark.data(), light.data(), curve.data()), S_OK);
      return part;
    };
    Screen s = makeScreen(record(mode, 40, 45, 100));
    const std::vector<unsigned char> whole = screened(s, x0, y0, W, H);
    EXPECT_EQ(screened(s, x0, y0, W, H), whole) << "drawn again";
    // An equal record in a separate object must give the same noise, which rules out any state or
    // seed private to one engine.
    Screen other = makeScreen(record(mode, 40, 45, 100));
    EXPECT_EQ(screened(other, x0, y0, W, H), whole) << "another engine";
    // In four pieces, the right ones first.
    std::vector<unsigned char> pieces(W * H);
    // The cuts at column 17 and row 9 give pieces of 28 x 9, 28 x 22, 17 x 22 and 17 x 9, which
    // cover the 45 x 31 tile exactly once. The order differs from reading order, so noise that
    // depended on the sequence of calls would show up.
    for (auto [x, y, w, h] : {std::tuple{x0 + 17, y0, W - 17, 9}, std::tuple{x0 + 17, y0 + 9, W - 17, H - 9},
                              std::tuple{x0, y0 + 9, 17, H - 9}, std::tuple{x0, y0, 17, 9}}) {
      const std::vector<unsigned char> part = screened(s, x, y, w, h);
      for (int r = 0; r < h; ++r)
        for (int c = 0; c < w; ++c) pieces[(y - y0 + r) * W + (x - x0 + c)] = part[r * w + c];
    }
    EXPECT_EQ(pieces, whole);
  }
}

// Light 2048 forces about every other dot white, evenly over the place.
TEST(RasterApplier, SimulationNoiseForcesDotsAtItsRate) {
  Screen s = makeScreen(record(RasterMode_CrossLine, 40, 15, 100));
  // Light 2048 out of 4096 forces a dot white half the time. A tone of 4000 also leaves (4095 -
  // 4000) / 4095, about 2.3 percent, of the pixels unset, so some 0.512 white is expected, inside
  // the band of 0.03.
  std::vector<unsigned short> curve(256, 4000), light(4096, 2048), dark(4096, 0);
  std::vector<unsigned char> tile(128 * 128, 200);
  ASSERT_EQ(s.applier->DoSimulate(3, 5, tile.data(), 128, 128, dark.data(), light.data(), curve.data()), S_OK);
  for (int half = 0; half < 2; ++half) {
    // Each half is 64 rows of 128 pixels, 8192 in all. Counting the halves apart catches noise
    // that has the right rate overall but gathers in one part of the tile.
    const auto from = tile.begin() + half * 64 * 128;
    const double white = double(std::count(from, from + 64 * 128, 0)) / (64 * 128);
    EXPECT_NEAR(white, 0.5, 0.03) << "half " << half;
  }
}

TEST(RasterApplier, FullToneAlwaysPrintsInTheSimulationWhateverTheNoise) {
  Screen s = makeScreen(record(RasterMode_Circle, 40, 15, 100));
  // Light 4096 is the highest rate and would turn each dot white. The full tone 4095 must win over
  // it, so all 4096 pixels are expected to be set.
  std::vector<unsigned short> curve(256, 4095), light(4096, 4096), dark(4096, 0);
  std::vector<unsigned char> tile(64 * 64, 200);
  ASSERT_EQ(s.applier->DoSimulate(0, 0, tile.data(), 64, 64, dark.data(), light.data(), curve.data()), S_OK);
  EXPECT_EQ(std::count(tile.begin(), tile.end(), 255), 64 * 64);
}

TEST(RasterApplier, TwoLevelAtHalfSetsDensitiesFrom128) {
  _Raster2ApplierCreateInfo info = record(RasterMode_2Level, 40, 0, 100);
  info.dbRasterLevel = 50;
  Screen s = makeScreen(info);
  std::vector<unsigned char> src(256), dst(256);
  for (int i = 0; i < 256; ++i) src[i] = static_cast<unsigned char>(i);
  unsigned int set = 0;
  // Two-level screening takes a null curve, which Do2 refuses for the cross line. At level 50 the
  // densities 0 to 127 stay clear and 128 to 255 print, which makes 128 pixels.
  ASSERT_EQ(s.applier->Do2(0, 0, src.data(), dst.data(), 256, 256, nullptr, &set), S_OK);
  EXPECT_EQ(set, 128u);
  EXPECT_EQ(dst[127], 0);
  EXPECT_EQ(dst[128], 255);
}

TEST(RasterApplier, CopyToRefusesAnotherStrategyClassAndSharesOrCopiesTheCell) {
  Screen a = makeScreen(record(RasterMode_CrossLine, 40, 15, 100));
  Screen b = makeScreen(record(RasterMode_Circle, 40, 15, 100));
  EXPECT_THROW(a.applier->CopyTo(b.applier.Get(), 1), CVeyraException);
  EXPECT_THROW(a.applier->CopyTo(nullptr, 1), CVeyraException);
  const std::vector<unsigned char> original = screenTint(a, 1500);
  for (char share : {char(0), char(1)}) {
    // The target is made with another ruling, angle and resolution, so it can match the original
    // tint only through what CopyTo brings over.
    Screen c = makeScreen(record(RasterMode_CrossLine, 20, 40, 50), false);
    a.applier->CopyTo(c.applier.Get(), share);
    // Width and height are fields of the test's Screen, outside the applier, so CopyTo can't carry
    // them and they are set by hand before the tint is screened.
    c.width = a.width;
    c.height = a.height;
    EXPECT_EQ(screenTint(c, 1500), original) << "share " << int(share);
    c = Screen{};  // a shared cell outlives the copy's end
  }
  // Both copies have been released by now, one of them having shared the cell. The source must
  // still screen as before, so ending a copy may not free the cell under it.
  EXPECT_EQ(screenTint(a, 1500), original);
}

// A dot design whose size the test sets: the sizes seen by the quick open and by the full
// open of the cell build.
struct DotDesignSize {
  unsigned int w = 16, h = 16, wOpened = 16, hOpened = 16;
};
// A global, because the class table creates the fake design through a plain factory that has no
// way to pass sizes. The sizes are read at each GetRawData, so a test must set them before the
// call that opens the design.
DotDesignSize g_dotDesign;

class FakeRawData : public ComObject<FakeRawData, veyra::test::RawDataStub> {
 public:
  FakeRawData(unsigned int w, unsigned int h) : w_(w), h_(h) {}
  HRESULT GetWidthPixel(unsigned int* v) override { return *v = w_, S_OK; }
  HRESULT GetHeightPixel(unsigned int* v) override { return *v = h_, S_OK; }

 private:
  unsigned int w_, h_;
};

// Imitates a design file that may change between two openings: GetRawData reports the first pair
// of sizes until OpenFile has been called on this object, and the second pair afterwards.
// FastOpenFile leaves the flag alone.
class FakeDotDesign : public ComObject<FakeDotDesign, veyra::test::PatternStub> {
 public:
  HRESULT SetName(const QString&) override { return S_OK; }
  HRESULT FastOpenFile() override { return S_OK; }
  HRESULT ForceDefaultProjectID(char) override { return S_OK; }
  HRESULT OpenFile(_EPatternAccess) override { return opened_ = true, S_OK; }
  HRESULT GetRawData(IRawData** out) override {
    *out =
        new FakeRawData(opened_ ? g_dotDesign.wOpened : g_dotDesign.w, opened_ ? g_dotDesign.hOpened : g_dotDesign.h);
    (*out)->AddRef();
    return S_OK;
  }
  HRESULT Destroy() override { return S_OK; }
  HRESULT GetFinalDestroy(IFinalDestroy**) override { return E_NOTIMPL; }

 private:
  bool opened_ = false;
};

TEST(RasterApplier, UserDefinedCellsNeedAFileAndRefuseSidesPast16BitsOrAGrownDesign) {
  // Registers the fake under the class that user-defined cells create, so that no real file is
  // needed. It must come before the first Screen that names a file.
  ASSERT_TRUE(veyra::ClassTable::instance().registerClass(
      {CLSID_PatternInAnySTA,
       QStringLiteral("Test.DotDesign.1"),
       QString(),
       QString(),
       [](REFIID riid, void** ppv) { return createComObject<FakeDotDesign>(riid, ppv); },
       {}}));
  _Raster2ApplierCreateInfo info = record(RasterMode_UserDefined, 40, 0, 100);
  Screen unnamed = makeScreen(info, false);
  EXPECT_EQ(unnamed.created, E_FAIL);
  EXPECT_EQ(unnamed.lastError(), 4550);
  info.bstrDotFilename = QStringLiteral("/designs/dots.ziz");
  // 70000 x 1 is a small number of pixels, but the side is above 65535 and can't be held in 16
  // bits, so Create fails with 4704.
  g_dotDesign = {70000, 1, 70000, 1};  // passes the pixel count, not the 16-bit side
  Screen wide = makeScreen(info, false);
  EXPECT_EQ(wide.created, E_FAIL);
  EXPECT_EQ(wide.lastError(), 4704);
  // Create sees 16 x 16 and succeeds. The cell is built at the first Do2, where the fully opened
  // design measures 64 x 64, so the mismatch surfaces there and not in Create.
  g_dotDesign = {16, 16, 64, 64};  // grown between the quick open and the build
  Screen grown = makeScreen(info);
  ASSERT_EQ(grown.created, S_OK);
  std::vector<unsigned short> curve(256, 2000);
  std::vector<unsigned char> src(16, 9), dst(16);
  unsigned int set = 0;
  EXPECT_EQ(grown.applier->Do2(0, 0, src.data(), dst.data(), 16, 16, curve.data(), &set), E_FAIL);
  EXPECT_EQ(grown.lastError(), 4704);
  // A cell given by the caller stands instead of the file.
  g_dotDesign = {16, 16, 16, 16};
  Screen given = makeScreen(info);
  ASSERT_EQ(given.applier->GetCellMemorySize(), 16u * 16 * 4);
  std::vector<unsigned short> cell(2 * 16 * 16);
  // Each of the 16 x 16 cell pixels takes two unsigned shorts, hence 512 entries, alternately 0
  // and 4095. The curve gives tone 2000, which passes a threshold of 0 but not one of 4095, so
  // half of the 16 pixels screened below are set.
  for (std::size_t i = 0; i < cell.size(); ++i) cell[i] = (i % 2) ? 4095 : 0;
  given.applier->SetCellBuffer(0, cell.data());
  ASSERT_EQ(given.applier->Do2(0, 0, src.data(), dst.data(), 16, 16, curve.data(), &set), S_OK);
  EXPECT_EQ(set, 8u);
  std::vector<unsigned short> back(cell.size());
  // Reading the cell after screening also shows that Do2 neither rebuilt it from the file nor
  // changed the caller's values.
  given.applier->GetCellBuffer(back.data());
  EXPECT_EQ(back, cell);
}

}  // namespace

}  // namespace raster_faults_test
