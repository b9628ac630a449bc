#pragma once
// An extra rendering object that a view registers with its design (a block being pasted and
// moved, for example); the design only keeps it, the hook stage of each view's pipeline
// lets it draw into the tiles.
#include "framework/interfaces/drop_kind.h"
#include "platform/unknown.h"

struct IRenderingObj : IUnknown {
  VEYRA_INTERFACE(IRenderingObj, IUnknown, "{3D81F6A2-7C4E-4B19-A05D-E9C2B7184F6E}")
  // Draws the object into ResultBuffer. The tile's arguments are those of IRenderer::Render,
  // with the design's drop kind after FileDrop and extra data (null from the pipeline) last.
  // An object that draws nothing answers E_NOTIMPL, which is no failure.
  virtual HRESULT Render(void** /*BlendBuffers*/, int /*NrOfBuffers*/, void* /*ResultBuffer*/, int /*posx*/,
                         int /*posy*/, int /*w*/, int /*h*/, int /*TileWidth*/, int /*TileHeight*/, int /*ViewStartX*/,
                         int /*u_inViewStartY*/, int /*ViewWidth*/, int /*ViewHeight*/, int /*FileStartX*/,
                         int /*FileStartY*/, int /*FileWidth*/, int /*FileHeight*/, unsigned int /*FileDrop*/,
                         _EDropKind /*u_eDropKind*/, double /*ZoomX*/, double /*ZoomY*/, int /*DibNr*/,
                         void* /*pvData*/) {
    return E_NOTIMPL;
  }
};
