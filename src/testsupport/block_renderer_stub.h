#pragma once
// IBlockRenderer answering E_NOTIMPL everywhere, for fakes that override only what a test
// needs; mirrors framework/interfaces/block_renderer.h. The pipeline's stub is
// render_pipeline_stub.h, included here for the fakes that need both.
#include "framework/interfaces/block_renderer.h"
#include "platform/com_object.h"
#include "testsupport/render_pipeline_stub.h"

namespace veyra::test {

class BlockRendererStub : public IBlockRenderer {
 public:
  using com_interfaces = veyra::Interfaces<IBlockRenderer>;
  HRESULT RenderBlockToBuffer(int, int, void*, _ERenderBufferType, unsigned int, unsigned int, unsigned int,
                              unsigned int, double, double, _ERenderUse) override {
    return E_NOTIMPL;
  }
  HRESULT SetPattern(IPattern*, short, unsigned short, _ModelPosition*) override { return E_NOTIMPL; }
  HRESULT SetPatternAndUseSpecialRepeater(IPattern*, short, unsigned short, _ModelPosition*, _EDropKind) override {
    return E_NOTIMPL;
  }
  HRESULT GetRenderPipeline(IRenderPipeline**) override { return E_NOTIMPL; }
  HRESULT SetMaxZoom(unsigned int) override { return E_NOTIMPL; }
  HRESULT RemoveUnusedRendererForFlattenVectorObjs() override { return E_NOTIMPL; }
  HRESULT GetModelSequence(unsigned short*, _ModelPosAndPixelType**) override { return E_NOTIMPL; }
  HRESULT SetPatternAndUseSpecialRepeaterWithRawData(IPattern*, IRawData*, short, unsigned short,
                                                     _ModelPosition*) override {
    return E_NOTIMPL;
  }
};

}  // namespace veyra::test
