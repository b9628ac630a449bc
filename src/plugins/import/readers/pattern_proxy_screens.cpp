// Screen, raster and output parameters of the proxy's design: one call on the screen
// information for a screen that the design has.
#include "framework/interfaces/screen_info.h"
#include "framework/out_param.h"
#include "pattern_proxy_on_screen.h"

namespace veyra::import {
// The pattern of the forwards here: onScreen gets the screen number, the IScreenInfo method to
// call and then that method's own arguments, and its HRESULT is returned unchanged.
HRESULT CPatternProxy::GetScreenName(unsigned short u_usScreen, QString* u_pstrName) {
  return onScreen(u_usScreen, &IScreenInfo::GetName, u_pstrName);
}
HRESULT CPatternProxy::SetScreenName(unsigned short u_usScreen, const QString& u_strName) {
  return onScreen(u_usScreen, &IScreenInfo::SetName, u_strName);
}
HRESULT CPatternProxy::SetCMYKProperty(unsigned short u_usScreen, _ECMYKProperty u_eProperty) {
  // The caller chooses only the property; the two trailing char arguments are fixed at 0 and 1 for
  // every call made through here.
  return onScreen(u_usScreen, &IScreenInfo::SetCMYKProperty, u_eProperty, char{0}, char{1});
}
HRESULT CPatternProxy::GetScreenType(unsigned short u_usScreen, _EScreenType* u_peType) {
  return onScreen(u_usScreen, &IScreenInfo::GetScreenType, u_peType);
}
HRESULT CPatternProxy::GetMesh(unsigned short u_usScreen, unsigned int* u_puiMesh) {
  return onScreen(u_usScreen, &IScreenInfo::GetMesh, u_puiMesh);
}
// Type and mesh are set together, though GetScreenType and GetMesh read them apart. To change only
// the mesh, read the type first and pass it back.
HRESULT CPatternProxy::SetScreen(unsigned short u_usScreen, _EScreenType u_eType, unsigned int u_uiMesh) {
  return onScreen(u_usScreen, &IScreenInfo::SetScreen, u_eType, u_uiMesh);
}
HRESULT CPatternProxy::GetTypeOfDevice(unsigned short u_usScreen, _ETypeOfOutputDevice* u_peDevice) {
  return onScreen(u_usScreen, &IScreenInfo::GetTypeOfDevice, u_peDevice);
}
HRESULT CPatternProxy::SetTypeOfDevice(unsigned short u_usScreen, _ETypeOfOutputDevice u_eDevice) {
  return onScreen(u_usScreen, &IScreenInfo::SetTypeOfDevice, u_eDevice);
}
// The screen number comes last in this signature but goes first to onScreen. One call fills both
// strings.
HRESULT CPatternProxy::GetProductionProcess(QString* u_pstrCustomer, QString* u_pstrName, unsigned short u_usScreen) {
  return onScreen(u_usScreen, &IScreenInfo::GetProductionName, u_pstrCustomer, u_pstrName);
}
// Sets the device along with the customer and the name, in one call; SetTypeOfDevice passes on the
// device alone.
HRESULT CPatternProxy::SetProductionProcess(_ETypeOfOutputDevice u_eDevice, const QString& u_strCustomer,
                                            const QString& u_strName, unsigned short u_usScreen) {
  return onScreen(u_usScreen, &IScreenInfo::SetProductionNameAndDevice, u_eDevice, u_strCustomer, u_strName);
}
HRESULT CPatternProxy::GetPPApproved(char* u_pboApproved, unsigned short u_usScreen) {
  return onScreen(u_usScreen, &IScreenInfo::GetPPApproved, u_pboApproved);
}
HRESULT CPatternProxy::SetPPApproved(char u_boApproved, unsigned short u_usScreen) {
  return onScreen(u_usScreen, &IScreenInfo::SetPPApproved, u_boApproved);
}
HRESULT CPatternProxy::GetOutputable(unsigned short u_usScreen, unsigned short* u_pusOutputable) {
  return onScreen(u_usScreen, &IScreenInfo::GetOutputable, u_pusOutputable);
}
// The 32-bit screen argument: -1 is the screen added last, a number beyond 16 bits is no screen.
HRESULT CPatternProxy::SetOutputable(char u_boOutputable, int u_inScreen) {
  // Out-of-range numbers are mapped before the cast, which would otherwise wrap 65536 to screen 0.
  // So 3 stays 3, -1 becomes 0xFFFF, and -2 or 70000 becomes 0xFFFE. 65535 also becomes 0xFFFE, so
  // that it is not taken for the screen added last.
  const unsigned short s = u_inScreen == -1                         ? 0xFFFF
                           : u_inScreen < 0 || u_inScreen >= 0xFFFF ? 0xFFFE
                                                                    : static_cast<unsigned short>(u_inScreen);
  return onScreen(s, &IScreenInfo::SetOutputable, u_boOutputable);
}
HRESULT CPatternProxy::GetMeshlow(unsigned short u_usScreen, double* u_pdbMeshlow) {
  return onScreen(u_usScreen, &IScreenInfo::GetMeshlow, u_pdbMeshlow);
}
HRESULT CPatternProxy::SetMeshlow(unsigned short u_usScreen, double u_dbMeshlow) {
  return onScreen(u_usScreen, &IScreenInfo::SetMeshlow, u_dbMeshlow);
}

// The answer is 0 whatever the screen: the number is ignored and onScreen is not asked, so a
// number that names no screen is not noticed here.
HRESULT CPatternProxy::GetStartPixelValue(unsigned short, unsigned int* u_puiValue) {
  return putOut(*this, u_puiValue, 0);
}
HRESULT CPatternProxy::DensityToPixelValue(unsigned short, double) { return S_OK; }

// All five raster values are passed at once, while the getters below read them one by one. To
// change only the angle, read size, mode, correction and level first and hand them back with it.
HRESULT CPatternProxy::SetRasterParameter(unsigned short u_usScreen, double u_dbAngle, double u_dbSize,
                                          _ERasterMode u_eMode, _ERasterCorr u_eCorr, double u_dbLevel) {
  return onScreen(u_usScreen, &IScreenInfo::SetRasterParameter, u_dbAngle, u_dbSize, u_eMode, u_eCorr, u_dbLevel);
}
HRESULT CPatternProxy::GetRasterMode(unsigned short u_usScreen, _ERasterMode* u_peMode) {
  return onScreen(u_usScreen, &IScreenInfo::GetRasterMode, u_peMode);
}
HRESULT CPatternProxy::GetRasterCorr(unsigned short u_usScreen, _ERasterCorr* u_peCorr) {
  return onScreen(u_usScreen, &IScreenInfo::GetRasterCorrection, u_peCorr);
}
HRESULT CPatternProxy::GetRasterLevel(unsigned short u_usScreen, double* u_pdbLevel) {
  return onScreen(u_usScreen, &IScreenInfo::GetRasterLevel, u_pdbLevel);
}
HRESULT CPatternProxy::GetRasterAngle(unsigned short u_usScreen, double* u_pdbAngle) {
  return onScreen(u_usScreen, &IScreenInfo::GetRasterAngle, u_pdbAngle);
}
HRESULT CPatternProxy::GetRasterSize(unsigned short u_usScreen, double* u_pdbSize) {
  return onScreen(u_usScreen, &IScreenInfo::GetRasterSize, u_pdbSize);
}
HRESULT CPatternProxy::GetRasterGraph(unsigned short u_usScreen, unsigned short** u_ppusGraph, int* u_pinSize) {
  // IScreenInfo takes the size before the graph, the reverse of this signature; SetRasterGraph
  // swaps its arguments in the same way.
  return onScreen(u_usScreen, &IScreenInfo::GetRasterGraph, u_pinSize, u_ppusGraph);
}
// The graph's length comes from a file: a negative one, or entries without a graph, are refused.
HRESULT CPatternProxy::SetRasterGraph(unsigned short u_usScreen, unsigned short* u_pusGraph, int u_inSize) {
  // The length check stands outside onScreen, so this method has a try and catch of its own, which
  // the plain forwards do without. A length of -1 is refused with or without a pointer, and 256
  // with a null pointer is refused too; 0 with a null pointer passes.
  VEYRA_COM_TRY
  if (u_inSize < 0 || (u_inSize > 0 && !u_pusGraph)) refuseNumber("raster graph length", __LINE__);
  // Reached with a null graph only when the length is 0.
  return onScreen(u_usScreen, &IScreenInfo::SetRasterGraph, u_inSize, u_pusGraph);
  VEYRA_COM_CATCH(*this)
}

}  // namespace veyra::import
