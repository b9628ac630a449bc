#pragma once
// The interfaces of the rows of the dialogs' lists (the scroll items), each beside the
// IScrollContainerItem its factory hands out (ui/items/rows/item_factories.h). Rows are
// not counted: AddRef and Release change nothing, the owner ends a row with
// ReleaseAllComPointer and KillItem.
//
//   IScrollContainerItem* row = CreateColorItem(25, dialog, 3, -1, 0, design, 0, 0, 0, {}, {});
//   ComPtr<IColorItem> colour;
//   queryInterface(row, colour.ReleaseAndGetAddressOf());
#include <QRect>
#include <QString>

#include "platform/guid.h"
#include "platform/unknown.h"

// A colour's key and its base colour property (_EBaseColorProperties).
struct _ItemColorKey {
  QString bstrName;
  QString bstrBook;
  int property = 0;
};

// The row of one screen's colour: a swatch of one colour or of the screen's shades, with the
// screen's name, an optional check control, focus frame and colour-picker mark.
struct IColorItem : IUnknown {
  VEYRA_INTERFACE(IColorItem, IUnknown, "{291F9881-0D4B-11D5-8054-00902788CF66}")
  virtual HRESULT SetScreenNr(short u_shScreen) = 0;
  virtual HRESULT GetScreenNr(short* u_pshScreen) = 0;
  virtual HRESULT SetCheckVisible(long u_bVisible) = 0;
  virtual HRESULT GetCheckVisible(long* u_pbVisible) = 0;
  virtual HRESULT SetHasCheckControl(unsigned char u_boHas) = 0;
  virtual HRESULT GetHasCheckControl(unsigned char* u_pboHas) = 0;
  virtual HRESULT SetCheckState(long u_lState) = 0;
  virtual HRESULT GetCheckState(long* u_plState) = 0;
  virtual HRESULT SetFocused(long u_bFocused) = 0;
  virtual HRESULT GetFocused(long* u_pbFocused) = 0;
  virtual HRESULT SetShowFocusFrame(unsigned char u_boShow) = 0;
  // Recomputes the colours (from the design's screen, or from the row's own colour) and
  // repaints.
  virtual HRESULT UpdateShades() = 0;
  // A row without a design only; E_INVALIDARG for a count below 1, E_POINTER for no array.
  virtual HRESULT SetShadeColors(unsigned short u_usCount, const unsigned int* u_puiColors) = 0;
  virtual HRESULT SetXYZ(float u_flX, float u_flY, float u_flZ) = 0;
  virtual HRESULT GetXYZ(float* u_pflX, float* u_pflY, float* u_pflZ) = 0;
  virtual HRESULT SetColorKey(const _ItemColorKey& u_key) = 0;
  virtual HRESULT GetColorKey(_ItemColorKey* u_pKey) = 0;
  virtual HRESULT SetPickerMarkShown(long u_bShown) = 0;
  virtual HRESULT GetShadeCount(int* u_pnCount) = 0;
  // 2 shows one colour; any other count shows that many shades of the last shade colour.
  virtual HRESULT SetShadeCount(int u_nCount) = 0;
  virtual HRESULT IsPickTarget(long* u_pbIs) = 0;
  virtual HRESULT SetPickTarget(long u_bTarget) = 0;
};

// The plainest row: one centred line of text, a selection frame, a tooltip and a drag text
// of its own.
struct ITextItem : IUnknown {
  VEYRA_INTERFACE(ITextItem, IUnknown, "{9A732060-BF04-11D4-8017-00902788CF66}")
  virtual HRESULT SetSelected(long u_bSelected) = 0;
  virtual HRESULT GetSelected(long* u_pbSelected) = 0;
  // Shown at the next repaint.
  virtual HRESULT SetFrame(long u_bFrame) = 0;
  virtual HRESULT SetText(const QString& u_bstrText) = 0;
  virtual HRESULT GetText(QString* u_pbstrText) = 0;
  virtual HRESULT GetPackageNr(int* u_pnPackage) = 0;
  virtual HRESULT SetToolTip(const QString& u_bstrTip) = 0;
  // The text a drag of the row carries (the shown text never travels).
  virtual HRESULT SetDragText(const QString& u_bstrText) = 0;
  virtual HRESULT GetDragText(QString* u_pbstrText) = 0;
};

struct IPattern;

// The row of one colorway: its thumbnail, name, kitchen key and lock mark.
struct IColorwayItem : IUnknown {
  VEYRA_INTERFACE(IColorwayItem, IUnknown, "{0DC919A2-C878-46C8-8952-EB8ECD262EBC}")
  // No reference added.
  virtual HRESULT GetPattern(IPattern** u_ppPattern) = 0;
  // Stored only: nothing is loaded again.
  virtual HRESULT SetColorwayNr(unsigned short u_usColorway) = 0;
  virtual HRESULT GetColorwayNr(unsigned short* u_pusColorway) = 0;
  virtual HRESULT SetSelected(long u_bSelected) = 0;
  virtual HRESULT GetSelected(long* u_pbSelected) = 0;
  // Loads everything from the design again and repaints.
  virtual HRESULT Update() = 0;
  virtual HRESULT Reserved(long u_lValue) = 0;
};

// The row of one mask: an edit toggle, a main toggle and the mask element.
struct IMaskItem : IUnknown {
  VEYRA_INTERFACE(IMaskItem, IUnknown, "{32410B70-A40C-11D4-8000-00902788CF66}")
  virtual HRESULT SetMainState(long u_bState) = 0;
  virtual HRESULT GetMainState(long* u_pbState) = 0;
  virtual HRESULT SetMainEnable(long u_bEnable) = 0;
  virtual HRESULT GetMainEnable(long* u_pbEnable) = 0;
  virtual HRESULT SetEditState(long u_bState) = 0;
  virtual HRESULT GetEditState(long* u_pbState) = 0;
  // True disables the edit toggle (the inverse of SetMainEnable).
  virtual HRESULT SetEditDisabled(long u_bDisabled) = 0;
  virtual HRESULT GetEditDisabled(long* u_pbDisabled) = 0;
  // No reference added.
  virtual HRESULT GetPattern(IPattern** u_ppPattern) = 0;
  virtual HRESULT SetMaskNr(short u_shMask) = 0;
  // In global coordinates.
  virtual HRESULT GetEditToggleRect(QRect* u_pRect) = 0;
  virtual HRESULT GetMainToggleRect(QRect* u_pRect) = 0;
};

// The row of one numbered bitmap of a design: the bitmap element with its name and a tip.
struct IBitmapItem : IUnknown {
  VEYRA_INTERFACE(IBitmapItem, IUnknown, "{F770564A-E893-4699-85CF-99B66B080A3F}")
  // No reference added.
  virtual HRESULT GetPattern(IPattern** u_ppPattern) = 0;
  virtual HRESULT SetBitmapNr(unsigned short u_ushNr) = 0;
  virtual HRESULT GetBitmapNr(unsigned short* u_pushNr) = 0;
  // The name the element shows.
  virtual HRESULT SetBitmapName(const QString& u_name) = 0;
  virtual HRESULT SetFocus(long u_bFocus) = 0;
  virtual HRESULT SetToolTipText(const QString& u_text) = 0;
  // A name the owner keeps with the row (not shown).
  virtual HRESULT SetName(const QString& u_name) = 0;
  virtual HRESULT GetName(QString* u_pName) = 0;
};

// The row of one stripe of a screen: the shade bar with the screen's name, a lock button, two
// lengths, a mode and two shade values. The getters and setters marked (i) act once the row
// is initialised (before, they change nothing and leave out-values as they are).
struct IStripeItem : IUnknown {
  VEYRA_INTERFACE(IStripeItem, IUnknown, "{57BEBDAD-C701-46D0-996C-8B5998D645C8}")
  // Repaints; the colours are not reloaded.
  virtual HRESULT SetScreenNr(short u_shScreen) = 0;
  virtual HRESULT GetScreenNr(short* u_pshScreen) = 0;
  // Before initialisation only stored; the controls take it when they are made.
  virtual HRESULT SetLocked(unsigned char u_boLocked) = 0;
  virtual HRESULT GetLocked(long* u_pbLocked) = 0;        // (i)
  virtual HRESULT ShowLockButton(long u_bShow) = 0;       // (i)
  virtual HRESULT SetFirstFp(long u_lFp) = 0;             // (i)
  virtual HRESULT GetFirstFp(long* u_plFp) = 0;           // (i)
  virtual HRESULT SetSecondFp(long u_lFp) = 0;            // (i)
  virtual HRESULT GetSecondFp(long* u_plFp) = 0;          // (i)
  virtual HRESULT SetMode(long u_lIndex) = 0;             // (i)
  virtual HRESULT GetMode(long* u_plIndex) = 0;           // (i)
  virtual HRESULT SetFirstValue(short u_shValue) = 0;     // (i), clamped by the edit
  virtual HRESULT GetFirstValue(short* u_pshValue) = 0;   // (i)
  virtual HRESULT SetSecondValue(short u_shValue) = 0;    // (i)
  virtual HRESULT GetSecondValue(short* u_pshValue) = 0;  // (i)
  // (i) With more shades than one, the third mode is offered for 0 and 90 degrees only.
  virtual HRESULT SetAngle(double u_dbAngle) = 0;
  // Reloads the shades and fits the controls to their count.
  virtual HRESULT Update() = 0;
};

// The row of one package's picture: toggles, the name with its "C" and "V" marks and an
// optional colour field.
struct IPictureItem : IUnknown {
  VEYRA_INTERFACE(IPictureItem, IUnknown, "{95F8A970-AA75-11D4-8007-00902788CF66}")
  virtual HRESULT SetMainState(long u_bState) = 0;
  virtual HRESULT GetMainState(long* u_pbState) = 0;
  virtual HRESULT SetMainDisabled(long u_bDisabled) = 0;
  virtual HRESULT GetMainDisabled(long* u_pbDisabled) = 0;
  // Without an edit toggle these do nothing (out values untouched).
  virtual HRESULT SetEditState(long u_bState) = 0;
  virtual HRESULT GetEditState(long* u_pbState) = 0;
  virtual HRESULT SetEditDisabled(long u_bDisabled) = 0;
  virtual HRESULT GetEditDisabled(long* u_pbDisabled) = 0;
  virtual HRESULT SetSelected(long u_bSelected) = 0;
  virtual HRESULT GetSelected(long* u_pbSelected) = 0;
  virtual HRESULT SetCompressed(long u_bCompressed) = 0;
  virtual HRESULT GetCompressed(long* u_pbCompressed) = 0;
  virtual HRESULT SetPictureName(const QString& u_bstrName) = 0;
  virtual HRESULT GetPictureName(QString* u_pbstrName) = 0;
  virtual HRESULT SetShowColor(long u_bShow) = 0;
  virtual HRESULT GetShowColor(long* u_pbShow) = 0;
  virtual HRESULT GetEditToggleRect(QRect* u_pRect) = 0;
  virtual HRESULT GetMainToggleRect(QRect* u_pRect) = 0;
  // 0x00RRGGBB, while the colour field is shown.
  virtual HRESULT SetColor(unsigned long u_ulColor) = 0;
  virtual HRESULT GetColor(unsigned long* u_pulColor) = 0;
  virtual HRESULT SetFrame(long u_bFrame) = 0;
  virtual HRESULT SetFocusOnMouseMove(long u_bFocus) = 0;
  virtual HRESULT SetColorFocus(long u_bFocus) = 0;
  virtual HRESULT GetColorFocus(long* u_pbFocus) = 0;
  virtual HRESULT SetToolTip(const QString& u_bstrTip) = 0;
  virtual HRESULT SetPackageNr(int u_nPackage) = 0;
  virtual HRESULT GetPackageNr(int* u_pnPackage) = 0;
};

// The row of one screen's colour in one colorway: edit and main toggles, the screen's name
// above its colour's name or values, the letters C, M and V, and a colour field. Three
// variants: an ordinary screen, the background screen (its structure picture switches the
// background structure) and the plain mesh (the blotch of a colorway, without toggles).
struct IScreenColorItem : IUnknown {
  VEYRA_INTERFACE(IScreenColorItem, IUnknown, "{597FDFDD-66E7-43CB-969B-4D74822A9E48}")
  virtual HRESULT Reserved1(long u_lValue) = 0;
  // 2 shows the main toggle (making it when there is none), 3 hides it; others set its state.
  virtual HRESULT SetMainToggleState(long u_lState) = 0;
  virtual HRESULT GetMainToggleState(long* u_plState) = 0;
  // Enabled when unlocked and the colorway is not locked.
  virtual HRESULT LockMainToggle(long u_bLock) = 0;
  virtual HRESULT IsMainToggleLocked(long* u_pbLocked) = 0;
  virtual HRESULT SetEditToggleState(long u_lState) = 0;
  virtual HRESULT GetEditToggleState(long* u_plState) = 0;
  virtual HRESULT LockEditToggle(long u_bLock) = 0;
  // Without an edit toggle the out value is left alone.
  virtual HRESULT IsEditToggleLocked(long* u_pbLocked) = 0;
  // No reference added.
  virtual HRESULT GetPattern(IPattern** u_ppPattern) = 0;
  // Stored only: nothing is loaded again.
  virtual HRESULT SetScreenNr(short u_shScreen) = 0;
  virtual HRESULT GetScreenNr(short* u_pshScreen) = 0;
  // In global coordinates; empty where the variant has no such toggle.
  virtual HRESULT GetEditToggleRect(QRect* u_pRect) = 0;
  virtual HRESULT GetMainToggleRect(QRect* u_pRect) = 0;
  virtual HRESULT Reserved2(long u_lValue) = 0;
  virtual HRESULT Reserved3(long u_lValue) = 0;
  virtual HRESULT Reserved4(long u_lValue) = 0;
  virtual HRESULT Reserved5(long u_lValue) = 0;
  // The colour, texts, toggles, model number and virtual mark from the design again.
  virtual HRESULT Update() = 0;
  virtual HRESULT SetSelected(long u_bSelected) = 0;
  virtual HRESULT GetSelected(long* u_pbSelected) = 0;
  virtual HRESULT SetXYZ(float u_flX, float u_flY, float u_flZ) = 0;
  virtual HRESULT GetXYZ(float* u_pflX, float* u_pflY, float* u_pflZ) = 0;
  virtual HRESULT SetUpperText(const QString& u_bstrText) = 0;
  virtual HRESULT GetUpperText(QString* u_pbstrText) = 0;
  // Also clears the short text.
  virtual HRESULT SetLowerText(const QString& u_bstrText) = 0;
  virtual HRESULT GetLowerText(QString* u_pbstrText) = 0;
  virtual HRESULT SetCompressed(unsigned char u_boCompressed) = 0;
  virtual HRESULT GetCompressed(long* u_pbCompressed) = 0;
  virtual HRESULT SetShowMark(long u_bShowMark) = 0;
  virtual HRESULT GetShowMark(long* u_pbShowMark) = 0;
  virtual HRESULT Reserved6(long u_lValue) = 0;
  // Answers 0.
  virtual HRESULT Reserved7(long* u_plValue) = 0;
  // The colour and texts of that colorway (for a row made not to follow the current one).
  virtual HRESULT SetColorwayNr(short u_shColorway) = 0;
  virtual HRESULT GetColorwayNr(short* u_pshColorway) = 0;
  virtual HRESULT SetFocusOnMouseMove(long u_bFocus) = 0;
  // E_FAIL without a colour field.
  virtual HRESULT SetColor(double u_dbX, double u_dbY, double u_dbZ, const QString& u_bstrName,
                           const QString& u_bstrBook, long u_lProperty) = 0;
  virtual HRESULT GetColor(double* u_pdbX, double* u_pdbY, double* u_pdbZ, _ItemColorKey* u_pKey) = 0;
  virtual HRESULT SetColorFocus(long u_bFocus) = 0;
  virtual HRESULT GetColorFocus(long* u_pbFocus) = 0;
  virtual HRESULT SetPlainMesh(unsigned char u_boPlainMesh) = 0;
  virtual HRESULT GetPlainMesh(long* u_pbPlainMesh) = 0;
  virtual HRESULT SetShowSelection(long u_bShow) = 0;
  virtual HRESULT GetShowSelection(long* u_pbShow) = 0;
  virtual HRESULT IsBackground(long* u_pbBackground) = 0;
  virtual HRESULT SetColorwayLocked(unsigned char u_boLocked) = 0;
  // Stored only.
  virtual HRESULT SetPackageNr(int u_nPackage) = 0;
  virtual HRESULT GetPackageNr(int* u_pnPackage) = 0;
};

// The row of one screen with all its shades: edit and main toggles beside the screen
// display, which draws the shades, protection, marks and name. Variants as the screen colour
// row's. QueryInterface also hands out the display's ITintwellCtl and ICostumTintwellCtl.
struct IScreenItem : IUnknown {
  VEYRA_INTERFACE(IScreenItem, IUnknown, "{4656A240-A01D-11D4-BFFD-00902788CF66}")
  virtual HRESULT Reserved1(long u_lValue) = 0;
  // 2 shows the main toggle (making it when there is none), 3 hides it; others set its state.
  virtual HRESULT SetMainToggleState(long u_lState) = 0;
  // 0 when the main toggle is missing or hidden.
  virtual HRESULT GetMainToggleState(long* u_plState) = 0;
  virtual HRESULT LockMainToggle(long u_bLock) = 0;
  virtual HRESULT IsMainToggleLocked(long* u_pbLocked) = 0;
  virtual HRESULT SetEditToggleState(long u_lState) = 0;
  virtual HRESULT GetEditToggleState(long* u_plState) = 0;
  virtual HRESULT LockEditToggle(long u_bLock) = 0;
  virtual HRESULT IsEditToggleLocked(long* u_pbLocked) = 0;
  // No reference added.
  virtual HRESULT GetPattern(IPattern** u_ppPattern) = 0;
  // Also the display's screen and package numbers.
  virtual HRESULT SetScreenNr(short u_shScreen) = 0;
  virtual HRESULT GetScreenNr(short* u_pshScreen) = 0;
  // In global coordinates; empty where the variant has no such toggle.
  virtual HRESULT GetEditToggleRect(QRect* u_pRect) = 0;
  virtual HRESULT GetMainToggleRect(QRect* u_pRect) = 0;
  // The display's edit shade (one-based, the low byte); not for the background or plain mesh.
  virtual HRESULT SetEditShade(long u_lShade) = 0;
  virtual HRESULT GetEditShade(char* u_pchShade) = 0;
  virtual HRESULT Reserved2(long u_lValue) = 0;
  virtual HRESULT Reserved3(long u_lValue) = 0;
  // Loads the display and the toggles from the design again.
  virtual HRESULT Update() = 0;
  virtual HRESULT SetOverlayProtection(long u_bProtection) = 0;
  virtual HRESULT GetOverlayProtection(long* u_pbProtection) = 0;
  virtual HRESULT SetPlainMesh(unsigned char u_boPlainMesh) = 0;
  virtual HRESULT GetPlainMesh(long* u_pbPlainMesh) = 0;
  virtual HRESULT SetFocusOnMouseMove(long u_bFocus) = 0;
  // The colour-book key a drop gave (name, book, property), or one set here.
  virtual HRESULT SetColorKey(const QString& u_bstrName, const QString& u_bstrBook, long u_lProperty) = 0;
  virtual HRESULT GetColorKey(_ItemColorKey* u_pKey) = 0;
  virtual HRESULT SetPackageNr(int u_nPackage) = 0;
  virtual HRESULT GetPackageNr(int* u_pnPackage) = 0;
  virtual HRESULT SetColorwayLocked(unsigned char u_boLocked) = 0;
};
