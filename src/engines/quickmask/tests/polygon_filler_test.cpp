// The polygon filler against ImageMagick's aliased polygon, plain and inverted fills that
// partition the repeat with a side drop and across its edge, buffer bands against one fill
// of a model, clipping and the refusals.
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <cmath>

#include "engines/quickmask/tests/mask_design.h"
#include "framework/interfaces/polygon_filler.h"
#include "platform/memory.h"

namespace veyra::quickmasktest {
namespace polygon_filler_test {
namespace {

using veyra::test::errorText;

ComPtr<IPolygonFiller> filler() { return createInstance<IPolygonFiller>(CLSID_PolygonFiller); }

double segmentDistance(double px, double py, std::pair<int, int> a, std::pair<int, int> b) {
  const double dx = b.first - a.first, dy = b.second - a.second, l2 = dx * dx + dy * dy;
  double t = l2 == 0 ? 0 : ((px - a.first) * dx + (py - a.second) * dy) / l2;
  t = std::clamp(t, 0.0, 1.0);
  return std::hypot(px - a.first - t * dx, py - a.second - t * dy);
}
double outlineDistance(double px, double py, const Points& p) {
  double d = 1e9;
  for (std::size_t i = 0; i < p.size(); ++i) d = std::min(d, segmentDistance(px, py, p[i], p[(i + 1) % p.size()]));
  return d;
}

// ImageMagick's aliased fill of the polygon on a w × h picture, row-major, 0 or 255.
std::vector<unsigned char> magickPolygon(const Points& p, int w, int h) {
  QTemporaryDir dir;
  QString points;
  for (const auto& [x, y] : p) points += QStringLiteral("%1,%2 ").arg(x).arg(y);
  QProcess magick;
  magick.start(QStringLiteral("convert"),
               {QStringLiteral("-size"), QStringLiteral("%1x%2").arg(w).arg(h), QStringLiteral("xc:black"),
                QStringLiteral("+antialias"), QStringLiteral("-fill"), QStringLiteral("white"), QStringLiteral("-draw"),
                QStringLiteral("polygon ") + points.trimmed(), QStringLiteral("-depth"), QStringLiteral("8"),
                QStringLiteral("gray:") + dir.filePath(QStringLiteral("p.gray"))});
  if (!magick.waitForFinished(20000) || magick.exitCode() != 0) return {};
  QFile f(dir.filePath(QStringLiteral("p.gray")));
  if (!f.open(QIODevice::ReadOnly)) return {};
  const QByteArray bytes = f.readAll();
  return {bytes.begin(), bytes.end()};
}

TEST(PolygonFiller, InsideEqualsImageMagickAwayFromTheOutline) {
  const std::vector<Points> shapes = {
      {{4, 3}, {50, 8}, {30, 40}},                               // a triangle
      {{5, 5}, {55, 5}, {55, 20}, {30, 20}, {30, 38}, {5, 38}},  // an L, edges along columns
      {{30, 2}, {36, 17}, {58, 18}, {40, 27}, {47, 40}, {30, 32}, {12, 40}, {19, 27}, {2, 18}, {24, 17}},  // a star
  };
  const int w = 64, h = 44;
  for (const Points& shape : shapes) {
    SCOPED_TRACE(shape.size());
    const std::vector<unsigned char> peer = magickPolygon(shape, w, h);
    if (peer.empty()) GTEST_SKIP() << "ImageMagick's convert is not installed";
    ASSERT_EQ(peer.size(), std::size_t(w * h));
    std::vector<unsigned char> buffer(std::size_t(w * h), 0);
    ASSERT_EQ(filler()->DoForBuffer(polygonOf(shape).Get(), 0, 0, 0, buffer.data(), w, h, 1, 255, 0, 0, nullptr), S_OK);
    int compared = 0;
    for (int x = 0; x < w; ++x)
      for (int y = 0; y < h; ++y) {
        if (outlineDistance(x, y, shape) <= 1.0) continue;
        ++compared;
        ASSERT_EQ(buffer[std::size_t(x * h + y)], peer[std::size_t(y * w + x)]) << "pixel " << x << ", " << y;
      }
    EXPECT_GT(compared, w * h / 2);
  }
}

class PolygonFillerOnDesign : public MaskDesign {
 protected:
  void SetUp() override { makeDesign({.width = 60, .height = 40}); }
  void fill(ICoordPolygon* polygon, int dx, int dy, unsigned color, char outer, char invert) {
    ASSERT_EQ(filler()->Do(0, unsigned(maskModel), polygon, dx, dy, design.Get(), color, outer, 0, invert, 0, nullptr),
              S_OK)
        << errorText(design.Get()).toStdString();
  }
};

// Every pixel of the repeat lies in exactly one of the plain and the inverted fill, for a
// polygon inside the repeat and one across its right edge, without and with a side drop.
TEST_F(PolygonFillerOnDesign, PlainAndInvertedFillsPartitionTheRepeat) {
  ComPtr<IRawData> raw;
  ASSERT_EQ(design->GetRawData(raw.ReleaseAndGetAddressOf()), S_OK);
  const Points inside = {{10, 5}, {40, 9}, {28, 33}, {14, 25}};
  const Points across = {{45, 4}, {72, 12}, {66, 36}, {50, 30}};
  struct Case {
    _EDropKind kind;
    double drop;
  };
  for (const Case k : {Case{DropKind_None, 0}, Case{DropKind_Side, 0}, Case{DropKind_Side, 13.0 / resX}}) {
    const double drop = k.drop;
    ASSERT_EQ(raw->SetDropKind(k.kind), S_OK);
    ASSERT_EQ(raw->SetDropmm(drop), S_OK);
    // Without a drop kind the repeat does not repeat: a polygon across its edge is cut there.
    for (const Points* shape : {&inside, &across}) {
      if (k.kind == DropKind_None && shape == &across) continue;
      for (const int dx : {0, -7}) {
        SCOPED_TRACE(testing::Message() << "kind " << k.kind << " drop " << drop << " shape " << shape->front().first
                                        << " dx " << dx);
        const ComPtr<ICoordPolygon> polygon = polygonOf(*shape, resX);
        setTile(Tile(std::size_t{W} * H, 0));
        fill(polygon.Get(), dx, 2, 1, 0, 0);
        const Tile plain = tile();
        setTile(Tile(std::size_t{W} * H, 0));
        fill(polygon.Get(), dx, 2, 1, 0, 1);
        const Tile outside = tile();
        int inPlain = 0;
        for (std::size_t i = 0; i < plain.size(); ++i) {
          ASSERT_EQ(plain[i] + outside[i], 1) << "pixel " << i / H << ", " << i % H;
          inPlain += plain[i];
        }
        EXPECT_GT(inPlain, 200);
      }
    }
  }
}

TEST_F(PolygonFillerOnDesign, OuterColourFirstSetsTheRepeatAndFewerThanTwoPointsDoNothing) {
  const Tile before = ramp();
  setTile(before);
  for (const Points& p : {Points{}, Points{{3, 3}}}) fill(polygonOf(p, resX).Get(), 0, 0, 9, 1, 0);
  EXPECT_EQ(tile(), before);
  ASSERT_EQ(filler()->Do(0, unsigned(maskModel), polygonOf({{2, 2}, {12, 2}, {12, 8}, {2, 8}}, resX).Get(), 0, 0,
                         design.Get(), 200, 1, 30, 0, 0, nullptr),
            S_OK);
  const Tile t = tile();
  for (unsigned x = 0; x < W; ++x)
    for (unsigned y = 0; y < H; ++y)
      ASSERT_EQ(t[x * H + y], x >= 2 && x <= 12 && y >= 2 && y <= 8 ? 200 : 30) << x << ", " << y;
}

// The plain fill of an 8-bit model goes through blocks of the polygon's box (of the whole
// repeat over an outer colour): it gives what setting each run alone through the repeater
// gives, on a model with other pixels to keep, inside, across the repeat's edge and larger
// than the repeat, with and without a drop and an outer colour.
TEST_F(PolygonFillerOnDesign, PlainFillEqualsEachRunSetAlone) {
  ComPtr<IRawData> raw;
  ASSERT_EQ(design->GetRawData(raw.ReleaseAndGetAddressOf()), S_OK);
  const Points inside = {{10, 5}, {40, 9}, {28, 33}, {14, 25}};
  const Points across = {{45, 4}, {72, 12}, {66, 36}, {50, 30}};
  const Points wide = {{-6, 3}, {75, 8}, {30, 20}};
  const Points tall = {{20, -4}, {30, 47}, {25, 10}};
  struct Case {
    _EDropKind kind;
    double drop;
  };
  for (const Case k : {Case{DropKind_None, 0}, Case{DropKind_Side, 0}, Case{DropKind_Side, 13.0 / resX}}) {
    ASSERT_EQ(raw->SetDropKind(k.kind), S_OK);
    ASSERT_EQ(raw->SetDropmm(k.drop), S_OK);
    for (const Points* shape : {&inside, &across, &wide, &tall})
      for (const char outer : {0, 1}) {
        SCOPED_TRACE(testing::Message() << "kind " << k.kind << " drop " << k.drop << " shape " << shape->front().first
                                        << " outer " << int(outer));
        const ComPtr<ICoordPolygon> polygon = polygonOf(*shape, resX);
        setTile(ramp());
        if (outer) {
          ASSERT_EQ(repeater->SetBlock(0, unsigned(maskModel), 0, 0, int(W), int(H), 30, 0), S_OK);
        }
        int* v = nullptr;
        int capacity = 0;
        for (int x = -10; x < 80; ++x) {
          int n = 0;
          ASSERT_EQ(polygon->CalcIntersectionsX(x, &v, &capacity, &n, 0, 1), S_OK);
          for (int i = 0; i + 1 < n; i += 2)
            ASSERT_EQ(repeater->SetBlock(0, unsigned(maskModel), x - 3, v[i] + 2, 1, v[i + 1] - v[i] + 1, 200, 0),
                      S_OK);
        }
        CoTaskMemFree(v);
        const Tile expected = tile();
        setTile(ramp());
        ASSERT_EQ(
            filler()->Do(0, unsigned(maskModel), polygon.Get(), -3, 2, design.Get(), 200, outer, 30, 0, 0, nullptr),
            S_OK)
            << errorText(design.Get()).toStdString();
        EXPECT_EQ(tile(), expected);
      }
  }
}

// A large plane is filled band by band: the bands give what one fill of a model of the same
// size gives.
TEST_F(PolygonFillerOnDesign, BufferBandsEqualOneFillOfTheModel) {
  const Points star = {{30, 2},  {36, 15}, {58, 16}, {40, 24}, {47, 37},
                       {30, 29}, {12, 37}, {19, 24}, {2, 16},  {24, 15}};
  const ComPtr<ICoordPolygon> polygon = polygonOf(star, resX);
  setTile(Tile(std::size_t{W} * H, 0));
  fill(polygon.Get(), 0, 0, 255, 0, 0);
  const Tile model = tile();
  for (const unsigned band : {1u, 7u, 25u, 60u}) {
    SCOPED_TRACE(band);
    Tile planes(std::size_t{W} * H, 0);
    for (unsigned first = 0; first < W; first += band) {
      const unsigned cols = std::min(band, W - first);
      const HRESULT hr = filler()->DoForBuffer(polygon.Get(), int(first), 0, 0, planes.data() + first * H, cols, H, 1,
                                               255, 0, 0, nullptr);
      ASSERT_EQ(hr, first > 58 ? E_FAIL : S_OK);
    }
    EXPECT_EQ(planes, model);
  }
}

// Runs past every side are clipped, also by the offsets; wide pixels take the low byte in
// every byte. Buffer column c shows computed column c - dx, row r polygon row r - dy.
TEST(PolygonFiller, BufferRunsAreClippedToTheBuffer) {
  const Points big = {{-5, -9}, {30, -9}, {30, 30}, {-5, 30}};
  struct Case {
    int dx, dy;
    unsigned short bytes;
  };
  for (const Case c : {Case{0, 0, 1}, Case{-8, 3, 1}, Case{5, -36, 2}, Case{3, 12, 4}}) {
    SCOPED_TRACE(testing::Message() << c.dx << ", " << c.dy << " x " << c.bytes);
    const unsigned w = 12, h = 10, guard = 64;
    std::vector<unsigned char> mem(guard * 2 + std::size_t{w} * h * c.bytes, 7);
    unsigned char* buffer = mem.data() + guard;
    std::fill_n(buffer, std::size_t{w} * h * c.bytes, 0);
    ASSERT_EQ(filler()->DoForBuffer(polygonOf(big).Get(), -5, c.dx, c.dy, buffer, w, h, c.bytes, 0x1A2B, 0, 0, nullptr),
              S_OK);
    for (unsigned i = 0; i < guard; ++i) ASSERT_EQ(mem[i], 7);
    for (std::size_t i = guard + std::size_t{w} * h * c.bytes; i < mem.size(); ++i) ASSERT_EQ(mem[i], 7);
    for (int x = 0; x < int(w); ++x)
      for (int y = 0; y < int(h); ++y) {
        const bool covered = x - c.dx >= 0 && x - c.dx < int(w) && y - c.dy >= -9 && y - c.dy <= 30;
        for (unsigned b = 0; b < c.bytes; ++b)
          ASSERT_EQ(buffer[(std::size_t(x) * h + y) * c.bytes + b], covered ? 0x2B : 0) << x << ", " << y;
      }
  }
}

TEST(PolygonFiller, RefusesAPolygonLeftOfTheBufferAndOuterColours) {
  std::vector<unsigned char> buffer(100, 0);
  const ComPtr<IPolygonFiller> f = filler();
  const ComPtr<ICoordPolygon> p = polygonOf({{1, 1}, {8, 1}, {8, 8}});
  EXPECT_EQ(f->DoForBuffer(p.Get(), 9, 0, 0, buffer.data(), 10, 10, 1, 255, 0, 0, nullptr), E_FAIL);
  EXPECT_EQ(veyra::test::errorNumber(f.Get()), 3);
  EXPECT_EQ(f->DoForBuffer(p.Get(), 0, 0, 0, buffer.data(), 10, 10, 1, 255, 1, 0, nullptr), E_NOTIMPL);
  EXPECT_EQ(buffer, std::vector<unsigned char>(100, 0));
  EXPECT_EQ(f->DoForBuffer(polygonOf({}).Get(), 0, 0, 0, buffer.data(), 10, 10, 1, 255, 0, 0, nullptr), S_OK);
}

}  // namespace
}  // namespace polygon_filler_test
}  // namespace veyra::quickmasktest
