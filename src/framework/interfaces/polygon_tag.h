#pragma once
// IPolygonTag: one polygon of a design with the mode the polygon tools handle it in.
#include "platform/unknown.h"

struct ICoordPolygon;

enum _EPolyHdlMode : int {
  PolyHdlMode_Polygon = 0,
  PolyHdlMode_Rect = 1,
  PolyHdlMode_Circle = 2,
  PolyHdlMode_Line = 3,
  PolyHdlMode_CLine = 4,
};

struct IPolygonTag : IUnknown {
  VEYRA_INTERFACE(IPolygonTag, IUnknown, "{73D7633D-0C60-4AA0-AC51-C0CF27BE4602}")
  virtual HRESULT CopyTo(IPolygonTag* u_pIDest) = 0;  // E_NOTIMPL
  // The polygon is shared with the caller, not copied.
  virtual HRESULT SetPolygon(ICoordPolygon* u_pIPolygon) = 0;
  virtual HRESULT GetPolygon(ICoordPolygon** u_ppIPolygon) = 0;
  virtual HRESULT SetPolyHdlMode(_EPolyHdlMode u_eMode) = 0;
  virtual HRESULT GetPolyHdlMode(_EPolyHdlMode* u_peMode) = 0;
};

constexpr CLSID CLSID_PolygonTag = GUID::parse("{E2142B88-9E91-4063-A3FD-3E043D0B99C3}");
