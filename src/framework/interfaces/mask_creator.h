#pragma once
// The mask creator: selection polygons made mask content. A polygon is rendered into an 8-bit
// mask model with a mask operation, hard or feathered by a soft round brush traced along its
// outline; polygons are rendered into alpha masks with a soft edge of a chosen profile.
#include "framework/interfaces/coord.h"
#include "framework/interfaces/final_destroy.h"
#include "framework/interfaces/paint_cursor_types.h"
#include "framework/interfaces/pattern.h"
#include "platform/unknown.h"

struct IVeyraView;

enum _ESubMaskOperations : int {
  SubMaskOperation_Replace = 0,
  SubMaskOperation_Plus = 1,
  SubMaskOperation_Minus = 2,
  SubMaskOperation_XOr = 3,  // keeps the intersection with the mask
  SubMaskOperation_Clear = 4,
};

enum _EPolygonMaskDirection : int {
  PolygonMaskDirection_In = 0,
  PolygonMaskDirection_Out = 1,  // no soft edge is drawn
  PolygonMaskDirection_Both = 2,
};

struct IMaskCreator : IUnknown {
  VEYRA_INTERFACE(IMaskCreator, IUnknown, "{7C1E4A92-5B3D-4F06-A8E7-2D9B6C0F13A5}")
  // The mask model the polygon renders go to; the creator follows the design's events.
  virtual HRESULT SetDstModel(IPattern* u_pPattern, unsigned short u_usPkgNr, unsigned short u_usModelNr) = 0;
  // Centre intensity, direction and the soft begin and end are accepted and not used.
  virtual HRESULT RenderPolygon(ICoordPolygon* u_pPolygon, int u_inSoftDistance, _ESubMaskOperations u_eMaskOperation,
                                unsigned int u_uiCenterIntensity, _EPolygonMaskDirection u_eDirection,
                                int u_inSoftBegin, int u_inSoftEnd, IVeyraView* u_pViewForProgress,
                                char u_boOptimize) = 0;
  // Into the caller's column-major 8-bit buffer; the external flag is not used.
  virtual HRESULT RenderPolygonForAlphaMaskIntoBuffer(int u_inX, int u_inY, ICoordPolygon* u_pIPolygon,
                                                      unsigned int u_uiSoftDistance, _ESoftType u_eSoftType,
                                                      _EBodyType u_eCursorType, _EPolygonMaskDirection u_eDirection,
                                                      unsigned int u_uiInternalColor, char u_boExternalColor,
                                                      unsigned int u_uiExternalColor, unsigned char* u_pBuffer,
                                                      unsigned int u_uiBufferWidth, unsigned int u_uiBufferHeight) = 0;
  // Into the model of mask u_usMaskNr of package 0.
  virtual HRESULT RenderPolygonForAlphaMaskIntoModel(IPattern* u_pIPattern, unsigned short u_usMaskNr, int u_inX,
                                                     int u_inY, ICoordPolygon* u_pIPolygon,
                                                     unsigned int u_uiSoftDistance, _ESoftType u_eSoftType,
                                                     _EBodyType u_eCursorType, _EPolygonMaskDirection u_eDirection,
                                                     unsigned int u_uiInternalColor, char u_boExternalColor,
                                                     unsigned int u_uiExternalColor) = 0;
  // Sets the destination to 0; with the flag, the design's observers hear that it is empty.
  virtual HRESULT ClearAll(char u_boRenderImmediatly) = 0;
  virtual HRESULT GetFinalDestroyUnMshld(int* pDestroy) = 0;
  virtual HRESULT GetFinalDestroy(IFinalDestroy** pDestroy) = 0;
  // Tells its own observers, then lets go of everything it holds.
  virtual HRESULT Destroy() = 0;
};

constexpr CLSID CLSID_MaskCreator = GUID::parse("{7C1E4A93-5B3D-4F06-A8E7-2D9B6C0F13A5}");
