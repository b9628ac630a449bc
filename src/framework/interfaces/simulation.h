#pragma once
// The overprint simulation and the factory that keeps its simulations by name.
#include <QString>

#include "platform/unknown.h"

enum _EOverlayCalcMethod : int {
  OverlayCalcMethod_AlphaBlend = 0,
  OverlayCalcMethod_XYZ_Remission = 1,
};

struct ICOMSimulation : IUnknown {
  VEYRA_INTERFACE(ICOMSimulation, IUnknown, "{CB356113-0BC8-11D4-92ED-0050041CE3D6}")
};

struct ICOMOverlithFactory : IUnknown {
  VEYRA_INTERFACE(ICOMOverlithFactory, IUnknown, "{CB356111-0BC8-11D4-92ED-0050041CE3D6}")
  // The simulation of that name; the pointer carries no reference of the caller's.
  virtual HRESULT createSimulation(const QString& u_bstrName, ICOMSimulation** u_ppSimulation) = 0;
};

constexpr CLSID CLSID_COMOverlithFactory = GUID::parse("{CB356112-0BC8-11D4-92ED-0050041CE3D6}");
