#pragma once
// The overprint simulation, its halftone calculators and the factory that keeps its
// simulations by name.
#include <QString>

#include "platform/unknown.h"

enum _EOverlayCalcMethod : int {
  OverlayCalcMethod_AlphaBlend = 0,
  OverlayCalcMethod_XYZ_Remission = 1,
};

// A halftone calculator of the simulation: the display colours of one ink per density.
struct ICOMHalftone : IUnknown {
  VEYRA_INTERFACE(ICOMHalftone, IUnknown, "{3E8A5C21-7D94-4B6F-A1E3-9C2D08F4B567}")
  // The ink colour (XYZ, white Y = 100) for which the calculator builds its tables.
  virtual HRESULT SetXYZ(float u_flX, float u_flY, float u_flZ) = 0;
  // Copies red, green and blue of a density (0 to 255) into the caller's 3-byte buffer
  // *u_ppucRGB.
  virtual HRESULT toRGB(unsigned char u_ucDensity, unsigned char** u_ppucRGB) = 0;
};

struct ICOMSimulation : IUnknown {
  VEYRA_INTERFACE(ICOMSimulation, IUnknown, "{CB356113-0BC8-11D4-92ED-0050041CE3D6}")
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-parameter"
  // A new halftone calculator, given back with destroyHalftone. Simulations without
  // calculators answer E_NOTIMPL.
  virtual HRESULT createHalftone(ICOMHalftone** u_ppHalftone) { return E_NOTIMPL; }
  virtual HRESULT destroyHalftone(ICOMHalftone* u_pHalftone) { return E_NOTIMPL; }
#pragma GCC diagnostic pop
};

struct ICOMOverlithFactory : IUnknown {
  VEYRA_INTERFACE(ICOMOverlithFactory, IUnknown, "{CB356111-0BC8-11D4-92ED-0050041CE3D6}")
  // The simulation of that name; the pointer carries no reference of the caller's.
  virtual HRESULT createSimulation(const QString& u_bstrName, ICOMSimulation** u_ppSimulation) = 0;
};

constexpr CLSID CLSID_COMOverlithFactory = GUID::parse("{CB356112-0BC8-11D4-92ED-0050041CE3D6}");
