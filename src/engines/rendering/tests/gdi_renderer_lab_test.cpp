// The display stage in Lab space: the view shows the tile put through the display transform of
// the monitor profile (sRGB and a profile compatible with Adobe RGB), only the tile's
// rectangle of the result buffer is converted, and the marks survive for the flash bitmap.
#include <lcms2.h>

#include "engines/rendering/tests/gdi_renderer_fixture.h"
#include "engines/rendering/tests/gdi_renderer_stage_fixture.h"
#include "funclib/colour_conversion/colour_conv_init.h"
#include "funclib/colour_conversion/packed_pixels.h"

using namespace veyra::test;
using namespace veyra::test::rendering;

namespace {

const char* const kSrgb = "/usr/share/color/icc/sRGB.icc";
const char* const kAdobe = "/usr/share/color/icc/compatibleWithAdobeRGB1998.icc";

void useMonitorProfile(const char* profile) {
  CCM_ReleaseAll();
  veyra::colour_conversion::DisplaySettings s;
  s.monitorProfile = QString::fromUtf8(profile);
  s.renderingIntent = INTENT_RELATIVE_COLORIMETRIC;
  CCM_Initialize(s);
}

// Packed Lab (baLX) of a view position: L over the whole range, a and b both ways.
std::uint32_t labColour(int x, int y) {
  const auto L = static_cast<std::uint32_t>(40 + (x * 3 + y) % 200);
  const auto a = static_cast<std::uint32_t>(60 + (x * 11) % 136);
  const auto b = static_cast<std::uint32_t>(60 + (y * 7) % 136);
  return L << 16 | a << 8 | b;
}

std::uint32_t display(std::uint32_t lab) {
  std::uint32_t out = 0;
  baLXToBGRA(reinterpret_cast<const unsigned char*>(&lab), &out, 1);
  return out;
}

class ScreenLabView : public ScreenTest, public ::testing::WithParamInterface<const char*> {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    useMonitorProfile(GetParam());
    published.settings->space = RenderingColorSpace_LAB;
    ASSERT_EQ(end->UpdateDisplayMode(), S_OK);
    fill.onRender = [](const RenderCall& c) {
      auto* out = static_cast<std::uint32_t*>(c.result);
      for (int r = 0; r < c.tileHeight; ++r)
        for (int i = 0; i < c.tileWidth; ++i)
          out[r * c.tileWidth + i] = labColour(c.viewStartX + c.posx + i, c.viewStartY + c.posy + r);
    };
  }
  void TearDown() override {
    ScreenTest::TearDown();
    CCM_ReleaseAll();
  }
};

TEST_P(ScreenLabView, TheViewShowsTheTilesThroughTheDisplayTransform) {
  showView(90, 60);
  const int w = viewWidth(), h = viewHeight();
  ASSERT_EQ(renderView(17, -8, 2.0), S_OK);
  const QImage shown = grabbed();
  int bad = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if ((shown.pixel(x, h - 1 - y) & 0xFFFFFFu) != (display(labColour(17 + x, -8 + y)) & 0xFFFFFFu)) ++bad;
  EXPECT_EQ(bad, 0) << GetParam();
}

INSTANTIATE_TEST_SUITE_P(MonitorProfiles, ScreenLabView, ::testing::Values(kSrgb, kAdobe));

class ScreenLab : public ScreenStageTest {
 protected:
  void SetUp() override {
    ScreenStageTest::SetUp();
    published.settings->space = RenderingColorSpace_LAB;
    ASSERT_EQ(stage->UpdateDisplayMode(), S_OK);
  }
  void TearDown() override {
    ScreenStageTest::TearDown();
    CCM_ReleaseAll();
  }
};

TEST_F(ScreenLab, OnlyTheTilesRectangleIsConverted) {
  useMonitorProfile(kSrgb);
  ASSERT_EQ(stage->SetFlashDisplayMode(1), S_OK);
  // A 6 x 4 tile in a buffer of 10 x 7 pixels; one pixel carries a mark.
  Tile t = makeTile(0, 0, 10, 7, labColour);
  t.w = 6;
  t.h = 4;
  t.pixels[1] |= 0x80000000u;
  const std::vector<std::uint32_t> before = t.pixels;
  ASSERT_EQ(render(t, 6, 4), S_OK);
  const auto shown = dump(6, 4), flash = dump(6, 4, 66);
  for (int r = 0; r < 7; ++r)
    for (int i = 0; i < 10; ++i) {
      const std::size_t k = static_cast<std::size_t>(r) * 10 + i;
      if (r >= 4 || i >= 6) {
        EXPECT_EQ(t.pixels[k], before[k]) << i << "," << r;
        continue;
      }
      const std::uint32_t want = display(before[k] & 0xFFFFFFu) & 0xFFFFFFu;
      EXPECT_EQ(shown[static_cast<std::size_t>(r) * 6 + i] & 0xFFFFFFu, want) << i << "," << r;
    }
  EXPECT_EQ(flash[1], 0x00FF0000u);
  EXPECT_EQ(flash[2] & 0xFFFFFFu, shown[2] & 0xFFFFFFu);
}

TEST_F(ScreenLab, TheTwoProfilesDifferOnSaturatedColours) {
  // A saturated green and a saturated red, and a mid grey.
  const std::uint32_t px[3] = {128u << 16 | 40u << 8 | 200u, 128u << 16 | 220u << 8 | 190u,
                               128u << 16 | 128u << 8 | 128u};
  std::vector<std::uint32_t> shown[2];
  for (int p = 0; p < 2; ++p) {
    useMonitorProfile(p == 0 ? kSrgb : kAdobe);
    Tile t = makeTile(0, 0, 3, 1, [&](int x, int) { return px[x]; });
    ASSERT_EQ(render(t, 3, 1), S_OK);
    shown[p] = dump(3, 1);
  }
  EXPECT_NE(shown[0][0], shown[1][0]);
  EXPECT_NE(shown[0][1], shown[1][1]);
  for (int c = 0; c < 3; ++c) {
    const int s = (shown[0][2] >> (8 * c)) & 0xFF, a = (shown[1][2] >> (8 * c)) & 0xFF;
    EXPECT_NEAR(s, a, 2) << c;  // grey is grey in both
  }
}

}  // namespace
