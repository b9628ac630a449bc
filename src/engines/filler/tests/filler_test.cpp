// The area filler: a model fill of model 0 of a real design into its mask, and the colour fill
// of a rendered design into a mask file, each against a breadth-first flood over the repeat
// folded with its drop (none, side, head); bounds, the cancel request and the refusals.
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <cmath>
#include <cstring>
#include <deque>
#include <functional>
#include <thread>
#include <vector>

#include "engines/lineops/frame/engine_create.h"
#include "framework/interfaces/coord.h"
#include "framework/interfaces/filler_operations.h"
#include "framework/interfaces/image_model.h"
#include "framework/interfaces/image_model_container.h"
#include "framework/interfaces/mem_mapped_file.h"
#include "framework/interfaces/pixmap.h"
#include "framework/interfaces/raw_data.h"
#include "framework/interfaces/repeater.h"
#include "platform/cancel_flag.h"
#include "platform/class_table.h"
#include "platform/com_object.h"
#include "services/service_registry/service_registry.h"
#include "testsupport/block_renderer_stub.h"
#include "testsupport/error_record.h"
#include "testsupport/mask_command.h"
#include "testsupport/settings_stubs.h"
#include "testsupport/temp_env.h"
#include "testsupport/test_design.h"

namespace filler_test {

namespace {

using veyra::test::errorText;
using Tile = std::vector<unsigned char>;
// Checks the filler's two fills pixel by pixel against a simple flood, and where vips is installed
// against its flood too. A test puts a tile into model 0 or gives colours to a stub renderer, sets
// the drop, clears the mask, initialises the filler, fills and compares the mask read back. Fold
// turns design pixels into tile pixels for the flood and the stub alike, so both follow one drop.
// Tiles are stored column by column, at x * H + y; width and height differ, so a mix-up of the
// axes shows.
constexpr int W = 40, H = 30;

// Division rounded down, for a positive n: fdiv(-5, 40) is -1 where plain division gives 0. Pixels
// left of or below the origin so fall into repeat -1.
long long fdiv(long long v, long long n) { return v >= 0 ? v / n : -((-v + n - 1) / n); }
// The remainder that belongs to fdiv, from 0 to n - 1: fmod(-5, 40) is 35.
long long fmod(long long v, long long n) { return ((v % n) + n) % n; }

// The tile pixel of design pixel (x, y): a side or no drop moves each repeat column down by its
// drop, a head drop each repeat row right by its drop.
struct Fold {
  // The defaults are the test design without a drop; a design of another size must set w and h as
  // well.
  int drop = 0;
  _EDropKind kind = DropKind_None;
  int w = W, h = H;
  std::pair<int, int> operator()(long long x, long long y) const {
    if (kind == DropKind_Head) {
      // The row of repeats decides the shift in x. With a head drop of 4, (-3, 31) is in row 1, so
      // x becomes -7 and folds to 33, and y folds to 1.
      const long long k = fdiv(y, h);
      return {int(fmod(x - k * drop, w)), int(fmod(y, h))};
    }
    // The column of repeats decides the shift in y. With a side drop of 3, (-5, 44) is in column
    // -1, so y becomes 47 and the tile pixel is (35, 17). A drop of 0 leaves a plain wrap.
    return {int(fmod(x, w)), int(fmod(y - fdiv(x, w) * drop, h))};
  }
};

// The breadth-first flood on the tile: four neighbours of each design pixel, folded; the
// bounds (inclusive, in design pixels) keep the flood inside them when set.
template <class Match>
Tile oracle(const Fold& fold, int sx, int sy, Match match, const int* bounds = nullptr) {
  // One mark for each tile pixel, not for each design pixel. This ends the flood although the
  // repeated design has no edge.
  Tile marks(std::size_t(fold.w) * fold.h, 0);
  // Bounds are x0, y0, x1, y1 and are tested before folding: a tile pixel may be reachable at one
  // place of the design and out of bounds at another.
  const auto inside = [&](long long x, long long y) {
    return !bounds || (x >= bounds[0] && x <= bounds[2] && y >= bounds[1] && y <= bounds[3]);
  };
  // Holds unfolded positions, so that a step over a repeat's edge gets the drop of the repeat it
  // enters.
  std::deque<std::pair<long long, long long>> todo;
  const auto visit = [&](long long x, long long y) {
    if (!inside(x, y)) return;
    const auto [tx, ty] = fold(x, y);
    unsigned char& m = marks[std::size_t(tx) * fold.h + ty];
    if (m || !match(tx, ty)) return;
    // Marked on entering the queue, not on leaving it; otherwise a pixel with several marked
    // neighbours would be queued several times.
    m = 255;
    todo.emplace_back(x, y);
  };
  // A seed that is out of bounds or does not match leaves the queue empty, and the result is a
  // tile without marks.
  visit(sx, sy);
  while (!todo.empty()) {
    const auto [x, y] = todo.front();
    todo.pop_front();
    visit(x + 1, y), visit(x - 1, y), visit(x, y + 1), visit(x, y - 1);
  }
  return marks;
}

// A maze of painted walls (indices 1 to 3) with gaps, ending at the tile's borders.
Tile maze() {
  Tile t(std::size_t(W) * H, 0);
  for (int x = 0; x < W; ++x)
    for (int y = 0; y < H; ++y) {
      // Column walls stand at x = 3, 9, 15 and so on with a gap where y % 11 is 2, row walls at y
      // = 5, 12, 19, 26 with a gap where x % 13 is 8. Pixel (3, 0) is wall, (3, 2) is open.
      const bool wall = (x % 6 == 3 && y % 11 != 2) || (y % 7 == 5 && x % 13 != 8) || (x == 17 && y > 4);
      // The walls change index from pixel to pixel, so a fill of the painted area has to join
      // different non-zero values. Adding 1 keeps a wall from becoming 0.
      t[std::size_t(x) * H + y] = wall ? static_cast<unsigned char>(1 + (x + y) % 3) : 0;
    }
  return t;
}

// libvips' flood of `ink` from (x, y), 4-connected over the pixels equal to the start's
// (`draw_flood --equal`), on a row-major picture of w × h pixels of `bands` bytes; empty
// without vips.
QByteArray vipsFlood(const QByteArray& picture, int w, int h, int bands, const QString& ink, int x, int y) {
  // Removes the directory with both files on each way out of the function.
  QTemporaryDir dir;
  const QString raw = dir.filePath(QStringLiteral("p.raw")), image = dir.filePath(QStringLiteral("p.v"));
  QFile f(raw);
  if (!f.open(QIODevice::WriteOnly) || f.write(picture) != picture.size()) return {};
  f.close();
  const auto vips = [](const QStringList& args) {
    QProcess p;
    p.start(QStringLiteral("vips"), args);
    // A program that cannot start, runs over 20 seconds, crashes or returns an error code all
    // count as failure, and the caller gets an empty picture.
    return p.waitForFinished(20000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
  };
  // The flood is drawn into the .v image itself, and the result is then saved over the raw input,
  // which is why the file is opened again below.
  if (!vips({QStringLiteral("rawload"), raw, image, QString::number(w), QString::number(h), QString::number(bands)}) ||
      !vips({QStringLiteral("draw_flood"), image, ink, QString::number(x), QString::number(y),
             QStringLiteral("--equal")}) ||
      !vips({QStringLiteral("rawsave"), image, raw}))
    return {};
  if (!f.open(QIODevice::ReadOnly)) return {};
  return f.readAll();
}

// The maze's walls in one index (the painted area is then the start's value, as vips fills)
// inside a frame along the tile's border: no zero area reaches the border.
Tile framedMaze() {
  Tile t = maze();
  for (int x = 0; x < W; ++x)
    for (int y = 0; y < H; ++y) {
      unsigned char& v = t[std::size_t(x) * H + y];
      // The frame keeps a flood of the zero area from wrapping round the repeat, which a flood on
      // a plain picture cannot follow. A flood of the frame may wrap, but lands on the frame
      // again, which is connected anyway.
      if (v || x == 0 || y == 0 || x == W - 1 || y == H - 1) v = 2;
    }
  return t;
}

// Each call makes a new object. Passing pair(x, y).Get() straight into a call is fine, as the
// temporary lives until that call has returned; the pointer must not be kept longer.
ComPtr<ICoordPair> pair(int x, int y) {
  auto p = createInstance<ICoordPair>(CLSID_CoordPair);
  p->SetRes(1, 1);
  p->SetFP(x, y);
  return p;
}

// Builds a new design for each test, with model 0 as the source and the mask model as the target,
// and an 8-bit filler that is not yet initialised. The helpers copy whole tiles in and out and run
// one fill.
class FillerOnDesign : public testing::Test {
 protected:
  void SetUp() override {
    design = veyra::test::buildDesign(veyra::test::freshDir(QStringLiteral("filler")) + QStringLiteral("/F.ziz"),
                                      {.width = W, .height = H});
    ASSERT_EQ(design->GetImageModelContainer(0, container.ReleaseAndGetAddressOf()), S_OK);
    ASSERT_EQ(design->GetRepeater(repeater.ReleaseAndGetAddressOf()), S_OK);
    maskModel = maskModelOf(design.Get(), 0);
    ASSERT_GE(maskModel, 0) << "the test design has no mask";
    ASSERT_EQ(container->GetImageModel(src.ReleaseAndGetAddressOf(), 0), S_OK);
    ASSERT_EQ(container->GetImageModel(dst.ReleaseAndGetAddressOf(), unsigned(maskModel)), S_OK);
    int bytes = 0;
    src->GetBytesPerPixel(&bytes);
    // Leaves this SetUp without making the filler. A derived SetUp goes on after it and has to ask
    // IsSkipped itself.
    if (bytes != 1) GTEST_SKIP() << "model 0 of the test design is not 8-bit";
    filler = veyra::lineops::createEngine<IFillerOperations>(CLSID_FillerOperations, {PixmapType_L08Expanded});
  }
  // What was taken from the design is released before the design is destroyed. The design is null
  // if SetUp did not get as far as building it.
  void TearDown() override {
    filler.Reset();
    src.Reset();
    dst.Reset();
    repeater.Reset();
    container.Reset();
    if (design) design->Destroy();
  }
  // The drop in pixels the design gives for the millimetres asked.
  Fold setDrop(_EDropKind kind, double mm) {
    // Uses EXPECT because ASSERT cannot stand in a function that returns a value.
    ComPtr<IRawData> raw;
    EXPECT_EQ(design->GetRawData(raw.ReleaseAndGetAddressOf()), S_OK);
    EXPECT_EQ(raw->SetDropKind(kind), S_OK);
    EXPECT_EQ(raw->SetDropmm(mm), S_OK);
    int drop = 0;
    // Read back rather than computed from the millimetres, so the expected flood uses the same
    // rounding as the design.
    raw->GetDropPixel(1, &drop);
    return {drop, kind};
  }
  // The buffer mode with vertical lines matches the x * H + y layout of a tile. A failed ASSERT in
  // here leaves put alone; the test that called it runs on.
  void put(int model, const Tile& t) {
    ASSERT_EQ(repeater->CopyBlockFromBuffer(const_cast<unsigned char*>(t.data()), W, H, 0, 0, 0, unsigned(model), 0, 0,
                                            W, H, BufferMode_VertLines_OrgLB, 0),
              S_OK);
  }
  // Reads the whole first repeat at scale 1, in the layout that put writes, so the two can be
  // compared directly.
  Tile get(int model) {
    Tile t(std::size_t(W) * H);
    EXPECT_EQ(repeater->CopyBlockToBuffer(0, unsigned(model), 0, 0, t.data(), W, H, 0, 0, W, H, 1.0, 1.0,
                                          BufferMode_VertLines_OrgLB),
              S_OK);
    return t;
  }
  // Runs one fill from design pixel (x, y) on the filler as the test initialised it. The corners
  // are copied out if asked for.
  _EFillResult fill(int x, int y, long contour = 0, std::pair<int, int>* low = nullptr,
                    std::pair<int, int>* high = nullptr) {
    auto ll = pair(0, 0), ur = pair(0, 0);
    // The call is to return S_OK for a cancelled fill too; success and abort are told apart by
    // GetResult below.
    EXPECT_EQ(filler->Fill(pair(x, y).Get(), src.Get(), dst.Get(), 0, 0, contour, ll.Get(), ur.Get()), S_OK)
        << errorText(filler.Get()).toStdString();
    // The comma joins both reads into one statement, so the condition covers x and y.
    if (low) ll->GetXFP(&low->first), ll->GetYFP(&low->second);
    if (high) ur->GetXFP(&high->first), ur->GetYFP(&high->second);
    _EFillResult r = FillResult_Error;
    EXPECT_EQ(filler->GetResult(&r), S_OK);
    return r;
  }

  ComPtr<IPattern> design;
  ComPtr<IImageModelContainer> container;
  ComPtr<IRepeater> repeater;
  // Model 0 and the mask model, both of package 0.
  ComPtr<IImageModel> src, dst;
  ComPtr<IFillerOperations> filler;
  // Negative until SetUp has found the mask.
  int maskModel = -1;
};

TEST_F(FillerOnDesign, FillsTheZeroAndThePaintedAreaThroughTheRepeatWithEachDrop) {
  const Tile screen = maze();
  put(0, screen);
  // Both tests take tile coordinates, as the flood folds a position before it asks.
  const auto zero = [&](int x, int y) { return screen[std::size_t(x) * H + y] == 0; };
  const auto painted = [&](int x, int y) { return screen[std::size_t(x) * H + y] != 0; };
  for (const auto& [kind, mm] :
       {std::pair{DropKind_None, 0.0}, {DropKind_Side, 0.0}, {DropKind_Side, 3.0}, {DropKind_Head, 4.0}}) {
    const Fold fold = setDrop(kind, mm);
    // Without a drop, (0, 0), (20, 10) and (-5, 44) fall on zero pixels and (39, 29), (3, 0) and
    // (17, 20) on walls. The fifth lies outside the first repeat, so the filler has to fold the
    // seed too.
    for (const auto& [sx, sy] : {std::pair{0, 0}, {20, 10}, {39, 29}, {3, 0}, {-5, 44}, {17, 20}}) {
      SCOPED_TRACE(testing::Message() << "kind " << kind << " drop " << fold.drop << " seed " << sx << ", " << sy);
      // Marks of the seed before would otherwise count as marks of this one.
      put(maskModel, Tile(std::size_t(W) * H, 0));
      ASSERT_EQ(filler->InitFillInFullPattern(design.Get(), 0), S_OK) << errorText(filler.Get()).toStdString();
      std::pair<int, int> low, high;
      EXPECT_EQ(fill(sx, sy, 0, &low, &high), FillResult_Success);
      const auto [tx, ty] = fold(sx, sy);
      // The value under the seed decides which area is expected: the zero pixels or all the
      // painted ones, whatever their index.
      const Tile expected =
          screen[std::size_t(tx) * H + ty] == 0 ? oracle(fold, sx, sy, zero) : oracle(fold, sx, sy, painted);
      ASSERT_EQ(get(maskModel), expected);
      // The corners are in design pixels and may lie in a neighbouring repeat, so they are checked
      // here just for enclosing the seed.
      EXPECT_LE(low.first, sx);
      EXPECT_LE(low.second, sy);
      EXPECT_GE(high.first, sx);
      EXPECT_GE(high.second, sy);
    }
  }
}

TEST_F(FillerOnDesign, TheContourFlagFillsTheZeroAreaFromAPaintedSeed) {
  const Tile screen = maze();
  put(0, screen);
  put(maskModel, Tile(std::size_t(W) * H, 0));
  ASSERT_EQ(filler->InitFillInFullPattern(design.Get(), 0), S_OK);
  // The seed's own span is taken from the zero rows next to it.
  EXPECT_EQ(fill(3, 0, 1), FillResult_Success);
  const Tile marks = get(maskModel);
  // Checks the kind of pixel marked: the seed is on a wall, and still no wall pixel may carry a
  // mark.
  for (std::size_t i = 0; i < marks.size(); ++i)
    if (marks[i]) {
      ASSERT_EQ(screen[i], 0) << i;
    }
}

TEST_F(FillerOnDesign, BoundsKeepTheFloodInsideAndASeedOutsideMarksNothing) {
  const Tile screen = maze();
  put(0, screen);
  const Fold fold = setDrop(DropKind_None, 0);
  // The same rectangle that the filler gets below as its two corner pairs, both ends included.
  const int bounds[4] = {5, 3, 30, 20};
  const auto zero = [&](int x, int y) { return screen[std::size_t(x) * H + y] == 0; };
  put(maskModel, Tile(std::size_t(W) * H, 0));
  ASSERT_EQ(filler->InitFillInDefinedPatternZone(design.Get(), pair(5, 3).Get(), pair(30, 20).Get()), S_OK);
  std::pair<int, int> low, high;
  EXPECT_EQ(fill(10, 10, 0, &low, &high), FillResult_Success);
  const Tile expected = oracle(fold, 10, 10, zero, bounds);
  ASSERT_EQ(get(maskModel), expected);
  // The corners are the marked area's rectangle.
  int x0 = W, y0 = H, x1 = -1, y1 = -1;
  // The rectangle starts inside out, from (W, H) to (-1, -1), so the first marked pixel sets all
  // four sides.
  for (int x = 0; x < W; ++x)
    for (int y = 0; y < H; ++y)
      if (expected[std::size_t(x) * H + y])
        x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
  EXPECT_EQ(low, std::make_pair(x0, y0));
  EXPECT_EQ(high, std::make_pair(x1, y1));

  put(maskModel, Tile(std::size_t(W) * H, 0));
  // Sets the bounds on the filler initialised above, without a new initialisation.
  ASSERT_EQ(filler->SetFillSize(pair(5, 3).Get(), pair(30, 20).Get()), S_OK);
  // Pixel (2, 25) is a zero pixel, so it is the bounds alone that rule it out. An empty fill still
  // counts as a success.
  EXPECT_EQ(fill(2, 25), FillResult_Success);
  EXPECT_EQ(get(maskModel), Tile(std::size_t(W) * H, 0));
}

TEST_F(FillerOnDesign, TheCancelRequestEndsTheFillWithResult2) {
  // Without walls a full fill would mark all 1200 pixels, so fewer marks mean the fill was cut
  // short.
  put(0, Tile(std::size_t(W) * H, 0));
  put(maskModel, Tile(std::size_t(W) * H, 0));
  ASSERT_EQ(filler->InitFillInFullPattern(design.Get(), 0), S_OK);
  // Asked for after the initialisation, which would clear the request. The join makes sure it is
  // in place before the fill starts.
  std::thread([] { veyra::requestCancel(); }).join();
  EXPECT_EQ(fill(4, 4), FillResult_Aborted);
  const Tile marks = get(maskModel);
  std::size_t marked = 0;
  for (unsigned char m : marks) marked += m != 0;
  EXPECT_GT(marked, 0u) << "the marks so far stay";
  EXPECT_LT(marked, marks.size());
  // The next initialisation clears the request.
  ASSERT_EQ(filler->InitFillInFullPattern(design.Get(), 0), S_OK);
  // The marks of the stopped fill must go first, or they would count towards the full one.
  put(maskModel, Tile(std::size_t(W) * H, 0));
  EXPECT_EQ(fill(4, 4), FillResult_Success);
  EXPECT_EQ(get(maskModel), Tile(std::size_t(W) * H, 255));
}

TEST_F(FillerOnDesign, RefusesAFillBeforeTheInitialisationAndAModelOfAnotherWidth) {
  auto ll = pair(0, 0), ur = pair(0, 0);
  // The filler comes fresh from SetUp and has no design yet.
  EXPECT_EQ(filler->Fill(pair(1, 1).Get(), src.Get(), dst.Get(), 0, 0, 0, ll.Get(), ur.Get()), E_FAIL);
  EXPECT_EQ(veyra::test::errorNumber(filler.Get()), 7);
  auto wide = veyra::lineops::createEngine<IFillerOperations>(CLSID_FillerOperations, {PixmapType_L12Expanded});
  // The initialisation accepts the 8-bit design; it is Fill that compares the model's pixel width
  // with the filler's and refuses.
  ASSERT_EQ(wide->InitFillInFullPattern(design.Get(), 0), S_OK);
  EXPECT_EQ(wide->Fill(pair(1, 1).Get(), src.Get(), dst.Get(), 0, 0, 0, ll.Get(), ur.Get()), E_FAIL);
  EXPECT_EQ(veyra::test::errorNumber(wide.Get()), 6);
}

TEST_F(FillerOnDesign, AFillAwayFromTheBorderEqualsTheVipsFloodAlsoInsideTheFillSize) {
  const Tile screen = framedMaze();
  put(0, screen);
  setDrop(DropKind_None, 0);
  // Seeds in the zero area and on the frame (one index: vips fills the start's value only).
  for (const auto& [sx, sy] : {std::pair{8, 8}, {20, 12}, {34, 25}, {0, 0}}) {
    SCOPED_TRACE(testing::Message() << "seed " << sx << ", " << sy);
    for (const bool cropped : {false, true}) {
      // The cropped round covers x from 2 to 31 and y from 1 to 26, a picture of 30 by 26 pixels.
      // Seeds (34, 25) and (0, 0) lie outside it and are passed over.
      const int x0 = cropped ? 2 : 0, y0 = cropped ? 1 : 0, x1 = cropped ? 31 : W - 1, y1 = cropped ? 26 : H - 1;
      if (sx < x0 || sy < y0 || sx > x1 || sy > y1) continue;
      const int cw = x1 - x0 + 1, ch = y1 - y0 + 1;
      QByteArray crop(cw * ch, 0);
      // Turns the column order of the tile into the row order vips reads, with the crop's corner
      // as the new origin.
      for (int x = x0; x <= x1; ++x)
        for (int y = y0; y <= y1; ++y) crop[(y - y0) * cw + (x - x0)] = char(screen[std::size_t(x) * H + y]);
      // The ink 255 does not occur in the picture, which holds 0 and 2, so it shows exactly what
      // was filled. The seed moves with the crop: (8, 8) becomes (6, 7).
      const QByteArray peer = vipsFlood(crop, cw, ch, 1, QStringLiteral("255"), sx - x0, sy - y0);
      if (peer.isEmpty()) GTEST_SKIP() << "libvips' vips is not installed";
      ASSERT_EQ(peer.size(), crop.size());
      put(maskModel, Tile(std::size_t(W) * H, 0));
      if (cropped) {
        ASSERT_EQ(filler->InitFillInDefinedPatternZone(design.Get(), pair(x0, y0).Get(), pair(x1, y1).Get()), S_OK);
      } else {
        ASSERT_EQ(filler->InitFillInFullPattern(design.Get(), 0), S_OK);
      }
      EXPECT_EQ(fill(sx, sy), FillResult_Success);
      const Tile marks = get(maskModel);
      for (int x = 0; x < W; ++x)
        for (int y = 0; y < H; ++y) {
          const bool inCrop = x >= x0 && x <= x1 && y >= y0 && y <= y1;
          // The crop test comes first, as it keeps the index into the smaller picture in range.
          const bool expected = inCrop && static_cast<unsigned char>(peer[(y - y0) * cw + (x - x0)]) == 255;
          ASSERT_EQ(marks[std::size_t(x) * H + y] == 255, expected) << x << ", " << y << (cropped ? " cropped" : "");
        }
    }
  }
}

// A renderer of the design from a colour tile, as the block renderer draws it: the first repeat
// only, so a block beside it is refused (a fill must fold what it renders into the tile).
class CTileRenderer : public ComObject<CTileRenderer, veyra::test::BlockRendererStub> {
 public:
  // Column by column like a tile, with red in the lowest byte.
  std::vector<unsigned int> colours;
  Fold fold;
  // Returned after the pixels are written, so a test can combine a complete picture with another
  // return code.
  HRESULT answer = S_OK;
  int renders = 0;
  HRESULT RenderBlockToBuffer(int x, int y, void* buffer, _ERenderBufferType, unsigned int bw, unsigned int,
                              unsigned int w, unsigned int h, double, double, _ERenderUse use) override {
    if (use != RenderUse_MagicSelections) return E_INVALIDARG;
    // Added up in 64 bits to keep the signed start and the unsigned size from wrapping. A block of
    // 7 columns at x = 38 would end at 45, beyond 40, and is refused.
    if (x < 0 || y < 0 || std::int64_t(x) + w > fold.w || std::int64_t(y) + h > fold.h) return E_INVALIDARG;
    // Refused blocks are not counted.
    ++renders;
    auto* px = static_cast<unsigned int*>(buffer);
    for (unsigned int r = 0; r < h; ++r)
      for (unsigned int c = 0; c < w; ++c) {
        const auto [tx, ty] = fold(x + long(c), y + long(r));
        // The buffer is row by row with a line length of bw pixels, which may be more than the w
        // pixels drawn.
        px[r * bw + c] = colours[std::size_t(tx) * fold.h + ty];
      }
    return answer;
  }
};

class RenderedFill : public FillerOnDesign {
 protected:
  void SetUp() override {
    FillerOnDesign::SetUp();
    // A skip in the base SetUp returns from that function alone; without this check the work would
    // go on for a skipped test.
    if (IsSkipped()) return;
    colour = veyra::lineops::createEngine<IFillerOperations>(CLSID_FillerOperations, {PixmapType_TrCExpanded});
    // Attach takes the pointer over without counting it, so the reference is added by hand.
    renderer.Attach(new CTileRenderer);
    renderer->AddRef();
    // Bands of grey steps and a red ring.
    renderer->colours.resize(std::size_t(W) * H);
    for (int x = 0; x < W; ++x)
      for (int y = 0; y < H; ++y) {
        // Greys run from 0 to 89, changing by 5 per column and 3 per row, so two neighbouring
        // greys always differ.
        const unsigned g = unsigned((x * 5 + y * 3) % 90);
        // A ring of radius 9 around (20, 15), a little over two pixels thick. It stays clear of
        // the tile's borders.
        const bool ring = std::abs(std::hypot(x - 20.0, y - 15.0) - 9.0) < 1.2;
        renderer->colours[std::size_t(x) * H + y] = ring ? 0x0000C0u : (g | g << 8 | g << 16);
      }
    CreateMemMappedFile(mask.ReleaseAndGetAddressOf());
    // One byte per pixel of the repeat. Open and MapViewOfFile report success as 1, not as S_OK.
    ASSERT_EQ(mask->Open(QString(), -1, PAGE_READWRITE, std::uint64_t(W) * H, 0, FILE_MAP_ALL_ACCESS, 0), 1);
  }
  Tile contents() {
    EXPECT_EQ(mask->MapViewOfFile(FILE_MAP_WRITE, 0, W * H), 1);
    const auto* p = static_cast<const unsigned char*>(mask->GetBuffer());
    // Returns a copy, so the tile stays valid when the file is mapped again or replaced.
    return Tile(p, p + W * H);
  }
  void clear() {
    ASSERT_EQ(mask->MapViewOfFile(FILE_MAP_WRITE, 0, W * H), 1);
    std::memset(mask->GetBuffer(), 0, W * H);
  }
  _EFillResult fillRendered(IFillerOperations* f, int x, int y, HRESULT expected = S_OK) {
    auto ll = pair(0, 0), ur = pair(0, 0);
    EXPECT_EQ(f->FillWithRendererInMMF(pair(x, y).Get(), renderer.Get(), mask.Get(), ll.Get(), ur.Get()), expected)
        << errorText(f).toStdString();
    // Starts as success, unlike in fill, so the tests that expect an error really get it from the
    // filler.
    _EFillResult r = FillResult_Success;
    f->GetResult(&r);
    return r;
  }
  // Releases its own objects first, as the base then destroys the design.
  void TearDown() override {
    colour.Reset();
    renderer.Reset();
    mask.Reset();
    FillerOnDesign::TearDown();
  }
  ComPtr<IFillerOperations> colour;
  ComPtr<CTileRenderer> renderer;
  ComPtr<IMemMappedFile> mask;
};

TEST_F(RenderedFill, SelectsTheColoursWithinTheToleranceThroughTheRepeat) {
  for (const auto& [kind, mm] : {std::pair{DropKind_None, 0.0}, {DropKind_Side, 3.0}, {DropKind_Head, 4.0}}) {
    // The renderer, the expected flood and the design must share one drop, so it is set in one
    // step.
    renderer->fold = setDrop(kind, mm);
    for (long tolerance : {0L, 10L, 50L, 100L}) {
      for (const auto& [sx, sy] : {std::pair{0, 0}, {20, 15}, {39, 6}, {-3, 31}}) {
        SCOPED_TRACE(testing::Message() << "kind " << kind << " tolerance " << tolerance << " seed " << sx << ", "
                                        << sy);
        clear();
        ASSERT_EQ(colour->InitFillInFullPattern(design.Get(), 0), S_OK);
        ASSERT_EQ(colour->SetTolerance(tolerance), S_OK);
        EXPECT_EQ(fillRendered(colour.Get(), sx, sy), FillResult_Success);
        const auto [tx, ty] = renderer->fold(sx, sy);
        const unsigned seed = renderer->colours[std::size_t(tx) * H + ty];
        // The tolerance is a percentage that enters squared, as it is compared with a squared
        // distance: 10 gives 483, 50 gives 12096, 100 gives 48387. For greys the distance is three
        // times the squared step, so tolerance 10 accepts steps up to 12.
        const long threshold = long(std::trunc(tolerance * 0.01 * (tolerance * 0.01) * 48387.0));
        // Measures each pixel against the seed's colour, not against its neighbour's; otherwise a
        // fill could creep along the grey steps.
        const auto near = [&](int x, int y) {
          const unsigned c = renderer->colours[std::size_t(x) * H + y];
          long d = 0;
          for (int ch = 0; ch < 3; ++ch) {
            const long a = (c >> (8 * ch)) & 0xFF, b = (seed >> (8 * ch)) & 0xFF;
            d += (a - b) * (a - b);
          }
          return d <= threshold;
        };
        ASSERT_EQ(contents(), oracle(renderer->fold, sx, sy, near));
      }
    }
  }
}

// The settings' view tile width, published for the life of the object.
class TileWidthSettings
    : public ComObject<TileWidthSettings, veyra::test::GeneralSettingsStub, veyra::test::MemorySettingsStub> {
 public:
  // Does not divide 40, so the last of the six windows across the tile is narrower than the
  // others.
  int width = 7;
  HRESULT GetViewTileSize(int* w, int* h) override {
    *w = width;
    *h = width;
    return S_OK;
  }
};
struct PublishedTileWidth {
  PublishedTileWidth() { DllSetVeyraRegistry(settings.Get()); }
  ~PublishedTileWidth() { DllReleaseVeyraRegistry(); }
  // Built before the constructor body publishes it and released after the destructor body has
  // withdrawn it, so the registry does not outlive its object.
  ComPtr<TileWidthSettings> settings = makeComObject<TileWidthSettings>();
};

// Windows of 7 columns (the view tile width of the settings) over a maze of colours: the fill
// equals the flood on the tile with each drop and reads a window again only where the maze
// comes back into it; the whole design (tolerance 100) renders each window of the file once.
TEST_F(RenderedFill, NarrowWindowsFillAsOneAndRenderEachWindowOnceForAnOpenArea) {
  // Lives to the end of the test, so all its fills run with the narrow windows.
  const PublishedTileWidth settings;
  const Tile walls = maze();
  for (int x = 0; x < W; ++x)
    for (int y = 0; y < H; ++y)
      renderer->colours[std::size_t(x) * H + y] = walls[std::size_t(x) * H + y] ? 0x909090u : 0x202020u;
  for (const auto& [kind, mm] : {std::pair{DropKind_None, 0.0}, {DropKind_Side, 3.0}, {DropKind_Head, 4.0}}) {
    renderer->fold = setDrop(kind, mm);
    for (const auto& [sx, sy] : {std::pair{0, 0}, {20, 15}, {39, 6}, {-3, 31}}) {
      SCOPED_TRACE(testing::Message() << "kind " << kind << " seed " << sx << ", " << sy);
      for (const long tolerance : {0L, 100L}) {
        SCOPED_TRACE(testing::Message() << "tolerance " << tolerance);
        clear();
        renderer->renders = 0;
        ASSERT_EQ(colour->InitFillInFullPattern(design.Get(), 0), S_OK);
        ASSERT_EQ(colour->SetTolerance(tolerance), S_OK);
        EXPECT_EQ(fillRendered(colour.Get(), sx, sy), FillResult_Success);
        const auto [tx, ty] = renderer->fold(sx, sy);
        const unsigned seed = renderer->colours[std::size_t(tx) * H + ty];
        const auto same = [&](int x, int y) {
          // At tolerance 100 the two colours count as one: they differ by 112 in each channel,
          // which gives 37632, below the limit of 48387.
          return tolerance == 100 || renderer->colours[std::size_t(x) * H + y] == seed;
        };
        ASSERT_EQ(contents(), oracle(renderer->fold, sx, sy, same));
        // The flood crosses a repeat's edge at most once each way: the windows of two files.
        if (tolerance == 100) {
          // With W = 40 the limit is 92 / 7 + 1 = 14 renders, where one pass over the tile takes
          // six windows.
          EXPECT_LE(renderer->renders, 2 * (W + 6) / 7 + 1);
        }
      }
    }
  }
}

// Shapes whose runs the flood takes eight rows at a time and whose areas run over the repeat's
// edges: the model fill and the colour fill each equal the flood on the tile, from seeds at the
// edges and outside the first repeat, with each drop.
TEST_F(RenderedFill, ShapesOfLongAndShortRunsAcrossTheEdgesFillAsTheFloodOnTheTile) {
  unsigned noise = 7;
  // Steps the generator and then returns a number from 0 to 99. The unsigned product wraps by
  // rule, and the fixed start gives the same noise on each run.
  const auto random = [&noise] { return noise = noise * 1103515245u + 12345u, (noise >> 16) % 100; };
  // The column gaps grow with x % 12: the wall at x = 4 has gaps of 5 rows, the one at x = 22 gaps
  // of 11. The noise paints about 35 pixels in 100.
  const std::pair<const char*, std::function<bool(int, int)>> shapes[] = {
      {"open", [](int, int) { return false; }},
      {"columns with gaps of 1 to 12 rows", [](int x, int y) { return x % 9 == 4 && (y + x) % 13 > x % 12; }},
      {"rows open at the sides", [](int x, int y) { return y % 10 == 6 && x > 2 && x < W - 3; }},
      {"blocks of eight", [](int x, int y) { return ((x + 3) / 8 + (y + 5) / 8) % 2 == 0 && (x + y) % 17 != 0; }},
      {"noise", [&](int, int) { return random() < 35; }},
  };
  for (const auto& [name, wall] : shapes) {
    // Each shape is drawn once and then read from here, since the noise answers differently on
    // each call.
    Tile screen(std::size_t(W) * H);
    for (int x = 0; x < W; ++x)
      for (int y = 0; y < H; ++y) screen[std::size_t(x) * H + y] = wall(x, y) ? 2 : 0;
    put(0, screen);
    for (int x = 0; x < W; ++x)
      for (int y = 0; y < H; ++y)
        renderer->colours[std::size_t(x) * H + y] = screen[std::size_t(x) * H + y] ? 0xA0A0A0u : 0x303030u;
    for (const auto& [kind, mm] : {std::pair{DropKind_None, 0.0}, {DropKind_Side, 3.0}, {DropKind_Head, 4.0}}) {
      const Fold fold = renderer->fold = setDrop(kind, mm);
      for (const auto& [sx, sy] : {std::pair{0, 0}, {W - 1, H - 1}, {0, H - 1}, {21, 13}, {-7, 2 * H + 3}}) {
        SCOPED_TRACE(testing::Message() << name << ", kind " << kind << ", seed " << sx << ", " << sy);
        const auto [tx, ty] = fold(sx, sy);
        const unsigned char value = screen[std::size_t(tx) * H + ty];
        // Compares zero with non-zero, which suits both fills: the shapes have one wall index and
        // one wall colour.
        const auto alike = [&](int x, int y) { return (screen[std::size_t(x) * H + y] == 0) == (value == 0); };
        const Tile expected = oracle(fold, sx, sy, alike);
        put(maskModel, Tile(std::size_t(W) * H, 0));
        ASSERT_EQ(filler->InitFillInFullPattern(design.Get(), 0), S_OK);
        EXPECT_EQ(fill(sx, sy), FillResult_Success);
        EXPECT_EQ(get(maskModel), expected) << "the model fill";
        clear();
        ASSERT_EQ(colour->InitFillInFullPattern(design.Get(), 0), S_OK);
        ASSERT_EQ(colour->SetTolerance(0), S_OK);
        EXPECT_EQ(fillRendered(colour.Get(), sx, sy), FillResult_Success);
        EXPECT_EQ(contents(), expected) << "the colour fill";
      }
    }
  }
}

TEST_F(RenderedFill, TheColourFillAtTolerance0EqualsTheVipsFlood) {
  renderer->fold = setDrop(DropKind_None, 0);
  QByteArray rgb(W * H * 3, 0);
  for (int x = 0; x < W; ++x)
    for (int y = 0; y < H; ++y)
      for (int b = 0; b < 3; ++b) rgb[(y * W + x) * 3 + b] = char(renderer->colours[std::size_t(x) * H + y] >> (8 * b));
  // The ring, and a grey step.
  for (const auto& [sx, sy] : {std::pair{29, 15}, {5, 5}}) {
    SCOPED_TRACE(testing::Message() << "seed " << sx << ", " << sy);
    // The ink cannot be mistaken for the picture: the greys have three equal channels and the ring
    // is 192, 0, 0.
    const QByteArray peer = vipsFlood(rgb, W, H, 3, QStringLiteral("7 250 7"), sx, sy);
    if (peer.isEmpty()) GTEST_SKIP() << "libvips' vips is not installed";
    ASSERT_EQ(peer.size(), rgb.size());
    clear();
    ASSERT_EQ(colour->InitFillInFullPattern(design.Get(), 0), S_OK);
    ASSERT_EQ(colour->SetTolerance(0), S_OK);
    EXPECT_EQ(fillRendered(colour.Get(), sx, sy), FillResult_Success);
    const Tile marks = contents();
    std::size_t n = 0;
    for (int x = 0; x < W; ++x)
      for (int y = 0; y < H; ++y) {
        const auto* p = reinterpret_cast<const unsigned char*>(peer.constData()) + (y * W + x) * 3;
        const bool expected = p[0] == 7 && p[1] == 250 && p[2] == 7;
        n += expected;
        ASSERT_EQ(marks[std::size_t(x) * H + y] == 255, expected) << x << ", " << y;
      }
    // Guards against two empty results that agree.
    EXPECT_GT(n, 0u);
  }
}

TEST(RenderedFillOfANarrowRepeat, OneAndTwoColumnsMapWholeAndWrapWithTheDrop) {
  for (const unsigned w : {1u, 2u}) {
    SCOPED_TRACE(testing::Message() << "width " << w);
    ComPtr<IPattern> design = veyra::test::buildDesign(
        veyra::test::freshDir(QStringLiteral("narrow")) + QStringLiteral("/N.ziz"), {.width = w, .height = H});
    ComPtr<IRawData> raw;
    ASSERT_EQ(design->GetRawData(raw.ReleaseAndGetAddressOf()), S_OK);
    ASSERT_EQ(raw->SetDropKind(DropKind_Side), S_OK);
    ASSERT_EQ(raw->SetDropmm(2.0), S_OK);
    int drop = 0;
    raw->GetDropPixel(1, &drop);
    // A drop of whole repeats would join the columns without a shift and leave the wrap untested.
    EXPECT_GT(drop % H, 0) << "the columns join with a drop";
    ComPtr<CTileRenderer> renderer;
    renderer.Attach(new CTileRenderer);
    renderer->AddRef();
    // The width must be given here: at width 1 the left neighbour of (0, y) is the same column,
    // moved by the drop.
    renderer->fold = {drop, DropKind_Side, int(w), H};
    // A band of one colour down every column but for two rows: the drop joins the columns.
    renderer->colours.assign(std::size_t(w) * H, 0x102030u);
    // One pixel of another colour in each column, at row 7 in the first and row 8 in the second.
    for (unsigned x = 0; x < w; ++x) renderer->colours[std::size_t(x) * H + 7 + x] = 0xFF0000u;
    ComPtr<IMemMappedFile> mask;
    CreateMemMappedFile(mask.ReleaseAndGetAddressOf());
    ASSERT_EQ(mask->Open(QString(), -1, PAGE_READWRITE, std::uint64_t(w) * H, 0, FILE_MAP_ALL_ACCESS, 0), 1);
    auto colour = veyra::lineops::createEngine<IFillerOperations>(CLSID_FillerOperations, {PixmapType_TrCExpanded});
    // One initialisation serves the three fills below.
    ASSERT_EQ(colour->InitFillInFullPattern(design.Get(), 0), S_OK);
    auto ll = pair(0, 0), ur = pair(0, 0);
    for (const auto& [sx, sy] : {std::pair{0, 0}, {-1, 12}, {int(w) + 1, 40}}) {
      SCOPED_TRACE(testing::Message() << "seed " << sx << ", " << sy);
      ASSERT_EQ(mask->MapViewOfFile(FILE_MAP_WRITE, 0, w * H), 1);
      std::memset(mask->GetBuffer(), 0, w * H);
      ASSERT_EQ(colour->FillWithRendererInMMF(pair(sx, sy).Get(), renderer.Get(), mask.Get(), ll.Get(), ur.Get()), S_OK)
          << errorText(colour.Get()).toStdString();
      _EFillResult r = FillResult_Error;
      colour->GetResult(&r);
      EXPECT_EQ(r, FillResult_Success);
      const auto [tx, ty] = renderer->fold(sx, sy);
      const unsigned seed = renderer->colours[std::size_t(tx) * H + ty];
      const Tile expected = oracle(renderer->fold, sx, sy,
                                   [&](int x, int y) { return renderer->colours[std::size_t(x) * H + y] == seed; });
      ASSERT_EQ(mask->MapViewOfFile(FILE_MAP_WRITE, 0, w * H), 1);
      const auto* p = static_cast<const unsigned char*>(mask->GetBuffer());
      EXPECT_EQ(Tile(p, p + w * H), expected);
    }
    // Everything that may still hold on to the design goes before it is destroyed.
    colour.Reset();
    mask.Reset();
    renderer.Reset();
    raw.Reset();
    design->Destroy();
  }
}

TEST_F(RenderedFill, AnythingButAWholeRenderIsError7AndTheIndexInstancesMarkNothing) {
  setDrop(DropKind_None, 0);
  clear();
  ASSERT_EQ(colour->InitFillInFullPattern(design.Get(), 0), S_OK);
  // S_FALSE is a success code in COM, so the filler has to insist on S_OK itself and not just test
  // for failure.
  renderer->answer = S_FALSE;
  EXPECT_EQ(fillRendered(colour.Get(), 5, 5, E_FAIL), FillResult_Error);
  EXPECT_EQ(veyra::test::errorNumber(colour.Get()), 7);
  renderer->answer = S_OK;
  ASSERT_EQ(filler->InitFillInFullPattern(design.Get(), 0), S_OK);
  // The 8-bit filler accepts the call with S_OK and reports the refusal through its result alone.
  EXPECT_EQ(fillRendered(filler.Get(), 5, 5), FillResult_Error);
  // Covers both fills above, as the mask was cleared once before them.
  EXPECT_EQ(contents(), Tile(std::size_t(W) * H, 0));
}

TEST_F(RenderedFill, AMaskFileSmallerThanTheRepeatIsError6) {
  setDrop(DropKind_None, 0);
  // Drops the full-size file from SetUp. The new one has 600 bytes where the repeat needs 1200.
  CreateMemMappedFile(mask.ReleaseAndGetAddressOf());
  ASSERT_EQ(mask->Open(QString(), -1, PAGE_READWRITE, std::uint64_t(W) * H / 2, 0, FILE_MAP_ALL_ACCESS, 0), 1);
  ASSERT_EQ(colour->InitFillInFullPattern(design.Get(), 0), S_OK);
  EXPECT_EQ(fillRendered(colour.Get(), 5, 5, E_FAIL), FillResult_Error);
  EXPECT_EQ(veyra::test::errorNumber(colour.Get()), 6);
}

}  // namespace

}  // namespace filler_test
