#pragma once
// The unit value edit of dialogs: a length on the design (a width, a distance, a position)
// shown and typed in the user's length unit, with a menu of preset values. Hosts create it by
// class id and hand it the design whose resolution it follows (IPatternLink).
#include <QString>

#include "framework/interfaces/coord.h"
#include "platform/guid.h"
#include "platform/unknown.h"

struct IPattern;

constexpr CLSID CLSID_RavelbyCtrl = GUID::parse("{7F83A03E-BF31-4E4C-8979-5A4C72503195}");

struct IRavelbyCtrl : IUnknown {
  VEYRA_INTERFACE(IRavelbyCtrl, IUnknown, "{8B6FC495-9726-4E30-B7AA-3946F17B4085}")
  // Value entry with units (true) or plain text entry (false, the default).
  virtual HRESULT get_Numeric(long* u_pbNumeric) = 0;
  virtual HRESULT put_Numeric(long u_bNumeric) = 0;
  virtual HRESULT get_Direction(short* u_pshDirection) = 0;
  virtual HRESULT put_Direction(short u_shDirection) = 0;
  // Read-only by default: the button and the menu do nothing.
  virtual HRESULT get_ReadOnly(long* u_pbReadOnly) = 0;
  virtual HRESULT put_ReadOnly(long u_bReadOnly) = 0;
  virtual HRESULT get_ShowUnitsInMenu(long* u_pb) = 0;
  virtual HRESULT put_ShowUnitsInMenu(long u_b) = 0;
  // Both arguments are ignored.
  virtual HRESULT SetLabel(const QString& u_bstrLabel, unsigned short u_usLabelLength) = 0;
  // Pixels; the base of "50%", "*3" and "1/4". 0 switches that syntax off.
  virtual HRESULT SetReference(long u_loReference) = 0;
  virtual HRESULT AppendMenuItem(const QString& u_bstrMenuText) = 0;
  virtual HRESULT InsertMenuItem(const QString& u_bstrMenuText, unsigned short u_usIndex) = 0;
  // Index -1: the first entry with exactly that text.
  virtual HRESULT RemoveMenuItem(const QString& u_bstrMenuText, short u_shIndex) = 0;
  // Writes the text as it is: no filtering, no parsing, no event.
  virtual HRESULT SetString(const QString& u_bstrText) = 0;
  virtual HRESULT GetString(QString* u_pbstrText) = 0;
  virtual HRESULT AppendMenuItemMM(double u_dbMenuMM) = 0;
  virtual HRESULT InsertMenuItemMM(double u_dbMenuMM, unsigned short u_usIndex) = 0;
  virtual HRESULT RemoveMenuItemMM(double u_dbMenuMM, short u_shIndex) = 0;
  // The setters clamp into the range and never fire valueChanged().
  virtual HRESULT SetMM(double u_dbMM) = 0;
  virtual HRESULT GetMM(double* u_pdbMM) = 0;
  virtual HRESULT AppendMenuItemFP(long u_loMenuFP) = 0;
  virtual HRESULT InsertMenuItemFP(long u_loMenuFP, unsigned short u_usIndex) = 0;
  virtual HRESULT RemoveMenuItemFP(long u_loMenuFP, short u_shIndex) = 0;
  virtual HRESULT SetFP(long u_loFP) = 0;
  virtual HRESULT GetFP(long* u_ploFP) = 0;
  virtual HRESULT AppendMenuItemIN(double u_dbMenuInch) = 0;
  virtual HRESULT InsertMenuItemIN(double u_dbMenuInch, unsigned short u_usIndex) = 0;
  virtual HRESULT RemoveMenuItemIN(double u_dbMenuInch, short u_shIndex) = 0;
  virtual HRESULT SetIN(double u_dbInch) = 0;
  virtual HRESULT GetIN(double* u_pdbInch) = 0;
  // The range in pixels; the current value is not clamped.
  virtual HRESULT SetMinFP(long u_loMinFP) = 0;
  virtual HRESULT GetMinFP(long* u_ploMinFP) = 0;
  virtual HRESULT SetMaxFP(long u_loMaxFP) = 0;
  virtual HRESULT GetMaxFP(long* u_ploMaxFP) = 0;
  virtual HRESULT SetEnableControl(long u_bEnable) = 0;
  virtual HRESULT GetEnableControl(long* u_pbEnable) = 0;
  virtual HRESULT SetRoundMode(_ERoundMode u_eRoundMode) = 0;
  // 0: pixels are never shown and the own resolution is used.
  virtual HRESULT EnableFPMode(long u_bEnableFPMode) = 0;
  // Pixels per millimetre, used without a design; limited to [0.1, 1000] when used.
  virtual HRESULT SetRes(double u_dbRes) = 0;
  // Removes every menu entry; the presets keep their values.
  virtual HRESULT ResetContent() = 0;
  virtual HRESULT get_ExtensionLength(short* u_pshLength) = 0;
  virtual HRESULT put_ExtensionLength(short u_shLength) = 0;
};

// The design whose resolution a control follows; its destroy notice lets it go.
struct IPatternLink : IUnknown {
  VEYRA_INTERFACE(IPatternLink, IUnknown, "{D83C522F-D4D2-4868-B872-E3899F768676}")
  virtual HRESULT SetPattern(IPattern* u_pPattern) = 0;
  virtual HRESULT ReleasePattern() = 0;
};
