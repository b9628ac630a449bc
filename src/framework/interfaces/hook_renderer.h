#pragma once
// The hook stage of the rendering pipeline: the stage through which other components draw
// into the tiles, in the mode it is given.
#include "framework/interfaces/renderer.h"

enum _EHookMode : int {
  // No mode given yet: the stage draws nothing and answers no stage type.
  HookMode_None = 0,
  // Draws the rendering objects the design lists (IPattern::GetRenderingObjList) and answers
  // RenderType_PasteRender.
  HookMode_PasteRender = 1,
};

struct IHookRenderer : IUnknown {
  VEYRA_INTERFACE(IHookRenderer, IUnknown, "{7B16A2CF-8D59-11D3-94D4-00902788D7C1}")
  // The design's rendering objects are taken at SetPattern, in the mode set then.
  virtual HRESULT SetHookMode(_EHookMode u_eHookMode) = 0;
};
