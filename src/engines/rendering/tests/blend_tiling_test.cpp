// A 1920 x 1080 block of a design of real lines through the real pipeline [Start, Blend]:
// rendered as one tile it equals the same block in 256-pixel tiles from odd view starts
// (checkerboard phase, quick-mask margin and contour, alpha masks, pictures, 8- and
// 12-bit screens).
#include "blend_fixture.h"
#include "engines/rendering/tests/render_fixture.h"
#include "framework/interfaces/render_pipeline.h"
#include "testsupport/blend_render_design.h"
#include "testsupport/error_record.h"

namespace veyra::test::blend {
namespace {

// The value depends on nothing but the type and the position, so a pixel is the same whichever
// tile asks for it and in whatever order. Any state kept between calls would make the two
// renderings differ by themselves.
unsigned int noisyValue(int type, std::int64_t x, std::int64_t y) {
  std::uint32_t v = static_cast<std::uint32_t>(x * 73856093 ^ y * 19349663 ^ type * 83492791);
  v ^= v >> 13;
  v *= 0x5bd1e995u;
  v ^= v >> 15;
  // Both tested bits must be clear for a zero, which holds for one in four bit patterns: 0x4F
  // becomes 0, while 0x5F stays 0x5F.
  if (type <= 2) return (v & 0x30) == 0 ? 0 : v & 0xFF;  // runs of zero for the contours
  if (type <= 4) return v & 0xFFF;
  return v;
}

// Colours and opacities of its records, one alpha mask and a hidden ground.
class BlendLineDesign : public BlendRenderDesign {
 public:
  // The 97 and 61 appear again in the call of RenderBlockToBuffer and have to agree with it.
  // Neither divides 256, so the design falls differently on neighbouring tiles.
  BlendLineDesign() : BlendRenderDesign(97, 61, 0, DropKind_None, noisyValue) {
    colorway->groundShown = false;
    groundColour = makeComObject<BlendColour>(0x204060u, 20, 30, 40);
    pictures = 1;
    masks = 2;
    // picture, screens 8-bit, 12-bit, two-level 8-bit; a mask, the quick mask; an alpha mask
    layers = {RenderLayer{5, PixmapType_TrCExpanded, 0},    RenderLayer{1, PixmapType_L08Expanded, 256},
              RenderLayer{3, PixmapType_L12Expanded, 4096}, RenderLayer{1, PixmapType_L08Expanded, 2},
              RenderLayer{1, PixmapType_L08Expanded, 0},    RenderLayer{1, PixmapType_L08Expanded, 256},
              RenderLayer{1, PixmapType_L08Expanded, 0}};
    for (unsigned rgb : {0xE03010u, 0x10C040u, 0x3030F0u, 0xF0F000u})
      colours.push_back(makeComObject<BlendColour>(rgb, 40, 50, 60));
  }
  // The base class fills the records first; this override then changes them in place, so its
  // settings win over the base's.
  HRESULT GetOverlayStructForCurrentColorway(int* entire, int* screen, int* picture, int* mask, _structOverlayCalc** s,
                                             IUnknown** o) override {
    const HRESULT hr = BlendRenderDesign::GetOverlayStructForCurrentColorway(entire, screen, picture, mask, s, o);
    *screen -= 1;  // the last layer is the alpha mask
    _structOverlayCalc* e = *s;
    // One opacity per record, indexed by record number: a design with more than eight records
    // needs a longer table.
    const unsigned short opacity[] = {255, 230, 255, 200, 180, 255, 255, 255};
    for (int i = 0; i < *entire; ++i) {
      e[i].usModelOpacity = opacity[i];
      e[i].usScreenNr = static_cast<unsigned short>(i);
      e[i].usRepeat = 1;
      if (i >= 2 && i <= 5) {
        e[i].pIBaseColor = colours[static_cast<std::size_t>(i - 2)].Get();
        // Get() returns the bare pointer without counting it, so the record's reference is added
        // here; the one held by colours stays with the design.
        e[i].pIBaseColor->AddRef();
      }
    }
    // The number is the index of the alpha mask's record, the last of the list. It has to move
    // along when a layer is added or removed.
    e[0].shAlphaMask = 7;
    e[1].shAlphaMask = 7;
    e[3].shAlphaMask = 7;
    return hr;
  }
  HRESULT GetMarkColor(unsigned int* c) override { return *c = 0x80FF00FFu, S_OK; }
  HRESULT GetQuickMaskDisplayMode(_EQuickMaskDisplayMode* m) override {
    return *m = QuickMaskDisplayMode_Contour, S_OK;
  }

  std::vector<ComPtr<IBaseColor>> colours;
};

class BlendTiling : public ::testing::Test {
 protected:
  void SetUp() override {
    // The probe outlasts the fixture, so the one it replaces is kept and put back in TearDown.
    previousProbe_ = settings::setDisplayProbe(&rendering::screen1280);
    CCM_ReleaseAll();
    veyra::colour_conversion::DisplaySettings d;
    d.monitorProfile = QString::fromLatin1(veyra::colour_conversion::kFreeMonitorProfile);
    CCM_Initialize(d);
  }
  void TearDown() override {
    design->end();
    CCM_ReleaseAll();
    settings::setDisplayProbe(previousProbe_);
  }
  // Each call sets the tile size and then makes a new pipeline, so no stage carries anything over
  // from a rendering with other tiles. The checks are EXPECT because gtest's ASSERT cannot be used
  // in a function that returns a value.
  std::vector<std::uint32_t> renderBlock(int tileW, int tileH, int viewX, int viewY, double zoom) {
    published.settings->tileWidth = tileW;
    published.settings->tileHeight = tileH;
    ComPtr<IRenderPipeline> pipeline;
    EXPECT_EQ(createInstance<IRenderPipeline>(CLSID_RenderPipeline, pipeline.ReleaseAndGetAddressOf()), S_OK);
    EXPECT_EQ(pipeline->AddRendererToPipeline(RenderType_Start, 0), S_OK);
    EXPECT_EQ(pipeline->AddRendererToPipeline(RenderType_Blend, 1), S_OK);
    EXPECT_EQ(pipeline->SetPattern(design.Get(), -1, 0, nullptr), S_OK)
        << veyra::test::errorText(pipeline.Get()).toStdString();
    std::vector<std::uint32_t> out(std::size_t(kW) * kH, 0);
    EXPECT_EQ(pipeline->RenderBlockToBuffer(out.data(), RenderBufferType_RGB, kW, kH, 0, 0, kW, kH, viewX, viewY, 4000,
                                            3000, 97, 61, 0, zoom, zoom),
              S_OK)
        << rendering::lastError(pipeline.Get());
    return out;
  }

  static constexpr int kW = 1920, kH = 1080;
  PublishedBlendSettings published;
  ComPtr<BlendLineDesign> design = makeComObject<BlendLineDesign>();

 private:
  settings::DisplayProbe previousProbe_ = nullptr;
};

TEST_F(BlendTiling, AWholeBlockEqualsItInTilesFromOddViewStarts) {
  for (auto [vx, vy, zoom] : {std::tuple{37, 11, 1.0}, std::tuple{-13, 5, 1.0}, std::tuple{13, -7, 3.0}}) {
    SCOPED_TRACE(testing::Message() << "view " << vx << "," << vy << " zoom " << zoom);
    // The tile is 8 pixels larger than the block each way, so that one tile can hold all of it. At
    // 256 pixels the same block needs at least 8 columns and 5 rows.
    const std::vector<std::uint32_t> whole = renderBlock(kW + 8, kH + 8, vx, vy, zoom);
    const std::vector<std::uint32_t> tiled = renderBlock(256, 256, vx, vy, zoom);
    // The block's size stands for "no difference yet". All differences are counted but only the
    // first is located: index 1930 is reported as 10,1.
    std::size_t differing = 0, first = whole.size();
    for (std::size_t p = 0; p < whole.size(); ++p)
      if (whole[p] != tiled[p]) {
        if (first == whole.size()) first = p;
        ++differing;
      }
    EXPECT_EQ(differing, 0u) << "first at " << first % kW << "," << first / kW << std::hex << ": "
                             << whole[first % whole.size()] << " vs " << tiled[first % whole.size()];
    // Something of every kind is there: checker, ground through the alpha mask, contour.
    std::set<std::uint32_t> colours(whole.begin(), whole.end());
    // Two blank blocks would also be equal, so the comparison counts only if the picture is varied
    // and shows the contour.
    EXPECT_GT(colours.size(), 500u);
    EXPECT_TRUE(colours.count(0xFF0000u)) << "quick-mask contour";
  }
}

}  // namespace
}  // namespace veyra::test::blend
