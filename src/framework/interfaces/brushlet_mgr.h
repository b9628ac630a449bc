#pragma once
// The paint-cursor manager. Start-up uses its first two methods, in their slot order; the
// component that implements it declares the others after them.
#include "platform/unknown.h"

enum _EBodyType : int { BodyType_Box = 0, BodyType_Ellipse = 1 };
enum _ESoftType : int {
  SoftType_Linear = 0,
  SoftType_Sphere = 1,
  SoftType_SphereInvers = 2,
  SoftType_Cosinus = 3,
  SoftType_SoftCurve = 4
};

struct IBrushletMgr : IUnknown {
  VEYRA_INTERFACE(IBrushletMgr, IUnknown, "{C732EEFE-3C32-11D4-9547-00902788D7C1}")
  // A predefined cursor. Note the order: the width factor comes before the pressure factor.
  virtual HRESULT SetParameter(_EBodyType u_eCursorType, _ESoftType u_eSoftType, unsigned int u_uiDiameter,
                               unsigned int u_uiRoundness, double u_dbAngle, unsigned int u_uiCenterSize,
                               unsigned int u_uiCenterTone, unsigned int u_uiBorderTone, unsigned int u_uiWidthF,
                               unsigned int u_uiPressF, unsigned int u_uiRandomF) = 0;
  // A plain cursor of that diameter (pixels) and roundness (height in percent of it).
  virtual HRESULT SetSize(unsigned int u_uiDiameter, unsigned int u_uiRoundness) = 0;
};

constexpr CLSID CLSID_BrushletMgr = GUID::parse("{C732EEFF-3C32-11D4-9547-00902788D7C1}");
