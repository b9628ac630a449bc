#pragma once
// The screen combo of the dialogs: the screens of one package of a design, and optionally the
// package's picture, in a combo whose face shows the selected screen as a strip of its shade
// colours under its name. Hosts create it by class id, hand it the design, fill it and hear it
// through its events (CThistlowCtrl):
//
//   ComPtr<IThistlowCtrl> combo;  // createControl(CLSID_ThistlowCtrl, dialog, ...)
//   ComPtr<ICustomThistlowCtrl> custom;  // the same control
//   custom->SetPattern(design);
//   combo->SetAllModes(SortMode_Raised, eCreateMode_EmptyList, eThistlowType_Screens,
//                      ePackageChangeMode_DoNothing);
//   combo->AddScreen(1);
#include "platform/guid.h"
#include "platform/unknown.h"

constexpr CLSID CLSID_ThistlowCtrl = GUID::parse("{817E46FC-2BE3-465F-84A0-CE904363D0E1}");

enum _EThistlowBoxSortMode : int {
  SortMode_None = 0,    // new screens are appended
  SortMode_Raised = 1,  // new screens go in ascending screen number
};

enum _EThistlowBoxCreateMode : int {
  eCreateMode_EmptyList = 0,
  eCreateMode_FullList = 1,
  eCreateMode_ScreensAndPicture = 2,
};

enum EThistlowBoxType : int {
  eThistlowType_Screens = 0,
  eThistlowType_ScreensAndPicture = 1,  // the picture entry is allowed
};

enum _EThistlowBoxPackageChangeMode : int {
  ePackageChangeMode_EmptyList = 0,
  ePackageChangeMode_SyncList = 1,
  ePackageChangeMode_DoNothing = 2,
};

// Entry numbers: a screen by its number (0 or more), the picture entry by -1, nothing -2.
struct IThistlowCtrl : IUnknown {
  VEYRA_INTERFACE(IThistlowCtrl, IUnknown, "{04A63480-F9C0-4D4D-AABB-F159FBCCA665}")
  virtual HRESULT GetCurSelControlNr(short* u_pshNr) = 0;
  // The drop-down confirms it (the entry itself, else the lowest screen 0 to 63, else the
  // picture, else -2) and the combo fires ItemSelected; another negative value does nothing.
  virtual HRESULT SetCurSelControlNr(short u_shNr) = 0;
  virtual HRESULT GetCurSelScreenNr(short* u_pshNr) = 0;
  // The entries less the picture entry.
  virtual HRESULT GetNrOfScreens(unsigned short* u_pusCount) = 0;
  virtual HRESULT GetNrOfItems(unsigned short* u_pusCount) = 0;
  // Stored; the list stays as it is.
  virtual HRESULT SetPackageNr(unsigned short u_usPackage) = 0;
  virtual HRESULT GetPackageNr(unsigned short* u_pusPackage) = 0;
  // Adds the screen (AddItem when new) and selects it.
  virtual HRESULT AddScreen(unsigned short u_usScreen) = 0;
  virtual HRESULT RemoveScreen(unsigned short u_usScreen) = 0;
  // With the picture type only.
  virtual HRESULT AddPicture() = 0;
  virtual HRESULT RemovePicture() = 0;
  // Screens go silently; the picture entry is reported (RemoveItem).
  virtual HRESULT RemoveAll() = 0;
  // Repaints and refreshes entry u_shScreen (-1 the picture, -2 all), removing entries of
  // screens that no longer exist.
  virtual HRESULT UpdateUI(short u_shScreen) = 0;
  // Stops observing, drops the design and every entry.
  virtual HRESULT ReleaseAllInterfaces() = 0;
  virtual HRESULT RevokeDragDrop() = 0;
  virtual HRESULT SetAllModes(_EThistlowBoxSortMode u_eSort, _EThistlowBoxCreateMode u_eCreate,
                              EThistlowBoxType u_eType, _EThistlowBoxPackageChangeMode u_ePackageChange) = 0;
  virtual HRESULT GetAllModes(_EThistlowBoxSortMode* u_peSort, _EThistlowBoxCreateMode* u_peCreate,
                              EThistlowBoxType* u_peType, _EThistlowBoxPackageChangeMode* u_pePackageChange) = 0;
  virtual HRESULT SetSortMode(_EThistlowBoxSortMode u_eMode) = 0;
  virtual HRESULT GetSortMode(_EThistlowBoxSortMode* u_peMode) = 0;
  virtual HRESULT SetCreateMode(_EThistlowBoxCreateMode u_eMode) = 0;
  virtual HRESULT GetCreateMode(_EThistlowBoxCreateMode* u_peMode) = 0;
  virtual HRESULT SetType(EThistlowBoxType u_eType) = 0;
  virtual HRESULT GetType(EThistlowBoxType* u_peType) = 0;
  virtual HRESULT SetPackageChangeMode(_EThistlowBoxPackageChangeMode u_eMode) = 0;
  virtual HRESULT GetPackageChangeMode(_EThistlowBoxPackageChangeMode* u_peMode) = 0;
  // Whether the background screen (0) may be dropped in.
  virtual HRESULT SetAllowBG(long u_bAllow) = 0;
  virtual HRESULT GetAllowBG(long* u_pbAllow) = 0;
  virtual HRESULT SetEnableControl(long u_bEnable) = 0;
  virtual HRESULT GetEnableControl(long* u_pbEnable) = 0;
  virtual HRESULT EnableContextMenu(long u_boEnable) = 0;
  // Whether virtual screens may be dropped in.
  virtual HRESULT SetAllowVirtual(long u_bAllow) = 0;
};

struct ICustomThistlowCtrl : IUnknown {
  VEYRA_INTERFACE(ICustomThistlowCtrl, IUnknown, "{CB025B18-6AA5-4AF4-97DF-EA52019E9D2C}")
  // With a reference; null when none is set.
  virtual HRESULT GetPattern(IUnknown** u_ppPattern) = 0;
  // Observes the design and its colour information (until ReleaseAllInterfaces).
  virtual HRESULT SetPattern(IUnknown* u_pPattern) = 0;
};
