// The overview's thumbnails rendered through the block renderer: how the design is fitted
// into the square, which models are drawn, what reaches the renderer and what a failure
// leaves behind. A fake renderer registered under the renderer's class id records the calls
// and paints the block it is asked for.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "design_info_fixture.h"
#include "framework/interfaces/block_renderer.h"
#include "framework/interfaces/model_header_peers.h"
#include "framework/interfaces/overview.h"
#include "platform/class_table.h"
#include "platform/memory.h"
#include "testsupport/block_renderer_stub.h"
#include "testsupport/embedded_obj_list_stub.h"
#include "testsupport/model_layout_design.h"

namespace overview_render_test {

using namespace designdata_test;
using veyra::test::LayoutDesign;

namespace {

constexpr unsigned int kFace = 0x00F0F0F0;   // the button face
constexpr unsigned int kPaint = 0x00123456;  // what the fake renderer draws
constexpr CLSID kSceneClass = GUID::parse("{48CB2312-1BD0-4342-AE22-9EF1D04AEFDE}");

using Entries = std::vector<std::pair<int, int>>;

// The arguments of one RenderBlockToBuffer call except the buffer pointer. bufferW and bufferH
// describe the whole buffer, w and h the part to be painted, and zx and zy the zoom of each axis.
struct RenderCall {
  int fileX, fileY;
  _ERenderBufferType type;
  unsigned int bufferW, bufferH, w, h;
  double zx, zy;
  _ERenderUse use;
};

// Everything the renderers of one test were asked.
struct RendererLog {
  std::vector<std::string> calls;
  IPattern* design = nullptr;
  // Starts at -2, a colourway none of the tests asks for, so a missing SetPattern call cannot pass
  // as a match.
  int colorway = -2;
  Entries models;
  std::vector<RenderCall> renders;
  // The position in this list is the index the fake pipeline reports and removes by, so
  // RenderType_EditVector starts at index 1. The list lives in the log and not in the pipeline, so
  // a removal is still seen by the next pipeline object.
  std::vector<_ERenderType> stages{RenderType_Start, RenderType_EditVector, RenderType_Blend, RenderType_Texture};
  HRESULT renderResult = S_OK;
};
// Global because the class table creates the renderers through a plain function that has no way to
// be handed the test's log. The fixture points it at its own log and clears it again, so one test
// at a time can use the fakes.
RendererLog* gLog = nullptr;

class CFakePipeline : public ComObject<CFakePipeline, veyra::test::RenderPipelineStub> {
 public:
  // A stage that is not found is reported as index -1 together with S_OK, so a caller has to look
  // at the index and not at the result.
  HRESULT GetIndexOfRenderer(_ERenderType t, int from, int* index) override {
    gLog->calls.push_back("GetIndexOfRenderer " + std::to_string(t) + " " + std::to_string(from));
    *index = -1;
    for (std::size_t i = std::size_t(from); i < gLog->stages.size(); ++i)
      if (gLog->stages[i] == t) return *index = int(i), S_OK;
    return S_OK;
  }
  HRESULT RemoveRendererFromPipeline(int index) override {
    gLog->calls.push_back("RemoveRendererFromPipeline " + std::to_string(index));
    // The index is used unchecked: passing on the -1 of a failed search would erase outside the
    // list.
    gLog->stages.erase(gLog->stages.begin() + index);
    return S_OK;
  }
};

class CFakeRenderer : public ComObject<CFakeRenderer, veyra::test::BlockRendererStub> {
 public:
  // Each call makes a new pipeline object, and the AddRef is the reference that the caller has to
  // release.
  HRESULT GetRenderPipeline(IRenderPipeline** out) override {
    gLog->calls.push_back("GetRenderPipeline");
    *out = new CFakePipeline;
    (*out)->AddRef();
    return S_OK;
  }
  HRESULT SetPattern(IPattern* d, short colorway, unsigned short n, _ModelPosition* m) override {
    gLog->calls.push_back("SetPattern");
    gLog->design = d;
    gLog->colorway = colorway;
    // The list is replaced and not extended, so after several renders the log holds the models of
    // the last one. Each entry is the package number followed by the model position.
    gLog->models.clear();
    for (unsigned short i = 0; i < n; ++i) gLog->models.emplace_back(m[i].usPackageNr, m[i].usModelPosition);
    return S_OK;
  }
  HRESULT RenderBlockToBuffer(int x, int y, void* buffer, _ERenderBufferType t, unsigned int bw, unsigned int bh,
                              unsigned int w, unsigned int h, double zx, double zy, _ERenderUse use) override {
    gLog->calls.push_back("RenderBlockToBuffer");
    gLog->renders.push_back({x, y, t, bw, bh, w, h, zx, zy, use});
    auto* px = static_cast<unsigned int*>(buffer);
    // Rows are bw pixels apart, not w: for 50 x 150 in a 150 buffer, row 1 starts at pixel 150 and
    // pixels 50 to 149 of row 0 stay as they were. The painting is done even when renderResult is
    // a failure, which the failure test allows for.
    for (unsigned int r = 0; r < h; ++r)
      for (unsigned int c = 0; c < w; ++c) px[r * bw + c] = kPaint;
    return gLog->renderResult;
  }
};

HRESULT createFakeRenderer(REFIID riid, void** ppv) { return createComObject<CFakeRenderer>(riid, ppv); }

// Stands for the design's embedded objects. The answer is in the index alone: 2 when a scene is
// present, 0xFFFFFFFF when not, with a null object and S_OK in both cases.
class CFakeObjects : public ComObject<CFakeObjects, veyra::test::EmbeddedObjListStub> {
 public:
  bool scene = false;
  HRESULT FindObject(unsigned int from, CLSID id, IZizEmbeddedObject** obj, unsigned int* index) override {
    *obj = nullptr;
    *index = scene && from == 0 && id == kSceneClass ? 2u : 0xFFFFFFFFu;
    return S_OK;
  }
};

// The pixels of a square of edge a: kPaint inside w x h at the top left, `rest` elsewhere;
// the first mismatch, or -1.
long firstMismatch(const unsigned int* px, unsigned int a, unsigned int w, unsigned int h, unsigned int rest) {
  // The result is the linear index of the pixel. In a square of 150, a result of 7500 means row
  // 50, column 0, the first pixel below a picture 50 rows high.
  for (unsigned int r = 0; r < a; ++r)
    for (unsigned int c = 0; c < a; ++c)
      if (px[r * a + c] != (r < h && c < w ? kPaint : rest)) return long(r) * a + c;
  return -1;
}

class OverviewRender : public ::testing::Test {
 protected:
  // The members, the overview among them, exist before this body registers the renderer. That
  // works because the renderer's class is looked up when a thumbnail is rendered, which the
  // failure test also relies on.
  OverviewRender() {
    gLog = &log;
    registerRenderer();
    design->size->widthMm = 300;
    design->size->heightMm = 100;
    design->size->widthPx = 600;
    design->size->heightPx = 200;
    design->embedded = objects;
    // Package 0 has picture 9 and screens 3 and 4, package 1 has no picture and screen 5. The
    // entries of -1 are empty places and must not turn up in any list of models.
    design->packages = {{9, {-1, 3, 4}}, {-1, {-1, 5, -1}}};
    design->screenCount = 3;
    design->colorway = 2;
    // Makes the stored thumbnail a square of 150, the edge behind the sizes expected in the tests
    // that use the stored thumbnail.
    EXPECT_EQ(overview->SetSizeAndClear(150), S_OK);
  }
  ~OverviewRender() override {
    // This body runs before the members are released, so gLog is already null while the overview
    // and the design go away. The fakes may therefore use the log in their calls but not in a
    // destructor.
    veyra::ClassTable::instance().unregisterClass(CLSID_BlockRenderer);
    gLog = nullptr;
  }
  static void registerRenderer() {
    veyra::ClassTable::instance().registerClass(
        {CLSID_BlockRenderer, QStringLiteral("Test.BlockRenderer.1"), {}, {}, &createFakeRenderer, {}});
  }

  // Copies the stored pixels and frees the buffer, which GetOverviewTRC hands over to the caller.
  std::vector<unsigned int> stored() {
    unsigned int n = 0, *p = nullptr;
    EXPECT_EQ(overview->GetOverviewTRC(&n, &p), S_OK);
    std::vector<unsigned int> v(p, p + n);
    CoTaskMemFree(p);
    return v;
  }
  char valid() {
    // A call that writes nothing leaves -1, which matches neither of the expected values 0 and 1.
    char v = -1;
    overview->IsValid(&v);
    return v;
  }

  // Declared first so that it is destroyed last, after the objects whose calls are written to it.
  RendererLog log;
  ComPtr<LayoutDesign> design{new LayoutDesign};
  ComPtr<CFakeObjects> objects{new CFakeObjects};
  ComPtr<IOverview> overview = createInstance<IOverview>(CLSID_Overview);
};

// The entry that leads every expected list of models, whether screens, pictures or the caller's
// own models follow.
const std::pair<int, int> kBg{0, 0xFFFF};

}  // namespace

TEST_F(OverviewRender, TheDesignIsFittedIntoTheTopLeftOfTheSquare) {
  struct Case {
    double wmm, hmm;
    unsigned int wpx, hpx, w, h;
  };
  // The longer edge in millimetres gets all 150 pixels and the other its share: 300 x 100 mm gives
  // 150 x (150 * 100 / 300) = 150 x 50. For 5000 x 1 mm the share is 0.03, which is raised to 1.
  const Case cases[] = {
      {300, 100, 600, 200, 150, 50},  // wide: the lower 100 rows keep the background
      {80, 80, 400, 300, 150, 150},   // square in millimetres whatever the pixels
      {100, 300, 90, 270, 50, 150},   // tall
      {5000, 1, 5000, 1, 150, 1},     // very flat: one row, never none
      {1, 5000, 1, 5000, 1, 150},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.wmm / c.hmm);
    design->size->widthMm = c.wmm;
    design->size->heightMm = c.hmm;
    design->size->widthPx = c.wpx;
    design->size->heightPx = c.hpx;
    // The log lasts for the whole test, so without this the check for exactly one render would
    // fail from the second case on.
    log.renders.clear();
    ASSERT_EQ(overview->SetOverviewTRC(design.Get()), S_OK);
    EXPECT_EQ(valid(), 1);
    ASSERT_EQ(log.renders.size(), 1u);
    const RenderCall& r = log.renders[0];
    EXPECT_EQ(r.fileX, 0);
    EXPECT_EQ(r.fileY, 0);
    EXPECT_EQ(r.type, RenderBufferType_RGB);
    EXPECT_EQ(r.bufferW, 150u);
    EXPECT_EQ(r.bufferH, 150u);
    EXPECT_EQ(r.w, c.w);
    EXPECT_EQ(r.h, c.h);
    // The zoom goes from design pixels to thumbnail pixels, for each axis by itself. The wide
    // design has 150 / 600 = 0.25 on both, the one of 80 x 80 mm has 150 / 400 = 0.375 across and
    // 150 / 300 = 0.5 down.
    EXPECT_DOUBLE_EQ(r.zx, double(c.w) / c.wpx);
    EXPECT_DOUBLE_EQ(r.zy, double(c.h) / c.hpx);
    EXPECT_EQ(r.use, RenderUse_Overview);
    EXPECT_EQ(firstMismatch(stored().data(), 150, c.w, c.h, kFace), -1);
  }
}

TEST_F(OverviewRender, SeveralScreensWithoutASceneDrawTheScreensElseThePictures) {
  struct Case {
    const char* what;
    int screens;
    bool scene;
    Entries models;
    int opacity;
  };
  const Entries screens{kBg, {0, 3}, {0, 4}, {1, 5}};
  const Entries pictures{kBg, {0, 9}};
  // The packages are the same in each case; just the screen count and the scene decide. One
  // screen, or a scene beside three screens, falls back to the picture of package 0, and package 1
  // adds nothing because it has no picture.
  const Case cases[] = {
      {"screens", 3, false, screens, 255},
      {"one screen in package 0", 1, false, pictures, 0},
      {"a texture-mapping scene", 3, true, pictures, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    design->screenCount = c.screens;
    objects->scene = c.scene;
    log.calls.clear();
    ASSERT_EQ(overview->SetOverviewTRC(design.Get()), S_OK);
    EXPECT_EQ(log.design, design.Get());
    EXPECT_EQ(log.colorway, 2);  // the current one
    EXPECT_EQ(log.models, c.models);
    // The design's opacity is part of the choice: 255 when the screens are drawn, 0 when the
    // pictures are.
    EXPECT_EQ(design->alternativeOpacity, c.opacity);
    EXPECT_EQ(design->alternativeMode, DisplayMode_Normal);
    EXPECT_EQ(log.calls, (std::vector<std::string>{"SetPattern", "RenderBlockToBuffer"}));
  }
  // Without any embedded object list the screens are drawn too.
  design->embedded = nullptr;
  // The fake list still has its scene flag set from the last case, so the result below depends on
  // the list being detached from the design.
  design->screenCount = 3;
  ASSERT_EQ(overview->SetOverviewTRC(design.Get()), S_OK);
  EXPECT_EQ(log.models, screens);
}

TEST_F(OverviewRender, TheThreeZeroZeroFormIsRenderedWithoutTheVectorStage) {
  ASSERT_EQ(overview->SetOverviewTRC_3_00(design.Get()), S_OK);
  // The 2 is the value of RenderType_EditVector, searched for from index 0 and found at index 1.
  // The stage has to be gone before SetPattern and the render.
  EXPECT_EQ(log.calls, (std::vector<std::string>{"GetRenderPipeline", "GetIndexOfRenderer 2 0",
                                                 "RemoveRendererFromPipeline 1", "SetPattern", "RenderBlockToBuffer"}));
  EXPECT_EQ(log.stages, (std::vector<_ERenderType>{RenderType_Start, RenderType_Blend, RenderType_Texture}));
  EXPECT_EQ(valid(), 1);

  // A chain without one loses nothing.
  log.calls.clear();
  // The first call took the stage out of the shared log, so the search now gives -1 and no removal
  // may follow.
  ASSERT_EQ(overview->SetOverviewTRC_3_00(design.Get()), S_OK);
  EXPECT_EQ(log.calls, (std::vector<std::string>{"GetRenderPipeline", "GetIndexOfRenderer 2 0", "SetPattern",
                                                 "RenderBlockToBuffer"}));
}

TEST_F(OverviewRender, AFailedRenderLeavesTheBackgroundAndAnInvalidThumbnail) {
  const std::vector<unsigned int> face(150 * 150, kFace);
  struct Case {
    const char* what;
    std::function<void()> breakIt;
    int error;
    // False for a renderer that fails after painting: the fake fills its block before it returns
    // the error, so the stored pixels are no longer plain background.
    bool backgroundLeft = true;
  };
  const Case cases[] = {
      {"no renderer installed", [] { veyra::ClassTable::instance().unregisterClass(CLSID_BlockRenderer); }, 3},
      {"the renderer fails", [this] { log.renderResult = E_FAIL; }, 3, false},
      {"no colour information", [this] { design->hasColorInfo = false; }, 7},
      {"a design without size", [this] { design->size->heightMm = 0; }, 4102},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts from a good, painted thumbnail. Only then do the invalid flag and the plain
    // background below show that the failed call reset them.
    ASSERT_EQ(overview->SetOverviewTRC(design.Get()), S_OK);
    ASSERT_EQ(valid(), 1);
    c.breakIt();
    EXPECT_EQ(overview->SetOverviewTRC(design.Get()), E_FAIL);
    EXPECT_EQ(lastError(overview.Get()), c.error);
    EXPECT_EQ(valid(), 0);
    if (c.backgroundLeft) {
      EXPECT_EQ(stored(), face);
    }
    // Mend it for the next case.
    registerRenderer();
    log.renderResult = S_OK;
    design->hasColorInfo = true;
    design->size->heightMm = 100;
  }
  EXPECT_EQ(overview->SetOverviewTRC(nullptr), E_FAIL);
}

TEST_F(OverviewRender, AColorwayThumbnailDrawsEveryScreenIntoANewBuffer) {
  ASSERT_EQ(overview->SetOverviewTRC(design.Get()), S_OK);
  // Kept to show that a colourway thumbnail changes neither the stored pixels nor their valid
  // flag.
  const std::vector<unsigned int> before = stored();
  log.renders.clear();
  unsigned int* px = nullptr;
  ASSERT_EQ(overview->GetColorwayOverview(design.Get(), 5, 60, &px), S_OK);
  // Frees the buffer even when an ASSERT leaves the test early. It holds its own copy of the
  // address, so the later calls may overwrite px.
  const std::unique_ptr<unsigned int, decltype(&CoTaskMemFree)> keep(px, &CoTaskMemFree);
  EXPECT_EQ(log.colorway, 5);
  EXPECT_EQ(log.models, (Entries{kBg, {0, 3}, {0, 4}, {1, 5}}));
  ASSERT_EQ(log.renders.size(), 1u);
  EXPECT_EQ(log.renders[0].bufferW, 60u);
  EXPECT_EQ(log.renders[0].w, 60u);
  // 60 * 100 / 300 = 20 rows; the other 40 rows of the square keep the background.
  EXPECT_EQ(log.renders[0].h, 20u);
  EXPECT_EQ(log.renders[0].use, RenderUse_Overview);
  EXPECT_EQ(firstMismatch(px, 60, 60, 20, 0x00F0F0F0), -1);  // red and blue exchanged: the same grey
  EXPECT_EQ(stored(), before);
  EXPECT_EQ(valid(), 1);

  // An edge of 0 is no error: the call succeeds and gives a null buffer.
  EXPECT_EQ(overview->GetColorwayOverview(design.Get(), 0, 0, &px), S_OK);
  EXPECT_EQ(px, nullptr);
  EXPECT_EQ(overview->GetColorwayOverview(design.Get(), 0, 60, nullptr), E_FAIL);
}

TEST_F(OverviewRender, AFreeThumbnailDrawsTheCallersModelsWithTheCallersUse) {
  // Model 7 is in neither package of the design, so it can only have come from this list. The
  // background entry stands in the list once and must not be doubled.
  _ModelPosition models[] = {{0, 0xFFFF}, {1, 7}};
  unsigned int* px = nullptr;
  ASSERT_EQ(overview->CreateOverviewTRC(design.Get(), models, 2, 4, RenderUse_Printing, 30, &px), S_OK);
  const std::unique_ptr<unsigned int, decltype(&CoTaskMemFree)> keep(px, &CoTaskMemFree);
  EXPECT_EQ(log.models, (Entries{kBg, {1, 7}}));
  EXPECT_EQ(log.colorway, 4);
  EXPECT_EQ(log.calls, (std::vector<std::string>{"SetPattern", "RenderBlockToBuffer"}));
  ASSERT_EQ(log.renders.size(), 1u);
  EXPECT_EQ(log.renders[0].use, RenderUse_Printing);
  EXPECT_EQ(firstMismatch(px, 30, 30, 10, kFace), -1);
  // The fixture has only sized and cleared the stored thumbnail, so it is still not valid.
  EXPECT_EQ(valid(), 0);  // the stored thumbnail is not touched

  EXPECT_EQ(overview->CreateOverviewTRC(design.Get(), nullptr, 2, 0, RenderUse_Normal, 30, &px), E_FAIL);
  EXPECT_EQ(lastError(overview.Get()), 7);
  // The square of this edge is more pixels than can be allocated. The call has to report that and
  // leave a null pointer instead of the old address.
  EXPECT_EQ(overview->CreateOverviewTRC(design.Get(), models, 2, 0, RenderUse_Normal, 0xFFFFFFFFu, &px), E_OUTOFMEMORY);
  EXPECT_EQ(px, nullptr);
}

}  // namespace overview_render_test
