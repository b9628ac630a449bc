#pragma once
// The rendering tests' fixture: a published settings store, a 1280 x 1024 screen, a small
// design of real lines with its repeater, and a new pipeline.
#include <gtest/gtest.h>

#include "engines/rendering/tile_buffers_p.h"
#include "framework/interfaces/render_pipeline.h"
#include "framework/qv_error.h"
#include "settings/display_info.h"
#include "testsupport/render_design.h"
#include "testsupport/render_stage_fakes.h"

namespace veyra::test::rendering {

using veyra::rendering::TileBufferStore;
using veyra::rendering::TileSlotInfo;

inline settings::DisplayInfo screen1280() {
  settings::DisplayInfo d;
  d.screenWidthPixels = 1280;
  d.screenHeightPixels = 1024;
  return d;
}

inline int lastError(IUnknown* obj) {
  ComPtr<IQVError> e = ComPtr<IUnknown>(obj).As<IQVError>();
  int n = -1;
  if (e) e->GetError(&n);
  return n;
}

class RenderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    previousProbe_ = settings::setDisplayProbe(&screen1280);
    newPipeline();
  }
  void TearDown() override {
    pipeline = nullptr;
    design->end();
    settings::setDisplayProbe(previousProbe_);
  }
  void newPipeline() {
    pipeline = nullptr;
    ASSERT_EQ(createInstance<IRenderPipeline>(CLSID_RenderPipeline, pipeline.ReleaseAndGetAddressOf()), S_OK);
  }
  // The tile buffers as the stages see them, caught by a probe's Render.
  static const TileBufferStore* storeOf(const RenderCall& c) { return TileBufferStore::owning(c.buffers); }

  PublishedRenderSettings published;
  ComPtr<RenderDesign> design = makeComObject<RenderDesign>(7, 5, 0, DropKind_Side);
  ComPtr<IRenderPipeline> pipeline;

 private:
  settings::DisplayProbe previousProbe_ = nullptr;
};

}  // namespace veyra::test::rendering
