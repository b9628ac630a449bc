// A design of one 32-bit picture made by netpbm's ppmpat, rendered through the chain [Start]
// into a caller's planes, is what netpbm makes of the same picture: pnmtile's tiling (after
// pamenlarge at zoom 3) and, with a side drop, the columns pamcut shifts and pnmcat joins.
#include <QTemporaryDir>
#include <cstring>
#include <set>

#include "engines/rendering/tests/render_fixture.h"
#include "testsupport/shell_pipeline.h"

using namespace veyra::test;
using namespace veyra::test::rendering;

namespace {

constexpr int kW = 13, kH = 9;

struct Ppm {
  int width = 0, height = 0;
  std::vector<unsigned char> rgb;
  unsigned int at(int x, int y) const {
    const unsigned char* p = &rgb[(static_cast<std::size_t>(y) * width + x) * 3];
    return static_cast<unsigned>(p[0]) << 16 | static_cast<unsigned>(p[1]) << 8 | p[2];
  }
};

// A binary PPM of maxval 255, as the netpbm tools write it.
Ppm parsePpm(const QByteArray& data) {
  Ppm p;
  int fields[3] = {0, 0, 0}, field = 0;
  qsizetype at = 2;
  if (!data.startsWith("P6")) return p;
  while (field < 3 && at < data.size()) {
    while (at < data.size() && std::isspace(static_cast<unsigned char>(data[at]))) ++at;
    int v = 0;
    while (at < data.size() && std::isdigit(static_cast<unsigned char>(data[at]))) v = v * 10 + (data[at++] - '0');
    fields[field++] = v;
  }
  ++at;
  if (fields[2] != 255 || data.size() - at != qsizetype{3} * fields[0] * fields[1]) return Ppm{};
  p.width = fields[0];
  p.height = fields[1];
  p.rgb.assign(data.begin() + at, data.end());
  return p;
}

QByteArray run(const QString& pipeline) { return runPipeline(pipeline); }

int posMod(int v, int n) { return ((v % n) + n) % n; }
int floorDiv(int v, int n) { return v >= 0 ? v / n : -((-v + n - 1) / n); }

class RenderNetpbm : public RenderTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    tile = dir.filePath("tile.ppm");
    picture = parsePpm(run(QStringLiteral("ppmpat -poles -randomseed=11 %1 %2 | tee %3").arg(kW).arg(kH).arg(tile)));
    ASSERT_EQ(picture.width, kW);
    // A picture of many colours, so that a pixel out of place shows.
    std::set<unsigned> colours;
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) colours.insert(picture.at(x, y));
    ASSERT_GT(colours.size(), 20u);
    RenderTest::SetUp();
  }

  // A design of the picture with the drop; its model of pixel type 6 shows it.
  void makeDesign(int drop) {
    design->end();
    const Ppm pic = picture;
    design = makeComObject<RenderDesign>(kW, kH, drop, DropKind_Side, [pic](int type, std::int64_t x, std::int64_t y) {
      return type >= 5 ? pic.at(static_cast<int>(x), static_cast<int>(y)) : defaultTileValue(type, x, y);
    });
  }

  // The block rendered into one plane of 4 x 3 repeats at the zoom, starting at (fx, fy).
  Ppm render(int fx, int fy, int zoom, int drop) {
    const int bw = 4 * kW * zoom, bh = 3 * kH * zoom;
    // The plane, then a guard that must stay as it is.
    std::vector<std::uint32_t> plane(static_cast<std::size_t>(bw) * bh + 64, 0xA5A5A5A5u);
    _ModelPosition models[] = {{0xFFFF, 0xFFFF}, {0, 5}};
    EXPECT_EQ(pipeline->SetPattern(design.Get(), -1, 2, models), S_OK);
    EXPECT_EQ(pipeline->RenderBlockToBufferFP(fx, fy, plane.data(), RenderBufferType_All, bw, bh, bw, bh, kW, kH,
                                              static_cast<unsigned>(drop), zoom, zoom),
              S_OK)
        << lastError(pipeline.Get());
    for (std::size_t i = static_cast<std::size_t>(bw) * bh; i < plane.size(); ++i) EXPECT_EQ(plane[i], 0xA5A5A5A5u);
    Ppm out;
    out.width = bw;
    out.height = bh;
    for (int i = 0; i < bw * bh; ++i) {
      const std::uint32_t v = plane[static_cast<std::size_t>(i)];
      out.rgb.push_back(static_cast<unsigned char>(v >> 16));
      out.rgb.push_back(static_cast<unsigned char>(v >> 8));
      out.rgb.push_back(static_cast<unsigned char>(v));
    }
    return out;
  }

  QTemporaryDir dir;
  QString tile;
  Ppm picture;
};

TEST_F(RenderNetpbm, WithoutDropABlockOfRepeatsIsPnmtilesTiling) {
  ASSERT_EQ(pipeline->AddRendererToPipeline(RenderType_Start, 0), S_OK);
  makeDesign(0);
  struct Case {
    int fx, fy, zoom, tileW, tileH;
  } cases[] = {{0, 0, 1, 256, 256}, {-5, -3, 1, 256, 256}, {27, 11, 1, 40, 24},
               {0, 0, 3, 256, 256}, {-5, -3, 3, 256, 256}, {-5, -3, 3, 40, 24}};
  for (const Case& c : cases) {
    published.settings->tileWidth = c.tileW;
    published.settings->tileHeight = c.tileH;
    const Ppm got = render(c.fx, c.fy, c.zoom, 0);
    const QString netpbm =
        QStringLiteral("pamenlarge %1 %2 | pnmtile %3 %4 | pamcut -left=%5 -top=%6 -width=%7 -height=%8")
            .arg(c.zoom)
            .arg(tile)
            .arg(5 * kW * c.zoom)
            .arg(4 * kH * c.zoom)
            .arg(posMod(c.fx, kW) * c.zoom)
            .arg(posMod(c.fy, kH) * c.zoom)
            .arg(got.width)
            .arg(got.height);
    const Ppm expected = parsePpm(run(netpbm));
    ASSERT_EQ(expected.width, got.width);
    EXPECT_TRUE(expected.rgb == got.rgb) << c.fx << ", " << c.fy << " at zoom " << c.zoom << " in tiles of " << c.tileW
                                         << " x " << c.tileH;
  }
}

TEST_F(RenderNetpbm, WithSideDropTheColumnsShiftAsPamcutAndPnmcatComposeThem) {
  ASSERT_EQ(pipeline->AddRendererToPipeline(RenderType_Start, 0), S_OK);
  constexpr int kDrop = 4;
  makeDesign(kDrop);
  struct Case {
    int fx, fy, zoom;
  } cases[] = {{0, 0, 1}, {-5, -3, 1}, {-5, -3, 3}, {14, 7, 3}};
  published.settings->tileWidth = 64;
  published.settings->tileHeight = 32;
  for (const Case& c : cases) {
    const Ppm got = render(c.fx, c.fy, c.zoom, kDrop);
    // Each repeat column of the block: the picture tiled down, cut where its drop starts it.
    QStringList columns;
    const int bh = 3 * kH;
    for (int col = floorDiv(c.fx, kW); col <= floorDiv(c.fx + 4 * kW - 1, kW); ++col) {
      const QString strip = dir.filePath(QStringLiteral("column%1.ppm").arg(columns.size()));
      run(QStringLiteral("pnmtile %1 %2 %3 | pamcut -top=%4 -height=%5 > %6")
              .arg(kW)
              .arg(bh + kH)
              .arg(tile)
              .arg(posMod(c.fy - col * kDrop, kH))
              .arg(bh)
              .arg(strip));
      columns << strip;
    }
    const Ppm expected = parsePpm(run(QStringLiteral("pnmcat -lr %1 | pamcut -left=%2 -width=%3 | pamenlarge %4")
                                          .arg(columns.join(' '))
                                          .arg(posMod(c.fx, kW))
                                          .arg(4 * kW)
                                          .arg(c.zoom)));
    ASSERT_EQ(expected.width, got.width);
    EXPECT_TRUE(expected.rgb == got.rgb) << c.fx << ", " << c.fy << " at zoom " << c.zoom;
  }
}

}  // namespace
