#pragma once
// The list control of the dialogs: a column of rows (IScrollContainerItem, scroll_items.h)
// that the host makes and hands over. The list lays the rows out, scrolls, keeps the
// selection number and the insertion marks, and tells its host by events (the control's own,
// CHarrowgateCtrl) and by the drag-enter and drop messages (ControlMessageEvents 1329, 1658
// with a _ListDropNotify) sent to its parent widget. Hosts create it by class id:
//
//   ComPtr<ICustomHarrowgateCtrl> list;  // createControl(CLSID_HarrowgateCtrl, dialog, ...)
//   list->AddItem(row, 1);
#include "framework/interfaces/scroll_items.h"
#include "platform/guid.h"
#include "platform/unknown.h"

class QWidget;

constexpr CLSID CLSID_HarrowgateCtrl = GUID::parse("{B12380D2-9929-11D4-893F-00104B4A123F}");

enum _EHarrowgateType : int {
  eHarrowgateScreens = 0,
  eHarrowgateScreensAndPackages = 1,
  eHarrowgateMask = 2,
  eHarrowgateModel = 3,
};

// Messages of the rows and the list (ControlMessageEvent numbers).
namespace veyra::harrowgate_msg {
inline constexpr int ItemDragEnter = 1329;    // list, rows → host: data, _ListDropNotify*
inline constexpr int ShowDropFocus = 1330;    // row → list: number, upper half
inline constexpr int DeleteItem = 1332;       // list → list (posted): position
inline constexpr int DragOverItem = 1333;     // row → list: number
inline constexpr int ScrollToItem = 1474;     // row → list: number
inline constexpr int ItemClicked = 1656;      // row → list: number, MK_ flags
inline constexpr int ItemNotify = 1657;       // accepted, no effect
inline constexpr int ItemDrop = 1658;         // list, rows → host: payload, _ListDropNotify*
inline constexpr int ItemContextMenu = 1659;  // row → list: number
inline constexpr int HideDropFocus = 1661;    // row → list: number, upper half
inline constexpr int Ignored = 1662;          // handled, nothing done
}  // namespace veyra::harrowgate_msg

struct IHarrowgateCtrl : IUnknown {
  VEYRA_INTERFACE(IHarrowgateCtrl, IUnknown, "{132A9030-A038-11D4-8940-00104B4A123F}")
  // Putting it does not repaint.
  virtual HRESULT get_Frame3D(long* u_pl) = 0;
  virtual HRESULT put_Frame3D(long u_l) = 0;
  // Stored and saved only.
  virtual HRESULT get_DragDrop(long* u_pl) = 0;
  virtual HRESULT put_DragDrop(long u_l) = 0;
  virtual HRESULT get_MultiSelect(long* u_pl) = 0;
  virtual HRESULT put_MultiSelect(long u_l) = 0;
  virtual HRESULT GetNrOfItems(long* u_plItems) = 0;
  // The number (1-based) of the last clicked row; 1 on a new list.
  virtual HRESULT GetCurSel(long* u_plCurSel) = 0;
  // Stored, then handed to each row in order; stops at the first row that fails.
  virtual HRESULT SetEnableControl(long u_bEnable) = 0;
  virtual HRESULT GetEnableControl(long* u_bEnable) = 0;
  // One posted deletion per row marked for deletion, the last first.
  virtual HRESULT DeleteAllMarkedItems() = 0;
  // A locked list refuses drops.
  virtual HRESULT LockControl(long u_bLock) = 0;
  virtual HRESULT SetAddDisplayMode(long u_bAddDispMode) = 0;
  virtual HRESULT GetAddDisplayMode(long* u_bpAddDispMode) = 0;
  virtual HRESULT RemoveAllDropFocus() = 0;
  // Whether the row at position u_loItemID (from 0) lies inside the visible area.
  virtual HRESULT IsItemVisible(long u_loItemID, long* u_pbVisible) = 0;
  virtual HRESULT UpdateUI() = 0;
  // Kept for the host.
  virtual HRESULT get_ColorFocus(short* u_psh) = 0;
  virtual HRESULT put_ColorFocus(short u_sh) = 0;
  // Whether the list's own area takes drops.
  virtual HRESULT get_EnableDragDrop(long* u_pl) = 0;
  virtual HRESULT put_EnableDragDrop(long u_l) = 0;
  // A clicked row is brought fully into view.
  virtual HRESULT get_EnableAutoScroll(long* u_pl) = 0;
  virtual HRESULT put_EnableAutoScroll(long u_l) = 0;
};

struct ICustomHarrowgateCtrl : IUnknown {
  VEYRA_INTERFACE(ICustomHarrowgateCtrl, IUnknown, "{C3A5F650-99C0-11D4-893F-00104B4A123F}")
  // Appends the row; with u_boRegister the row's widget takes drops. A row whose height is 0
  // or less is refused (E_INVALIDARG).
  virtual HRESULT AddItem(IScrollContainerItem* u_pIItem, long u_boRegister) = 0;
  // Does nothing.
  virtual HRESULT AddItems(IScrollContainerItem** u_pIItem, long u_boRegister) = 0;
  // Inserts at u_uiPos (at most the count, else E_INVALIDARG).
  virtual HRESULT AddItemAt(IScrollContainerItem* u_pIItem, unsigned int u_uiPos, long u_boRegister) = 0;
  // S_OK and nothing done for a position without a row.
  virtual HRESULT DeleteItem(unsigned int u_uiPos) = 0;
  // Does nothing.
  virtual HRESULT DeleteItems(unsigned int* u_puiPos) = 0;
  // With a reference; E_INVALIDARG and null for a position without a row.
  virtual HRESULT GetItem(unsigned int u_uiPos, IScrollContainerItem** u_ppIItem) = 0;
  virtual HRESULT GetHWND(QWidget** u_pHWnd) = 0;
  virtual HRESULT ReDraw() = 0;
  virtual HRESULT SetCustomSrc(ICustomHarrowgateCtrl* u_pICustomSrc) = 0;
  virtual HRESULT GetCustomSrc(ICustomHarrowgateCtrl** u_ppICustomSrc) = 0;
  virtual HRESULT SetSrcItem(IScrollContainerItem* u_pISrcItem) = 0;
  virtual HRESULT GetSrcItem(IScrollContainerItem** u_ppICustomSrcItem) = 0;
  // Fires ItemRemove(u_uiDropData).
  virtual HRESULT SendRemoveItemEvent(unsigned int u_uiDropData) = 0;
  virtual HRESULT SetHarrowgateType(_EHarrowgateType u_eHarrowgateType) = 0;
  virtual HRESULT SetDropable(long u_bDropable, long u_bOnlyCopy) = 0;
  // Every row and the list's own area stop taking drops.
  virtual HRESULT RevokeDragDrop() = 0;
  virtual HRESULT SetVisibleDropFocus(long u_boShow) = 0;
  virtual HRESULT IsDropFocusVisible(long* u_pboShow) = 0;
  virtual HRESULT ScrollToTop() = 0;
};
