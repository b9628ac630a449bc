#pragma once
// The cursor applier paints one soft-brush dab into a zone buffer as the zone mover's
// callback. Creation record: {_EPixmapType (1-2 8-bit, 3-4 16-bit, 5-6 32-bit), kind}.
#include "framework/interfaces/edit_settings.h"
#include "framework/interfaces/paint_cursor_types.h"
#include "framework/interfaces/zone_mover.h"

enum _ECursorApplierKind : int {
  CursorApplierKind_Min = 0,
  CursorApplierKind_Max = 1,
  CursorApplierKind_Blend = 2,
  CursorApplierKind_PressureBlend = 5,
  CursorApplierKind_PressureMax = 6,
  CursorApplierKind_Spray = 7,
  CursorApplierKind_FixSizeMax = 8
};
enum _ESprayPatternMode : int {
  SprayPatternMode_PreventSamePoints = 0,
  SprayPatternMode_ReUsePos = 1,
  SprayPatternMode_ReUsePosAndValue = 2
};

struct ICursorApplier : IUnknown {
  VEYRA_INTERFACE(ICursorApplier, IUnknown, "{6F1D0C56-8B3E-4A77-9E21-3C5B7A10D4E1}")
  // Calls a kind does not use answer S_OK and change nothing.
  virtual HRESULT SetBlendColor(unsigned int u_uiBlendColor) = 0;
  virtual HRESULT SetIntensity(unsigned int u_uiIntensity) = 0;
  virtual HRESULT SetSprayDotParameter(unsigned int u_uiMinDotSize, unsigned int u_uiMaxDotSize,
                                       unsigned int u_uiDensity, unsigned int u_uiGauss, _EAirBrushMode u_eAirbrushMode,
                                       _ESprayPatternMode u_eSprayPatternMode) = 0;
  // The fixed-size kind's own brush (E_NOTIMPL on the other kinds).
  virtual HRESULT SetFixSizeCursor(unsigned int u_uiWidth, unsigned int u_uiHeight, unsigned int u_uiCenterSize,
                                   unsigned int u_uiInnerDensity, unsigned int u_uiOuterDensity, _ESoftType u_eSoftType,
                                   _EBodyType u_eBodyType) = 0;
};

constexpr CLSID CLSID_CursorApplier = GUID::parse("{8A344668-2FCD-4F47-A6EC-468C2857ED5D}");
