#pragma once
// The colour block view: a list of colour entries shown as a grid of blocks, filled column by
// column and paged across. The colour books host it in their browser windows; they fill it
// with entries and hear it through the control's events (CTessalyCtrl). Index arguments are
// block numbers (positions in the list); indices outside the list are ignored.
#include "framework/drag_formats.h"
#include "platform/guid.h"
#include "platform/unknown.h"

// The record of one block, shared with the colour books and the drag formats.
using ColorEntry = veyra::drag::ColorEntryRecord;

constexpr CLSID CLSID_Tessaly = GUID::parse("{DCF38E20-1A1F-4160-AA76-94DF5F8C80C3}");

// The dispatch interface in its member order. Flags are zero / non-zero.
struct ITessalyCtrl : IUnknown {
  VEYRA_INTERFACE(ITessalyCtrl, IUnknown, "{9B42138F-CE4D-4DD3-99EA-6C8F469D52AB}")
  // The first selected block from the current one on, cyclically; it becomes current. -1 for
  // none.
  virtual HRESULT get_Sel(long* u_ploSel) = 0;
  // Selects only that block and makes it current; no event.
  virtual HRESULT put_Sel(long u_loSel) = 0;
  // The entry is prepared in place (colour reference, display name) and a copy appended.
  virtual HRESULT AddColor(ColorEntry* u_pvColor) = 0;
  // Values below 1 are refused.
  virtual HRESULT SetRows(short u_shRows) = 0;
  virtual HRESULT SetColumns(short u_shColumns) = 0;
  // The page bar as a strip of the whole list in miniature (on) or a scroll bar.
  virtual HRESULT ShowColorSlider(long u_boShow) = 0;
  virtual HRESULT RemoveColor(long u_loIdx) = 0;
  // Page numbers from 1, kept inside the page range.
  virtual HRESULT GoToPage(long u_loNr) = 0;
  // Names on the blocks; switching it on switches the colour values off.
  virtual HRESULT ShowText(long u_boShow) = 0;
  // u_shSize entries, each prepared in place; the view is told once.
  virtual HRESULT AddColors(ColorEntry* u_ploColors, short u_shSize) = 0;
  virtual HRESULT RemoveAllColors() = 0;
  virtual HRESULT GetRows(short* u_pshRows) = 0;
  virtual HRESULT GetColumns(short* u_pshColumns) = 0;
  // Before position u_shPos (0 to the count).
  virtual HRESULT InsertColor(ColorEntry* u_ploColor, short u_shPos) = 0;
  // Replaces the entry at u_shPos.
  virtual HRESULT ChangeColor(ColorEntry* u_ploColorRef, short u_shPos) = 0;
  virtual HRESULT EnableColorToolTips(long u_boEnable) = 0;
  // Whether colours may be dropped onto the view.
  virtual HRESULT SetDropFeature(long u_boOn) = 0;
  // The first block whose left edge was visible at the last painting.
  virtual HRESULT GetFirstBlockNr(short* u_pshNr) = 0;
  // Colour values on the blocks; switching it on switches the names off.
  virtual HRESULT ShowLAB(long u_boShowLAB) = 0;
  // Selects only that block, pages to its column and fires ChangeSel with it.
  virtual HRESULT JumpToSel(long u_loSel) = 0;
  // No event.
  virtual HRESULT SelectAll() = 0;
  virtual HRESULT GetNrOfSel(long* u_ploCount) = 0;
  virtual HRESULT IsBlockSelected(long u_loIndex, char* u_pboSelected) = 0;
  // The "M" and "P" marks of colours inside the monitor's and the printer's gamut.
  virtual HRESULT ShowMonitorable(long u_boShow) = 0;
  virtual HRESULT ShowPrintable(long u_boShow) = 0;
  virtual HRESULT IsMonitorGamutAvailable(long* u_pboAvailable) = 0;
  virtual HRESULT IsPrinterGamutAvailable(long* u_pboAvailable) = 0;
};
