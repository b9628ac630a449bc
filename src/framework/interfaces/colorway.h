/*
 * Declares one colour variant of a design through two interfaces, one for the variant as a whole
 * and one for its colour records by screen. A colorway is created from a record that ties it to a
 * pattern, a colour information object and a number. Screens are added, removed and put in order
 * through the header; their colours, package membership and selection states are then reached by
 * screen number through IColorwayColor. A screen number kept across a removal therefore has to be
 * checked again.
 */
#pragma once
// A colorway: one colour variant of a design, naming per screen the base colour it prints
// with, with its print sequence, blotch, status, properties and kitchen key.
#include <QString>
#include <cstdint>

#include "framework/interfaces/base_color.h"
#include "framework/interfaces/color_info.h"
#include "framework/interfaces/final_destroy.h"
#include "framework/interfaces/pattern.h"
#include "framework/interfaces/screen_info.h"
#include "platform/unknown.h"

// One state at a time, not a set of bits. cReleased is kept apart from CWP_Released: as a status 3
// means released, while as a property value 3 would be CWP_Prepainted | CWP_Released.
enum _EColorwayStatus : int {
  cInDevelopment = 0,
  cSampled = 1,
  cApproved = 2,
  cReleased = 3,
};

// Single bits that combine: prepainted with etch is 1 | 4 = 5, and 5 & CWP_Released is 0. A
// further flag has to be an unused power of two, the next being 16.
enum _EColorwayProperty : unsigned int {
  CWP_None = 0,
  CWP_Prepainted = 1,
  CWP_Released = 2,
  CWP_Etch = 4,
  CWP_PrintBackground = 8,
};

// The three texts form one key, so they are set and read together; changing one part means reading
// the key, altering it and setting it whole.
struct _KitchenKey {
  QString bstrSubstrate;
  QString bstrProcess;
  QString bstrGroup;
};

struct IColorwayHeader : IUnknown {
  VEYRA_INTERFACE(IColorwayHeader, IUnknown, "{A79EAC71-C285-11D3-AB96-00902788CDDD}")
  virtual HRESULT CopyTo(IColorwayHeader* u_pTarget) = 0;
  // Makes a new object for the given pattern and colour information, whereas CopyTo fills one the
  // caller already has. By COM convention the caller releases the clone.
  virtual HRESULT Clone(IColorwayHeader** u_ppClone, IPattern* u_pPattern, IColorInfo* u_pColorInfo) = 0;
  virtual HRESULT AddScreen(IBaseColor* u_pBaseColor) = 0;
  virtual HRESULT RemoveScreen(unsigned short u_usScreen) = 0;
  // Works on positions in the print sequence, not on screen numbers.
  virtual HRESULT ChangeSequence(unsigned short u_usOldPos, unsigned short u_usNewPos, char u_boUpdate) = 0;
  // The arrays come from CoTaskMemAlloc.
  virtual HRESULT GetSequence(unsigned short u_usPackage, unsigned short* u_pusCount, unsigned short** u_ppusSequence,
                              char u_boBlotch) = 0;
  // The same order seen from the screens. If the sequence by position is 2, 0, 1, then screen 0 is
  // at position 1, screen 1 at 2 and screen 2 at 0, so the inverse is 1, 2, 0. Mixing up the two
  // forms gives a valid-looking but wrong order.
  virtual HRESULT GetSequenceInverse(unsigned short u_usPackage, unsigned short* u_pusCount,
                                     unsigned short** u_ppusSequence, char u_boBlotch) = 0;
  virtual HRESULT SetSequence(unsigned short u_usCount, unsigned short* u_pusSequence) = 0;
  virtual HRESULT SetSequenceInverse(unsigned short u_usCount, unsigned short* u_pusPositions) = 0;
  virtual HRESULT SetNumberOfScreens(unsigned short u_usCount) = 0;
  virtual HRESULT GetBlotch(char* u_pboBlotch) = 0;
  virtual HRESULT SetBlotch(char u_boBlotch, char u_boUpdate) = 0;
  virtual HRESULT GetOffsetToNextColorway(std::uint64_t* u_pui64Offset) = 0;
  virtual HRESULT SetOffsetToNextColorway(std::uint64_t u_ui64Offset) = 0;
  virtual HRESULT SetName(const QString& u_bstrName) = 0;
  virtual HRESULT GetName(QString* u_pbstrName) = 0;
  virtual HRESULT SetDescription(const QString& u_bstrDescription) = 0;
  virtual HRESULT GetDescription(QString* u_pbstrDescription) = 0;
  // Takes a plain unsigned int because combining enumerators with | yields an integer, which C++
  // does not turn back into the enum without a cast.
  virtual HRESULT SetProperty(unsigned int u_uiProperty, char u_boSendEvent) = 0;
  virtual HRESULT GetProperty(unsigned int* u_puiProperty) = 0;
  virtual HRESULT SetCalculationProperty(int u_inProperty) = 0;
  virtual HRESULT GetCalculationProperty(int* u_pinProperty) = 0;
  virtual HRESULT ResetProperty(unsigned int u_uiProperty, char u_boSendEvent) = 0;
  virtual HRESULT CheckProperty(char* u_pboSet, unsigned int u_uiProperty) = 0;
  virtual HRESULT SetStatus(_EColorwayStatus u_eStatus) = 0;
  virtual HRESULT GetStatus(_EColorwayStatus* u_peStatus) = 0;
  virtual HRESULT SetKitchen(_KitchenKey u_Kitchen) = 0;
  virtual HRESULT GetKitchen(_KitchenKey* u_pKitchen) = 0;
  virtual HRESULT Destroy() = 0;
  virtual HRESULT GetFinalDestroyUnMshld(int* u_pinFinalDestroy) = 0;
  virtual HRESULT GetFinalDestroy(IFinalDestroy** u_ppFinalDestroy) = 0;
  virtual HRESULT SetColorwayNr(unsigned short u_usNr) = 0;
  virtual HRESULT GetColorwayNr(unsigned short* u_pusNr) = 0;
  // The background counts as a screen only with blotch on.
  virtual HRESULT GetNrOfScreens(unsigned short* u_pusCount, char* u_pboBlotch) = 0;
  virtual HRESULT SetLockColorway(char u_boLock) = 0;
  virtual HRESULT GetLockColorway(char* u_pboLock) = 0;
  virtual HRESULT IsErrStringConversion(char* u_pboError) = 0;
};

// The colour records of a colorway by screen (record index; the last is the background).
struct IColorwayColor : IUnknown {
  VEYRA_INTERFACE(IColorwayColor, IUnknown, "{C8069969-C285-11D3-AB96-00902788CDDD}")
  virtual HRESULT GetColor(unsigned short u_usScreen, IBaseColor** u_ppColor) = 0;
  virtual HRESULT SetColor(unsigned short u_usScreen, IBaseColor* u_pColor) = 0;
  virtual HRESULT CopyColorFrom(unsigned short u_usScreen, IBaseColor* u_pColor) = 0;
  virtual HRESULT CopyColorTo(unsigned short u_usScreen, IBaseColor* u_pColor) = 0;
  virtual HRESULT GetSequenceNr(unsigned short u_usScreen, unsigned short* u_pusPosition) = 0;
  virtual HRESULT SetSequenceNr(unsigned short u_usScreen, unsigned short u_usPosition) = 0;
  virtual HRESULT GetXYZColor(unsigned short u_usScreen, float* u_pflX, float* u_pflY, float* u_pflZ) = 0;
  virtual HRESULT GetColorKey(unsigned short u_usScreen, _ColorKey* u_pKey) = 0;
  virtual HRESULT SetColorKey(unsigned short u_usScreen, _ColorKey u_Key) = 0;
  virtual HRESULT AddScreenToPackage(unsigned short u_usScreen, unsigned short u_usPackage) = 0;
  virtual HRESULT RemoveScreenFromPackage(unsigned short u_usScreen, unsigned short u_usPackage) = 0;
  // The array comes from CoTaskMemAlloc; none when the count is 0.
  virtual HRESULT GetScreenProperties(unsigned short u_usScreen, unsigned short* u_pusCount,
                                      _UIModelProperties** u_ppProperties) = 0;
  virtual HRESULT SetScreenProperties(unsigned short u_usScreen, unsigned short u_usCount,
                                      _UIModelProperties* u_pProperties) = 0;
  virtual HRESULT SetToggleStatusForScreen(unsigned short u_usScreen, unsigned short u_usPackage,
                                           _ESelectStatus u_eStatus, char u_boUpdate, char* u_pboFound) = 0;
  // The answer has two parts: the HRESULT for the call and *u_pboFound for whether the screen and
  // package were found. Check both before using *u_peStatus.
  virtual HRESULT GetToggleStatusForScreen(unsigned short u_usScreen, unsigned short u_usPackage,
                                           _ESelectStatus* u_peStatus, char* u_pboFound) = 0;
  virtual HRESULT SetSelectedStatusForScreen(unsigned short u_usScreen, unsigned short u_usPackage,
                                             _ESelectStatus u_eStatus, char* u_pboFound) = 0;
  virtual HRESULT GetSelectedStatusForScreen(unsigned short u_usScreen, unsigned short u_usPackage,
                                             _ESelectStatus* u_peStatus, char* u_pboFound) = 0;
  // Covers one screen, so renumbering a package throughout a colorway takes a call for each screen
  // in it.
  virtual HRESULT ReplacePackageNr(unsigned short u_usScreen, unsigned short u_usOldPackage,
                                   unsigned short u_usNewPackage) = 0;
};

// The creation record of a colorway (IVeyraCreate::Create).
struct _ColorwayCreateInfo {
  // The pointers are raw and hold no reference, so both objects must stay alive during the
  // creation call. No member has a default value: fill in all three or start from an empty
  // initialiser, otherwise they are indeterminate.
  IPattern* pPattern;
  IColorInfo* pColorInfo;
  unsigned short usColorwayNr;
};

constexpr CLSID CLSID_ColorwayHeader = GUID::parse("{932A654F-C271-11D3-AB96-00902788CDDD}");
