#pragma once
// Fixtures of the own-profile tests: the printer samples of a real RGB profile, and a fake
// colour transform manager that answers the printer gamut question by a rule.
#include <lcms2.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "colour/icc/printer_grid.h"
#include "framework/interfaces/icc.h"
#include "platform/com_object.h"

namespace veyra::icc::test {

inline constexpr char kAdobeRgb[] = "/usr/share/color/icc/colord/AdobeRGB1998.icc";

// The 1331 samples of the device grid through a profile (D50 Lab, relative colorimetric).
inline std::vector<double> profileSamples(const char* path = kAdobeRgb) {
  std::vector<double> values(kValueCount);
  cmsHPROFILE rgb = cmsOpenProfileFromFile(path, "r");
  cmsHPROFILE lab = cmsCreateLab4Profile(nullptr);
  cmsHTRANSFORM t = cmsCreateTransform(rgb, TYPE_RGB_DBL, lab, TYPE_Lab_DBL, INTENT_RELATIVE_COLORIMETRIC, 0);
  for (int c3 = 0; c3 < kGridSteps; ++c3)
    for (int c2 = 0; c2 < kGridSteps; ++c2)
      for (int c1 = 0; c1 < kGridSteps; ++c1) {
        double* s = &values[sampleNumber(c1, c2, c3) * kValuesPerSample];
        s[0] = kGridLevels[c1], s[1] = kGridLevels[c2], s[2] = kGridLevels[c3];
        const double device[3] = {s[0] / 255, s[1] / 255, s[2] / 255};
        cmsDoTransform(t, device, s + 3, 1);
      }
  cmsDeleteTransform(t);
  cmsCloseProfile(lab);
  cmsCloseProfile(rgb);
  return values;
}

// Paper-relative samples as measured on a tinted paper: each colour's XYZ scaled by the
// paper's (ICC version 2 absolute colorimetric), as a spectrophotometer reads the print.
inline std::vector<double> onPaper(std::vector<double> values, const cmsCIELab& paperLab) {
  cmsCIEXYZ paper;
  cmsLab2XYZ(nullptr, &paper, &paperLab);
  const cmsCIEXYZ* d50 = cmsD50_XYZ();
  for (int n = 0; n < kSampleCount; ++n) {
    double* lab = &values[n * kValuesPerSample + 3];
    // a and b within the lut's range
    const cmsCIELab relative{lab[0], std::max(lab[1], -128.0), std::max(lab[2], -128.0)};
    cmsCIEXYZ xyz;
    cmsLab2XYZ(nullptr, &xyz, &relative);
    xyz.X *= paper.X / d50->X, xyz.Y *= paper.Y / d50->Y, xyz.Z *= paper.Z / d50->Z;
    cmsCIELab measured;
    cmsXYZ2Lab(nullptr, &measured, &xyz);
    lab[0] = measured.L, lab[1] = measured.a, lab[2] = measured.b;
  }
  return values;
}

// Every method of IICC answers E_NOTIMPL; fakes override what they need.
class ICCStub : public IICC {
 public:
  using com_interfaces = veyra::Interfaces<IICC>;
  HRESULT LCMSSetSrcProfileFromFile(const QString&) override { return E_NOTIMPL; }
  HRESULT ICMSetSrcProfileFromFile(const QString&) override { return E_NOTIMPL; }
  HRESULT TREVOSetSrcProfileFromFile(const QString&) override { return E_NOTIMPL; }
  HRESULT LCMSSetDstProfileFromFile(const QString&) override { return E_NOTIMPL; }
  HRESULT ICMSetDstProfileFromFile(const QString&) override { return E_NOTIMPL; }
  HRESULT TREVOSetDstProfileFromFile(const QString&) override { return E_NOTIMPL; }
  HRESULT LCMSSetSrcProfileFromMem(void*, int) override { return E_NOTIMPL; }
  HRESULT LCMSSetDstProfileFromMem(void*, int) override { return E_NOTIMPL; }
  HRESULT LCMSSetProofingProfileFromFile(const QString&) override { return E_NOTIMPL; }
  HRESULT ICMSetProofingProfileFromFile(const QString&) override { return E_NOTIMPL; }
  HRESULT LCMSSetProofingProfileFromMem(void*, int) override { return E_NOTIMPL; }
  HRESULT LCMSDoTransform(int, int, void*, int, void*, int, int) override { return E_NOTIMPL; }
  HRESULT ICMDoTransform(int, int, void*, int, void*, int, int) override { return E_NOTIMPL; }
  HRESULT TREVODoTransform(int, int, void*, int, void*, int, int) override { return E_NOTIMPL; }
  HRESULT IsPrinterGamutAvailable(char*) override { return E_NOTIMPL; }
  HRESULT IsOutOfPrinterGamut(double*, double, char*) override { return E_NOTIMPL; }
  HRESULT IsMonitorGamutAvailable(char*) override { return E_NOTIMPL; }
  HRESULT IsOutOfMonitorGamut(double*, double, char*) override { return E_NOTIMPL; }
  HRESULT LCMSDoProofingTransform(int, int, int, void*, int, void*, int, int) override { return E_NOTIMPL; }
  HRESULT ICMDoProofingTransform(int, int, int, void*, int, void*, int, int) override { return E_NOTIMPL; }
  HRESULT TREVOFlushCache() override { return E_NOTIMPL; }
  HRESULT ReleaseAllInterfaces() override { return E_NOTIMPL; }
  HRESULT GetSrcProfileName(QString*) override { return E_NOTIMPL; }
  HRESULT LCMSSetVirtualSrcProfile(_EVirtualProfile) override { return E_NOTIMPL; }
  HRESULT LCMSSetVirtualDstProfile(_EVirtualProfile) override { return E_NOTIMPL; }
  HRESULT ICMSetDstProfileFromMem(void*, int) override { return E_NOTIMPL; }
  HRESULT GetDeviceClass(int*) override { return E_NOTIMPL; }
  HRESULT GetColorSpace(int*) override { return E_NOTIMPL; }
  HRESULT IsPrintLAB(char*) override { return E_NOTIMPL; }
  HRESULT SetDataForCurrentPrinter(IPrinter*) override { return E_NOTIMPL; }
};

// Out of gamut by rule; fails with E_FAIL from the call number failAt on (counted from 1).
class FakeICC : public ComObject<FakeICC, ICCStub> {
 public:
  explicit FakeICC(std::function<bool(const double*)> rule) : rule_(std::move(rule)) {}
  HRESULT IsOutOfPrinterGamut(double* lab, double deltaE, char* out) override {
    ++calls;
    lastDeltaE = deltaE;
    if (failAt && calls >= failAt) return E_FAIL;
    *out = rule_(lab) ? 1 : 0;
    return S_OK;
  }
  long calls = 0, failAt = 0;
  double lastDeltaE = 0;

 private:
  std::function<bool(const double*)> rule_;
};

inline bool chromaAtLeast40(const double* lab) { return lab[1] * lab[1] + lab[2] * lab[2] >= 40.0 * 40.0; }

}  // namespace veyra::icc::test
