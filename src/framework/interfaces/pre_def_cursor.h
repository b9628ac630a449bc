#pragma once
// The predefined paint-cursor store (tag main id 22384, sub id 0): categories of stored
// cursors. Start-up reads the counts and one cursor's parameters; the component that
// implements it declares its other methods in their slots.
#include "framework/interfaces/brushlet_mgr.h"

struct IPreDefCursor : IUnknown {
  VEYRA_INTERFACE(IPreDefCursor, IUnknown, "{EFF33A7D-8B92-4575-9F14-A4382F2A0047}")
  virtual HRESULT GetNrOfCategories(unsigned int* u_puiCount) = 0;
  virtual HRESULT GetNrOfSavedCursors(unsigned int u_uiCategory, unsigned int* u_puiCount) = 0;
  // A cursor beyond its category's count answers S_FALSE with a default value.
  virtual HRESULT GetDiameter(unsigned int u_uiCategory, unsigned int u_uiCursor, unsigned int* u_puiValue) = 0;
  virtual HRESULT GetRoundness(unsigned int u_uiCategory, unsigned int u_uiCursor, unsigned int* u_puiValue) = 0;
  virtual HRESULT GetAngle(unsigned int u_uiCategory, unsigned int u_uiCursor, double* u_pdbValue) = 0;
  virtual HRESULT GetCursorType(unsigned int u_uiCategory, unsigned int u_uiCursor, _EBodyType* u_peValue) = 0;
  virtual HRESULT GetSoftType(unsigned int u_uiCategory, unsigned int u_uiCursor, _ESoftType* u_peValue) = 0;
  virtual HRESULT GetWidthF(unsigned int u_uiCategory, unsigned int u_uiCursor, unsigned int* u_puiValue) = 0;
  virtual HRESULT GetPressF(unsigned int u_uiCategory, unsigned int u_uiCursor, unsigned int* u_puiValue) = 0;
  virtual HRESULT GetCenterTone(unsigned int u_uiCategory, unsigned int u_uiCursor, unsigned int* u_puiValue) = 0;
  virtual HRESULT GetBorderTone(unsigned int u_uiCategory, unsigned int u_uiCursor, unsigned int* u_puiValue) = 0;
  virtual HRESULT GetCenterSize(unsigned int u_uiCategory, unsigned int u_uiCursor, unsigned int* u_puiValue) = 0;
  virtual HRESULT GetRandomF(unsigned int u_uiCategory, unsigned int u_uiCursor, unsigned int* u_puiValue) = 0;
};

constexpr CLSID CLSID_PreDefCursor = GUID::parse("{A45DE750-BE6E-4055-BBA1-237C0B32BE15}");
