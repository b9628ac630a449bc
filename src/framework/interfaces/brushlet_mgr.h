#pragma once
// The paint-cursor manager: the one brush of the process. It keeps the eleven brush
// parameters and the design's resolution, and after every change rebuilds the cursor area
// (8-bit densities, line x holds column x) and the outline polygon, then sends
// ObserverEvent_CursorChanged. Every setter with the values already held does nothing.
#include "framework/interfaces/paint_cursor_types.h"
#include "framework/interfaces/pixmap.h"
#include "platform/unknown.h"

struct IArea;
struct ICoordPolygon;

struct IBrushletMgr : IUnknown {
  VEYRA_INTERFACE(IBrushletMgr, IUnknown, "{C732EEFE-3C32-11D4-9547-00902788D7C1}")
  // A predefined cursor. Note the order: the width factor comes before the pressure factor.
  virtual HRESULT SetParameter(_EBodyType u_eCursorType, _ESoftType u_eSoftType, unsigned int u_uiDiameter,
                               unsigned int u_uiRoundness, double u_dbAngle, unsigned int u_uiCenterSize,
                               unsigned int u_uiCenterTone, unsigned int u_uiBorderTone, unsigned int u_uiWidthF,
                               unsigned int u_uiPressF, unsigned int u_uiRandomF) = 0;
  // A plain cursor of that diameter (pixels) and roundness (height in percent of it).
  virtual HRESULT SetSize(unsigned int u_uiDiameter, unsigned int u_uiRoundness) = 0;
  // Degrees; an angle that is not a finite number is E_INVALIDARG.
  virtual HRESULT SetAngle(double u_dbAngle) = 0;
  virtual HRESULT SetCursorType(_EBodyType u_eCursorType) = 0;
  virtual HRESULT SetSoftType(_ESoftType u_eSoftType) = 0;
  virtual HRESULT SetWidthF(unsigned int u_uiWidthF) = 0;
  virtual HRESULT SetPressF(unsigned int u_uiPressF) = 0;
  // Tones in percent (0 to 100).
  virtual HRESULT SetCenterTone(unsigned int u_uiCenterTone) = 0;
  virtual HRESULT SetBorderTone(unsigned int u_uiBorderTone) = 0;
  virtual HRESULT SetCenterSize(unsigned int u_uiCenterSize) = 0;
  virtual HRESULT SetRandomF(unsigned int u_uiRandomF) = 0;
  // Pixels per millimetre of the outline.
  virtual HRESULT SetRes(double u_dbResX, double u_dbResY) = 0;
  // Copies the outline (millimetres about the cursor's centre) into the caller's polygon;
  // an empty outline leaves it as it was.
  virtual HRESULT GetCursorPolygon(ICoordPolygon* u_pPolygon) = 0;
  virtual HRESULT GetSize(unsigned int* u_puiDiameter, unsigned int* u_puiRoundness) = 0;
  virtual HRESULT GetAngle(double* u_pdbAngle) = 0;
  virtual HRESULT GetCursorType(_EBodyType* u_peCursorType) = 0;
  virtual HRESULT GetSoftType(_ESoftType* u_peSoftType) = 0;
  virtual HRESULT GetWidthF(unsigned int* u_puiWidthF) = 0;
  virtual HRESULT GetPressF(unsigned int* u_puiPressF) = 0;
  virtual HRESULT GetCenterTone(unsigned int* u_puiCenterTone) = 0;
  virtual HRESULT GetBorderTone(unsigned int* u_puiBorderTone) = 0;
  virtual HRESULT GetCenterSize(unsigned int* u_puiCenterSize) = 0;
  virtual HRESULT GetRandomF(unsigned int* u_puiRandomF) = 0;
  virtual HRESULT GetParameter(_EBodyType* u_peCursorType, _ESoftType* u_peSoftType, unsigned int* u_puiDiameter,
                               unsigned int* u_puiRoundness, double* u_pdbAngle, unsigned int* u_puiCenterSize,
                               unsigned int* u_puiCenterTone, unsigned int* u_puiBorderTone, unsigned int* u_puiWidthF,
                               unsigned int* u_puiPressF, unsigned int* u_puiRandomF) = 0;
  // The cursor area for PixmapType_L08Compressed or _L08Expanded (E_NOTIMPL for the 12-bit
  // and colour types). A later change builds a new area: the one handed out stays as it is.
  virtual HRESULT GetCursorArea(_EPixmapType u_ePixmapType, IArea** u_ppArea) = 0;
  // The area's width (the diameter) and height (diameter × roundness / 100).
  virtual HRESULT GetWidth(unsigned int* u_puiWidth) = 0;
  virtual HRESULT GetHeight(unsigned int* u_puiHeight) = 0;
};

constexpr CLSID CLSID_BrushletMgr = GUID::parse("{C732EEFF-3C32-11D4-9547-00902788D7C1}");
