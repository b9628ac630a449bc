#pragma once
// The colour-information window with a render pipeline in its view, for the tool windows that
// preview their tables there: what the pipeline makes of a screen's values.
#include <gtest/gtest.h>

#include <vector>

#include "color_info_window_fixture.h"
#include "framework/interfaces/render_pipeline.h"
#include "platform/class_table.h"

namespace veyra::colorinfo::test {

class PreviewingWindow : public ColorInfoWindow {
 protected:
  void SetUp() override {
    ColorInfoWindow::SetUp();
    ASSERT_EQ(createInstance<IRenderPipeline>(CLSID_RenderPipeline, pipeline.ReleaseAndGetAddressOf()), S_OK);
    ASSERT_EQ(pipeline->AddRendererToPipeline(RenderType_Start, 0), S_OK);
    ASSERT_EQ(pipeline->AddRendererToPipeline(RenderType_Blend, 1), S_OK);
    view->pipeline = pipeline;
  }
  void TearDown() override {
    view->pipeline = nullptr;
    ColorInfoWindow::TearDown();
  }
  // What the view's pipeline makes of the values 0 to 255 of a screen.
  std::vector<unsigned short> previewed(unsigned short screen = 1) {
    unsigned char values[256];
    for (int v = 0; v < 256; ++v) values[v] = static_cast<unsigned char>(v);
    EXPECT_EQ(pipeline->ApplyPreprocessor(values, nullptr, 256, 0, screen, 1), S_OK);
    return std::vector<unsigned short>(values, values + 256);
  }

  ComPtr<IRenderPipeline> pipeline;
};

}  // namespace veyra::colorinfo::test
