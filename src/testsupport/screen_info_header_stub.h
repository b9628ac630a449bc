/*
 * Each method returns a failed HRESULT and leaves its output arguments unwritten, so a fake has to
 * override each call whose result the tested code relies on.
 */
#pragma once
// IScreenInfoHeader answering E_NOTIMPL everywhere, for fakes that override only what a test
// needs. Mirrors framework/interfaces/screen_info.h.
#include "framework/interfaces/screen_info.h"
#include "platform/com_object.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-parameter"

namespace veyra::test {

// The methods do not call one another. A fake that overrides GetNrOfScreens, for example, changes
// nothing in what GetScreenNr or CopyTo answer.
class ScreenInfoHeaderStub : public IScreenInfoHeader {
 public:
  using com_interfaces = veyra::Interfaces<IScreenInfoHeader>;
  // Unlike in the other stubs, the parameters keep their names here, which is why the
  // unused-parameter warning is switched off around the class. The count is not set to 0 on
  // failure.
  HRESULT GetNrOfScreens(unsigned short u_usPackage, unsigned short* u_pusCount) override { return E_NOTIMPL; }
  // No array is allocated and the pointer is not set to null, so after the failure the caller has
  // nothing to read or release.
  HRESULT GetScreensFromSecondaryPackage(unsigned short u_usPackage, unsigned short* u_pusCount,
                                         unsigned short** u_ppusScreens) override {
    return E_NOTIMPL;
  }
  HRESULT SetNrOfScreens(unsigned short u_usCount) override { return E_NOTIMPL; }
  HRESULT GetNrOfOverlays(unsigned short* u_pusCount) override { return E_NOTIMPL; }
  HRESULT GetOffsetToFirstScreenInfo(std::uint64_t* u_pui64Offset) override { return E_NOTIMPL; }
  HRESULT SetOffsetToFirstScreenInfo(std::uint64_t u_ui64Offset) override { return E_NOTIMPL; }
  HRESULT AddScreen(int u_eHalftoneMode, unsigned short u_usModelNr) override { return E_NOTIMPL; }
  HRESULT RemoveScreen(unsigned short u_usScreen) override { return E_NOTIMPL; }
  HRESULT CopyTo(IScreenInfoHeader* u_pDestination) override { return E_NOTIMPL; }
  // Leaves u_ppNew as it was; a caller that starts with a null pointer still has one afterwards.
  HRESULT Clone(IScreenInfoHeader** u_ppNew, IPattern* u_pPattern, IColorInfo* u_pColorInfo) override {
    return E_NOTIMPL;
  }
  HRESULT Destroy() override { return E_NOTIMPL; }
  HRESULT GetFinalDestroyUnMshld(int* u_pinFinalDestroy) override { return E_NOTIMPL; }
  HRESULT GetFinalDestroy(IFinalDestroy** u_ppFinalDestroy) override { return E_NOTIMPL; }
  HRESULT GetScreenNr(const QString& u_strName, short* u_pshScreen) override { return E_NOTIMPL; }
  HRESULT GetScreenNrFromPosition(unsigned short u_usModelNr, unsigned short u_usPackage, short* u_pshScreen) override {
    return E_NOTIMPL;
  }
  HRESULT IsAnythingProtected(char* u_pboProtected) override { return E_NOTIMPL; }
  HRESULT GetWrongPPs(char* u_pboCalibratorPresent, unsigned short* u_pusCount, _WrongPP** u_ppWrongPPs) override {
    return E_NOTIMPL;
  }
  HRESULT GetPrinterDriverName(QString* u_pstrName, double* u_pdbResolution, int* u_pinSpotSizeFactor) override {
    return E_NOTIMPL;
  }
  HRESULT SetPrinterDriverName(const QString& u_strName, double u_dbResolution, int u_inSpotSizeFactor,
                               char* u_pboAllScreensOK) override {
    return E_NOTIMPL;
  }
  HRESULT GetScreenNrForCMYKProperty(_ECMYKProperty u_eProperty, short* u_pshScreen) override { return E_NOTIMPL; }
  // One of two overloads. A fake that overrides just one hides the other when called through the
  // fake's own type; calls through IScreenInfoHeader still reach both.
  HRESULT GetAllCMYKProperties(unsigned short u_ausScreens[4], _ECMYKProperty u_aeProperties[4],
                               unsigned int* u_puiCount) override {
    return E_NOTIMPL;
  }
  HRESULT GetNrOfCMYKs(unsigned short* u_pusCount) override { return E_NOTIMPL; }
  HRESULT ChangeScreenIdentification() override { return E_NOTIMPL; }
  HRESULT IsErrStringConversion(char* u_pboError) override { return E_NOTIMPL; }
  // The overload without properties, with the count first. As a parameter, the array of 4 is a
  // plain pointer, so the compiler does not check its length.
  HRESULT GetAllCMYKProperties(unsigned short* u_pusCount, unsigned short u_usScreens[4]) override { return E_NOTIMPL; }
};

}  // namespace veyra::test

#pragma GCC diagnostic pop
