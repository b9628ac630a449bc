// Flat tints screened over one whole corrected repeat: the ranked cells set tone/4095 of the
// pixels, within what the cell's output pixels resolve; hexagon cells follow their dot area.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>

#include "testsupport/screen_fixture.h"

namespace raster_coverage_test {

using namespace veyra::screening::test;

namespace {

struct Case {
  const char* name;
  _ERasterMode mode;
  double ruling, angle, res;
  _ERasterCorr corr;
};

// Fraction of the repeat set for each 16th tone (and the full tone), against the expected
// fraction; the tolerance is what one ring of output pixels round a dot of that size
// resolves within a period of `period` pixels.
void expectCoverage(const Case& c, double period, const std::function<double(double)>& expected) {
  Screen s = makeScreen(record(c.mode, c.ruling, c.angle, c.res, c.corr));
  ASSERT_TRUE(SUCCEEDED(s.corrected)) << c.name;
  const double pixels = static_cast<double>(s.width) * s.height;
  double worst = 0;
  for (int t = 0; t <= 4096; t += 16) {
    const auto tone = static_cast<unsigned short>(std::min(t, 4095));
    std::uint64_t set = 0;
    screenTint(s, tone, &set);
    const double want = expected(tone / 4095.0);
    const double tolerance = (2 * std::sqrt(std::min(want, 1 - want) + 1.0 / (period * period)) + 1 / period) / period;
    worst = std::max(worst, std::abs(set / pixels - want) / tolerance);
    EXPECT_NEAR(set / pixels, want, tolerance) << c.name << " tone " << tone;
  }
  std::printf("%s: worst %.2f of the tolerance\n", c.name, worst);
}

TEST(RasterCoverage, RankedCellsSetTheToneFractionOfTheRepeat) {
  const Case cases[] = {
      {"cross line", RasterMode_CrossLine, 40, 15, 100, RasterCorr_Raster},
      {"chessboard", RasterMode_ChessBoard, 40, 45, 100, RasterCorr_Raster},
      {"circle", RasterMode_Circle, 40, 75, 100, RasterCorr_Raster},
      {"cross symmetric", RasterMode_CrossSymetric, 40, 60, 100, RasterCorr_Raster},
      {"round chess", RasterMode_RoundChess, 40, 30, 100, RasterCorr_Raster},
      {"random", RasterMode_Random, 40, 0, 204.8, RasterCorr_Uncorrected},
      {"equal circle", RasterMode_EqualCircle, 40, 45, 100, RasterCorr_Raster},
  };
  for (const Case& c : cases) {
    // Random: one pixel of its 512-pixel cell per output pixel, so 2.5 mm at 204.8 px/mm is
    // exactly its cell.
    const double period = c.mode == RasterMode_Random ? 64 : 10 / c.ruling * c.res;
    expectCoverage(c, period, [](double a) { return a; });
  }
}

TEST(RasterCoverage, HexagonCellsFollowTheirDotArea) {
  // Hexagons of in-radius r * 128 cos 30 on tiles of 221.7 x 382.9 / 2 cell pixels each.
  const double tile = 256 * std::cos(3.14159265358979 / 6) * (4212 / 11.0) / 2;
  const double inRadius = 128 * std::cos(3.14159265358979 / 6);
  const auto hexagon = [&](double a) { return std::min(1.0, 2 * std::sqrt(3.0) * std::pow(a * inRadius, 2) / tile); };
  const auto round = [&](double a) { return 3.14159265358979 * std::pow(a * 128, 2) / tile; };
  // The super-cell spans 15 hexagon periods: 25 l/cm gives 6 mm, about one 2.5 mm repeat... so
  // the repeat is one super-cell of 6 mm at 60 px/mm.
  for (const auto& [mode, area, upTo] :
       {std::tuple{RasterMode_Hexagon, std::function<double(double)>(hexagon), 1.0},
        std::tuple{RasterMode_HexagonRound, std::function<double(double)>(round), 0.8}}) {
    _Raster2ApplierCreateInfo info = record(mode, 25, 0, 60, RasterCorr_Raster, 6);
    Screen s = makeScreen(info);
    ASSERT_TRUE(SUCCEEDED(s.corrected));
    const double pixels = static_cast<double>(s.width) * s.height;
    const double period = 6.0 * 60 / 19;  // tile width in output pixels
    for (int t = 0; t <= static_cast<int>(4095 * upTo); t += 64) {
      std::uint64_t set = 0;
      screenTint(s, static_cast<unsigned short>(t), &set);
      const double want = area(t / 4094.0);
      EXPECT_NEAR(set / pixels, want, (2 * std::sqrt(want) + 1 / period) / period) << mode << " tone " << t;
    }
  }
}

}  // namespace

}  // namespace raster_coverage_test
