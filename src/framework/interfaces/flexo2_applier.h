#pragma once
// The flexo plate relief: a screened tile becomes the height map of a plate, every printing
// element with a shoulder that falls off in steps towards the floor.
#include <cstdint>

#include "framework/interfaces/area.h"
#include "platform/unknown.h"

// Creation record (8 bytes).
struct _Flexo2ApplierCreateInfo {
  std::int32_t inStrategy;   // 0 exponential relief, 1 round relief
  std::int32_t ePixmapType;  // _EPixmapType: L08 or L12
};

// Parameters of FrameUpBuffer.
struct _FlexoBufferApplierPara {
  std::int16_t u_shOverlapX;  // lines of context at each end of the buffer
  std::int16_t u_shOverlapY;  // pixels of context at each end of every line
  std::uint32_t u_uiStartY;   // further pixels skipped at the start of every line
  std::int32_t u_inSize;      // width of the slope in pixels
  std::int32_t u_inPlateau;   // width of the plateau in pixels
  double u_dbFirstStep;       // height of the first step, a fraction of the top
  double u_dbHyperResDepth;
  double u_dbXDistortion;  // across lines
  double u_dbYDistortion;  // along lines
};

struct IFlexo2Applier : IUnknown {
  VEYRA_INTERFACE(IFlexo2Applier, IUnknown, "{2B7E90C4-61D3-4A85-8E2F-5C0A9D7B3E12}")
  virtual HRESULT FrameUp(IArea* u_pISrcTile, IArea* u_pIDstTile, std::int32_t u_inSize, std::int32_t u_inPlateau,
                          double u_dbFirstStep, double u_dbHyperResDepth, double u_dbXDistortion,
                          double u_dbYDistortion) = 0;
  // The round relief on raw buffers of u_uiWidth lines of u_uiHeight pixels; the destination
  // already holds the source.
  virtual HRESULT FrameUpBuffer(void* u_pvSrcBuffer, void* u_pvDstBuffer, std::uint32_t u_uiWidth,
                                std::uint32_t u_uiHeight, const _FlexoBufferApplierPara* u_pPara) = 0;
};

constexpr CLSID CLSID_Flexo2Applier = GUID::parse("{2B7E90C3-61D3-4A85-8E2F-5C0A9D7B3E12}");
