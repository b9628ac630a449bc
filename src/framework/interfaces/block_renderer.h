#pragma once
// IBlockRenderer: renders any rectangle of a design, given in design pixels, into a caller's
// buffer without a view (prints, previews, thumbnails), through a render pipeline of its own.
#include "framework/interfaces/render_pipeline.h"
#include "platform/unknown.h"

struct IBlockRenderer : IUnknown {
  VEYRA_INTERFACE(IBlockRenderer, IUnknown, "{26281079-4DC6-42CF-B4E2-3BC87DBFFAE7}")
  // The block of width x height pixels from the design position, at the zooms, into the
  // top-left corner of the buffer; S_FALSE before any SetPattern.
  virtual HRESULT RenderBlockToBuffer(int u_inFileStartX, int u_inFileStartY, void* u_pvBuffer,
                                      _ERenderBufferType u_eBufferType, unsigned int u_uiBufferWidth,
                                      unsigned int u_uiBufferHeight, unsigned int u_uiWidth, unsigned int u_uiHeight,
                                      double u_dbZX, double u_dbZY, _ERenderUse u_eRenderUse) = 0;
  virtual HRESULT SetPattern(IPattern* u_pPattern, short u_shColorwayNr, unsigned short u_usNrOfModels,
                             _ModelPosition* u_pstructModelPos) = 0;
  virtual HRESULT SetPatternAndUseSpecialRepeater(IPattern* u_pPattern, short u_shColorwayNr,
                                                  unsigned short u_usNrOfModels, _ModelPosition* u_pstructModelPos,
                                                  _EDropKind eDropKind) = 0;
  // With a null pointer nothing happens.
  virtual HRESULT GetRenderPipeline(IRenderPipeline** u_ppPtr) = 0;
  virtual HRESULT SetMaxZoom(unsigned int uiMaxZoom) = 0;
  // Leaves the start and vector stages of the fixed chain.
  virtual HRESULT RemoveUnusedRendererForFlattenVectorObjs() = 0;
  virtual HRESULT GetModelSequence(unsigned short* u_pusNrOfModels, _ModelPosAndPixelType** u_ppStructure) = 0;
  virtual HRESULT SetPatternAndUseSpecialRepeaterWithRawData(IPattern* u_pPattern, IRawData* u_pRawData,
                                                             short u_shColorwayNr, unsigned short u_usNrOfModels,
                                                             _ModelPosition* u_pstructModelPos) = 0;
};

constexpr CLSID CLSID_BlockRenderer = GUID::parse("{96C3D1C1-9322-404D-BC1A-4CE466C31AF1}");
