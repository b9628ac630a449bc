#pragma once
// CBlockRenderer: renders any block of a design, in design pixels, into a caller's buffer
// through a render pipeline of its own with a fixed chain and no display stage.
#include <mutex>

#include "framework/interfaces/block_renderer.h"
#include "framework/qv_error.h"
#include "platform/com_object.h"
#include "platform/com_ptr.h"

namespace veyra::rendering {

class CBlockRenderer : public ComObject<CBlockRenderer, IBlockRenderer, CQVErrorImpl> {
 public:
  HRESULT finalConstruct();

  HRESULT RenderBlockToBuffer(int u_inFileStartX, int u_inFileStartY, void* u_pvBuffer,
                              _ERenderBufferType u_eBufferType, unsigned int u_uiBufferWidth,
                              unsigned int u_uiBufferHeight, unsigned int u_uiWidth, unsigned int u_uiHeight,
                              double u_dbZX, double u_dbZY, _ERenderUse u_eRenderUse) override;
  HRESULT SetPattern(IPattern* u_pPattern, short u_shColorwayNr, unsigned short u_usNrOfModels,
                     _ModelPosition* u_pstructModelPos) override;
  HRESULT SetPatternAndUseSpecialRepeater(IPattern* u_pPattern, short u_shColorwayNr, unsigned short u_usNrOfModels,
                                          _ModelPosition* u_pstructModelPos, _EDropKind eDropKind) override;
  HRESULT GetRenderPipeline(IRenderPipeline** u_ppPtr) override;
  HRESULT SetMaxZoom(unsigned int uiMaxZoom) override;
  HRESULT RemoveUnusedRendererForFlattenVectorObjs() override;
  HRESULT GetModelSequence(unsigned short* u_pusNrOfModels, _ModelPosAndPixelType** u_ppStructure) override;
  HRESULT SetPatternAndUseSpecialRepeaterWithRawData(IPattern* u_pPattern, IRawData* u_pRawData, short u_shColorwayNr,
                                                     unsigned short u_usNrOfModels,
                                                     _ModelPosition* u_pstructModelPos) override;

 private:
  void addStage(_ERenderType type);
  void followAnnotations(_ERenderUse use);

  // One block at a time: the pipeline's tile buffers are shared by every call.
  std::mutex lock_;
  ComPtr<IRenderPipeline> pipeline_;
  ComPtr<IPattern> pattern_;
  char annotations_ = 0;  // the design's annotation status last applied to the chain
  int stages_ = 0;        // stages the creation added so far
};

}  // namespace veyra::rendering
