#pragma once
// The polygon filler: the inside (or the outside, folded into the repeat) of a coordinate
// polygon filled column by column with one colour, into a model through the design's
// repeater or into a column-major buffer (pixel (c, r) at c × height + r).
#include "framework/interfaces/coord.h"
#include "framework/interfaces/pattern.h"
#include "framework/interfaces/update_cb.h"
#include "platform/unknown.h"

struct IPolygonFiller : IUnknown {
  VEYRA_INTERFACE(IPolygonFiller, IUnknown, "{3E61B0A4-9C27-4D58-8F13-6A2C5D9E0B71}")
  // The polygon shifted by (x, y). With the outer colour the whole repeat is set to it first;
  // inverted, the runs outside the polygon are filled instead of those inside.
  virtual HRESULT Do(unsigned short u_usPackageNr, unsigned int u_uiModelIndex, ICoordPolygon* u_pIPolygon, int u_inX,
                     int u_inY, IPattern* u_pPattern, unsigned int u_uiInnerColor, char u_boUseOuterColor,
                     unsigned int u_uiOuterColor, char u_boInvertPolygon, char u_boOptimize,
                     IUpdateCB* u_pUpdateCB) = 0;
  // Buffer column 0 is design column u_inStartIntersectionX (so a large plane is filled in
  // bands); runs are clipped to the buffer. The outer colour is not offered (E_NOTIMPL).
  virtual HRESULT DoForBuffer(ICoordPolygon* u_pIPolygon, int u_inStartIntersectionX, int u_inX, int u_inY,
                              void* u_pMemMappedFile, unsigned int u_uiMMWidth, unsigned int u_uiMMHeight,
                              unsigned short u_usBytesPerPixel, unsigned int u_uiInnerColor, char u_boUseOuterColor,
                              unsigned int u_uiOuterColor, IUpdateCB* u_pUpdateCB) = 0;
};

constexpr CLSID CLSID_PolygonFiller = GUID::parse("{3E61B0A5-9C27-4D58-8F13-6A2C5D9E0B71}");
