/*
 * Gives each IColorInfo method a body that returns E_NOTIMPL and does nothing else. A fake derives
 * from the class and overrides the few methods its test reaches; a call to one it did not override
 * comes back as a failed HRESULT (0x80004001) instead of a made-up answer. No state is kept and no
 * method calls another, so overriding one changes nothing in the rest. The parameter names are
 * kept for reading, and the unused-parameter warning is switched off between the push and the pop
 * only, so that files including this one keep their own setting.
 */
#pragma once
// A colour information answering E_NOTIMPL everywhere, for fakes that override only what a
// test needs. Mirrors framework/interfaces/color_info.h.
#include "framework/interfaces/color_info.h"
#include "platform/com_object.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-parameter"

namespace veyra::test {

// The override on each method ties it to the interface: a changed signature there stops the build
// here instead of leaving a method that is never called. Reference counting is not defined in this
// class; com_interfaces names the one interface it offers.
class ColorInfoStub : public IColorInfo {
 public:
  using com_interfaces = veyra::Interfaces<IColorInfo>;
  // Out parameters are left untouched here and below: the caller's pointer keeps the value it had,
  // and no reference is handed out that would need a Release.
  HRESULT GetScreenInfoHeader(IScreenInfoHeader** u_ppHeader) override { return E_NOTIMPL; }
  HRESULT GetColorwayHeader(unsigned short u_usColorway, IColorwayHeader** u_ppHeader) override { return E_NOTIMPL; }
  HRESULT SetColorwayHeader(unsigned short u_usColorwayNr, IColorwayHeader* u_pHeader) override { return E_NOTIMPL; }
  // A caller that set its variable to 3 beforehand still finds 3 after the call; only the HRESULT
  // tells that there was no answer.
  HRESULT GetCurrentColorway(unsigned short* u_pusColorway) override { return E_NOTIMPL; }
  HRESULT GetColorwayNumber(const QString& u_bstrName, unsigned short* u_pusColorwayNr) override { return E_NOTIMPL; }
  // Stores nothing, so a later GetCurrentColorway does not return this number. A fake that needs
  // the round trip overrides both.
  HRESULT SetCurrentColorway(unsigned short u_usCurrentColorway, char u_boUpdate) override { return E_NOTIMPL; }
  // Does not go through AddScreenAndForceCompressMode or the other way round; a fake that counts
  // added screens has to override whichever its test calls, or both.
  HRESULT AddScreen(_EHalftoneMode u_eHalftoneMode, IBaseColor* u_pIBaseColor, unsigned int u_uiFillColor,
                    unsigned short u_usPackageNr, char u_boIntoColorInfo, unsigned short u_usScreenNr, int u_inPosition,
                    char u_boImageModel, char u_boBackground, _ECMYKProperty u_eCMYKProperty, char boVirtual) override {
    return E_NOTIMPL;
  }
  // Differs from AddScreen by the compress mode, which stands before the CMYK property and not at
  // the end.
  HRESULT AddScreenAndForceCompressMode(_EHalftoneMode u_eHalftoneMode, IBaseColor* u_pIBaseColor,
                                        unsigned int u_uiFillColor, unsigned short u_usPackageNr,
                                        char u_boIntoColorInfo, unsigned short u_usScreenNr, int u_inPosition,
                                        char u_boImageModel, char u_boBackground, _ECompressMode u_eCompressMode,
                                        _ECMYKProperty u_eCMYKProperty, char boVirtual) override {
    return E_NOTIMPL;
  }
  // The package comes first and the screen second. Both are unsigned short, so an override that
  // swaps them still compiles.
  HRESULT RemoveScreen(unsigned short u_usPackageNr, unsigned short u_usScreenNr) override { return E_NOTIMPL; }
  // Here the order is the other way: source screen first, package last, with a signed position
  // between them.
  HRESULT DuplicateScreen(unsigned short u_usSrcScreenNr, short u_shPosition, unsigned short u_usPackageNr) override {
    return E_NOTIMPL;
  }
  // The package number is signed here, unlike the unsigned ones of the screen methods, so an
  // override must not narrow a negative value to unsigned short.
  HRESULT AddMask(_EModelType u_eMaskType, unsigned int u_uiFillColor, short u_shPackageNrForAlphaMask,
                  char boVirtual) override {
    return E_NOTIMPL;
  }
  HRESULT RemoveMask(unsigned short u_usMaskNr) override { return E_NOTIMPL; }
  HRESULT RemoveAlphaMaskButNotModel(unsigned short u_usMaskNr) override { return E_NOTIMPL; }
  HRESULT GetNumberOfColorways(unsigned short* u_pusCount) override { return E_NOTIMPL; }
  HRESULT GetNumberOfScreens(unsigned short u_usPackageNr, unsigned short* u_pusCount) override { return E_NOTIMPL; }
  HRESULT GetNumberOfMasks(unsigned short* u_pusCount) override { return E_NOTIMPL; }
  HRESULT SetNumberOfMasks(unsigned short u_usNrOfMasks) override { return E_NOTIMPL; }
  HRESULT CopyTo(IColorInfo* u_pTarget) override { return E_NOTIMPL; }
  // No object is made, so a caller that uses the clone without checking the result works with its
  // own old pointer.
  HRESULT Clone(IColorInfo** u_ppClone, IPattern* u_pIPattern) override { return E_NOTIMPL; }
  // Teardown code that checks this result sees a failure; a fake used in such a path overrides it
  // to return S_OK.
  HRESULT Destroy() override { return E_NOTIMPL; }
  HRESULT GetFinalDestroyUnMshld(int* u_pinFinalDestroy) override { return E_NOTIMPL; }
  HRESULT GetFinalDestroy(IFinalDestroy** u_ppFinalDestroy) override { return E_NOTIMPL; }
  HRESULT GetMaskInfoHeader(IMaskInfoHeader** u_ppHeader) override { return E_NOTIMPL; }
  HRESULT SetNumberOfColorways(unsigned short u_usNrOfColorways) override { return E_NOTIMPL; }
  HRESULT SetNumberOfScreens(unsigned short u_usNrOfScreens) override { return E_NOTIMPL; }
  HRESULT SetColor(unsigned short u_usScreenNr, IBaseColor* u_pIBaseColor) override { return E_NOTIMPL; }
  HRESULT AddColorway(const QString& u_bstrName) override { return E_NOTIMPL; }
  HRESULT DuplicateColorway(unsigned short u_usColorwayNr) override { return E_NOTIMPL; }
  HRESULT RemoveColorway(unsigned short u_usColorwayNr) override { return E_NOTIMPL; }
  HRESULT IsSameBaseColor(unsigned short u_usScreenNr, unsigned int u_uiRGBColor, char* u_pboSame) override {
    return E_NOTIMPL;
  }
  HRESULT GetColorInfoMode(unsigned int* u_puiMode) override { return E_NOTIMPL; }
  HRESULT SetColorInfoMode(unsigned int u_eColorInfoMode) override { return E_NOTIMPL; }
  HRESULT ChangeSequence(unsigned short u_usOldPos, unsigned short u_usNewPos, char u_boUpdate) override {
    return E_NOTIMPL;
  }
  HRESULT SetColorForColorwayNr(unsigned short u_usScreenNr, IBaseColor* u_pIBaseColor,
                                unsigned short u_usColorwayNr) override {
    return E_NOTIMPL;
  }
  HRESULT AddPictureProperties(_UIModelProperties u_Properties) override { return E_NOTIMPL; }
  HRESULT RemovePicture(unsigned short u_usPackageNr, char u_boAndPackage) override { return E_NOTIMPL; }
  // Neither the count nor the array is written, and nothing is allocated for the caller to free.
  HRESULT GetPictureProperties(unsigned short* u_pusCount, _UIModelProperties** u_ppProperties) override {
    return E_NOTIMPL;
  }
  HRESULT SetPictureProperties(unsigned short u_usNrOfPackages, _UIModelProperties* u_pProperties) override {
    return E_NOTIMPL;
  }
  // The found flag keeps the caller's initial value, so it says nothing about the picture unless
  // the call succeeded. The same goes for the three status methods that follow.
  HRESULT SetToggleStatusForPicture(unsigned short u_usPackageNr, _ESelectStatus u_eToggleStatus, char u_boUpdate,
                                    char* u_pboFound) override {
    return E_NOTIMPL;
  }
  HRESULT GetToggleStatusForPicture(unsigned short u_usPackageNr, _ESelectStatus* u_peStatus,
                                    char* u_pboFound) override {
    return E_NOTIMPL;
  }
  HRESULT SetSelectedStatusForPicture(unsigned short u_usPackageNr, _ESelectStatus u_eSelectedStatus, char u_boUpdate,
                                      char* u_pboFound) override {
    return E_NOTIMPL;
  }
  HRESULT GetSelectedStatusForPicture(unsigned short u_usPackageNr, _ESelectStatus* u_peStatus,
                                      char* u_pboFound) override {
    return E_NOTIMPL;
  }
  // Has three out parameters, a count and two arrays; an override has to fill them consistently,
  // as the one count serves both arrays.
  HRESULT GetDeletedColors(unsigned short* u_pusCount, unsigned short** u_ppusColorways,
                           unsigned short** u_ppusScreens) override {
    return E_NOTIMPL;
  }
  HRESULT SetEngravingMode(char boEngraving) override { return E_NOTIMPL; }
  HRESULT GetEngravingMode(char* u_pboEngraving) override { return E_NOTIMPL; }
  HRESULT ChangeColorwaySequence(unsigned short u_usOldPos, unsigned short u_usNewPos, char u_boUpdate) override {
    return E_NOTIMPL;
  }
  HRESULT ImportColorwayFromPattern(IPattern* u_pIPattern, const QString& u_bstrColorwayName,
                                    short u_shSrcScreenNr) override {
    return E_NOTIMPL;
  }
  // A failure here means that the question was not answered, not that a conversion error was
  // found.
  HRESULT IsErrStringConversion(char* u_pboError) override { return E_NOTIMPL; }
};

}  // namespace veyra::test

#pragma GCC diagnostic pop
