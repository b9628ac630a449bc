/*
 * Provides a colorway whose two interfaces, IColorwayHeader and IColorwayColor, are both answered
 * by E_NOTIMPL. A fake derives from it and replaces the methods its test needs; whatever it leaves
 * alone fails visibly and changes neither the object nor the caller's variables. There is no
 * stored name, sequence or colour behind the methods, so a setter and its getter only agree once a
 * fake overrides both. The unused-parameter warning is off for this class alone and restored at
 * the end.
 */
#pragma once
// A colorway answering E_NOTIMPL everywhere (IColorwayHeader and IColorwayColor), for fakes
// that override only what a test needs. Mirrors framework/interfaces/colorway.h.
#include "framework/interfaces/colorway.h"
#include "platform/com_object.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-parameter"

namespace veyra::test {

// One object carries two interface bases, so its IColorwayHeader and IColorwayColor pointers have
// different addresses. Going from one to the other takes QueryInterface or a cast through the
// class, never a reinterpret_cast. com_interfaces lists both; a fake that adds a further interface
// needs a list of its own that names it as well.
class ColorwayStub : public IColorwayHeader, public IColorwayColor {
 public:
  using com_interfaces = veyra::Interfaces<IColorwayHeader, IColorwayColor>;
  HRESULT CopyTo(IColorwayHeader* u_pTarget) override { return E_NOTIMPL; }
  // The clone pointer is not set to null either, so callers should initialise it and look at the
  // result before using it.
  HRESULT Clone(IColorwayHeader** u_ppClone, IPattern* u_pPattern, IColorInfo* u_pColorInfo) override {
    return E_NOTIMPL;
  }
  // The base color is not kept and its reference count is not changed.
  HRESULT AddScreen(IBaseColor* u_pBaseColor) override { return E_NOTIMPL; }
  HRESULT RemoveScreen(unsigned short u_usScreen) override { return E_NOTIMPL; }
  HRESULT ChangeSequence(unsigned short u_usOldPos, unsigned short u_usNewPos, char u_boUpdate) override {
    return E_NOTIMPL;
  }
  // Reports a count and a buffer through two out parameters; here neither is written, so there is
  // nothing to free. An override has to set both together.
  HRESULT GetSequence(unsigned short u_usPackage, unsigned short* u_pusCount, unsigned short** u_ppusSequence,
                      char u_boBlotch) override {
    return E_NOTIMPL;
  }
  // Not derived from GetSequence: a fake that overrides one direction still fails for the other,
  // and one that overrides both must keep the two arrays inverse to each other. For example, the
  // sequence {2, 0, 1} has the inverse {1, 2, 0}.
  HRESULT GetSequenceInverse(unsigned short u_usPackage, unsigned short* u_pusCount, unsigned short** u_ppusSequence,
                             char u_boBlotch) override {
    return E_NOTIMPL;
  }
  // Takes no package number, unlike GetSequence. The array is not read, so any count and pointer
  // can be passed to the stub.
  HRESULT SetSequence(unsigned short u_usCount, unsigned short* u_pusSequence) override { return E_NOTIMPL; }
  HRESULT SetSequenceInverse(unsigned short u_usCount, unsigned short* u_pusPositions) override { return E_NOTIMPL; }
  HRESULT SetNumberOfScreens(unsigned short u_usCount) override { return E_NOTIMPL; }
  // GetNrOfScreens has a blotch flag as well; a fake that overrides both should give the same
  // answer in each.
  HRESULT GetBlotch(char* u_pboBlotch) override { return E_NOTIMPL; }
  HRESULT SetBlotch(char u_boBlotch, char u_boUpdate) override { return E_NOTIMPL; }
  // The offset is 64 bits wide; an override should not pass it through a 32-bit variable.
  HRESULT GetOffsetToNextColorway(std::uint64_t* u_pui64Offset) override { return E_NOTIMPL; }
  HRESULT SetOffsetToNextColorway(std::uint64_t u_ui64Offset) override { return E_NOTIMPL; }
  HRESULT SetName(const QString& u_bstrName) override { return E_NOTIMPL; }
  HRESULT GetName(QString* u_pbstrName) override { return E_NOTIMPL; }
  HRESULT SetDescription(const QString& u_bstrDescription) override { return E_NOTIMPL; }
  HRESULT GetDescription(QString* u_pbstrDescription) override { return E_NOTIMPL; }
  // Nothing accumulates: after SetProperty, CheckProperty still fails and leaves its flag alone. A
  // fake for code that sets, resets and checks properties overrides the whole group over one
  // stored value.
  HRESULT SetProperty(unsigned int u_uiProperty, char u_boSendEvent) override { return E_NOTIMPL; }
  HRESULT GetProperty(unsigned int* u_puiProperty) override { return E_NOTIMPL; }
  HRESULT SetCalculationProperty(int u_inProperty) override { return E_NOTIMPL; }
  HRESULT GetCalculationProperty(int* u_pinProperty) override { return E_NOTIMPL; }
  HRESULT ResetProperty(unsigned int u_uiProperty, char u_boSendEvent) override { return E_NOTIMPL; }
  HRESULT CheckProperty(char* u_pboSet, unsigned int u_uiProperty) override { return E_NOTIMPL; }
  HRESULT SetStatus(_EColorwayStatus u_eStatus) override { return E_NOTIMPL; }
  HRESULT GetStatus(_EColorwayStatus* u_peStatus) override { return E_NOTIMPL; }
  HRESULT SetKitchen(_KitchenKey u_Kitchen) override { return E_NOTIMPL; }
  // The struct is left as the caller had it, so an uninitialised one stays uninitialised.
  HRESULT GetKitchen(_KitchenKey* u_pKitchen) override { return E_NOTIMPL; }
  HRESULT Destroy() override { return E_NOTIMPL; }
  HRESULT GetFinalDestroyUnMshld(int* u_pinFinalDestroy) override { return E_NOTIMPL; }
  HRESULT GetFinalDestroy(IFinalDestroy** u_ppFinalDestroy) override { return E_NOTIMPL; }
  HRESULT SetColorwayNr(unsigned short u_usNr) override { return E_NOTIMPL; }
  HRESULT GetColorwayNr(unsigned short* u_pusNr) override { return E_NOTIMPL; }
  HRESULT GetNrOfScreens(unsigned short* u_pusCount, char* u_pboBlotch) override { return E_NOTIMPL; }
  HRESULT SetLockColorway(char u_boLock) override { return E_NOTIMPL; }
  // A failed call does not mean unlocked; the flag holds whatever the caller put there.
  HRESULT GetLockColorway(char* u_pboLock) override { return E_NOTIMPL; }
  HRESULT IsErrStringConversion(char* u_pboError) override { return E_NOTIMPL; }
  // Hands out no color and adds no reference. An override that returns a stored one calls AddRef
  // first, as the caller will release it.
  HRESULT GetColor(unsigned short u_usScreen, IBaseColor** u_ppColor) override { return E_NOTIMPL; }
  HRESULT SetColor(unsigned short u_usScreen, IBaseColor* u_pColor) override { return E_NOTIMPL; }
  // Has the same parameter types as CopyColorTo, so only the name tells the direction and the
  // compiler cannot catch a mix-up.
  HRESULT CopyColorFrom(unsigned short u_usScreen, IBaseColor* u_pColor) override { return E_NOTIMPL; }
  HRESULT CopyColorTo(unsigned short u_usScreen, IBaseColor* u_pColor) override { return E_NOTIMPL; }
  HRESULT GetSequenceNr(unsigned short u_usScreen, unsigned short* u_pusPosition) override { return E_NOTIMPL; }
  HRESULT SetSequenceNr(unsigned short u_usScreen, unsigned short u_usPosition) override { return E_NOTIMPL; }
  // All three floats stay unwritten; code that goes on to calculate with them uses its own
  // starting values.
  HRESULT GetXYZColor(unsigned short u_usScreen, float* u_pflX, float* u_pflY, float* u_pflZ) override {
    return E_NOTIMPL;
  }
  HRESULT GetColorKey(unsigned short u_usScreen, _ColorKey* u_pKey) override { return E_NOTIMPL; }
  HRESULT SetColorKey(unsigned short u_usScreen, _ColorKey u_Key) override { return E_NOTIMPL; }
  // The screen comes first and the package second, the reverse of RemoveScreen in IColorInfo.
  HRESULT AddScreenToPackage(unsigned short u_usScreen, unsigned short u_usPackage) override { return E_NOTIMPL; }
  HRESULT RemoveScreenFromPackage(unsigned short u_usScreen, unsigned short u_usPackage) override { return E_NOTIMPL; }
  HRESULT GetScreenProperties(unsigned short u_usScreen, unsigned short* u_pusCount,
                              _UIModelProperties** u_ppProperties) override {
    return E_NOTIMPL;
  }
  HRESULT SetScreenProperties(unsigned short u_usScreen, unsigned short u_usCount,
                              _UIModelProperties* u_pProperties) override {
    return E_NOTIMPL;
  }
  HRESULT SetToggleStatusForScreen(unsigned short u_usScreen, unsigned short u_usPackage, _ESelectStatus u_eStatus,
                                   char u_boUpdate, char* u_pboFound) override {
    return E_NOTIMPL;
  }
  HRESULT GetToggleStatusForScreen(unsigned short u_usScreen, unsigned short u_usPackage, _ESelectStatus* u_peStatus,
                                   char* u_pboFound) override {
    return E_NOTIMPL;
  }
  // Has no update flag, unlike SetToggleStatusForScreen, so the two overrides cannot share one
  // signature.
  HRESULT SetSelectedStatusForScreen(unsigned short u_usScreen, unsigned short u_usPackage, _ESelectStatus u_eStatus,
                                     char* u_pboFound) override {
    return E_NOTIMPL;
  }
  HRESULT GetSelectedStatusForScreen(unsigned short u_usScreen, unsigned short u_usPackage, _ESelectStatus* u_peStatus,
                                     char* u_pboFound) override {
    return E_NOTIMPL;
  }
  // Three unsigned shorts in a row: screen, old package, new package. An override that mixes up
  // the last two still compiles and would replace in the wrong direction.
  HRESULT ReplacePackageNr(unsigned short u_usScreen, unsigned short u_usOldPackage,
                           unsigned short u_usNewPackage) override {
    return E_NOTIMPL;
  }
};

}  // namespace veyra::test

#pragma GCC diagnostic pop
