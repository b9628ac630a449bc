// The contour scanner on model 0 of a real design: a one-pixel line, an L, a ring and a blob
// across the left repeat border against the walk written here on the folded tile; the blob's
// polygon filled back; the refusals.
#include <gtest/gtest.h>

#include <vector>

#include "framework/interfaces/contour_scanner.h"
#include "framework/interfaces/image_model.h"
#include "framework/interfaces/image_model_container.h"
#include "framework/interfaces/polygon_filler.h"
#include "framework/interfaces/raw_data.h"
#include "framework/interfaces/repeater.h"
#include "platform/class_table.h"
#include "testsupport/temp_env.h"
#include "testsupport/test_design.h"

namespace contour_scanner_test {

namespace {

using veyra::test::errorText;
constexpr int W = 40, H = 30;
using Tile = std::vector<unsigned char>;
using Points = std::vector<std::pair<int, int>>;

// The % of C++ keeps the sign of the dividend, so the remainder is lifted by n and reduced again:
// wrap(-1, 40) is 39, the last column.
int wrap(int v, int n) { return ((v % n) + n) % n; }

// The walk of the scanner on the tile, folded through the repeat (no drop).
Points oracle(const Tile& t, int inner) {
  const int sx[8] = {1, 1, 0, -1, -1, -1, 0, 1}, sy[8] = {0, 1, 1, 1, 0, -1, -1, -1};
  const auto at = [&](int x, int y) { return int(t[std::size_t(wrap(x, W) * H + wrap(y, H))]); };
  int x0 = -1, y0 = -1;
  for (int i = 0; i < W && x0 < 0; ++i)
    for (int r = 0; r < H; ++r)
      if (at(i, r) == inner && at(i - 1, r) == 0) {
        // The break leaves the row loop only; the column loop ends because x0 is no longer
        // negative. The left neighbour is read through the fold, so column 0 is compared with
        // column 39.
        x0 = i, y0 = r;
        break;
      }
  Points out;
  if (x0 < 0) return out;
  int x = x0, y = y0, d = 6;
  // The cap serves as a backstop: a border that runs on through the repeat has unfolded
  // coordinates that need not come back to the start.
  for (int steps = 0; steps < 8 * W * H; ++steps) {
    bool moved = false;
    for (int turn = 0; turn < 4 && !moved; ++turn, d += 2)
      for (int k = -1; k <= 1 && !moved; ++k) {
        const int h = wrap(d + k, 8);
        if (at(x + sx[h], y + sy[h]) != inner) continue;
        // The pixel is recorded when it is left, not when it is reached. The start is therefore
        // the first point and is not repeated at the end, and a pixel without neighbours gives no
        // point.
        out.emplace_back(x, y);
        x += sx[h], y += sy[h];
        if (k < 0) d -= 2;
        // The turn loop still adds its 2 after a move, so this keeps the heading: found in front
        // at d = 8, d goes to 6 and back to 8. With k = -1 the line above takes off 2 more, which
        // turns the heading.
        d -= 2;  // the turn's increment that follows
        moved = true;
      }
    if (!moved || (x == x0 && y == y0)) return out;
  }
  return out;
}

class ContourOnDesign : public testing::Test {
 protected:
  void SetUp() override {
    design = veyra::test::buildDesign(veyra::test::freshDir(QStringLiteral("contour")) + QStringLiteral("/C.ziz"),
                                      {.width = W, .height = H, .minimal = true});
    // A side drop of 0: the repeat repeats, so the walk goes on through its left border.
    ComPtr<IRawData> raw;
    ASSERT_EQ(design->GetRawData(raw.ReleaseAndGetAddressOf()), S_OK);
    ASSERT_EQ(raw->SetDropKind(DropKind_Side), S_OK);
    ASSERT_EQ(raw->SetDropmm(0), S_OK);
    ASSERT_EQ(design->GetRepeater(repeater.ReleaseAndGetAddressOf()), S_OK);
    ComPtr<IImageModelContainer> c;
    ASSERT_EQ(design->GetImageModelContainer(0, c.ReleaseAndGetAddressOf()), S_OK);
    ComPtr<IImageModel> m;
    ASSERT_EQ(c->GetImageModel(m.ReleaseAndGetAddressOf(), 0), S_OK);
    int bytes = 0;
    m->GetBytesPerPixel(&bytes);
    // Tiles are written with one byte per pixel, so another depth skips the test. The skip comes
    // before the scanner is created, and TearDown still runs.
    if (bytes != 1) GTEST_SKIP() << "model 0 of the test design is not 8-bit";
    scanner = createInstance<IContourScanner>(CLSID_ContourScanner);
    ASSERT_TRUE(scanner);
  }
  void TearDown() override {
    repeater.Reset();
    // The design may be null when SetUp failed early. The repeater, obtained from it, is released
    // first.
    if (design) design->Destroy();
  }
  void setTile(const Tile& t) {
    ASSERT_EQ(repeater->CopyBlockFromBuffer(const_cast<unsigned char*>(t.data()), W, H, 0, 0, 0, 0, 0, 0, W, H,
                                            BufferMode_VertLines_OrgLB, 0),
              S_OK);
  }
  // Points come back as the scanner stored them, not folded into the tile, so a shape across the
  // left border has negative x, as in the oracle. The default colour is the one mark() paints.
  Points scan(int size, int inner = 95) {
    auto polygon = createInstance<ICoordPolygon>(CLSID_CoordPolygon);
    polygon->SetRes(1, 1);
    EXPECT_EQ(scanner->SetBufferSize(size), S_OK);
    // The scanner ignores the first and third argument; their values have no effect on the walk.
    EXPECT_EQ(scanner->Do(3, design.Get(), 0, inner, polygon.Get()), S_OK) << errorText(scanner.Get()).toStdString();
    int n = 0;
    polygon->GetNrOfPoints(&n);
    Points p;
    for (int i = 0; i < n; ++i) {
      int x = 0, y = 0;
      polygon->GetPointFP(i, &x, &y);
      p.emplace_back(x, y);
    }
    return p;
  }
  // Coordinates outside the tile fold in, so x = -4 paints column 36. The tile is column-major, a
  // column of H rows after the other, as setTile passes it on.
  static void mark(Tile& t, int x, int y) { t[std::size_t(wrap(x, W) * H + wrap(y, H))] = 95; }

  ComPtr<IPattern> design;
  ComPtr<IRepeater> repeater;
  ComPtr<IContourScanner> scanner;
};

TEST_F(ContourOnDesign, WalksLikeTheOracleOnALineAnLARingAndABlobOnTheLeftBorder) {
  struct Shape {
    const char* name;
    Tile tile;
  };
  std::vector<Shape> shapes;
  Tile line(W * H, 0), ell(W * H, 0), ring(W * H, 0), blob(W * H, 0);
  for (int x = 5; x <= 14; ++x) mark(line, x, 8);
  for (int y = 4; y <= 20; ++y) mark(ell, 6, y), mark(ell, 7, y);
  for (int x = 6; x <= 18; ++x) mark(ell, x, 20), mark(ell, x, 19);
  // Left and bottom sides are two pixels thick, the other two one. The start is (10, 5) on the
  // outer border, so the hole's border is not walked.
  for (int x = 10; x <= 22; ++x)
    for (int y = 5; y <= 17; ++y)
      if (x == 10 || x == 22 || y == 5 || y == 17 || x == 11 || y == 6) mark(ring, x, y);
  // Columns -4 to -1 land in 36 to 39. The start is (0, 10), because row 10 is painted in column 0
  // but not in column 39.
  for (int x = -4; x <= 5; ++x)
    for (int y = 10; y <= 20; ++y)
      if ((x - 1) * (x - 1) + (y - 15) * (y - 15) <= 26) mark(blob, x, y);
  shapes = {{"line", line}, {"L", ell}, {"ring", ring}, {"blob", blob}};
  for (const Shape& s : shapes) {
    // At size 3 only the centre is off the rim, so each probe of another pixel loads the window
    // again. Size 8 is an even size, and 65 is wider than the repeat and holds these shapes from a
    // single load.
    for (const int size : {3, 8, 65}) {
      SCOPED_TRACE(testing::Message() << s.name << " window " << size);
      setTile(s.tile);
      const Points want = oracle(s.tile, 95);
      // Without this, two empty lists would compare equal and the shape would prove nothing.
      ASSERT_FALSE(want.empty());
      EXPECT_EQ(scan(size), want);
    }
  }
  // A line one pixel wide is walked along both sides: every pixel but its ends twice.
  setTile(line);
  // The way out gives x = 5 to 14 and the way back 13 to 6, which is 10 + 8 = 18 points.
  EXPECT_EQ(scan(8).size(), std::size_t(2 * 10 - 2));
}

// The blob's outline filled back gives the blob, but within one pixel of the outline.
TEST_F(ContourOnDesign, TheOutlineFilledBackGivesTheRegion) {
  Tile blob(W * H, 0);
  // A disc of radius 8 around (21, 15) stays clear of the tile's borders, so outline and tile
  // share coordinates without folding.
  for (int x = 12; x <= 30; ++x)
    for (int y = 6; y <= 24; ++y)
      if ((x - 21) * (x - 21) + (y - 15) * (y - 15) <= 64) mark(blob, x, y);
  setTile(blob);
  const Points outline = scan(16);
  ASSERT_GT(outline.size(), 20u);
  auto polygon = createInstance<ICoordPolygon>(CLSID_CoordPolygon);
  auto pair = createInstance<ICoordPair>(CLSID_CoordPair);
  polygon->SetRes(1, 1);
  pair->SetRes(1, 1);
  for (const auto& [x, y] : outline) pair->SetFP(x, y), polygon->AddPoint(pair.Get());
  Tile back(W * H, 0);
  ASSERT_EQ(createInstance<IPolygonFiller>(CLSID_PolygonFiller)
                ->DoForBuffer(polygon.Get(), 0, 0, 0, back.data(), W, H, 1, 95, 0, 0, nullptr),
            S_OK);
  // Diagonal neighbours count as near: the outline point (13, 15) takes x 12 to 14 and y 14 to 16
  // out of the comparison.
  const auto nearOutline = [&](int x, int y) {
    for (const auto& [px, py] : outline)
      if (std::abs(px - x) <= 1 && std::abs(py - y) <= 1) return true;
    return false;
  };
  // The whole tile is compared, so a hole inside the region fails as well as paint outside it.
  for (int x = 0; x < W; ++x)
    for (int y = 0; y < H; ++y)
      if (!nearOutline(x, y)) {
        ASSERT_EQ(back[std::size_t(x * H + y)], blob[std::size_t(x * H + y)]) << x << ", " << y;
      }
}

TEST_F(ContourOnDesign, NoWindowSizeIsError3AndNoStartGivesNoPoints) {
  auto polygon = createInstance<ICoordPolygon>(CLSID_CoordPolygon);
  // This call must come before any scan(), which sets a window size; a new scanner has size 0.
  EXPECT_EQ(scanner->Do(0, design.Get(), 0, 95, polygon.Get()), E_FAIL);
  EXPECT_EQ(veyra::test::errorNumber(scanner.Get()), 3);
  setTile(Tile(W * H, 0));
  EXPECT_TRUE(scan(8).empty());
  // A start with no neighbour of its colour: the walk ends at once.
  Tile dot(W * H, 0);
  mark(dot, 9, 9);
  setTile(dot);
  EXPECT_TRUE(scan(8).empty());
}

}  // namespace

}  // namespace contour_scanner_test
