// Without drop the endless plane is a plain tiling, which netpbm makes on its own: a tile of
// pgmnoise, repeated by pnmtile, cut by pamcut, doubled by pamenlarge and laid out by
// pamflip. The oracle and the repeater must both give netpbm's bytes in every layout.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "engines/repeater/tests/repeater_fixture.h"
#include "engines/repeater/tests/repeater_oracle.h"
#include "testsupport/shell_pipeline.h"

namespace repeater_netpbm_test {

using namespace veyra::test;
using namespace veyra::test::repeater;

namespace {

// Makes one 7 x 5 noise tile, gives it to the design as its pixel values, and compares the bytes
// of the same plane cut from three sources: a netpbm pipeline, the oracle and the repeater. The
// pipeline output passes through parsePgm, which answers any failure with an empty image that the
// size assertions catch. flipOf and layoutIndex state the same four layouts, once as an image
// transformation and once as an index, so they must change together. The block of 23 x 17 is no
// multiple of the tile, so it ends inside a repeat on both axes.
constexpr int kW = 7, kH = 5, kWidth = 23, kHeight = 17;
constexpr std::int64_t kIntMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int64_t kIntMin = std::numeric_limits<std::int32_t>::min();

struct Pgm {
  int width = 0, height = 0;
  std::vector<unsigned char> pixels;
};

// A binary PGM of maxval 255, as the netpbm tools write it.
Pgm parsePgm(const QByteArray& data) {
  Pgm p;
  int fields[3] = {0, 0, 0}, field = 0;
  qsizetype at = 2;
  // Empty output or another format leaves p without pixels, which the callers notice by the pixel
  // count.
  if (!data.startsWith("P5")) return p;
  while (field < 3 && at < data.size()) {
    while (at < data.size() && std::isspace(static_cast<unsigned char>(data[at]))) ++at;
    int v = 0;
    while (at < data.size() && std::isdigit(static_cast<unsigned char>(data[at]))) v = v * 10 + (data[at++] - '0');
    fields[field++] = v;
  }
  // Only one byte may be skipped here: a first pixel of value 10 or 32 would also pass for white
  // space.
  ++at;  // the one white space after maxval
  p.width = fields[0];
  p.height = fields[1];
  // One byte per sample and nothing missing or left over: a 7 x 5 tile needs exactly 35 bytes
  // after the header.
  if (fields[2] != 255 || data.size() - at != static_cast<qsizetype>(p.width) * p.height) return Pgm{};
  p.pixels.assign(data.begin() + at, data.end());
  return p;
}

QByteArray run(const QString& pipeline) { return runPipeline(pipeline); }

// pamflip's transformation for each layout: the PGM's row-major bytes then are the buffer's.
const char* flipOf(_EBufferMode mode) {
  // PGM row 0 stands for block row 0, so the bottom-origin row layout needs no flip. The last case
  // must turn the rows over before it transposes; the other order would reverse the columns
  // instead.
  switch (mode) {
    case BufferMode_HorizLines_OrgLB: return "";
    case BufferMode_HorizLines_OrgLT: return " | pamflip -xform=topbottom";
    case BufferMode_VertLines_OrgLB: return " | pamflip -xform=transpose";
    default: return " | pamflip -xform=topbottom,transpose";
  }
}

// For c = 2, r = 3 the cases give, in order, 2 * 17 + 3 = 37, 3 * 23 + 2 = 71, 2 * 17 + 13 = 47
// and 13 * 23 + 2 = 301.
std::size_t layoutIndex(_EBufferMode mode, int c, int r) {
  switch (mode) {
    case BufferMode_VertLines_OrgLB: return static_cast<std::size_t>(c * kHeight + r);
    case BufferMode_HorizLines_OrgLB: return static_cast<std::size_t>(r * kWidth + c);
    case BufferMode_VertLines_OrgLT: return static_cast<std::size_t>(c * kHeight + (kHeight - 1 - r));
    default: return static_cast<std::size_t>((kHeight - 1 - r) * kWidth + c);
  }
}

TEST(RepeaterNetpbm, WithoutDropTheOracleAndTheRepeaterGiveNetpbmsTiling) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString tilePath = dir.filePath("tile.pgm");
  const QByteArray tileBytes = run(QString("pgmnoise -randomseed=42 %1 %2").arg(kW).arg(kH));
  const Pgm tile = parsePgm(tileBytes);
  ASSERT_EQ(tile.pixels.size(), static_cast<std::size_t>(kW * kH)) << "pgmnoise gave no tile";
  {
    // The scope closes the file, so its bytes are on disk before pnmtile reads it.
    QFile f(tilePath);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(tileBytes);
  }
  // Model pixel (x, y) is the PGM's column x, row y.
  const TileValue value = [&tile](int, std::int64_t x, std::int64_t y) {
    // The type is ignored, so both one-byte types show the same bytes; x and y must lie inside the
    // tile.
    return static_cast<unsigned>(tile.pixels[static_cast<std::size_t>(y * kW + x)]);
  };

  for (_EDropKind kind : {DropKind_Side, DropKind_Head}) {
    auto design = makeComObject<FakeDesign>(kW, kH, 0, kind, value);
    ComPtr<IRepeater> r;
    ASSERT_EQ(createRepeater(design.Get(), kind, r), S_OK);
    const Plane plane{kW, kH, 0, kind};
    for (const auto& [x0, y0] :
         {std::pair<std::int64_t, std::int64_t>{-15, 4}, {kIntMax - kWidth + 1, kIntMin}, {0, -1}})
      for (int zoom : {1, 2}) {
        // The start -15, 4 becomes left 6, top 4, since -15 = -3 * 7 + 6.
        const std::int64_t left = oPosMod(x0, kW), top = oPosMod(y0, kH);
        // Rounded up so that doubling covers the block: at zoom 2, 12 x 9 pixels become 24 x 18,
        // and the second pamcut trims them to 23 x 17.
        const int cutW = (kWidth + zoom - 1) / zoom, cutH = (kHeight + zoom - 1) / zoom;
        QString tiling = QString("pnmtile %1 %2 '%3' | pamcut -left %4 -top %5 -width %6 -height %7")
                             .arg(left + cutW)
                             .arg(top + cutH)
                             .arg(tilePath)
                             .arg(left)
                             .arg(top)
                             .arg(cutW)
                             .arg(cutH);
        if (zoom == 2) tiling += QString(" | pamenlarge 2 | pamcut -width %1 -height %2").arg(kWidth).arg(kHeight);
        for (_EBufferMode mode : {BufferMode_VertLines_OrgLB, BufferMode_HorizLines_OrgLB, BufferMode_VertLines_OrgLT,
                                  BufferMode_HorizLines_OrgLT}) {
          const Pgm netpbm = parsePgm(run(tiling + flipOf(mode)));
          ASSERT_EQ(netpbm.pixels.size(), static_cast<std::size_t>(kWidth * kHeight));
          std::vector<unsigned char> byOracle(netpbm.pixels.size());
          for (int c = 0; c < kWidth; ++c)
            for (int i = 0; i < kHeight; ++i) {
              const TilePixel t = oracle(plane, x0, y0, zoom, zoom, c, i);
              byOracle[layoutIndex(mode, c, i)] = static_cast<unsigned char>(value(2, t.x, t.y));
            }
          EXPECT_EQ(byOracle, netpbm.pixels)
              << "the oracle, kind " << kind << " at " << x0 << ", " << y0 << " zoom " << zoom << " mode " << mode;
          for (int type : {1, 2}) {
            std::vector<unsigned char> buf(netpbm.pixels.size());
            ASSERT_EQ(
                r->CopyBlockToBuffer(0, static_cast<unsigned>(type - 1), static_cast<int>(x0), static_cast<int>(y0),
                                     buf.data(), kWidth, kHeight, 0, 0, kWidth, kHeight, zoom, zoom, mode),
                S_OK);
            EXPECT_EQ(buf, netpbm.pixels) << "the repeater, kind " << kind << " type " << type << " at " << x0 << ", "
                                          << y0 << " zoom " << zoom << " mode " << mode;
          }
        }
      }
  }
}

}  // namespace

}  // namespace repeater_netpbm_test
