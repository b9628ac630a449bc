#pragma once
// The screen display of the dialogs: one screen of a design as a bar of its shades with the
// marks of protection, marking, compression, virtual screen and plain mesh, its name and a
// hover text; in the special layout with protect, mark and clipboard rows and the mark colour
// window. Hosts create it by class id (ui/controls/frame/control_registry.h), drive it through
// these two interfaces and hear it through its events (CTintwellCtl); the control writes
// nothing into the design but its background structure's toggle.
#include <QString>

#include "platform/guid.h"
#include "platform/unknown.h"

enum _EMarkColorState : int { MarkColor_Other = 0, MarkColor_Black = 1, MarkColor_White = 2 };

constexpr CLSID CLSID_TintwellCtl = GUID::parse("{FB96700F-AC77-11D3-82D1-00902788CF66}");

struct ITintwellCtl : IUnknown {
  VEYRA_INTERFACE(ITintwellCtl, IUnknown, "{FB96700E-AC77-11D3-82D1-00902788CF66}")
  // Both only while EnableFocus is set (get leaves its out value alone otherwise).
  virtual HRESULT get_Focus(long* u_plng) = 0;
  virtual HRESULT put_Focus(long u_lng) = 0;
  virtual HRESULT get_Text(QString* u_pbstr) = 0;
  virtual HRESULT put_Text(const QString& u_bstr) = 0;
  virtual HRESULT get_ScreenNr(short* u_psh) = 0;
  virtual HRESULT put_ScreenNr(short u_sh) = 0;
  virtual HRESULT get_Special(long* u_plng) = 0;
  virtual HRESULT put_Special(long u_lng) = 0;
  // 0: nothing is painted (the last picture stays).
  virtual HRESULT put_Redraw(long u_lng) = 0;
  virtual HRESULT get_ScreenName(QString* u_pbstr) = 0;
  virtual HRESULT put_ScreenName(const QString& u_bstr) = 0;
  virtual HRESULT put_EnableControl(long u_lng) = 0;
  virtual HRESULT put_EnableFocus(long u_lng) = 0;
  virtual HRESULT put_BGScreen(long u_lng) = 0;
  virtual HRESULT get_BGScreen(long* u_plng) = 0;
  virtual HRESULT get_EditFocus(long* u_plng) = 0;
  virtual HRESULT put_EditFocus(long u_lng) = 0;
  virtual HRESULT put_Compress(long u_lng) = 0;
  virtual HRESULT get_Compress(long* u_plng) = 0;
  virtual HRESULT get_NrOfShades(unsigned short* u_pus) = 0;
  virtual HRESULT get_ShadeColor(unsigned long* u_pul) = 0;
  virtual HRESULT get_ShadeNr(unsigned short* u_pus) = 0;
  virtual HRESULT put_PlainMesh(long u_lng) = 0;
  virtual HRESULT get_PlainMesh(long* u_plng) = 0;
  virtual HRESULT LockControl(long u_lng) = 0;
  // The host's tear-down before it ends the control.
  virtual HRESULT RevokeDragDrop() = 0;
  // One-based; E_FAIL past the number of shades + 1.
  virtual HRESULT put_EditShade(long u_lng) = 0;
  virtual HRESULT get_EditShade(long* u_plng) = 0;
  virtual HRESULT put_EditMode(long u_lng) = 0;
  virtual HRESULT get_EditMode(long* u_plng) = 0;
  virtual HRESULT put_AddDisplayMode(long u_lng) = 0;
  virtual HRESULT get_AddDisplayMode(long* u_plng) = 0;
  virtual HRESULT put_MarkColorOpacity(unsigned short u_us) = 0;
  virtual HRESULT get_MarkColorOpacity(unsigned short* u_pus) = 0;
  virtual HRESULT put_OverlayProtection(long u_lng) = 0;
  virtual HRESULT get_OverlayProtection(long* u_plng) = 0;
  virtual HRESULT put_EnableKeyInputOnMouseMove(long u_lng) = 0;
  virtual HRESULT ReloadGlobalClipboard() = 0;
  virtual HRESULT SetPackageNr(unsigned short u_usPackageNr) = 0;
};

// The spelling is the interface's own.
struct ICostumTintwellCtl : IUnknown {
  VEYRA_INTERFACE(ICostumTintwellCtl, IUnknown, "{A32D24B1-AC85-11D3-82D2-00902788CF66}")
  // CoTaskMemAlloc copies, one entry (0 or 1) per shade; none for no shades.
  virtual HRESULT GetMarkArea(char** u_ppArea) = 0;
  // One entry per shade is read.
  virtual HRESULT SetMarkArea(const char* u_pArea) = 0;
  virtual HRESULT GetMark(char* u_pboOn, char* u_pboAll) = 0;
  virtual HRESULT SetMark(char u_boOn, char u_boAll) = 0;
  virtual HRESULT GetProtect(char* u_pboOn, char* u_pboAll) = 0;
  virtual HRESULT SetProtect(char u_boOn, char u_boAll) = 0;
  virtual HRESULT GetColorArray(short* u_pshCount, unsigned int** u_ppColors) = 0;
  virtual HRESULT SetColorArray(short u_shCount, const unsigned int* u_pColors) = 0;
  virtual HRESULT GetProtectArea(char** u_ppArea) = 0;
  virtual HRESULT SetProtectArea(const char* u_pArea) = 0;
  virtual HRESULT SetPattern(IUnknown* u_pPattern) = 0;
  virtual HRESULT GetMarkColor(long* u_plngColor, _EMarkColorState* u_peState) = 0;
  virtual HRESULT SetMarkColor(long u_lngColor, _EMarkColorState u_eState) = 0;
};
