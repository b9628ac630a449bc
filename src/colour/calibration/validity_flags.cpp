// GetValidityFlags: the stored calibration against a screen's parameters, through the
// selected output device's capabilities.
#include "calibrator_p.h"
#include "curve_store_p.h"
#include "framework/interfaces/module_mgr.h"
#include "services/service_registry/service_registry.h"
#include "validity_flags_p.h"

namespace veyra::calibration {

namespace {

// The stored calibration through the object's own getters; a failure is raised with the
// getter's record.
ProductionFields storedFields(ICalibrator* c, const QString& customer, const QString& name) {
  ProductionFields s;
  // The getter hands out both arrays as raw pointers that this function has to free, and the
  // spline values are fetched only because the call returns them.
  unsigned short* curve = nullptr;
  unsigned short* splines = nullptr;
  unsigned int curveCount = 0, curveMax = 0, splineCount = 0;
  QString preset;
  const HRESULT raster = c->GetRasterPropertiesOfCalibration(
      customer, name, &s.angle, &s.size, &s.mode, &s.corr, &s.level, &s.formFactor, &s.dotFile, &s.minDev, &s.maxDev,
      &s.minDen, &s.maxDen, &curve, &curveCount, &curveMax, &splineCount, &splines, &preset);
  // Ownership is taken before the result is checked, because the check leaves the function on
  // failure and would otherwise lose the arrays.
  const CurveBuffer ownedCurve(curve), ownedSplines(splines);
  VEYRA_CHECK(raster, c);
  // The values are copied since the buffer is freed on return. A null pointer leaves the curve
  // empty.
  if (curve) s.curve.assign(curve, curve + curveCount);
  // Only receives the value the getter insists on returning; it is not carried into the fields.
  char approved = 0;
  VEYRA_CHECK(
      c->GetOutputPropertiesOfCalibration(
          customer, name, &s.screenType, &s.device, &s.deviceName, &s.mesh, &s.hres, &s.vres, &approved,
          &s.useParameters, &s.width, &s.height, &s.begin, &s.beginY, &s.circum, &s.outputMode, &s.speed, &s.focus,
          &s.power, &s.depth, &s.pulse, &s.flexoDepth, &s.flexoFirst, &s.flexoPlateau, &s.flexoAngle, &s.distortX,
          &s.distortY, &s.detailsFlags, &s.material, &s.thickness, &s.engraving, &s.medium, &s.status),
      c);
  // Flexo angles below 10 degrees were never engraved as such.
  if (s.flexoAngle < 10.0f) s.flexoAngle = 10.0f;
  // Only the stored angle has been raised: a given 11.5 against a stored 5 is therefore a
  // difference of 1.5 and not of 6.5.
  return s;
}

// One blank given for a text means no text.
QString givenText(const QString& s) { return s == QLatin1String(" ") ? QString() : s; }

// The bits the selected output device cannot set. Without a published module manager the
// device is taken as the prepared record describes it, without a laser.
unsigned long long deviceClearedBits(const ProductionFields& given, const ValidityUse& use) {
  // Filled in before any device is asked, so the exits without a manager or a device already have
  // a usable record.
  _SystemInfo info = preparedSystemInfo();
  ComPtr<IModuleMgr> mgr;
  DllGetModuleMgr(mgr.ReleaseAndGetAddressOf());
  if (!mgr) return clearedBits(given, use, info, nullptr);
  ComPtr<ICAMDeviceForCAD> device;
  // A failing call is raised, but success with a null device is accepted and handled like a
  // missing manager.
  VEYRA_CHECK(mgr->GetCAMDeviceForCAD(device.ReleaseAndGetAddressOf()), mgr.Get());
  if (!device) return clearedBits(given, use, info, nullptr);  // a substitute that is not installed
  VEYRA_CHECK(device->GetSystemInfo(&info), device.Get());
  ComPtr<IModulatedLaserForCAD> laser;
  // Lacking the laser interface is no error: the device's own record still decides, and only the
  // laser rules are left out.
  if (FAILED(queryInterface(device.Get(), laser.ReleaseAndGetAddressOf())) || !laser)
    return clearedBits(given, use, info, nullptr);
  _AOMLaserState state;
  const HRESULT hr = laser->GetStatus(0, &state);
  // Taken over before the check for the same reason as the curve buffers: the block has to be
  // freed when the status call fails, too.
  const std::unique_ptr<unsigned int, TaskMemFree> additional(state.puiAdditionalInfo);
  VEYRA_CHECK(hr, laser.Get());
  return clearedBits(given, use, info, &state);
}

}  // namespace

// Works in three steps: read the stored calibration under the lock, compare it with the arguments,
// then clear what the selected device makes irrelevant. The caller's word is first written after
// the comparison, so an unknown calibration leaves it untouched. The order matters to callers, who
// can tell from the word which step failed.
HRESULT CCalibrator::GetValidityFlags(
    const QString& u_bstrCustomer, const QString& u_bstrName, const QString& u_bstrDescription,
    _EScreenType u_eScreenType, _ETypeOfOutputDevice u_eOutputDevice, const QString& u_bstrOutputDeviceName,
    unsigned short u_usMesh, float u_flRasterAngle, float u_flRasterSize, _ERasterMode u_eRasterMode,
    _ERasterCorr u_eRasterCorr, float u_flRasterLevel, float u_flRasterFormFactor,
    const QString& u_bstrRasterDotFileName, float u_flHRes, float u_flVRes, char u_boApprovedFlag,
    unsigned char u_byMinDev, unsigned char u_byMaxDev, unsigned char u_byMinDen, unsigned char u_byMaxDen,
    unsigned short* u_pbyCurveVal, unsigned int u_uiNrOfCurveVals, char u_boUseBrevannicFlag, float u_flOutputWidth,
    float u_flOutputHeight, float u_flOutputBegin, float u_flBeginY, float u_flCircum, _EOutputMode u_eOutputMode,
    float u_flOutputSpeed, float u_flOutputFocus, float u_flOutputPower, float u_flOutputDepth,
    float u_flOutputPulseLength, float u_flFlexoDepth, float u_flFlexoFirstStep, float u_flFlexoPlateau,
    float u_flFlexoAngle, float u_flFlexoDistortX, float u_flFlexoDistortY, unsigned int u_uiDeviceDetailsFlags,
    const QString& u_bstrPrinterMedium, float u_flThickness, _EEngravingMode u_eEngravingMode,
    _EPrintMedium u_ePrintMedium, unsigned long long* u_pin64ValidityFlags, _EProductionPreProcessing u_eStatus,
    double u_dbResForSize, char u_boUseForRastering, char u_boUseForDotGenerating) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(u_pin64ValidityFlags);
  // The pointer matters only when there are values to read, so null with a count of 0 is a valid
  // empty curve.
  if (u_uiNrOfCurveVals > 0) VEYRA_REQUIRE_IN(u_pbyCurveVal);
  // The description and the approved flag are no production parameters.
  (void)u_bstrDescription;
  (void)u_boApprovedFlag;
  // The module manager is asked outside the lock: it keeps a lock of its own.
  const ProductionFields stored = [&] {
    // Held across both getters, so no other holder of the mutex comes in between the raster half
    // and the output half. It ends with the lambda, before the device is asked.
    Lock lock(mutex_);
    return storedFields(this, u_bstrCustomer, u_bstrName);
  }();
  // Every field that the comparison reads has to be filled here; one left out would be compared at
  // its initial value and report a false difference or hide a real one.
  ProductionFields g;
  g.screenType = u_eScreenType;
  g.device = u_eOutputDevice;
  // This text, the dot file and the material pass through givenText, so that one blank matches an
  // empty stored text.
  g.deviceName = givenText(u_bstrOutputDeviceName);
  g.mesh = u_usMesh;
  g.angle = u_flRasterAngle;
  g.size = u_flRasterSize;
  g.mode = u_eRasterMode;
  g.corr = u_eRasterCorr;
  g.level = u_flRasterLevel;
  g.formFactor = u_flRasterFormFactor;
  g.dotFile = givenText(u_bstrRasterDotFileName);
  g.hres = u_flHRes;
  g.vres = u_flVRes;
  g.minDev = u_byMinDev;
  g.maxDev = u_byMaxDev;
  g.minDen = u_byMinDen;
  g.maxDen = u_byMaxDen;
  if (u_uiNrOfCurveVals > 0) g.curve.assign(u_pbyCurveVal, u_pbyCurveVal + u_uiNrOfCurveVals);
  // Passed on as given and not reduced to 0 or 1, so a 2 differs from a stored 1 and sets bit 18.
  g.useParameters = u_boUseBrevannicFlag;
  g.width = u_flOutputWidth;
  g.height = u_flOutputHeight;
  g.begin = u_flOutputBegin;
  g.beginY = u_flBeginY;
  g.circum = u_flCircum;
  g.outputMode = u_eOutputMode;
  g.speed = u_flOutputSpeed;
  g.focus = u_flOutputFocus;
  g.power = u_flOutputPower;
  g.depth = u_flOutputDepth;
  g.pulse = u_flOutputPulseLength;
  g.flexoDepth = u_flFlexoDepth;
  g.flexoFirst = u_flFlexoFirstStep;
  g.flexoPlateau = u_flFlexoPlateau;
  g.flexoAngle = u_flFlexoAngle;
  g.distortX = u_flFlexoDistortX;
  g.distortY = u_flFlexoDistortY;
  // Kept for completeness of the record; the comparison picks its device settings by the stored
  // flags.
  g.detailsFlags = u_uiDeviceDetailsFlags;
  g.material = givenText(u_bstrPrinterMedium);
  g.thickness = u_flThickness;
  g.engraving = u_eEngravingMode;
  g.medium = u_ePrintMedium;
  g.status = u_eStatus;
  // Unlike the flag above, these two are reduced to yes or no, so any value other than 0 switches
  // them on.
  const ValidityUse use{u_dbResForSize, u_boUseForRastering != 0, u_boUseForDotGenerating != 0};
  // A failing device leaves the caller the compared bits, none cleared.
  *u_pin64ValidityFlags = comparedBits(g, stored, use);
  *u_pin64ValidityFlags &= ~deviceClearedBits(g, use);
  return S_OK;
  // Failures raised in the helpers above end here, after their buffers and references have been
  // released on the way out.
  VEYRA_COM_CATCH(*this)
}

}  // namespace veyra::calibration
