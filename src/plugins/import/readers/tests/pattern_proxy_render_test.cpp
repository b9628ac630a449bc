// The proxy's rendered block: sized in 64 bits, fitted by the design's millimetres, rendered
// from the start asked for, and handed out only when the render succeeded. No block renderer
// is part of the process here: a recording one stands in for it.
#include <gtest/gtest.h>

#include "framework/interfaces/block_renderer.h"
#include "platform/class_table.h"
#include "platform/memory.h"
#include "plugins/import/readers/pattern_proxy_p.h"
#include "testsupport/block_renderer_stub.h"
#include "testsupport/temp_env.h"
#include "testsupport/test_design.h"

namespace {

// The arguments of the latest render, kept for the test to compare.
struct Render {
  int x = 0, y = 0;
  unsigned int bufferW = 0, bufferH = 0, w = 0, h = 0;
  double zx = 0, zy = 0;
  short colorway = 0;
};
// Global because the proxy creates the renderer through the class table, so the tests never hold
// the object itself.
Render g_render;
// What the recording renderer returns from its next render; a test sets it to make the render
// fail.
HRESULT g_result = S_OK;

class CRecordingRenderer : public ComObject<CRecordingRenderer, veyra::test::BlockRendererStub> {
 public:
  HRESULT SetPattern(IPattern*, short colorway, unsigned short, _ModelPosition*) override {
    // The colorway arrives here and not with the render call, so it is stored until then.
    g_render.colorway = colorway;
    return S_OK;
  }
  HRESULT RenderBlockToBuffer(int x, int y, void* buffer, _ERenderBufferType, unsigned int bw, unsigned int bh,
                              unsigned int w, unsigned int h, double zx, double zy, _ERenderUse) override {
    // Replaces the whole record but carries over the colorway from SetPattern. The right side is
    // evaluated before the assignment, so the old value is still there to read.
    g_render = {x, y, bw, bh, w, h, zx, zy, g_render.colorway};
    // Marks the first pixel, even when a failure is returned, so a test can see that the buffer
    // handed out is the one rendered into.
    static_cast<unsigned int*>(buffer)[0] = 0x123456;
    return g_result;
  }
};

class RenderedBlock : public ::testing::Test {
 protected:
  void SetUp() override {
    // Registered before any render, so that creating a block renderer by its class id yields the
    // recording one.
    veyra::ClassTable::instance().registerClass(
        {CLSID_BlockRenderer,
         QStringLiteral("Test.BlockRenderer.1"),
         {},
         {},
         [](REFIID riid, void** ppv) { return createComObject<CRecordingRenderer>(riid, ppv); },
         {}});
    // 40 x 10 pixels at 2 pixels a millimetre: 20 mm wide, 5 mm high.
    design = veyra::test::buildDesign(veyra::test::freshDir(QStringLiteral("render")) + QStringLiteral("/d.vey"),
                                      {.width = 40, .height = 10, .minimal = true});
    proxy = makeComObject<veyra::import::CPatternProxy>();
    ASSERT_EQ(proxy->SetData(design.Get()), S_OK);
    // Undoes a failure result left by an earlier test.
    g_result = S_OK;
  }
  void TearDown() override {
    // The class table outlives the test, so the entry is taken out again.
    veyra::ClassTable::instance().unregisterClass(CLSID_BlockRenderer);
    proxy = nullptr;
    design->Destroy();
  }
  ComPtr<IPattern> design;
  ComPtr<IPatternProxy> proxy;
};

TEST_F(RenderedBlock, FitsTheDesignAndHonoursTheStart) {
  unsigned int size = 0, *buffer = nullptr;
  ASSERT_EQ(proxy->GetRenderedBlockAsTRC(6, 2, 100, 80, &size, &buffer), S_OK)
      << veyra::test::errorText(proxy.Get()).toStdString();
  ASSERT_NE(buffer, nullptr);
  // Four bytes a pixel, 32000 in all. The full 80 rows are allocated although the fitted block
  // takes only 25 of them.
  EXPECT_EQ(size, 100u * 80u * 4u);
  EXPECT_EQ(buffer[0], 0x123456u);
  EXPECT_EQ(g_render.x, 6);
  EXPECT_EQ(g_render.y, 2);
  EXPECT_EQ(g_render.bufferW, 100u);
  EXPECT_EQ(g_render.bufferH, 80u);
  EXPECT_EQ(g_render.w, 100u);
  EXPECT_EQ(g_render.h, 25u);  // 100 x 5 mm / 20 mm
  // Both zooms come to 2.5, since the design has the same resolution in both directions.
  EXPECT_DOUBLE_EQ(g_render.zx, 100.0 / 40);
  EXPECT_DOUBLE_EQ(g_render.zy, 25.0 / 10);
  // The call names no colorway, and the proxy passes -1 to the renderer.
  EXPECT_EQ(g_render.colorway, -1);
  CoTaskMemFree(buffer);
}

// An empty block is a success without a buffer; the other two cases are failures. In each case the
// outputs must end as null and 0.
TEST_F(RenderedBlock, NoBufferUnlessTheRenderSucceeds) {
  struct Case {
    const char* what;
    unsigned int w, h;
    HRESULT render, expected;
  } const cases[] = {
      {"empty", 0, 50, S_OK, S_OK},
      {"more than 4 GiB", 70000, 70000, S_OK, E_FAIL},
      {"a failing render", 8, 8, E_FAIL, E_FAIL},
  };
  // 70000 x 70000 x 4 is 19600000000 bytes. In 32 bits that would wrap to 2420130816 and look like
  // a size that can be allocated, so the product has to be checked in 64 bits.
  for (const Case& c : cases) {
    g_result = c.render;
    // Both outputs start with something in them, so null and 0 afterwards prove that the call
    // cleared them.
    unsigned int size = 7, *buffer = &size;
    EXPECT_EQ(proxy->GetRenderedBlockAsTRC(0, 0, c.w, c.h, &size, &buffer), c.expected) << c.what;
    EXPECT_EQ(buffer, nullptr) << c.what;
    EXPECT_EQ(size, 0u) << c.what;
  }
}

}  // namespace
